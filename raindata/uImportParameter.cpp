/*
 * Holds an import request with its target fields, and the model that links the columns of a text
 * file to those fields and reads them. SetRequest decides between fixed targets and a free list.
 * Next leads from the file choice to the mapping, where BuildSources supplies the column names,
 * and then through CheckMapping and Run to the last page. Targets refer to sources by index into
 * m_sources, so both are reset together. After a run, Apply copies the columns held by m_reader
 * into a request.
 */
#include "uImportParameter.h"

#include "uEventClasses.h"

#include <QFileInfo>

#include <exception>

// ---------------------------------------------------------------------------------------------
// TImportParameter

void TImportParameter::AddField(const QString &Name, bool Mandatory)
{
    TField f;
    f.Name = Name;
    f.Info.Mandatory = Mandatory ? 1 : 0;
    Fields.push_back(std::move(f));
}

QStringList *TImportParameter::GetFieldValues(int Index)
{
    if (Index < 0 || Index >= int(Fields.size()))
        return nullptr;
    // The pointer leads into Fields, so a later AddField can move the vector's storage and leave
    // it dangling. Fetch it after the last field has been added, as Apply does.
    return &Fields[size_t(Index)].Info.Values;
}

QStringList *TImportParameter::FindFieldValues(const QString &Name)
{
    for (TField &f : Fields)
        if (f.Name == Name)
            return &f.Info.Values;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TImportMapping

TImportMapping::TImportMapping() = default;

void TImportMapping::SetRequest(const TImportParameter &Request)
{
    m_declared.clear();
    for (const TImportParameter::TField &f : Request.Fields)
        m_declared.push_back({f.Name, f.Info.Mandatory != 0, -1});
    // One declared field is enough for fixed mode, where the set of targets stays and only their
    // Source changes. Without fields the mode is free, and AddSources and RemoveTargets grow and
    // shrink the list.
    m_fixed = !m_declared.empty();
    m_targets = m_declared;
    m_policy = Request.AssignmentPolicy;
    if (!Request.FileName.isEmpty()) {
        FileName = Request.FileName;
        ExamineFile();
    }
}

bool TImportMapping::ExamineFile()
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;
    ConfigureReader();
    // Only separators with an enum value of their own are taken over; a detected "|" would match
    // no branch and leave Separator as it was. The outcome of the detection does not change the
    // return value.
    if (!m_reader.DetectFormat()) {
        const QString sep = m_reader.FieldSeparator;
        if (sep == QLatin1String("\t"))
            Separator = tsTab;
        else if (sep == QLatin1String(";"))
            Separator = tsSemikolon;
        else if (sep == QLatin1String(","))
            Separator = tsKomma;
        if (m_reader.TextQualifier == QLatin1String("\""))
            Qualifier = tqDoppelt;
        else if (m_reader.TextQualifier == QLatin1String("'"))
            Qualifier = tqEinfach;
    }
    return true;
}

QString TImportMapping::SeparatorText() const
{
    switch (Separator) {
    case tsTab: return QStringLiteral("\t");
    case tsSemikolon: return QStringLiteral(";");
    case tsKomma: return QStringLiteral(",");
    case tsAnderes: return OtherSeparator;
    default: return QString();
    }
}

QString TImportMapping::QualifierText() const
{
    switch (Qualifier) {
    case tqDoppelt: return QStringLiteral("\"");
    case tqEinfach: return QStringLiteral("'");
    default: return QString();
    }
}

void TImportMapping::ConfigureReader()
{
    m_reader.SetFileName(FileName);
    m_reader.HeaderRow = HeaderRow;
    m_reader.Trim = TrimBlanks;
    m_reader.FieldSeparator = SeparatorText();
    m_reader.TextQualifier = QualifierText();
    // m_cancel is read after OnProgress, so a Cancel made while OnProgress handles events counts
    // at once; false asks the reader to stop. The callback captures this, hence the mapping must
    // stay at its address while the reader may call back.
    m_reader.OnProgress = [this](TFileImporter *, int First, int Current, int Last) {
        if (OnProgress)
            OnProgress(First, Current, Last);
        return !m_cancel;
    };
}

void TImportMapping::BuildSources()
{
    // A new pass over page 1 starts the mapping afresh: the file or its structure may differ.
    if (m_fixed) {
        // Old indexes must go before m_sources is refilled: AddSources uses a stored Source to
        // index m_sources without a range check.
        for (TTarget &t : m_targets)
            t.Source = -1;
    } else {
        m_targets.clear();
    }
    m_sources.clear();
    ConfigureReader();
    QStringList names;
    m_reader.ReadFieldNames(names);
    for (const QString &n : names)
        m_sources.push_back({n});
}

QString TImportMapping::Next(bool &Moved)
{
    Moved = false;
    switch (m_page) {
    case pgDatei:
        if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
            return QStringLiteral("Die Dateiauswahl ist ungültig.");
        if (!KindAscii && !KindAnsi)
            return QStringLiteral("Die gewählte Dateiart ist ungültig.");
        if (SeparatorText().isEmpty())
            return QStringLiteral("Das gewählte Feldtrennzeichen ist ungültig.");
        BuildSources();
        m_page = pgZuordnung;
        Moved = true;
        return QString();
    case pgZuordnung: {
        bool ok = false;
        const QString msg = CheckMapping(ok);
        if (!ok)
            return msg;
        const int n = Run();
        // irStopped has to be tested before the general n < 0, or a cancelled run would be
        // reported as an unreadable file. A count of 0 passes both tests and moves on.
        if (n == TFileImporter::irStopped)
            return QStringLiteral("Der Import wurde abgebrochen.");
        if (n < 0)
            return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(FileName);
        m_page = pgAusfuehren;
        Moved = true;
        return QString();
    }
    default:
        return QString();
    }
}

bool TImportMapping::Back()
{
    if (m_page == pgZuordnung) {
        m_page = pgDatei;
        return true;
    }
    return false;
}

bool TImportMapping::SourceLinked(int Source) const
{
    for (const TTarget &t : m_targets)
        if (t.Source == Source)
            return true;
    return false;
}

int TImportMapping::FirstFreeTarget() const
{
    for (int i = 0; i < int(m_targets.size()); ++i)
        if (m_targets[size_t(i)].Source < 0)
            return i;
    return -1;
}

// Fixed mode links sources to declared targets, free mode adds targets. A target of the same name
// is looked for first in both modes. In free mode policy 1 points such a target at the new source,
// while other policies leave it alone. Indexes outside m_sources are passed over.
int TImportMapping::AddSources(const QList<int> &SourceIndexes, int InsertBefore)
{
    int last = -1;
    int insertAt = InsertBefore;
    for (int s : SourceIndexes) {
        if (s < 0 || s >= int(m_sources.size()))
            continue;
        const QString &name = m_sources[size_t(s)].Name;
        if (!m_fixed) {
            int existing = -1;
            for (int i = 0; i < int(m_targets.size()); ++i)
                if (m_targets[size_t(i)].Name == name)
                    existing = i;
            if (existing < 0) {
                TTarget t{name, false, s};
                // With targets A, B and InsertBefore 1, two new sources X, Y give A, X, Y, B: the
                // first lands at 1, the second at 2, and 2 is returned.
                if (insertAt >= 0 && insertAt <= int(m_targets.size())) {
                    m_targets.insert(m_targets.begin() + insertAt, t);
                    last = insertAt;
                    ++insertAt; // several dropped items keep their order
                } else {
                    m_targets.push_back(t);
                    last = int(m_targets.size()) - 1;
                }
            } else if (m_policy == 1) {
                m_targets[size_t(existing)].Source = s;
                last = existing;
            }
            continue;
        }
        int target = -1;
        for (int i = 0; i < int(m_targets.size()) && target < 0; ++i)
            if (m_targets[size_t(i)].Name == name)
                target = i;
        if (target < 0) {
            // Policy 0 first reuses a target already fed by a source of the same name, so adding a
            // source twice does not occupy a second free target. Policy 1 goes straight to the
            // first free one; with other values an unmatched source is dropped.
            if (m_policy == 0) {
                for (int i = 0; i < int(m_targets.size()) && target < 0; ++i) {
                    const int src = m_targets[size_t(i)].Source;
                    if (src >= 0 && m_sources[size_t(src)].Name == name)
                        target = i;
                }
                if (target < 0)
                    target = FirstFreeTarget();
            } else if (m_policy == 1) {
                target = FirstFreeTarget();
            }
        }
        if (target >= 0) {
            m_targets[size_t(target)].Source = s;
            last = target;
        }
    }
    return last;
}

int TImportMapping::AddAllSources()
{
    QList<int> all;
    for (int i = 0; i < int(m_sources.size()); ++i)
        all << i;
    return AddSources(all);
}

bool TImportMapping::AssignSource(int Source, int Target)
{
    if (!m_fixed || Source < 0 || Source >= int(m_sources.size()) || Target < 0 ||
        Target >= int(m_targets.size()))
        return false;
    m_targets[size_t(Target)].Source = Source;
    return true;
}

void TImportMapping::RemoveTargets(const QList<int> &TargetIndexes)
{
    QList<int> sorted = TargetIndexes;
    // Erasing from the highest index down keeps the remaining indexes valid, and duplicates go
    // because a second erase could hit the next target. {1, 3, 3} is handled as 3, then 1.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int i : sorted) {
        if (i < 0 || i >= int(m_targets.size()))
            continue;
        if (m_fixed)
            m_targets[size_t(i)].Source = -1;
        else
            m_targets.erase(m_targets.begin() + i);
    }
}

void TImportMapping::RemoveAllTargets()
{
    QList<int> all;
    for (int i = 0; i < int(m_targets.size()); ++i)
        all << i;
    RemoveTargets(all);
}

QString TImportMapping::CheckMapping(bool &Ok) const
{
    Ok = false;
    if (!m_fixed) {
        Ok = !m_targets.empty();
        return QString();
    }
    bool any = false;
    for (const TTarget &t : m_targets) {
        if (t.Mandatory && t.Source < 0)
            return QStringLiteral("Eine oder mehrere Pflichtzuweisungen sind nicht gültig.");
        any = any || t.Source >= 0;
    }
    if (!any)
        return QStringLiteral("Keine Felder zugeordnet oder ausgewählt.");
    Ok = true;
    return QString();
}

void TImportMapping::Status(const QString &Text)
{
    if (OnStatus)
        OnStatus(Text);
}

int TImportMapping::Run()
{
    // OnProgress may let events run, so a second call can arrive during a run; it is turned away
    // before it touches the columns in use.
    if (m_running)
        return TFileImporter::irStopped;
    m_running = true;
    m_cancel = false;
    m_recordCount = -1;
    m_runColumns.clear();
    m_runTargets.clear();
    int result = -1;
    try {
        ConfigureReader();
        m_reader.ClearColumns();
        for (const TTarget &t : m_targets) {
            if (t.Source < 0)
                continue;
            // The reader gets each column by its source index as text. Targets with the sources 2,
            // -1, 0 give the columns "2" and "0", while m_runTargets holds the first and third
            // name at the same positions; Apply relies on that pairing.
            m_runColumns << QString::number(t.Source);
            m_runTargets << t.Name;
            m_reader.AddColumn(QString::number(t.Source));
        }
        Status(QStringLiteral("Prüfung 1/5"));
        // A file loaded on page 1 stays loaded; a file that was never loaded is read now.
        if (m_reader.CheckSettings() == 0)
            m_reader.LoadFile();
        result = m_reader.ReadRecords();
        if (result >= 0)
            m_recordCount = result;
        Status(QString());
    } catch (const std::exception &e) {
        Status(QString::fromLocal8Bit(e.what()));
        EventHandler()->AddEvent(QStringLiteral("TImportForm.Verify3"),
                                 QString::fromLocal8Bit(e.what()), LOG_ERR);
        result = -1;
    }
    m_running = false;
    return result;
}

void TImportMapping::Apply(TImportParameter &Request)
{
    // Free mode appends its fields first and then finds them from the end of the list: with 2
    // fields present and 3 columns added, FieldCount is 5 and column 0 goes to field 5 - 3 + 0 =
    // 2.
    if (!m_fixed) {
        for (const QString &c : m_runColumns)
            Request.AddField(c, false);
    }
    int count = 0;
    for (int j = 0; j < m_runColumns.size(); ++j) {
        const QStringList *values = m_reader.GetColumnValues(j);
        QStringList *target = nullptr;
        if (m_fixed)
            target = Request.FindFieldValues(m_runTargets.at(j));
        else
            target = Request.GetFieldValues(Request.FieldCount() - int(m_runColumns.size()) + j);
        if (values && target) {
            *target << *values;
            count = int(values->size());
        }
    }
    Request.RecordCount = count;
}
