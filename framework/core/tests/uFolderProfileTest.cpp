#include "uFolderProfile.h"

#include <gtest/gtest.h>

TEST(FolderProfile, KnownKeysWithAFolder)
{
    const QString text = "system = /daten/system\r\n"
                         "Projekte=/daten/projekte/\n"
                         "Hilfe=\r\n"
                         "Unbekannt=/x\r\n"
                         "=/ohne/schluessel\r\n"
                         "EIGENEDRUCKDATEIEN=/druck\r\n";
    const QList<std::pair<QString, QString>> expected = {
        {"System", "/daten/system/"},
        {"Projekte", "/daten/projekte/"},
        {"EigeneDruckdateien", "/druck/"},
    };
    EXPECT_EQ(ReadFolderProfile(text), expected);
    EXPECT_TRUE(ReadFolderProfile(QString()).isEmpty());
}
