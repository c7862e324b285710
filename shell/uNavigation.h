#pragma once
// The two text files behind the work-step bar and the quick-access list, and the arithmetic of a
// work step's Tag: which editor commands it sends and which assistant page it shows. Qt Core
// only, so every rule is testable without a window.

#include <QList>
#include <QString>

#include <optional>

struct TNavigationGroup
{
    QString Caption; // "\n" already turned into a line break
    int Tag = 0;     // 1011..1015 stand for the project kinds 1..5
};

struct TNavigationItem
{
    int Group = 0;
    QString Caption;
    int ImageIndex = -1;
    int Tag = 0;
    QString HelpPage;
};

struct THelpPageEntry
{
    QString Page;
    int Tag = 0;
};

struct TNavigationData
{
    QList<TNavigationGroup> Groups;
    // Only the items that belong to a group, in file order.
    QList<TNavigationItem> Items;
    // One pair per item line with a Tag above 0, even for items that were skipped.
    QList<THelpPageEntry> HelpPages;
};

// The whole text of navigation.dat.
TNavigationData ParseNavigation(const QString &Text);
// "\n" (the two characters) to a line break.
QString NavigationCaption(const QString &Text);

// The number formed by the last two characters of the Tag's decimal text.
int WorkStepNumber(int Tag);
// The editor script of a Tag: its digit pairs 1-2, 3-4, 5-6 and 7-8 joined by ";".
QString WorkStepScript(int Tag);
// The page of the help-page list for the step's number, else "_ht_" and the number.
QString WorkStepHelpPage(const QList<THelpPageEntry> &HelpPages, int Tag);

// Whether an assistant page name stays inside the assistant folder: no path, no "..", no
// drive or scheme, nothing blank.
bool IsSafeAssistantPageName(const QString &Name);

struct TFastAccessEntry
{
    QString Caption;
    QString Target;
};

// The whole text of fastaccess.dat: "<caption>=<target>" per line, "%program%" (any case) in the
// target replaced by ProgramFolder. A caption met again takes the target of its first line.
QList<TFastAccessEntry> ParseFastAccess(const QString &Text, const QString &ProgramFolder);

// A link address of the assistant pages that runs a command: "#" <number> "#" [<rest>].
struct TCommandLink
{
    int Command = 0;  // 0 when the text between the first two "#" is no number
    QString Rest;     // the text after the second "#"; "#" when blank
};
// Nothing when the address holds no "#".
std::optional<TCommandLink> ParseCommandLink(const QString &Address);
