#pragma once
// Private messages between the child windows and the main window of the main program.
//
// The children (dialogs, the system editor, the print template designer) talk back to the main
// window with a handful of numbered messages. They keep their numbers and their parameters here;
// a message is a Qt event sent synchronously (the sender waits for the answer) to the object that
// registered itself as the main window. Integer parameters travel in WParam and LParam; a message
// whose parameter is a record (an error list, a print request, a text, a command component)
// carries the record's address in Data, valid only during the call: the receiver copies what it
// keeps.

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace OBMessage {
// Command state: WParam = command number (component Tag), LParam = 0 or 1.
constexpr quint32 CommandState = 0x40F;
// Status texts: WParam 0 clears panel 0; 1, 2, 3 = action, position, modified text of the
// command component in Data (an RWFormControl).
constexpr quint32 StatusText = 0x410;
// Frame button down state: WParam = Tag, LParam = 0 or 1.
constexpr quint32 FrameButtonState = 0x411;
// Private requests, multiplexed by WParam (kinds below).
constexpr quint32 PrivateRequest = 0x511;
// Message box from a record: WParam 92 with a TFehler in Data, 93 with a QString in Data.
constexpr quint32 ShowMessage = 0x1C00;

// WParam kinds of ShowMessage.
constexpr qint64 smFehlerListe = 92;
constexpr qint64 smFehlerText = 93;

// WParam kinds of PrivateRequest.
constexpr qint64 rqClientText = 1;       // answers 0
constexpr qint64 rqRecordError = 2;      // QString in Data; logged as a deprecated call
constexpr qint64 rqPlannerAddress = 3;   // TKlient in Data; its Name gets the planner's address
constexpr qint64 rqActiveControl = 5;    // active control changed
constexpr qint64 rqPrint = 7;            // TPrintInfoRecord in Data
constexpr qint64 rqExecuteCommand = 9;   // LParam = command number
constexpr qint64 rqImageListBitmap = 10; // LParam = image index; answers a bitmap (Data out)
constexpr qint64 rqDesignerPanelShow = 12;
constexpr qint64 rqDesignerPanelHide = 13;
constexpr qint64 rqLabelPanelEnable = 15;  // LParam 0 or 1
constexpr qint64 rqFramePanelEnable = 16;  // LParam 0 or 1
constexpr qint64 rqReportPanelEnable = 17; // LParam 0 or 1
constexpr qint64 rqNoOp19 = 19;            // answers 0
constexpr qint64 rqDesignOnline = 20;      // menu "Auslegung im Internet"
constexpr qint64 rqNavigate = 21;          // LParam = navigation key (1010 + step)
constexpr qint64 rqUserRequestMail = 220;  // QString in Data; answers 1
constexpr qint64 rqLink221 = 221;          // answers 1
constexpr qint64 rqLink222 = 222;          // answers 1
constexpr qint64 rqToolbarBitmap = 1001;   // LParam = image index; answers a bitmap (Data out)
} // namespace OBMessage

// One message in flight. The receiver sets Result (and, for requests that answer a record,
// ResultData, valid until the next such request).
class TWindowMessage : public QEvent
{
public:
    TWindowMessage(quint32 Msg, qint64 WParam, qint64 LParam, void *Data = nullptr);

    // The Qt event type under which every window message travels.
    static QEvent::Type MessageEventType();

    quint32 Msg = 0;
    qint64 WParam = 0;
    qint64 LParam = 0;
    void *Data = nullptr;
    qint64 Result = 0;
    void *ResultData = nullptr;
    bool Handled = false;
};

// The road from the children to the main window. The main window registers itself (and tells
// which child is active); until then messages go nowhere and answer 0.
class TMainWindowChannel
{
public:
    void SetMainWindow(QObject *MainWindow);
    QObject *MainWindow() const;
    bool HasMainWindow() const;
    // Set by the main window while it is being destroyed; messages are skipped then.
    void SetDestroying(bool Destroying);
    bool IsDestroying() const;
    // Tells the active MDI child of the main window (may answer none).
    void SetActiveChildProvider(std::function<QObject *()> Provider);
    QObject *ActiveChild() const;

    // Sends to the main window and returns its answer (0 when there is none). GUI thread only.
    qint64 Send(quint32 Msg, qint64 WParam, qint64 LParam = 0, void *Data = nullptr,
                void **ResultData = nullptr);
    // Sends to any window object (the active child, for instance).
    static qint64 SendTo(QObject *Target, quint32 Msg, qint64 WParam, qint64 LParam = 0,
                         void *Data = nullptr, void **ResultData = nullptr);

private:
    QPointer<QObject> m_mainWindow;
    bool m_destroying = false;
    std::function<QObject *()> m_activeChild;
};

// The one channel of the program.
TMainWindowChannel *MainWindowChannel();

// A stand-in main window that records every message it receives; tests use it, and it can answer
// through OnMessage. Registering it makes it the channel's main window until it is destroyed.
class TRecordingMessageReceiver : public QObject
{
public:
    struct TRecord
    {
        quint32 Msg = 0;
        qint64 WParam = 0;
        qint64 LParam = 0;
        void *Data = nullptr; // the address as sent; only valid during the call
    };

    explicit TRecordingMessageReceiver(bool RegisterAsMainWindow = true, QObject *Parent = nullptr);
    ~TRecordingMessageReceiver() override;

    QList<TRecord> Records;
    // Called for each message while its parameters are valid; its return value is the answer.
    std::function<qint64(TWindowMessage &)> OnMessage;

    QList<TRecord> RecordsOf(quint32 Msg) const;

protected:
    bool event(QEvent *Event) override;

private:
    bool m_registered = false;
};
