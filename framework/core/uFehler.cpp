#include "uFehler.h"

#include "uWindowMessages.h"

#include <QCoreApplication>

int TFehler::Add(const QString &Meldung, quint8 Level, const QString &Hilfe,
                 const QString &Auswirkung)
{
    m_entries.append({Auswirkung, Hilfe, Meldung, Level});
    return int(m_entries.size()) - 1;
}

void TFehler::Assign(const TFehler *Source)
{
    if (Source == this)
        return;
    Clear();
    if (Source)
        m_entries = Source->m_entries;
}

void TFehler::Clear() { m_entries.clear(); }

void TFehler::Delete(int Index)
{
    if (Index >= 0 && Index < m_entries.size())
        m_entries.removeAt(Index);
}

const TFehlerEntry *TFehler::GetEntry(int Index) const
{
    if (Index < 0 || Index >= m_entries.size())
        return nullptr;
    return &m_entries[Index];
}

QString TFehler::Strings(int Index) const
{
    const TFehlerEntry *e = GetEntry(Index);
    return e ? e->Meldung : QString();
}

QStringList TFehler::Lines() const
{
    QStringList result;
    for (const auto &e : m_entries)
        result.append(e.Meldung);
    return result;
}

bool TFehler::HasErrors() const
{
    for (const auto &e : m_entries)
        if (e.Level >= 3)
            return true;
    return false;
}

void TFehler::SendToMainForm()
{
    if (MainWindowChannel()->HasMainWindow())
        MainWindowChannel()->Send(OBMessage::ShowMessage, OBMessage::smFehlerListe, 0, this);
}

bool SendToMainForm(int Target, qint64 WParam, qint64 LParam, void *Data)
{
    TMainWindowChannel *channel = MainWindowChannel();
    if (!QCoreApplication::instance() || !channel->HasMainWindow() || channel->IsDestroying())
        return false;
    if (Target == 0) {
        channel->Send(OBMessage::ShowMessage, WParam, LParam, Data);
        return true;
    }
    if (Target == 1) {
        if (QObject *child = channel->ActiveChild())
            TMainWindowChannel::SendTo(child, OBMessage::ShowMessage, WParam, LParam, Data);
        return true;
    }
    return false;
}

qint64 SendMainWindowRequest(qint64 LParam, qint64 WParam, void *Data, void **ResultData)
{
    QCoreApplication::processEvents();
    const qint64 result =
        MainWindowChannel()->Send(OBMessage::PrivateRequest, WParam, LParam, Data, ResultData);
    QCoreApplication::processEvents();
    return result;
}
