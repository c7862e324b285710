// A window announced by one object is seen by name until the object goes; a second announcement
// of the same name does not take it over.

#include "uWindowPresence.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
QString UniqueClass(const char *Name)
{
    // Tests run in parallel: each case uses a name no other process announces.
    return QString::fromLatin1(Name) + QString::number(QCoreApplication::applicationPid());
}
} // namespace

TEST(WindowPresence, AnnouncedWindowIsSeenUntilItGoes)
{
    const QString name = UniqueClass("TPresenceA");
    EXPECT_FALSE(TWindowPresence::IsPresent(name));
    {
        TWindowPresence window(name);
        ASSERT_TRUE(window.IsAnnounced());
        EXPECT_TRUE(TWindowPresence::IsPresent(name));
        EXPECT_FALSE(TWindowPresence::IsPresent(UniqueClass("TPresenceOther")));
        TWindowPresence second(name);
        EXPECT_FALSE(second.IsAnnounced());
    }
    EXPECT_FALSE(TWindowPresence::IsPresent(name));
}

TEST(WindowPresence, SocketNamesHoldNoPathOrBlanks)
{
    const QString name = TWindowPresence::SocketName(QStringLiteral("../T Haupt/Form"));
    EXPECT_FALSE(name.contains('/'));
    EXPECT_FALSE(name.contains(' '));
    EXPECT_TRUE(name.startsWith("ombrix-fenster-___T_Haupt_Form-"));
}
