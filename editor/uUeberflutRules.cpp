#include "uUeberflutRules.h"

#include "uDach.h"
#include "uSysTools.h"
#include "uUeberflutungsnachweis.h"

#include <cmath>

QString FlaechenArtText(int Art)
{
    switch (Art) {
    case daGebaeude: return QStringLiteral(" + Gebäude");
    case daFlaeche: return QStringLiteral(" + Fläche auß. Gebäude");
    default: return QStringLiteral(" ? undefiniert ?");
    }
}

TUfnSummen UfnSummen(const std::vector<TDach *> &Angeschlossen)
{
    TUfnSummen s;
    for (const TDach *d : Angeschlossen) {
        if (!d)
            continue;
        const double au = std::round(d->GetAu());
        if (d->Art == daFlaeche) {
            s.AFaG += d->Flache;
            s.AUFaG += au;
        } else {
            s.AEDach += d->Flache;
            s.AUDach += au;
        }
        if (d->Art == daGebaeude || d->Art == daFlaeche)
            s.Klassifiziert = true;
        else
            s.Unklassifiziert = true;
    }
    return s;
}

TUfnFlaechen UfnFlaechen(const TUfnSummen &Summen)
{
    TUfnFlaechen f;
    if (!Summen.Klassifiziert)
        return f;
    f.Gesetzt = true;
    f.AGes = Summen.AEDach + Summen.AFaG;
    f.AFaG = Summen.AFaG;
    if (Summen.AFaG != 0) {
        f.CFaGGesetzt = true;
        f.CFaG = Summen.AUFaG / Summen.AFaG;
    }
    f.Berechnet = !Summen.Unklassifiziert && Summen.AFaG != 0;
    return f;
}

TFeldZustand FlaechenZustand(double Wert)
{
    return Wert > 0 ? TFeldZustand::Normal : TFeldZustand::Ungueltig;
}

TFeldZustand QVollZustand(double Wert)
{
    if (Wert > 0)
        return TFeldZustand::Normal;
    return Wert == 0 ? TFeldZustand::NullWarnung : TFeldZustand::Ungueltig;
}

TFeldZustand RegenZustand(double Wert, bool AusRegendaten)
{
    if (!(Wert > 0))
        return TFeldZustand::Ungueltig;
    return AusRegendaten ? TFeldZustand::Berechnet : TFeldZustand::Normal;
}

unsigned FeldZustandFarbe(TFeldZustand Zustand)
{
    switch (Zustand) {
    case TFeldZustand::Berechnet: return 0xFF0000u;  // blue
    case TFeldZustand::NullWarnung: return 16746751u;
    case TFeldZustand::Ungueltig: return 0x0000FFu;  // red
    default: return 0u;                              // black
    }
}

bool UfnErfolgreich(const TUeberflutungsnachweis &Nachweis, bool Ergebnis)
{
    return Ergebnis && Nachweis.Fehlertext.isEmpty();
}

QList<TErgebnisZeile> UfnErgebnisZeilen(const TUeberflutungsnachweis &Nachweis, bool Erfolg)
{
    QList<TErgebnisZeile> rows;
    if (!Erfolg) {
        rows.append({QStringLiteral("* Bitte prüfen Sie folgende Eingaben:"), QString(), QString(), QString()});
        rows.append({Nachweis.Fehlertext, QString(), QString(), QString()});
        return rows;
    }
    const auto wert = [](double V) { return FloatToStrFixed(V, 3); };
    const QString m3 = QStringLiteral("m³");
    if (Nachweis.typ == 0) {
        rows.append({QStringLiteral("zurückzuhaltende Regenwassermenge"), QStringLiteral("VRück"), wert(Nachweis.V), m3});
    } else {
        rows.append({QStringLiteral("zurückzuhaltende Regenwassermenge bei D = 5"), QStringLiteral("Vr5"),
                     wert(Nachweis.V5), m3});
        if (!Nachweis.Option1) {
            rows.append({QStringLiteral("zurückzuhaltende Regenwassermenge bei D = 10"), QStringLiteral("Vr10"),
                         wert(Nachweis.V10), m3});
            rows.append({QStringLiteral("zurückzuhaltende Regenwassermenge bei D = 15"), QStringLiteral("Vr15"),
                         wert(Nachweis.V15), m3});
        }
        rows.append({QStringLiteral("zurückzuhaltende Regenwassermenge (maßgeblich)"), QStringLiteral("V"),
                     wert(Nachweis.V), m3});
    }
    rows.append({QStringLiteral("Geschätzte Einstauhöhe bezogen auf AFaG"), QStringLiteral("H"),
                 wert(Nachweis.GetEinstauhoehe()), QStringLiteral("m")});
    return rows;
}
