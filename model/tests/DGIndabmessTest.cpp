// Element lines of the crate and tunnel tables, reading a table file, and the trench size that a
// number of elements needs (worked by hand: 3 x 0,8 m = 2,40 m; 2 x 0,66 m = 1,32 m).

#include "uDGIndabmess.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class GermanLocale : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

struct TLineCase
{
    const char *Line;
    int Id;
    const char *Bezeichner;
    double Laenge, Breite, Hoehe, SK;
    const char *Formular;
};

} // namespace

class DGIndabmessLine : public GermanLocale, public ::testing::WithParamInterface<TLineCase>
{
};

TEST_P(DGIndabmessLine, ReadsTheFieldsInFileOrder)
{
    const TLineCase &c = GetParam();
    const TDGIndabmess e(QString::fromUtf8(c.Line));
    EXPECT_EQ(e.Id, c.Id);
    EXPECT_EQ(e.Bezeichner, QString::fromUtf8(c.Bezeichner));
    EXPECT_DOUBLE_EQ(e.Laenge, c.Laenge);
    EXPECT_DOUBLE_EQ(e.Breite, c.Breite);
    EXPECT_DOUBLE_EQ(e.Hoehe, c.Hoehe);
    EXPECT_DOUBLE_EQ(e.SK, c.SK);
    EXPECT_EQ(e.Formular, QString::fromUtf8(c.Formular));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DGIndabmessLine,
    ::testing::Values(
        TLineCase{"3=Block A~1,200~0,800~0,660~0,950~Sickerblock|eigen.OBV", 3, "Block A", 1.2, 0.8, 0.66, 0.95,
                  "Sickerblock|eigen.OBV"},
        // The editor on a system with a decimal point writes points; they read the same.
        TLineCase{"7=Block P~1.200~0.800~0.660~0.950", 7, "Block P", 1.2, 0.8, 0.66, 0.95, ""},
        TLineCase{"x=Ohne Nummer~1,000~1,000~1,000~0,900", 999, "Ohne Nummer", 1.0, 1.0, 1.0, 0.9, ""},
        TLineCase{"4=Nur Name", 4, "Nur Name", 0.0, 0.0, 0.0, 0.0, ""},
        TLineCase{"5=Kaputt~abc~~0,5~x", 5, "Kaputt", 0.0, 0.0, 0.5, 0.0, ""},
        // The entry for dimensions entered by hand is written without "=".
        TLineCase{"0~ - Individuell - ~0~0~0~0", 0, " - Individuell - ", 0.0, 0.0, 0.0, 0.0, ""}));

class DGIndabmessTable : public GermanLocale
{
};

TEST_F(DGIndabmessTable, CrateCatalogueStartsWithIndividuellAndSkipsComments)
{
    const std::vector<TDGIndabmess> t = LoadElementTable(QStringLiteral(OB_TEST_DATA "/Elemente_Tabelle.dat"), false);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Id, 0);
    EXPECT_EQ(t[0].Bezeichner, QStringLiteral(" - Individuell - "));
    EXPECT_EQ(t[0].Formular, DefaultElementFormular());
    EXPECT_EQ(t[1].Bezeichner, QStringLiteral("Block A"));
    EXPECT_EQ(t[1].Formular, DefaultElementFormular());
    // "//2=Block alt" is a comment; "x=" gives 999 and keeps its own sheets.
    EXPECT_EQ(t[2].Id, 999);
    EXPECT_EQ(t[2].Formular, QStringLiteral("Sickerblock|eigen.OBV"));
    EXPECT_DOUBLE_EQ(t[2].Hoehe, 0.42);
    EXPECT_EQ(t[3].Id, 3);
    EXPECT_DOUBLE_EQ(t[3].Laenge, 1.2);
    EXPECT_DOUBLE_EQ(t[3].Hoehe, 0.0);
    EXPECT_EQ(DefaultElementFormular(),
              QStringLiteral("Sickerblock|cubert.OBV;Versickerung/Auffangflächenliste|Vers-Auffangfl.OBV"));
}

TEST_F(DGIndabmessTable, TunnelTableHasNoIndividuellEntry)
{
    const std::vector<TDGIndabmess> t = LoadElementTable(QStringLiteral(OB_TEST_DATA "/Elemente_Tabelle.dat"), true);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Bezeichner, QStringLiteral("Block A"));
}

TEST_F(DGIndabmessTable, MissingFileLeavesOnlyIndividuell)
{
    const QString missing = QStringLiteral(OB_TEST_DATA "/fehlt.dat");
    ASSERT_EQ(LoadElementTable(missing, false).size(), 1u);
    EXPECT_TRUE(LoadElementTable(missing, true).empty());
}

TEST_F(DGIndabmessTable, RequiredTrenchSize)
{
    struct
    {
        const char *Neben, *Breite, *Ueber, *Hoehe, *WidthLine, *HeightLine;
    } cases[] = {
        {"3", "0,8", "2", "0,66", "Errechnete erforderliche Rigolenbreite: 2,40 m",
         "Errechnete erforderliche Rigolenhöhe: 1,32 m"},
        // Not a whole number counts as 1 element.
        {"3", "0,8", "abc", "0,66", "Errechnete erforderliche Rigolenbreite: 2,40 m",
         "Errechnete erforderliche Rigolenhöhe: 0,66 m"},
        {"", "1,2", "4", "0,35", "Errechnete erforderliche Rigolenbreite: 1,20 m",
         "Errechnete erforderliche Rigolenhöhe: 1,40 m"},
        // 12 x 0,8 = 9,6 m; 5 x 0,51 = 2,55 m.
        {"12", "0,800", "5", "0,510", "Errechnete erforderliche Rigolenbreite: 9,60 m",
         "Errechnete erforderliche Rigolenhöhe: 2,55 m"},
    };
    for (const auto &c : cases) {
        const QStringList lines = RequiredTrenchSizeLines(QString::fromUtf8(c.Neben), QString::fromUtf8(c.Breite),
                                                          QString::fromUtf8(c.Ueber), QString::fromUtf8(c.Hoehe));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QString::fromUtf8(c.WidthLine)) << c.Neben << " x " << c.Breite;
        EXPECT_EQ(lines[1], QString::fromUtf8(c.HeightLine)) << c.Ueber << " x " << c.Hoehe;
    }
}

// The element edits show a value with the digits the catalogue file holds (six decimals of a
// fraction): lengths with three decimals at least, the storage coefficient in percent with one.
TEST_F(DGIndabmessTable, EditTextsKeepTheCataloguesDigits)
{
    const struct
    {
        double Value;
        const char *Mass;
        const char *Prozent;
    } cases[] = {
        {0.95, "0,950", "95,0"},      {1.2, "1,200", "120,0"},       {0.1234, "0,1234", "12,34"},
        {0.0004, "0,0004", "0,04"},   {0.000001, "0,000001", "0,0001"}, {1.1234567, "1,123457", "112,3457"},
        {0.0000004, "0,000", "0,0"},  {12.5, "12,500", "1250,0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ElementMassText(c.Value), QString::fromUtf8(c.Mass));
        EXPECT_EQ(ElementSKProzentText(c.Value), QString::fromUtf8(c.Prozent));
    }
}

// The storage coefficient of an element: from 0,000001, the smallest the catalogue holds, to 1.
TEST(DGIndabmessSK, RangeIsTheCataloguesRange)
{
    const std::pair<double, bool> cases[] = {{0.95, true},  {1.0, true},         {0.000001, true},
                                             {0.0004, true}, {0.0000004, false},  {0.0, false},
                                             {-0.1, false},  {1.0000001, false},  {1.5, false}};
    for (const auto &[sk, valid] : cases)
        EXPECT_EQ(IsValidElementSK(sk), valid) << sk;
}
