#include "Utanlage.h"
#include "uATVDVWKM153.h"
#include "uCustomVersickerung.h"
#include "uDach.h"
#include "uM153Rules.h"
#include "uVersickerungItem.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
class TM153RulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    // A design with one linked area of load points F, air points L and water points G, and the
    // passage value of a first measure (0: none).
    TATVDVWKM153 Bewertung(TProjekt &P, int F, int L, int G, double D1)
    {
        TVersickerungItem *v = P.AktiveVariante();
        TDach *d = P.AddDach();
        d->Flache = 100;
        d->FlaechenbelastungsPunkte = F;
        v->AddDach(d);
        v->LuftPunkte = L;
        v->GewaesserPunkte = G;
        if (D1 > 0) {
            v->BehandlungsText1 = QStringLiteral("D1 Versickerung");
            v->BehandlungsPunkte1 = D1;
        }
        return TATVDVWKM153(v);
    }
    QLocale m_locale;
};
} // namespace

TEST_F(TM153RulesTest, EvaluationLinesFromHandValues)
{
    // B = L + F for a single area; Dmax = G / B; E = B * D.
    {
        TProjekt p;
        const TM153Auswertung a = EvaluateM153Lines(Bewertung(p, 7, 1, 10, 0), false);
        ASSERT_EQ(a.Flags, 0);
        EXPECT_EQ(a.Lines, (QStringList{QStringLiteral("--- Regenwasserbehandlung:"),
                                        QStringLiteral("Gewässerpunkte G=10,00"),
                                        QStringLiteral("Abflussbelastung B=8,00"),
                                        QStringLiteral("vorhandener Durchgangswert D=1,00"),
                                        QStringLiteral("maximal zulässiger Durchgangswert Dmax, [G/B]=1,25"),
                                        QStringLiteral("vorhandener Emissionswert E, [B*D]=8,00"),
                                        QStringLiteral("Eine weitere Regenwasserbehandlung ist nicht erforderlich, [B <~ G]")}));
    }
    {
        TProjekt p;
        const TM153Auswertung a = EvaluateM153Lines(Bewertung(p, 12, 1, 10, 0.5), true);
        ASSERT_EQ(a.Flags, 0);
        EXPECT_EQ(a.Lines.first(), QStringLiteral("Gewässerpunkte G=10,00"));
        EXPECT_TRUE(a.Lines.contains(QStringLiteral("maximal zulässiger Durchgangswert Dmax, [G/B]=0,77")));
        EXPECT_TRUE(a.Lines.contains(QStringLiteral("vorhandener Emissionswert E, [B*D]=6,50")));
        EXPECT_EQ(a.Lines.mid(a.Lines.size() - 2),
                  (QStringList{QStringLiteral("Eine Regenwasserbehandlung ist erforderlich, [B > G]"),
                               QStringLiteral("Die angegebene Regenwasserbehandlung ist ausreichend.")}));
    }
    {
        // B = 27, D = 0.45: E = 12.15 > G = 10.
        TProjekt p;
        const TM153Auswertung a = EvaluateM153Lines(Bewertung(p, 19, 8, 10, 0.45), true);
        ASSERT_EQ(a.Flags, 0);
        EXPECT_EQ(a.Lines.last(), QStringLiteral("Die angegebene Regenwasserbehandlung ist nicht ausreichend."));
    }
}

TEST_F(TM153RulesTest, IncompleteInputsGiveNoLinesButTheirNames)
{
    {
        // B > G without any measure: treatment measures are missing.
        TProjekt p;
        const TM153Auswertung a = EvaluateM153Lines(Bewertung(p, 12, 1, 10, 0), true);
        EXPECT_EQ(a.Flags, int(TATVDVWKM153::FehlerBehandlung));
        EXPECT_TRUE(a.Lines.isEmpty());
        EXPECT_EQ(a.FehlerText, QStringLiteral("Behandlungsmaßnahmen"));
    }
    {
        // No water body points and an area without load points.
        TProjekt p;
        const TM153Auswertung a = EvaluateM153Lines(Bewertung(p, 0, 1, 0, 0), true);
        EXPECT_TRUE(a.Flags & TATVDVWKM153::FehlerGewaesser);
        EXPECT_TRUE(a.Flags & TATVDVWKM153::FehlerAuffangflaechen);
        EXPECT_TRUE(a.Lines.isEmpty());
        EXPECT_TRUE(a.FehlerText.contains(QStringLiteral("Gewässer")));
        EXPECT_FALSE(a.FehlerText.endsWith(QLatin1Char('\n')));
    }
    EXPECT_EQ(M153UnvollstaendigAuswirkung(QStringLiteral("Gewässer")),
              QStringLiteral("Unvollständig sind folgende Angaben: Gewässer"));
}

TEST(M153Rules, ResultLineSplitsOnlyAfterTheFifthCharacter)
{
    struct TCase
    {
        const char *Text, *Second, *Caption, *Value;
    };
    const TCase cases[] = {
        {"Gewässerpunkte G=10,00", "", "Gewässerpunkte G", "10,00"},
        {"Vorh. Volumen = 12 m³ = viel", "", "Vorh. Volumen", "12 m³ = viel"},
        {"Eine Regenwasserbehandlung ist erforderlich, [B > G]", "x", "Eine Regenwasserbehandlung ist erforderlich, [B > G]", "x"},
        {"A=5", "zweiter", "A=5", "zweiter"},
        {"abcd=1", "", "abcd=1", ""},
        {"abcde=1", "", "abcde", "1"},
    };
    for (const TCase &c : cases) {
        const TResultLine l = SplitResultLine(QString::fromUtf8(c.Text), QString::fromUtf8(c.Second));
        EXPECT_EQ(l.Caption, QString::fromUtf8(c.Caption)) << c.Text;
        EXPECT_EQ(l.Value, QString::fromUtf8(c.Value)) << c.Text;
    }
}

TEST(M153Rules, PointValuesAndTheirLookup)
{
    const TPunkteWert w = ParsePunkteWert(QStringLiteral(" G12 ; 12 ; 10 ;Grundwasser"));
    EXPECT_EQ(w.Typbezeichner, QStringLiteral("G12"));
    EXPECT_EQ(w.Typcode, 12);
    EXPECT_EQ(w.Punkte, 10);
    EXPECT_EQ(w.Zusatz, QStringLiteral("Grundwasser"));
    const TPunkteWert bad = ParsePunkteWert(QStringLiteral("X;a;b"));
    EXPECT_EQ(bad.Typcode, 0);
    EXPECT_EQ(bad.Punkte, 0);

    const QStringList values = {QString(), QStringLiteral("G1;1;27"), QStringLiteral("G6;6;15"), QStringLiteral("G7;6;15")};
    EXPECT_EQ(FindPunkteWert(values, 6, 15), 2);
    EXPECT_EQ(FindPunkteWert(values, 6, 16), -1);
    EXPECT_EQ(FindPunkteWert(values, 0, 0), 0);

    EXPECT_EQ(GewaesserInfoLine(ParsePunkteWert(QStringLiteral("G9;9;1")), QStringLiteral("Teich"), QStringLiteral("1")),
              QStringLiteral("Typ G9, G9, Teich, 1 Punkt"));
    EXPECT_EQ(GewaesserInfoLine(ParsePunkteWert(QStringLiteral("G12;12;10")), QStringLiteral("Grundwasser"),
                                QStringLiteral("10")),
              QStringLiteral("Typ G12, G12, Grundwasser, 10 Punkte"));
}
