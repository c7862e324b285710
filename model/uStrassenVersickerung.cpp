/*
 * Computes the discharge a road gutter has to carry for one rain duration and compares it with
 * what its cross-section can carry, both in l/s. BerechneQRinne drives the design: BerechneQBem
 * first fills QBem from the Reinhold formula or from the table step matching t, then the virtual
 * BerechneRinnenabfluss of the concrete gutter supplies QRinne. Status becomes 1 only when QRinne
 * reaches QBem. Unusable geometry travels as an exception up to BerechneQRinne, which turns it
 * into a log entry and a user message. The parameter texts read QBem and QRinne, so they show the
 * last run.
 */
#include "uStrassenVersickerung.h"

#include "uEventClasses.h"
#include "uSafeMath.h"
#include "uSysTools.h"

#include <stdexcept>

const TClassInfo &TCustomStrassenVersickerung::StaticClassInfo()
{
    using C = TCustomStrassenVersickerung;
    using P = TProps<C>;
    // Rauheit and RauheitMaterial are stored here for both gutter types. QBem and QRinne are left
    // out, so a loaded gutter has to be designed again before they hold results.
    static const TClassInfo info("TCustomStrassenVersickerung", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("Rauheit", &C::Rauheit),
        P::String("RauheitMaterial", &C::RauheitMaterial),
    });
    return info;
}

TCustomStrassenVersickerung::TCustomStrassenVersickerung(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Zuflussarten = 0;
    Eingabegruppen = 2;
    // The capacity is checked against the rain of one given duration t; unlike a storage design,
    // no search for the governing duration takes place.
    NeedsDauerVorgabe = true;
}

const TClassInfo &TMuldenrinneStrassenMulde::StaticClassInfo()
{
    using C = TMuldenrinneStrassenMulde;
    using P = TProps<C>;
    static const TClassInfo info("TMuldenrinneStrassenMulde", &TCustomStrassenVersickerung::StaticClassInfo(), {
        P::Float("Breite", &C::Breite),
        P::Float("Tiefe", &C::Tiefe),
        P::Float("Neigung", &C::Neigung),
        P::Boolean("AlsStrassenmulde", &C::AlsStrassenmulde),
    });
    return info;
}

TMuldenrinneStrassenMulde::TMuldenrinneStrassenMulde(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}

const TClassInfo &TBordSpitzrinne::StaticClassInfo()
{
    using C = TBordSpitzrinne;
    using P = TProps<C>;
    // The record order here is Tiefe before Breite, the reverse of TMuldenrinneStrassenMulde. Keep
    // it when adding fields, as the header ties the field order to the record.
    static const TClassInfo info("TBordSpitzrinne", &TCustomStrassenVersickerung::StaticClassInfo(), {
        P::Float("Tiefe", &C::Tiefe),
        P::Float("Breite", &C::Breite),
        P::Float("Laengsneigung", &C::Laengsneigung),
        P::Float("Querneigung", &C::Querneigung),
        P::Boolean("AlsSpitzrinne", &C::AlsSpitzrinne),
    });
    return info;
}

TBordSpitzrinne::TBordSpitzrinne(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}

// ---- design discharge -------------------------------------------------------------------------

namespace {

const QString kPruefen =
    QStringLiteral("Überprüfen Sie die Berechnungsparameter und führen Sie die Berechnung erneut durch.");

} // namespace

// Returns true with QBem set, or false with QBem at 0. With a table it also overwrites r151, t and
// n with the values of the result row, so a later run starts from those.
bool TCustomStrassenVersickerung::BerechneQBem(const QStringList &Dauerstufen)
{
    Ergebnisse->Clear();
    QBem = 0;
    if (!UseTable) {
        // Areas in m² times a rain in l/(s·ha), divided by 10000 m² per ha, give l/s: 500 m² at
        // 200 l/(s·ha) yield 10 l/s. Vernetzungszufluss is added without conversion and must
        // therefore already be in l/s.
        QBem = (GetAAs() + GetAred()) * ReinholdIntensity(t, n, r151) / 10000.0 + Vernetzungszufluss;
        return true;
    }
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
    bool lastOk = false;
    for (const QString &line : Dauerstufen) {
        // A skipped step still gets a placeholder in RTResultList, except the line "*", which adds
        // no entry. Code that pairs the list with Dauerstufen has to allow for that.
        if (SkipDauerstufe(line) != 0) {
            if (line != QLatin1String("*"))
                RTResultList << QStringLiteral("-999999");
            continue;
        }
        lastOk = false;
        // A return value of 1 is the match here. With t = 15 the steps of 10 and 20 minutes are
        // marked "###" and add no row to Ergebnisse. The field t must stay unchanged during the
        // loop, since it is compared with each step that is not skipped; it is written back
        // afterwards.
        if (CompareFloat2Dec(StufeD, t) != 1) {
            RTResultList << QStringLiteral("###");
            continue;
        }
        try {
            QBem = (GetAred() + GetAAs()) * StufeR / 10000.0 + Vernetzungszufluss;
            SafeMath::Finite(QBem, "Bemessungsabfluss");
            // The row holds the design discharge: it is the result of this design.
            Ergebnisse->AddErgebnis(Ared, Vernetzungszufluss, -1, QBem, StufeR, StufeD, StufeN, 0, 0, 0, 0, 0);
            RTResultList << FloatToStr(QBem);
            lastOk = true;
        } catch (const std::exception &) {
            // A discharge that cannot be computed spoils only its own step: the loop goes on and
            // the row is marked like one of another duration.
            RTResultList << QStringLiteral("###");
        }
    }
    // Status 1 and 2 both count as a usable result; with anything else QBem is set back to 0 so
    // that no value from the loop survives a failed design.
    const quint8 governing = Ergebnisse->GoverningStatus();
    const bool ok = governing == 1 || governing == 2;
    // Without a row the given duration stays: it is the user's input, not a result.
    if (Ergebnisse->Count() > 0) {
        r151 = Ergebnisse->GetR(-1);
        t = Ergebnisse->GetD(-1);
        n = Ergebnisse->GetN(-1);
    }
    if (!ok) {
        QBem = 0;
        if (lastOk)
            AddMeldung(QStringLiteral("Es konnte kein gültiger Wert ermittelt werden.;;"), 2);
        else
            AddMeldung(QStringLiteral("Die angegebene Dauer des Bemessungsregens ist ungültig.;"
                                      "Die angegebene Regendauer wurde in den Niederschlagsdaten nicht gefunden;"
                                      "Achten Sie bei der Eingabe der Angabe der Dauer des Bemessungsregens "
                                      "darauf, daß diese in der Starkniederschlagstabelle bzw. örtliche "
                                      "Starkregenauswertung vorhanden ist."),
                       3);
    }
    return ok;
}

// Status and QRinne are reset before anything can fail, so an early return leaves no result of the
// previous run behind. True means that the gutter is large enough, not merely that the calculation
// ran.
bool TCustomStrassenVersickerung::BerechneQRinne(const QStringList &Dauerstufen)
{
    Status = 0;
    QRinne = 0;
    try {
        if (!BerechneQBem(Dauerstufen))
            return false;
        QRinne = SafeMath::Finite(BerechneRinnenabfluss(), "Rinnenabfluss");
        // Equality passes: 10 l/s of capacity for 10 l/s of discharge is sufficient. When the
        // gutter is too small, QBem and QRinne both keep their values, so the parameter texts can
        // still show by how much it falls short.
        if (QRinne < QBem) {
            AddMeldung(QStringLiteral("Die Anlage ist unzureichend ausgelegt. Der Bemessungsabfluss ist größer als "
                                      "der Rinnen/Muldenabfluss.;;"),
                       3);
            return false;
        }
        Status = 1;
        return true;
    } catch (const std::exception &e) {
        // The exception texts contain umlauts, as in the one for the cross slope, so the bytes are
        // decoded as UTF-8 before they reach the log and the user.
        const QString text = QString::fromUtf8(e.what());
        EventHandler()->AddEvent(ClassName() + QStringLiteral(".BerechneQRinne"), text + QStringLiteral(" ") + kPruefen,
                                 LOG_ERR);
        // The user learns why there is no result, not only the log.
        AddMeldung(text + QStringLiteral(";") + kPruefen, 3);
    }
    QRinne = 0;
    return false;
}

bool TCustomStrassenVersickerung::Berechne(bool, bool UseTableValue, const QStringList &Dauerstufen,
                                           const QStringList &)
{
    // The table flag has to be handed over before BerechneQRinne runs, because BerechneQBem
    // chooses its rain source by UseTable. The suggestion flag and the second list of steps have
    // no effect on this design.
    BeginBerechne(UseTableValue);
    return BerechneQRinne(Dauerstufen);
}

// ---- swale gutter / road swale ----------------------------------------------------------------

double TMuldenrinneStrassenMulde::GetRechentiefe() const
{
    // A zero or negative Tiefe also falls back to 3 cm, so the result is positive and can be used
    // as a divisor in BerechneRinnenabfluss.
    return Tiefe > 0 ? Tiefe : 0.03;
}

double TMuldenrinneStrassenMulde::BerechneRinnenabfluss()
{
    const double d = GetRechentiefe();
    const double I = Neigung / 100.0;
    // Manning-Strickler with the width expressed through Breite / 2d; the factor 1000 turns m³/s
    // into l/s. For B = 1 m, d = 0.1 m, kSt = 50 and 1 % slope: 0.002154 * 50 * 0.1 * 5 * 1000
    // gives about 53.9 l/s.
    return SafeMath::Power(d, 8.0 / 3.0) * Rauheit * SafeMath::Sqrt(I) * SafeMath::Div(Breite, 2.0 * d) * 1000.0;
}

void TMuldenrinneStrassenMulde::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    // The base class answers first; the letters below are reached only if it left Text empty. An
    // unknown letter leaves it empty as well.
    TCustomVersickerung::GetParamText(Request, Text);
    if (!Text.isEmpty())
        return;
    auto put = [&](const QString &c, const QString &v, const QString &u) {
        ComposeParamText(Request, Text, c, v, u);
    };
    switch (Request.VersEnum) {
    case 'a': put(QStringLiteral("Muldenbreite [B] ="), FloatToStrF(Breite, 8, 2), QStringLiteral(" m")); break;
    case 'b': put(QStringLiteral("Muldentiefe [h] ="), FloatToStrF(Tiefe, 5, 2), QStringLiteral(" m")); break;
    case 'c': put(QStringLiteral("Rinnen-/Muldenlängsneigung [Ii] ="), FloatToStrF(Neigung, 5, 2), QStringLiteral("%")); break;
    case 'd': put(QStringLiteral("Rauheit nach Strickler [kSt] ="), FloatToStrF(Rauheit, 5, 0), QStringLiteral("m^(1/3)/s")); break;
    case 'e': put(QStringLiteral("Bemessungsabfluss [l/s] ="), FloatToStrF(QBem, 5, 2), QStringLiteral(" l/s")); break;
    case 'f':
        put(QStringLiteral("Mögl. Abfluss der Muldenrinne bzw. Strassenmulde [l/s] ="), FloatToStrF(QRinne, 5, 2),
            QStringLiteral(" l/s"));
        break;
    // Differs from 'b', which shows the depth as entered: with Tiefe = 0 this one shows the 0.03 m
    // used in the calculation.
    case 'g': put(QStringLiteral("Muldentiefe [h] ="), FloatToStrF(GetRechentiefe(), 5, 2), QStringLiteral(" m")); break;
    default: break;
    }
}

// ---- kerb / V gutter --------------------------------------------------------------------------

namespace {

// Being marked noreturn, it lets the two getters below end without a return value. The callers in
// this class hierarchy catch it: BerechneQRinne reports it, GetParamText shows nothing.
[[noreturn]] void QuerneigungUngueltig()
{
    throw std::runtime_error("Ungültiger Wert für Rinnenquerneigung.");
}

} // namespace

double TBordSpitzrinne::GetRinnentiefe() const
{
    // A given width wins over a given depth: 2 m at 3 % cross slope give 0.06 m even if Tiefe says
    // otherwise. Tiefe is used only while Breite is not positive.
    if (Breite > 0)
        return Breite * Querneigung / 100.0;
    if (Tiefe > 0)
        return Tiefe;
    if (Querneigung > 0)
        return Breite * Querneigung / 100.0;
    QuerneigungUngueltig();
}

double TBordSpitzrinne::GetRinnenbreite() const
{
    if (Breite > 0)
        return Breite;
    // The inverse of the depth rule: 0.06 m at 3 % give 2 m. The check on Querneigung keeps the
    // division away from zero.
    if (Querneigung > 0)
        return Tiefe / (Querneigung / 100.0);
    QuerneigungUngueltig();
}

double TBordSpitzrinne::BerechneRinnenabfluss()
{
    const double d = GetRinnentiefe();
    const double IL = Laengsneigung / 100.0;
    const double IQ = Querneigung / 100.0;
    // The width does not appear because it follows from depth and cross slope. For d = 0.06 m, kSt
    // = 70, 1 % longitudinal and 3 % cross slope this gives about 40.6 l/s.
    return 0.315 * SafeMath::Power(d, 8.0 / 3.0) * Rauheit * SafeMath::Div(SafeMath::Sqrt(IL), IQ) * 1000.0;
}

void TBordSpitzrinne::GetParamText(TVersickStrRequest &Request, QString &Text)
{
    TCustomVersickerung::GetParamText(Request, Text);
    if (!Text.isEmpty())
        return;
    auto put = [&](const QString &c, const QString &v, const QString &u) {
        ComposeParamText(Request, Text, c, v, u);
    };
    // Letters 'n' and 'o' call the getters that may throw; a display request must not fail because
    // of incomplete input.
    try {
        switch (Request.VersEnum) {
        case 'e': put(QStringLiteral("Bemessungsabfluss [l/s] ="), FloatToStrF(QBem, 5, 2), QStringLiteral(" l/s")); break;
        case 'h': put(QStringLiteral("Hochbord-Wassertiefe [h] ="), FloatToStrF(Tiefe, 8, 2), QStringLiteral(" m")); break;
        case 'i': put(QStringLiteral("Rinnenbreite [B] ="), FloatToStrF(Breite, 5, 2), QStringLiteral(" m")); break;
        case 'j': put(QStringLiteral("Rinnenlängsneigung [Il] ="), FloatToStrF(Laengsneigung, 5, 2), QStringLiteral("%")); break;
        case 'k': put(QStringLiteral("Rinnenquerneigung [Iq] ="), FloatToStrF(Querneigung, 5, 2), QStringLiteral("%")); break;
        case 'l': put(QStringLiteral("Rauheit nach Strickler [kSt] ="), FloatToStrF(Rauheit, 5, 0), QStringLiteral("m^(1/3)/s")); break;
        case 'm':
            put(QStringLiteral("Mögl. Abfluss der Bord- oder Spitzrinne [l/s] ="), FloatToStrF(QRinne, 5, 2),
                QStringLiteral(" l/s"));
            break;
        case 'n': put(QStringLiteral("Hochbord-Wassertiefe [h] ="), FloatToStrF(GetRinnentiefe(), 5, 2), QStringLiteral(" m")); break;
        case 'o': put(QStringLiteral("Rinnenbreite [B] ="), FloatToStrF(GetRinnenbreite(), 5, 2), QStringLiteral(" m")); break;
        default: break;
        }
    } catch (const std::exception &) {
        Text.clear(); // depth or width do not follow from the inputs
    }
}
