/*
 * Shows events of the event log in message boxes and installs the dialogs of a program with
 * windows. Notify takes what it needs from the event, then calls ShowBox directly on the GUI
 * thread or queues the call there from another thread. InstallFrameworkDialogs registers this
 * channel together with the other dialogs.
 */
#include "uMessageBoxChannel.h"

#include "uCommClassesUi.h"
#include "uStdMeldungDialogs.h"
#include "uStdWartenForm.h"
#include "uTranslator.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

void TMessageBoxChannel::ShowBox(const QString &Caption, const QString &Text, quint8 Level)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (Level == 1)
        icon = QMessageBox::Information;
    else if (Level == 2)
        icon = QMessageBox::Question;
    else if (Level == 3)
        icon = QMessageBox::Warning;
    else if (Level >= 4)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, Caption, Text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void TMessageBoxChannel::Notify(TEventHandlerClass &Handler, const TEventClass &Event,
                                const QString &)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return; // no windows in this program
    const QString caption = Handler.GetApplicationName();
    const QString text = TEventHandlerClass::MessageBoxText(Event);
    const quint8 level = Event.Level;
    // On the GUI thread the box is closed before Notify returns. The queued lambda holds copies,
    // since it may run after Notify has returned and must not refer to the event.
    if (QThread::currentThread() == app->thread())
        ShowBox(caption, text, level);
    else
        QMetaObject::invokeMethod(
            app, [caption, text, level] { ShowBox(caption, text, level); }, Qt::QueuedConnection);
}

void InstallMessageBoxNotification()
{
    EventHandler()->SetNotifyChannel(ntMessageBox, std::make_shared<TMessageBoxChannel>());
}

void InstallFrameworkDialogs()
{
    InstallGermanQtTranslations();
    InstallStdMeldungDialogs();
    InstallMessageBoxNotification();
    InstallCommChannels();
    InstallCopyProgressDialog();
}
