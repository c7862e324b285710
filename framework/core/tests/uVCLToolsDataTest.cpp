#include "uVCLToolsData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString Data(const char *name)
{
    return QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(name);
}
} // namespace

TEST(DisplayTableSplit, FieldsPerColumnCount)
{
    struct Case { QString line; QString trenner; int cols; QStringList expected; };
    const Case cases[] = {
        {"a@b", "@", 3, {"a", "b", ""}},             // missing trailing field is empty
        {"a@b@c@d", "@", 3, {"a", "b", "c"}},        // surplus fields are dropped
        {"@@", "@", 3, {"", "", ""}},                // an empty row
        {"a@@", "@", 3, {"a", "", ""}},
        {"", "@", 2, {"", ""}},
        {"x|y", "", 2, {"x", "y"}},                  // empty separator falls back to "|"
        {"a::b::c", "::", 3, {"a", "b", "c"}},       // multi-character separator
        {"nur", "@", 1, {"nur"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplayTable::SplitLine(c.line, c.trenner, c.cols), c.expected)
            << c.line.toStdString() << " / " << c.cols;
}

TEST(DisplayTableSplit, JoinRoundTrip)
{
    const QStringList rows[] = {{"Kies", "1,5", "5"}, {"", "", ""}, {"a", "", ""}};
    for (const auto &row : rows) {
        const QString line = DisplayTable::JoinLine(row, "@");
        EXPECT_EQ(DisplayTable::SplitLine(line, "@", 3), row) << line.toStdString();
    }
    EXPECT_EQ(DisplayTable::JoinLine({"", "", ""}, "@"), "@@");
    EXPECT_EQ(DisplayTable::JoinLine({"a", "b"}, ""), "a|b");
}

TEST(DisplayTableFile, ReadsWindows1252AndWritesUtf8Crlf)
{
    auto lines = DisplayTable::ReadLines(Data("OB5RET.DAT"));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 4);
    EXPECT_EQ(lines->at(0), QString::fromUtf8("Dachfläche Ziegel@0,3@10"));
    EXPECT_EQ(lines->at(3), "@@");

    QTemporaryDir dir;
    const QString out = dir.filePath("OB5RET.DAT");
    ASSERT_TRUE(DisplayTable::WriteLines(out, *lines));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("Dachfl\xc3\xa4" "che Ziegel@0,3@10\r\nGr")));
    EXPECT_TRUE(bytes.endsWith("\r\n@@\r\n"));
    EXPECT_EQ(DisplayTable::ReadLines(out), lines);

    EXPECT_FALSE(DisplayTable::ReadLines(dir.filePath("fehlt.dat")).has_value());
    // A folder that does not exist cannot take the file; nothing is left behind.
    EXPECT_FALSE(DisplayTable::WriteLines(dir.filePath("nicht/da.dat"), *lines));
}

TEST(SLComponent, KeyedLookups)
{
    TSLComponent sl;
    ASSERT_TRUE(sl.LoadFromFile(Data("OB5RET.DAT")));
    sl.Lines().append("Kies@9@9"); // a later record with the same key is never found
    EXPECT_EQ(sl.IndexOfKey("kies"), 2);
    EXPECT_EQ(sl.IndexOfKey("KIES"), 2);
    EXPECT_EQ(sl.IndexOfKey(QString::fromUtf8("GRÜNDACH")), 1);
    EXPECT_EQ(sl.IndexOfKey("  "), -1);
    EXPECT_EQ(sl.IndexOfKey(""), -1);
    EXPECT_EQ(sl.IndexOfKey("Sand"), -1);
    EXPECT_EQ(sl.GetKey(2), "Kies");
    EXPECT_EQ(sl.GetField(3, 2), QString::fromUtf8("überzählig"));
    EXPECT_DOUBLE_EQ(sl.GetFieldFloat(1, 2), 1.5); // "1.5" read with the decimal comma rules
    EXPECT_DOUBLE_EQ(sl.GetFieldFloat(1, 0), 0.3);
    EXPECT_DOUBLE_EQ(sl.GetFieldFloat(2, 1), 0.0); // missing field
    EXPECT_EQ(sl.GetField(0, 3), "");
    EXPECT_EQ(sl.GetField(1, 99), "");
    EXPECT_EQ(sl.GetField(1, -1), "");
    EXPECT_FALSE(sl.LoadFromFile(Data("fehlt.dat")));
    EXPECT_EQ(sl.Count(), 5); // a failed load keeps the list
    sl.SetStringlist(nullptr);
    EXPECT_EQ(sl.Count(), 5);
    const QStringList two{"A@1", "B@2"};
    sl.SetStringlist(&two);
    EXPECT_EQ(sl.IndexOfKey("b"), 1);
}

TEST(SLComponent, FieldCutting)
{
    struct Case { QString line; int field; QString expected; };
    const Case cases[] = {
        {"A@1@2", 0, "A"}, {"A@1@2", 1, "1"}, {"A@1@2", 2, "2"}, {"A@1@2", 3, ""},
        {"A", 0, "A"},     {"A", 1, ""},      {"A@", 1, ""},     {"@x", 0, ""},
        {"@x", 1, "x"},    {"A@1@2", -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSLComponent::FieldOf(c.line, c.field), c.expected)
            << c.line.toStdString() << " #" << c.field;
}

TEST(MonthNames, ShortNames)
{
    EXPECT_EQ(MonthNamesShort[0], u"Jahr");
    EXPECT_EQ(MonthNamesShort[3].toString(), QString::fromUtf8("Mär"));
    EXPECT_EQ(MonthNamesShort[12], u"Dez");
}

TEST(FileStreamStringList, EditsKeepOtherLines)
{
    TFileStreamStringList list;
    ASSERT_FALSE(list.InMemory());
    const QString backing = list.FileName();
    EXPECT_TRUE(QFile::exists(backing));

    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("b"), 1);
    EXPECT_EQ(list.Get(1), "b");
    list.Put(0, "xyz");
    EXPECT_EQ(list.Get(0), "xyz");
    EXPECT_EQ(list.Get(1), "b");
    list.Put(0, "");
    EXPECT_EQ(list.Get(1), "b");
    list.Insert(1, QString::fromUtf8("mäßig"));
    EXPECT_EQ(list.ToStringList(), QStringList({"", QString::fromUtf8("mäßig"), "b"}));
    list.Insert(3, "ende");
    EXPECT_EQ(list.Get(3), "ende");
    list.Delete(0);
    EXPECT_EQ(list.Get(0), QString::fromUtf8("mäßig"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(), QString::fromUtf8("mäßig\r\nb\r\nende\r\n"));
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("B"), -1);
    int at = -1;
    EXPECT_TRUE(list.Find("ende", at));
    EXPECT_EQ(at, 2);
    EXPECT_EQ(list.Get(7), "");
    EXPECT_EQ(list.Get(-1), "");

    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    ASSERT_TRUE(list.SaveToStream(copy));
    EXPECT_EQ(copy.data(), list.Text().toUtf8());

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(QFile::exists(backing)); // the old backing file is gone
    EXPECT_TRUE(QFile::exists(list.FileName()));
}

TEST(FileStreamStringList, TextSortAndObjects)
{
    TFileStreamStringList list;
    list.SetText("a\r\nb\r\n");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b"}));
    list.SetText("c\nb\rA");
    EXPECT_EQ(list.ToStringList(), QStringList({"c", "b", "A"}));
    list.SetObject(0, 30);
    list.SetObject(2, 10);
    list.Sort();
    EXPECT_EQ(list.ToStringList(), QStringList({"A", "b", "c"}));
    EXPECT_EQ(list.Object(0).toInt(), 10);
    EXPECT_EQ(list.Object(2).toInt(), 30);
    list.Add("d"); // after the text written as a whole, appending still starts a new line
    EXPECT_EQ(list.Get(3), "d");

    TFileStreamStringList sorted;
    sorted.Sorted = true;
    sorted.Duplicates = TFileStreamStringList::dupAccept;
    for (const char *s : {"m", "b", "x", "b"})
        sorted.AddObject(s, QString::fromLatin1(s).toUpper());
    EXPECT_EQ(sorted.ToStringList(), QStringList({"b", "b", "m", "x"}));
    EXPECT_EQ(sorted.Object(2).toString(), "M");

    TFileStreamStringList copy;
    copy.Assign(sorted);
    EXPECT_EQ(copy.ToStringList(), sorted.ToStringList());
    EXPECT_EQ(copy.Object(3).toString(), "X");
}

TEST(FileStreamStringList, NamedFileIsKeptAndFreedListRemovesTemporary)
{
    QTemporaryDir dir;
    const QString named = dir.filePath("werte.txt");
    QString temp;
    {
        TFileStreamStringList list(named);
        list.Assign(QStringList{"1,5", "2,5"});
        EXPECT_EQ(list.FileName(), named);
        TFileStreamStringList other;
        temp = other.FileName();
        ASSERT_TRUE(QFile::exists(temp));
    }
    EXPECT_FALSE(QFile::exists(temp));
    QFile f(named);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1,5\r\n2,5\r\n"));

    // A file that cannot be created falls back to memory and still works as a list.
    TFileStreamStringList memory(dir.filePath("fehlt/ordner/werte.txt"));
    EXPECT_TRUE(memory.InMemory());
    EXPECT_TRUE(memory.FileName().isEmpty());
    memory.Add("a");
    memory.Insert(0, "b");
    EXPECT_EQ(memory.ToStringList(), QStringList({"b", "a"}));
    memory.Delete(0);
    EXPECT_EQ(memory.ToStringList(), QStringList({"a"}));
}

TEST(FileStreamStringList, CompanionRemovesBackingFile)
{
    auto list = std::make_unique<TFileStreamStringList>(true);
    list->Add("x");
    EXPECT_TRUE(QFile::exists(list->FileName()));
    const QString name = list->FileName();
    list.reset();
    EXPECT_FALSE(QFile::exists(name));
}
