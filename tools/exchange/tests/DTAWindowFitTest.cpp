// Every page of the exchange wizard and every window it opens fits a small laptop screen
// (1366 x 768) without scrolling sideways. The wizard comes from the program's wiring, its
// messages come up in the program's own message window, and the user walks both tasks with long
// project and folder names, the file dialogs answered as he answers them.

#include "DTATestSupport.h"
#include "ProgramMessages.h"
#include "WindowFit.h"

#include "forms/uDTAProgram.h"
#include "forms/uDTAStdMeldung.h"
#include "TestPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace WindowFit;

namespace {

// A long name as engineers give their projects, and a folder level with no space to break at.
const QString kProjekt = QStringLiteral(
    "Regenwasserbewirtschaftung Gewerbegebiet Am Langen Graben Bauabschnitt 3 Versickerungsmulden Nord.OB5");
const QString kOrdner =
    QStringLiteral("Bauvorhaben_Regenwasserbewirtschaftung_Gewerbegebiet_Nord_Bauabschnitt_3_Mulden_und_Rigolen/");

class DTAWindowFit : public TDTAFixture
{
protected:
    void SetUp() override
    {
        TDTAFixture::SetUp();
        Folders.Projekte = Dir.filePath(QStringLiteral("Projekte/"));
        Folders.ImportRoot = Folders.Projekte + kOrdner + QStringLiteral("Austausch/");
        Folders.Export = Folders.ImportRoot + QStringLiteral("Export/");
        Folders.Personal = Dir.filePath(QStringLiteral("Dokumente/"));
        QDir().mkpath(Folders.Personal);
    }
    std::unique_ptr<TDTAProgram> Start(const QString &Mode)
    {
        auto p = SetupExchangeTool(Mode, Folders);
        p->Form->show();
        Settle();
        return p;
    }
    // Measures the wizard on its current page at the size it has.
    void ExpectPageFits(TForm1 &F, const QString &Name)
    {
        SCOPED_TRACE(Name.toStdString());
        const TMeasure m = Measure(&F, QStringLiteral("obxch_Seite_") + Name);
        EXPECT_TRUE(Fits(m));
        // The caption of the page reads in full.
        EXPECT_LE(F.PTitel->sizeHint().width(), F.PTitel->width()) << F.PTitel->text().toStdString();
    }
    // The program's message window shows its message and its links whole.
    static void ExpectMessageUncut(TDialogFitWatcher &W)
    {
        W.Bedienen = [](QDialog *D) {
            auto *m = dynamic_cast<TDTAStdMeldungJNA *>(D);
            if (!m)
                return false;
            SCOPED_TRACE(m->Memo1->toPlainText().toStdString());
            EXPECT_EQ(m->Memo1->verticalScrollBar()->maximum(), 0);
            for (QLabel *l : {m->LOpenInternet, m->LSendProtokoll}) {
                if (l->isHidden())
                    continue;
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
                EXPECT_LE(l->geometry().right(), m->P3->width()) << l->text().toStdString();
            }
            for (QPushButton *b : m->P3->findChildren<QPushButton *>()) {
                if (!b->isHidden()) {
                    EXPECT_LE(b->geometry().right(), m->P3->width()) << b->text().toStdString();
                }
            }
            return false;
        };
    }
    void Click(QAbstractButton *B)
    {
        ASSERT_TRUE(B && B->isEnabled());
        QTest::mouseClick(B, Qt::LeftButton);
        Settle();
    }

    TDTAFolders Folders;
    TProgramMessages ProgramMessages{InstallDTAStdMeldungView};
};

TEST_F(DTAWindowFit, ExportPagesAndTheirMessagesFitTheSmallScreen)
{
    const QString projekt = PrepareProject(kProjekt, QStringLiteral("Testregen.rn7"));
    PlaceRainFile(Regenspenden);
    const QString ohneRegen = PrepareProject(
        QStringLiteral("Ohne Regen.OB5"),
        QStringLiteral("KOSTRA-DWD-2020_Rasterfeld_123_87_Starkniederschlagshoehen_Gewerbegebiet_Am_Langen_Graben.rn7"));
    TDialogFitWatcher watcher(QStringLiteral("obxch_Export"));
    ExpectMessageUncut(watcher);
    auto p = Start(QStringLiteral("export"));
    TForm1 &f = *p->Form;
    ExpectPageFits(f, QStringLiteral("Aufgabe"));

    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgProjekt));
    ExpectPageFits(f, QStringLiteral("Projekt"));
    // Forward without a project: the program's message window with its links.
    Click(f.BtWeiter);
    // The help without its file: the message with its details.
    Click(f.SpBHilfe);
    // The event log viewer.
    Click(f.SpBProtokoll);
    // A project whose rain data file is missing: the message names the whole file.
    watcher.Dateien << ohneRegen;
    Click(f.BtOeffnen);
    EXPECT_TRUE(f.eProjektdatei->text().isEmpty());
    // The project picked in the file dialog.
    watcher.Dateien << projekt;
    Click(f.BtOeffnen);
    EXPECT_FALSE(f.eProjektdatei->text().isEmpty());
    ExpectPageFits(f, QStringLiteral("Projekt_gewaehlt"));

    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgBeschreibung));
    f.eExportBemerkung->setPlainText(QStringLiteral(
        "Nachweis der Versickerung nach DWA-A 138 und Bewertung nach DWA-M 153 für die Dachflächen der Hallen 1 "
        "bis 4; Überflutungsnachweis nach DIN 1986-100 folgt mit dem nächsten Bauabschnitt."));
    ExpectPageFits(f, QStringLiteral("Beschreibung"));
    const QString pda = Folders.Export + QFileInfo(kProjekt).completeBaseName() + QStringLiteral(".PDA");
    watcher.Dateien << pda;
    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgVersenden));
    EXPECT_TRUE(QFileInfo::exists(pda));
    ExpectPageFits(f, QStringLiteral("Versenden"));

    watcher.ExpectNoneLeftOpen();
    const QStringList seen = watcher.Classes();
    EXPECT_EQ(seen.count(QStringLiteral("TDTAStdMeldungJNA")), 3) << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("TEventLogFrm"))) << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(seen.count(QStringLiteral("QFileDialog")), 3) << seen.join(QStringLiteral(", ")).toStdString();
    watcher.ExpectAllFit();
}

TEST_F(DTAWindowFit, ImportPagesAndTheirMessagesFitTheSmallScreen)
{
    auto received = [this](const QString &Name) {
        const QString target = Folders.Personal + Name;
        WriteBytes(target, ReadBytes(QStringLiteral(OB_TEST_DATA "/") + Name));
        return target;
    };
    const QString gut = received(QStringLiteral("Gut.PDA"));
    const QString kaputt = received(QStringLiteral("Beschaedigt.PDA"));
    TDialogFitWatcher watcher(QStringLiteral("obxch_Import"));
    ExpectMessageUncut(watcher);
    auto p = Start(QStringLiteral("import"));
    TForm1 &f = *p->Form;

    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgImport));
    ExpectPageFits(f, QStringLiteral("Import"));
    // A damaged file: the message with its explanation.
    watcher.Dateien << kaputt;
    Click(f.BtOpenPDA);
    watcher.Dateien << gut;
    Click(f.BtOpenPDA);
    ASSERT_FALSE(f.eDTADatei->text().isEmpty());
    ExpectPageFits(f, QStringLiteral("Import_gewaehlt"));

    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgBeschreibung));
    ExpectPageFits(f, QStringLiteral("Beschreibung_Import"));
    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgFertig));
    EXPECT_FALSE(f.ImportFolder().isEmpty());
    ExpectPageFits(f, QStringLiteral("Fertig"));

    watcher.ExpectNoneLeftOpen();
    const QStringList seen = watcher.Classes();
    EXPECT_EQ(seen.count(QStringLiteral("TDTAStdMeldungJNA")), 1) << seen.join(QStringLiteral(", ")).toStdString();
    watcher.ExpectAllFit();
}

// The message window reads whole: its links whatever the desktop's font, a message of several
// lines or with a long file name without a scroll bar, the buttons inside and centred.
TEST(DTAStdMeldungFit, MessageAndLinksReadWholeWhateverTheFont)
{
    const QString pfad = QStringLiteral(
        "Die Projektaustauschdatei \"/home/planung/Dokumente/Ombrix/Projekte/Austausch/Export/"
        "Bauvorhaben_Regenwasserbewirtschaftung_Gewerbegebiet_Nord_Bauabschnitt_3/Regenwasserbewirtschaftung "
        "Gewerbegebiet Am Langen Graben.PDA\" konnte nicht erzeugt werden.");
    const QString zeilen = QStringLiteral("Zeile eins\nZeile zwei\nZeile drei\nZeile vier\nZeile fünf\nZeile sechs");
    const struct
    {
        const char *Name;
        double Punkt; // the desktop's font size (0: as it is)
        QString Meldung;
        bool Hoeher;  // the message panel grows beyond its first height
    } cases[] = {
        {"kurz", 0, QStringLiteral("Bitte wählen Sie das gewünschte Projekt aus."), false},
        {"kurz, große Schrift", 12, QStringLiteral("Bitte wählen Sie das gewünschte Projekt aus."), false},
        {"sechs Zeilen", 0, zeilen, true},
        {"langer Dateiname", 0, pfad, true},
        {"langer Dateiname, große Schrift", 12, pfad, true},
    };
    const QFont before = QApplication::font();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Punkt > 0) {
            QFont f = before;
            f.setPointSizeF(c.Punkt);
            QApplication::setFont(f);
        }
        TDTAStdMeldungJNA m;
        m.Setup(QStringLiteral("Hinweis"), c.Meldung, QStringLiteral("Auswirkung"), QString(),
                smfOk | smfInternetLink | smfReportLink, [](int, const QString &) {});
        m.show();
        QApplication::processEvents();
        m.grab().save(TestPicturePath(QStringLiteral("obxch_meldung_%1.png").arg(QString::fromUtf8(c.Name))));
        EXPECT_EQ(m.Memo1->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(m.P1->height() > TDTAStdMeldungJNA::P1Height, c.Hoeher) << m.P1->height();
        EXPECT_LE(m.width(), kScreenWidth);
        EXPECT_EQ(m.height(), m.P1->height() + TDTAStdMeldungJNA::P2Height + 65 + 2 * TDTAStdMeldungJNA::BorderWidth);
        for (QLabel *l : {m.LOpenInternet, m.LSendProtokoll}) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            EXPECT_LE(l->geometry().right(), m.P3->width()) << l->text().toStdString();
        }
        EXPECT_TRUE(m.P3->rect().contains(m.BtOk->geometry()));
        EXPECT_NEAR(m.BtOk->geometry().center().x(), m.P3->width() / 2, 8);
        QApplication::setFont(before);
    }
}

} // namespace
