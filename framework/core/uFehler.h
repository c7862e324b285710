#pragma once
// Error list: validation messages collected so that they can be shown together.

#include <QList>
#include <QString>
#include <QStringList>

struct TFehlerEntry
{
    QString Auswirkung; // what the problem causes (shown third)
    QString Hilfe;      // what the user can do (shown second)
    QString Meldung;    // the message itself (shown first; also the line text of the list)
    quint8 Level = 1;   // 1 notice, 2 warning, 3 error
};

class TFehler
{
public:
    QString Heading; // shown above the entries
    QString Caption; // window title when shown

    // Appends an entry and returns the index of its line.
    int Add(const QString &Meldung, quint8 Level, const QString &Hilfe = QString(),
            const QString &Auswirkung = QString());
    // Clears the list, then copies the entries of Source (not its Heading and Caption). A missing
    // source leaves the list empty.
    void Assign(const TFehler *Source);
    void Assign(const TFehler &Source) { Assign(&Source); }
    void Clear();
    // Removes one entry; an index out of range does nothing.
    void Delete(int Index);
    // The entry, or none when out of range.
    const TFehlerEntry *GetEntry(int Index) const;
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    // The line texts (the Meldung of every entry).
    QString Strings(int Index) const;
    QStringList Lines() const;
    const QList<TFehlerEntry> &Entries() const { return m_entries; }
    // A list holding an entry of level 3 counts as failed validation.
    bool HasErrors() const;
    // Sends the list to the main window for display (message 0x1C00, kind 92) when there is one.
    void SendToMainForm();

private:
    QList<TFehlerEntry> m_entries;
};

// Sends 0x1C00 to the main window (Target 0) or its active MDI child (Target 1). False when there
// is no main window or Target is another value; True otherwise, also when no child is active.
bool SendToMainForm(int Target, qint64 WParam, qint64 LParam, void *Data = nullptr);

// Sends 0x511 to the main window and returns its answer; pending events are processed before and
// after, as the senders expect the main window to have caught up.
qint64 SendMainWindowRequest(qint64 LParam, qint64 WParam, void *Data = nullptr,
                             void **ResultData = nullptr);
