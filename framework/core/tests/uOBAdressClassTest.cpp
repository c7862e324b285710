/*
 * Checks how address components compose text blocks from their single fields and how they travel
 * through a binary stream. The compose tests copy a table row into a component, call one compose
 * method and compare the whole text, line ends included. The stream tests build records by hand
 * from hex bytes and length-prefixed strings, so a change of field order or encoding shows up as a
 * byte difference. Loading starts at the buffer's current position, which the round trip sets back
 * itself after writing.
 */
#include "uOBAdressClass.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray H(const char *Hex)
{
    // Blanks only group the digits for reading: "54 50" becomes the two bytes 0x54 and 0x50.
    return QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
}

QByteArray S(const QByteArray &Bytes)
{
    // The length must fit into one byte, so texts stay below 256 bytes. It counts bytes, not
    // characters: S("Herr") is 04 followed by four letters.
    return char(Bytes.size()) + Bytes;
}

// Rows fill the members by position, so the order here must match the order of the values in the
// braces.
struct Adresse
{
    const char *Zusatz, *Anrede, *Vorname, *Name, *Strasse, *PLZ, *Ort, *Land;
};

void Fill(TKlient &k, const Adresse &a)
{
    k.Zusatz = QString::fromUtf8(a.Zusatz);
    k.Anrede = QString::fromUtf8(a.Anrede);
    k.Vorname = QString::fromUtf8(a.Vorname);
    k.SetName(QString::fromUtf8(a.Name));
    k.Strasse = QString::fromUtf8(a.Strasse);
    k.PLZ = QString::fromUtf8(a.PLZ);
    k.Ort = QString::fromUtf8(a.Ort);
    k.Land = QString::fromUtf8(a.Land);
}

} // namespace

TEST(AdressClass, BauherrBlockFromTheFields)
{
    struct Case
    {
        Adresse a;
        const char *expected;
    };
    // Codes work in lower case and with blanks around them: "ch" gives Schweiz, " a " gives
    // Österreich. D, an empty code and the unlisted DK add no country line. Empty lines at the
    // start and end of the block are dropped, which is why a lone town yields one line.
    const std::vector<Case> cases = {
        {{"Bauabteilung", "Herr", "Hans", "Müller", "Hauptstr. 1", "12345", "Musterstadt", "ch"},
         "Bauabteilung\r\nHerr Hans Müller\r\nHauptstr. 1\r\n12345 Musterstadt\r\nSchweiz\r\n"},
        {{"", "Herr", "Hans", "Müller", "Hauptstr. 1", "12345", "Musterstadt", "D"},
         "Herr Hans Müller\r\nHauptstr. 1\r\n12345 Musterstadt\r\n"},
        {{"", "Frau", "", "Schmidt", "Weg 2", "54321", "Dorf", ""},
         "Frau  Schmidt\r\nWeg 2\r\n54321 Dorf\r\n"}, // a missing first name leaves two blanks
        {{"", "Herr", "Hans", "Müller", "", "12345", "Musterstadt", " a "},
         "Herr Hans Müller\r\n\r\n12345 Musterstadt\r\nÖsterreich\r\n"}, // inner empty line stays
        {{"", "", "", "", "", "", "Musterstadt", ""}, "Musterstadt\r\n"},
        {{"", "", "", "", "", "", "", ""}, ""},
        {{"", "", "", "", "", "", "", "B"}, "Belgien\r\n"},
        {{"", "", "", "", "", "", "", "f"}, "Frankreich\r\n"},
        {{"", "", "", "", "", "", "", "I"}, "Italien\r\n"},
        {{"", "", "", "", "", "", "", "L"}, "Luxemburg\r\n"},
        {{"", "", "", "", "", "", "", "nl"}, "Niederlande\r\n"},
        {{"", "", "", "", "", "", "", "DK"}, ""},
    };
    for (const auto &c : cases) {
        TKlient k;
        Fill(k, c.a);
        k.ComposeBauherr();
        EXPECT_EQ(k.Bauherr.toStdString(), std::string(c.expected)) << c.a.Land << "/" << c.a.Name;
    }
}

TEST(AdressClass, AddressTextHasSixTrimmedLines)
{
    TFachFirma f;
    f.SetName(QStringLiteral("Muster GmbH"));
    f.Ort = QStringLiteral("Berlin");
    f.ComposeAddressText();
    EXPECT_EQ(f.GetName().toStdString(), "Muster GmbH\r\n\r\n\r\nBerlin\r\n\r\n");

    TFachFirma g;
    Fill(g, {"Planung", "Herr", "Karl", "Kanal", "Am Bach 3", "10115", "Berlin", "D"});
    g.Telefon = QStringLiteral("030 1");
    g.Email = QStringLiteral("k@example.org");
    g.URL = QStringLiteral("example.org");
    g.ComposeAddressText();
    // Here the person comes before Zusatz, the country stays a bare code in front of the postal
    // code, and mail and web address share the last line.
    EXPECT_EQ(g.GetName().toStdString(), "Herr Karl Kanal\r\nPlanung\r\nAm Bach 3\r\nD 10115 Berlin\r\n"
                                         "030 1\r\nk@example.org example.org");
}

TEST(AdressClass, RecordHoldsOnlyFilledFieldsInPublishedOrder)
{
    TKlient k;
    // Bauherr is set first but expected last in the record, so the order cannot come from the
    // assignments.
    k.Bauherr = QStringLiteral("B");
    k.SetName(QString::fromUtf8("Müller"));
    k.Anrede = QStringLiteral("Herr");
    k.Bemerkung = QStringList{QStringLiteral("a")};
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteComponentRecord(k, buf).Ok);
    // The first four bytes are the ASCII signature TPF0, followed by the class name and an empty
    // component name. A string value follows the type byte 06; a list opens with 01 and closes
    // with 00. The umlaut is the single byte FC, so "Müller" has length 6. The closing 00 00 ends
    // the properties and then the children.
    const QByteArray expected = H("54 50 46 30") + S("TKlient") + H("00")       //
                                + S("Anrede") + H("06") + S("Herr")             //
                                + S("Name") + H("06") + S("M\xFCller")          //
                                + S("Bemerkung.Strings") + H("01 06 01 61 00")  //
                                + S("Bauherr") + H("06") + S("B") + H("00 00");
    EXPECT_EQ(buf.data().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_TRUE(k.ComponentName().isEmpty());

    // Appended behind what the stream already holds, whatever the position.
    buf.seek(0);
    TFachFirma f;
    ASSERT_TRUE(WriteComponentRecord(f, buf).Ok);
    // With no field filled, nothing stands between the empty component name and the two end marks.
    EXPECT_EQ(buf.data().mid(expected.size()), H("54 50 46 30") + S("TFachFirma") + H("00 00 00"));

    buf.seek(0);
    TFachFirma back;
    // The record has no Intern entry, so this value must survive the loading.
    back.Intern = QStringList{QStringLiteral("bleibt")};
    // The record names TKlient but is loaded into a TFachFirma: the stored class name does not
    // have to match.
    ASSERT_TRUE(back.LoadFromStream(buf).Ok);
    EXPECT_EQ(back.Anrede, QStringLiteral("Herr"));
    EXPECT_EQ(back.GetName(), QString::fromUtf8("Müller"));
    EXPECT_EQ(back.Bemerkung, QStringList{QStringLiteral("a")});
    EXPECT_EQ(back.Intern, QStringList{QStringLiteral("bleibt")});
    EXPECT_EQ(back.Bauherr, QStringLiteral("B")); // a stored block stays unchanged
    // Loading stops exactly behind its own record. The next load relies on this, as it reads the
    // second record without a seek.
    EXPECT_EQ(buf.pos(), expected.size());
    TKlient second;
    second.Bauherr = QStringLiteral("alt");
    ASSERT_TRUE(second.LoadFromStream(buf).Ok);
    EXPECT_EQ(second.Bauherr, QStringLiteral("alt"));
}

TEST(AdressClass, BlankBlockIsComposedAfterLoading)
{
    // The stored Bauherr consists of two blanks, which counts as empty, so the block is composed
    // from the other fields. A block with real text, like "B" in the round trip, is left alone.
    const QByteArray record = H("54 50 46 30") + S("TKlient") + H("00")     //
                              + S("Name") + H("06") + S("Meier")            //
                              + S("Ort") + H("06") + S("Bonn")              //
                              + S("Land") + H("06") + S("L")                //
                              + S("Bauherr") + H("06") + S("  ") + H("00 00");
    QBuffer buf;
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    TKlient k;
    ASSERT_TRUE(k.LoadFromStream(buf).Ok);
    // Inner lines keep their blanks: no street gives an empty line, no postal code a leading blank.
    EXPECT_EQ(k.Bauherr.toStdString(), "Meier\r\n\r\n Bonn\r\nLuxemburg\r\n");
}

TEST(AdressClass, DamagedRecordGivesTheReadError)
{
    // The bytes 02 05 hold the small integer 5 where Ort needs a string, so reading fails at this
    // property and the message names class and property.
    const QByteArray record = H("54 50 46 30") + S("TKlient") + H("00") + S("Ort") + H("02 05 00 00");
    QBuffer buf;
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    TKlient k;
    const TStreamResult r = k.LoadFromStream(buf);
    EXPECT_EQ(r.Error.toStdString(), "Fehler beim Lesen von TKlient.Ort: Ungültiger Wert der Eigenschaft");
    EXPECT_TRUE(k.Bauherr.isEmpty()); // no after-loading step on failure
}
