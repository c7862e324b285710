/*
 * Delivers numbered messages to a main window as Qt events and hands the receiver's answer back to
 * the sender. Send passes its arguments to SendTo, which wraps them in a TWindowMessage and
 * returns the Result the receiver left in it. MainWindowChannel gives the one shared channel,
 * created on first use. TRecordingMessageReceiver can register itself there; it records each
 * message and lets OnMessage supply the answer.
 */
#include "uWindowMessages.h"

#include <QCoreApplication>

#include <memory>

TWindowMessage::TWindowMessage(quint32 Msg_, qint64 WParam_, qint64 LParam_, void *Data_)
    : QEvent(MessageEventType()), Msg(Msg_), WParam(WParam_), LParam(LParam_), Data(Data_)
{
}

QEvent::Type TWindowMessage::MessageEventType()
{
    // Registered once and then kept, since each registration would yield a new number and
    // receivers compare against this one.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void TMainWindowChannel::SetMainWindow(QObject *MainWindow)
{
    m_mainWindow = MainWindow;
    // A new window, or null, also lifts the block that SetDestroying put on Send.
    m_destroying = false;
}

QObject *TMainWindowChannel::MainWindow() const { return m_mainWindow.data(); }
bool TMainWindowChannel::HasMainWindow() const { return !m_mainWindow.isNull(); }
void TMainWindowChannel::SetDestroying(bool Destroying) { m_destroying = Destroying; }
bool TMainWindowChannel::IsDestroying() const { return m_destroying; }

void TMainWindowChannel::SetActiveChildProvider(std::function<QObject *()> Provider)
{
    m_activeChild = std::move(Provider);
}

QObject *TMainWindowChannel::ActiveChild() const
{
    return m_activeChild && HasMainWindow() ? m_activeChild() : nullptr;
}

qint64 TMainWindowChannel::Send(quint32 Msg, qint64 WParam, qint64 LParam, void *Data,
                                void **ResultData)
{
    if (ResultData)
        *ResultData = nullptr;
    if (m_mainWindow.isNull() || m_destroying)
        return 0;
    return SendTo(m_mainWindow.data(), Msg, WParam, LParam, Data, ResultData);
}

qint64 TMainWindowChannel::SendTo(QObject *Target, quint32 Msg, qint64 WParam, qint64 LParam,
                                  void *Data, void **ResultData)
{
    if (ResultData)
        *ResultData = nullptr;
    if (!Target)
        return 0;
    TWindowMessage message(Msg, WParam, LParam, Data);
    // sendEvent returns only after the receiver has run, so the message can live on the stack and
    // its results can be read right after.
    QCoreApplication::sendEvent(Target, &message);
    if (ResultData)
        *ResultData = message.ResultData;
    return message.Result;
}

TMainWindowChannel *MainWindowChannel()
{
    static std::unique_ptr<TMainWindowChannel> instance = std::make_unique<TMainWindowChannel>();
    return instance.get();
}

TRecordingMessageReceiver::TRecordingMessageReceiver(bool RegisterAsMainWindow, QObject *Parent)
    : QObject(Parent), m_registered(RegisterAsMainWindow)
{
    if (m_registered)
        MainWindowChannel()->SetMainWindow(this);
}

TRecordingMessageReceiver::~TRecordingMessageReceiver()
{
    // If another window has registered since, it stays in place.
    if (m_registered && MainWindowChannel()->MainWindow() == this)
        MainWindowChannel()->SetMainWindow(nullptr);
}

QList<TRecordingMessageReceiver::TRecord> TRecordingMessageReceiver::RecordsOf(quint32 Msg) const
{
    QList<TRecord> result;
    for (const auto &r : Records)
        if (r.Msg == Msg)
            result.append(r);
    return result;
}

bool TRecordingMessageReceiver::event(QEvent *Event)
{
    if (Event->type() != TWindowMessage::MessageEventType())
        return QObject::event(Event);
    auto *message = static_cast<TWindowMessage *>(Event);
    Records.append({message->Msg, message->WParam, message->LParam, message->Data});
    message->Handled = true;
    // Without a callback, Result keeps the value the message came with.
    if (OnMessage)
        message->Result = OnMessage(*message);
    return true;
}
