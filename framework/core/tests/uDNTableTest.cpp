/*
 * Checks how TDNTable recognises DATANORM files, indexes them and reads their records, using
 * copies of test data and files put together here. Opening a table yields three indexes of keys
 * and byte positions, stored beside the data file; moving to an entry reads the record at its
 * position and fills the fields. Stored indexes are tied to the data file by its modification time
 * alone, so the helpers set times explicitly and close files before doing so. Each test of the
 * fixture class works in its own temporary directory.
 */
#include "uDNTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only ever read or copied: opening a table writes index files beside its data file, so the tests
// work on copies.
const QString Fixture4 = QStringLiteral(OB_TEST_DATA "/DATANORM.001");

// The byte positions of the fixture's lines.
QList<qint64> LineStarts(const QString &File)
{
    QFile f(File);
    f.open(QIODevice::ReadOnly);
    QList<qint64> starts;
    while (!f.atEnd()) {
        // Taken before the line is read, so it is the offset of its first byte. Element 0 belongs
        // to the header line, and the first article is element 1.
        starts << f.pos();
        f.readLine();
    }
    return starts;
}

QStringList Keys(const TDNIndexDef *Index)
{
    QStringList keys;
    // Keeps the order of the index and any padding of the keys, as both are part of what the tests
    // compare. Index must not be null.
    for (const auto &e : Index->Entries)
        keys << e.Key;
    return keys;
}

QByteArray ReadFile(const QString &Name)
{
    QFile f(Name);
    f.open(QIODevice::ReadOnly);
    // A file that could not be opened gives an empty array, which then fails the caller's
    // comparison.
    return f.readAll();
}

void SetTime(const QString &Name, const QDateTime &Time)
{
    // The file time can only be set on an open file. Any writing must be finished before, because
    // it would change the time again.
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(Time, QFileDevice::FileModificationTime));
}

QString Value(TDNTable &Table, const char *Field)
{
    TDNField *f = Table.FieldByName(Field);
    // The substitute text tells an unknown field from an empty one, which would otherwise both
    // read as "".
    return f ? f->GetValue().trimmed() : QStringLiteral("<kein Feld>");
}

// One fixed-width record of 128 characters with texts at 1-based positions.
QByteArray Record3(const QList<QPair<int, QByteArray>> &Parts)
{
    // The blanks fill every column no part covers, so a field left out reads as empty and the
    // columns behind it keep their place.
    QByteArray line(128, ' ');
    for (const auto &[pos, text] : Parts)
        line.replace(pos - 1, text.size(), text);
    // A part reaching beyond column 128 lengthens the line and is cut here: "LAG-A-100" at
    // position 121 keeps only "LAG-A-10". With the line break, a record takes 130 bytes.
    return line.left(128) + "\r\n";
}

// Direction says where the article's long texts are: "41" behind it, "40" before it, "00" nowhere.
// The 5 at 100 and the 2 at 101 make a quantity of 5 x 10^2 = 500.
QByteArray Article3(const QByteArray &ArtNr, const QByteArray &Direction, const QByteArray &Text,
                    const QByteArray &Gruppe)
{
    return Record3({{1, "AN"}, {3, ArtNr}, {18, Direction}, {20, Text}, {60, "zweiter Teil"},
                    {100, "5"}, {101, "2"}, {102, "Stk"}, {106, "00012345"}, {114, "01"},
                    {118, Gruppe}, {121, "LAG-" + ArtNr}});
}

// One record carries two text lines; an empty second text still yields an empty line in the
// description.
QByteArray Text3(const QByteArray &One, const QByteArray &Two)
{
    return Record3({{1, "TN"}, {20, One}, {71, Two}});
}

class DNTable : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Copy(const QString &Name)
    {
        const QString target = dir.filePath(Name);
        // QFile::copy does not overwrite, so a file of that name has to go first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(Fixture4, target));
        // The copy takes over the permissions of the fixture, which may be read-only, and SetTime
        // needs to open it for writing.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // A time in the past, so that a touch later is a change to the second.
        SetTime(target, QDateTime::currentDateTime().addSecs(-3600));
        return target;
    }
    QString Write(const QString &Name, const QByteArray &Data)
    {
        const QString target = dir.filePath(Name);
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
        // Closed before the name is returned, so the data is on disk and the file time is final
        // when a table opens it.
        f.close();
        return target;
    }
    QTemporaryDir dir;
};

} // namespace

TEST(DNTableNames, IndexFileNames)
{
    struct Case { const char *Data; int N; const char *Index; };
    // Everything from the first dot on gives way to ".ix" and the number, so "preise.2024.dat"
    // becomes "preise.ix1"; a name without a dot just gets the ending added.
    const Case cases[] = {
        {"/daten/DATANORM.001", 0, "/daten/DATANORM.ix0"},
        {"/daten/DATANORM.001", 2, "/daten/DATANORM.ix2"},
        {"/daten/preise.2024.dat", 1, "/daten/preise.ix1"},
        {"/daten/ARTIKEL", 0, "/daten/ARTIKEL.ix0"},
        {"/daten/PREISE", 2, "/daten/PREISE.ix2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDNTable::IndexFileName(c.Data, c.N), c.Index) << c.Data;
}

TEST_F(DNTable, DetectsTheFileType)
{
    const QString dn4 = Copy("DATANORM.001");
    QByteArray header = Record3({{1, "V DATANORM Kopf"}, {89, "DATANORM 3.0"}});
    const QString dn3 = Write("DN3.001", header + Article3("100", "00", "Rohr", "R01"));
    // The word stands in the second line only, which does not make it a DATANORM file.
    const QString other = Write("text.txt", "Kein Artikelbestand\r\nDATANORM erst hier\r\n");
    EXPECT_EQ(TDNTable::DetectType(dn4), dnttDataNorm4);
    EXPECT_EQ(TDNTable::DetectType(dn3), dnttDataNorm3); // its first line also holds "DATANORM"
    EXPECT_EQ(TDNTable::DetectType(other), dnttNoDataNorm);
    EXPECT_EQ(TDNTable::DetectType(dir.filePath("fehlt.001")), dnttNoDataNorm);
    EXPECT_EQ(TDNTable::DetectType(""), dnttNoDataNorm);

    TDNTable table;
    table.SetFileName(dn4);
    EXPECT_EQ(table.FileName(), dn4);
    EXPECT_EQ(table.TableType(), dnttDataNorm4);
    table.SetFileName(other); // refused, the type shows it
    EXPECT_EQ(table.FileName(), dn4);
    EXPECT_EQ(table.TableType(), dnttNoDataNorm);
    // An empty name is accepted and clears the old one, whereas a file of the wrong type leaves it
    // standing.
    table.SetFileName("");
    EXPECT_EQ(table.FileName(), "");
}

TEST_F(DNTable, OpenBuildsTheIndexFilesBesideTheDataFile)
{
    const QString data = Copy("DATANORM.001");
    TDNTable table;
    table.SetFileName(data);
    int reindexed = 0;
    table.OnReIndex = [&](TDNTable *) { ++reindexed; };
    ASSERT_TRUE(table.Open());
    // One call covers all three indexes.
    EXPECT_EQ(reindexed, 1);

    const QList<qint64> starts = LineStarts(data);
    // Primary: file order, the first of two equal article numbers kept.
    EXPECT_EQ(Keys(table.Indexes()[0]), QStringList({"4711", "0815", "9001", "1234"}));
    EXPECT_EQ(table.Indexes()[0]->Entries[0].Position, starts[1]);
    EXPECT_EQ(table.Indexes()[0]->Entries[3].Position, starts[6]);
    // Named indexes sorted without regard to case, equal keys in file order.
    const QStringList kurz = Keys(table.Indexes()[1]);
    // One more than in the primary index, because the named indexes keep both articles with the
    // same number.
    ASSERT_EQ(kurz.size(), 5);
    EXPECT_EQ(kurz[0], "abwasserpumpe");
    EXPECT_EQ(kurz[1], "Doppelte Nummer");
    EXPECT_EQ(kurz[2], "RegenwasserfilterDN 100");
    EXPECT_TRUE(kurz[3].startsWith("Rigolenfüllkörper"));
    EXPECT_EQ(kurz[4], "ZisterneBeton 6 m³");
    EXPECT_EQ(Keys(table.Indexes()[2]), QStringList({"F01", "F01", "F01", "R20", "Z10"}));
    // The equal keys F01 appear with rising positions, which shows that sorting left their file
    // order alone.
    EXPECT_EQ(table.Indexes()[2]->Entries[0].Position, starts[1]);
    EXPECT_EQ(table.Indexes()[2]->Entries[1].Position, starts[5]);

    const QDateTime dataTime = QFileInfo(data).lastModified();
    for (int n = 0; n < 3; ++n) {
        const QString index = dir.filePath(QStringLiteral("DATANORM.ix%1").arg(n));
        ASSERT_TRUE(QFileInfo::exists(index)) << n;
        // Compared in whole seconds, since file systems differ in how finely they store times.
        // This equality is what later marks an index as current.
        EXPECT_EQ(QFileInfo(index).lastModified().toSecsSinceEpoch(), dataTime.toSecsSinceEpoch());
    }
    // Each line of an index file holds the key, "###", the byte position in decimal and CR LF.
    EXPECT_TRUE(ReadFile(dir.filePath("DATANORM.ix0"))
                    .startsWith("4711###" + QByteArray::number(starts[1]) + "\r\n0815###"));
}

TEST_F(DNTable, RecordsAreReadWholeAndParsed)
{
    TDNTable table;
    table.SetFileName(Copy("DATANORM.001"));
    ASSERT_TRUE(table.Open());
    // GoTo counts entries of the active index from 0, not lines of the file; no index name has
    // been set yet, so this is the primary one.
    ASSERT_TRUE(table.GoTo(2)); // 9001: a record of 179 characters
    EXPECT_EQ(Value(table, "ArtNr"), "9001");
    EXPECT_EQ(Value(table, "Kurztext"),
              "Rigolenfüllkörper aus Polypropylen, befahrbar bis SLW 60, mit Inspektionskanal und "
              "seitlichen Anschlussöffnungen DN 110 bis DN 200Typ XL");
    EXPECT_EQ(Value(table, "LagerNr"), "LAG00003");
    EXPECT_EQ(Value(table, "Gruppe"), "R20");
    EXPECT_EQ(Value(table, "Preis"), "45000");
    EXPECT_EQ(Value(table, "recid"), "AN");
    EXPECT_EQ(Value(table, "Anzahl"), "20");
    EXPECT_EQ(table.FieldByName("Unbekannt"), nullptr);

    struct Case { int Entry; const char *ArtNr; const char *Anzahl; };
    const Case cases[] = {{0, "4711", "1"}, {1, "0815", "500"}, {3, "1234", "1000"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(table.GoTo(c.Entry));
        EXPECT_EQ(Value(table, "ArtNr"), c.ArtNr);
        EXPECT_EQ(Value(table, "Anzahl"), c.Anzahl) << c.ArtNr;
    }
    // The four entries are 0 to 3. Moving past them fails and also gives up the current record:
    // the position becomes -1 and the fields are emptied.
    EXPECT_FALSE(table.GoTo(4));
    EXPECT_EQ(table.CurrentPosition(), -1);
    EXPECT_EQ(Value(table, "ArtNr"), "");

    // The name is found without regard to case and reported in its own spelling; choosing an index
    // also moves to its first entry.
    table.SetIndexName("GRUPPE_");
    EXPECT_EQ(table.IndexName(), "Gruppe_");
    EXPECT_EQ(table.CurrentEntry(), 0);
    EXPECT_EQ(Value(table, "ArtNr"), "4711");
    // The same number that failed above is valid now, as this index has five entries; the last one
    // has the key Z10.
    ASSERT_TRUE(table.GoTo(4));
    EXPECT_EQ(Value(table, "ArtNr"), "0815");
    table.SetIndexName("");
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(DNTable, IndexFilesAreReusedWhileTheDataFileKeepsItsTime)
{
    const QString data = Copy("DATANORM.001");
    {
        TDNTable table;
        table.SetFileName(data);
        ASSERT_TRUE(table.Open());
    }
    // A changed index file with the data file's time is taken as it is, not rebuilt.
    const QString ix1 = dir.filePath("DATANORM.ix1");
    QByteArray content = ReadFile(ix1);
    // Only the key changes and its position stays, so the entry still leads to the record of
    // article 1234.
    content.replace("abwasserpumpe", "Aus der Indexdatei");
    const QDateTime time = QFileInfo(ix1).lastModified();
    {
        // The braces close the file before its time is put back; closing it afterwards could write
        // the data late and change the time again.
        QFile f(ix1);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    SetTime(ix1, time);

    TDNTable again;
    again.SetFileName(data);
    int reindexed = 0;
    again.OnReIndex = [&](TDNTable *) { ++reindexed; };
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(reindexed, 0);
    EXPECT_EQ(Keys(again.Indexes()[1]).first(), "Aus der Indexdatei");
    again.SetIndexName("Kurztext_");
    EXPECT_EQ(Value(again, "ArtNr"), "1234");
    again.Close();

    // A new time of the data file rebuilds every index.
    const QDateTime touched = QFileInfo(data).lastModified().addSecs(60);
    SetTime(data, touched);
    // The times are compared on opening, so the table is closed and opened again instead of being
    // asked while open.
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(reindexed, 1);
    EXPECT_EQ(Keys(again.Indexes()[1]).first(), "abwasserpumpe");
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("DATANORM.ix%1").arg(n)))
                      .lastModified()
                      .toSecsSinceEpoch(),
                  touched.toSecsSinceEpoch());
}

TEST_F(DNTable, FilesWithoutDotKeepTheirOwnIndexFiles)
{
    const QString artikel = Copy("ARTIKEL");
    QByteArray other = ReadFile(Fixture4);
    // Both numbers have four digits, so the positions in the two files stay equal and only the key
    // tells whose index was read.
    other.replace("4711", "5555");
    const QString preise = Write("PREISE", other);
    TDNTable a, b;
    a.SetFileName(artikel);
    b.SetFileName(preise);
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ARTIKEL.ix%1").arg(n))));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("PREISE.ix%1").arg(n))));
        // An index name made from an empty base name would be the same for both tables, and one
        // would overwrite the other's index.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral(".ix%1").arg(n))));
    }
    a.Close();
    // Opened again after b has written its indexes; 4711 shows that a still finds its own.
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(Keys(a.Indexes()[0]).first(), "4711");
    EXPECT_EQ(Keys(b.Indexes()[0]).first(), "5555");
}

TEST_F(DNTable, DataNorm3ArticlesWithTheirTexts)
{
    QByteArray file = Record3({{1, "V DATANORM"}, {89, "DATANORM 3.0"}});
    file += Article3("A-100", "41", "Sickerrohr", "R01");
    file += Text3("Text eins zu A-100", "Text zwei zu A-100");
    file += Text3("Text drei zu A-100", "");
    file += Text3("Text vor A-200", "");
    file += Article3("A-200", "40", "Schacht", "S01");
    file += Article3("A-300", "00", "Deckel", "S02");
    // A-300 has direction "00", so this text, though it directly follows, must not reach it; nor
    // does A-400 want texts from before.
    file += Text3("gehoert zu niemandem", "");
    file += Article3("A-400", "41", "Filter", "F01");
    file += Text3("Letzter Text", "am Dateiende");
    TDNTable table;
    table.SetFileName(Write("DN3.001", file));
    EXPECT_EQ(table.TableType(), dnttDataNorm3);
    ASSERT_TRUE(table.Open());
    // The keys keep the full 15 columns of the number field, so "A-100" is followed by ten blanks.
    EXPECT_EQ(Keys(table.Indexes()[0]),
              QStringList({"A-100          ", "A-200          ", "A-300          ",
                           "A-400          "}));

    ASSERT_TRUE(table.GoTo(0));
    EXPECT_EQ(table.TextDirection(), "41");
    EXPECT_EQ(Value(table, "ArtNr"), "A-100");
    EXPECT_EQ(Value(table, "Kurztext").simplified(), "Sickerrohr zweiter Teil");
    EXPECT_EQ(Value(table, "Einheit"), "Stk");
    EXPECT_EQ(Value(table, "Anzahl"), "500");
    QStringList lines = table.FieldByName("Beschreibung")->Lines;
    for (QString &l : lines)
        l = l.trimmed();
    // All text records up to the next article are taken, even the one meant for A-200: three
    // records with two lines each give six lines.
    EXPECT_EQ(lines, QStringList({"Text eins zu A-100", "Text zwei zu A-100", "Text drei zu A-100",
                                  "", "Text vor A-200", ""}));

    // Texts before the article: only those after the previous article; its own fields stay.
    ASSERT_TRUE(table.GoTo(1));
    // Reading the texts means going back in the file and passing A-100 there, so this also checks
    // that the fields are still those of A-200.
    EXPECT_EQ(Value(table, "ArtNr"), "A-200");
    EXPECT_EQ(Value(table, "Gruppe"), "S01");
    lines = table.FieldByName("Beschreibung")->Lines;
    for (QString &l : lines)
        l = l.trimmed();
    EXPECT_EQ(lines, QStringList({"Text eins zu A-100", "Text zwei zu A-100", "Text drei zu A-100",
                                  "", "Text vor A-200", ""}));

    ASSERT_TRUE(table.GoTo(2));
    EXPECT_EQ(Value(table, "ArtNr"), "A-300");
    EXPECT_TRUE(table.FieldByName("Beschreibung")->Lines.isEmpty());

    // The last article of the file still gets the texts behind it.
    ASSERT_TRUE(table.GoTo(3));
    EXPECT_EQ(Value(table, "ArtNr"), "A-400");
    EXPECT_EQ(Value(table, "Beschreibung").split("\r\n").first().trimmed(), "Letzter Text");
    EXPECT_EQ(table.FieldByName("Beschreibung")->Lines.size(), 2);
}

TEST_F(DNTable, OpenErrors)
{
    const QString data = Copy("DATANORM.001");
    TDNTable table;
    table.SetFileName(data);
    int errors = 0;
    table.OnOpenError = [&](TDNTable *) { ++errors; };
    // Removed only after the name was accepted, so the failure comes from Open and not from the
    // type check.
    QFile::remove(data);
    EXPECT_FALSE(table.Open());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(table.First());
}

// Quantity codes beyond any count: a product no 64-bit number holds reads as unreadable (0).
TEST_F(DNTable, QuantityCodesBeyondAnyCount)
{
    const QString data = dir.filePath("DATANORM_ANZAHL.001");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/DATANORM_ANZAHL.001"), data));
    TDNTable table;
    table.SetFileName(data);
    ASSERT_TRUE(table.Open());
    struct Case { int Entry; const char *ArtNr; const char *Anzahl; };
    // 9223372036854775807 is 2^63 - 1, the largest signed 64-bit number, and still read exactly;
    // 9223372036854775800 lies just below it. Products beyond the limit give 0 instead of wrapping
    // round.
    const Case cases[] = {
        {0, "1000", "9223372036854775807"},
        {1, "1001", "0"},
        {2, "1002", "9223372036854775800"},
        {3, "1003", "0"},
        {4, "1004", "0"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(table.GoTo(c.Entry)) << c.ArtNr;
        EXPECT_EQ(Value(table, "ArtNr"), c.ArtNr);
        EXPECT_EQ(Value(table, "Anzahl"), c.Anzahl) << c.ArtNr;
    }
}

// Many short articles and one line far longer than any record: every article is indexed at its
// own position, and the long line is consumed whole without cutting the next record.
TEST_F(DNTable, ManyArticlesAndAnOverlongLine)
{
    QByteArray bytes = "V;040;Vantorel Musterhandel GmbH;DATANORM 4.0;EUR;\r\n";
    // The numbers run from 100000 to 119999 without repeats, so the primary index drops none of
    // them.
    for (int i = 0; i < 20000; ++i)
        bytes += "A;N;" + QByteArray::number(100000 + i) + ";00;Artikel;;1;0;Stk;1;1;G" +
                 QByteArray::number(i % 7) + ";L;\r\n";
    // 3 MiB in a single line, far more than a reader working with blocks of moderate size would
    // hold at once.
    bytes += "T;N;X;00;" + QByteArray(3 * 1024 * 1024, 'x') + ";\r\n";
    bytes += "A;N;999999;00;Letzter;;7;1;Stk;1;1;G9;L;\r\n";
    TDNTable table;
    table.SetFileName(Write("VIELE.001", bytes));
    ASSERT_TRUE(table.Open());
    // 20000 articles plus the one behind the long line; the header and the text line add no entry.
    ASSERT_EQ(table.RecordCount(), 20001);
    ASSERT_TRUE(table.GoTo(19999));
    EXPECT_EQ(Value(table, "ArtNr"), "119999");
    // This record starts right after the long line, so a position that is off by even one byte
    // would spoil its number.
    ASSERT_TRUE(table.GoTo(20000));
    EXPECT_EQ(Value(table, "ArtNr"), "999999");
    // Quantity 7 with code 1 is 7 x 10^1 = 70.
    EXPECT_EQ(Value(table, "Anzahl"), "70");
}
