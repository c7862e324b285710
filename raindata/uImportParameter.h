#pragma once
// Request and result of the import wizard, and the wizard's widget-free model: the file
// settings of page 1, the source and target fields with their mapping on page 2 and the run of
// page 3. The window (TImportForm) shows and edits this model; tests drive it without a window.

#include "uFileImporter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One target field: mandatory flag and the values the import delivers.
struct TFieldInfo
{
    quint8 Mandatory = 0;
    QStringList Values;
};

class TImportParameter
{
public:
    struct TField
    {
        QString Name;
        TFieldInfo Info;
    };

    std::vector<TField> Fields; // the target fields, in order
    quint8 AssignmentPolicy = 0;
    int RecordCount = 0;
    QString FileName; // when set, the wizard starts with this file

    void AddField(const QString &Name, bool Mandatory);
    int FieldCount() const { return int(Fields.size()); }
    // Values of the target field at Index (nullptr outside the list).
    QStringList *GetFieldValues(int Index);
    // Values of the target field of that name (nullptr when none).
    QStringList *FindFieldValues(const QString &Name);
};

class TImportMapping
{
public:
    enum TSeparator { tsNone, tsTab, tsSemikolon, tsKomma, tsAnderes };
    enum TQualifier { tqNone, tqDoppelt, tqEinfach };
    enum TPage { pgDatei = 0, pgZuordnung = 1, pgAusfuehren = 2 };

    struct TSource
    {
        QString Name;
    };
    struct TTarget
    {
        QString Name;
        bool Mandatory = false;
        int Source = -1; // index into Sources(), -1 for none
    };

    TImportMapping();

    // Page 1 settings (the window's controls write them).
    QString FileName;
    bool KindAscii = false;
    bool KindAnsi = true;
    TSeparator Separator = tsSemikolon;
    QString OtherSeparator;
    TQualifier Qualifier = tqNone;
    bool HeaderRow = true;
    bool TrimBlanks = false;

    // Takes over the request: fixed mode with its declared targets, free mode without.
    void SetRequest(const TImportParameter &Request);
    bool FixedMode() const { return m_fixed; }
    quint8 Policy() const { return m_policy; }
    void SetPolicy(quint8 Value) { m_policy = Value; }
    TPage Page() const { return m_page; }

    // Leaving the file name: true when the file exists; then the detected separator and
    // qualifier are taken over (an unusual separator leaves the separator choice, no qualifier
    // leaves the qualifier choice).
    bool ExamineFile();
    // The separator the settings give (a tab, ";", ",", the other text, or empty).
    QString SeparatorText() const;
    QString QualifierText() const;
    // Applies the page-1 settings to the reader.
    void ConfigureReader();
    TFileImporter &Reader() { return m_reader; }

    // "Weiter": moves on when the page's checks pass. Returns the message to show (empty when
    // none); Moved tells whether the page changed. On page 2 the import runs.
    QString Next(bool &Moved);
    // "Zurück": one page back (never from the last page, never before the first).
    bool Back();

    // Page 2
    const std::vector<TSource> &Sources() const { return m_sources; }
    const std::vector<TTarget> &Targets() const { return m_targets; }
    bool SourceLinked(int Source) const;
    // Adds source items (double click, the add buttons, a drop). InsertBefore: the target under
    // the mouse of a drop (free mode), -1 appends. Returns the last target added or assigned,
    // -1 when none.
    int AddSources(const QList<int> &SourceIndexes, int InsertBefore = -1);
    int AddAllSources();
    // Fixed mode: a drop of Source onto Target. False when nothing was assigned.
    bool AssignSource(int Source, int Target);
    // Free mode deletes the targets, fixed mode clears their assignments.
    void RemoveTargets(const QList<int> &TargetIndexes);
    void RemoveAllTargets();
    // The mapping check of page 2; Ok false keeps the page (Message may be empty in free mode).
    QString CheckMapping(bool &Ok) const;

    // Page 3: the run. Returns the record count or the negative code of the reader.
    int Run();
    bool Running() const { return m_running; }
    // Stops a run at the next record line.
    void Cancel() { m_cancel = true; }
    // The column names (source positions) and the target names of the last run, in order.
    QStringList RunColumns() const { return m_runColumns; }
    QStringList RunTargets() const { return m_runTargets; }
    int RecordCount() const { return m_recordCount; }
    // "Übernehmen": hands the values to the request (free mode first adds its target fields).
    void Apply(TImportParameter &Request);

    // Called during a run with (first, current, last) line index; the window shows progress
    // and lets pending events run.
    std::function<void(int First, int Current, int Last)> OnProgress;
    std::function<void(const QString &Status)> OnStatus;

private:
    void BuildSources();
    void Status(const QString &Text);
    int FirstFreeTarget() const;

    bool m_fixed = false;
    quint8 m_policy = 0;
    TPage m_page = pgDatei;
    std::vector<TSource> m_sources;
    std::vector<TTarget> m_targets;
    std::vector<TTarget> m_declared;
    TFileImporter m_reader;
    bool m_running = false;
    bool m_cancel = false;
    int m_recordCount = -1;
    QStringList m_runColumns;
    QStringList m_runTargets;
};
