// The two flooding-proof sheets after DIN 1986-100 printed with the commercial example: each
// sheet names the inputs and results of its own equation only, and every result it prints is one
// the proof calculated. The numbers are worked out by hand below.

#include "VorlagenDruck.h"

#include "Utanlage.h"
#include "uUeberflutungsnachweis.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DruckUeberflutung : public TVorlagenDruckTest
{
protected:
    void SetUp() override
    {
        TVorlagenDruckTest::SetUp();
        if (IsSkipped())
            return;
        QString message;
        ASSERT_TRUE(m_p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), message))
            << message.toStdString();
        m_u = m_p.Ueberflutungsnachweis();
        ASSERT_TRUE(m_u);
    }

    // The equation-19 inputs of the tests below, entered by hand (no rain table): QVoll = 20 l/s,
    // r(5,n) = 500, r(10,n) = 380, r(15,n) = 300 l/(s*ha) on AGes = 3500 m², AFaG = 2000 m².
    void Gleichung19(bool Nur5)
    {
        m_u->typ = 1;
        m_u->readnd = false;
        m_u->QVoll = 20;
        m_u->r530 = 500;
        m_u->r1030 = 380;
        m_u->r1530 = 300;
        m_u->Option1 = Nur5;
    }

    static bool Hat(const QString &Text, const QString &Muster)
    {
        return Text.contains(QRegularExpression(Muster));
    }

    static void Erwarte(const QString &Text, const QStringList &Muster, bool Vorhanden = true)
    {
        for (const QString &m : Muster)
            EXPECT_EQ(Hat(Text, m), Vorhanden) << m.toStdString() << "\n" << Text.toStdString();
    }

    TProjekt m_p;
    TUeberflutungsnachweis *m_u = nullptr;
};

} // namespace

// Equation 18 as the example stores it: AGes = 3500 m², the two roofs ADach = 1200 + 300 = 1500 m²
// (ADach * CDach = 1200 * 0,9 + 300 * 0,9 = 1350 m²), AFaG = 2000 m², CFaG = 0,85, D = 10 min,
// n = 30 a, r(D,n) = 293,6 and r(D,2) = 164,3 l/(s*ha):
//   V = ((1500 + 2000) * 293,6 - (1350 * 164,3 + 164,3 * 2000 * 0,85)) * 10 * 60 * 1E-7
//     = (1027600 - (221805 + 279310)) * 6E-5 = 526485 * 6E-5 = 31,59 m³
//   depth on AFaG 31,59 / 2000 = 0,0158 m.
// The rows of equation 19 (the 5-, 10- and 15-minute rains and volumes, the drain's capacity) are
// not on this sheet.
TEST_F(DruckUeberflutung, Equation18SheetShowsItsOwnInputsAndResults)
{
    ASSERT_EQ(m_u->typ, 0);
    const QString Text = Drucke(m_p, {QStringLiteral("Ueberflutnw18.obv")});
    Erwarte(Text, {
        QStringLiteral("DIN 1986-100, Gleichung 18"),
        QStringLiteral("Gesamte befestigte Fläche des Grundstücks AGes\\s+3500,0 m²"),
        QStringLiteral("Gebäudefläche ADach\\s+1500 m²"),
        QStringLiteral("Wirksame Gebäudefläche ADach · CDach\\s+1350,0 m²"),
        QStringLiteral("Befestigte Fläche außerhalb von Gebäuden AFaG\\s+2000 m²"),
        QStringLiteral("Abflussbeiwert außerhalb von Gebäuden CFaG\\s+0,850\\n"),
        QStringLiteral("Regenspenden aus der Starkregentabelle\\s+Nein\\n"),
        QStringLiteral("Regendauer D\\s+10 min"),
        QStringLiteral("Jährlichkeit des Überflutungsregens n\\s+30 a"),
        QStringLiteral("Regenspende r\\(D,n\\)\\s+293,6 l/\\(s·ha\\)"),
        QStringLiteral("Regenspende r\\(D,2\\)\\s+164,3 l/\\(s·ha\\)"),
        QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+31,6 m³"),
        QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,016 m"),
    });
    Erwarte(Text, {
        QStringLiteral("r\\(5,n\\)"), QStringLiteral("r\\(10,n\\)"), QStringLiteral("r\\(15,n\\)"),
        QStringLiteral("bei D = 5 min"), QStringLiteral("Grundleitung"), QStringLiteral("QVoll"),
        QStringLiteral("\\s0,0 "), QStringLiteral("---"),
    }, false);
}

// Equation 19 with the 5-, 10- and 15-minute rains:
//   V5  = (500 * 3500 / 10000 - 20) * 5 * 60 * 0,001  = (175 - 20) * 0,3 = 46,5 m³
//   V10 = (380 * 3500 / 10000 - 20) * 10 * 60 * 0,001 = (133 - 20) * 0,6 = 67,8 m³
//   V15 = (300 * 3500 / 10000 - 20) * 15 * 60 * 0,001 = (105 - 20) * 0,9 = 76,5 m³ (governs)
//   depth on AFaG 76,5 / 2000 = 0,038 m.
// With the 5-minute rain only: V = V5 = 46,5 m³, depth 46,5 / 2000 = 0,023 m; the 10- and
// 15-minute rows take no part and show no number.
TEST_F(DruckUeberflutung, Equation19SheetShowsItsOwnInputsAndResults)
{
    const struct
    {
        bool Nur5;
        QStringList Muster;
    } Faelle[] = {
        {false,
         {QStringLiteral("Nur Regendauer D = 5 min\\s+Nein\\n"),
          QStringLiteral("Regenspende r\\(10,n\\)\\s+380,0 l/\\(s·ha\\)"),
          QStringLiteral("Regenspende r\\(15,n\\)\\s+300,0 l/\\(s·ha\\)"),
          QStringLiteral("Rückhaltevolumen bei D = 10 min\\s+67,8 m³"),
          QStringLiteral("Rückhaltevolumen bei D = 15 min\\s+76,5 m³"),
          QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+76,5 m³"),
          QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,038 m")}},
        {true,
         {QStringLiteral("Nur Regendauer D = 5 min\\s+Ja\\n"),
          QStringLiteral("Regenspende r\\(10,n\\)\\s+---"),
          QStringLiteral("Regenspende r\\(15,n\\)\\s+---"),
          QStringLiteral("Rückhaltevolumen bei D = 10 min\\s+---"),
          QStringLiteral("Rückhaltevolumen bei D = 15 min\\s+---"),
          QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+46,5 m³"),
          QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,023 m")}},
    };
    for (const auto &f : Faelle) {
        SCOPED_TRACE(f.Nur5 ? "nur 5 min" : "5, 10 und 15 min");
        Gleichung19(f.Nur5);
        const QString Text = Drucke(m_p, {QStringLiteral("Ueberflutnw19.obv")});
        Erwarte(Text, f.Muster);
        Erwarte(Text, {
            QStringLiteral("DIN 1986-100, Gleichung 19"),
            QStringLiteral("Gesamte befestigte Fläche des Grundstücks AGes\\s+3500,0 m²"),
            QStringLiteral("Befestigte Fläche außerhalb von Gebäuden AFaG\\s+2000 m²"),
            QStringLiteral("Abflussleistung der Grundleitung QVoll\\s+20,000 l/s"),
            QStringLiteral("Regenspende r\\(5,n\\)\\s+500,0 l/\\(s·ha\\)"),
            QStringLiteral("Rückhaltevolumen bei D = 5 min\\s+46,5 m³"),
        });
        // The inputs of equation 18 are not on this sheet.
        Erwarte(Text, {QStringLiteral("r\\(D,2\\)"), QStringLiteral("Regenspende r\\(D,n\\)"), QStringLiteral("CFaG"),
                       QStringLiteral("ADach"), QStringLiteral("\\n\\s*Regendauer D\\s+\\d")},
                false);
    }
}

// A sheet of the other equation than the proof's, and a proof whose inputs do not allow a
// calculation: no result is printed as a number, the note says why.
TEST_F(DruckUeberflutung, NoResultWithoutACalculationOfTheSheetsEquation)
{
    // The example's proof is of equation 18; the sheet of equation 19 has nothing to show.
    QString Text = Drucke(m_p, {QStringLiteral("Ueberflutnw19.obv")});
    Erwarte(Text, {
        QStringLiteral("Rückhaltevolumen bei D = 5 min\\s+---"),
        QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+---"),
        QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+---"),
        // The note wraps inside the value column.
        QStringLiteral("Hinweis\\s+Der Überflutungsnachweis des Projekts\\s+ist nach Gleichung 18 geführt."),
    });
    // Equation 18 with AGes that is not AE + AFaG: refused, the note names the input.
    m_u->AGes = 3000;
    Text = Drucke(m_p, {QStringLiteral("Ueberflutnw18.obv")});
    Erwarte(Text, {
        QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+---"),
        QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+---"),
        QStringLiteral("Hinweis\\s+AE \\+ AFaG <> Ages"),
    });
    EXPECT_FALSE(Text.contains(QStringLiteral("0,0 m³"))) << Text.toStdString();
}

// Without a paved area outside buildings the depth, a volume spread over AFaG, cannot be worked
// out: "---" and a note that names why, while the volume itself is printed.
// Equation 18 on the buildings alone (AGes = ADach = 1500 m², ADach * CDach = 1350 m²):
//   V = (1500 * 293,6 - 1350 * 164,3) * 10 * 60 * 1E-7 = (440400 - 221805) * 6E-5 = 13,12 m³.
// Equation 19 as above with AFaG = 0: V = V15 = 76,5 m³.
TEST_F(DruckUeberflutung, NoDepthWithoutAnAreaOutsideBuildings)
{
    const struct
    {
        const char *Blatt;
        bool Gleichung19;
        const char *Volumen;
    } Faelle[] = {
        {"Ueberflutnw18.obv", false, "Erforderliches Rückhaltevolumen VRück 13,1 m³"},
        {"Ueberflutnw19.obv", true, "Erforderliches Rückhaltevolumen VRück 76,5 m³"},
    };
    for (const auto &f : Faelle) {
        SCOPED_TRACE(f.Blatt);
        if (f.Gleichung19) {
            Gleichung19(false);
            m_u->AGes = 3500;
        } else {
            m_u->typ = 0;
            m_u->AGes = m_u->GetAnschlussFlaeche();
            ASSERT_DOUBLE_EQ(m_u->AGes, 1500);
        }
        m_u->AFag = 0;
        const QString Text = Drucke(m_p, {QString::fromLatin1(f.Blatt)}).simplified();
        Erwarte(Text, {
            QStringLiteral("Befestigte Fläche außerhalb von Gebäuden AFaG 0 m²"),
            QString::fromUtf8(f.Volumen),
            QStringLiteral("Einstauhöhe auf der Fläche AFaG --- "),
            QStringLiteral("Hinweis Keine befestigte Fläche außerhalb von Gebäuden \\(AFaG\\) verknüpft: die Einstauhöhe "
                           "ist nicht berechenbar\\."),
        });
        Erwarte(Text, {QStringLiteral("0,000 m")}, false);
    }
}
