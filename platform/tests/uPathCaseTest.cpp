/*
 * Checks ResolvePathCase and FindPathCase against real files and directories built in a temporary
 * folder. For the same input, the first gives back a path even when nothing is there, while the
 * second gives an empty optional. The expectations need a file system that distinguishes case,
 * since one test keeps three spellings of a single name side by side.
 */
#include "uPathCase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parent directory must already exist. A failed ASSERT_TRUE leaves only this helper, so the
// calling test still runs on.
void Touch(const QString &Path)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
}

} // namespace

TEST(PathCase, ResolvesEachComponentWithoutRegardToCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    ASSERT_TRUE(QDir(root).mkpath("Vantorel/Ombrix/System"));
    Touch(root + "/Vantorel/Ombrix/System/OB5BED.DAT");
    Touch(root + "/Vantorel/Ombrix/regen.rn7");

    struct Case { QString in; QString out; bool exists; };
    const Case cases[] = {
        {"/Vantorel/Ombrix/System/OB5BED.DAT", "/Vantorel/Ombrix/System/OB5BED.DAT", true},
        {"/VANTOREL/OMBRIX/system/ob5bed.dat", "/Vantorel/Ombrix/System/OB5BED.DAT", true},
        {"/vantorel/ombrix/REGEN.RN7", "/Vantorel/Ombrix/regen.rn7", true},
        {"/vantorel/OMBRIX/", "/Vantorel/Ombrix/", true},
        // The first missing component and everything behind it keep the given spelling.
        {"/vantorel/ombrix/Log/OMBRIX20260101.log", "/Vantorel/Ombrix/Log/OMBRIX20260101.log", false},
        {"/vantorel/Neu/System", "/Vantorel/Neu/System", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ResolvePathCase(root + c.in), root + c.out) << c.in.toStdString();
        const auto found = FindPathCase(root + c.in);
        // The two functions part here: "/vantorel/Neu/System" resolves to "/Vantorel/Neu/System",
        // but the lookup finds nothing.
        EXPECT_EQ(found.has_value(), c.exists) << c.in.toStdString();
        if (found) {
            EXPECT_EQ(*found, root + c.out);
        }
    }
}

TEST(PathCase, ExactSpellingWinsOverOtherSpellings)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    Touch(tmp.path() + "/Daten.DAT");
    Touch(tmp.path() + "/daten.dat");
    Touch(tmp.path() + "/DATEN.dat");
    EXPECT_EQ(ResolvePathCase(tmp.path() + "/daten.dat"), tmp.path() + "/daten.dat");
    EXPECT_EQ(ResolvePathCase(tmp.path() + "/Daten.DAT"), tmp.path() + "/Daten.DAT");
    // No exact match: the first spelling in name order.
    EXPECT_EQ(ResolvePathCase(tmp.path() + "/daten.DAT"), tmp.path() + "/DATEN.dat");
}

TEST(PathCase, EmptyAndRelativePaths)
{
    EXPECT_EQ(ResolvePathCase(QString()), QString());
    EXPECT_FALSE(FindPathCase(QString()).has_value());
    EXPECT_EQ(ResolvePathCase("/"), "/");

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Sub"));
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // Relative input stays relative, and the missing x.txt keeps its spelling.
    EXPECT_EQ(ResolvePathCase("sub/x.txt"), "Sub/x.txt");
    EXPECT_EQ(ResolvePathCase("./SUB"), "./Sub");
    // The current directory belongs to the whole process, so it is restored before tmp is deleted.
    QDir::setCurrent(old);
}
