/*
 * Checks what the main window does around its start: the checks of folders, files and printers,
 * the loading of a named profile, and the list of recent project files. The tests work on one
 * settings object, which TFolders points at a temporary folder filled with small files. A test
 * then spoils or extends single settings, builds a form, calls one service and compares the
 * collected messages, the written file or the menu. The settings outlive each test, so TFolders
 * has to come before the calls that read them, and a flag set on the way is put back by hand.
 */
#include "uEventClasses.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uStdMeldungRecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TOB5RegistryInfo *Info() { return ProgramControl()->RegistryInfo(); }

// ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed open the
// test is marked as failed but its caller runs on.
void WriteFile(const QString &Name, const QByteArray &Text)
{
    // QFile creates no folders, so the path has to exist before the file is opened for writing.
    QDir().mkpath(QFileInfo(Name).path());
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

// A file that cannot be opened reads as empty text, so counting in a log that does not exist yet
// gives 0.
QString ReadFile(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Settings whose folders all exist below a temporary folder.
struct TFolders
{
    // Removed with its contents when the struct ends, while the settings keep the paths. A test
    // that needs existing folders therefore holds its own TFolders to the end.
    QTemporaryDir Dir;
    TFolders()
    {
        TOB5RegistryInfo *info = Info();
        // Each path keeps its closing slash because file names are appended directly: "/tmp/x" and
        // "System/" give DBPfad "/tmp/x/System/", and a table then lies in "/tmp/x/System/de/".
        for (auto [member, name] : {std::pair{&TOB5RegistryInfo::DBPfad, "System/"},
                                    std::pair{&TOB5RegistryInfo::Regenspenden, "Regenspenden/"},
                                    std::pair{&TOB5RegistryInfo::DruckPfad, "Drucken/"},
                                    std::pair{&TOB5RegistryInfo::ProjektPfad, "Projekte/"},
                                    std::pair{&TOB5RegistryInfo::ProjektBeispiele, "Projekte/Beispiele/"},
                                    std::pair{&TOB5RegistryInfo::HilfePfad, "Hilfe/"},
                                    std::pair{&TOB5RegistryInfo::DruckenEigene, "Drucken/Eigene/"}}) {
            info->*member = Dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
            QDir().mkpath(info->*member);
        }
        // An empty project template is no finding, whereas a name whose file is absent gives an
        // entry.
        info->PrjTemplate.clear();
        info->VlgTemplate = QStringLiteral("Vorlage.obv");
        info->ProjectFolderFromCommandLine = false;
        WriteFile(info->DruckPfad + info->VlgTemplate, "v");
        for (const char *table : {"OB5RTN.DAT", "OB5BED.DAT", "OB5RET.DAT", "OB5FIL.DAT", "OB5QH.DAT"})
            WriteFile(info->DBPfad + QStringLiteral("de/") + QString::fromLatin1(table), "t");
    }
};

// Gives one line per entry, level first, such as "1 Datei ... nicht gefunden.", so that a single
// comparison covers level, text and order.
QStringList Lines(const TFehler &List)
{
    QStringList lines;
    // The message is inserted last, so a percent sign in it cannot be taken for a placeholder.
    for (const TFehlerEntry &e : List.Entries())
        lines << QStringLiteral("%1 %2").arg(e.Level).arg(e.Meldung);
    return lines;
}

} // namespace

TEST(StartChecks, CompleteSettingsAndAPrinterGiveNoMessage)
{
    TFolders folders;
    THauptform form;
    // Replaces the printer query before the checks run, which makes the result independent of the
    // machine.
    form.PrinterNames = [] { return QStringList{QStringLiteral("Drucker A")}; };
    form.RunStartChecks();
    EXPECT_TRUE(form.StartMessages().IsEmpty()) << Lines(form.StartMessages()).join('\n').toStdString();
}

TEST(StartChecks, WithoutASystemPrinterTheEventLogAloneNamesItOnce)
{
    // "PDF-Datei" always prints, so neither case is a start message; the event log names
    // the installed printers or that there is none.
    const struct
    {
        QStringList Printers;
        const char *Logged;
        const char *NotLogged;
    } cases[] = {
        {{}, "Es konnte kein installierter Drucker gefunden werden.", "Eingerichtete Drucker:"},
        {{QStringLiteral("Drucker A")}, "Eingerichtete Drucker:", "Es konnte kein installierter Drucker"},
    };
    for (const auto &c : cases) {
        TFolders folders;
        THauptform form;
        form.PrinterNames = [&c] { return c.Printers; };
        // The log file is shared by both cases and keeps earlier entries. Only the difference
        // before and after the checks counts: one more of the expected text, none of the other.
        const auto count = [](const char *Text) {
            return ReadFile(EventHandler()->LogFileName).count(QString::fromUtf8(Text));
        };
        const qsizetype logged = count(c.Logged), notLogged = count(c.NotLogged);
        form.RunStartChecks();
        EXPECT_TRUE(form.StartMessages().IsEmpty()) << Lines(form.StartMessages()).join('\n').toStdString();
        EXPECT_EQ(count(c.Logged), logged + 1) << c.Logged;
        EXPECT_EQ(count(c.NotLogged), notLogged) << c.NotLogged;
    }
}

// Nine entries are expected: two folders, two templates and five tables. The tables were written,
// but DBPfad now points elsewhere, so one wrong folder gives its own entry and five more. The
// empty printer list adds none.
TEST(StartChecks, EachFindingGivesOneEntryInOrder)
{
    TFolders folders;
    TOB5RegistryInfo *info = Info();
    const QString missing = folders.Dir.path() + QStringLiteral("/fehlt/");
    info->DBPfad = missing;
    info->ProjektPfad = missing;
    info->PrjTemplate = folders.Dir.path() + QStringLiteral("/Vorlage.OB5");
    QFile::remove(info->DruckPfad + info->VlgTemplate);

    THauptform form;
    form.PrinterNames = [] { return QStringList(); };
    form.RunStartChecks();
    // A wrong folder has level 2, a file not found level 1.
    const QString folderText = QStringLiteral("2 Die Einstellung des Umgebungsparameters \"Pfad zu Projektdaten\" ist fehlerhaft.");
    const QStringList expected = {
        folderText, // system data folder
        folderText, // projects folder: the same text
        QStringLiteral("1 Datei \"%1\" nicht gefunden.").arg(info->PrjTemplate),
        QStringLiteral("1 Datei \"%1\" nicht gefunden.").arg(info->DruckPfad + info->VlgTemplate),
        QStringLiteral("1 Datei \"%1de/OB5RTN.DAT\" nicht gefunden.").arg(missing),
        QStringLiteral("1 Datei \"%1de/OB5BED.DAT\" nicht gefunden.").arg(missing),
        QStringLiteral("1 Datei \"%1de/OB5RET.DAT\" nicht gefunden.").arg(missing),
        QStringLiteral("1 Datei \"%1de/OB5FIL.DAT\" nicht gefunden.").arg(missing),
        QStringLiteral("1 Datei \"%1de/OB5QH.DAT\" nicht gefunden.").arg(missing),
    };
    EXPECT_EQ(Lines(form.StartMessages()), expected);
    const TFehlerEntry *folder = form.StartMessages().GetEntry(1);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Auswirkung, QStringLiteral("Ohne passende Einstellungen kann Ombrix nicht korrekt arbeiten."));
}

// Letters are put in upper case and whatever is not A to Z, a digit or an underscore is dropped,
// not replaced: "bü-ro_2" loses "ü" and "-" and becomes "BRO_2".
TEST(StartProfile, NameIsReducedToUpperCaseLettersDigitsAndUnderscore)
{
    const struct
    {
        const char *Name;
        const char *File;
    } cases[] = {
        {"Schule", "SCHULE.pro"},
        {"bü-ro_2", "BRO_2.pro"},
        {" a.b ", "AB.pro"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(ProfileFileName(QString::fromUtf8(c.Name)).endsWith(QStringLiteral("/System/") + c.File))
            << c.Name << " -> " << ProfileFileName(QString::fromUtf8(c.Name)).toStdString();
    // "*" is the computer name, reduced in the same way.
    const QString computer = QFileInfo(ProfileFileName(QStringLiteral("*"))).completeBaseName();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_EQ(computer, computer.toUpper());
    EXPECT_FALSE(computer.contains(QLatin1Char('-')));
}

TEST(StartProfile, FirstStartWritesTheProfileSecondStartUsesIt)
{
    TFolders folders;
    TOB5RegistryInfo *info = Info();
    const QString hilfe = info->HilfePfad;
    THauptform form;
    const QString file = ProfileFileName(QStringLiteral("Schule"));
    // An existing file would be read instead of written, so the first start needs it gone.
    QFile::remove(file);

    form.LoadProfil(QStringLiteral("Schule"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(info->ProjectFolderFromCommandLine);
    const QString written = ReadFile(file);
    EXPECT_TRUE(written.contains(QStringLiteral("Projekte=") + info->ProjektPfad)) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("EigeneDruckdateien=") + info->DruckenEigene));

    // The administrator points the projects to a shared folder and leaves the help blank.
    const QString shared = folders.Dir.path() + QStringLiteral("/Netz/Projekte");
    WriteFile(file, QStringLiteral("Projekte=%1\r\nHilfe=\r\n").arg(shared).toUtf8());
    // The lower case name leads to the same SCHULE.pro. The folder from the file gets its missing
    // closing slash, the blank help entry leaves the old path, and the project folder now counts
    // as set from outside.
    form.LoadProfil(QStringLiteral("schule"));
    EXPECT_EQ(info->ProjektPfad, shared + QStringLiteral("/"));
    EXPECT_EQ(info->HilfePfad, hilfe);
    EXPECT_TRUE(info->ProjectFolderFromCommandLine);
    QFile::remove(file);
    info->ProjectFolderFromCommandLine = false;
}

TEST(StartProfile, BlankNameDoesNothing)
{
    THauptform form;
    const QString before = Info()->ProjektPfad;
    form.LoadProfil(QStringLiteral("  "));
    EXPECT_EQ(Info()->ProjektPfad, before);
    EXPECT_FALSE(QFileInfo::exists(ProfileFileName(QString())));
}

// A bare name is looked up in the projects folder, and otherwise taken to be in the examples
// folder, even if no file is there, as for "Neu.OB5". A name with a path must exist:
// "/weg/Haus.OB5" gives an empty result although the projects folder holds a Haus.OB5.
TEST(RecentFiles, ProjectFileResolution)
{
    TFolders folders;
    TOB5RegistryInfo *info = Info();
    WriteFile(info->ProjektBeispiele + QStringLiteral("Muster.OB5"), "x");
    WriteFile(info->ProjektPfad + QStringLiteral("Haus.OB5"), "x");
    const QString absent = folders.Dir.path() + QStringLiteral("/weg/Haus.OB5");
    const struct
    {
        QString Name;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Haus.OB5"), info->ProjektPfad + QStringLiteral("Haus.OB5")},
        {QStringLiteral("Muster.OB5"), info->ProjektBeispiele + QStringLiteral("Muster.OB5")},
        {QStringLiteral("Neu.OB5"), info->ProjektBeispiele + QStringLiteral("Neu.OB5")},
        {absent, QString()},
        {info->ProjektPfad + QStringLiteral("Haus.OB5"), info->ProjektPfad + QStringLiteral("Haus.OB5")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveProjectFile(c.Name), c.Expected) << c.Name.toStdString();
}

TEST(RecentFiles, MenuEntriesShowTheNameAndTheFileAndAMissingFileIsReported)
{
    TStdMeldungRecorder recorder;
    TFolders folders;
    TOB5RegistryInfo *info = Info();
    const QString haus = info->ProjektPfad + QStringLiteral("Haus.OB5");
    WriteFile(haus, "x");
    const QString gone = folders.Dir.path() + QStringLiteral("/alt/Weg.OB5");
    // A slot holds either "title|file" or the file alone. The first form shows the title with the
    // bare file name in brackets, the second the full path; an empty slot gives no entry.
    info->SetRecentFile(0, QStringLiteral("Einfamilienhaus Meier...|") + haus);
    info->SetRecentFile(1, gone);
    info->SetRecentFile(2, QString());

    THauptform form;
    form.BuildRecentFileMenu();
    QMenu *menu = form.findChild<QMenu *>(QStringLiteral("Projekt1"));
    ASSERT_TRUE(menu);
    QList<QAction *> entries;
    // The menu also holds fixed commands; a digit right after "&" marks the recent files.
    for (QAction *a : menu->actions())
        if (THauptform::TagOf(a) > 0 && a->text().startsWith(QLatin1Char('&')) && a->text().at(1).isDigit())
            entries << a;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 Einfamilienhaus Meier... (Haus.OB5)"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 ") + gone);

    // Building again replaces the entries instead of adding a second set.
    form.BuildRecentFileMenu();
    int count = 0;
    for (QAction *a : menu->actions())
        count += a->text().startsWith(QStringLiteral("&1 ")) ? 1 : 0;
    EXPECT_EQ(count, 1);

    // Without an editor the missing file is reported, and its entry stays.
    QAction *last = nullptr;
    // Looked up afresh, since the second build replaced the actions gathered in entries.
    for (QAction *a : menu->actions())
        if (a->text().startsWith(QStringLiteral("&2 ")))
            last = a;
    ASSERT_TRUE(last);
    form.OpenRecentFile(last);
    // A count of exactly one also shows that building the menu twice did not report the missing
    // file; only opening it does.
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Datei \"%1\" nicht gefunden.").arg(gone));
    EXPECT_EQ(info->GetRecentFile(1), gone);
}
