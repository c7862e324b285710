#include "uCommClassesUi.h"

#include "uCommClasses.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

bool OpenMailWithDesktop(const QUrl &Url)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return false;
    if (QThread::currentThread() == app->thread())
        return QDesktopServices::openUrl(Url);
    // Shared with the GUI thread, which may run the call after this thread stopped waiting.
    struct TCall
    {
        QSemaphore Done;
        std::atomic<bool> Result{false};
    };
    auto call = std::make_shared<TCall>();
    QMetaObject::invokeMethod(
        app,
        [call, Url] {
            call->Result = QDesktopServices::openUrl(Url);
            call->Done.release();
        },
        Qt::QueuedConnection);
    if (!call->Done.tryAcquire(1, 30000))
        return false;
    return call->Result;
}

void InstallCommChannels()
{
    TMessagingClass::SetBeeper([](quint8) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!qobject_cast<QApplication *>(app))
            return;
        if (QThread::currentThread() == app->thread())
            QApplication::beep();
        else
            QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
    });
    TMessagingClass::SetMailOpener(OpenMailWithDesktop);
    InstallCommNotification();
}
