/*
 * Exercises TFileImporter on small files written into temporary folders: guessing the separator
 * and text qualifier, splitting lines, and collecting chosen fields as columns. The usual path is
 * SetFileName, LoadFile, AddColumn, then ReadRecords, which fills the columns and returns the
 * record count or a negative code. Lines and columns belong to the current file name and are
 * dropped when another name is set. Two parameterised tables cover format detection and line
 * splitting.
 */
#include "uFileImporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Bytes go out unchanged because the file is not opened in text mode, so the line ends and 8-bit
// characters are exactly those the test spells out. The QFile closes on return, so the content is
// complete before a reader opens the path.
QString WriteFile(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Bytes)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Bytes);
    return path;
}

struct TDetectCase
{
    const char *FirstLine;
    const char *Separator;
    const char *Qualifier;
};

class FileImporterDetect : public ::testing::TestWithParam<TDetectCase> {};

TEST_P(FileImporterDetect, DetectsSeparatorAndQualifierFromTheFirstLine)
{
    QTemporaryDir dir;
    const TDetectCase c = GetParam();
    TFileImporter r;
    r.SetFileName(WriteFile(dir, "a.txt", QByteArray(c.FirstLine) + "\r\n1;2\r\n"));
    // False means the first line could be examined, even if no separator was found, as with
    // "DatumWert". The semicolon in the second line must not influence the result.
    EXPECT_FALSE(r.DetectFormat());
    EXPECT_EQ(r.FieldSeparator, QString::fromUtf8(c.Separator));
    EXPECT_EQ(r.TextQualifier, QString::fromUtf8(c.Qualifier));
}

// Without qualifiers the order of preference is tab, comma, semicolon, wherever they stand in the
// line. With quoted fields the whole text between two of them is the separator, so " | " keeps its
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, FileImporterDetect,
    ::testing::Values(TDetectCase{"Datum;Wert,mm", ",", ""},      // comma wins over semicolon
                      TDetectCase{"Datum;Wert\tmm,x", "\t", ""},  // a tab always wins
                      TDetectCase{"Datum;Wert", ";", ""},
                      TDetectCase{"DatumWert", "", ""},
                      TDetectCase{"\"Datum\";\"Wert\"", ";", "\""},
                      TDetectCase{"\"Datum\" | \"Wert\"", " | ", "\""},
                      TDetectCase{"'Datum','Wert'", ",", "'"}));

TEST(FileImporter, NothingDetectedForAMissingFileOrAnEmptyFirstLine)
{
    QTemporaryDir dir;
    TFileImporter r;
    // A value that detection would not produce from these files, so the last check shows that
    // failed detection leaves the setting untouched.
    r.FieldSeparator = "x";
    r.SetFileName(dir.filePath("fehlt.txt"));
    EXPECT_TRUE(r.DetectFormat());
    r.SetFileName(WriteFile(dir, "leer.txt", "\r\n1;2\r\n"));
    EXPECT_TRUE(r.DetectFormat());
    EXPECT_EQ(r.FieldSeparator, "x");
}

struct TSplitCase
{
    const char *Line;
    const char *Separator;
    const char *Qualifier;
    bool Trim;
    QStringList Fields;
};

class FileImporterSplit : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(FileImporterSplit, SplitsLikeTheTokenCutter)
{
    const TSplitCase c = GetParam();
    TFileImporter r;
    r.FieldSeparator = QString::fromUtf8(c.Separator);
    r.TextQualifier = QString::fromUtf8(c.Qualifier);
    r.Trim = c.Trim;
    EXPECT_EQ(r.SplitLine(QString::fromUtf8(c.Line)), c.Fields);
}

// Doubled qualifiers inside a quoted field disappear instead of leaving one behind: the field with
// ""y"" yields x y z. Blanks after the last separator add no field even with Trim off, while
// blanks around real text are then kept.
INSTANTIATE_TEST_SUITE_P(
    Table, FileImporterSplit,
    ::testing::Values(
        TSplitCase{"a;;c", ";", "", false, {"a", "", "c"}},          // empty field between
        TSplitCase{"a;b;   ", ";", "", false, {"a", "b"}},           // blanks end the line
        TSplitCase{"\"a;b\";c", ";", "\"", false, {"a;b", "c"}},     // separator inside quotes stays
        TSplitCase{"\"01.01.2007\",\"1,5\"", ",", "\"", false, {"01.01.2007", "1,5"}},
        TSplitCase{"a;b;c", ";", "\"", false, {"a", "b", "c"}},
        TSplitCase{"\"x \"\"y\"\" z\";1", ";", "\"", false, {"x y z", "1"}},
        TSplitCase{" a ; b ", ";", "", true, {"a", "b"}},
        TSplitCase{" a ; b ", ";", "", false, {" a ", " b "}},
        TSplitCase{"1,2,3", "", "", false, {"1", "2", "3"}}));       // "," while empty

TEST(FileImporter, SameFileNameKeepsLinesAndColumnsAnotherDiscardsThem)
{
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.txt", "x;y\r\n1;2\r\n");
    const QString b = WriteFile(dir, "b.txt", "x;y\r\n");
    TFileImporter r;
    r.SetFileName(a);
    ASSERT_EQ(r.LoadFile(), 0);
    r.AddColumn("0");
    r.SetFileName(a);
    EXPECT_TRUE(r.Loaded());
    EXPECT_EQ(r.ColumnCount(), 1);
    r.SetFileName(b);
    EXPECT_FALSE(r.Loaded());
    EXPECT_EQ(r.ColumnCount(), 0);
}

// ReadRecords returns counts from 0 upwards, so its errors are negative: -2 matches code 2 of
// CheckSettings, no file name. For a file that does not exist, CheckSettings and ReadFieldNames
// give 3 but LoadFile gives 2, so the codes are not interchangeable.
TEST(FileImporter, SettingsCodes)
{
    QTemporaryDir dir;
    TFileImporter r;
    EXPECT_EQ(r.CheckSettings(), 2);
    EXPECT_EQ(r.ReadRecords(), -2);
    r.SetFileName(dir.filePath("fehlt.txt"));
    EXPECT_EQ(r.CheckSettings(), 3);
    EXPECT_EQ(r.LoadFile(), 2);
    QStringList names;
    EXPECT_EQ(r.ReadFieldNames(names), 3);
}

TEST(FileImporter, HeaderRowWithOneLineReadsNoRecord)
{
    QTemporaryDir dir;
    TFileImporter r;
    r.SetFileName(WriteFile(dir, "a.txt", "Datum;Wert\r\n"));
    r.FieldSeparator = ";";
    r.HeaderRow = true;
    r.LoadFile();
    r.AddColumn("0");
    EXPECT_EQ(r.ReadRecords(), 0);
    // HeaderRow takes effect when records are read, not when the file is loaded: the same single
    // line now counts as a record without another LoadFile.
    r.HeaderRow = false;
    EXPECT_EQ(r.ReadRecords(), 1);
}

TEST(FileImporter, ColumnsStayAlignedWhenALineIsShort)
{
    // Columns named "2" and "0": the short second line must give column "2" an empty value,
    // or its later values would move up to the wrong records.
    QTemporaryDir dir;
    TFileImporter r;
    r.SetFileName(WriteFile(dir, "a.txt", "a;b;c\r\n1;2;3\r\n4;5\r\n7;8;9\r\n"));
    r.FieldSeparator = ";";
    r.HeaderRow = true;
    r.LoadFile();
    r.AddColumn("2");
    r.AddColumn("0");
    EXPECT_EQ(r.ReadRecords(), 3);
    EXPECT_EQ(*r.GetColumnValues(0), (QStringList{"3", "", "9"}));
    EXPECT_EQ(*r.GetColumnValues(1), (QStringList{"1", "4", "7"}));
    // A column is found by its name, the field position as text, or by its place in the order of
    // adding. Field "0" was added second, so both ways lead to the same list; an unknown name or
    // place gives a null pointer.
    EXPECT_EQ(r.FindColumnValues("0"), r.GetColumnValues(1));
    EXPECT_EQ(r.FindColumnValues("5"), nullptr);
    EXPECT_EQ(r.GetColumnValues(2), nullptr);
}

TEST(FileImporter, ProgressCallbackSeesEveryLineAndCanStop)
{
    QTemporaryDir dir;
    TFileImporter r;
    r.SetFileName(WriteFile(dir, "a.txt", "h\r\n1\r\n2\r\n3\r\n"));
    r.HeaderRow = true;
    r.LoadFile();
    r.AddColumn("0");
    QList<int> seen;
    r.OnProgress = [&](TFileImporter *, int First, int Current, int Last) {
        EXPECT_EQ(First, 1);
        EXPECT_EQ(Last, 3);
        seen << Current;
        return Current < 2;
    };
    EXPECT_EQ(r.ReadRecords(), TFileImporter::irStopped);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
}

TEST(FileImporter, ReadsWindows1252AndUtf8)
{
    QTemporaryDir dir;
    TFileImporter r;
    // A lone F6 byte is "ö" in Windows-1252 but not valid UTF-8, while C3 B6 is its UTF-8 form;
    // both files must give the same name. The "h" after the escape is no hex digit and so ends it.
    r.SetFileName(WriteFile(dir, "ansi.txt", "Niederschlagsh\xf6he;x\r\n"));
    QStringList names;
    r.FieldSeparator = ";";
    ASSERT_EQ(r.ReadFieldNames(names), 0);
    EXPECT_EQ(names.first(), QString::fromUtf8("Niederschlagshöhe"));
    r.SetFileName(WriteFile(dir, "utf8.txt", "Niederschlagsh\xc3\xb6he;x\r\n"));
    names.clear();
    ASSERT_EQ(r.ReadFieldNames(names), 0);
    EXPECT_EQ(names.first(), QString::fromUtf8("Niederschlagshöhe"));
}

} // namespace
