#include "ModalHelper.h"
#include "uMessageBoxChannel.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

TEST(MessageBoxChannel, EventFromAnotherThreadIsShownOnTheGuiThread)
{
    InstallMessageBoxNotification();
    EventHandler()->NotifyTypes = ntMessageBox;
    EventHandler()->NotifyLevel = LOG_ERR;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onGuiThread = false;
    WhenModal([&](QWidget *w) {
        auto *box = Modal<QMessageBox>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        onGuiThread = QThread::currentThread() == qApp->thread();
        box->accept();
    });
    std::thread worker([] {
        EventHandler()->AddEventEx("Mailto - Error", "Versand fehlgeschlagen", 3, 7, LOG_ERR);
    });
    worker.join(); // the worker does not wait for the box
    // Waits for the box itself (a busy machine shows it late), not for a fixed time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(text, "Mailto - Error: Versand fehlgeschlagen\r\n(Kategorie 3, ID 7)");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EventHandler()->SetNotifyChannel(ntMessageBox, nullptr);
}
