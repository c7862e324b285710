/*
 * Drives a paged dialog for adding a rain table as a user would, by setting fields and clicking
 * BtWeiter, then checks the page index, the recorded messages and the files written. The form
 * works on the TRainTabControl handed in by the caller or, with ChooseTarget, first asks for a new
 * target file on page 0. Data source, data view, table and short name follow as pages 1 to 4. The
 * fixture keeps the opened forms and deletes them after each test.
 */
#include "RainDialogTestSupport.h"

#include "uKOSTRAForm.h"
#include "uVTWinDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class KOSTRAFormTest : public TRainDialogTest
{
protected:
    // Forms go first, while the presets, the clipboard hook and the base fixture are still in
    // place. The hook is static, so a function left in it would reach the next test.
    void TearDown() override
    {
        // A form that has already been destroyed has turned its QPointer null and is skipped,
        // which avoids a double delete.
        for (QPointer<TKOSTRAForm> &f : m_forms)
            if (f)
                delete f.data();
        TFileDialogPresets::Clear();
        TKOSTRAForm::ClipboardText = nullptr;
        TRainDialogTest::TearDown();
    }
    // Hands the form to m_forms at once, so that TearDown frees it even when an ASSERT leaves the
    // test early.
    TKOSTRAForm *Open(const TKOSTRAFormExecParams &P, TRWValidateEvent Cb = {})
    {
        TKOSTRAForm *f = ExecKOSTRAForm(nullptr, P, std::move(Cb));
        m_forms << f;
        return f;
    }
    QList<QPointer<TKOSTRAForm>> m_forms;
};

TEST(KOSTRAFormTools, FileNameCleaningAndShortNames)
{
    // Blanks, slash, brackets and full stop are dropped, while umlauts, digits, underscore and
    // hyphen stay.
    EXPECT_EQ(KostraFileNameText(QString::fromUtf8("Bad Tölz/Süd (Kreis) 2.0")), QString::fromUtf8("BadTölzSüdKreis20"));
    EXPECT_EQ(KostraFileNameText("a_b-c"), "a_b-c");
    // "p 1" and "P2" begin with P in either letter case, so two names are counted and the proposal
    // gets the number 3. Without a match, as for Berlin, the name stays unnumbered.
    EXPECT_EQ(ProposeKostraShortName("P", {"p 1", "P2", "Q"}), "P 3");
    EXPECT_EQ(ProposeKostraShortName("Berlin", {"Hamburg"}), "Berlin");
    // Outer blanks and letter case are ignored, but the whole name has to match: "Muster" is not
    // taken by "Musterstadt".
    EXPECT_TRUE(KostraShortNameUsed(" musterstadt ", {"Musterstadt"}));
    EXPECT_FALSE(KostraShortNameUsed("Muster", {"Musterstadt"}));
}

TEST_F(KOSTRAFormTest, FitsASmallLaptopScreen)
{
    for (const bool choose : {false, true}) {
        TKOSTRAFormExecParams p;
        p.ChooseTarget = choose;
        TKOSTRAForm *f = Open(p);
        ASSERT_TRUE(f);
        EXPECT_LE(f->minimumSizeHint().width(), 1366) << choose;
        EXPECT_LE(f->minimumSizeHint().height(), 768 - 32) << choose;
    }
}

TEST_F(KOSTRAFormTest, StartPageDependsOnTheCaller)
{
    TKOSTRAFormExecParams main;
    main.ChooseTarget = true;
    TKOSTRAForm *a = Open(main);
    EXPECT_EQ(a->NB->currentIndex(), 0);
    EXPECT_FALSE(a->BtZurueck->isEnabled());
    EXPECT_EQ(a->PTitel->text(), QString::fromUtf8("Niederschlagsdatei wählen"));
    Grab(a, "KOSTRAForm_0");

    TRainTabControl own;
    own.SetFileName(MakeRainFile());
    TKOSTRAFormExecParams editor;
    editor.RainTabControl = &own;
    // With a control handed in and ChooseTarget unset the target is already known, so page 0 is
    // skipped. Page 1 is then the first page and has no way back.
    TKOSTRAForm *b = Open(editor);
    EXPECT_EQ(b->NB->currentIndex(), 1);
    EXPECT_EQ(b->Control(), &own);
    EXPECT_FALSE(b->BtZurueck->isEnabled());
    EXPECT_TRUE(b->GroupBox11->isVisible());
}

TEST_F(KOSTRAFormTest, DefaultCornerValuesGiveTheFullTable)
{
    TRainTabControl own;
    own.SetFileName(MakeRainFile());
    TKOSTRAFormExecParams p;
    p.RainTabControl = &own;
    p.TableNames = QStringList{"Muster"};
    TKOSTRAForm *f = Open(p);
    f->RBCreate->click();
    // One click leads from page 1 to page 2. RBCreate decides that the inner stack NBDisplayData
    // shows the corner value input there.
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(f->NBDisplayData->currentIndex(), TKOSTRAForm::pgDataInput);
    Grab(f, "KOSTRAForm_Eingabe");
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 3);
    EXPECT_EQ(own.Reader->GetReturnPeriodCount(), 8);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(own.Reader->GetColumn(c)->size(), 18);
    // An entry packs its fields into one string with "-|-" after each: return period 1,0, duration
    // 15,0, then the values 9,8 and 108,8. The decimal commas belong to the stored text.
    EXPECT_EQ(own.Reader->GetColumn(1)->at(2), "1,0-|-15,0-|-9,8-|-108,8-|-");
    EXPECT_GT(f->Grid->rowCount(), 18);
    Grab(f, "KOSTRAForm_Tabelle");
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 4);
    EXPECT_EQ(f->BtWeiter->text(), "&Fertigstellen");
    // A short name in other letter case is refused.
    f->eKurzname->setEditText("MUSTER");
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung,
              QString::fromUtf8("Eine Starkniederschlagstabelle mit diesem Kurznamen existiert bereits. "
                                "Bitte wählen Sie einen anderen Namen."));
    // Blanks alone count as no name, so this message differs from the one for a duplicate.
    f->eKurzname->setEditText("  ");
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung, "Bitte geben Sie einen Kurznamen an.");
    f->eKurzname->setEditText("Eigene");
    QStringList got;
    // InitDialog exchanges the callback of the form that is already open, just before the click
    // that finishes it. On a given control D1 is the short name and D2 the file path.
    f->InitDialog(nullptr, nullptr, [&](TRWForm *, void *D1, void *D2, qint32, bool &) {
        got << *static_cast<QString *>(D1) << *static_cast<QString *>(D2);
    }, 0, false);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(got, (QStringList{"Eigene", own.FileName}));
    QStringList tables;
    // A second reader goes back to the file, so the check does not rest on what own.Reader holds
    // in memory.
    TKOSTABReader r;
    r.GetTablesFromRainFile(own.FileName, tables);
    EXPECT_TRUE(tables.contains("Eigene"));
}

TEST_F(KOSTRAFormTest, InvalidCornerValueIsRefused)
{
    TRainTabControl own;
    own.SetFileName(MakeRainFile());
    TKOSTRAFormExecParams p;
    p.RainTabControl = &own;
    TKOSTRAForm *f = Open(p);
    f->RBCreate->click();
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    // The default corner values pass, as the full table test shows, so one non-numeric field is
    // enough to hold the form on page 2.
    f->Edit[3]->setText("zwölf");
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(f->NB->currentIndex(), 2);
    EXPECT_EQ(m_rec->Last().Meldung, QString::fromUtf8("Eine oder mehrere ungültige Eingaben!"));
}

TEST_F(KOSTRAFormTest, ClipboardNeedsTheAcknowledgementAndProposesNoName)
{
    // A KOSTRA text table as a program copies it to the clipboard.
    QFile fx(QStringLiteral(OB_TEST_DATA) + "/kostra_p.txt");
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    const QStringList text = QString::fromUtf8(fx.readAll()).split('\n');
    // The lambda keeps its own copy of the lines and joins them with CR LF, as Windows clipboard
    // text has them. The test thus does not depend on what the desktop clipboard holds.
    TKOSTRAForm::ClipboardText = [text] { return text.join("\r\n"); };
    TRainTabControl own;
    own.SetFileName(MakeRainFile());
    TKOSTRAFormExecParams p;
    p.RainTabControl = &own;
    TKOSTRAForm *f = Open(p);
    f->RBClipboard->click();
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 2) << m_rec->Last().Meldung.toStdString();
    EXPECT_EQ(f->NBDisplayData->currentIndex(), TKOSTRAForm::pgDataBear);
    // The data is already on view here; only the missing tick keeps the form on page 2. With the
    // tick set, the same click reaches page 3.
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(f->NB->currentIndex(), 2);
    EXPECT_EQ(m_rec->Last().Meldung,
              QString::fromUtf8("Bitte bestätigen Sie durch Abhaken, daß Ihnen die Bestimmungen zu den "
                                "zu importierenden Daten bekannt sind."));
    f->CBAcknowledgeDataRights->setChecked(true);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(f->NB->currentIndex(), 3);
}

TEST_F(KOSTRAFormTest, NewTargetFileWithRn7EndsAsRnv)
{
    TKOSTRAFormExecParams p;
    p.ChooseTarget = true;
    QString file;
    // With ChooseTarget D1 carries the path of the new file, not the short name as on a given
    // control.
    TKOSTRAForm *f = Open(p, [&](TRWForm *, void *D1, void *, qint32, bool &) {
        file = *static_cast<QString *>(D1);
    });
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung, QString::fromUtf8("Unvollständige Eingaben für eine Neuanlage!"));
    f->eTitel->setText(QString::fromUtf8("Daten Bad Tölz"));
    f->eOrtsname->clear();
    // Setting a text in code does not move the focus, so the exit handlers are called directly.
    // This one fills an empty place name from the title.
    f->ETitelExit();
    EXPECT_EQ(f->eOrtsname->text(), QString::fromUtf8("Daten Bad Tölz"));
    f->eOrtsname->setText(QString::fromUtf8("Bad Tölz"));
    f->eNewFilename->clear();
    // The path is built from the cleaned place name: "Bad Tölz" loses its blank and becomes
    // BadTölz.RN7 in the folder Eigene.
    f->EOrtsnameExit();
    EXPECT_EQ(f->eNewFilename->text(), m_root + QString::fromUtf8("Eigene/BadTölz.RN7"));
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 1);
    EXPECT_TRUE(f->BtZurueck->isEnabled());
    // The short name comes from the place name too, but keeps its blank.
    EXPECT_EQ(f->eKurzname->currentText(), QString::fromUtf8("Bad Tölz"));
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung, "Bitte treffen Sie eine Auswahl für die Datenquelle!");
    f->RBCreate->click();
    // Three clicks lead from page 1 over 2 and 3 to 4, with the default corner values left as they
    // are.
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 4);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    const QString rn7 = m_root + QString::fromUtf8("Eigene/BadTölz.RN7");
    EXPECT_EQ(file, rn7);
    // The caller is told the RN7 path although the data lies on disk as rnv. A user of the
    // reported path has to resolve it through FindRainFile.
    EXPECT_FALSE(QFileInfo::exists(rn7));
    const QString rnv = m_root + QString::fromUtf8("Eigene/BadTölz.rnv");
    ASSERT_TRUE(QFileInfo::exists(rnv));
    TRainTabControl c;
    EXPECT_EQ(c.FindRainFile(rn7, QString()), rnv);
    QStringList tables;
    TKOSTABReader r;
    r.GetTablesFromRainFile(rnv, tables);
    EXPECT_EQ(tables, QStringList{QString::fromUtf8("Bad Tölz")});
}

TEST_F(KOSTRAFormTest, ReadingAKostraFileProposesTheNextShortName)
{
    // A text table of place "P": two names beginning with "p" exist already.
    const QString kfile = QStringLiteral(OB_TEST_DATA) + "/kostra_p.txt";
    TRainTabControl own;
    own.SetFileName(MakeRainFile());
    TKOSTRAFormExecParams p;
    p.RainTabControl = &own;
    p.TableNames = QStringList{"p Nord", "P Sued"};
    TKOSTRAForm *f = Open(p);
    f->RBXMLFile->click();
    f->eXMLFilename->setText(m_dir.filePath("fehlt.xml"));
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    EXPECT_EQ(m_rec->Last().Meldung,
              QString::fromUtf8("Die gewählte Datei existiert nicht, bitte überprüfen Sie Ihre Auswahl!"));
    f->eXMLFilename->setText(kfile);
    QTest::mouseClick(f->BtWeiter, Qt::LeftButton);
    ASSERT_EQ(f->NB->currentIndex(), 2) << m_rec->Last().Meldung.toStdString();
    EXPECT_EQ(own.Reader->Ortsdaten, "P");
    // Neither existing name contains a number, so the 3 is the count of two names plus one, not a
    // highest number plus one.
    EXPECT_EQ(f->eKurzname->currentText(), "P 3");
    EXPECT_FALSE(f->MDatenansicht->toPlainText().isEmpty());
}

} // namespace
