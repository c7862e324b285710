#pragma once
// The rules of the system editor that need no window: its state flags, the pages and rain data
// sub-page of each project kind, which results an edit invalidates, the command script, the
// decisions of saving, the caption, the recent-file entry and the safety check of document links.
// The editor window calls these; tests drive them directly.

#include <QList>
#include <QString>
#include <QStringList>

class TProjekt;

// Bits of the editor's state flags.
enum TAnlageBearStateBit : int {
    asLoading = 0,
    asSaving = 1,
    asShowingItem = 3,
    asSwitchingType = 4,
    asStoringPages = 5,
    asDemandSum = 6,
    asAreaSum = 7,
    asPumpRun = 8,
    asPumpRerun = 9,
    asInfiltrationRun = 10,
    asRainStatistics = 11,
    asVariantEdit = 12,
    asVariantSelect = 13,
};

// Sixteen state bits; bits outside 0..15 are never set and test false.
class TAnlageBearState
{
public:
    // Bits 0, 1, 6, 7, 8, 10, 11 and 12: something runs that must finish first.
    static constexpr quint16 BusyMask = 0x1DC3;

    bool Test(int Bit) const { return Bit >= 0 && Bit <= 15 && (m_bits & (1u << Bit)) != 0; }
    void Set(int Bit, bool On = true);
    void Clear() { m_bits = 0; }
    quint16 Bits() const { return m_bits; }
    bool IsBusy(int BusyCount) const { return BusyCount > 0 || (m_bits & BusyMask) != 0; }

private:
    quint16 m_bits = 0;
};

// Sets a state bit for the lifetime of the guard and clears it again.
class TStateGuard
{
public:
    TStateGuard(TAnlageBearState &State, int Bit) : m_state(State), m_bit(Bit) { m_state.Set(m_bit); }
    ~TStateGuard() { m_state.Set(m_bit, false); }
    TStateGuard(const TStateGuard &) = delete;
    TStateGuard &operator=(const TStateGuard &) = delete;

private:
    TAnlageBearState &m_state;
    int m_bit;
};

// Page indexes of the editor.
enum TEditorPage : int {
    pgAllgemein = 0,
    pgBedarf = 1,
    pgDacher = 2,
    pgSpeicher = 3,
    pgPumpe = 4,
    pgOertlich = 5,
    pgM153 = 6,
    pgVersickerung = 7,
    EditorPageCount = 8,
};

// Object name and caption of a page.
QString EditorPageName(int Page);
QString EditorPageCaption(int Page);

// What a project kind shows.
struct TProjectKindLayout
{
    QList<int> Pages;          // visible pages in page order, the general page first
    bool RainGroupEnabled = false;
    QString RainSubPage;       // "TN", "RS" or "LEER"
};
TProjectKindLayout ProjectKindLayout(int Kind);
// The kind an opened project shows: its stored kind, 1 for a stored kind of 0 or less.
int KindOfStoredProject(int LastOpenedItem);

// The project's result flags and the editor's own two check flags.
struct TEditorResultFlags
{
    bool DemandPresent = false;
    bool AreasPresent = false;
};
// An edit on Page makes results stale: pages 1 to 3 the storage simulation (1 also the demand
// check, 2 the area check), page 4 the pump design, pages 5 to 7 the infiltration design; page 0
// nothing.
void ClearResultsOfPage(int Page, TProjekt &Projekt, TEditorResultFlags &Flags);
// Every result flag cleared (a project shown anew).
void ClearAllResults(TProjekt &Projekt, TEditorResultFlags &Flags);

// The command script: the codes of a ";"-separated text that have an action, in order. Parts
// that are no number, 0 and the codes without action are skipped.
QList<int> ParseEditorScript(const QString &Script);
bool EditorScriptCodeHasAction(int Code);

// What SaveProjekt does with the project's file name.
enum class TSaveDecision {
    SaveAs,      // no name yet, or an example project (never overwritten)
    AskTemplate, // the template of new projects: ask before overwriting
    Write,       // write to the same file
};
TSaveDecision DecideSave(const QString &FileName, const QString &TemplateFile,
                         const QString &ExamplesFolder);

// "AZ / first line of Bauherr", one of them alone, or empty.
QString EditorTitle(const QString &Aktenzeichen, const QString &Bauherr);
// "[file name] title", "[neu] title" without file.
QString EditorCaption(const QString &FileName, const QString &Title);
// The recent-file entry written when the editor closes.
QString RecentFileEntry(const QString &Title, const QString &FileName);

// Whether a document link may be opened with the desktop: only an existing file or folder that
// is no program, script or desktop launcher. Empty when it may, else the German reason.
QString DocumentOpenRefusal(const QString &Path);
// Empty when the link's target (links followed) lies in one of the project's folders, else a
// German line that says where it points.
QString DocumentOutsideNote(const QString &Path, const QStringList &ProjectFolders);

// The documents tree as stored: one line per node, a tab before a level-1 text.
struct TDocumentFolder
{
    QString Caption;
    QStringList Files;
};
QList<TDocumentFolder> ParseDocumentTree(const QStringList &Lines);
QStringList DocumentTreeLines(const QList<TDocumentFolder> &Folders);
// The folders of a project without documents.
QList<TDocumentFolder> DefaultDocumentFolders();
