// The discharge sheets and the area list of the example projects as the editor prints them: the
// discharge calculator of the catchment page (or the page itself) sends its request, the print
// data filler and the job driver print the shipped templates to PDF, and each value is found in
// the PDF's text with the unit its label names. Every expected number is worked out by hand below.

#include "DruckEndeZuEnde.h"

#include "UAbflussberechnung.h"
#include "uRWFormControl.h"
#include "uRinneRohrAbfluss.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class DruckAbfluss : public DruckEndeZuEnde
{
protected:
    // The calculator opened with its button on the catchment page of the commercial example.
    TAbflussberechnungForm *Rechner()
    {
        if (!OeffneGewerbe(0))
            return nullptr;
        m_editor->ActivatePage(pgDacher);
        m_editor->BtAbflussrechner->click();
        return m_editor->findChild<TAbflussberechnungForm *>();
    }
    // The print button of the calculator with calculation Index shown; the printed text.
    QString Drucke(TAbflussberechnungForm *F, int Index)
    {
        F->CBAbflussbemessung->setCurrentIndex(Index);
        m_requests.clear();
        F->BtPrint->click();
        if (m_requests.size() != 1) {
            ADD_FAILURE() << "keine Druckanforderung";
            return {};
        }
        return DruckEndeZuEnde::Drucke(m_requests.first());
    }
    static int Zeile(QTreeWidget *Liste, const QString &Name)
    {
        for (int i = 0; i < Liste->topLevelItemCount(); ++i)
            if (Liste->topLevelItem(i)->text(1) == Name)
                return i;
        return -1;
    }
    static void Erwarte(const QString &Text, const QStringList &Muster)
    {
        for (const QString &m : Muster)
            EXPECT_TRUE(::Zeile(Text, m)) << m.toStdString() << "\n" << Text.toStdString();
    }
    void TearDown() override
    {
        if (m_editor)
            for (TAbflussberechnungForm *F : m_editor->findChildren<TAbflussberechnungForm *>())
                delete F;
        DruckEndeZuEnde::TearDown();
    }
};

// The two calculations of the commercial example, as it stores them:
// "Sammelleitung Hallendach DN 250", a pipe under the hall roof (1200 m² at 90 %: Au = 1080 m²),
// di = 250 mm, I = 0,5 %, kb = 1,0 mm, v = 1,31E-6 m²/s, g = 9,81 m/s², r = 300 l/(s*ha):
//   QBem = 1080 * 1E-4 * 300 = 32,4 l/s
//   s = sqrt(2 * 9,81 * 0,005 * 0,250) = 0,156605 m/s
//   -2 log10(2,51 * 1,31E-6 / (0,250 * 0,156605) + 0,001 / (3,71 * 0,250))
//     = -2 log10(8,3985E-5 + 1,07817E-3) = -2 log10(1,16215E-3) = 5,86947
//   QVoll = pi * 0,250² / 4 * 5,86947 * 0,156605 * 1000 = 45,12 l/s; QBem / QVoll = 0,718
// "Kastenrinne Hofzufahrt", a rectangular gutter b = 0,30 m, h = 0,30 m (side 0,30 m),
// kSt = 75 m^(1/3)/s, I = 0,5 %, linked to the yard (2000 m² at 85 %: Au = 1700 m²):
//   A = 30 * 30 = 900 cm², P = 30 + 2 * 30 = 90 cm, R = 900 / 90 / 100 = 0,100 m
//   QRinne = 75 * 0,1^(2/3) * sqrt(0,005) * 900 / 10000 * 1000 = 75 * 0,215443 * 0,0707107 * 90
//          = 102,83 l/s
//   QBem = 1700 * 1E-4 * 300 = 51,0 l/s; QBem / QRinne = 0,496.
// Narrowed by the user to b = h = 0,20 m (side 0,20 m):
//   A = 400 cm², P = 60 cm, R = 0,0667 m, QRinne = 75 * 0,164414 * 0,0707107 * 40 = 34,88 l/s;
//   QBem / QRinne = 51,0 / 34,88 = 1,46: the gutter is too small.
TEST_F(DruckAbfluss, PipeAndGutterSheetsPrintEachValueInItsUnit)
{
    TAbflussberechnungForm *F = Rechner();
    ASSERT_TRUE(F);
    // The example's inputs that the numbers above start from.
    const auto &Posten = m_editor->Projekt()->RinneRohrAbfluesse();
    ASSERT_EQ(Posten.size(), 2u);
    const TRinneRohrAbfluss &Rinne = *Posten[0];
    const TRinneRohrAbfluss &Rohr = *Posten[1];
    ASSERT_EQ(Rinne.bezeichner, QStringLiteral("Kastenrinne Hofzufahrt"));
    ASSERT_EQ(Rohr.bezeichner, QStringLiteral("Sammelleitung Hallendach DN 250"));
    EXPECT_EQ(Rohr.bv, 0);
    EXPECT_EQ(Rinne.bv, 2);
    EXPECT_EQ(std::vector<double>({Rohr.di, Rohr.lle, Rohr.kbs, Rohr.Au, Rohr.Qzu, Rohr.regenspende}),
              std::vector<double>({250, 0.5, 1.0, 1080, 0, 300}));
    EXPECT_EQ(std::vector<double>({Rinne.b, Rinne.h, Rinne.m_l, Rinne.lle, Rinne.kbs, Rinne.Qzu, Rinne.regenspende}),
              std::vector<double>({0.3, 0.3, 0.3, 0.5, 75, 0, 300}));

    // The gutter takes the yard, the pipe the hall roof: the calculator shows the links the
    // example stores, and the sums it works out from them are the stored ones.
    ASSERT_EQ(F->CBAbflussbemessung->currentIndex(), 0);
    const int Hof = Zeile(F->LVVADach, QStringLiteral("Hof und Stellplätze"));
    ASSERT_GE(Hof, 0);
    EXPECT_EQ(F->LVVADach->topLevelItem(Hof)->checkState(0), Qt::Checked);
    EXPECT_EQ(F->FLVSumme->text(), QStringLiteral("1700  m²"));
    EXPECT_EQ(std::vector<double>({Rinne.Ae, Rinne.Au, Rohr.Ae, Rohr.Au}), std::vector<double>({2000, 1700, 1200, 1080}));

    const QString RohrText = Drucke(F, 1);
    Erwarte(RohrText, {
        QStringLiteral("Bezeichnung\\s+Sammelleitung Hallendach DN 250\\n"),
        QStringLiteral("Art\\s+Rohr\\n"),
        QStringLiteral("Innendurchmesser di\\s+250,000 mm\\n"),
        QStringLiteral("Sohlgefälle I\\s+0,500 %\\n"),
        QStringLiteral("Betriebliche Rauheit kb\\s+1,00+ mm\\n"),
        QStringLiteral("Undurchlässige Fläche Au\\s+1080 m²"),
        QStringLiteral("Bemessungsabfluss\\s+32,4 l/s"),
        QStringLiteral("Abflussleistung bei Vollfüllung\\s+45,1 l/s"),
        QStringLiteral("Auslastung QBem / QVoll\\s+0,72\\n"),
        // Each calculation of the project in its own row, with the capacity of its own kind.
        QStringLiteral("Kastenrinne Hofzufahrt\\s+Rinne\\s+51,0\\s+---\\s+102,8\\s+0,50\\n"),
        QStringLiteral("Sammelleitung Hallendach DN 250\\s+Rohr\\s+32,4\\s+45,1\\s+---\\s+0,72\\n"),
    });
    // Gravity is no slope, a pipe is no unknown kind, a diameter in millimetres is no metre.
    EXPECT_FALSE(RohrText.contains(QStringLiteral("9,81")));
    EXPECT_FALSE(RohrText.contains(QStringLiteral("unbekannt")));
    EXPECT_FALSE(::Zeile(RohrText, QStringLiteral("250,000 m\\b")));

    QString RinnenText = Drucke(F, 0);
    Erwarte(RinnenText, {
        QStringLiteral("Bezeichnung\\s+Kastenrinne Hofzufahrt\\n"),
        QStringLiteral("Querschnitt\\s+Rechteck\\n"),
        QStringLiteral("Breite b\\s+0,300 m\\n"),
        QStringLiteral("Höhe h\\s+0,300 m\\n"),
        QStringLiteral("Böschungsneigung 1:m\\s+0,000\\n"),
        QStringLiteral("Längsgefälle I\\s+0,500 %\\n"),
        QStringLiteral("Rauheitsbeiwert kSt\\s+75,0+ m\\^\\(1/3\\)/s\\n"),
        QStringLiteral("Hydraulischer Radius\\s+0,100 m\\n"),
        QStringLiteral("Angeschlossene Fläche AE\\s+2000 m²"),
        QStringLiteral("Undurchlässige Fläche Au\\s+1700 m²"),
        QStringLiteral("Bemessungsabfluss\\s+51,0 l/s"),
        QStringLiteral("Abflussleistung der Rinne\\s+102,8 l/s"),
        QStringLiteral("Auslastung QBem / QRinne\\s+0,50\\n"),
    });
    EXPECT_FALSE(RinnenText.contains(QStringLiteral("9,81")));
    EXPECT_FALSE(RinnenText.contains(QStringLiteral("Unterbemessen")));

    // The user narrows the gutter; the print button calculates with the window's inputs.
    F->eb->setText(QStringLiteral("0,20"));
    F->eh->setText(QStringLiteral("0,20"));
    F->em->setText(QStringLiteral("0,20"));
    RinnenText = Drucke(F, 0);
    Erwarte(RinnenText, {
        QStringLiteral("Breite b\\s+0,200 m\\n"),
        QStringLiteral("Hydraulischer Radius\\s+0,067 m\\n"),
        QStringLiteral("Abflussleistung der Rinne\\s+34,9 l/s"),
        QStringLiteral("Auslastung QBem / QRinne\\s+1,46\\n"),
        QStringLiteral("Beurteilung\\s+Unterbemessen\\n"),
    });
}

// The area list of the one-family example, printed from the catchment page before any storage
// simulation: the roof of 150 m² is connected, the terrace of 40 m² is not, so the connected
// total is 150 m², a sum of inputs that needs no simulation.
TEST_F(DruckAbfluss, AreaListSumsTheConnectedAreasWithoutASimulation)
{
    const QString Datei = Path("Projekte/Einfamilienhaus.OB5");
    QFile::remove(Datei);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), Datei));
    Oeffne(Datei);
    ASSERT_FALSE(m_editor->Projekt()->SimulationFinished);
    m_editor->ActivatePage(pgDacher);
    m_requests.clear();
    m_editor->Control()->ExecuteCommand(nullptr, 105);
    ASSERT_EQ(m_requests.size(), 1);
    const QString Text = DruckEndeZuEnde::Drucke(m_requests.first());
    Erwarte(Text, {
        QStringLiteral("1\\s+Satteldach\\s+Ja\\s+150\\s"),
        QStringLiteral("2\\s+Terrasse\\s+Nein\\s+40\\s"),
        QStringLiteral("Angeschlossene Auffangfläche gesamt\\s+150 m²"),
    });
    EXPECT_FALSE(Text.contains(QStringLiteral("nicht berechnet"))) << Text.toStdString();
}

} // namespace
