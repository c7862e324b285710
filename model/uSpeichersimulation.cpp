#include "uSpeichersimulation.h"

#include "uSysTools.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>

const TClassInfo &TSpeichersimulationTankOptionen::StaticClassInfo()
{
    using C = TSpeichersimulationTankOptionen;
    using P = TProps<C>;
    static const TClassInfo info("TSpeichersimulationTankOptionen", &TComponent::StaticClassInfo(), {
        P::Boolean("Aktiv", &C::Aktiv),
        P::Integer("GrundflaecheId", &C::GrundflaecheId),
        P::Float("GrundflaecheUntenM2", &C::GrundflaecheUntenM2),
        P::Float("GrundflaecheObenM2", &C::GrundflaecheObenM2),
        P::Float("SpeicherhoeheM", &C::SpeicherhoeheM),
        P::Float("SpeicherlaengeM", &C::SpeicherlaengeM),
        P::Float("HystereseMUnten", &C::HystereseMUnten),
        P::Float("HystereseMOben", &C::HystereseMOben),
        P::Boolean("NachspeisungInTank", &C::NachspeisungInTank),
    });
    return info;
}

const TClassInfo &TAnlageResult::StaticClassInfo()
{
    static const TClassInfo info("TAnlageResult", &TComponent::StaticClassInfo(), {});
    return info;
}

// ---- tunnel tank ----

namespace {
struct TBand
{
    int Bis; // upper limit of the band in mm
    double A2, A1, A0, E2, E1, E0;
};
// Shape of the tunnel tank: cross-section per metre and the two end pieces, in bands of height.
const TBand kBaender[] = {
    {240, -0.0002013, 1.19664, 0, -0.0001285, 0.34042, 0},
    {440, -0.00018, 1.1944, 0.688, -0.000105, 0.3289, 1.412},
    {620, -0.0006347, 1.59, 86.72, -0.0003792, 0.57362, 53.18},
    {780, -0.002594, 4.0616, 865.958, -0.0003672, 0.54595, 40.637},
};
} // namespace

TTunnelRWNFuellstand TunnelFillLevelRow(int HoeheMm)
{
    const int Hoehe = std::clamp(HoeheMm, 0, TTunnelRWNFuellstandsRechner::MaxHoehe);
    const TBand *b = &kBaender[3];
    for (const TBand &band : kBaender)
        if (Hoehe <= band.Bis) {
            b = &band;
            break;
        }
    const double h = Hoehe;
    TTunnelRWNFuellstand z;
    z.Hoehe = Hoehe;
    z.Flaeche = b->A2 * h * h + b->A1 * h - b->A0;
    z.Stirnvolumen = 2 * (b->E2 * h * h + b->E1 * h - b->E0);
    return z;
}

TTunnelRWNFuellstandsRechner::TTunnelRWNFuellstandsRechner()
{
    m_zeilen.reserve(MaxHoehe + 1);
    for (int h = 0; h <= MaxHoehe; ++h)
        m_zeilen.push_back(TunnelFillLevelRow(h));
}

double TSpeichersimulationTankOptionen::GetVolumenBeiHoehe(double HoeheM) const
{
    const TTunnelRWNFuellstand z = TunnelFillLevelRow(int(Round(HoeheM * 1000)));
    return z.Flaeche * SpeicherlaengeM + z.Stirnvolumen;
}

double TSpeichersimulationTankOptionen::GetFuellstand(double Volumen) const
{
    const auto &zeilen = m_rechner.Zeilen();
    if (m_maxVolumenLaenge != SpeicherlaengeM || m_maxVolumen.size() != zeilen.size()) {
        m_maxVolumen.resize(zeilen.size());
        double m = 0;
        for (size_t i = 0; i < zeilen.size(); ++i) {
            const double v = zeilen[i].Flaeche * SpeicherlaengeM + zeilen[i].Stirnvolumen;
            m = i == 0 ? v : std::max(m, v);
            m_maxVolumen[i] = m;
        }
        m_maxVolumenLaenge = SpeicherlaengeM;
    }
    // First row whose volume (running maximum) lies above the content: the walk stops there.
    const auto erste = std::upper_bound(m_maxVolumen.begin(), m_maxVolumen.end(), Volumen);
    const auto n = erste - m_maxVolumen.begin();
    if (n == 0)
        return 0;
    return zeilen[size_t(n - 1)].Hoehe / 1000.0;
}

// ---- day rows ----

QString TSimulationsVerlaufList::Schluessel(int Tagesindex)
{
    return QString::number(Tagesindex).rightJustified(10, QLatin1Char('0'));
}

namespace {
// The rows' order is that of their keys as texts; for indexes from 0 up (every index a run
// gives) that is the numbers' order, and no key text is made.
bool KeyBefore(int A, int B)
{
    if (A >= 0 && B >= 0)
        return A < B;
    return TSimulationsVerlaufList::Schluessel(A) < TSimulationsVerlaufList::Schluessel(B);
}
} // namespace

bool TSimulationsVerlaufList::Add(std::unique_ptr<TSimulationsVerlauf> Zeile)
{
    return Zeile && Add(*Zeile);
}

bool TSimulationsVerlaufList::Add(const TSimulationsVerlauf &Zeile)
{
    const int key = Zeile.Tagesindex;
    // A run adds its days in order: the new row goes to the end.
    if (m_zeilen.empty() || KeyBefore(m_zeilen.back().Tagesindex, key)) {
        m_zeilen.push_back(Zeile);
        return true;
    }
    const auto pos = std::lower_bound(m_zeilen.begin(), m_zeilen.end(), key,
                                      [](const TSimulationsVerlauf &e, int k) { return KeyBefore(e.Tagesindex, k); });
    if (pos != m_zeilen.end() && pos->Tagesindex == key)
        return false;
    m_zeilen.insert(pos, Zeile);
    return true;
}

namespace {
QString Prozent(double Zaehler, double Nenner)
{
    return FloatToStrFixed(Nenner != 0 ? Zaehler / Nenner * 100 : 0.0, 2);
}
QString Liter(double V)
{
    return FloatToStrF(V, 8, 0);
}
QString JaNein(bool B)
{
    return B ? QStringLiteral("ja") : QStringLiteral("nein");
}
} // namespace

QByteArray TSimulationsVerlaufList::CsvText() const
{
    QString text = QStringLiteral("Tag;Inhalt;Zufluss;Überlauf;Bedarf;Entnahme;Nachspeisung;Inhalt neu;;"
                                  "Füllstand alt;Hysterese alt;Füllstand neu;Hysterese neu;;"
                                  "Einsparung;Nutzungsgrad;Verfügbarkeit\r\n");
    for (const auto &e : m_zeilen) {
        const TSimulationsVerlauf &z = e;
        QStringList f;
        // The date of the rain day the row simulates; a row without one counts from 1 January
        // 1980 (date serial 29221) by its index.
        const double datum = z.Tagesdatum > 0 ? z.Tagesdatum : z.Tagesindex + 29221.0;
        f << DateToStr(DayNumberToDate(datum)).rightJustified(10, QLatin1Char('0'));
        f << Liter(z.Inhalt) << Liter(z.Zufluss) << Liter(z.Ueberlauf) << Liter(z.Bedarf) << Liter(z.Entnahme)
          << Liter(z.Nachspeisung) << Liter(z.InhaltNeu) << QString();
        f << FloatToStrFixed(z.FuellstandAlt, 2) << JaNein(z.HystereseAlt) << FloatToStrFixed(z.FuellstandNeu, 2)
          << JaNein(z.HystereseNeu) << QString();
        f << Prozent(z.Bedarf - z.Nachspeisung, z.Bedarf) << Prozent(z.Zufluss - z.Ueberlauf, z.Zufluss)
          << Prozent(z.Entnahme, z.Bedarf);
        text += f.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // Spreadsheet programs of German installations read such files in the Western code page.
    return text.toLatin1();
}

bool TSimulationsVerlaufList::SaveToCSV(const QString &FileName, QString *Fehler) const
{
    QSaveFile f(FileName);
    const QByteArray data = CsvText();
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (Fehler)
            *Fehler = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                          .arg(FileName, f.errorString());
        return false;
    }
    return true;
}
