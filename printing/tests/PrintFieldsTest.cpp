// The catalogue of print fields.

#include "uOB5PrintFields.h"

#include <gtest/gtest.h>

#include <set>

TEST(PrintFields, DesignerListHasEveryFieldAndExportAllButTheDescription)
{
    const auto designer = GetFieldList(false);
    const auto exportListe = GetFieldList(true);
    EXPECT_EQ(designer.size(), 466);
    EXPECT_EQ(exportListe.size(), 465);
    // 466 distinct ids whose lowest is 30001 and highest is 30466 leave no gap, since 30466 -
    // 30001 + 1 = 466. A new field therefore takes the next number and moves these limits.
    std::set<int> ids;
    for (const auto &z : designer)
        ids.insert(z.Id);
    EXPECT_EQ(ids.size(), 466u);
    EXPECT_EQ(*ids.begin(), 30001);
    EXPECT_EQ(*ids.rbegin(), 30466);
    for (const auto &z : exportListe)
        EXPECT_NE(z.Id, 30110);
}

TEST(PrintFields, CaptionsAsTheDesignerShowsThem)
{
    EXPECT_EQ(PrintFieldCaption(30014), "Projekt: Datum");
    EXPECT_EQ(PrintFieldEntry(30014), "Projekt: Datum;Datum");
    EXPECT_EQ(PrintFieldCaption(30001), "<Textfeld>");
    EXPECT_EQ(PrintFieldCaption(30079), "Versickerung: Durchlässigkeitsbeiwert kf [m/s]");
    EXPECT_EQ(PrintFieldCaption(30398), "UFN-1986: V      ");   // padded captions keep their blanks
    EXPECT_EQ(PrintFieldCaption(30466), "Versickerungsgrafik Formelzeichen");
    // Ids just outside the catalogue, one below the first and one above the last, give an empty
    // caption.
    EXPECT_EQ(PrintFieldCaption(30000), "");
    EXPECT_EQ(PrintFieldCaption(30467), "");

    const auto liste = GetFieldList(false);
    int bauherr = 0;
    std::set<int> bauherrIds;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (liste[i].Caption == "Projekt: Bauherr") {
            ++bauherr;
            bauherrIds.insert(liste[i].Id);
        }
        // Only the first letters are compared, so the order of captions that share a first letter
        // is not checked here.
        if (i > 0) { // sorted, letter case ignored
            EXPECT_LE(liste[i - 1].Caption.toLower().left(1), liste[i].Caption.toLower().left(1))
                << liste[i - 1].Caption.toStdString() << " / " << liste[i].Caption.toStdString();
        }
    }
    EXPECT_EQ(bauherr, 2);
    EXPECT_EQ(bauherrIds, (std::set<int>{30446, 30447}));
}

TEST(PrintFields, ExportHeaderText)
{
    EXPECT_EQ(ExportHeaderText("Projekt: Datum"), "Projekt__Datum");
    // The colon, the blanks, the brackets and the superscript two each become one underscore: " ("
    // gives two and "²)" gives two more, with the m between them.
    EXPECT_EQ(ExportHeaderText("Einheit: Quadratmeter (m²)"), "Einheit__Quadratmeter__m__");
    // Umlauts, ß, slash, semicolon and double quotes pass unchanged.
    EXPECT_EQ(ExportHeaderText(QString::fromUtf8("Straße/Öl;\"x\"")), QString::fromUtf8("Straße/Öl;\"x\""));
    EXPECT_EQ(ExportHeaderText("Versickerung: Bemessungsregenspende rT(n) [l/s*ha]"),
              "Versickerung__Bemessungsregenspende_rT_n___l/s_ha_");
}
