/*
 * Checks the conversion at two levels: ConvertKostraXml on decoded text for exact rows, error
 * lines and umlauts, and the whole run, through RunNimbo in the test process or as the obnimbo
 * executable for its exit code. ReadFixture supplies input bytes and ReadOutput turns a written
 * file back into lines. Fixtures are looked up under OB_TEST_DATA and the executable under
 * OB_BIN_DIR, two string macros the build has to define. Apart from the blank-name case, outputs
 * go into a QTemporaryDir that disappears with its test.
 */
#include "uNimboConvert.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is recorded as a test failure without ending the test, so the
// caller goes on with empty bytes.
QByteArray ReadFixture(const char *Name)
{
    QFile f(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
    return f.readAll();
}

QStringList ReadOutput(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last line written also ends in a line break, so the split leaves one empty piece at the
    // end; kept, it would make the count 20 instead of 19.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(NimboConvert, SmallTableGivesHeaderPeriodsAndRows)
{
    const QString xml = ReplaceUmlauts(DecodeNimboInput(ReadFixture("kostra_klein.xml")));
    const TNimboResult r = ConvertKostraXml(xml);
    ASSERT_TRUE(r.Ok);
    const QStringList lines = r.OutputLines();
    // Four head lines, eleven dashes and the period line make 16; each of the three durations adds
    // one.
    ASSERT_EQ(lines.size(), 16 + 3);
    EXPECT_EQ(lines[0], "ok");
    // remark texts trimmed and joined without separator; lower-case umlauts replaced
    EXPECT_EQ(lines[1], "Starkniederschlagshoehenfuer Überwasser");
    EXPECT_EQ(lines[2], "Muenster Überwasser");
    EXPECT_EQ(lines[3], " KOSTRA-DWD 2010R 1951 - 2010");
    for (int i = 4; i < 15; ++i)
        EXPECT_EQ(lines[i], "-") << i;
    // the period 5 first appears in the second duration and is listed where it first occurs
    EXPECT_EQ(lines[15], "1~|~100~|~5");
    // Each value is followed by "-|-", so a period's block ends with it and the "~|~" before the
    // next period follows directly.
    EXPECT_EQ(lines[16], "1-|-5-|-5.6-|-186.7-|-~|~100-|-5-|-15.1-|-503.3-|-");
    EXPECT_EQ(lines[17],
              "1-|-10-|-8.7-|-145.0-|-~|~5-|-10-|-12.9-|-215.0-|-~|~100-|-10-|-23.4-|-390.0-|-");
    EXPECT_EQ(lines[18], "1-|-15-|-10.6-|-117.8-|-~|~100-|-15-|-29.2-|-324.4-|-");
}

TEST(NimboConvert, ValuesOfOnePeriodDoNotCarryOver)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><k><d dauer=\"5\"><t a=\"1\"><hn>5,6</hn><rn>186,7</rn></t>"
        "<t a=\"2\"><hn>7,0</hn></t><t a=\"5\"></t></d></k>");
    const TNimboResult r = ConvertKostraXml(xml);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Zeilen.size(), 1);
    // The missing rn of period 2 leaves nothing between two separators, hence "7,0-|--|-". Decimal
    // commas pass through unchanged.
    EXPECT_EQ(r.Zeilen[0],
              "1-|-5-|-5,6-|-186,7-|-~|~2-|-5-|-7,0-|--|-~|~5-|-5-|--|--|-");
}

TEST(NimboConvert, MalformedDocumentKeepsItsErrorLine)
{
    const QString xml = DecodeNimboInput(ReadFixture("kostra_kaputt.xml"));
    const TNimboResult r = ConvertKostraXml(xml);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Status.startsWith("[Fatal Error] ")) << r.Status.toStdString();
    EXPECT_TRUE(r.Status.contains(" Line 5 Column ")) << r.Status.toStdString();
    // what was gathered before the error is still written
    EXPECT_EQ(r.OutputLines().at(2), "Bonn");
    EXPECT_NE(r.OutputLines().at(0), "ok");
}

TEST(NimboConvert, TruncatedDocumentIsNeverOk)
{
    const TNimboResult r =
        ConvertKostraXml(QStringLiteral("<?xml version=\"1.0\"?>\n<k>\n<d dauer=\"5\">"));
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Status, "ok");
    EXPECT_TRUE(r.Status.contains(" Line ")) << r.Status.toStdString();
}

TEST(NimboConvert, Windows1252InputIsDecoded)
{
    // The byte 0xF6 cannot occur in UTF-8, which forces the fallback. The literal is split after
    // \xdf because the e behind it would be read as one more hex digit.
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><k><ortsname>K\xf6ln "
                       "\xc4rzteh\xe4user Stra\xdf" "e</ortsname></k>";
    const TNimboResult r = ConvertKostraXml(ReplaceUmlauts(DecodeNimboInput(bytes)));
    ASSERT_TRUE(r.Ok) << r.Status.toStdString();
    EXPECT_EQ(r.Ortsname, QString::fromUtf8("Koeln Ärztehaeuser Strasse"));
}

TEST(NimboProgram, ConvertsAFixtureFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("aus.txt");
    QProcess p;
    p.start(QStringLiteral(OB_BIN_DIR "/obnimbo"),
            {QStringLiteral(OB_TEST_DATA "/kostra_klein.xml"), out});
    ASSERT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    // An exit code has a meaning only after a normal exit, so this is checked first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList lines = ReadOutput(out);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[2], "Muenster Überwasser");
    EXPECT_EQ(lines[15], "1~|~100~|~5");
}

TEST(NimboProgram, FailedConversionOrUnwritableOutputEndsWithExitCodeOne)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("kaputt.xml");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The d element stays open, so the parser runs into the end of the document.
        f.write("<?xml version=\"1.0\"?>\n<kostra><ortsname>Ort</ortsname>\n<d dauer=\"5\">");
    }
    const struct
    {
        const char *Name;
        QString In, Out;
        const char *Failure; // the beginning of the German reason
    } cases[] = {
        {"fehlerhaftes XML", broken, dir.filePath("aus1.txt"),
         "Die KOSTRA-Tabelle konnte nicht umgewandelt werden: Die XML-Datei ist fehlerhaft (Zeile "},
        {"Ausgabe nicht schreibbar", QStringLiteral(OB_TEST_DATA "/kostra_klein.xml"),
         dir.filePath("fehlt/aus2.txt"), "Die Ausgabedatei "},
        {"Eingabe fehlt", dir.filePath("fehlt.xml"), dir.filePath("aus3.txt"), "\"infile\"-Datei "},
    };
    // Each case runs twice: in this process to read the reason, then as the executable to see exit
    // code 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QString failure;
        RunNimbo(c.In, c.Out, {}, &failure);
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.Failure))) << failure.toStdString();
        QProcess p;
        p.start(QStringLiteral(OB_BIN_DIR "/obnimbo"), {c.In, c.Out});
        ASSERT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
    }
    // The preset text shows that a successful run empties the variable instead of leaving it
    // alone.
    QString failure = QStringLiteral("alt");
    RunNimbo(QStringLiteral(OB_TEST_DATA "/kostra_klein.xml"), dir.filePath("gut.txt"), {}, &failure);
    EXPECT_TRUE(failure.isEmpty());
}

TEST(NimboProgram, MissingInputIsReportedInTheOutput)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("aus.txt");
    const QString missing = dir.filePath("gibtsnicht.xml");
    RunNimbo(missing, out);
    const QStringList lines = ReadOutput(out);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "\"infile\"-Datei " + missing + " existiert nicht");
}

TEST(NimboProgram, BlankOutputNameWritesBesideTheWorkingCopy)
{
    const QString out = RunNimbo(QStringLiteral(OB_TEST_DATA "/kostra_klein.xml"), QString());
    ASSERT_TRUE(out.endsWith(".out")) << out.toStdString();
    // Both sides pass through QFileInfo, so the folders are compared in the same form.
    EXPECT_EQ(QFileInfo(out).path(), QFileInfo(QDir::tempPath() + "/x").path());
    EXPECT_TRUE(QFileInfo(out).fileName().startsWith("OB"));
    const QStringList lines = ReadOutput(out);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "ok");
    // Only the working copy removes itself; the .out file would stay in the temp folder.
    QFile::remove(out);
}

} // namespace
