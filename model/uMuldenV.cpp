/*
 * Sizes a swale from the rain on the connected area and on the swale itself, less what infiltrates
 * at half of kf. Berechne hands over to BerechneMulde, which runs either the step table or the
 * closed Reinhold design; both leave volume, depth, emptying time and flows in the members that
 * GetParamText prints. The one-rain methods record a failure and return 0, so BerechneMulde looks
 * for recorded errors after the run. The swale-trench element inherits this path and differs
 * through IsMuldenRigole and SkipMuldenChecks.
 */
#include "uMuldenV.h"

#include "uMuldenRigolenV.h"
#include "uReinholdZufluss.h"
#include "uSafeMath.h"
#include "uSysTools.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kHotline =
    QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!");
}

const TClassInfo &TMuldenV::StaticClassInfo()
{
    using C = TMuldenV;
    using P = TProps<C>;
    // VMulde, V and Vs all write the same member, so whichever of the three is set last decides
    // the volume.
    static const TClassInfo info("TMuldenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("tx", &C::tx),
        P::Float("vsd", &C::vsd),
        P::Float("tiefe", &C::tiefe),
        P::Float("tleer", &C::tleer),
        P::Float("VsMulde", &C::VsMulde),
        P::Float("VMulde", &C::VMulde),
        P::Boolean("AlternativBerechnung", &C::AlternativBerechnung),
        // Further published names of the volume: a swale record carries it three times.
        P::Float("V", [](const C &c) { return c.VMulde; }, [](C &c, double v) { c.VMulde = v; }),
        P::Float("Vs", [](const C &c) { return c.VMulde; }, [](C &c, double v) { c.VMulde = v; }),
    });
    return info;
}

TMuldenV::TMuldenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 0;
    kf = 1e-5;
    // Bit 1 is what lets BerechneZufluss add Vernetzungszufluss for a swale-trench element.
    Zuflussarten = 1 | 2 | 4;
    Faktoren = 1;
    Editoroptionen = 1;
}

void TMuldenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = AlternativBerechnung ? QStringLiteral("A in m²") : QStringLiteral("V in m³");
}

void TMuldenV::GetErgebnisName(bool, QString &Text)
{
    Text = AlternativBerechnung ? QStringLiteral("Muldenfläche") : QStringLiteral("Muldenvolumen");
}

bool TMuldenV::IsMuldenRigole() const
{
    // The base class asks for its own subclass here. Called from the TMuldenV constructor it would
    // give false even for a swale-trench element, because the object's dynamic type is not yet the
    // derived one.
    return dynamic_cast<const TMuldenRigolenV *>(this) != nullptr;
}

// Areas are in m² and r in l/(s*ha), so the factor 1e-7 (1/1000 for litres, 1/10000 for hectares)
// gives m³/s: 1000 m² at 100 l/(s*ha) bring 0.01 m³/s. D matters only to the base method.
double TMuldenV::BerechneZufluss(double Au, double r, double D)
{
    if (!IsMuldenRigole())
        return TCustomVersickerung::BerechneZufluss(Au, r, D);
    // The throttle of a swale-trench element drains the trench, not the swale.
    double q = Au * r * 1e-7;
    // Vernetzungszufluss is in l/s and is converted to m³/s before it joins q.
    if (Zuflussarten & 1)
        q += Vernetzungszufluss / 1000.0;
    return q;
}

// Volume is inflow minus infiltration over D minutes, times fz. With an inflow of 0.011 m³/s, AAs
// = 100 m², kf = 1e-5, D = 60 and fz = 1: (0.011 - 0.0005) * 3600 = 37.8 m³. The result is
// negative when the swale infiltrates more than it receives; BerechneTabelle then records -1.
double TMuldenV::BerechneDauerstufe(bool Flag, double r, double, double kfValue, double D)
{
    try {
        const double QzValue = BerechneZufluss(GetAred() + AAs, r, D);
        const double QsValue = AAs * kfValue / 2.0;
        const double V = SafeMath::Finite(D * (QzValue - QsValue) * 60.0 * fz, "Muldenvolumen");
        if (!Flag)
            Qz = QzValue;
        return V;
    } catch (const std::exception &e) {
        // The 0 returned after this looks like a valid volume, so callers have to ask
        // HasInternenFehler to tell the two apart.
        AddInternerFehler(QStringLiteral("[EMV02]"), QString::fromUtf8(e.what()));
    }
    return 0;
}

// The area also catches rain, so it stands on both sides of the balance A * tiefe = c * (Q + A * r
// * 1e-7 - A * kf / 2); solving for A gives Q / w. With tiefe = 0.3, D = 60, fz = 1, r = 100, kf =
// 1e-5 and Q = 0.01, w is 7.83e-5 and A about 127.7 m².
double TMuldenV::BerechneMuldenflaeche(bool, double r, double, double kfValue, double D)
{
    try {
        const double c = D * 60.0 * fz;
        if (c == 0)
            return 0;
        // w turns negative when rain falling on the swale fills it faster than depth and
        // infiltration can take up. The area is then negative too, and the table treats it as a
        // step without a result.
        const double w = tiefe / c - r * 1e-7 + kfValue / 2.0;
        if (w == 0)
            return 0;
        return SafeMath::Finite(BerechneZufluss(GetAred(), r, D) / w, "Muldenfläche");
    } catch (const std::exception &e) {
        AddInternerFehler(QStringLiteral("[EMV03]"), QString::fromUtf8(e.what()));
    }
    return 0;
}

// The kf note comes before the SkipMuldenChecks exit, so it also reaches a swale-trench element,
// except after a Reinhold design. Depth and emptying time must already be set when this is called.
void TMuldenV::MuldenChecks(bool Reinhold)
{
    if (kf < 1e-5 && !(Reinhold && IsMuldenRigole()))
        AddMeldung(QStringLiteral("Der kf-Beiwert der Muldensohlschicht sollte 1E-5 nicht unterschreiten."), 2);
    if (SkipMuldenChecks())
        return;
    if (tiefe > 0.3)
        AddMeldung(QStringLiteral("Die Muldentiefe sollte 30cm nicht überschreiten."), 2);
    if (tleer > 24)
        AddMeldung(QStringLiteral("Die Entleerungszeit der Mulde übersteigt 24 Stunden."), 2);
}

// Designs each usable step, collects the results in Ergebnisse and takes the governing one back
// into the members. In the alternative method AAs is a result and gets overwritten; in the
// standard method it is an input and tiefe is overwritten instead.
bool TMuldenV::BerechneTabelle(const QStringList &Dauerstufen)
{
    Status = 0;
    VMulde = 0;
    tleer = 0;
    if (!PruefeFaktoren(1))
        return false;
    if (Dauerstufen.isEmpty())
        return false;
    // Only the first step's frequency is tested here; if it is not valid, the whole table is
    // refused.
    bool valid = false;
    GetDauerstufeN(Dauerstufen.first(), valid);
    if (!valid) {
        MeldeHaeufigkeitNull();
        return false;
    }
    CopyDauerstufen(OrtWerte, Dauerstufen);
    RTResultList.clear();
    Ergebnisse->Clear();
    // The hint needs a given area, so it is limited to the standard method: AAs = 80 m² against au
    // = 1000 m² triggers it, 100 m² does not.
    const double au = GetAred();
    if (!AlternativBerechnung && AAs > 0 && au > 0 && AAs < 0.1 * au)
        AddMeldung(QStringLiteral("Die Versickerungsfläche sollte empfohlenerweise 10% der "
                                  "undurchlässigen/effektiven Auffangfläche betragen."),
                   1);
    if (!IsMuldenRigole() && kf < 5e-6)
        AddMeldung(QStringLiteral("Der kf-Beiwert der Sohlschicht der Mulde sollte 1E-5 nicht unterschreiten."), 2);

    for (const QString &line : Dauerstufen) {
        // A code other than 0 leaves the step out of the design. A "*" line adds nothing to
        // RTResultList, while other skipped lines leave a marker: -999999 for code 1, otherwise
        // -1.
        const quint8 skip = SkipDauerstufe(line);
        if (skip != 0) {
            if (line.trimmed() != QLatin1String("*"))
                RTResultList << (skip == 1 ? QStringLiteral("-999999") : QStringLiteral("-1"));
            continue;
        }
        const double R = StufeR, D = StufeD, N = StufeN;
        if (AlternativBerechnung) {
            const double A = BerechneMuldenflaeche(false, R, N, kf, D);
            if (A >= 0) {
                // The swale empties at kf / 2, hence the factor 2: 0.3 m at kf = 1e-5 takes 60000
                // s, about 16.7 h. The condition keeps a zero kf out of the division.
                const double tE = kf * A * 3600 > 0 ? tiefe / kf * 2.0 / 3600.0 : 0.0;
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, A, R, D, N, tE, 0, 0, 0, 0);
                RTResultList << FloatToStr(A);
            } else {
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, -1, R, D, N, 0, 0, 0, 0, 0);
                RTResultList << QStringLiteral("-1");
            }
        } else {
            // VsMulde is a member and is overwritten by each step, so after the loop it belongs to
            // the last step designed; the governing volume is in VMulde.
            VsMulde = BerechneDauerstufe(false, R, N, kf, D);
            if (VsMulde >= 0) {
                const double tE = (AAs > 0 && AAs * kf * 3600 > 0) ? (VsMulde / AAs) / kf * 2.0 / 3600.0 : 0.0;
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, VsMulde, R, D, N, tE, 0, 0, 0, 0);
                RTResultList << FloatToStr(VsMulde);
            } else {
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, -1, R, D, N, 0, 0, 0, 0, 0);
                RTResultList << QStringLiteral("-1");
            }
        }
    }
    // The index -1 used from here on addresses the governing entry, not a position in the list.
    const bool ok = ReportGoverningStatus(Ergebnisse->GoverningStatus());
    if (Ergebnisse->Count() > 0) {
        if (AlternativBerechnung)
            AAs = Ergebnisse->GetErgebnis(-1);
        else
            VMulde = Ergebnisse->GetErgebnis(-1);
    }
    // The missing third quantity follows from the other two: volume from area and depth, or depth
    // from volume and area. The emptying time needs the depth, and MuldenChecks needs both, which
    // fixes the order.
    if (ok) {
        if (AlternativBerechnung)
            VMulde = AAs * tiefe;
        else
            tiefe = SafeMath::Div(VMulde, AAs);
        tleer = SafeMath::Div(tiefe, kf) * 2.0 / 3600.0;
        MuldenChecks(false);
    }
    // The rain inputs r151, t and n are replaced by those of the governing step. This comes after
    // AAs is updated, because the inflow and infiltration below depend on the final area.
    if (Ergebnisse->Count() > 0) {
        r151 = Ergebnisse->GetR(-1);
        t = Ergebnisse->GetD(-1);
        n = Ergebnisse->GetN(-1);
        // Inflow and infiltration of the governing rain, not those of the last step designed: the
        // report prints them beside the governing duration.
        Qz = BerechneZufluss(GetAred() + AAs, r151, t);
        Qs = AAs * kf / 2.0;
    }
    return ok;
}

// Closed design without a step table: finds the critical duration t, then the volume from inflow
// minus infiltration over t. Here tiefe is a result, so a depth set earlier is lost even if the
// design stops early.
bool TMuldenV::BerechneReinhold()
{
    Status = 0;
    if (AlternativBerechnung) {
        AddMeldung(QStringLiteral("Die alternative Berechnung der Versickerungsfläche ist mit "
                                  "REINHOLDschen Niederschlagsdaten nicht möglich.") +
                       QStringLiteral(";;"),
                   3);
        return false;
    }
    VMulde = 0;
    tiefe = 0;
    tleer = 0;
    // Qs divides the expression for t below. With no area or no permeability the design ends
    // without a message.
    Qs = AAs * kf / 2.0;
    if (Qs <= 0)
        return false;
    bool ok = false;
    try {
        // This exception is caught further down in the same method and ends as a level-3 message
        // with t = 0.
        if (GetRDatenTyp() != vrdt_Reinhold)
            throw std::runtime_error("Bemessung der Mulde nach REINHOLD ohne Berechnung von phi.");
        // The duration at which the stored volume is largest for the Reinhold intensity.
        const double f = GetHaeufigkeitsfaktor(n) * 3.42e-5;
        // With 1100 m² in total, a frequency factor of 1, r151 = 100 and Qs = 0.0005, the quotient
        // is 3.762 / 0.0005 = 7524, its root 86.7 and t about 77.7 min.
        t = SafeMath::Sqrt(SafeMath::Div((GetAred() + AAs) * f * r151, Qs)) - 9.0;
        // The check sees the duration as calculated, before a negative value is set to 0.
        CheckBemessungsdauer(t);
        if (t <= 0) {
            // The swale infiltrates more than the rain of any duration brings: the stored volume
            // V(D) = D * 60 * (Qz(D) - Qs) falls from D = 0 on and no storage is needed. The
            // formula at a duration of 0 or less would give a meaningless volume.
            t = 0;
            Qz = ReinholdZufluss(*this, GetAred() + AAs, t);
            VMulde = 0;
        } else {
            Qz = ReinholdZufluss(*this, GetAred() + AAs, t);
            VMulde = SafeMath::Finite(Qz * t * 60.0 - AAs * t * 60.0 * kf / 2.0, "Muldenvolumen");
        }
        tiefe = SafeMath::Div(VMulde, AAs);
        tleer = SafeMath::Div(tiefe, kf) * 2.0 / 3600.0;
        ok = true;
        MuldenChecks(true);
    } catch (const std::exception &e) {
        t = 0;
        ok = false;
        AddMeldung(QStringLiteral("[EMV01] Interner Fehler bei der Berechnung von [T];") +
                       QString::fromUtf8(e.what()) + QStringLiteral(";") + kHotline,
                   3);
    }
    if (ok && tleer > 48)
        AddMeldung(QStringLiteral("Die errechnete Entleerungszeit ist sehr hoch!") + QStringLiteral(";;") +
                       QStringLiteral("Das Ergebnis ist möglicherweise nicht brauchbar."),
                   2);
    // The Reinhold design has one result: it is unambiguous unless notes escalate it.
    Status = ok ? 1 : 0;
    return ok;
}

// A step that failed internally enters the table as 0 and could pass as a result. Recorded errors
// therefore override the outcome and reset Status.
bool TMuldenV::BerechneMulde(bool UseTableValue, const QStringList &Dauerstufen)
{
    bool ok = RunGuarded(QStringLiteral("[EMV01]"), [&] {
        return UseTableValue ? BerechneTabelle(Dauerstufen) : BerechneReinhold();
    });
    if (HasInternenFehler()) {
        Status = 0;
        ok = false;
    }
    return ok;
}

bool TMuldenV::Berechne(bool Suggest, bool UseTableValue, const QStringList &Dauerstufen,
                        const QStringList &DauerstufenRigole)
{
    const TStufenCacheScope stufen(Suggest); // the optimiser's trials read the same steps
    // The argument is passed on only here; the design below reads the member UseTable, so this
    // call has to come first.
    BeginBerechne(UseTableValue);
    const bool ok = BerechneMulde(UseTable, Dauerstufen);
    return FinishBerechne(ok, Suggest, Dauerstufen, DauerstufenRigole);
}

// Varies the quantity the user gives: the depth from 0.1 to 0.3 m in the alternative method, else
// the area from its present value to ten times that. The area step is a tenth but at least 1 m²:
// 50 m² is tried in steps of 5, 5 m² in steps of 1.
quint8 TMuldenV::Optimize(bool, const QStringList &Dauerstufen, const QStringList &DauerstufenRigole,
                          QStringList &VorschlaegeList)
{
    WidenDauerstufenGrenzen(VorschlaegeList);
    bool found = false;
    if (AlternativBerechnung)
        found = OptimizeParameter(tiefe, QStringLiteral("Vorgegebene angestrebte Muldentiefe [z,m]"), 0.1, 0.3,
                                  0.05, VorschlaegeList, Dauerstufen, DauerstufenRigole, 1);
    else
        found = OptimizeParameter(AAs, QStringLiteral("Verfügbare Versickerungsfläche [As,m²]"), AAs, 10 * AAs,
                                  std::max(AAs / 10.0, 1.0), VorschlaegeList, Dauerstufen, DauerstufenRigole, 1);
    return found ? 1 : 0;
}

bool TMuldenV::EvaluateWith(bool Flag, double &Ergebnis, double r151Value, double nValue, double kfValue,
                            double D)
{
    // The lambda reads the members r151, n and kf, not the arguments, so it is only meaningful
    // inside WithRainAndSoil. Without Flag the Reinhold design runs and D has no effect.
    return WithRainAndSoil(r151Value, nValue, kfValue, [&] {
        if (Flag) {
            VsMulde = BerechneDauerstufe(false, r151, n, kf, D);
            Ergebnis = VsMulde;
            return !HasInternenFehler();
        }
        const bool ok = BerechneMulde(false, QStringList());
        Ergebnis = VMulde;
        return ok;
    });
}

void TMuldenV::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    // The base class answers first; the numbers below are looked at only if it left Text empty,
    // and an unknown number leaves it empty.
    TCustomVersickerung::GetParamText(Request, Text);
    if (!Text.isEmpty())
        return;
    auto put = [&](const QString &c, const QString &v, const QString &u) {
        ComposeParamText(Request, Text, c, v, u);
    };
    switch (Request.VersEnum) {
    case 14: put(QStringLiteral("Erforderliche Muldentiefe [zM] = "), FloatToStrF(tiefe, 8, 2), QStringLiteral(" m")); break;
    case 15: put(QStringLiteral("Erforderliches Muldenvolumen [Vm] = "), FloatToStrF(VMulde, 8, 3), QStringLiteral(" m³")); break;
    case 16: put(QStringLiteral("Entleerungszeit [tE] = "), FloatToStrF(tleer, 5, 2), QStringLiteral(" h")); break;
    default: break;
    }
}
