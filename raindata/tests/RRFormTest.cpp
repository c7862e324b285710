/*
 * Drives the rain data form the way a user would: ExecRRForm() opens it on a file in the temporary
 * rain folders, clicks and typed text change it, and the checks read widgets, recorded messages or
 * the saved file. The form is a single shared instance, so TearDown() has to remove it before the
 * next test. File dialogs, message answers and the clipboard are replaced by prepared values,
 * which must be in place before the click that uses them. Windows that delete themselves later are
 * gone only after Flush().
 */
#include "RainDialogTestSupport.h"

#include "uFrmNRTab.h"
#include "uRRForm.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

class RRFormTest : public TRainDialogTest
{
protected:
    // The windows go first and the base TearDown() runs last, because the base drops the message
    // recorder and the folder provider, which thus still exist while the form and its dialogs are
    // destroyed.
    void TearDown() override
    {
        if (TRRForm *f = TRRForm::Instance()) {
            f->SetModified(false);
            delete f;
        }
        // topLevelWidgets() returns its own list, so deleting a dialog here does not disturb the
        // loop.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFrmNRTab *>(w))
                delete w;
        // Presets and clipboard function are static; left in place, they would carry over into the
        // next test.
        TFileDialogPresets::Clear();
        TRRForm::ClipboardText = nullptr;
        TRainDialogTest::TearDown();
    }
    // The form opens the year dialog itself, so a test gets no pointer to it and has to search for
    // it. Hidden dialogs are passed over, so one that is closed but not yet destroyed is not
    // returned; the result is null when none is open.
    static TFrmNRTab *YearDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<TFrmNRTab *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // Deferred deletes normally wait for the event loop, which these tests do not run; a null
    // receiver carries them out for all objects at once.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(RRFormTest, NewRainFileWithAWeekOfValuesSavedAndReopened)
{
    // With an empty file name the form begins on a fresh file in the Temp folder, which the next
    // checks rely on.
    TRRForm *f = ExecRRForm(nullptr, QString(), 101, false, QString(), 0, {});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Notebook1->currentIndex(), 1);
    EXPECT_TRUE(f->FreshTemp());
    EXPECT_TRUE(f->RainTabControl()->FileName.contains("/Temp/"));
    Grab(f, "RRForm_Neuanlage");
    f->ENPOrtsName->setText("Musterstadt");
    QTest::mouseClick(f->BtSTndInput, Qt::LeftButton);
    TFrmNRTab *y = YearDialog();
    ASSERT_TRUE(y);
    EXPECT_TRUE(y->EJahr->isVisible());
    // The missing first and last day became today, without a time of day.
    const TDateTime von = f->RainTabControl()->Von;
    EXPECT_EQ(von, TodayAsDayNumber());
    EXPECT_EQ(von, std::floor(von));
    y->EJahr->setText("2007");
    QTest::mouseClick(y->BtOk, Qt::LeftButton);
    Flush();
    // 2007 is no leap year: 365 rows, so row 0 is 1 January and row 364 is 31 December.
    ASSERT_EQ(f->RaintabGrid->rowCount(), 365);
    EXPECT_EQ(f->RaintabGrid->item(0, 0)->text(), "01.01.2007");
    EXPECT_EQ(f->RaintabGrid->item(364, 0)->text(), "31.12.2007");
    // A week of values, typed with either decimal separator.
    const char *week[] = {"1,5", "0", "12.25", "3", "0,4", "7", "0.1"};
    for (int i = 0; i < 7; ++i) {
        f->RaintabGrid->item(i, 1)->setText(week[i]);
    }
    // Row 2 was typed as "12.25"; the cell accepts the point and shows the value with a comma and
    // three decimals.
    EXPECT_EQ(f->RaintabGrid->item(2, 1)->text(), "12,250");
    EXPECT_TRUE(f->Modified());
    Grab(f, "RRForm_Tageswerte");
    const QString target = m_root + "Eigene/Musterstadt.rns";
    // The save dialog takes its answer during the click, so the path has to be queued beforehand.
    TFileDialogPresets::Push(target);
    QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(f->RainTabControl()->FileName).fileName(), "Musterstadt.rns");
    EXPECT_FALSE(f->Modified());
    const QString temp = TFileDialogPresets::Requests.isEmpty() ? QString() : QString();
    Q_UNUSED(temp);
    f->close();
    Flush();
    // Only when the old instance is gone does the next ExecRRForm() build a new form, whose
    // contents must then come from the file.
    ASSERT_EQ(TRRForm::Instance(), nullptr);

    TRRForm *g = ExecRRForm(nullptr, target, 102, false, QString(), 0, {});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ENPOrtsName->text(), "Musterstadt");
    ASSERT_EQ(g->RaintabGrid->rowCount(), 365);
    const char *expected[] = {"1,500", "0,000", "12,250", "3,000", "0,400", "7,000", "0,100"};
    // Both sides are compared as numbers, so the check does not depend on how many decimals the
    // reloaded cells show.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TTools::StrToFloatDef(g->RaintabGrid->item(i, 1)->text()), TTools::StrToFloatDef(expected[i])) << i;
    EXPECT_EQ(g->LNTage->text(), "365");
    // One calendar year: years can be added, not removed.
    EXPECT_TRUE(g->BtTAdd->isEnabled());
    EXPECT_FALSE(g->BtTDel->isEnabled());
}

TEST_F(RRFormTest, SaveAsRenameKeepsBothFilesWhenTheRenameFails)
{
    TRRForm *f = ExecRRForm(nullptr, QString(), 101, false, QString(), 0, {});
    const QString temp = f->RainTabControl()->FileName;
    ASSERT_TRUE(QFileInfo::exists(temp));
    // The chosen name is an existing folder: the rename cannot replace it.
    const QString blocked = m_root + "Eigene/Belegt.rn7";
    QDir().mkpath(blocked);
    // The file inside keeps the folder from being empty and shows at the end that its content
    // survived.
    QFile keep(blocked + "/inhalt.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    TFileDialogPresets::Push(blocked);
    EXPECT_FALSE(f->Save(true));
    // Both stay: the temporary file (saved under its name by content) and what was there.
    const QString now = f->RainTabControl()->FileName;
    EXPECT_TRUE(QFileInfo::exists(now)) << now.toStdString();
    // Only the folder is compared with the start, because the file name itself may have changed
    // during the failed save.
    EXPECT_EQ(QFileInfo(now).absolutePath(), QFileInfo(temp).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(blocked + "/inhalt.txt"));
}

TEST_F(RRFormTest, ShippedFilesAlwaysGoThroughTheSaveDialog)
{
    const QString shipped = m_root + "Kostra/Berlin.rnv";
    {
        // The inner block destroys this control before the form opens the same file.
        TRainTabControl c;
        c.SetFileName(shipped);
        c.Ort = "Berlin";
        ASSERT_TRUE(c.CreateRainFile(nullptr));
    }
    TRRForm *f = ExecRRForm(nullptr, shipped, 102, false, QString(), 3, {});
    EXPECT_EQ(f->PageControl1->currentIndex(), 3);
    QTest::keyClicks(f->ENPOrt, "5");
    // Starting from cleared presets makes the single request counted below belong to this Save().
    TFileDialogPresets::Clear();
    TFileDialogPresets::PushCancel();
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(TFileDialogPresets::Requests.size(), 1);
    EXPECT_TRUE(TFileDialogPresets::Requests.first().Save);
    // The proposed folder is the user's own one, not the Kostra folder the file came from.
    // Comparing as QDir ignores a trailing slash.
    EXPECT_EQ(QDir(TFileDialogPresets::Requests.first().InitialDir), QDir(m_root + "Eigene/"));
}

TEST_F(RRFormTest, ASecondCallerGetsItsOwnCallbackAndFile)
{
    const QString a = MakeRainFile("A.rnv");
    const QString b = MakeRainFile("B.rnv");
    int first = 0, second = 0;
    TRRForm *f = ExecRRForm(nullptr, a, 102, true, QString(), 0,
                            [&](TRWForm *, void *, void *, qint32, bool &) { ++first; });
    // The second call reuses the open form but replaces file, page, selected series and callback.
    // The click below must therefore reach only the second counter.
    TRRForm *g = ExecRRForm(nullptr, b, 102, true, "Reihe1", 2,
                            [&](TRWForm *, void *D1, void *, qint32, bool &) {
                                ++second;
                                EXPECT_EQ(static_cast<TRainTabControl *>(D1)->FileName, b);
                            });
    EXPECT_EQ(f, g);
    EXPECT_EQ(g->RainTabControl()->FileName, b);
    EXPECT_EQ(g->PageControl1->currentIndex(), 2);
    EXPECT_EQ(g->CBBez->currentText(), "Reihe1");
    EXPECT_TRUE(g->SpbUebernehmen->isVisible());
    QTest::mouseClick(g->SpbUebernehmen, Qt::LeftButton);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(RRFormTest, SeriesCreatedEditedAndSaved)
{
    const QString file = MakeRainFile("Reihen.rnv");
    TRRForm *f = ExecRRForm(nullptr, file, 102, false, QString(), 2, {});
    ASSERT_EQ(f->CBBez->count(), 1);
    // The first stored entry of "Reihe1" is "0,20|200|5|", and its second part is the value shown
    // here. Four pairs are fewer than 10, hence the note.
    EXPECT_EQ(f->ValueEdit[0]->text(), "200");
    EXPECT_EQ(f->LLabel2->text(),
              QString::fromUtf8("Eine örtliche Starkregenauswertung sollte mindestens 10 Wertepaare umfassen !"));
    QTest::mouseClick(f->BtRRNeu, Qt::LeftButton);
    EXPECT_TRUE(f->NamingSeries());
    EXPECT_EQ(f->CBBez->currentText(), "Regenspendetabelle");
    // Differs from the existing "Reihe1" only in case and is still refused as a duplicate.
    f->CBBez->setEditText("reihe1");
    EXPECT_FALSE(f->BtRRUebernahmeClick());
    EXPECT_EQ(m_rec->Last().Meldung, "Bezeichner ist bereits definiert.");
    f->CBBez->setEditText("Stunden");
    ASSERT_TRUE(f->BtRRUebernahmeClick());
    // A new series comes with preset durations; the last of the 18 rows is 4320 minutes, or 72
    // hours.
    EXPECT_EQ(f->DurationEdit[17]->text(), "4320");
    Grab(f, "RRForm_Regenreihe");
    f->DurationEdit[0]->setText("2 h");
    // Called directly instead of moving the focus; it converts "2 h" to 2 * 60 = 120 minutes.
    f->DurationExit(0);
    EXPECT_EQ(f->DurationEdit[0]->text(), "120");
    f->ValueEdit[0]->setText("12,5");
    f->ValueEdit[1]->setText("20");
    // With this choice the 5 typed next is a return period, stored as the frequency 1 / 5 = 0,20.
    f->CBNoderT->setCurrentIndex(1);
    f->EVsn->setText("5");
    f->RGRegenhoehe->setChecked(true);
    QTest::mouseClick(f->BtRRSave, Qt::LeftButton);
    // A separate control reads the file again, so the check sees what was written and not what the
    // form holds.
    TRainTabControl c;
    c.SetFileName(file);
    ASSERT_TRUE(c.OpenRainFile());
    QStringList entries;
    c.GetSectionValues("Stunden", entries);
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.at(0), "RTN00000=0,20|12,5|120|HR");
    // Row 1 was given only a value; its duration of 10 is the preset one. "HR" comes from the
    // checked RGRegenhoehe.
    EXPECT_EQ(entries.at(1), "RTN00001=0,20|20|10|HR");
    // Shown again, the series gives back its frequency.
    f->CBBez->setCurrentIndex(0);
    f->CBBez->setCurrentIndex(f->CBBez->findText("Stunden"));
    EXPECT_EQ(f->EVsn->text(), "0,20");
    EXPECT_EQ(f->DurationEdit[0]->text(), "120");
    EXPECT_TRUE(f->RGRegenhoehe->isChecked());
}

TEST_F(RRFormTest, PasteFillsAtMostEighteenRows)
{
    const QString file = MakeRainFile("Paste.rnv");
    TRRForm *f = ExecRRForm(nullptr, file, 102, false, QString(), 2, {});
    QString text;
    for (int i = 1; i <= 20; ++i)
        text += QString::number(i * 5) + "\t" + QString::number(300 - i) + "\n";
    TRRForm::ClipboardText = [text] { return text; };
    QTest::mouseClick(f->SpbRRClipboard, Qt::LeftButton);
    // Row 18 of the 20 pasted lines is the last one kept: 18 * 5 = 90 and 300 - 18 = 282.
    EXPECT_EQ(f->DurationEdit[17]->text(), "90");
    EXPECT_EQ(f->ValueEdit[17]->text(), "282");
    EXPECT_TRUE(f->BtRRSave->isEnabled());
    TRRForm::ClipboardText = [] { return QString(); };
    QTest::mouseClick(f->SpbRRClipboard, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung, "Keine passenden Daten in der Zwischenablage vorhanden.");
}

TEST_F(RRFormTest, HeavyRainTablePageListsAndDeletes)
{
    const QString file = MakeRainFile("Tab.rnv");
    // The table is asked for as "muster" but found as "Muster", so the name is matched without
    // regard to case.
    TRRForm *f = ExecRRForm(nullptr, file, 102, false, "muster", 1, {});
    ASSERT_EQ(f->CBKOSTAB->count(), 1);
    EXPECT_EQ(f->CBKOSTAB->currentText(), "Muster");
    EXPECT_TRUE(f->BtDelKOSTAB->isEnabled());
    EXPECT_GT(f->SNTGrid->rowCount(), 18);
    Grab(f, "RRForm_Tabellen");
    // Deleting asks first; the yes has to be queued before the click.
    m_rec->PushAnswer(mrYes);
    QTest::mouseClick(f->BtDelKOSTAB, Qt::LeftButton);
    EXPECT_EQ(f->CBKOSTAB->count(), 0);
    EXPECT_FALSE(f->BtDelKOSTAB->isEnabled());
}

} // namespace
