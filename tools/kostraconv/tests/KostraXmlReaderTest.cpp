// The table reader hands KOSTRA XML to the built conversion program and reads its output.

#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uStdMeldungRecorder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. When the file cannot
// be opened the test is marked failed and goes on with an empty string.
QString Fixture(const char *Name)
{
    QFile f(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

class KostraXmlReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is saved here and put back in
        // TearDown; otherwise the German setting would reach tests that run later.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
    TStdMeldungRecorder m_view;
};

TEST_F(KostraXmlReaderTest, ConvertsThroughTheProgram)
{
    TKOSTABReader r;
    r.ConverterProgram = QStringLiteral(OB_BIN_DIR "/obnimbo");
    const QString xml = Fixture("kostra_klein.xml");
    // the period 5 exists only for 10 min: the columns differ in length
    EXPECT_EQ(r.ParseAutoDetect(xml), 2);
    // A refused table must leave no return periods behind.
    EXPECT_EQ(r.GetReturnPeriodCount(), 0);
}

TEST_F(KostraXmlReaderTest, CompleteTableIsTaken)
{
    TKOSTABReader r;
    r.ConverterProgram = QStringLiteral(OB_BIN_DIR "/obnimbo");
    // Two durations with the same two periods each, so the columns have equal length and the table
    // is accepted, unlike in the test above.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><kostra><bemerkung>Tabelle</bemerkung><ortsname>Köln</ortsname>"
        "<kostra-datenquelle>DWD</kostra-datenquelle>"
        "<d dauer=\"5\"><t a=\"1\"><hn>5,6</hn><rn>186,7</rn></t><t a=\"2\"><hn>7,1</hn>"
        "<rn>236,7</rn></t></d>"
        "<d dauer=\"10\"><t a=\"1\"><hn>8,7</hn><rn>145,0</rn></t><t a=\"2\"><hn>10,9</hn>"
        "<rn>181,7</rn></t></d></kostra>");
    r.Buffer = QStringList{"vorher"};
    ASSERT_EQ(r.ParseAutoDetect(xml), 0) << r.LastError.toStdString();
    EXPECT_EQ(r.TableKind, 2);
    EXPECT_EQ(r.Titel, "Tabelle");
    // The umlaut of "Köln" arrives written out as "oe".
    EXPECT_EQ(r.Ortsdaten, "Koeln");
    EXPECT_EQ(r.Datenquelle, " DWD");
    ASSERT_EQ(r.GetReturnPeriodCount(), 2);
    double h = 0, n = 0;
    // Duration 10 and period 2 select the last entry of the XML; its "10,9" and "181,7" must
    // arrive as numbers in spite of the decimal comma.
    ASSERT_TRUE(r.GetTableValues(10, h, n, 2));
    EXPECT_DOUBLE_EQ(h, 10.9);
    EXPECT_DOUBLE_EQ(n, 181.7);
    // the table's text follows what the buffer held
    EXPECT_EQ(r.Buffer.first(), "vorher");
    EXPECT_GT(r.Buffer.size(), 10);
}

TEST_F(KostraXmlReaderTest, FailedConversionGivesFour)
{
    TKOSTABReader r;
    r.ConverterProgram = QStringLiteral(OB_BIN_DIR "/obnimbo");
    EXPECT_EQ(r.ParseAutoDetect(Fixture("kostra_kaputt.xml")), 4);
    // the user reads German and the position; the parser's English stays in the log
    EXPECT_TRUE(r.LastError.startsWith("Die KOSTRA-XML-Datei ist fehlerhaft")) << r.LastError.toStdString();
    EXPECT_TRUE(r.LastError.contains("(Zeile ")) << r.LastError.toStdString();
    EXPECT_FALSE(r.LastError.contains("Error")) << r.LastError.toStdString();
    // an upper-case declaration is taken as XML too (and goes to the converter, not the text
    // parser, which would answer 1)
    EXPECT_EQ(r.ParseAutoDetect(QStringLiteral("<?XML version=\"1.0\"?><k/>")), 4);
    EXPECT_TRUE(r.LastError.startsWith("Die KOSTRA-XML-Datei ist fehlerhaft")) << r.LastError.toStdString();
}

TEST_F(KostraXmlReaderTest, MissingProgramGivesTenAndOneMessage)
{
    QTemporaryDir dir;
    TKOSTABReader r;
    // The temporary directory is new and empty, so no program exists at this path.
    r.ConverterProgram = dir.filePath("obnimbo");
    EXPECT_EQ(r.ParseAutoDetect(QStringLiteral("<?xml version=\"1.0\"?><k/>")), 10);
    // ASSERT, since Last() below needs an entry.
    ASSERT_EQ(m_view.Count(), 1);
    EXPECT_EQ(m_view.Last().Caption, "KOSTRA-XML von NIMBO");
}

TEST_F(KostraXmlReaderTest, HangingProgramIsStoppedAfterTheTimeLimit)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("langsam.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // exec replaces the shell with sleep, so stopping the process started by the reader ends the
    // sleep too and leaves no child running. The 30 seconds are far beyond the limit of 500 ms set
    // below.
    f.write("#!/bin/sh\nexec sleep 30\n");
    // Closed before it is run: the text must be flushed to disk, and Linux refuses to execute a
    // file that is still open for writing.
    f.close();
    // A newly created file has no execute permission.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    TKOSTABReader r;
    r.ConverterProgram = script;
    r.ConverterTimeoutMs = 500;
    EXPECT_EQ(r.ParseAutoDetect(QStringLiteral("<?xml version=\"1.0\"?><k/>")), 4);
    EXPECT_TRUE(r.LastError.contains("nicht innerhalb")) << r.LastError.toStdString();
    EXPECT_EQ(m_view.Count(), 1);
}

} // namespace
