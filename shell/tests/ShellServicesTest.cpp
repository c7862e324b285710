// The main window's commands that leave its own windows: the exchange tool started with its two
// modes, the data migration, the help and the web pages.

#include "uApplicationClasses.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uShellFolders.h"
#include "uStdMeldungRecorder.h"
#include "uSysTools.h"
#include "uVTRegIniFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Tests that go through this pointer work on the settings object of the running program, not on a
// copy, so a value set here is still there after the test unless it is set back, as the help test
// does with HilfePfad.
TOB5RegistryInfo *Info() { return ProgramControl()->RegistryInfo(); }

// The folder of the file is created first, so nested names such as "Projekte/Sub/Tief.OB5" need no
// preparation. Without Time the file keeps the moment of writing as its modification time. The
// ASSERT ends only this helper, not the calling test, and it is why the return type has to be
// void.
void WriteFile(const QString &Name, const QByteArray &Text, const QDateTime &Time = QDateTime())
{
    QDir().mkpath(QFileInfo(Name).path());
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
    // The time is set while the file is still open, because QFile can change it only on an open
    // file.
    if (Time.isValid())
        f.setFileTime(Time, QFileDevice::FileModificationTime);
}

// A file that is missing or can't be opened gives an empty array, so comparing with a non-empty
// text checks both that the file exists and what it holds.
QByteArray ReadFile(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder of its own for one test, put back afterwards.
struct TProgramFolder
{
    QTemporaryDir Dir;
    TProgramFolder() { TShellFolders::SetApplicationDirectory(Dir.path()); }
    // The destructor body runs before the members are destroyed, so the application directory is
    // switched away before QTemporaryDir deletes the folder.
    ~TProgramFolder() { TShellFolders::SetApplicationDirectory(QString()); }
    void InstallTool()
    {
        // The content is a bare shell header, since the test that installs the tool replaces
        // StartProgram and only the presence of the file counts.
        WriteFile(Dir.filePath(QStringLiteral("obxch")), "#!/bin/sh\n");
        QFile(Dir.filePath(QStringLiteral("obxch")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// One recorded call of StartProgram, kept so that a test can check the calls after triggering the
// menu entries.
struct TStart
{
    QString Program;
    QStringList Arguments;
};

} // namespace

TEST(ShellServices, ExchangeToolStartsWithExportAndImportMode)
{
    // The folder is set up and the tool installed before UpdateExchangeMenu runs below. With the
    // order reversed the menu would be judged by a folder that has no tool yet, the case of the
    // next test.
    TProgramFolder folder;
    folder.InstallTool();
    TStdMeldungRecorder meldungen;
    THauptform form;
    QList<TStart> starts;
    // Stands in for the real process start: it records the call and reports success, so no tool
    // runs and no message is due.
    form.StartProgram = [&](const QString &Program, const QStringList &Arguments) {
        starts.append({Program, Arguments});
        return true;
    };
    form.UpdateExchangeMenu();
    QAction *versenden = form.Action(QStringLiteral("Projektversenden1"));
    QAction *importieren = form.Action(QStringLiteral("EmpfangenesProjektimportieren1"));
    ASSERT_TRUE(versenden && importieren);
    ASSERT_TRUE(form.findChild<QMenu *>(QStringLiteral("Projektaustausch1"))->menuAction()->isEnabled());
    EXPECT_EQ(versenden->text(), QStringLiteral("Projekt versenden..."));
    EXPECT_EQ(importieren->text(), QStringLiteral("Empfangenes Projekt importieren..."));

    versenden->trigger();
    importieren->trigger();
    // Has to be an ASSERT, because the lines below index starts[0] and starts[1].
    ASSERT_EQ(starts.size(), 2);
    const QString tool = QDir(folder.Dir.path()).filePath(QStringLiteral("obxch"));
    EXPECT_EQ(QFileInfo(starts[0].Program).absoluteFilePath(), tool);
    EXPECT_EQ(starts[0].Arguments, QStringList{QStringLiteral("mode=export")});
    EXPECT_EQ(QFileInfo(starts[1].Program).absoluteFilePath(), tool);
    EXPECT_EQ(starts[1].Arguments, QStringList{QStringLiteral("mode=import")});
    EXPECT_EQ(meldungen.Count(), 0);

    // A start that fails is told with the entry's caption; the program goes on.
    form.StartProgram = [](const QString &, const QStringList &) { return false; };
    // The count was 0 after the two successful starts, so the single message checked next can only
    // come from this failed one.
    importieren->trigger();
    ASSERT_EQ(meldungen.Count(), 1);
    EXPECT_EQ(meldungen.Last().Caption, QStringLiteral("Empfangenes Projekt importieren..."));
    EXPECT_EQ(meldungen.Last().Meldung, QStringLiteral("Diese Zusatzfunktion ist leider nicht verfügbar."));
    EXPECT_EQ(meldungen.Last().Hilfe, QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!"));
}

TEST(ShellServices, WithoutTheToolTheExchangeMenuIsDisabled)
{
    TProgramFolder folder;
    TStdMeldungRecorder meldungen;
    THauptform form;
    int started = 0;
    // Counts the call and reports success at once: the first call makes started 1, and 1 > 0 is
    // true.
    form.StartProgram = [&](const QString &, const QStringList &) { return ++started > 0; };
    form.UpdateExchangeMenu();
    EXPECT_FALSE(form.findChild<QMenu *>(QStringLiteral("Projektaustausch1"))->menuAction()->isEnabled());
    EXPECT_FALSE(form.Action(QStringLiteral("Projektversenden1"))->isEnabled());
    // Even when reached another way, nothing is started.
    form.Projektversenden1Click();
    EXPECT_EQ(started, 0);
    // The one message comes from the direct call above, as neither building the form nor updating
    // the menu is expected to show any.
    EXPECT_EQ(meldungen.Count(), 1);
}

// The migration copies only after the question, tells its success only after the copies, keeps
// files that are newer here, and leaves a missing entry to the event log.
TEST(ShellServices, DataMigrationCopiesAfterYesAndKeepsNewerFiles)
{
    QTemporaryDir alt;
    // The trailing slash is needed because the names below are appended directly; the question
    // shown to the user repeats the path with it.
    const QString base = alt.filePath(QStringLiteral("Ombrix/"));
    // Thirty days back makes these files clearly older than the one written to the personal folder
    // below, which gets the current time.
    const QDateTime frueher = QDateTime::currentDateTime().addDays(-30);
    WriteFile(base + QStringLiteral("Projekte/Alt.OB5"), "alt", frueher);
    WriteFile(base + QStringLiteral("Projekte/Sub/Tief.OB5"), "tief", frueher);
    WriteFile(base + QStringLiteral("Projekte/Bearbeitet.OB5"), "alter Stand", frueher);
    WriteFile(base + QStringLiteral("Regenspenden/Ort.rn7"), "regen", frueher);
    WriteFile(base + QStringLiteral("DB/x.dat"), "db", frueher);

    TOB5RegistryInfo *info = Info();
    const QString personal = info->GetPersonalFolder();
    const QString appData = info->GetAppDataFolder();
    WriteFile(personal + QStringLiteral("Projekte/Bearbeitet.OB5"), "neuer Stand");

    TStdMeldungRecorder meldungen;
    THauptform form;
    // Replaces the lookup of the earlier installation, so the migration reads from the temporary
    // folder.
    form.MigrationBaseFolder = [base] { return base; };

    // After "no" the question stays the only message and Alt.OB5 must not have been copied.
    meldungen.PushAnswer(mrNo);
    form.Datenmigration1Click();
    ASSERT_EQ(meldungen.Count(), 1);
    EXPECT_EQ(meldungen.Last().Meldung, QStringLiteral("Daten aus dem Basisverzeichnis [") + base +
                                            QStringLiteral("] einer früheren Ombrix-Installation in diese "
                                                           "Installation integrieren?"));
    EXPECT_FALSE(QFileInfo::exists(personal + QStringLiteral("Projekte/Alt.OB5")));

    meldungen.Clear();
    meldungen.PushAnswer(mrYes);
    form.Datenmigration1Click();
    // Two messages: the question, then the success report.
    ASSERT_EQ(meldungen.Count(), 2);
    EXPECT_EQ(meldungen.Last().Caption, QStringLiteral("Datenmigration"));
    EXPECT_EQ(meldungen.Last().Meldung, QStringLiteral("Datenmigration wurde durchgeführt."));
    EXPECT_EQ(ReadFile(personal + QStringLiteral("Projekte/Alt.OB5")), QByteArray("alt"));
    EXPECT_EQ(ReadFile(personal + QStringLiteral("Projekte/Sub/Tief.OB5")), QByteArray("tief"));
    EXPECT_EQ(ReadFile(personal + QStringLiteral("Regenspenden/Ort.rn7")), QByteArray("regen"));
    // The DB folder goes to the application data folder, while projects and rain data go to the
    // personal one.
    EXPECT_EQ(ReadFile(appData + QStringLiteral("DB/x.dat")), QByteArray("db"));
    // Both sides have this file; the local "neuer Stand" is newer than "alter Stand" and survives,
    // and the report says that something was not overwritten.
    EXPECT_EQ(ReadFile(personal + QStringLiteral("Projekte/Bearbeitet.OB5")), QByteArray("neuer Stand"));
    EXPECT_TRUE(meldungen.Last().Auswirkung.contains(QStringLiteral("nicht überschrieben")));

    // No earlier installation: the user learns where to copy by hand.
    meldungen.Clear();
    form.MigrationBaseFolder = [&alt] { return alt.filePath(QStringLiteral("fehlt/")); };
    form.Datenmigration1Click();
    ASSERT_EQ(meldungen.Count(), 2);
    EXPECT_TRUE(meldungen.Last().Meldung.startsWith(QStringLiteral("Es existiert kein Basisverzeichnis [")));
    EXPECT_TRUE(meldungen.Last().Meldung.endsWith(QStringLiteral("] kopieren.")));
}

TEST(ShellServices, HelpAndWebPagesGoThroughTheShell)
{
    QList<QUrl> opened;
    // The opener is set program-wide and holds a reference to the local list, so it has to be
    // taken out again before the list goes out of scope.
    SetUrlOpener([&](const QUrl &Url) {
        opened << Url;
        return true;
    });
    TStdMeldungRecorder meldungen;
    QTemporaryDir hilfe;
    TOB5RegistryInfo *info = Info();
    const QString vorher = info->HilfePfad;
    // The slash is added because the file name is appended directly to HilfePfad.
    info->HilfePfad = hilfe.path() + QStringLiteral("/");
    THauptform form;

    // The help folder is still empty, so the first call gives a message and opens nothing; once
    // index.htm is written, the same entry opens it and the message count stays at 1.
    form.Action(QStringLiteral("Inhalt1"))->trigger();
    ASSERT_EQ(meldungen.Count(), 1);
    EXPECT_EQ(meldungen.Last().Caption, QStringLiteral("Aufruf der Ombrix - Hilfe"));
    EXPECT_EQ(meldungen.Last().Meldung,
              QStringLiteral("Die Hilfedatei \"") + info->HilfePfad + QStringLiteral("index.htm\" wurde nicht gefunden."));
    WriteFile(info->HilfePfad + QStringLiteral("index.htm"), "<html></html>");
    form.Action(QStringLiteral("Inhalt1"))->trigger();
    EXPECT_EQ(meldungen.Count(), 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), info->HilfePfad + QStringLiteral("index.htm"));

    form.Action(QStringLiteral("OmbrixWebsite1"))->trigger();
    form.Action(QStringLiteral("InternetVerbindung1"))->trigger();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[2].scheme(), QStringLiteral("https"));
    EXPECT_EQ(meldungen.Count(), 1);

    info->HilfePfad = vorher;
    SetUrlOpener({});
}

TEST(ShellServices, ResettingTheProjectTemplateClearsAndSavesTheSetting)
{
    TStdMeldungRecorder recorder;
    TOB5RegistryInfo *info = Info();
    info->PrjTemplate = QStringLiteral("/daten/Vorlage.OB5");
    // The template is saved first and found in the settings file, otherwise its absence at the end
    // would prove nothing.
    ASSERT_TRUE(info->SaveSettings());
    const QString cfg = info->RegIniFile()->GetIniFile()->FileName();
    // The settings file holds the slash as "&chr47;", 47 being its character code, so
    // "/daten/Vorlage.OB5" is searched for as "daten&chr47;Vorlage".
    ASSERT_TRUE(ReadFile(cfg).contains("daten&chr47;Vorlage"));
    THauptform form;
    QAction entry;
    // MenuSelection picks the command by the tag of the action, so a bare QAction with tag 172 is
    // enough to reach the reset without the real menu entry.
    THauptform::SetTag(&entry, 172);
    form.MenuSelection(&entry);
    EXPECT_TRUE(info->PrjTemplate.isEmpty());
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Projektvorlage zurückgesetzt."));
    EXPECT_EQ(recorder.Last().Hilfe,
              QStringLiteral("Die Projektdatei wird nicht mehr als Vorlage für neu zu erstellende Projekte verwendet."));
    // Saved at once.
    EXPECT_FALSE(ReadFile(cfg).contains("daten&chr47;Vorlage"));

    // The template is already empty now, so the same command reports that nothing was reset.
    form.MenuSelection(&entry);
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Es war keine Projektvorlage gesetzt, nichts zurückgesetzt."));
}
