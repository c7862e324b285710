// Number and text forms of printed values.

#include "PrintTestSupport.h"

#include "uOB5PrintFormat.h"

// Pins the text forms of printed values with tables of edge cases: fixed and scientific numbers,
// joined and prefixed texts, and the escaping of user text for rich text. The functions are called
// directly, without a report or printer.
TEST(PrintFormat, FixedAndScientificAtTheirEdges)
{
    TDeutscheZahlen de;
    const struct
    {
        double Wert;
        // P limits the significant digits and is applied before the D decimals: 99999.4 with 5 and
        // 1 is first cut to 99999 and then written as "99999,0".
        int P, D;
        const char *Text;
    } fest[] = {
        {123.456789, 5, 4, "123,4600"},  // reduced to 5 digits, then 4 decimals
        {0.0, 8, 3, "0,000"},
        {-0.0004, 8, 3, "0,000"},        // no "-0,000"
        {2.5, 8, 0, "3"},                // halves away from zero
        {99999.4, 5, 1, "99999,0"},
        {123456.0, 5, 1, "1,2346E5"},    // more digits before the separator than p: scientific
        {1234.5678, 8, 1, "1234,6"},
        {-12.345, 8, 2, "-12,35"},
        {1.0 / 3.0, 5, 3, "0,333"},
    };
    for (const auto &c : fest)
        EXPECT_EQ(FormatF(c.Wert, c.P, c.D), QString::fromUtf8(c.Text)) << c.Wert << " F(" << c.P << "," << c.D << ")";

    const struct
    {
        double Wert;
        // P digits leave P-1 behind the comma, and D from 1 to 3 is the least number of exponent
        // digits, so 2 gives "E-05".
        int P, D;
        const char *Text;
    } wiss[] = {
        {0.00001, 5, 1, "1,0000E-5"},
        {0.00001, 5, 2, "1,0000E-05"},
        {0.00001, 5, 3, "1,0000E-005"},
        {0.00001, 5, 4, "1,0000E-5"},     // 4 or more: no leading zeros
        {2e-5, 5, 1, "2,0000E-5"},
        {12345.0, 5, 1, "1,2345E+4"},
        {300.0, 5, 0, "3,0000E+2"},
        {0.0, 5, 1, "0,0000E+0"},
        {-1.5e-7, 8, 7, "-1,5000000E-7"},
        {1e-12, 5, 2, "1,0000E-12"},
    };
    for (const auto &c : wiss)
        EXPECT_EQ(FormatE(c.Wert, c.P, c.D), QString::fromUtf8(c.Text)) << c.Wert << " E(" << c.P << "," << c.D << ")";
}

TEST(PrintFormat, JoinAndPrefix)
{
    EXPECT_EQ(JoinText("Herr", "Muster"), "Herr Muster");
    EXPECT_EQ(JoinText("  ", "Muster"), "Muster");
    EXPECT_EQ(JoinText("", ""), "");
    // An empty second part still leaves the blank behind the first, whereas a blank first part is
    // dropped with its separator.
    EXPECT_EQ(JoinText("12345", ""), "12345 ");
    EXPECT_EQ(PrefixText("Tel.:", "0123"), "Tel.: 0123");
    EXPECT_EQ(PrefixText("Tel.:", " "), "");
}

TEST(PrintFormat, UserTextsAreEscapedForRichText)
{
    EXPECT_EQ(RtfEscape("a\\b{c}d"), "a\\\\b\\{c\\}d");
    // The character's decimal code is followed by "?", the substitute for readers without Unicode
    // support.
    EXPECT_EQ(RtfEscape(QString::fromUtf8("Straße")), "Stra\\u223?e");
    EXPECT_EQ(RtfEscape(QString::fromUtf8("€")), "\\u8364?");
    EXPECT_EQ(RtfEscape("Zeile 1\r\nZeile 2"), "Zeile 1\\par\r\nZeile 2");
    // Control words a user might type stay text.
    EXPECT_EQ(RtfEscape("\\page"), "\\\\page");
    // With true, blank text still yields an empty paragraph; text with content gets no extra
    // paragraph mark.
    EXPECT_EQ(RtfParagraphs("", true), "\\par\r\n");
    EXPECT_EQ(RtfParagraphs("  ", true), "\\par\r\n");
    EXPECT_EQ(RtfParagraphs("a\r\nb", false), "a\\par\r\nb");
    EXPECT_EQ(RtfParagraphs("{x}", true), "\\{x\\}");
}
