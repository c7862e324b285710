#pragma once
// Error list: validation messages collected so that they can be shown together.

#include <QList>
#include <QString>

struct TFehlerEntry
{
    QString Auswirkung; // what the problem causes (shown third)
    QString Hilfe;      // what the user can do (shown second)
    QString Meldung;    // the message itself (shown first)
    quint8 Level = 1;   // 1 notice, 2 warning, 3 error
};

class TFehler
{
public:
    QString Heading;
    QString Caption;
    QList<TFehlerEntry> Entries;

    void Add(const QString &Meldung, const QString &Hilfe, const QString &Auswirkung, quint8 Level)
    {
        Entries.append({Auswirkung, Hilfe, Meldung, Level});
    }
    int Count() const { return int(Entries.size()); }
    // A list holding an entry of level 3 counts as failed validation.
    bool HasErrors() const
    {
        for (const auto &e : Entries)
            if (e.Level >= 3)
                return true;
        return false;
    }
};
