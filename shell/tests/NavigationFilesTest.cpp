// navigation.dat and fastaccess.dat, the work-step Tags and the command links of the assistant.
#include "uNavigation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Gives the file's text decoded as UTF-8, or an empty string when the file cannot be opened. A
// missing file therefore shows up in the caller, as a failed count of groups.
QString ReadFile(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(NavigationFile, GroupsOfTheFirstLine)
{
    // The line is split at the semicolons. The doubled backslash puts the two characters \n into
    // the text, as the file holds them, and the parser makes a line break of them. Of the five
    // entries the last is blank and gives no group, so four remain.
    const TNavigationData d = ParseNavigation(
        QStringLiteral("*1011:Regenwasser\\nnutzung; *1012:Versickerung;Extras;*abc:Ohne Zahl;  \n"));
    ASSERT_EQ(d.Groups.size(), 4);
    EXPECT_EQ(d.Groups[0].Tag, 1011);
    EXPECT_EQ(d.Groups[0].Caption, QStringLiteral("Regenwasser\nnutzung"));
    // A blank before the "*" makes a plain group named by the whole entry.
    EXPECT_EQ(d.Groups[1].Tag, 0);
    EXPECT_EQ(d.Groups[1].Caption, QStringLiteral(" *1012:Versickerung"));
    EXPECT_EQ(d.Groups[2].Tag, 0);
    EXPECT_EQ(d.Groups[2].Caption, QStringLiteral("Extras"));
    // A tag that is no number becomes 0, but the "*abc:" prefix is still cut from the caption.
    // That differs from the entry with the leading blank, which keeps its prefix.
    EXPECT_EQ(d.Groups[3].Tag, 0);
    EXPECT_EQ(d.Groups[3].Caption, QStringLiteral("Ohne Zahl"));
}

TEST(NavigationFile, ItemLinesKeepOnlyItemsOfExistingGroupsButEveryHelpPage)
{
    // An entry has five fields between bars: group index from 0, caption, image, tag and help
    // page. Blanks around a field are dropped, and line ends separate entries just as semicolons
    // do.
    const TNavigationData d = ParseNavigation(QStringLiteral(
        "*1011:A;B;C\r\n"
        " 0 | Projekt\\ndaten | 3 | 10 | _ht_projekt ; 2|Ohne Bild|x|4048|\r\n"
        "\r\n"
        "9|Falsche Gruppe|1|77|_ht_fern;1|Tag null|1|0|_ht_null;1|Kein Tag|1|abc|_ht_kein\r\n"
        "1|Kurz\n"));
    // Six entries leave two items. Group 9 does not exist among the three groups, the tags 0 and
    // "abc" name no work step, and "1|Kurz" ends before its tag.
    ASSERT_EQ(d.Items.size(), 2);
    EXPECT_EQ(d.Items[0].Group, 0);
    EXPECT_EQ(d.Items[0].Caption, QStringLiteral("Projekt\ndaten"));
    EXPECT_EQ(d.Items[0].ImageIndex, 3);
    EXPECT_EQ(d.Items[0].Tag, 10);
    EXPECT_EQ(d.Items[0].HelpPage, QStringLiteral("_ht_projekt"));
    EXPECT_EQ(d.Items[1].Group, 2);
    // An image field that is no number gives -1, because 0 would be a valid image index.
    EXPECT_EQ(d.Items[1].ImageIndex, -1);
    EXPECT_EQ(d.Items[1].Tag, 4048);
    // Group 9 of three: no item, but its help page counts.
    ASSERT_EQ(d.HelpPages.size(), 3);
    EXPECT_EQ(d.HelpPages[0].Page, QStringLiteral("_ht_projekt"));
    EXPECT_EQ(d.HelpPages[0].Tag, 10);
    // This entry's page field is empty, yet it is listed. A search through HelpPages therefore has
    // to pass over entries without a name.
    EXPECT_EQ(d.HelpPages[1].Tag, 4048);
    EXPECT_EQ(d.HelpPages[2].Page, QStringLiteral("_ht_fern"));
    EXPECT_EQ(d.HelpPages[2].Tag, 77);
}

TEST(NavigationFile, EmptyTextHasNothing)
{
    // A null string stands for a file that could not be read, as ReadFile returns it for one
    // without content.
    const TNavigationData d = ParseNavigation(QString());
    EXPECT_TRUE(d.Groups.isEmpty());
    EXPECT_TRUE(d.Items.isEmpty());
}

TEST(WorkStepTag, ScriptAndHelpPage)
{
    struct TCase { int Tag; const char *Script; int Number; };
    // A tag is read as pairs of digits, up to four of them. The script has four places and so
    // always three semicolons, with unused places left empty: 4048 becomes "40;48;;". The number
    // is the last pair, here 48.
    const TCase cases[] = {
        {10, "10;;;", 10},
        {4048, "40;48;;", 48},
        {606162, "60;61;62;", 62},
        {20304050, "20;30;40;50", 50},
        {7, "7;;;", 7},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(WorkStepScript(c.Tag), QString::fromLatin1(c.Script)) << c.Tag;
        EXPECT_EQ(WorkStepNumber(c.Tag), c.Number) << c.Tag;
    }
    // Two entries must not be chosen for tag 4048: the first has the number 48 but no page name,
    // and the last matches the whole tag, while the search goes by 48.
    const QList<THelpPageEntry> pages = {{QString(), 48}, {QStringLiteral("_ht_simulation"), 48},
                                         {QStringLiteral("_ht_speicher"), 4048}};
    // The page is found by the number of the last two digits, the first named one wins.
    EXPECT_EQ(WorkStepHelpPage(pages, 4048), QStringLiteral("_ht_simulation"));
    // No entry has the number 50, so the name is built from "_ht_" and the number.
    EXPECT_EQ(WorkStepHelpPage(pages, 20304050), QStringLiteral("_ht_50"));
    EXPECT_EQ(WorkStepHelpPage({}, 7), QStringLiteral("_ht_7"));
}

TEST(AssistantPageName, NamesThatLeaveTheHelpFolderAreRefused)
{
    // Dots and hyphens inside a name are allowed, so a check that refused every dot would fail on
    // "seite-1.v2".
    for (const char *ok : {"_hl_default", "_ht_48", "seite-1.v2"})
        EXPECT_TRUE(IsSafeAssistantPageName(QString::fromLatin1(ok))) << ok;
    // Covers empty and blank names, steps to the parent folder, both kinds of slash, a drive
    // colon, an absolute path, a leading blank and a line break. The name is refused as it stands,
    // not trimmed first.
    for (const char *bad : {"", " ", "../System/de/OB5BED", "..", "a/b", "a\\b", "C:boot", "/etc/passwd",
                            " _hl_default", "x\ny"})
        EXPECT_FALSE(IsSafeAssistantPageName(QString::fromLatin1(bad))) << bad;
}

TEST(FastAccessFile, EntriesWithTheProgramFolder)
{
    // Six lines give four entries: the empty line and the one without "=" are dropped. Only the
    // first "=" separates, so a target may contain more of them. The placeholder is found in
    // either case, and the folder already ends with a slash, so "Log" follows it directly.
    const QList<TFastAccessEntry> e = ParseFastAccess(
        QStringLiteral("Protokolle=%PROGRAM%Log\n\nDWA=https://www.dwa.de/a=b\nohne Gleichheitszeichen\n"
                       "Protokolle=/anderswo\r\nSystem=%Program%System/de"),
        QStringLiteral("/home/anna/.local/share/Ombrix/"));
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].Caption, QStringLiteral("Protokolle"));
    EXPECT_EQ(e[0].Target, QStringLiteral("/home/anna/.local/share/Ombrix/Log"));
    EXPECT_EQ(e[1].Target, QStringLiteral("https://www.dwa.de/a=b"));
    // A caption met again shows the target of its first line.
    EXPECT_EQ(e[2].Caption, QStringLiteral("Protokolle"));
    EXPECT_EQ(e[2].Target, QStringLiteral("/home/anna/.local/share/Ombrix/Log"));
    EXPECT_EQ(e[3].Target, QStringLiteral("/home/anna/.local/share/Ombrix/System/de"));
}

TEST(CommandLink, NumberBetweenTheFirstTwoHashes)
{
    struct TCase { const char *Address; bool Link; int Command; const char *Rest; };
    // The rest is what follows the second hash, and "#" when that is empty or blank. Text before
    // the first hash is ignored. A command that is no number, or has no closing hash, gives 0 but
    // is still a link; only an address without a hash is none.
    const TCase cases[] = {
        {"#15#", true, 15, "#"},
        {"file:///hilfe/assistent/_hl_default.htm#102#", true, 102, "#"},
        {"#40#_ht_speicher.htm", true, 40, "_ht_speicher.htm"},
        {"#abc#x.htm", true, 0, "x.htm"},
        {"#15", true, 0, "#"},
        {"#15#  ", true, 15, "#"},
        {"_ht_speicher.htm", false, 0, ""},
    };
    for (const TCase &c : cases) {
        const std::optional<TCommandLink> link = ParseCommandLink(QString::fromLatin1(c.Address));
        ASSERT_EQ(link.has_value(), c.Link) << c.Address;
        // An expected non-link passes the assertion with an empty optional, which must not be
        // dereferenced below.
        if (!link)
            continue;
        EXPECT_EQ(link->Command, c.Command) << c.Address;
        EXPECT_EQ(link->Rest, QString::fromLatin1(c.Rest)) << c.Address;
    }
}

TEST(ShippedNavigation, EveryStepHasItsPageAndEveryKindGroupComesFirst)
{
    const TNavigationData d = ParseNavigation(ReadFile(QStringLiteral(OB_SOURCE_DATA "/System/de/navigation.dat")));
    // Stops the test here when the file is missing or too short, before the loop indexes groups 0
    // to 4.
    ASSERT_GE(d.Groups.size(), 5);
    // The menu entries select group Tag - 1011: the kind groups lead in their order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.Groups[i].Tag, 1011 + i);
    const QDir pages(QStringLiteral(OB_SOURCE_DATA "/Hilfe/assistent"));
    for (const char *fixed : {"_hl_default", "_hl_wastun", "_hl_usenav", "_hl_start", "_hl_dialog"})
        EXPECT_TRUE(QFileInfo::exists(pages.filePath(QString::fromLatin1(fixed) + QStringLiteral(".htm")))) << fixed;
    // The codes a work step's script may contain. A new code used in navigation.dat has to be
    // added here too.
    const QList<int> codes = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 31, 40, 48, 49, 50, 58, 59,
                              60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 71, 72, 73, 74, 75, 76, 77, 78, 79};
    // Each item goes from its tag to the page name, the name check and the page's file, then from
    // the same tag to its script codes. Tag 4048, for example, needs both 40 and 48 in the list.
    for (const TNavigationItem &i : d.Items) {
        const QString page = WorkStepHelpPage(d.HelpPages, i.Tag);
        EXPECT_TRUE(IsSafeAssistantPageName(page)) << page.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pages.filePath(page + QStringLiteral(".htm")))) << page.toStdString();
        // Unused places of a script are empty. Without skipping them "10;;;" would also yield 0,
        // which is not in the list.
        for (const QString &code : WorkStepScript(i.Tag).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            EXPECT_TRUE(codes.contains(code.toInt())) << i.Tag;
    }
}
