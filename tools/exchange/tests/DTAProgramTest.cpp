// The exchange tool as the program sets it up: its configuration and message links, and the
// import page driven as a user would, with the file dialogs answered as a user answers them.

#include "DTATestSupport.h"
#include "FileDialogAnswer.h"

#include "forms/uDTAProgram.h"
#include "uOBDTAClasses.h"
#include "uSchaubild.h"
#include "uShellFolders.h"
#include "uWindowMessages.h"
#include "TestPictures.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

void Click(QPushButton *Button)
{
    ASSERT_TRUE(Button);
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Answers the next file dialog as a user would: picks the file and accepts.
void AnswerFileDialog(const QString &File)
{
    auto *poll = new QTimer;
    int *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, File] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 200)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        if (dialog)
            AcceptFileDialogWith(dialog, File); // typed in, then the "Öffnen" button
    });
    poll->start(10);
}

} // namespace

class DTAProgram : public TDTAFixture
{
protected:
    void SetUp() override
    {
        TDTAFixture::SetUp();
        Folders.Projekte = Dir.filePath(QStringLiteral("Projekte/"));
        Folders.ImportRoot = Folders.Projekte + QStringLiteral("Austausch/");
        Folders.Export = Folders.ImportRoot + QStringLiteral("Export/");
        Folders.Personal = Dir.filePath(QStringLiteral("Dokumente/"));
        QDir().mkpath(Folders.Personal);
    }
    // A fixture file copied to where the user picks it.
    QString Received(const QString &Name)
    {
        const QString target = Folders.Personal + Name;
        WriteBytes(target, ReadBytes(QStringLiteral(OB_TEST_DATA "/") + Name));
        return target;
    }
    std::unique_ptr<TDTAProgram> Start(const QString &Mode)
    {
        auto p = SetupExchangeTool(Mode, Folders);
        p->Form->show();
        return p;
    }
    QStringList Imported() const
    {
        return QDir(Folders.ImportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    TDTAFolders Folders;
};

// The tool's messages offer their links (the window is the program's main window and the links
// are answered), and its configuration lies with the main program's data.
TEST_F(DTAProgram, MessagesOfferTheirLinksAndTheConfigurationIsTheTools)
{
    auto p = Start(QStringLiteral("import"));
    QString data = ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    if (!data.endsWith(QLatin1Char('/')))
        data += QLatin1Char('/');
    EXPECT_EQ(p->ConfigFile, data + QStringLiteral("obxch.cfg.xml"));
    EXPECT_EQ(MainWindowChannel()->MainWindow(), p->Form.get());
    Click(p->Form->BtWeiter);
    Click(p->Form->BtWeiter);
    ASSERT_GE(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Bitte wählen Sie die zu importierende Projektaustauschdatei aus."));
    EXPECT_EQ(Meldungen.Last().Flags & (smfInternetLink | smfReportLink), smfInternetLink | smfReportLink);
}

// A good file picked, then a damaged one: the fields empty and "Weiter" imports nothing.
TEST_F(DTAProgram, DamagedPickAfterAGoodOneImportsNothing)
{
    const QString gut = Received(QStringLiteral("Gut.PDA"));
    const QString kaputt = Received(QStringLiteral("Beschaedigt.PDA"));
    auto p = Start(QStringLiteral("import"));
    TForm1 &f = *p->Form;
    const QStringList vorher = Imported();
    Click(f.BtWeiter);
    ASSERT_EQ(f.NB->currentIndex(), int(TForm1::pgImport));
    AnswerFileDialog(gut);
    Click(f.BtOpenPDA);
    ASSERT_FALSE(f.eDTADatei->text().isEmpty()) << Meldungen.Count();
    EXPECT_FALSE(f.eExportTitel->text().isEmpty());

    Meldungen.Clear();
    AnswerFileDialog(kaputt);
    Click(f.BtOpenPDA);
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Problem beim Öffnen des Projektaustauschdatei."));
    EXPECT_TRUE(f.eDTADatei->text().isEmpty());
    EXPECT_TRUE(f.eExportTitel->text().isEmpty());
    Click(f.BtWeiter);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Bitte wählen Sie die zu importierende Projektaustauschdatei aus."));
    EXPECT_EQ(f.NB->currentIndex(), int(TForm1::pgImport));
    Click(f.BtWeiter);
    EXPECT_EQ(Imported(), vorher);
}

// An exchange file whose rain data file is "Haus.desktop" is refused with a message that names
// it; nothing is unpacked.
TEST_F(DTAProgram, DesktopEntryAsRainFileIsRefusedNamingIt)
{
    const QString boese = Received(QStringLiteral("Haus_desktop.PDA"));
    auto p = Start(QStringLiteral("import"));
    TForm1 &f = *p->Form;
    const QStringList vorher = Imported();
    Click(f.BtWeiter);
    AnswerFileDialog(boese);
    Click(f.BtOpenPDA);
    ASSERT_GE(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Problem beim Öffnen des Projektaustauschdatei."));
    EXPECT_TRUE(Meldungen.Last().Hilfe.contains(QStringLiteral("\"Haus.desktop\"")) ||
                Meldungen.Last().Auswirkung.contains(QStringLiteral("\"Haus.desktop\"")))
        << Meldungen.Last().Auswirkung.toStdString() << " | " << Meldungen.Last().Hilfe.toStdString();
    Click(f.BtWeiter);
    EXPECT_EQ(f.NB->currentIndex(), int(TForm1::pgImport));
    EXPECT_EQ(Imported(), vorher);
}

// The help button: "nicht gefunden" only when the page is missing. A page that is there but that
// no program of the system opens (as offscreen) shows in the own viewer, and the notice names the
// page and the true reason; a page that cannot be shown names the true reason alone.
TEST_F(DTAProgram, HelpSaysWhyItsPageDidNotOpen)
{
    auto p = Start(QStringLiteral("export"));
    TForm1 &f = *p->Form;
    // The program folder of the test with the help folder of the tool.
    struct TProgramFolder
    {
        explicit TProgramFolder(const QString &Folder) { TShellFolders::SetApplicationDirectory(Folder); }
        ~TProgramFolder() { TShellFolders::SetApplicationDirectory(QString()); }
    } programm(Dir.filePath(QStringLiteral("Programm")));
    const QString page = Dir.filePath(QStringLiteral("Programm/Hilfe/")) + TShellFolders::GetExeBaseName() +
                         QStringLiteral("/index.htm");
    const QString caption = QStringLiteral("Aufruf der ") + QApplication::applicationDisplayName() + QStringLiteral(" - Hilfe");
    enum TAnlage { Keine, Seite, Ordner };
    struct TFall
    {
        const char *Name;
        TAnlage Anlage;
        const char *Meldung; // after "Die Hilfedatei "<page>""
        const char *Auswirkung;
    };
    const TFall faelle[] = {
        {"keine Seite", Keine, " wurde nicht gefunden.", "Möglicherweise hat sich der Standort der Hilfedatei geändert."},
        {"Seite ohne Programm", Seite,
         " konnte nicht geöffnet werden: Für diesen Vorgang ist dieser Datei keine Anwendung zugeordnet.",
         "Die Seite wird in der Schaubild-Anzeige von Ombrix gezeigt."},
        {"Ordner statt Seite", Ordner,
         " konnte nicht geöffnet werden: Für diesen Vorgang ist dieser Datei keine Anwendung zugeordnet.", ""},
    };
    for (const TFall &c : faelle) {
        SCOPED_TRACE(c.Name);
        QDir(Dir.filePath(QStringLiteral("Programm/Hilfe"))).removeRecursively();
        if (c.Anlage == Seite)
            WriteBytes(page, "<html><body><p>Projektdatenaustausch zwischen Ombrix-Arbeitsplätzen</p></body></html>");
        else if (c.Anlage == Ordner)
            QDir().mkpath(page);
        Meldungen.Clear();
        QTest::mouseClick(f.SpBHilfe, Qt::LeftButton);
        ASSERT_EQ(Meldungen.Count(), 1);
        EXPECT_EQ(Meldungen.Last().Caption, caption);
        EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Die Hilfedatei \"") + page + QStringLiteral("\"") +
                                                QString::fromUtf8(c.Meldung));
        EXPECT_EQ(Meldungen.Last().Auswirkung, QString::fromUtf8(c.Auswirkung));
        TSchaubildFrm *viewer = nullptr;
        for (TSchaubildFrm *v : f.findChildren<TSchaubildFrm *>())
            if (v->isVisible())
                viewer = v;
        if (c.Anlage != Seite) {
            EXPECT_FALSE(viewer);
            continue;
        }
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->windowTitle(), QApplication::applicationDisplayName() + QStringLiteral(" - Hilfe"));
        EXPECT_EQ(viewer->PageFile(), page);
        EXPECT_TRUE(viewer->Display->toPlainText().contains(QStringLiteral("Projektdatenaustausch zwischen")));
        viewer->grab().save(TestPicturePath(QStringLiteral("obxch_hilfe_eigene_anzeige.png")));
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
