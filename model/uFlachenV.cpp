#include "uFlachenV.h"

#include "uSafeMath.h"
#include "uSysTools.h"

#include <cmath>
#include <cstdlib>

const TClassInfo &TFlachenV::StaticClassInfo()
{
    using C = TFlachenV;
    using P = TProps<C>;
    static const TClassInfo info("TFlachenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("sf", &C::sf),
        P::Boolean("Pflasterung", &C::Pflasterung),
        P::Float("kff", &C::kff),
        P::Float("asvorg", &C::asvorg),
        P::Boolean("ASVorgabe", &C::ASVorgabe),
        P::Float("ASfug_erf", &C::ASfug_erf),
        P::Float("ASunt_erf", &C::ASunt_erf),
        P::Float("kfErf", &C::kfErf),
    });
    return info;
}

QString FloatToStrExponent(double Value, int Precision)
{
    if (Precision < 1)
        Precision = 1;
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    char digits[40];
    int count = 0, exp10 = 0;
    if (FastDecimalDigits(std::fabs(Value), Precision, digits, count, exp10)) {
        // The same digits as below, without Qt's formatting: messages of every trial of the
        // optimiser write such values.
        QString text;
        text.reserve(Precision + 8);
        if (Value < 0)
            text += QLatin1Char('-');
        text += QLatin1Char(digits[0]);
        if (Precision > 1) {
            text += LocaleDecimalSeparator();
            for (int i = 1; i < Precision; ++i)
                text += QLatin1Char(i < count ? digits[i] : '0');
        }
        text += QLatin1Char('E');
        text += exp10 < 0 ? QLatin1Char('-') : QLatin1Char('+');
        text += QString::number(std::abs(exp10));
        return text;
    }
    // printf's %E gives "d.dddE+XX"; the exponent is written with as few digits as it needs.
    const QByteArray raw = QByteArray::number(Value, 'E', Precision - 1);
    const int e = raw.indexOf('E');
    QString mantissa = QString::fromLatin1(raw.left(e));
    mantissa.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    const int exponent = std::atoi(raw.constData() + e + 1);
    return mantissa + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QString::number(std::abs(exponent));
}

TFlachenV::TFlachenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 10;
    kf = 0;
    Zuflussarten = 1 | 4;
    Editoroptionen = 0;
    NeedsDauerVorgabe = true;
}

void TFlachenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("A in m²");
}

void TFlachenV::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Versickerungsfläche");
}

void TFlachenV::NormalizeSf()
{
    if (sf <= 0 || sf > 1)
        sf = 1;
}

double TFlachenV::BerechneFlaeche(double Au, double r, double nValue, double kfValue, double D)
{
    try {
        if (GetRDatenTyp() == vrdt_Reinhold)
            r = ReinholdIntensity(D, nValue, r);
        if (Vernetzungszufluss > 0) {
            // The area's own rain grows with the area: search in whole square metres.
            for (double A = 1; A < 10000; A += 1) {
                const double Qzu = Au * r * 1e-7 + A * r * 1e-7 + Vernetzungszufluss / 1000.0;
                const double QsA = A * kfValue / 2.0;
                if (Qzu <= QsA)
                    return A;
            }
            AddMeldung(QStringLiteral("Keine Berechnung möglich, Zufluss zu hoch;Die Zuflussrate übersteigt "
                                      "die vorhandene Versickerungsrate [kf=") +
                           FloatToStrExponent(kfValue, 5) + QStringLiteral("]."),
                       3);
            return -1;
        }
        const double v = 2.0 * r * 1e-7;
        if (kfValue < v) {
            AddMeldung(QStringLiteral("Keine Berechnung möglich;Die Niederschlagsintensität [2*rD(n)*10E-7=") +
                           FloatToStrExponent(v, 5) +
                           QStringLiteral("] übersteigt die vorhandene Versickerungsrate [kf=") +
                           FloatToStrExponent(kfValue, 5) + QStringLiteral("]."),
                       3);
            return -1;
        }
        const double x = SafeMath::Div(kfValue * 1e7, 2.0 * r) - 1.0;
        if (x <= 0) {
            AddMeldung(QStringLiteral("Keine Berechnung möglich;Die derzeitigen Bemessungsparameter ergäben "
                                      "ein ungültiges Ergebnis."),
                       3);
            return -1;
        }
        NormalizeSf();
        const double A = SafeMath::Finite(Au / x * (1.0 / sf), "Versickerungsfläche");
        if (x < 1)
            AddMeldung(QStringLiteral("Berechnung möglicherweise ungültig;Die errechnete Versickerungsfläche "
                                      "ist größer als die Auffangflächen."),
                       2);
        return A;
    } catch (const std::exception &e) {
        AddInternerFehler(QStringLiteral("[EFV01]"), QString::fromUtf8(e.what()));
    }
    // An internal error leaves no area; -1 keeps BerechneAs from counting it as a result.
    return -1;
}

bool TFlachenV::BerechneAs(double &AAsValue, bool, double r, double nValue, double D)
{
    const double A = BerechneFlaeche(GetAred(), r, nValue, kf, D);
    AAsValue = A;
    if (!(A > -1) || HasInternenFehler())
        return false;
    if (!ASVorgabe)
        return true;
    AddMeldung(QStringLiteral("Die berechnete erforderliche Versickerungsfläche bezieht sich auf den "
                              "durchlässigen Fugenanteil."),
               1);
    if (asvorg * sf >= A)
        return true;
    const QString head = QStringLiteral("Die angegebene Versickerungsfläche ist zu klein.") + QStringLiteral(";") +
                         QStringLiteral("Die angegebene vorhandene Versickerungsfläche ist nicht ausreichend.");
    if (asvorg < A) {
        AddMeldung(head + QStringLiteral(" ") +
                       QStringLiteral("Erforderlich sind ca. %1 m².").arg(FloatToStrF(A + 1, 15, 0)) +
                       QStringLiteral(";") +
                       QStringLiteral("Vergrößern Sie, falls möglich die vorgegebene Versickerungsfläche."),
                   3);
    } else {
        AddMeldung(head + QStringLiteral(";") +
                       QStringLiteral("Erhöhen Sie den Fugenanteil der Befestigung der Versickerungsfläche.") +
                       QStringLiteral(" Min. ") + FloatToStrF(asvorg / sf, 8, 0) + QStringLiteral(" m²"),
                   3);
    }
    return false;
}

bool TFlachenV::BerechneReinhold()
{
    const bool ok = BerechneAs(AAs, false, r151, n, t);
    if (HasInternenFehler())
        return false;
    try {
        const double r = ReinholdIntensity(t, n, r151);
        Qz = (AAs + GetAred()) * r * 1e-7 + Vernetzungszufluss / 1000.0;
        Qs = AAs * kf / 2.0;
        // The balance refines the area found in whole square metres with network inflow; that
        // search does not apply the permeable share, so it is applied here. Without network
        // inflow the closed form already holds 1/sf and is exact, and dividing by sf once more
        // would count the joint share twice.
        if (Vernetzungszufluss > 0 && Qz <= Qs) {
            NormalizeSf();
            AAs = SafeMath::Div(Qz, kf / 2.0) * (1.0 / sf);
            Qs = AAs * kf / 2.0;
        }
    } catch (const std::exception &e) {
        AddInternerFehler(QStringLiteral("[EFV01]"), QString::fromUtf8(e.what()));
        return false;
    }
    return ok;
}

bool TFlachenV::BerechneTabelle(const QStringList &Dauerstufen)
{
    AAs = 0;
    if (!PruefeDauerstufen(Dauerstufen))
        return false;
    if (GetRDatenTyp() == vrdt_SNT && SNTDauerstufen.size() > 1) {
        AddMeldung(QStringLiteral("Für diese Bemessung darf nur eine Wiederkehrzeit der "
                                  "Starkniederschlagstabelle gewählt werden."),
                   3);
        return false;
    }
    CopyDauerstufen(OrtWerte, Dauerstufen);
    RTResultList.clear();
    Ergebnisse->Clear();
    bool found = false;
    for (const QString &line : Dauerstufen) {
        const quint8 skip = SkipDauerstufe(line);
        if (skip != 0) {
            if (line != QLatin1String("*"))
                RTResultList << (skip == 1 ? QStringLiteral("-999999") : QStringLiteral("###"));
            continue;
        }
        if (CompareFloat2Dec(StufeD, t) == 1) {
            found = true;
            const double R = StufeR, D = StufeD, N = StufeN;
            if (BerechneAs(AAs, true, R, N, D)) {
                Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, AAs, R, D, N, 0, 0, 0, 0, 0);
                RTResultList << FloatToStr(AAs);
            } else {
                RTResultList << QStringLiteral("###");
            }
        } else {
            RTResultList << QStringLiteral("###");
        }
    }
    const quint8 gs = Ergebnisse->GoverningStatus();
    bool ok = gs == 1 || gs == 2;
    if (Ergebnisse->Count() > 0) {
        AAs = Ergebnisse->GetErgebnis(-1);
        r151 = Ergebnisse->GetR(-1);
        t = Ergebnisse->GetD(-1);
        n = Ergebnisse->GetN(-1);
    }
    ok = ok && std::llround(AAs) != 0;
    if (ok) {
        Qz = (AAs + GetAred()) * r151 * 1e-7 + Vernetzungszufluss / 1000.0;
        Qs = AAs * kf / 2.0;
        if (Vernetzungszufluss > 0 && Qz > Qs) {
            AAs = SafeMath::Div(Qz, kf / 2.0);
            Qs = AAs * kf / 2.0;
        }
    }
    if (!ok && std::llround(AAs) == 0) {
        if (found)
            AddMeldung(QStringLiteral("Es konnte kein gültiger Wert ermittelt werden.") + QStringLiteral(";;"), 2);
        else
            AddMeldung(QStringLiteral("Die angegebene Dauer des Bemessungsregens ist ungültig.") +
                           QStringLiteral(";") +
                           QStringLiteral("Die angegebene Regendauer wurde in den Niederschlagsdaten nicht gefunden") +
                           QStringLiteral(";") +
                           QStringLiteral("Achten Sie bei der Eingabe der Angabe der Dauer des Bemessungsregens "
                                          "darauf, daß diese in der Starkniederschlagstabelle bzw. örtliche "
                                          "Starkregenauswertung vorhanden ist."),
                       3);
    }
    return ok;
}

bool TFlachenV::Berechne(bool Suggest, bool UseTableValue, const QStringList &Dauerstufen,
                         const QStringList &DauerstufenRigole)
{
    BeginBerechne(UseTableValue);
    bool ok = RunGuarded(QStringLiteral("[EFV01]"), [&] {
        return UseTable ? BerechneTabelle(Dauerstufen) : BerechneReinhold();
    });
    if (HasInternenFehler()) {
        // No usable result, even where the steps reported one.
        Status = 0;
        ok = false;
    }
    SuggestAdjustments(Suggest, UseTable, Dauerstufen, DauerstufenRigole);
    return ok;
}

quint8 TFlachenV::Optimize(bool, const QStringList &, const QStringList &, QStringList &)
{
    return 2;
}

bool TFlachenV::EvaluateWith(bool, double &Ergebnis, double r151Value, double nValue, double kfValue,
                             double)
{
    const bool ok = WithRainAndSoil(r151Value, nValue, kfValue, [&] {
        return RunGuarded(QStringLiteral("[EFV01]"), [&] { return BerechneReinhold(); });
    });
    Ergebnis = AAs;
    return ok && !HasInternenFehler();
}

void TFlachenV::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    auto put = [&](const QString &c, const QString &v, const QString &u) {
        ComposeParamText(Request, Text, c, v, u);
    };
    switch (Request.VersEnum) {
    case 3:
        put(QStringLiteral("Erforderliche Versickerungsfläche [As,m²] = "), FloatToStrF(AAs, 8, 3),
            QStringLiteral(" m²"));
        break;
    case 47:
        put(QStringLiteral("Mindestens erforderliche durchlässige Befestigung [A] ="), FloatToStrF(ASfug_erf, 8, 3),
            QStringLiteral(" m²"));
        break;
    case 48:
        put(QStringLiteral("Mindestens erforderliche Versickerungsfläche [As] ="), FloatToStrF(ASunt_erf, 8, 3),
            QStringLiteral(" m²"));
        break;
    case 49:
        put(QStringLiteral("Erforderlicher Beiwert der durchlässigen Befestigung [kf] ="),
            FloatToStrExponent(kfErf, 8), QStringLiteral("m/s"));
        break;
    default: TCustomVersickerung::GetParamText(Request, Text); break;
    }
}
