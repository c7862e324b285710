// The wizard of the exchange tool driven as a user would: the task from the command line, the
// page order and step counter of both tasks, the checks before each step, and the files the
// export and the import really write.

#include "DTATestSupport.h"

#include "forms/uDTAForm.h"
#include "forms/uDTAStdMeldung.h"
#include "uOBDTAClasses.h"
#include "TestPictures.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QBuffer>

#include <gtest/gtest.h>

namespace {

void Click(QPushButton *Button)
{
    ASSERT_TRUE(Button);
    QTest::mouseClick(Button, Qt::LeftButton);
}

void SaveGrab(QWidget &W, const QString &Name)
{
    W.grab().save(TestPicturePath(Name + QStringLiteral(".png")));
}

} // namespace

class DTAForm : public TDTAFixture
{
protected:
    void SetUp() override
    {
        TDTAFixture::SetUp();
        Folders.Projekte = Dir.filePath(QStringLiteral("Projekte/"));
        Folders.ImportRoot = Folders.Projekte + QStringLiteral("Austausch/");
        Folders.Export = Folders.ImportRoot + QStringLiteral("Export/");
        Folders.Personal = Dir.filePath(QStringLiteral("Dokumente/"));
    }
    std::unique_ptr<TForm1> MakeForm(const QString &Mode)
    {
        auto f = std::make_unique<TForm1>(Mode, Folders);
        f->Clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 42, 13)); };
        f->ChooseProjectFile = [](const QString &) { return QString(); };
        f->ChooseSaveFile = [](const QString &) { return QString(); };
        f->ChooseExchangeFile = [](const QString &) { return QString(); };
        f->show();
        return f;
    }
    // Exports the example project into an exchange file through the wizard; the file's name.
    QString ExportThroughWizard()
    {
        const QString projekt = PrepareProject(QStringLiteral("Haus Muster.OB5"), QStringLiteral("Testregen.rn7"));
        PlaceRainFile(Regenspenden);
        auto f = MakeForm(QStringLiteral("export"));
        const QString pda = Folders.Export + QStringLiteral("Haus Muster.PDA");
        f->ChooseProjectFile = [projekt](const QString &) { return projekt; };
        f->ChooseSaveFile = [pda](const QString &) { return pda; };
        Click(f->BtWeiter);
        Click(f->BtOeffnen);
        Click(f->BtWeiter);
        Click(f->BtWeiter);
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgVersenden));
        return pda;
    }

    TDTAFolders Folders;
};

TEST_F(DTAForm, ModeParameterPreselectsTheTask)
{
    const struct
    {
        const char *Mode;
        bool Import;
    } cases[] = {{"export", false}, {"import", true}, {"IMPORT", true}, {"versand", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode);
        auto f = MakeForm(QString::fromLatin1(c.Mode));
        EXPECT_EQ(f->RBImport->isChecked(), c.Import);
        EXPECT_EQ(f->RBExport->isChecked(), !c.Import);
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgAufgabe));
        EXPECT_EQ(f->PTitel->text(), QStringLiteral("Aufgabe auswählen"));
        EXPECT_FALSE(f->BtZurueck->isEnabled());
        EXPECT_TRUE(QFileInfo(Folders.Export).isDir());
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Ombrix® Tessaro - Version ")));
    }
}

// Export: pages 0, 1, 2, 3 with the step counter, each step checked, the file written at the
// step from the description.
TEST_F(DTAForm, ExportPagesStepCounterAndChecks)
{
    const QString projekt = PrepareProject(QStringLiteral("Haus Muster.OB5"), QStringLiteral("Testregen.rn7"));
    PlaceRainFile(Regenspenden + QStringLiteral("Eigene/"));
    auto f = MakeForm(QStringLiteral("export"));
    SaveGrab(*f, QStringLiteral("obxch_seite0"));

    Click(f->BtWeiter);
    EXPECT_EQ(f->PageList(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgProjekt));
    EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projekt zum Export zusammenstellen 2 / 4"));
    EXPECT_TRUE(f->BtZurueck->isEnabled());
    EXPECT_EQ(f->BtWeiter->text(), QStringLiteral("&Weiter"));
    EXPECT_EQ(f->BtAbbruch->text(), QStringLiteral("&Abbruch"));

    // No project chosen yet: the step is refused with the page's caption as title.
    Click(f->BtWeiter);
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Caption, QStringLiteral("Projekt zum Export zusammenstellen"));
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Bitte wählen Sie das gewünschte Projekt aus."));
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgProjekt));

    QString startFolder;
    f->ChooseProjectFile = [&](const QString &Start) {
        startFolder = Start;
        return projekt;
    };
    Click(f->BtOeffnen);
    EXPECT_EQ(startFolder, Folders.Projekte);
    EXPECT_TRUE(f->eRAINTAB->text().endsWith(QStringLiteral("Testregen.rn7")));
    EXPECT_EQ(f->eExportTitel->text(), QStringLiteral("Familie Muster, Musterstadt"));
    EXPECT_EQ(f->eExportAktenzeichen->text(), QStringLiteral("BSP-EFH-01"));
    EXPECT_EQ(f->eExportTechniker->text(), QStringLiteral("Beispiel"));
    EXPECT_EQ(f->eExportDatum->date(), QDate(2026, 12, 17));
    SaveGrab(*f, QStringLiteral("obxch_seite1"));

    Click(f->BtWeiter);
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgBeschreibung));
    EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projektbeschreibung 3 / 4"));
    EXPECT_EQ(f->BtWeiter->text(), QStringLiteral("&Fertigstellen"));
    EXPECT_FALSE(f->eExportTitel->isReadOnly());

    // Blank designation: refused.
    f->eExportTitel->clear();
    Click(f->BtWeiter);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Bitte geben Sie die Bezeichnung ein."));
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgBeschreibung));
    QTest::keyClicks(f->eExportTitel, QStringLiteral("Neubau Muster"));
    f->eExportBemerkung->insertPlainText(QStringLiteral("Bitte prüfen"));

    // Cancelling the save dialog keeps the page.
    Click(f->BtWeiter);
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgBeschreibung));
    SaveGrab(*f, QStringLiteral("obxch_seite2"));

    const QString pda = Folders.Export + QStringLiteral("Neubau.PDA");
    f->ChooseSaveFile = [&](const QString &Start) {
        startFolder = Start;
        return pda;
    };
    const int meldungen = Meldungen.Count();
    Click(f->BtWeiter);
    EXPECT_EQ(startFolder, Folders.Export);
    EXPECT_EQ(Meldungen.Count(), meldungen);
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgVersenden));
    EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projekt versenden 4 / 4"));
    EXPECT_FALSE(f->BtWeiter->isEnabled());
    EXPECT_EQ(f->BtAbbruch->text(), QStringLiteral("&Schliessen"));
    EXPECT_TRUE(f->MPDAFilename->text().contains(QStringLiteral("Neubau.PDA")));
    SaveGrab(*f, QStringLiteral("obxch_seite3"));

    TDTAFile gelesen;
    ASSERT_EQ(gelesen.LoadFromExchangeFile(pda), 0);
    EXPECT_EQ(gelesen.Titel, QStringLiteral("Neubau Muster"));
    EXPECT_EQ(gelesen.Bemerkung, QStringLiteral("Bitte prüfen"));
    EXPECT_EQ(gelesen.Projekt()->Aktenzeichen, QStringLiteral("BSP-EFH-01"));

    Click(f->BtAbbruch);
    EXPECT_FALSE(f->isVisible());
}

// Import: pages 0, 5, 2, 4; a hostile file is refused at reading and leaves the import root as it
// was; two imports in the same minute get two folders.
TEST_F(DTAForm, ImportPagesHostileFileAndTwoImportsInOneMinute)
{
    const QString pda = ExportThroughWizard();
    Meldungen.Clear();
    const QString boese = Folders.Personal + QStringLiteral("boese.PDA");
    {
        TDTAFile d;
        d.OrgProjektFile = QStringLiteral("..");
        d.OrgRegenFile = QStringLiteral("..\\..\\x.rn7");
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WriteComponentRecord(b, d).Ok);
        WriteBytes(boese, b.data());
    }
    QStringList ordner;
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        const QStringList vorher = QDir(Folders.ImportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        auto f = MakeForm(QStringLiteral("import"));
        Click(f->BtWeiter);
        EXPECT_EQ(f->PageList(), (QList<int>{0, 5, 2, 4}));
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgImport));
        EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projekt zum Import einlesen 2 / 4"));

        Click(f->BtWeiter);
        EXPECT_EQ(Meldungen.Last().Meldung,
                  QStringLiteral("Bitte wählen Sie die zu importierende Projektaustauschdatei aus."));
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgImport));

        QString startFolder;
        f->ChooseExchangeFile = [&](const QString &Start) {
            startFolder = Start;
            return boese;
        };
        Click(f->BtOpenPDA);
        EXPECT_EQ(startFolder, Folders.Personal);
        EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Problem beim Öffnen des Projektaustauschdatei."));
        EXPECT_TRUE(f->eDTADatei->text().isEmpty());
        Click(f->BtWeiter);
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgImport));
        EXPECT_EQ(QDir(Folders.ImportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);

        f->ChooseExchangeFile = [&](const QString &) { return pda; };
        Click(f->BtOpenPDA);
        EXPECT_EQ(f->eExportTitel->text(), QStringLiteral("Familie Muster, Musterstadt"));
        Click(f->BtWeiter);
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgBeschreibung));
        EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projektbeschreibung 3 / 4"));
        EXPECT_TRUE(f->eExportTitel->isReadOnly());
        EXPECT_TRUE(f->eExportBemerkung->isReadOnly());
        EXPECT_TRUE(f->eExportDatum->isReadOnly());
        if (runde == 0)
            SaveGrab(*f, QStringLiteral("obxch_import2"));

        Click(f->BtWeiter);
        EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgFertig));
        EXPECT_EQ(f->PTitel->text(), QStringLiteral("Import fertiggestellt 4 / 4"));
        EXPECT_EQ(f->BtAbbruch->text(), QStringLiteral("&Schliessen"));
        if (runde == 0)
            SaveGrab(*f, QStringLiteral("obxch_import4"));
        ordner << f->ImportFolder();
        ASSERT_TRUE(QFileInfo::exists(f->ImportFolder() + QStringLiteral("Haus Muster.OB5")));
        ASSERT_TRUE(QFileInfo::exists(f->ImportFolder() + QStringLiteral("Testregen.rn7")));
        TProjekt q;
        QString message;
        EXPECT_TRUE(q.LoadProjekt(f->ImportFolder() + QStringLiteral("Haus Muster.OB5"), message));
        EXPECT_EQ(q.Aktenzeichen, QStringLiteral("BSP-EFH-01"));
    }
    EXPECT_EQ(QDir(ordner[0]).dirName(), QStringLiteral("Haus Muster vom 17-12-2026 - 10-42 Uhr"));
    EXPECT_EQ(QDir(ordner[1]).dirName(), QStringLiteral("Haus Muster vom 17-12-2026 - 10-42 Uhr (2)"));
}

// Going back one step and forward again keeps the counter right; the help without its file
// shows where it was looked for.
TEST_F(DTAForm, BackStepAndHelpWithoutFile)
{
    auto f = MakeForm(QStringLiteral("import"));
    Click(f->BtWeiter);
    Click(f->BtZurueck);
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgAufgabe));
    EXPECT_EQ(f->PTitel->text(), QStringLiteral("Aufgabe auswählen"));
    f->RBExport->click();
    Click(f->BtWeiter);
    EXPECT_EQ(f->NB->currentIndex(), int(TForm1::pgProjekt));
    EXPECT_EQ(f->PTitel->text(), QStringLiteral("Projekt zum Export zusammenstellen 2 / 4"));

    QTest::mouseClick(f->SpBHilfe, Qt::LeftButton);
    ASSERT_GE(Meldungen.Count(), 1);
    EXPECT_TRUE(Meldungen.Last().Caption.startsWith(QStringLiteral("Aufruf der ")));
    EXPECT_TRUE(Meldungen.Last().Meldung.startsWith(QStringLiteral("Die Hilfedatei \"")));
    EXPECT_TRUE(Meldungen.Last().Meldung.endsWith(QStringLiteral("index.htm\" wurde nicht gefunden.")));
}

// The message form of the tool: the details only when there are any, the height from its panels.
TEST(DTAStdMeldung, DetailPanelOnlyWithEffectOrHelp)
{
    TDTAStdMeldungJNA ohne;
    ohne.Setup(QStringLiteral("Hinweis"), QStringLiteral("  Nur die Meldung  "), QString(), QString(), smfOk, {});
    EXPECT_TRUE(ohne.P2->isHidden());
    EXPECT_EQ(ohne.Memo1->toPlainText(), QStringLiteral("Nur die Meldung"));
    EXPECT_EQ(ohne.height(), TDTAStdMeldungJNA::P1Height + 30 + 2 * TDTAStdMeldungJNA::BorderWidth);

    TDTAStdMeldungJNA mit;
    int link = 0;
    mit.Setup(QStringLiteral("Hinweis"), QStringLiteral("Meldung"), QStringLiteral("Zeile 1\\nZeile 2"),
              QStringLiteral("Hilfe"), smfOk | smfInternetLink | smfReportLink,
              [&](int Kind, const QString &) { link = Kind; });
    EXPECT_FALSE(mit.P2->isHidden());
    EXPECT_EQ(mit.Memo2->toPlainText(), QStringLiteral("Meldung\nZeile 1\nZeile 2\nHilfe"));
    EXPECT_EQ(mit.height(),
              TDTAStdMeldungJNA::P1Height + TDTAStdMeldungJNA::P2Height + 65 + 2 * TDTAStdMeldungJNA::BorderWidth);
    mit.show();
    SaveGrab(mit, QStringLiteral("obxch_meldung"));
    emit mit.LSendProtokoll->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(link, 220);
}
