/*
 * Opens the message dialogs through StdMeldung() and checks what they show and which result they
 * return. A Show call blocks until its dialog is closed, so the fixture tests first arm a
 * WhenModal callback that looks at the dialog and closes it, then make the call, and compare
 * afterwards. The fixture installs the dialogs as the view of the shared StdMeldung() object and
 * takes them off again. The last two tests use a TStdMeldungLog directly, with no modal loop.
 */
#include "ModalHelper.h"
#include "uFehler.h"
#include "uStdMeldungDialogs.h"
#include "uStdMeldungJNA.h"
#include "uStdMeldungLog.h"
#include "uWindowMessages.h"
#include "TestPictures.h"

#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Values copied while the dialog is open, so that the expectations can run after it has closed.
struct ShownJNA
{
    QString title;
    QString memo;
    QStringList visibleButtons;
    bool internetVisible = false, reportVisible = false, linksEnabled = false;
};

// Asks isHidden rather than isVisible, which tells whether the widget itself was hidden and does
// not depend on its parents being on screen. The tests compare visibleButtons as a whole, so the
// button order in the loop is part of what they expect. linksEnabled is taken from the internet
// link alone. d must not be null.
ShownJNA Inspect(TStdMeldungJNA *d)
{
    ShownJNA s;
    s.title = d->windowTitle();
    s.memo = d->Memo1->toPlainText();
    for (QPushButton *b : {d->BtYes, d->BtNo, d->BtCancel, d->BtYes2, d->BtNo2, d->BtOk})
        if (!b->isHidden())
            s.visibleButtons << b->objectName();
    s.internetVisible = !d->LOpenInternet->isHidden();
    s.reportVisible = !d->LSendProtokoll->isHidden();
    s.linksEnabled = d->LOpenInternet->isEnabled();
    return s;
}

// StdMeldung() is shared by the whole program, so a view left installed would reach into later
// tests.
class StdMeldungDialogs : public ::testing::Test
{
protected:
    void SetUp() override { InstallStdMeldungDialogs(); }
    void TearDown() override { StdMeldung()->SetView(nullptr); }
};
} // namespace

TEST_F(StdMeldungDialogs, KindsButtonsCaptionsAndAnswers)
{
    struct Case
    {
        int kind; // 0 Frage, 1 Bestätigung, 2 Hinweis
        QString caption;
        QString expectedTitle;
        QStringList expectedButtons;
        const char *click; // button to click, or nullptr for Esc
        int expectedResult;
    };
    // A caption of blanks counts as empty and gets the default title of its kind. Esc answers
    // mrCancel for the question and the notice, although neither of them shows a cancel button.
    const Case cases[] = {
        {0, "", "Frage", {"BtYes2", "BtNo2"}, "BtNo2", mrNo},
        {0, "  ", "Frage", {"BtYes2", "BtNo2"}, "BtYes2", mrYes},
        {0, "Speichern", "Speichern", {"BtYes2", "BtNo2"}, nullptr, mrCancel},
        {1, "", "Bestätigung", {"BtYes", "BtNo", "BtCancel"}, "BtCancel", mrCancel},
        {1, "", "Bestätigung", {"BtYes", "BtNo", "BtCancel"}, "BtYes", mrYes},
        {2, "", "Hinweis", {"BtOk"}, "BtOk", mrOk},
        {2, "", "Hinweis", {"BtOk"}, nullptr, mrCancel},
    };
    for (const auto &c : cases) {
        ShownJNA shown;
        // Has to be armed before the Show call, which returns only after the callback has closed
        // the dialog. The locals captured by reference are therefore still alive when it runs.
        WhenModal([&](QWidget *w) {
            auto *d = Modal<TStdMeldungJNA>(w);
            ASSERT_NE(d, nullptr);
            shown = Inspect(d);
            if (c.click)
                QTest::mouseClick(d->findChild<QPushButton *>(c.click), Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        int result = 0;
        // Flags 0 names no buttons, so each kind brings its own default set.
        if (c.kind == 0)
            result = StdMeldung()->ShowFrage(c.caption, "M", "A", "H", 0);
        else if (c.kind == 1)
            result = StdMeldung()->ShowBestaetigung(c.caption, "M", "A", "H", 0);
        else
            result = StdMeldung()->ShowHinweis(c.caption, "M", "A", "H", 0);
        EXPECT_EQ(result, c.expectedResult) << c.expectedTitle.toStdString();
        EXPECT_EQ(shown.title, c.expectedTitle);
        EXPECT_EQ(shown.visibleButtons, c.expectedButtons);
    }
}

// A question with the caller's own Ja/Nein/Abbrechen shows those three buttons, each once.
TEST_F(StdMeldungDialogs, AQuestionShowsEachButtonOnce)
{
    struct Case
    {
        bool Frage;
        int Flags;
        QStringList ExpectedButtons;
    };
    // The flags win over the kind: a confirmation shows three buttons by default, but only two
    // with smfJaNein, and a question grows from two to three with smfJaNeinAbbrechen.
    const Case cases[] = {
        {true, smfJaNeinAbbrechen, {"BtYes", "BtNo", "BtCancel"}},
        {true, smfJaNein, {"BtYes2", "BtNo2"}},
        {false, smfJaNein, {"BtYes2", "BtNo2"}},
    };
    for (const Case &c : cases) {
        ShownJNA shown;
        WhenModal([&](QWidget *w) {
            auto *d = Modal<TStdMeldungJNA>(w);
            ASSERT_NE(d, nullptr);
            shown = Inspect(d);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        if (c.Frage)
            StdMeldung()->ShowFrage("", "Veränderte Daten speichern?", "", "", c.Flags);
        else
            StdMeldung()->ShowBestaetigung("", "Veränderte Daten speichern?", "", "", c.Flags);
        EXPECT_EQ(shown.visibleButtons, c.ExpectedButtons) << c.Flags;
    }
}

TEST_F(StdMeldungDialogs, MemoHoldsTheThreeTextsWithLineBreaks)
{
    ShownJNA shown;
    WhenModal([&](QWidget *w) {
        shown = Inspect(Modal<TStdMeldungJNA>(w));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The message carries a backslash followed by n, which the memo shows as a real line break.
    // Texts are parted by one blank line, and the empty middle text adds no gap of its own.
    StdMeldung()->ShowHinweis("", "Erste\\nZweite", "", "Hilfe", 0);
    EXPECT_EQ(shown.memo, "Erste\nZweite\n\nHilfe");
}

TEST_F(StdMeldungDialogs, LinksFollowFlagsAndMainWindowAndStayDisabledWithoutEvent)
{
    ShownJNA shown;
    // Arms one look at the next dialog, so it is called again before each Show call.
    auto capture = [&] {
        WhenModal([&](QWidget *w) {
            shown = Inspect(Modal<TStdMeldungJNA>(w));
            QTest::keyClick(w, Qt::Key_Escape);
        });
    };
    capture();
    StdMeldung()->ShowHinweis("", "x", "", "", 0);
    EXPECT_FALSE(shown.internetVisible);
    EXPECT_FALSE(shown.reportVisible);

    capture();
    // Flag 2 brings up the report link even without a main window. No event is passed along, so
    // the link stays disabled.
    StdMeldung()->ShowHinweis("", "x", "", "", 2);
    EXPECT_FALSE(shown.internetVisible);
    EXPECT_TRUE(shown.reportVisible);
    EXPECT_FALSE(shown.linksEnabled);

    {
        // While this receiver exists both links appear without any flag. The scope ends it right
        // after the check.
        TRecordingMessageReceiver main;
        capture();
        StdMeldung()->ShowHinweis("", "x", "", "", 0);
        EXPECT_TRUE(shown.internetVisible);
        EXPECT_TRUE(shown.reportVisible);
    }
}

TEST_F(StdMeldungDialogs, WindowFitsItsTextsLinksAndButtonsUpToAMaximum)
{
    // The old fixed window cut its first link and needed a scroll bar for three lines.
    const QString line = QStringLiteral("Die Datei kann nicht gespeichert werden, weil der Ordner schreibgeschützt ist.");
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << line;
    // Runs from a single letter to 200 long lines. Only the last case may scroll, because its text
    // cannot fit into the maximum height of 480.
    const struct
    {
        QString Meldung, Auswirkung, Hilfe;
        bool Scrolls;
    } cases[] = {
        {QStringLiteral("x"), QString(), QString(), false},
        {line, line, line, false},
        {line + QLatin1Char(' ') + line + QLatin1Char(' ') + line, QString(), line, false},
        {many.join(QStringLiteral("\\n")), QString(), QString(), true},
    };
    TRecordingMessageReceiver main; // shows both links
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        bool checked = false;
        WhenModal([&](QWidget *w) {
            auto *d = Modal<TStdMeldungJNA>(w);
            ASSERT_NE(d, nullptr);
            // Lets pending layout and resize events run, so that the sizes measured below are
            // final.
            QApplication::processEvents();
            for (QLabel *link : {d->LOpenInternet, d->LSendProtokoll}) {
                ASSERT_TRUE(link->isVisible());
                // A label narrower than its size hint would cut its text. The next check maps the
                // label's right edge into window coordinates to show that it does not stick out.
                EXPECT_GE(link->width(), link->sizeHint().width()) << link->objectName().toStdString();
                EXPECT_LE(link->mapTo(d, QPoint(link->width(), 0)).x(), d->width());
            }
            EXPECT_TRUE(d->BtOk->isVisible());
            EXPECT_LE(d->BtOk->mapTo(d, QPoint(0, d->BtOk->height())).y(), d->height());
            // A scroll bar whose maximum is 0 has nothing to scroll, so this tells whether the
            // whole text fits.
            EXPECT_EQ(d->Memo1->verticalScrollBar()->maximum() > 0, c.Scrolls);
            EXPECT_GE(d->width(), 339);
            EXPECT_LE(d->width(), 640);
            EXPECT_LE(d->height(), 480);
            d->grab().save(TestPicturePath(QStringLiteral("ombrix_StdMeldungJNA_%1.png").arg(n)));
            // Set after the assertions: if one of them leaves the callback early, or the callback
            // does not run at all, the check after the call fails.
            checked = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        StdMeldung()->ShowHinweis("", c.Meldung, c.Auswirkung, c.Hilfe, 0);
        EXPECT_TRUE(checked);
        ++n;
    }
}

TEST_F(StdMeldungDialogs, LinkEventReceivesKindAndMemoText)
{
    QList<int> kinds;
    QString text;
    WhenModal([&](QWidget *w) {
        auto *d = Modal<TStdMeldungJNA>(w);
        // The link is enabled because the call below passes an event.
        EXPECT_TRUE(d->LSendProtokoll->isEnabled());
        // Emits the signal directly in place of a mouse click on the link text.
        emit d->LSendProtokoll->linkActivated("#");
        emit d->LOpenInternet->linkActivated("#");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    StdMeldung()->ShowStdMeldungJNA("T", "Meldung", "", "", 0x13,
                                    [&](int k, const QString &t) {
                                        kinds << k;
                                        text = t;
                                    });
    // The order follows the two emits: the report link passes 220, the internet link 222. text
    // keeps only what the second one delivered.
    EXPECT_EQ(kinds, (QList<int>{220, 222}));
    EXPECT_TRUE(text.startsWith("Meldung"));
}

TEST_F(StdMeldungDialogs, ListFormShowsEntriesHeadingAndOnlyOk)
{
    TFehler f;
    f.Add("Erste Meldung", 2, "Erste Hilfe", "Erste Auswirkung");
    f.Add("Zweite Meldung", 3, " ", "");
    QString memo, heading, title;
    QStringList buttons;
    WhenModal([&](QWidget *w) {
        auto *d = Modal<TStdMeldungLog>(w);
        ASSERT_NE(d, nullptr);
        memo = d->Memo2->toPlainText();
        heading = d->Memo3->toPlainText();
        title = d->windowTitle();
        for (auto *b : d->findChildren<QPushButton *>())
            if (!b->isHidden())
                buttons << b->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const int result = StdMeldung()->ShowHinweisListe("Prüfung", "Eingaben", f, 0x08 | 0x04);
    EXPECT_EQ(result, mrOk); // Esc answers Ok when it is shown
    // Each entry gives message, help and effect on lines of their own, with a blank line between
    // entries. The second entry's blank help and empty effect add no lines.
    EXPECT_EQ(memo, "Erste Meldung\nErste Hilfe\nErste Auswirkung\n\nZweite Meldung");
    EXPECT_EQ(heading, "Hinweise/Mitteilungen: Eingaben");
    EXPECT_EQ(title, "Prüfung");
    EXPECT_EQ(buttons, QStringList({"BtOk"}));
}

TEST_F(StdMeldungDialogs, EmptyListShowsAnEmptyMemo)
{
    // Starts non-empty, so that a callback that did not run cannot pass for an empty memo.
    QString memo = "x";
    WhenModal([&](QWidget *w) {
        memo = Modal<TStdMeldungLog>(w)->Memo2->toPlainText();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(StdMeldung()->ShowHinweisListe("", "", TFehler(), 0), mrOk);
    EXPECT_EQ(memo, "");
}

TEST(StdMeldungLogForm, CopyPutsTheWholeListOnTheClipboard)
{
    TStdMeldungLog d;
    TFehler f;
    f.Add("a", 1);
    f.Add("b", 1, "c");
    d.Setup("T", "x", f, 0);
    // Triggers the action without showing the form, since Setup alone has filled the list.
    d.Kopieren1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\n\nb\nc");
}

TEST(StdMeldungLogForm, EscWithoutOkAndCancelDoesNothing)
{
    TStdMeldungLog d;
    d.Setup("T", "x", TFehler(), 0);
    // Esc answers for the Ok button as long as that is shown. With it hidden there is nothing to
    // answer, and the result has to keep the -1 set below.
    d.BtOk->hide();
    d.setResult(-1);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), -1);
}
