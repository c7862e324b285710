/*
 * Sizes a gravel trench, plain or with pipes, by balancing the inflow against storage in the fill
 * and infiltration through base and walls. Both classes share the methods that take the Rohr flag,
 * and the public overrides mostly just choose it. Berechne goes through RigolenDesign, which
 * guards either RigolenTabelle (one balance per rain step, the governing one kept) or
 * RigolenReinhold (a closed form for the length). The designs work on the object's own fields and
 * overwrite L or h, sneu, Qz and t, so the order of the passes matters and the texts show the
 * state left by the last one.
 */
#include "uRigolenV.h"

#include "uCisternoV.h"
#include "uReinholdZufluss.h"
#include "uRohrRigole.h"
#include "uSafeMath.h"
#include "uSysTools.h"

#include <cmath>
#include <stdexcept>

const TClassInfo &TRigolenV::StaticClassInfo()
{
    using C = TRigolenV;
    using P = TProps<C>;
    // The two enum names stand in the order of TRigolenVBerechnungsart: length is 0, height is 1.
    static const TClassInfo info("TRigolenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("b", &C::b),
        P::Float("h", &C::h),
        P::Float("L", &C::L),
        P::Float("s", &C::s),
        P::Float("sneu", &C::sneu),
        P::Float("d", &C::d),
        P::Float("dd", &C::dd),
        P::Integer("d_dd_QuerschnittsForm", &C::d_dd_QuerschnittsForm),
        P::Integer("rohrstraenge", &C::rohrstraenge),
        P::Float("kfSeitenflaechen", &C::kfSeitenflaechen),
        P::String("BodenArtSeitenflaechen", &C::BodenArtSeitenflaechen),
        P::Enum("Berechnungsart", &C::Berechnungsart, {"Berechne_Laenge", "Berechne_Hoehe"}),
    });
    return info;
}

TRigolenV::TRigolenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    SupportsVorgabeZufluss = true;
    // ReinholdZufluss reads these as bits: 1 adds the network inflow, 2 has a throttle outflow
    // that is left out reported in the messages.
    Zuflussarten = 1 | 2;
    Faktoren = 1;
    Editoroptionen = 1;
}

const TClassInfo &TRoRilV::StaticClassInfo()
{
    // The list is empty because the pipe data (d, dd, rohrstraenge, sneu) are already fields of
    // the trench class.
    static const TClassInfo info("TRoRilV", &TRigolenV::StaticClassInfo(), {
    });
    return info;
}

TRoRilV::TRoRilV(TProjekt *Owner) : TRigolenV(Owner)
{
    SupportsVorgabeZufluss = true;
}

void TRigolenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("H in m") : QStringLiteral("L in m");
}

void TRigolenV::GetErgebnisName(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("Rigolenhöhe") : QStringLiteral("Rigolenlänge");
}

// ---- cross-section ----------------------------------------------------------------------------

double TRigolenV::GetAussenquerschnitt()
{
    return RohrQuerschnitt(d_dd_QuerschnittsForm, dd, QStringLiteral("Aussenquerschnitt"));
}

double TRigolenV::GetInnenquerschnitt()
{
    return RohrQuerschnitt(d_dd_QuerschnittsForm, d, QStringLiteral("Innenquerschnitt"));
}

double TRigolenV::GetQuerschnittsflaeche()
{
    return b * h;
}

// s is a fraction here: 10 m x 1 m x 1 m with s = 0.35 stores 3.5 m³.
double TRigolenV::GetSpeichervolumen()
{
    return L * b * h * s;
}

double TRigolenV::GetRigolenvolumen()
{
    return L * b * h;
}

// Depends on sneu, which the pipe designs set, so the volume belongs to the last pipe pass.
double TRoRilV::GetSpeichervolumen()
{
    return L * b * h * sneu;
}

double TRoRilV::GetRigolenvolumen()
{
    return L * b * h;
}

double TRigolenV::GetKfS() const
{
    return kfSeitenflaechen > 0 ? kfSeitenflaechen : kf;
}

double TRigolenV::GetSohlVersickerung()
{
    return b * L * kf / 2.0;
}

// The walls enter once, with half the height in all: kfS = 1e-4, h = 2 and L = 10 give 0.5e-4 * 1
// * 10 = 5e-4 m³/s.
double TRigolenV::GetSeitenVersickerung()
{
    return GetKfS() / 2.0 * h / 2.0 * L;
}

// The coefficient refers to the area b * h, so it holds only for the present b and h and has to be
// computed again when either changes.
double TRigolenV::RohrSpeicherkoeffizient()
{
    return RohrRigolenSpeicherkoeffizient(*this, d_dd_QuerschnittsForm, d, dd, s, rohrstraenge, b * h);
}

// Needs neither b nor h, which lets the height design use it while h is still unknown.
double TRigolenV::RohrZusatzspeicher()
{
    return RohrSpeicheranteil(d_dd_QuerschnittsForm, d, dd, s, rohrstraenge) * s;
}

double TRoRilV::BerechneSpeicherkoeffizient()
{
    return RohrSpeicherkoeffizient();
}

// Overwrites the stored side values, so GetKfS() equals kf afterwards. In a pipe-trench
// calculation the trench pass does this first; the pipe pass then finds no difference and adds no
// second note.
void TRigolenV::UseKfForSides(const QString &FirstField)
{
    kfSeitenflaechen = kf;
    BodenArtSeitenflaechen = Bodenart;
    AddMeldung(FirstField + QStringLiteral(";") +
                   QStringLiteral("Als kf-Beiwert der Seitenflächen wird der kf-Beiwert des Untergrunds verwendet."),
               1);
}

// ---- designs ----------------------------------------------------------------------------------

double TRigolenV::RigolenDauerstufe(bool Flag, double r, double kfValue, double D, bool Rohr)
{
    try {
        // Duration in seconds, stretched by fz: 15 min with fz = 1.2 gives 1080 s. A storage
        // volume divided by it is the inflow rate which that storage can take up.
        const double c = D * 60.0 * fz;
        const double QzValue = BerechneZufluss(GetAred(), r, D);
        if (Berechnungsart == Berechne_Hoehe) {
            // The side walls count with the soil's kf here (the table design sets kfS to kf).
            if (Rohr) {
                // The pipes' storage coefficient depends on the height sought; with their own
                // storage per metre the balance gives the height whose coefficient it holds,
                // not one left from an earlier design.
                return SafeMath::Div(QzValue - b * L * kfValue / 2.0 - SafeMath::Div(L * RohrZusatzspeicher(), c),
                                     L * (SafeMath::Div(b * s, c) + kfValue / 4.0));
            }
            // The balance Qz = L * (b * h * s / c + b * kf / 2 + h * kf / 4) solved for h; kf / 4
            // is kf / 2 on half the height. This branch returns without storing Qz, which
            // RigolenTabelle sets at its end.
            return SafeMath::Div(QzValue - b * L * kfValue / 2.0, L * (SafeMath::Div(b * s, c) + kfValue / 4.0));
        }
        if (Rohr)
            sneu = RohrSpeicherkoeffizient();
        // From here on the two types differ only in S: the pore share for the plain trench, the
        // coefficient with pipes for the other.
        const double S = Rohr ? sneu : s;
        const double kfS = GetKfS();
        // The same balance solved for L. With b = h = 1, S = 0.35, c = 1080 and kf = kfS = 1e-4
        // the divisor is 3.24e-4 + 0.5e-4 + 0.25e-4 = 3.99e-4, so an inflow of 0.01 m³/s needs
        // about 25.1 m.
        const double value =
            SafeMath::Div(QzValue, SafeMath::Div(b * h * S, c) + kfValue / 2.0 * b + kfS / 2.0 * h / 2.0);
        // Flag true asks for the value only and leaves the stored inflow alone.
        if (!Flag)
            Qz = QzValue;
        return value;
    } catch (const std::exception &e) {
        // A failure ends as the value 0, which by itself does not look like an error;
        // RigolenDesign and RigolenEvaluate therefore ask HasInternenFehler().
        AddInternerFehler(Rohr ? QStringLiteral("[ERR03]") : QStringLiteral("[ERV02]"), QString::fromUtf8(e.what()));
    }
    return 0;
}

double TRigolenV::BerechneDauerstufe(bool Flag, double r, double, double kfValue, double D)
{
    return RigolenDauerstufe(Flag, r, kfValue, D, false);
}

double TRoRilV::BerechneDauerstufe(bool Flag, double r, double, double kfValue, double D)
{
    return RigolenDauerstufe(Flag, r, kfValue, D, true);
}

bool TRigolenV::RigolenTabelle(const QStringList &Dauerstufen, bool Rohr)
{
    Status = 0;
    // The size sought is cleared before the checks, so rejected input leaves 0 and not the former
    // result.
    const bool hoehe = Berechnungsart == Berechne_Hoehe;
    if (hoehe)
        h = 0;
    else
        L = 0;
    if (!PruefeFaktoren(1))
        return false;
    if (!PruefeDauerstufen(Dauerstufen))
        return false;
    CopyDauerstufen(OrtWerte, Dauerstufen);
    RTResultList.clear();
    Ergebnisse->Clear();
    // Has to come before the loop: the height formula takes kf for the walls, while Qs below uses
    // GetKfS(), and the two must agree.
    if (hoehe && GetKfS() != kf)
        UseKfForSides(QStringLiteral("Die Bemessung mit unterschiedlichen kf-Beiwerten ist nur bei der "
                                     "Berechnung der Rigolenlänge möglich."));
    for (const QString &line : Dauerstufen) {
        // Must run before StufeR, StufeD and StufeN are read, since these hold the values of the
        // current line.
        const quint8 skip = SkipDauerstufe(line);
        if (skip != 0) {
            // A skipped step still gets a marker in the result list, but a line of just "*" gets
            // none, so the list can be shorter than Dauerstufen.
            if (line != QLatin1String("*"))
                RTResultList << (skip == 1 ? QStringLiteral("-999999") : QStringLiteral("###"));
            continue;
        }
        const double R = StufeR, D = StufeD, N = StufeN;
        const double x = RigolenDauerstufe(false, R, kf, D, Rohr);
        (hoehe ? h : L) = x;
        Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, x, R, D, N, 0, 0, 0, 0, 0);
        RTResultList << FloatToStr(x);
    }
    const bool ok = ReportGoverningStatus(Ergebnisse->GoverningStatus());
    // Index -1 asks for the governing entry. Its rain goes into r151, t and n so that they match
    // the size stored with them.
    if (Ergebnisse->Count() > 0) {
        (hoehe ? h : L) = Ergebnisse->GetErgebnis(-1);
        // The height is known only now. With 0.05 m³/m of extra pipe storage, b = 1 and s = 0.35,
        // sneu is 0.40 at h = 1 but 0.375 at h = 2.
        if (Rohr && hoehe)
            sneu = RohrSpeicherkoeffizient();
        r151 = Ergebnisse->GetR(-1);
        t = Ergebnisse->GetD(-1);
        n = Ergebnisse->GetN(-1);
        // The inflow of the governing rain, not that of the last step designed: the report prints
        // it beside the governing duration.
        Qz = BerechneZufluss(GetAred(), r151, t);
    }
    if (ok) {
        // Infiltration area with half the wall height: b = 1, h = 1 and L = 10 give 15 m².
        AAs = (h / 2.0 + b) * L;
        Qs = b * L * kf / 2.0 + GetKfS() / 2.0 * h / 2.0 * L;
    }
    return ok;
}

// Takes h as given and yields the length whatever Berechnungsart says. Status becomes 1 only after
// the last step, so an exception on the way leaves 0.
bool TRigolenV::RigolenReinhold(bool Rohr)
{
    Status = 0;
    try {
        if (!Rohr && s > 100)
            s = 100;
        if (Rohr)
            sneu = RohrSpeicherkoeffizient();
        // The side permeability is settled before the critical duration: a duration found for
        // the other kfS would not be the critical one of the length that is designed.
        if (GetKfS() != kf)
            UseKfForSides(QStringLiteral("Die Bemessung mit unterschiedlichen kf-Beiwerten ist nur unter "
                                         "Verwendung von Starkniederschlagsdaten mit iterativer Ermittlung "
                                         "erlaubt."));
        const double S = Rohr ? sneu : s;
        const double kfS = GetKfS();
        // Infiltration per metre of trench; the length cancels out of the critical duration.
        const double q = b * kf / 2.0 + kfS / 2.0 * h / 2.0;
        // The duration in minutes that makes the length largest when the rain falls off as 1 / (t
        // + 9), the Reinhold form. With b = h = 1, S = 0.35 and kf = kfS = 1e-4, q is 7.5e-5 and t
        // = sqrt(3.15 / 0.0045), about 26.5 min.
        t = SafeMath::Sqrt(SafeMath::Div(9.0 * b * h * S, 60.0 * q));
        CheckBemessungsdauer(t);
        // The closed form holds only for Reinhold rain. The exception is caught below and becomes
        // an internal error, so no length is computed from other rain data.
        if (GetRDatenTyp() != vrdt_Reinhold)
            throw std::runtime_error(Rohr ? "Bemessung der Rohrrigolenlänge nach REINHOLD ohne Berechnung von phi."
                                          : "Bemessung der Rigolenlänge nach REINHOLD ohne Berechnung der "
                                            "Bemessungsregenspende.");
        // A given inflow replaces the computed one, so that SetVorgabeZufluss takes effect.
        Qz = ReinholdZufluss(*this, GetAred(), t);
        // The balance as volumes over t * 60 seconds: inflow divided by storage plus infiltration
        // per metre. Unlike in RigolenDauerstufe, fz does not enter.
        L = SafeMath::Div(Qz * t * 60.0,
                          b * h * S + b * t * 60.0 * kf / 2.0 + kfS / 2.0 * t * h / 2.0 * 60.0);
        AAs = (b + h / 2.0) * L;
        // Both forms give the same value, since kfS equals kf once UseKfForSides has had its turn.
        Qs = Rohr ? AAs * kf / 2.0 : b * L * kf / 2.0 + kfS / 2.0 * h / 2.0 * L;
        Status = 1;
        return true;
    } catch (const std::exception &e) {
        AddInternerFehler(Rohr ? QStringLiteral("[ERR01]") : QStringLiteral("[ERV01]"), QString::fromUtf8(e.what()));
    }
    Status = 0;
    return false;
}

bool TRigolenV::RigolenDesign(bool UseTableValue, const QStringList &Dauerstufen, bool Rohr)
{
    bool ok = RunGuarded(Rohr ? QStringLiteral("[ERR01]") : QStringLiteral("[ERV01]"), [&] {
        return UseTableValue ? RigolenTabelle(Dauerstufen, Rohr) : RigolenReinhold(Rohr);
    });
    // RigolenDauerstufe swallows its exceptions and returns 0, so a table run can end normally in
    // spite of an error; this check turns it into a failure.
    if (HasInternenFehler()) {
        Status = 0;
        ok = false;
    }
    return ok;
}

bool TRigolenV::BerechneTabelle(const QStringList &Dauerstufen)
{
    return RigolenTabelle(Dauerstufen, false);
}

bool TRigolenV::BerechneReinhold()
{
    return RigolenReinhold(false);
}

bool TRoRilV::BerechneTabelle(const QStringList &Dauerstufen)
{
    return RigolenTabelle(Dauerstufen, true);
}

bool TRoRilV::BerechneReinhold()
{
    return RigolenReinhold(true);
}

bool TRigolenV::Berechne(bool Suggest, bool UseTableValue, const QStringList &Dauerstufen,
                         const QStringList &DauerstufenRigole)
{
    const TStufenCacheScope stufen(Suggest); // the optimiser's trials read the same steps
    // Comes before the design, which takes its method from the member UseTable and not from the
    // argument.
    BeginBerechne(UseTableValue);
    if (dynamic_cast<TCisternoV *>(this) || dynamic_cast<TSorbexTunnel *>(this))
        return false;
    const bool ok = RigolenDesign(UseTable, Dauerstufen, false);
    return FinishBerechne(ok, Suggest, Dauerstufen, DauerstufenRigole);
}

bool TRoRilV::Berechne(bool Suggest, bool UseTableValue, const QStringList &Dauerstufen,
                       const QStringList &DauerstufenRigole)
{
    const TStufenCacheScope stufen(Suggest); // the optimiser's trials read the same steps
    BeginBerechne(UseTableValue);
    // The trench pass first: its messages stay (an equal first field is replaced by the pipe
    // pass); its results are overwritten by the pipe-trench design.
    RigolenDesign(UseTable, Dauerstufen, false);
    // Has to run last, so that L, sneu and Qs are those of the pipe trench; only its return value
    // counts.
    const bool ok = RigolenDesign(UseTable, Dauerstufen, true);
    return FinishBerechne(ok, Suggest, Dauerstufen, DauerstufenRigole);
}

bool TRigolenV::SetVorgabeZufluss(double Value)
{
    if (!TCustomVersickerung::SetVorgabeZufluss(Value))
        return false;
    // The first false selects the Reinhold design, which needs no rain steps.
    return RigolenDesign(false, QStringList(), false);
}

bool TRoRilV::SetVorgabeZufluss(double Value)
{
    const bool trench = TRigolenV::SetVorgabeZufluss(Value);
    // Kept in a local so that the pipe design runs even after a failed trench pass; a direct &&
    // would skip it.
    const bool pipe = RigolenDesign(false, QStringList(), true);
    return trench && pipe;
}

bool TRigolenV::RigolenEvaluate(bool Flag, double &Ergebnis, double r151Value, double nValue,
                                double kfValue, double D, bool Rohr)
{
    return WithRainAndSoil(r151Value, nValue, kfValue, [&] {
        // Flag true designs for a single rain of duration D with r151 as its intensity; false runs
        // the whole Reinhold design. Both read the members, which hold the trial values inside
        // this lambda.
        if (Flag) {
            const double x = RigolenDauerstufe(false, r151, kf, D, Rohr);
            (Berechnungsart == Berechne_Hoehe ? h : L) = x;
            Ergebnis = x;
            return !HasInternenFehler();
        }
        const bool ok = RigolenDesign(false, QStringList(), Rohr);
        // The Reinhold design sizes the length in both modes, hence L and not h.
        Ergebnis = L;
        return ok;
    });
}

bool TRigolenV::EvaluateWith(bool Flag, double &Ergebnis, double r151Value, double nValue, double kfValue,
                             double D)
{
    return RigolenEvaluate(Flag, Ergebnis, r151Value, nValue, kfValue, D, false);
}

bool TRoRilV::EvaluateWith(bool Flag, double &Ergebnis, double r151Value, double nValue, double kfValue,
                           double D)
{
    return RigolenEvaluate(Flag, Ergebnis, r151Value, nValue, kfValue, D, true);
}

// ---- optimiser --------------------------------------------------------------------------------

quint8 TRigolenV::OptimizeRigole(const QStringList &Dauerstufen, const QStringList &DauerstufenRigole,
                                 QStringList &VorschlaegeList, bool StopAtFirst)
{
    WidenDauerstufenGrenzen(VorschlaegeList);
    // The range follows the present width: b = 3 is tried from 1 to 30 m in steps of 0.5.
    bool found = OptimizeParameter(b, QStringLiteral("Sohlbreite der Rigole [bR,m]"), std::trunc(b / 2.0),
                                   std::nearbyint(b * 10.0), 0.5, VorschlaegeList, Dauerstufen,
                                   DauerstufenRigole, 1);
    if (found && StopAtFirst)
        return 1;
    const bool hoehe = Berechnungsart == Berechne_Hoehe;
    // Varies the size that is not being sought: L in the height design, h in the length design.
    double &x = hoehe ? L : h;
    const QString name = hoehe ? QStringLiteral("Nutzbare Länge der Rigole [hR,m]")
                               : QStringLiteral("Nutzbare Höhe der Rigole [hR,m]");
    // The call stands left of || so that this sweep runs even when the one before has found
    // something.
    found = OptimizeParameter(x, name, std::trunc(x / 2.0), std::nearbyint(x * 10.0), 0.5, VorschlaegeList,
                              Dauerstufen, DauerstufenRigole, 1) ||
            found;
    if (found && StopAtFirst)
        return 1;
    // s is swept as a fraction, although its label is in percent.
    found = OptimizeParameter(s, QStringLiteral("Porenanteil des Füllmaterials [s,%]"), 0.1, 0.95, 0.05,
                              VorschlaegeList, Dauerstufen, DauerstufenRigole, 100) ||
            found;
    // 1 means that at least one sweep succeeded, 2 that none did.
    return found ? 1 : 2;
}

quint8 TRigolenV::Optimize(bool, const QStringList &Dauerstufen, const QStringList &DauerstufenRigole,
                           QStringList &VorschlaegeList)
{
    return OptimizeRigole(Dauerstufen, DauerstufenRigole, VorschlaegeList, false);
}

quint8 TRoRilV::Optimize(bool, const QStringList &Dauerstufen, const QStringList &DauerstufenRigole,
                         QStringList &VorschlaegeList)
{
    return OptimizeRigole(Dauerstufen, DauerstufenRigole, VorschlaegeList, true);
}

// ---- texts ------------------------------------------------------------------------------------

void TRigolenV::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    // The base class answers first; the numbers below serve only requests it left empty.
    TCustomVersickerung::GetParamText(Request, Text);
    if (!Text.isEmpty())
        return;
    auto put = [&](const QString &c, const QString &v, const QString &u) {
        ComposeParamText(Request, Text, c, v, u);
    };
    switch (Request.VersEnum) {
    case 17: put(QStringLiteral("Sohlbreite der Rigole [bR,m]"), FloatToStrF(b, 8, 2), QStringLiteral(" m")); break;
    case 18:
        // The virtual call makes a pipe trench print its volume with sneu, although the label
        // names s.
        put(QStringLiteral("Errechnetes Speichervolumen der Rigole (L x B x H x s) ="),
            FloatToStrF(GetSpeichervolumen(), 5, 3), QStringLiteral(" m³"));
        break;
    case 19: put(QStringLiteral("Erforderliche Rigolenhöhe [H] = "), FloatToStrF(h, 8, 2), QStringLiteral(" m")); break;
    case 20: put(QStringLiteral("Erforderliche Rigolenlänge [L] = "), FloatToStrF(L, 8, 2), QStringLiteral(" m")); break;
    case 21:
        put(QStringLiteral("Porenanteil des Füllmaterials [s,%]"), FloatToStrF(s * 100.0, 8, 2), QStringLiteral("%"));
        break;
    case 22: put(QStringLiteral("Speicherkoeffizient = "), FloatToStrF(sneu * 100.0, 8, 2), QStringLiteral("%")); break;
    case 23: put(QStringLiteral("Rohrinnendurchmesser [di,m]"), FloatToStrF(d, 8, 3), QStringLiteral(" m")); break;
    case 24: put(QStringLiteral("Rohraussendurchmesser [da,m]"), FloatToStrF(dd, 8, 3), QStringLiteral(" m")); break;
    default: break;
    }
}
