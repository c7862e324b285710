// The project's storage simulation: five tank sizes run day by day through the rain series.

#include "Utanlage.h"

#include "uDach.h"
#include "uEventClasses.h"
#include "uRainTabControl.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

QString TTagesinhaltListe::at(qsizetype I) const
{
    return FloatToStrGeneral(m_werte.at(I), 15, m_trenner);
}

QStringList TTagesinhaltListe::Texte() const
{
    QStringList texte;
    texte.reserve(m_werte.size());
    for (qsizetype i = 0; i < m_werte.size(); ++i)
        texte << at(i);
    return texte;
}

bool TTagesinhaltListe::operator==(const QStringList &Texte) const
{
    if (Texte.size() != m_werte.size())
        return false;
    for (qsizetype i = 0; i < m_werte.size(); ++i)
        if (at(i) != Texte.at(i))
            return false;
    return true;
}

namespace {

// The running values of one tank during a run, held apart from the stored result so the day
// loop works on plain numbers the compiler can keep close; written back when the run ends.
struct TTankLauf
{
    double Volumen = 0, Inhalt = 0, Bedarfssumme = 0, Zuflusssumme = 0, Ueberlaufsumme = 0,
           Nachspeisungssumme = 0, Entnahmesumme = 0;
    int Ueberlauftage = 0, Deckungstage = 0, Zaehltage = 0;
    bool Nachspeisemodus = false;

    explicit TTankLauf(const TAnlageResult &R)
        : Volumen(R.Volumen), Inhalt(R.Inhalt), Bedarfssumme(R.Bedarfssumme), Zuflusssumme(R.Zuflusssumme),
          Ueberlaufsumme(R.Ueberlaufsumme), Nachspeisungssumme(R.Nachspeisungssumme),
          Entnahmesumme(R.Entnahmesumme), Ueberlauftage(R.Ueberlauftage), Deckungstage(R.Deckungstage),
          Zaehltage(R.Zaehltage), Nachspeisemodus(R.Nachspeisemodus)
    {
    }
    void SchreibeIn(TAnlageResult &R) const
    {
        R.Volumen = Volumen;
        R.Inhalt = Inhalt;
        R.Bedarfssumme = Bedarfssumme;
        R.Zuflusssumme = Zuflusssumme;
        R.Ueberlaufsumme = Ueberlaufsumme;
        R.Nachspeisungssumme = Nachspeisungssumme;
        R.Entnahmesumme = Entnahmesumme;
        R.Ueberlauftage = Ueberlauftage;
        R.Deckungstage = Deckungstage;
        R.Zaehltage = Zaehltage;
        R.Nachspeisemodus = Nachspeisemodus;
    }
};

} // namespace

TAnlageResult *TProjekt::GetAnlageResult(int Index) const
{
    if (Index < 0 || Index >= int(m_anlageResults.size()))
        return nullptr;
    return m_anlageResults[size_t(Index)].get();
}

void TProjekt::ResetTankContents()
{
    for (auto &r : m_anlageResults)
        r->Inhalt = r->Volumen * Fuellgrad;
}

void TProjekt::PrepareTankVariants()
{
    TAnlageResult &t2 = *m_anlageResults[2];
    if (t2.Inhalt > t2.Volumen)
        t2.Inhalt = t2.Volumen;
    Fuellgrad = 1;
    if (t2.Volumen > 0)
        Fuellgrad = t2.Inhalt / t2.Volumen;
    for (int n = 0; n < 5; ++n) {
        TAnlageResult &r = *m_anlageResults[size_t(n)];
        if (r.Inhalt > r.Volumen)
            r.Inhalt = r.Volumen;
        r.Bedarfssumme = 0;
        r.Zuflusssumme = 0;
        r.Ueberlaufsumme = 0;
        r.Nachspeisungssumme = 0;
        r.Entnahmesumme = 0;
        r.Ueberlauftage = 0;
        r.Einsparung = 0;
        r.Nutzungsgrad = 0;
        r.Verfuegbarkeit = 0;
        r.Deckungstage = 0;
        r.Zaehltage = 0;
        r.Aktiv = r.Volumen > 0;
        if (n != 2 && r.Volumen == 0)
            r.Volumen = 100.0 * double(Round(n / 2.0 * t2.Volumen / 100.0));
        if (n != 2)
            r.Inhalt = r.Volumen * Fuellgrad;
    }
    TAnlageResult &t0 = *m_anlageResults[0];
    if (t0.Volumen == 0) {
        t0.Volumen = m_anlageResults[1]->Volumen / 2;
        t0.Inhalt = m_anlageResults[1]->Inhalt / 2;
    }
}

bool TProjekt::SimulateStorage()
{
    return Simulate(false, nullptr);
}

bool TProjekt::SimulateStorageDetailed(TSimulationsVerlaufList *List)
{
    return Simulate(true, List);
}

bool TProjekt::Simulate(bool Detailliert, TSimulationsVerlaufList *List)
{
    for (const auto &v : m_verbraucher)
        v->UpdateActiveDays();
    SimulationRunning = true;
    Tagesinhalte.clear();
    Regensumme = 0;
    Konstantzuflusssumme = 0;

    TAnlageResult &t2 = *m_anlageResults[2];
    t2.Volumen = Grosse;
    t2.Inhalt = Inhalt;
    for (auto &r : m_anlageResults) {
        r->Zaehltage = 0;
        r->Deckungstage = 0;
    }
    PrepareTankVariants();
    SimulationFinished = false;

    const TSpeichersimulationTankOptionen &opt = *m_tankOptionen;
    const bool band = Detailliert && opt.Aktiv;
    if (Detailliert) {
        // Every tank starts the run with the band state of its own start content; a state left
        // from an earlier run must not decide the first days of this one.
        for (auto &r : m_anlageResults)
            r->Nachspeisemodus = false;
        if (band && opt.GetVolumenUnten() >= t2.Inhalt)
            t2.Nachspeisemodus = true;
    }

    int tage = std::max(0, Dauer) * 365;
    // The series reaches from the controller's first to its last day.
    const qint64 verfuegbar = Round(m_rain->Bis - m_rain->Von) - 1;
    tage = int(std::clamp<qint64>(verfuegbar, 0, tage));
    if (m_onStart)
        m_onStart(this, 0, 0, tage);

    Tagesinhalte.SetDezimaltrenner(LocaleDecimalSeparator());
    // The band's volumes are constant in a run.
    const double bandUnten = band ? opt.GetVolumenUnten() : 0;
    const double bandOben = band ? opt.GetVolumenOben() : 0;
    const double bandHysterese = band ? bandOben - bandUnten : 0;
    const bool untenImBand = band && opt.GetFuellstand(bandUnten) <= opt.HystereseMUnten;
    // The fill level rises with the content in steps: the two comparisons with the lower band
    // edge become comparisons of the content with the first content at which they change, found
    // once per run by bisection over the doubles (exact, as the level is a step function).
    const auto ersterInhalt = [&](auto Bedingung) {
        if (!band)
            return 0.0;
        quint64 lo = 0, hi = 0x7FF0000000000000ull; // 0 .. +inf
        const auto wert = [](quint64 Bits) {
            double v;
            std::memcpy(&v, &Bits, sizeof v);
            return v;
        };
        if (Bedingung(wert(lo)))
            return 0.0;
        while (hi - lo > 1) {
            const quint64 mitte = lo + (hi - lo) / 2;
            (Bedingung(wert(mitte)) ? hi : lo) = mitte;
        }
        return wert(hi);
    };
    // Contents from 0 up: level <= lower edge below the first, level >= lower edge from the second.
    const double fuellstandUeberUnten =
        ersterInhalt([&](double V) { return !(opt.GetFuellstand(V) <= opt.HystereseMUnten); });
    const double fuellstandAbUnten =
        ersterInhalt([&](double V) { return opt.GetFuellstand(V) >= opt.HystereseMUnten; });
    Tagesinhalte.reserve(tage);
    std::array<TTankLauf, 5> lauf{TTankLauf(*m_anlageResults[0]), TTankLauf(*m_anlageResults[1]),
                                  TTankLauf(*m_anlageResults[2]), TTankLauf(*m_anlageResults[3]),
                                  TTankLauf(*m_anlageResults[4])};
    // The day row of tank 2, filled only when rows are asked for (clearing it for every tank and
    // day cost a third of the run).
    TSimulationsVerlauf zeile;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool abbruch = false;
    int ungueltig = 0;
    bool ohneBedarfVorher = false;
    for (int i = 1; i <= tage && !abbruch; ++i) {
        if (m_onStep)
            m_onStep(this, i);
        double regen = -1;
        const bool gueltig = m_rain->ReadDailyRain(i, regen, false) && regen > -1;
        if (!gueltig) {
            if (ungueltig >= 20) {
                StdMeldung()->ShowHinweis(
                    QStringLiteral("Hinweis"),
                    QStringLiteral("Simulationlauf wird nach %1 aufeinanderfolgenden Fehlern in den "
                                   "Niederschlagsdaten abgebrochen. Bitte prüfen Sie die Niederschlagsdaten.")
                        .arg(ungueltig),
                    QString(), QString(), 0);
                abbruch = true;
                break;
            }
            const QString tagNr =
                QString::number(Round(m_rain->Von - 1 + i)).rightJustified(5, QLatin1Char('0'));
            const int antwort = StdMeldung()->ShowFrage(
                QStringLiteral("Hinweis"),
                QStringLiteral("Ungültiger Niederschlagswert für Index %1/%2. Diesen Tag übersrpingen und weiter?")
                    .arg(i)
                    .arg(tagNr),
                QString(), QString(), 0);
            if (antwort != mrYes) {
                abbruch = true;
                break;
            }
            ++ungueltig;
            // The day's content stays as it was; the day content list keeps one entry a day, so
            // that the course chart shows each later content on its own day.
            Tagesinhalte.append(lauf[2].Inhalt);
            continue;
        }
        ungueltig = 0;
        Regensumme += regen;
        const int tag = i % 365 == 0 ? 365 : i % 365;
        const double bedarf = GetBedarfAmTag(tag, -1, regen);
        const bool ohneBedarf = TageMit0BedarfIgnorieren && CountActiveConsumers(tag) == 0;
        const bool mitBedarf = !ohneBedarf;
        if (ohneBedarf && TageMit0BedarfSkippen) {
            if (!ohneBedarfVorher) // the tanks start again as at the run's start
                for (TTankLauf &l : lauf)
                    l.Inhalt = l.Volumen * Fuellgrad;
            ohneBedarfVorher = true;
            Tagesinhalte.append(lauf[2].Inhalt);
            continue;
        }
        ohneBedarfVorher = false;

        double zufluss = 0;
        for (const auto &d : m_daecher)
            zufluss += d->GetErtrag(0, regen);
        if (zufluss < 0)
            zufluss = 0;
        zufluss += Konstanterzufluss;
        Konstantzuflusssumme += Konstanterzufluss;

        // The window stays responsive and can stop the run; asking the event loop every day
        // would cost more than the day itself, so it is asked at most every 20 ms (and the clock
        // only every 32nd day).
        if (QCoreApplication::instance() && (i == 1 || ((i & 31) == 0 && sinceEvents.elapsed() >= 20))) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (!SimulationRunning)
            abbruch = true; // after this day

        for (int n = 0; n < 5; ++n) {
            TTankLauf &r = lauf[size_t(n)];
            const bool istT2 = n == 2;
            if (mitBedarf)
                ++r.Zaehltage;
            if (!Detailliert) {
                r.Zuflusssumme += zufluss;
                r.Inhalt += zufluss;
                if (r.Inhalt > r.Volumen) {
                    r.Ueberlaufsumme += r.Inhalt - r.Volumen;
                    r.Inhalt = r.Volumen;
                    if (mitBedarf)
                        ++r.Ueberlauftage;
                }
                r.Bedarfssumme += bedarf;
                if (istT2)
                    Tagesinhalte.append(r.Inhalt);
                if (mitBedarf && r.Inhalt >= bedarf && r.Inhalt > 0)
                    ++r.Deckungstage;
                if (bedarf > 0)
                    r.Entnahmesumme += std::min(bedarf, std::max(r.Inhalt, 0.0));
                r.Inhalt -= bedarf;
                if (r.Inhalt < 0 && mitBedarf && nachspeisen)
                    r.Nachspeisungssumme += -r.Inhalt;
                if (r.Inhalt < 0)
                    r.Inhalt = 0;
                continue;
            }

            // Detailed form; the day row only when it is asked for.
            const bool zeileT2 = istT2 && List;
            if (zeileT2) {
                zeile = TSimulationsVerlauf{};
                // Day i of the run is the rain of the series' day Von - 1 + i.
                if (m_rain->Von >= 1)
                    zeile.Tagesdatum = double(Round(m_rain->Von)) - 1 + i;
                zeile.Inhalt = r.Inhalt;
                zeile.Zufluss = zufluss;
                zeile.Bedarf = bedarf;
                if (band) {
                    zeile.FuellstandAlt = opt.GetFuellstand(r.Inhalt);
                    zeile.HystereseAlt = r.Nachspeisemodus;
                }
            }
            r.Zuflusssumme += zufluss;
            r.Inhalt += zufluss;
            const double vUnten = bandUnten;
            if (band) {
                if (r.Nachspeisemodus) {
                    if (!(bandOben > r.Inhalt))
                        r.Nachspeisemodus = false;
                } else if (vUnten >= r.Inhalt) {
                    r.Nachspeisemodus = true;
                }
                if (zeileT2)
                    zeile.HystereseAlt = r.Nachspeisemodus;
            }
            if (r.Inhalt > r.Volumen) {
                const double ueber = r.Inhalt - r.Volumen;
                if (zeileT2)
                    zeile.Ueberlauf = ueber;
                r.Ueberlaufsumme += ueber;
                r.Inhalt = r.Volumen;
                if (mitBedarf)
                    ++r.Ueberlauftage;
            }
            r.Bedarfssumme += bedarf;
            if (istT2)
                Tagesinhalte.append(r.Inhalt);

            double nachspeisung = 0;
            double entnahme = 0;
            if (!band) {
                // The tank covered the day whether or not mains water stands by for a shortfall.
                if (mitBedarf && bedarf <= r.Inhalt && r.Inhalt > 0)
                    ++r.Deckungstage;
                if (bedarf > 0)
                    entnahme = std::min(bedarf, std::max(r.Inhalt, 0.0));
                r.Inhalt -= bedarf;
                if (r.Inhalt < 0 && mitBedarf && nachspeisen) {
                    nachspeisung = -r.Inhalt;
                    r.Inhalt = 0;
                }
            } else if (!r.Nachspeisemodus) {
                if (r.Inhalt - bedarf >= vUnten) {
                    r.Inhalt -= bedarf;
                    entnahme = bedarf;
                    const bool positiv = r.Inhalt >= 0; // the thresholds cover contents from 0 up
                    if (positiv ? r.Inhalt < fuellstandUeberUnten : opt.GetFuellstand(r.Inhalt) <= opt.HystereseMUnten)
                        r.Nachspeisemodus = true;
                    if (mitBedarf &&
                        (positiv ? r.Inhalt >= fuellstandAbUnten : opt.GetFuellstand(r.Inhalt) >= opt.HystereseMUnten))
                        ++r.Deckungstage;
                } else {
                    entnahme = r.Inhalt - vUnten;
                    r.Inhalt = vUnten;
                    if (untenImBand)
                        r.Nachspeisemodus = true;
                    if (nachspeisen)
                        nachspeisung = bedarf - entnahme + (opt.NachspeisungInTank ? bandHysterese : 0);
                }
            } else if (nachspeisen) {
                nachspeisung = bedarf; // the tank gives nothing in the make-up state
            }
            r.Nachspeisungssumme += nachspeisung;
            if (bedarf > 0)
                r.Entnahmesumme += std::clamp(entnahme, 0.0, bedarf);
            if (r.Inhalt < 0)
                r.Inhalt = 0;
            if (zeileT2) {
                zeile.Entnahme = entnahme;
                zeile.Nachspeisung = nachspeisung;
                zeile.InhaltNeu = r.Inhalt;
                if (band) {
                    zeile.FuellstandNeu = opt.GetFuellstand(r.Inhalt);
                    zeile.HystereseNeu = r.Nachspeisemodus;
                }
                if (List) {
                    zeile.Tagesindex = List->Count();
                    List->Add(zeile);
                }
            }
        }
    }

    for (int n = 0; n < 5; ++n)
        lauf[size_t(n)].SchreibeIn(*m_anlageResults[size_t(n)]);
    if (m_onStep)
        m_onStep(this, 0);
    bool ergebnis = false;
    if (abbruch) {
        SimulationFinished = false;
        StdMeldung()->ShowHinweis(QStringLiteral("Hinweis"), QStringLiteral("Simulation wurde abgebrochen"),
                                  QString(), QString(), 0);
    } else {
        SimulationFinished = true;
        for (auto &r : m_anlageResults) {
            if (r->Zuflusssumme > 0)
                r->Nutzungsgrad = (r->Zuflusssumme - r->Ueberlaufsumme) / r->Zuflusssumme;
            // The share of the demand the tank really covered: mains water that was not
            // available (nachspeisen off) must not count as saved.
            if (r->Bedarfssumme > 0)
                r->Einsparung = r->Entnahmesumme / r->Bedarfssumme;
            if (r->Zaehltage > 0)
                r->Verfuegbarkeit = double(r->Deckungstage) / r->Zaehltage;
        }
        ergebnis = true;
    }
    SimulationRunning = false;
    return ergebnis;
}
