/*
 * Drives TImportMapping through its pages as a user would: choose a file, assign its source fields
 * to targets, then run the import. Next checks the current page and either moves on or stays,
 * usually with a message; leaving the first page fills Sources, leaving the second reads the
 * records. A request with fields gives fixed mode, whose targets come from the caller; an empty
 * one gives free mode, where added sources create the targets. Apply then copies the columns into
 * a TImportParameter, which the weather service case passes on to BuildDailyImport.
 */
#include "uDailyImport.h"
#include "uImportParameter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ImportMappingTest : public ::testing::Test
{
protected:
    QString Write(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = m_dir.filePath(Name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(Bytes);
        return path;
    }
    // Fixed mode with the two mandatory targets of the daily values.
    void Daily(TImportMapping &M)
    {
        TImportParameter p;
        p.AddField(QString::fromUtf8("Datum"), true);
        p.AddField(QString::fromUtf8("Niederschlagshöhe"), true);
        M.SetRequest(p);
    }
    // The first two headings equal the target names set by Daily, so AddAllSources can match them
    // by name. "Station" has no target and must stay out of the result.
    QString DailyFile()
    {
        return Write("tage.csv", QString::fromUtf8("Datum;Niederschlagshöhe;Station\r\n"
                                                   "01.01.2007;1,5;A\r\n02.01.2007;0;A\r\n"
                                                   "03.01.2007;12,25;A\r\n")
                                     .toUtf8());
    }
    QTemporaryDir m_dir;
};

TEST_F(ImportMappingTest, PageOneChecksInOrder)
{
    TImportMapping m;
    Daily(m);
    // Starts as true so that the refused Next is seen to reset it.
    bool moved = true;
    EXPECT_EQ(m.Next(moved), QString::fromUtf8("Die Dateiauswahl ist ungültig."));
    EXPECT_FALSE(moved);
    m.FileName = DailyFile();
    // With neither file kind chosen, the check of the kind must report before the separator is
    // looked at. From here on one fault is repaired at a time, so each message shows which check
    // comes next.
    m.KindAnsi = false;
    EXPECT_EQ(m.Next(moved), QString::fromUtf8("Die gewählte Dateiart ist ungültig."));
    m.KindAscii = true;
    // The choice "other" needs a text of its own; with that text empty there is nothing to split
    // by.
    m.Separator = TImportMapping::tsAnderes;
    m.OtherSeparator.clear();
    EXPECT_EQ(m.Next(moved), QString::fromUtf8("Das gewählte Feldtrennzeichen ist ungültig."));
    m.Separator = TImportMapping::tsSemikolon;
    EXPECT_EQ(m.Next(moved), QString());
    EXPECT_TRUE(moved);
    EXPECT_EQ(m.Page(), TImportMapping::pgZuordnung);
    ASSERT_EQ(m.Sources().size(), 3u);
    EXPECT_EQ(m.Sources()[1].Name, QString::fromUtf8("Niederschlagshöhe"));
}

TEST_F(ImportMappingTest, FixedModeAssignsByNameWhenAllAreAddedAndImports)
{
    TImportMapping m;
    Daily(m);
    m.FileName = DailyFile();
    ASSERT_TRUE(m.ExamineFile());
    EXPECT_EQ(m.Separator, TImportMapping::tsSemikolon);
    bool moved = false;
    m.Next(moved);
    m.AddAllSources();
    EXPECT_EQ(m.Targets()[0].Source, 0);
    EXPECT_EQ(m.Targets()[1].Source, 1);
    EXPECT_EQ(m.Next(moved), QString());
    ASSERT_EQ(m.Page(), TImportMapping::pgAusfuehren);
    EXPECT_EQ(m.RecordCount(), 3);

    // A fresh parameter with the same fields in the same order as the request: Apply fills the
    // object it is given, by target position, not the one passed to SetRequest.
    TImportParameter p;
    p.AddField("Datum", true);
    p.AddField(QString::fromUtf8("Niederschlagshöhe"), true);
    m.Apply(p);
    EXPECT_EQ(p.RecordCount, 3);
    EXPECT_EQ(*p.GetFieldValues(0), (QStringList{"01.01.2007", "02.01.2007", "03.01.2007"}));
    EXPECT_EQ(*p.GetFieldValues(1), (QStringList{"1,5", "0", "12,25"}));
}

TEST_F(ImportMappingTest, MappingMessages)
{
    TImportMapping m;
    TImportParameter p;
    p.AddField("A", false);
    p.AddField("B", false);
    p.AddField("C", true);
    m.SetRequest(p);
    m.FileName = Write("x.csv", "x;y;z\r\n1;2;3\r\n");
    bool moved = false;
    m.Next(moved);
    // The first Next left the file page; this one checks the mapping and stops because the
    // mandatory target C has no source.
    EXPECT_EQ(m.Next(moved), QString::fromUtf8("Eine oder mehrere Pflichtzuweisungen sind nicht gültig."));
    // First optional target without source, second with one, mandatory one assigned: passes.
    m.AssignSource(0, 1);
    // The source index comes first, the target index second. A stays empty, B has source 0 and C
    // source 2, which is enough because only C is mandatory.
    m.AssignSource(2, 2);
    bool ok = false;
    EXPECT_EQ(m.CheckMapping(ok), QString());
    EXPECT_TRUE(ok);

    // With optional targets only, no mandatory check can fail, yet a mapping without a single
    // assignment is still refused, with a message of its own.
    TImportMapping n;
    TImportParameter q;
    q.AddField("A", false);
    n.SetRequest(q);
    n.FileName = m.FileName;
    n.Next(moved);
    EXPECT_EQ(n.Next(moved), QString::fromUtf8("Keine Felder zugeordnet oder ausgewählt."));
    EXPECT_FALSE(moved);
}

TEST_F(ImportMappingTest, AssignmentPolicies)
{
    // Sources "x", "y"; targets "T1", "T2", "x".
    struct TCase
    {
        quint8 Policy;
        int Source;
        QList<int> Expected; // source of each target after adding
    };
    const TCase cases[] = {
        {0, 0, {-1, -1, 0}}, // the target of the same name
        {0, 1, {1, -1, -1}}, // policy 0: first free target
        {1, 1, {1, -1, -1}}, // policy 1: first free target
        {2, 1, {-1, -1, -1}}, // other policies: nothing
        {2, 0, {-1, -1, 0}},  // ... but the same name always assigns
    };
    const QString file = Write("p.csv", "x;y\r\n1;2\r\n");
    // A new mapping for each case keeps targets filled by one policy from counting as occupied in
    // the next.
    for (const TCase &c : cases) {
        TImportMapping m;
        TImportParameter p;
        p.AddField("T1", false);
        p.AddField("T2", false);
        p.AddField("x", false);
        p.AssignmentPolicy = c.Policy;
        m.SetRequest(p);
        m.FileName = file;
        bool moved = false;
        m.Next(moved);
        m.AddSources({c.Source});
        QList<int> got;
        for (const auto &t : m.Targets())
            got << t.Source;
        EXPECT_EQ(got, c.Expected) << "policy " << int(c.Policy) << " source " << c.Source;
    }
}

TEST_F(ImportMappingTest, PolicyZeroReusesTheTargetHoldingASourceOfThatName)
{
    // Two source fields of the same name "w": the second goes where the first went.
    TImportMapping m;
    TImportParameter p;
    p.AddField("T1", false);
    p.AddField("T2", false);
    m.SetRequest(p);
    m.FileName = Write("w.csv", "w;w\r\n1;2\r\n");
    bool moved = false;
    m.Next(moved);
    // Source 0 takes T1, the first free target. Source 1 has the same name, so it replaces source
    // 0 there, and T2 stays at -1 although it is free.
    m.AddSources({0});
    m.AddSources({1});
    EXPECT_EQ(m.Targets()[0].Source, 1);
    EXPECT_EQ(m.Targets()[1].Source, -1);
}

TEST_F(ImportMappingTest, FreeModeNamesTargetsByFieldPosition)
{
    TImportMapping m;
    // A request without fields is what switches to free mode; there is no separate setting for it.
    m.SetRequest(TImportParameter{});
    EXPECT_FALSE(m.FixedMode());
    m.FileName = Write("f.csv", "d;v;w\r\n5;1,2;a\r\n10;2,4;b\r\n");
    bool moved = false;
    m.Next(moved);
    // An empty target list keeps the page without a message.
    EXPECT_EQ(m.Next(moved), QString());
    EXPECT_FALSE(moved);
    // The order of adding decides the order of the targets: field 2 comes first and becomes target
    // "2", then field 0. Apply creates the fields in that order in the empty parameter.
    m.AddSources({2});
    m.AddSources({0});
    m.AddSources({2}); // already there: nothing
    ASSERT_EQ(m.Targets().size(), 2u);
    m.Next(moved);
    ASSERT_TRUE(moved);
    TImportParameter p;
    m.Apply(p);
    ASSERT_EQ(p.FieldCount(), 2);
    EXPECT_EQ(p.Fields[0].Name, "2");
    EXPECT_EQ(p.Fields[1].Name, "0");
    EXPECT_EQ(*p.GetFieldValues(0), (QStringList{"a", "b"}));
    EXPECT_EQ(*p.GetFieldValues(1), (QStringList{"5", "10"}));
    EXPECT_EQ(p.RecordCount, 2);
}

TEST_F(ImportMappingTest, FreeModeDropInsertsBeforeTheTargetAndRemovesDelete)
{
    TImportMapping m;
    m.SetRequest(TImportParameter{});
    m.FileName = Write("f.csv", "a;b;c\r\n1;2;3\r\n");
    bool moved = false;
    m.Next(moved);
    m.AddSources({0});
    // Both sources go in front of target 0 and keep their own order, giving b, c, a. The result 1
    // is the place where c, the last one inserted, now stands.
    EXPECT_EQ(m.AddSources({1, 2}, 0), 1);
    QStringList names;
    for (const auto &t : m.Targets())
        names << t.Name;
    EXPECT_EQ(names, (QStringList{"b", "c", "a"}));
    EXPECT_TRUE(m.SourceLinked(1));
    // Target 0 is b, made from source 1, so removing it also ends that source's link and the
    // source can be added again.
    m.RemoveTargets({0});
    EXPECT_FALSE(m.SourceLinked(1));
    EXPECT_EQ(m.Targets().size(), 2u);
    m.RemoveAllTargets();
    EXPECT_TRUE(m.Targets().empty());
}

TEST_F(ImportMappingTest, BackAndForwardRebuildsSourcesAndClearsAssignments)
{
    TImportMapping m;
    Daily(m);
    m.FileName = DailyFile();
    bool moved = false;
    m.Next(moved);
    m.AddAllSources();
    ASSERT_EQ(m.Targets()[0].Source, 0);
    EXPECT_TRUE(m.Back());
    EXPECT_EQ(m.Page(), TImportMapping::pgDatei);
    // "Datum" moves from field 0 to field 1 in the new file. An assignment kept from before would
    // still point to field 0 and fill the date target with station names, so the assignments have
    // to be cleared.
    m.FileName = Write("neu.csv", "Station;Datum\r\nA;01.01.2007\r\n");
    m.Next(moved);
    ASSERT_EQ(m.Sources().size(), 2u);
    EXPECT_EQ(m.Sources()[0].Name, "Station");
    for (const auto &t : m.Targets())
        EXPECT_EQ(t.Source, -1);
}

TEST_F(ImportMappingTest, RunningTwiceGivesTheSameColumns)
{
    TImportMapping m;
    Daily(m);
    m.FileName = DailyFile();
    bool moved = false;
    m.Next(moved);
    m.AddAllSources();
    ASSERT_EQ(m.Run(), 3);
    // A second run must start with empty columns. If it added to those of the first, the reader
    // would hold four columns, or six values in a column, instead of two and three.
    ASSERT_EQ(m.Run(), 3);
    EXPECT_EQ(m.Reader().ColumnCount(), 2);
    EXPECT_EQ(m.Reader().GetColumnValues(0)->size(), 3);
}

TEST_F(ImportMappingTest, WithoutHeaderTheFirstLineNamesTheSourcesAndIsARecord)
{
    TImportMapping m;
    m.SetRequest(TImportParameter{});
    // The first line then serves twice: its texts name the sources, and it is also read as data,
    // so two lines give two records.
    m.HeaderRow = false;
    m.FileName = Write("n.csv", "01.01.2007;3\r\n02.01.2007;4\r\n");
    bool moved = false;
    m.Next(moved);
    ASSERT_EQ(m.Sources().size(), 2u);
    EXPECT_EQ(m.Sources()[0].Name, "01.01.2007");
    m.AddSources({1});
    m.Next(moved);
    EXPECT_EQ(m.RecordCount(), 2);
}

TEST_F(ImportMappingTest, AFileGoneSinceThePageStaysWithAMessage)
{
    TImportMapping m;
    Daily(m);
    m.FileName = DailyFile();
    bool moved = false;
    m.Next(moved);
    m.AddAllSources();
    // The sources are already known at this point, but the records are read only on the next step,
    // so the file must still exist then. A failure there has to keep the assignments page open and
    // tell the user.
    QFile::remove(m.FileName);
    const QString msg = m.Next(moved);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(msg.contains("kann nicht gelesen werden")) << msg.toStdString();
    EXPECT_EQ(m.Page(), TImportMapping::pgZuordnung);
}

TEST_F(ImportMappingTest, ACancelledRunStaysOnThePage)
{
    TImportMapping m;
    Daily(m);
    m.FileName = DailyFile();
    bool moved = false;
    m.Next(moved);
    m.AddAllSources();
    // Unlike the reader's callback, this one returns nothing; a run is stopped by calling Cancel
    // from inside it. Next must then report the cancellation, stay on the page and leave Running
    // false, so that the import can be started again.
    m.OnProgress = [&](int, int Current, int) {
        if (Current == 2)
            m.Cancel();
    };
    EXPECT_EQ(m.Next(moved), QString::fromUtf8("Der Import wurde abgebrochen."));
    EXPECT_FALSE(moved);
    EXPECT_FALSE(m.Running());
}

TEST_F(ImportMappingTest, WeatherServiceDailySeriesImportsWithItsMissingDays)
{
    // A daily station series as the weather service delivers it: ";" between fields, a header
    // line, the day as yyyyMMdd, the depth with a decimal point, -999 or nothing for no value.
    TImportMapping m;
    Daily(m);
    m.FileName = QStringLiteral(OB_TEST_DATA "/dwd_tageswerte.txt");
    ASSERT_TRUE(m.ExamineFile());
    EXPECT_EQ(m.Separator, TImportMapping::tsSemikolon);
    bool moved = false;
    EXPECT_EQ(m.Next(moved), QString());
    ASSERT_TRUE(moved);
    ASSERT_GE(m.Sources().size(), 4u);
    EXPECT_EQ(m.Sources()[1].Name, QStringLiteral("MESS_DATUM"));
    // The headings of this file do not match the target names, so the fields are assigned by hand:
    // source 1 holds the dates and goes to target 0, source 3 holds the depths and goes to target
    // 1.
    ASSERT_TRUE(m.AssignSource(1, 0));
    ASSERT_TRUE(m.AssignSource(3, 1));
    EXPECT_EQ(m.Next(moved), QString());
    ASSERT_EQ(m.Page(), TImportMapping::pgAusfuehren);
    EXPECT_EQ(m.RecordCount(), 12);
    TImportParameter p;
    p.AddField("Datum", true);
    p.AddField(QString::fromUtf8("Niederschlagshöhe"), true);
    m.Apply(p);

    // The columns are passed on as raw text; turning dates and depths into days and numbers
    // happens only here. The start day 0 does not matter because the records have dates.
    const TDailyImportResult r = BuildDailyImport(*p.GetFieldValues(0), *p.GetFieldValues(1), 0);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Records, 12);
    EXPECT_EQ(DayNumberToDate(r.Von), QDate(1947, 1, 1));
    EXPECT_EQ(DayNumberToDate(r.Bis), QDate(1947, 1, 12));
    // One value per day from 1 January, so the position gives the date: the marks at positions 3,
    // 4, 5 and 9, counted from 0, are 4, 5, 6 and 10 January. These are the four missing days
    // reported below.
    EXPECT_EQ(r.Values, (QStringList{"0.000", "2.400", "12.700", "-1.000", "-1.000", "-1.000", "0.300", "0.000",
                                     "5.100", "-1.000", "1.000", "0.000"}));
    EXPECT_EQ(r.Missing, 4);
    EXPECT_EQ(r.Meldungen, QStringList{QStringLiteral("4 Tage ohne Messwert (erster 04.01.1947, letzter "
                                                      "10.01.1947) wurden als fehlende Tage übernommen.")});
}

TEST_F(ImportMappingTest, ARequestWithAFileDetectsItsFormat)
{
    TImportMapping m;
    TImportParameter p;
    p.FileName = Write("t.txt", "a\tb\r\n1\t2\r\n");
    // Setting a request that already names a file takes over the name and detects the format at
    // once, so the tab is known without a call to ExamineFile.
    m.SetRequest(p);
    EXPECT_EQ(m.FileName, p.FileName);
    EXPECT_EQ(m.Separator, TImportMapping::tsTab);
}

} // namespace
