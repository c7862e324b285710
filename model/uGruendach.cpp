/*
 * Computes the substrate height of a green roof, the impoundment height or volume of a rain
 * retention storage and the flow of a pump shaft from a design rain. The two table designs share
 * one path: CheckStufenListe admits the list, ForEachStufe hands each accepted step to
 * BerechneDauerstufe, the rows go into Ergebnisse, and the governing row supplies the result and
 * overwrites r151, t and n. The single designs take one Reinhold intensity instead. GetParamText
 * formats the result fields that the last design left, so a design has to run before its texts are
 * asked for.
 */
#include "uGruendach.h"

#include "uSafeMath.h"
#include "uSysTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

const TClassInfo &TGruendach::StaticClassInfo()
{
    using C = TGruendach;
    using P = TProps<C>;
    // A function-local static: the description is built once, on first use, and the returned
    // reference stays valid afterwards. hs is absent from the list because it is recomputed, not
    // stored.
    static const TClassInfo info("TGruendach", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("SubstrS", &C::SubstrS),
    });
    return info;
}

TGruendach::TGruendach(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Ared = 0;
    AAs = 0;
    kf = 0;
    t = 10;
    // A bit mask: each accepted kind of rain data contributes its own bit.
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Zuflussarten = 0;
    Eingabegruppen = 2;
    Faktoren = 0;
    // One return period of a heavy-rain table only: the variant's rain data choice reads this.
    NeedsDauerVorgabe = true;
}

const TClassInfo &TEinstaudach::StaticClassInfo()
{
    using C = TEinstaudach;
    using P = TProps<C>;
    // The list holds the inputs that describe the storage. z, te and V are left out, so they keep
    // their initial 0 in a new object until a design runs.
    static const TClassInfo info("TEinstaudach", &TCustomVersickerung::StaticClassInfo(), {
        P::Integer("AASTyp", &C::AASTyp),
        P::Float("Laenge", &C::Laenge),
        P::Float("Durchm", &C::Durchm),
        P::Float("Breite", &C::Breite),
        P::Integer("Orient", &C::Orient),
        P::Float("SonstigerQuerschnitt", &C::SonstigerQuerschnitt),
        P::Boolean("AsAlsAe", &C::AsAlsAe),
    });
    return info;
}

TEinstaudach::TEinstaudach(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Zuflussarten = 1 | 2;
    Eingabegruppen = 2;
    Faktoren = 1;
}

const TClassInfo &TPumpschacht::StaticClassInfo()
{
    using C = TPumpschacht;
    using P = TProps<C>;
    static const TClassInfo info("TPumpschacht", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("Vol", &C::Vol),
        P::Float("Qr", &C::Qr),
    });
    return info;
}

TPumpschacht::TPumpschacht(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Zuflussarten = 0;
    Eingabegruppen = 0;
    Faktoren = 0;
    // A virtual call inside a constructor runs the version of the class under construction, here
    // TPumpschacht's own. rmin and Dp already hold their initial 300 and 15, which remain if the
    // defaults cannot be read.
    LoadVorgaben();
}

void TPumpschacht::GetErgebnisSymbol(bool, QString &Text)
{
    Text.clear();
}

void TPumpschacht::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Pumpschacht");
}

void TEinstaudach::GetErgebnisSymbol(bool, QString &Text)
{
    // Kinds 4 to 6 calculate with a storage area of 1, so their result is a volume in m³ rather
    // than a height.
    Text = (AASTyp >= 4 && AASTyp <= 6) ? QStringLiteral("V in m³") : QStringLiteral("H in m");
}

void TEinstaudach::GetErgebnisName(bool, QString &Text)
{
    Text = AASTyp < 4 ? QStringLiteral("Einstauhöhe") : QStringLiteral("Rückhaltevolumen");
}

void TGruendach::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("Hs in m");
}

void TGruendach::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Substrathöhe");
}

// ---- shared step handling of the green roof and the retention storage -------------------------

namespace {

const QString kNurEineWiederkehrzeit =
    QStringLiteral("Für diese Bemessung darf nur eine Wiederkehrzeit der Starkniederschlagstabelle gewählt werden.");

// Runs Design over every step that the step check accepts (any kind, no duration limits); a
// rejected step adds "-999999" unless it is "*". The caller checks the list beforehand.
template <typename F>
void ForEachStufe(TCustomVersickerung &V, const QStringList &Dauerstufen, F Design)
{
    TCustomVersickerung::CopyDauerstufen(V.OrtWerte, Dauerstufen);
    // Results of an earlier run have to go first; old rows would otherwise compete for the
    // governing value.
    V.RTResultList.clear();
    V.Ergebnisse->Clear();
    for (const QString &line : Dauerstufen) {
        // The loop sets the Stufe fields nowhere else, so this check also supplies StufeR, StufeD
        // and StufeN. They hold one step at a time and must be used before the next line is
        // checked.
        if (V.SkipDauerstufe(line, 0, 0, 0) != 0) {
            // A "*" line leaves no entry at all, so positions in RTResultList can lag behind those
            // in Dauerstufen: the lines A, *, B give two entries.
            if (line.trimmed() != QLatin1String("*"))
                V.RTResultList << QStringLiteral("-999999");
            continue;
        }
        Design(V.StufeR, V.StufeD, V.StufeN);
    }
}

// The list checks before a table design; false (with the message) when the steps are unusable.
bool CheckStufenListe(TCustomVersickerung &V, const QStringList &Dauerstufen)
{
    // This test has to come before the frequency test, because first() requires a list that is not
    // empty.
    if (!TCustomVersickerung::HasDauerstufen(Dauerstufen)) {
        V.MeldeUngueltigeStarkregenwerte();
        return false;
    }
    bool valid = false;
    // The frequency is tested here for the first step alone; later steps face just the step check
    // in ForEachStufe.
    V.GetDauerstufeN(Dauerstufen.first(), valid);
    if (!valid) {
        V.MeldeHaeufigkeitNull();
        return false;
    }
    return true;
}

// The governing row's rain into the stored fields.
void TakeGoverningRain(TCustomVersickerung &V)
{
    if (V.Ergebnisse->Count() == 0)
        return;
    // Index -1 addresses the governing row. From here on r151 holds the intensity of that row's
    // own duration, which need not be 15 minutes, and the previous r151, t and n are gone.
    V.r151 = V.Ergebnisse->GetR(-1);
    V.t = V.Ergebnisse->GetD(-1);
    V.n = V.Ergebnisse->GetN(-1);
}

} // namespace

// ---- green roof -------------------------------------------------------------------------------

double TGruendach::BerechneDauerstufe(bool, double r, double, double, double D)
{
    try {
        // r times the seconds gives l/ha, 10000 turns that into l/m², and the capacity in l/m³
        // leaves metres. With r = 200, D = 15 and SubstrS = 150: 180000 / 1500000 = 0.12 m.
        return SafeMath::Div(r * D * 60.0, SubstrS * 10000.0);
    } catch (const std::exception &e) {
        // The 0 returned after this looks like an ordinary height, so callers have to ask
        // HasInternenFehler before they use it.
        AddInternerFehler(QStringLiteral("[EGD01]"), QString::fromUtf8(e.what()));
    }
    return 0;
}

bool TGruendach::BerechneSubstratauslastung()
{
    Status = 0;
    UseTable = false;
    if (SubstrS <= 0) {
        // Without a water retention capacity no substrate holds any rain.
        AddMeldung(QStringLiteral("Die Wasserrückhaltekapazität des Substrats muss größer als 0 l/m³ sein.;"
                                  "Geben Sie die Wasserrückhaltekapazität des Substrats an."),
                   3);
        return false;
    }
    const bool ok = RunGuarded(QStringLiteral("[EGD01]"), [this] {
        // The same formula as in BerechneDauerstufe, but the intensity is derived from r151 and n
        // for the stored duration t.
        hs = SafeMath::Div(ReinholdIntensity(t, n, r151) * t * 60.0, SubstrS * 10000.0);
        return true;
    });
    Status = ok ? 1 : 0;
    return ok;
}

bool TGruendach::BerechneDauerstufen(const QStringList &Dauerstufen)
{
    // Cleared before the checks, so that a rejected list leaves neither an old height nor an old
    // success status behind.
    hs = 0;
    Status = 0;
    UseTable = true;
    if (!CheckStufenListe(*this, Dauerstufen))
        return false;
    // Steps of several return periods would mix different frequencies in one search for the
    // maximum.
    if (GetRDatenTyp() == vrdt_SNT && SNTDauerstufen.size() > 1) {
        AddMeldung(kNurEineWiederkehrzeit, 3);
        return false;
    }
    ForEachStufe(*this, Dauerstufen, [this](double R, double D, double N) {
        const double x = BerechneDauerstufe(false, R, N, kf, D);
        Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, x, R, D, N, 0, 0, 0, 0, 0);
        // The text list gets its entry in the same order as the row above, so both describe the
        // same step.
        RTResultList << FloatToStr(x);
    });
    // The substrate height grows with the duration, so the maximum at the longest step is the
    // expected answer here, not a doubtful one.
    quint8 governing = Ergebnisse->GoverningStatus();
    if (governing == 2)
        governing = 1;
    bool ok = ReportGoverningStatus(governing);
    // One failed step voids the whole design: its height of 0 stands among the rows and could hide
    // the step that should govern.
    if (HasInternenFehler()) {
        Status = 0;
        ok = false;
    }
    // Height and rain are taken over whenever rows exist, even if ok is false. The return value
    // and Status tell whether the design holds, not hs.
    if (Ergebnisse->Count() > 0)
        hs = Ergebnisse->GetErgebnis(-1);
    TakeGoverningRain(*this);
    return ok;
}

bool TGruendach::EvaluateWith(bool Flag, double &Ergebnis, double r151Value, double nValue,
                              double kfValue, double D)
{
    // The lambda reads the members r151, n and kf, not the arguments, because WithRainAndSoil puts
    // the replacement values there before it runs.
    const bool ok = WithRainAndSoil(r151Value, nValue, kfValue, [&] {
        // With Flag, r151 is used directly as the intensity of duration D. Without it, the
        // Reinhold design runs with the stored t, and D has no effect.
        if (Flag) {
            hs = BerechneDauerstufe(false, r151, n, kf, D);
            return !HasInternenFehler();
        }
        return BerechneSubstratauslastung();
    });
    Ergebnis = hs;
    return ok;
}

void TGruendach::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    TCustomVersickerung::GetParamText(Request, Text);
    // A text that is not empty means the base has already answered the request; it must not be
    // replaced.
    if (!Text.isEmpty())
        return;
    if (Request.VersEnum == 35)
        ComposeParamText(Request, Text, QStringLiteral("Erforderliche Substrathöhe [hs] = "), FloatToStrF(hs, 8, 3),
                         QStringLiteral(" m"));
}

// ---- rain retention storage -------------------------------------------------------------------

double TEinstaudach::BerechneZufluss(double, double, double)
{
    // The step formulas of this type build their inflow themselves from the areas and
    // Vernetzungszufluss, so a call that arrives here is a programming error.
    throw std::runtime_error("TEinstauDach.BerechneZufluss nicht verwenden!");
}

double TEinstaudach::GetAAs()
{
    // The area divides the volume. Kinds 4 to 6 return 1, so that volume / 1 passes through the
    // height formulas unchanged. A circle with Durchm = 2 gives 3.14 m².
    switch (AASTyp) {
    case 0: return GetAGesamt();
    case 1: return Laenge * Breite;
    case 2: return Durchm * Durchm * std::numbers::pi / 4.0;
    case 3: return SonstigerQuerschnitt;
    case 4:
    case 5:
    case 6: return 1;
    default: return 0;
    }
}

double TEinstaudach::GetAred()
{
    return TCustomVersickerung::GetAred();
}

double TEinstaudach::GetDachflaecheAe()
{
    if (!AsAlsAe)
        return 0;
    // Kinds other than 1 and 3 add nothing even with AsAlsAe set, so in the volume kinds 4 to 6
    // the catchment is Au alone.
    if (AASTyp == 1)
        return Laenge * Breite;
    if (AASTyp == 3)
        return SonstigerQuerschnitt;
    return 0;
}

double TEinstaudach::BerechneDauerstufe(bool, double r, double, double, double D)
{
    try {
        const double Au = GetAred();
        const double Ae = GetDachflaecheAe();
        const double A = GetAAs();
        double zValue = 0;
        switch (AASTyp) {
        case 6: {
            // The catchment in hectares, since r is given per hectare. An area of 0 makes the
            // division by f below fail.
            const double f = (Ae + Au) / 10000.0;
            // Without a reduction factor (the editor asks none for this type) the volume is not
            // reduced, which is on the safe side; the stored factor stays as it is.
            const double faWirksam = fa > 0 ? fa : 1.0;
            // Net intensity times area and time; 0.06 is 60 s/min divided by 1000 l/m³. With f =
            // 1, r = 100, Qdr = 10, D = 15, fz = 1.2 and no reduction: 15 * 90 * 1.2 * 0.06 = 97.2
            // m³.
            V = f * fz * D * (r - SafeMath::Div(Qdr, f)) * faWirksam * 0.06;
            zValue = SafeMath::Div(V, A);
            break;
        }
        case 5:
            // Inflow and throttle are both in l/s here and carry the same factor, so this is the
            // net flow times time times fz. The reduction factor fa does not enter.
            V = D * (r / 10000.0 * (Ae + Au) + Vernetzungszufluss) * fz * 0.06 - Qdr * D * fz * 0.06;
            zValue = SafeMath::Div(V, A);
            break;
        default:
            // Net flow over the area, times time, gives the height. With Au = 1000, r = 100, Qdr =
            // 2, A = 50, D = 15 and fz = 1.2: 8 / 50 * 900 * 0.001 * 1.2 = 0.1728 m, and V = 8.64
            // m³. Kind 4 also ends here, with A = 1.
            zValue = SafeMath::Div(r / 10000.0 * (Ae + Au) + Vernetzungszufluss - Qdr, A) * D * 60.0 * 0.001 * fz;
            V = A * zValue;
            break;
        }
        // A negative value is passed on: it says that the throttle takes more than flows in, and
        // the table design has its own row for that.
        return SafeMath::Finite(zValue, "Einstauhöhe");
    } catch (const std::exception &e) {
        AddInternerFehler(QStringLiteral("[EED01]"), QString::fromUtf8(e.what()));
    }
    return 0;
}

bool TEinstaudach::BerechneEinstauhoehe()
{
    te = 0;
    V = 0;
    Status = 0;
    UseTable = false;
    const double A = GetAAs();
    // The area is a divisor below. A kind outside 0 to 6 has the area 0 and is turned away here as
    // well.
    if (A <= 0) {
        AddMeldung(QStringLiteral("Die Grundfläche des Speichers muss größer als 0 m² sein.;"
                                  "Prüfen Sie die Abmessungen des Speichers."),
                   3);
        return false;
    }
    const bool ok = RunGuarded(QStringLiteral("[EED01]"), [&] {
        const double r = ReinholdIntensity(t, n, r151);
        const double Au = GetAred();
        z = SafeMath::Div(r * Au / 10000.0 - Qdr, A) * t * 60.0 * 0.001;
        // Emptying time as inflow volume in m³ over throttle in m³/h, skipped without a throttle.
        // With Au = 1000, r = 100, t = 15 and Qdr = 2: 9 / 7.2 = 1.25 h.
        if (Qdr * 3.6 != 0)
            te = Au * 1e-7 * r * t * 60.0 / (Qdr * 3.6);
        V = A * z;
        return true;
    });
    Status = ok ? 1 : 0;
    return ok;
}

bool TEinstaudach::BerechneDauerstufen(const QStringList &Dauerstufen)
{
    z = 0;
    V = 0;
    Status = 0;
    UseTable = true;
    bool ok = false;
    if (fz <= 0) {
        // A factor of 0 would hold nothing back whatever the rain.
        AddMeldung(QStringLiteral("Der Zuschlagsfaktor fz muss größer als 0 sein.;"
                                  "Geben Sie den Zuschlagsfaktor an (z. B. 1,15)."),
                   3);
    } else if (CheckStufenListe(*this, Dauerstufen)) {
        // Level 1 is a note and the design goes on, whereas the level 3 messages of this class go
        // with a design that stops.
        if (AASTyp == 6 && fa <= 0) {
            AddMeldung(QStringLiteral("Es ist kein Abminderungsfaktor fA angegeben.;"
                                      "Das Rückhaltevolumen wird ohne Abminderung (fA = 1) berechnet."),
                       1);
        }
        const double A = GetAAs();
        ForEachStufe(*this, Dauerstufen, [&](double R, double D, double N) {
            const double x = BerechneDauerstufe(false, R, N, kf, D);
            if (x >= 0) {
                // A * x is the volume of this step for every kind, as A is 1 where x already is a
                // volume. Continuing the height example: 50 * 0.1728 / 7.2 = 1.2 h.
                const double tE = Qdr * 3.6 > 0 ? A * x / (Qdr * 3.6) : 0.0;
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, x, R, D, N, tE, 0, 0, 0, 0);
                RTResultList << FloatToStr(x);
            } else {
                // The throttle takes more than flows in: nothing to hold for this step.
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, -1, R, D, N, 0, 0, 0, 0, 0);
                // The marker -1 replaces the true negative value in both lists, so such a step
                // keeps its place but cannot beat a real height.
                RTResultList << QStringLiteral("-1");
            }
        });
        // The status is passed on unchanged, unlike in the green roof: with a throttle the height
        // can peak within the steps, so a maximum at the longest one stays doubtful.
        ok = ReportGoverningStatus(Ergebnisse->GoverningStatus());
        if (HasInternenFehler()) {
            Status = 0;
            ok = false;
        }
        if (Ergebnisse->Count() > 0)
            z = Ergebnisse->GetErgebnis(-1);
        TakeGoverningRain(*this);
    }
    if (ok) {
        // V has to be computed again from the governing z, because BerechneDauerstufe overwrote
        // the member with each step and it now belongs to the last one.
        V = GetAAs() * z;
        te = Qdr * 3.6 != 0 ? V / (Qdr * 3.6) : 0.0;
        // Inflow in m³/s. It uses the r151 that TakeGoverningRain has just set, so it must follow
        // that call: Au = 1000 and r151 = 100 give 0.01.
        Qz = GetAred() * 1e-7 * r151 + Vernetzungszufluss / 1000.0;
    } else {
        V = 0;
        te = 0;
    }
    return ok;
}

bool TEinstaudach::EvaluateWith(bool Flag, double &Ergebnis, double r151Value, double nValue,
                                double kfValue, double D)
{
    const bool ok = WithRainAndSoil(r151Value, nValue, kfValue, [&] {
        if (Flag) {
            // This also changes the members z and V, so results of an earlier design are lost
            // after an evaluation.
            z = BerechneDauerstufe(false, r151, n, kf, D);
            return !HasInternenFehler();
        }
        return BerechneEinstauhoehe();
    });
    Ergebnis = z;
    return ok;
}

void TEinstaudach::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    TCustomVersickerung::GetParamText(Request, Text);
    if (!Text.isEmpty())
        return;
    switch (Request.VersEnum) {
    case 36:
        // For a circular section with Orient 1, A is the cross-section of the pipe, so volume / A
        // is a length along it and not a height.
        ComposeParamText(Request, Text,
                         (Orient == 1 && AASTyp == 2) ? QStringLiteral("Erforderliche Systemlänge [lS,m] ~ = ")
                                                      : QStringLiteral("Erforderliche Einstauhöhe [hS,m] ~ = "),
                         FloatToStrF(z, 8, 3), QStringLiteral(" m"));
        break;
    case 50:
        ComposeParamText(Request, Text, QStringLiteral("Entleerungszeit [tE] = "), FloatToStrF(te, 8, 2),
                         QStringLiteral(" h"));
        break;
    case 68:
        ComposeParamText(Request, Text, QStringLiteral("Mindestens erforderliches Rückhaltevolumen = "),
                         FloatToStrF(V, 8, 3), QStringLiteral(" m³"));
        break;
    default: break;
    }
}

// ---- pump shaft -------------------------------------------------------------------------------

QStringList TPumpschacht::LoadVorgaben()
{
    QStringList list;
    try {
        list = TCustomVersickerung::LoadVorgaben();
        // The third argument applies when the key is missing. The list is saved after both reads,
        // so that it contains both keys.
        rmin = GetVorgabe(list, QStringLiteral("Pumpschacht-MindestBemessungsregenspende"), 300);
        Dp = GetVorgabe(list, QStringLiteral("Pumpschacht-DauerBemessungsregenspende"), 15);
        SaveVorgaben(list);
    } catch (const std::exception &e) {
        AddInternerFehler(QStringLiteral("[EPS01]"), QString::fromUtf8(e.what()));
    }
    return list;
}

bool TPumpschacht::PrepareCalculation()
{
    // The base call clears the messages and must come first; after LoadVorgaben it would wipe the
    // very error that the return value reports.
    TCustomVersickerung::PrepareCalculation();
    LoadVorgaben();
    return !HasInternenFehler();
}

// The negated comparisons below also send NaN to the minimum intensity, which a plain "<= 0" would
// let through.
double TPumpschacht::Bemessungsregenspende() const
{
    // Without usable rain values (n or r15,1 not above 0) the minimum intensity governs.
    if (!(n > 0) || !(r151 > 0))
        return rmin;
    try {
        return std::max(ReinholdIntensity(Dp, n, r151), rmin);
    } catch (const std::exception &) {
        return rmin;
    }
}

double TPumpschacht::QrFor(double x)
{
    // Area times intensity gives l/s, times 60 l/min. With an area of 500, x = 250 and rmin = 300
    // the minimum applies: 500 * 300 / 10000 * 60 = 900 l/min.
    return GetAred() * std::max(x, rmin) / 10000.0 * 60.0;
}

bool TPumpschacht::BerechneQr()
{
    UseTable = false;
    // The stored duration follows the one from the defaults, so that t matches the intensity used
    // for Qr.
    t = Dp;
    // The pump delivers the design intensity that the parameter text shows: the intensity of
    // the design duration, at least the minimum intensity.
    Qr = QrFor(Bemessungsregenspende());
    Status = 1;
    return true;
}

void TPumpschacht::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    // The own codes are handled before the base is asked, the reverse of the other two types, so
    // these texts take precedence over the base's.
    switch (Request.VersEnum) {
    case 5:
        ComposeParamText(Request, Text, QStringLiteral("Summenvolumenstrom [Qs] = "), FloatToStrF(Qr, 8, 3),
                         QStringLiteral(" l/min"));
        return;
    case 12:
        ComposeParamText(Request, Text, QStringLiteral("Bemessungsregenspende [rD(n)] = "),
                         FloatToStrF(Bemessungsregenspende(), 8, 1), QStringLiteral(" l/(s*ha)"));
        return;
    default: break;
    }
    TCustomVersickerung::GetParamText(Request, Text);
}
