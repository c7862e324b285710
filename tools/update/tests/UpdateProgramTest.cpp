// The update tool as the program sets it up: its configuration file, the key that decides trust,
// the exclusive check against the running main program, a run in which the user unticks an
// element that would be started, a rollback that cannot undo everything, and transfers that
// receive nothing. The window comes from the program's own wiring.

#include "UpdateTestSupport.h"

#include "forms/uUpdateProgram.h"
#include "uShellFolders.h"
#include "uStdMeldungRecorder.h"
#include "uWindowPresence.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString DataFolder()
{
    QString d = ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    if (!d.endsWith('/'))
        d += '/';
    return d;
}

} // namespace

class UpdateProgram : public TUpdateFixture
{
protected:
    void TearDown() override
    {
        QFile::remove(DataFolder() + "update.cfg.xml");
        TUpdateFixture::TearDown();
    }
    std::unique_ptr<TUpdateProgram> Start(const QStringList &Args, bool TestKey = true)
    {
        auto p = SetupUpdateTool(Args);
        p->Form->ToolFolder = Programm;
        p->Form->show();
        Settle();
        p->Form->Engine()->OwnExe = Programm + "update";
        // The maker's key is built into the program; the scripts of these tests are signed with a
        // key made for the test run.
        if (TestKey)
            p->Form->Engine()->PublicKey = Key.PublicKey();
        return p;
    }
    QStringList Args(const QString &ClassName = "THauptform") const
    {
        return {"Ombrix® 2009", Programm + "Ombrix2009", "manuell", "none", ClassName, Server.Host(), Anwendungsdaten,
                Benutzerdaten};
    }
    void Serve(const QString &Script)
    {
        Server.Files["/support/ombrix2009.ver?ver=&prd=none"] = Script.toUtf8();
    }
    static QTreeWidgetItem *Row(TTSWUpdate &W, const QString &Caption)
    {
        for (int i = 0; i < W.LV->topLevelItemCount(); ++i)
            if (W.LV->topLevelItem(i)->text(0) == Caption)
                return W.LV->topLevelItem(i);
        return nullptr;
    }
    QStringList Messages() const
    {
        QStringList m;
        for (const auto &r : Meldungen.Records)
            m << r.Meldung;
        return m;
    }
    // Writes a setting of the user into the program's configuration file.
    static void Setting(const QString &Key, const QString &Value)
    {
        TToolIniFile settings(DataFolder() + "update.cfg.xml");
        ASSERT_TRUE(settings.BeginUpdate());
        settings.WriteString("update", Key, Value);
        ASSERT_TRUE(settings.EndUpdate());
    }
    TTestHttpServer Server;
    TStdMeldungRecorder Meldungen;
};

// A configuration file that names another key and a package version changes neither whom a
// script is believed from nor which elements count as current.
TEST_F(UpdateProgram, KeyStaysBuiltInWhateverTheConfigurationSays)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    const QString cfg = DataFolder() + "update.cfg.xml";
    {
        TToolIniFile planted(cfg);
        ASSERT_TRUE(planted.BeginUpdate());
        planted.WriteString("update", "SignaturSchluessel", QString::fromLatin1(Key.PublicKey().toBase64()));
        ASSERT_TRUE(planted.EndUpdate());
    }
    const QString script = Script({"// sha256: " + Sha256Hex("fremd"),
                                   "Programm=http://;/s/ombrix2009;99.0.0.0;;5;%program%\\Ombrix2009;exclusive;"});
    WriteFile(Dir.filePath("fremd.ver"), script.toUtf8());

    auto p = Start(Args(), false);
    EXPECT_EQ(p->ConfigFile, cfg);
    EXPECT_EQ(p->Form->Engine()->PublicKey, TUpdateClass::DefaultPublicKey());
    EXPECT_EQ(p->Form->Engine()->LoadScriptFromFile(Dir.filePath("fremd.ver")), urUnvollstaendig);
    EXPECT_EQ(p->Form->Engine()->CountByStatus(0), 0);
    EXPECT_EQ(ReadFile(Programm + "Ombrix2009"), "programm");
    QFile::remove(cfg);
}

// The main program announces its main window as "THauptform"; the tool is given that name by the
// launcher, and "THauptForm" when it finds the program itself. Either way an exclusive element
// waits until the user has closed the program, and nothing is installed when he does not.
TEST_F(UpdateProgram, ExclusiveElementWaitsForTheRunningMainProgram)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Serve(Script({"// sha256: " + Sha256Hex("neue eins"),
                  "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;9;%program%\\eins.dat;exclusive;"}));
    TWindowPresence mainWindow(QStringLiteral("THauptform"));
    ASSERT_TRUE(mainWindow.IsAnnounced());
    for (const QString className : {"THauptform", "THauptForm", "THAUPTFORM"}) {
        auto p = Start(Args(className));
        QTest::mouseClick(p->Form->BtSearchUpdate, Qt::LeftButton);
        ASSERT_TRUE(p->Form->BtStart->isVisible()) << p->Form->MLog->toPlainText().toStdString();
        Meldungen.Clear();
        Meldungen.PushAnswer(mrNo);
        QTest::mouseClick(p->Form->BtStart, Qt::LeftButton);
        ASSERT_GE(Meldungen.Count(), 1) << className.toStdString();
        EXPECT_EQ(Meldungen.Records[0].Meldung,
                  "Beenden Sie die Anwendung Ombrix® 2009 und drücken Sie dann auf [Ja] um fortzufahren.")
            << className.toStdString();
        EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins") << className.toStdString();
    }
    EXPECT_TRUE(IsWindowClassRunning("THauptForm"));
    EXPECT_FALSE(IsWindowClassRunning("TAndereForm"));
    EXPECT_FALSE(IsWindowClassRunning(""));
}

// An element that would be started after the run and that the user unticked is neither fetched
// nor started: the old local file stays as it is and nothing runs.
TEST_F(UpdateProgram, UntickedExecuteElementIsNeverStarted)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    const QString marker = Dir.filePath("gestartet");
    const QByteArray alt = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
    WriteFile(Programm + "setup.sh", alt);
    QFile::setPermissions(Programm + "setup.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray neu = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n# neu\n";
    Server.Files["/s/setup.sh"] = neu;
    Server.Files["/s/eins.dat"] = "neue eins";
    Serve(Script({"// sha256: " + Sha256Hex(neu),
                  "Setup=http://;/s/setup.sh;9.0.0.0;01.01.2000;" + QString::number(neu.size()) +
                      ";%program%\\setup.sh;execute;",
                  "// sha256: " + Sha256Hex("neue eins"),
                  "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;9;%program%\\eins.dat;;"}));
    auto p = Start(Args());
    QTest::mouseClick(p->Form->BtSearchUpdate, Qt::LeftButton);
    QTreeWidgetItem *setup = Row(*p->Form, "Setup");
    ASSERT_TRUE(setup) << p->Form->MLog->toPlainText().toStdString();
    setup->setCheckState(0, Qt::Unchecked);
    Meldungen.Clear();
    QTest::mouseClick(p->Form->BtStart, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "neue eins");
    EXPECT_EQ(ReadFile(Programm + "setup.sh"), alt);
    EXPECT_TRUE(Messages().contains("Die Aktualisierung wurde durchgeführt.")) << Messages().join('|').toStdString();
    EXPECT_FALSE(Messages().contains("Der Download wurde durchgeführt. Die Aktualisierung wird nun gestartet."));
    // A started program would have left its mark by now.
    QTest::qWait(500);
    EXPECT_FALSE(QFileInfo::exists(marker));
    for (const auto &r : Server.Requests)
        EXPECT_NE(r.Path, "/s/setup.sh");
}

// A server that answers the script query with more than any script holds is cut off; the window
// says why in German.
TEST_F(UpdateProgram, OversizedScriptIsRefusedWithAReason)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    Serve("// {\n" + QString(2 * 1024 * 1024, 'x') + "\n// }\n");
    auto p = Start(Args());
    QTest::mouseClick(p->Form->BtSearchUpdate, Qt::LeftButton);
    const QString log = p->Form->MLog->toPlainText();
    EXPECT_TRUE(log.contains("Die Antwort des Servers ist größer als erwartet")) << log.toStdString();
    EXPECT_TRUE(log.contains("Die Versionsinformationen konnten nicht abgerufen werden."));
    EXPECT_TRUE(p->Form->BtRetry->isVisible());
    EXPECT_EQ(p->Form->Engine()->Count(), 0);
    p->Form->grab().save(Dir.filePath("update_skript_zu_gross.png"));
}

// A rollback that cannot take away a file the update put there does not call itself done: it
// says so and names the file that is left.
TEST_F(UpdateProgram, RollbackThatCannotUndoNamesTheFilesLeft)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/neu.dat"] = "neu";
    Serve(Script({"// sha256: " + Sha256Hex("neue eins"),
                  "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;9;%program%\\eins.dat;;",
                  "// sha256: " + Sha256Hex("neu"), "Neu=http://;/s/neu.dat;9.0.0.0;01.01.2000;3;%program%\\neu.dat;;"}));
    auto p = Start(Args());
    QTest::mouseClick(p->Form->BtSearchUpdate, Qt::LeftButton);
    ASSERT_TRUE(p->Form->BtStart->isVisible()) << p->Form->MLog->toPlainText().toStdString();
    QTest::mouseClick(p->Form->BtStart, Qt::LeftButton);
    ASSERT_EQ(ReadFile(Programm + "neu.dat"), "neu");
    ASSERT_TRUE(p->Form->Rollback->isVisible());
    // The new file can no longer be removed: a folder with content stands in its place.
    ASSERT_TRUE(QFile::remove(Programm + "neu.dat"));
    WriteFile(Programm + "neu.dat/inhalt", "x");
    Meldungen.Clear();
    Meldungen.PushAnswer(mrYes);
    QTest::mouseClick(p->Form->Rollback, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    ASSERT_GE(Meldungen.Count(), 2);
    const QString notice = Meldungen.Last().Meldung;
    EXPECT_TRUE(notice.startsWith("Die Softwareaktualisierung konnte NICHT vollständig rückgängig gemacht werden!"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("Folgende Dateien konnten nicht zurückgesetzt werden:\n" + Programm + "neu.dat"))
        << notice.toStdString();
    EXPECT_EQ(p->Form->LStatus->text(), "Die Softwareaktualisierung konnte NICHT vollständig rückgängig gemacht werden!");
    EXPECT_TRUE(p->Form->MLog->toPlainText().contains(Programm + "neu.dat"));
    p->Form->grab().save(Dir.filePath("update_rueckgaengig_unvollstaendig.png"));
}

// A server that sends a byte now and then holds no run: a transfer that receives (next to)
// nothing for the time of the user's setting (60 seconds when there is none) is stopped, and the
// window says why in German. Both the script query and a download.
TEST_F(UpdateProgram, TransferThatReceivesNothingIsStopped)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    WriteFile(Programm + "eins.dat", "alte eins");
    Setting("Stillstandzeit", "1");
    const QByteArray neu(4096, 'n');
    Server.Files["/s/eins.dat"] = neu;
    Server.Trickle << "/s/eins.dat";
    const QString script = Script({"// sha256: " + Sha256Hex(neu),
                                   "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;4096;%program%\\eins.dat;;"});
    const QString reason = "Der Server hat 1 Sekunde lang keine Daten mehr gesendet; die Übertragung wurde abgebrochen.";
    for (const bool scriptTrickles : {false, true}) {
        Serve(script);
        if (scriptTrickles)
            Server.Trickle << "/support/ombrix2009.ver?ver=&prd=none";
        auto p = Start(Args());
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(p->Form->BtSearchUpdate, Qt::LeftButton);
        if (scriptTrickles) {
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_TRUE(p->Form->BtRetry->isVisible());
            EXPECT_TRUE(p->Form->MLog->toPlainText().contains("Die Versionsinformationen konnten nicht abgerufen werden."));
        } else {
            ASSERT_TRUE(p->Form->BtStart->isVisible()) << p->Form->MLog->toPlainText().toStdString();
            Meldungen.Clear();
            clock.restart();
            QTest::mouseClick(p->Form->BtStart, Qt::LeftButton);
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_TRUE(Messages().contains("Die Aktualisierung wurde nicht durchgeführt.")) << Messages().join('|').toStdString();
            EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
            EXPECT_EQ(QDir(Programm).entryList({"upd*.tmp"}, QDir::Files).size(), 0);
        }
        EXPECT_TRUE(p->Form->MLog->toPlainText().contains(reason)) << p->Form->MLog->toPlainText().toStdString();
    }
}
