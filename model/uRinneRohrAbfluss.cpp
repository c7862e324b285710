/*
 * Computes how much water a pipe, a channel or an open gutter can carry and sets it against the
 * design flow. Berechne clears the old results and branches on bv; each branch first collects the
 * names of unusable inputs in Fehlertext and stops if there are some, then computes the capacity,
 * by Prandtl-Colebrook for the pipe and Manning-Strickler for the other two. CheckKapazitaet only
 * compares the stored results, so Berechne has to run before it.
 */
#include "uRinneRohrAbfluss.h"

#include "uEventClasses.h"
#include "uSafeMath.h"
#include "Utanlage.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535897932385;

// Flow area (cm²) and wetted perimeter (cm) of a channel with bottom width B, depth H and
// sloped sides of length L (all in cm); both sides slope alike.
struct TGerinneQuerschnitt
{
    double A = 0;
    double P = 0;
};

// Each sloped side spans sqrt(L² - H²) sideways, and the two triangles together make H times that.
// B = 30, H = 30, L = 50 give A = 30 * 40 + 900 = 2100 cm² and P = 130 cm. L = H gives a
// rectangle, B = 0 a triangle; L must not be less than H.
TGerinneQuerschnitt Querschnitt(double B, double H, double L)
{
    TGerinneQuerschnitt q;
    q.A = H * SafeMath::Sqrt(L * L - H * H) + B * H;
    q.P = B + 2 * L;
    return q;
}

// Manning-Strickler capacity in l/s: kSt, hydraulic radius R in m, gradient in %, area in cm².
double Strickler(double kSt, double R, double Gefaelle, double A)
{
    // The factors turn percent into a slope, cm² into m² and m³/s into l/s. kSt = 80, R = 0.1615,
    // 1 % and 2100 cm² give about 498 l/s.
    return kSt * SafeMath::Power(R, 2.0 / 3.0) * SafeMath::Sqrt(Gefaelle / 100.0) * A / 10000.0 * 1000.0;
}

void LogBerechnung(const QString &Title, const QString &Text)
{
    EventHandler()->AddEvent(Title, Text, LOG_ERR);
}

} // namespace

const TClassInfo &TRinneRohrAbfluss::StaticClassInfo()
{
    using C = TRinneRohrAbfluss;
    using P = TProps<C>;
    // Only inputs and the derived slope m are stored. QVoll, QRinne, QBem and m_rhy are not, so a
    // loaded item needs Berechne before they can be used.
    static const TClassInfo info("TRinneRohrAbfluss", &TComponent::StaticClassInfo(), {
        P::Integer("uid", &C::uid),
        P::String("bezeichner", &C::bezeichner),
        P::Float("Ae", &C::Ae),
        P::Float("Au", &C::Au),
        P::Integer("bv", &C::bv),
        P::Integer("rinnentyp", &C::rinnentyp),
        P::Float("Qzu", &C::Qzu),
        P::Float("lle", &C::lle),
        P::Float("kbs", &C::kbs),
        P::Float("b", &C::b),
        P::Float("h", &C::h),
        P::Float("m", &C::m),
        P::Float("m_l", &C::m_l),
        P::Float("di", &C::di),
        P::Float("v", &C::v),
        P::Float("g", &C::g),
        P::Float("regenspende", &C::regenspende),
    });
    return info;
}

// bounded(32766) yields 0 to 32765, so uid lies between 1 and 32766.
TRinneRohrAbfluss::TRinneRohrAbfluss(TComponent *Owner) : TComponent(Owner)
{
    // 0 is the "no link" number of the areas: a new item draws from 1 on (the project makes it
    // unique among its items).
    uid = 1 + int(QRandomGenerator::global()->bounded(32766));
}

// Builds a list such as "Qzu, di". The branches take a non-empty text as the sign to stop, which
// is why Berechne clears it first.
void TRinneRohrAbfluss::AddFehlend(const QString &Name)
{
    Fehlertext = Fehlertext.isEmpty() ? Name : Fehlertext + QStringLiteral(", ") + Name;
}

bool TRinneRohrAbfluss::Berechne()
{
    Fehlertext.clear();
    // Zeroed before the checks, so that after a failure CheckKapazitaet compares 0 with 0 and not
    // with old results.
    QBem = 0;
    QVoll = 0;
    QVerhaeltnis = 0;
    QRinne = 0;
    switch (bv) {
    case 0: return BerechneRohr();
    case 1: return BerechneKanal();
    case 2: return BerechneGerinne();
    // An unknown bv fails with an empty Fehlertext.
    default: return false;
    }
}

bool TRinneRohrAbfluss::BerechneRohr()
{
    // Written as a negated comparison so that NaN is caught as well; the checks below follow the
    // same pattern.
    if (!(Qzu >= 0))
        AddFehlend(QStringLiteral("Qzu"));
    if (!(lle > 0))
        AddFehlend(QStringLiteral("Il"));
    if (!(kbs > 0))
        AddFehlend(QStringLiteral("kb"));
    if (!(di > 0))
        AddFehlend(QStringLiteral("di"));
    if (!(v > 0))
        AddFehlend(QStringLiteral("v"));
    if (!(g > 0))
        AddFehlend(QStringLiteral("g"));
    // Rain is needed only when there is an area for it to fall on; with Au = 0 it may stay empty.
    if (Au > 0 && !(regenspende > 0))
        AddFehlend(QStringLiteral("r(D)n oder Au"));
    if (!Fehlertext.isEmpty())
        return false;
    try {
        // Gradient from percent, diameter and roughness from mm to m; the viscosity v is used as
        // entered, in m²/s.
        const double I = lle / 100.0;
        const double D = di / 1000.0;
        const double k = kbs / 1000.0;
        const double s = SafeMath::Sqrt(2.0 * g * I * D);
        // The Prandtl-Colebrook term for a full pipe; times s it is the velocity. di = 150, kbs =
        // 1, 1 %, v = 1.31e-6 and g = 9.81 give s = 0.1716 and a term of 5.43, so QVoll is about
        // 16.5 l/s.
        const double lambdaTerm =
            -2.0 * std::log10(SafeMath::Finite(2.51 * v / (D * s) + k / (3.71 * D), "Rauheitsterm"));
        QVoll = SafeMath::Finite(kPi * D * D / 4.0 * lambdaTerm * s * 1000.0, "QVoll");
        QBem = SafeMath::Finite(BerechneQBem(), "QBem");
        QVerhaeltnis = SafeMath::Div(QBem, QVoll);
        return true;
    } catch (const std::exception &e) {
        // All three are reset, as the exception may come after QVoll has been set.
        QVoll = QBem = QVerhaeltnis = 0;
        LogBerechnung(QStringLiteral("berechne Rohr"), QString::fromUtf8(e.what()));
        return false;
    }
}

bool TRinneRohrAbfluss::BerechneGerinne()
{
    if (!(lle >= 0))
        AddFehlend(QStringLiteral("Il"));
    // Here and in BerechneKanal kbs is the Strickler coefficient, while BerechneRohr reads the
    // same field as a roughness in mm.
    if (!(kbs > 0))
        AddFehlend(QStringLiteral("kb"));
    if (!(b >= 0))
        AddFehlend(QStringLiteral("b"));
    if (!(h > 0))
        AddFehlend(QStringLiteral("h"));
    // A side cannot be shorter than the depth it spans; otherwise the root in Querschnitt would be
    // taken of a negative number.
    if (!(m_l > 0) || !(h <= m_l))
        AddFehlend(QStringLiteral("m"));
    if (!Fehlertext.isEmpty())
        return false;
    try {
        const double B = 100.0 * b;
        const double H = 100.0 * h;
        const double L = 100.0 * m_l;
        // The shape follows from the inputs. A channel without bottom is a triangle whatever
        // its side length, so that test comes last and wins.
        if (H == L)
            rinnentyp = 0;
        // rinnentyp is a result here and overwrites the stored shape, whereas BerechneKanal takes
        // it as input.
        if (H < L)
            rinnentyp = 2;
        if (B == 0)
            rinnentyp = 1;
        const TGerinneQuerschnitt q = Querschnitt(B, H, L);
        // Kept in m for getRhy, which returns this value when bv is 2.
        m_rhy = SafeMath::Div(q.A, q.P) / 100.0;
        QRinne = SafeMath::Finite(Strickler(kbs, m_rhy, lle, q.A), "QRinne");
        QBem = SafeMath::Finite(BerechneQBem(), "QBem");
        return true;
    } catch (const std::exception &e) {
        QRinne = QBem = 0;
        LogBerechnung(QStringLiteral("berechne Gerinne"), QString::fromUtf8(e.what()));
        return false;
    }
}

bool TRinneRohrAbfluss::BerechneKanal()
{
    if (!(Qzu >= 0))
        AddFehlend(QStringLiteral("Qzu"));
    if (!(lle > 0))
        AddFehlend(QStringLiteral("Il"));
    if (!(kbs > 0))
        AddFehlend(QStringLiteral("kb"));
    if (Au > 0 && !(regenspende > 0))
        AddFehlend(QStringLiteral("r(D)n oder Au"));
    // Asks only for the sizes the shape uses: a rectangle has no side length, a triangle no bottom
    // width.
    switch (rinnentyp) {
    case 0:
        if (!(b > 0))
            AddFehlend(QStringLiteral("b"));
        if (!(h > 0))
            AddFehlend(QStringLiteral("h"));
        break;
    case 1:
        if (!(h > 0))
            AddFehlend(QStringLiteral("h"));
        if (!(m_l > 0) || !(m_l >= h))
            AddFehlend(QStringLiteral("m"));
        break;
    case 2:
        if (!(b > 0))
            AddFehlend(QStringLiteral("b"));
        if (!(h > 0))
            AddFehlend(QStringLiteral("h"));
        if (!(m_l > 0) || !(m_l >= h))
            AddFehlend(QStringLiteral("m"));
        break;
    // An unknown shape passes these checks; the computation fails at the latest in getRhy, which
    // throws.
    default:
        break;
    }
    if (!Fehlertext.isEmpty())
        return false;
    try {
        // Files of older versions hold this variant. It is computed from the geometric area and
        // radius of the chosen shape, like the open gutter, so both give the same capacity.
        const double B = rinnentyp == 1 ? 0.0 : 100.0 * b;
        const double H = 100.0 * h;
        // L = H makes the sides vertical, so one formula covers the rectangle too.
        const double L = rinnentyp == 0 ? H : 100.0 * m_l;
        // Side slope as horizontal run per unit of depth: h = 0.3 and m_l = 0.5 give 0.4 / 0.3 =
        // 1.33.
        if (rinnentyp != 0)
            m = SafeMath::Div(SafeMath::Sqrt(m_l * m_l - h * h), h);
        const double R = getRhy();
        const TGerinneQuerschnitt q = Querschnitt(B, H, L);
        QRinne = SafeMath::Finite(Strickler(kbs, R, lle, q.A), "QRinne");
        QBem = SafeMath::Finite(BerechneQBem(), "QBem");
        return true;
    } catch (const std::exception &e) {
        QRinne = QBem = 0;
        LogBerechnung(QStringLiteral("berechne Gerinne"), QString::fromUtf8(e.what()));
        return false;
    }
}

// For the gutter this is the radius of the last calculation; for other kinds it is worked out anew
// from the present fields.
double TRinneRohrAbfluss::getRhy() const
{
    if (bv == 2)
        return m_rhy;
    try {
        const double H = 100.0 * h;
        TGerinneQuerschnitt q;
        switch (rinnentyp) {
        case 0: q = Querschnitt(100.0 * b, H, H); break;
        case 1: q = Querschnitt(0.0, H, 100.0 * m_l); break;
        case 2: q = Querschnitt(100.0 * b, H, 100.0 * m_l); break;
        default:
            throw EMathError(QStringLiteral("Unbekannte Rinnenform %1.").arg(rinnentyp));
        }
        return SafeMath::Div(q.A, q.P) / 100.0;
    } catch (const std::exception &e) {
        LogStreamError(QString::fromUtf8(e.what()), QStringLiteral("TRinneRohrAbfluss"),
                       QStringLiteral("Fehler beim Lesen von \"%1\".").arg(QStringLiteral("RinneRohrAbfluss.getRhy")));
        // Rethrown after logging, so the caller has to catch it, as BerechneKanal does.
        throw;
    }
}

// True means that the capacity is too small. A flow equal to the capacity still counts as enough.
bool TRinneRohrAbfluss::CheckKapazitaet() const
{
    if (bv == 0)
        return QVoll < QBem;
    if (bv == 1 || bv == 2)
        return QRinne < QBem;
    return false;
}

TStreamResult TRinneRohrAbfluss::SaveToStream(QIODevice &Stream) const
{
    const TStreamResult r = AppendComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TRinneRohrAbfluss"),
                       QStringLiteral("Fehler beim Schreiben von \"%1\".").arg(QStringLiteral("RinneRohrAbfluss")));
    return r;
}

TStreamResult TRinneRohrAbfluss::LoadFromStream(QIODevice &Stream)
{
    const TStreamResult r = ReadComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TRinneRohrAbfluss"),
                       QStringLiteral("Fehler beim Lesen von \"%1\".").arg(QStringLiteral("RinneRohrAbfluss")));
    return r;
}
