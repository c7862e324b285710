/*
 * Calculates the peak flow and the head a pump must deliver for its runs and their fittings, and
 * stores the whole tree in a stream. The pump owns the runs and each run owns its fittings; a
 * fitting keeps only a plain pointer back to its run, which InsertArmatur and TakeArmatur
 * maintain. Berechne first gets the flows from BerechneDurchfluss, then derives losses and suction
 * reserve and searches for the run with the highest head. The stream is a flat series of records
 * in which stored counts tell the reader what follows.
 */
#include "uPumpe.h"

#include "Utanlage.h"
#include "uSysTools.h"

#include <algorithm>
#include <cmath>

namespace {
// Passes the result through unchanged, so a call can be logged and still steer the loops of
// SaveToStream and LoadFromStream.
TStreamResult Logged(const TStreamResult &r, bool Writing, const QString &Name, const QString &ClassName)
{
    if (!r)
        LogStreamError(r.Error, ClassName,
                       (Writing ? QStringLiteral("Fehler beim Schreiben von \"%1\".")
                                : QStringLiteral("Fehler beim Lesen von \"%1\"."))
                           .arg(Name));
    return r;
}
} // namespace

const TClassInfo &TPumpenarmatur::StaticClassInfo()
{
    using C = TPumpenarmatur;
    using P = TProps<C>;
    static const TClassInfo info("TPumpenarmatur", &TComponent::StaticClassInfo(), {
        P::Boolean("Anschluss", &C::Anschluss),
        P::Integer("Anzahl", &C::Anzahl),
        P::String("Bezeichner", &C::Bezeichner),
        P::Float("QrMin", &C::QrMin),
        P::Float("HflMin", &C::HflMin),
        P::Boolean("Dauerlaufer", &C::Dauerlaufer),
        P::Float("HGeo", &C::HGeo),
        P::Float("LL", &C::LL),
        P::Enum("DLMaxGKF", &C::DLMaxGKF, {"bs_Undef", "bs_Std", "bs_Max"}),
    });
    return info;
}

const TClassInfo &TStrang::StaticClassInfo()
{
    using C = TStrang;
    using P = TProps<C>;
    static const TClassInfo info("TStrang", &TComponent::StaticClassInfo(), {
        // ArmaturenList is a read-only list property: never part of the record.
        P::Integer("ArmaturenCount", &C::ArmaturenCount),
        P::String("Bezeichner", &C::Bezeichner),
        P::Float("HGeoUE", &C::HGeoUE),
        P::Float("LStrangUE", &C::LStrangUE),
    });
    return info;
}

TStrang::~TStrang()
{
    // The fittings made by AddArmatur have this run as their owner, so they are freed while it
    // still exists.
    m_armaturen.clear();
}

TPumpenarmatur *TStrang::AddArmatur()
{
    return InsertArmatur(std::make_unique<TPumpenarmatur>(this));
}

void TStrang::DeleteArmatur(int Index)
{
    // An index out of range is ignored. Pointers to the erased fitting become invalid; those to
    // the others stay good, because the vector moves only the owning pointers.
    if (Index >= 0 && Index < int(m_armaturen.size()))
        m_armaturen.erase(m_armaturen.begin() + Index);
}

TPumpenarmatur *TStrang::GetArmatur(int Index) const
{
    if (Index < 0 || Index >= int(m_armaturen.size()))
        return nullptr;
    return m_armaturen[size_t(Index)].get();
}

// The first connected fitting sets the value and later ones can only raise it. A run without
// connected fittings gives 0.
double TStrang::GetMaxLeitungslaenge() const
{
    double result = 0;
    bool any = false;
    for (const auto &a : m_armaturen)
        if (a->Anschluss) {
            result = any ? std::max(result, a->LL) : a->LL;
            any = true;
        }
    return result;
}

// Takes ownership and sets the back pointer that SetStrang, Clone and Delete rely on. The returned
// pointer is not owning.
TPumpenarmatur *TStrang::InsertArmatur(std::unique_ptr<TPumpenarmatur> Armatur)
{
    if (!Armatur)
        return nullptr;
    Armatur->m_strang = this;
    m_armaturen.push_back(std::move(Armatur));
    return m_armaturen.back().get();
}

std::unique_ptr<TPumpenarmatur> TStrang::TakeArmatur(TPumpenarmatur *Armatur)
{
    for (auto it = m_armaturen.begin(); it != m_armaturen.end(); ++it)
        if (it->get() == Armatur) {
            // Ownership is moved out before the slot is erased; otherwise erase would destroy the
            // fitting.
            std::unique_ptr<TPumpenarmatur> result = std::move(*it);
            m_armaturen.erase(it);
            result->m_strang = nullptr;
            return result;
        }
    return nullptr;
}

// ---- TPumpenarmatur ----

TPumpenarmatur *TPumpenarmatur::Clone(const TPumpenarmatur &Source)
{
    // The copy needs a run to own it, so a source outside any run cannot be cloned. Otherwise the
    // copy goes to the end of the source's run.
    if (!Source.m_strang)
        return nullptr;
    auto copy = std::make_unique<TPumpenarmatur>(Source.Owner());
    copy->Anschluss = Source.Anschluss;
    copy->Anzahl = Source.Anzahl;
    copy->Bezeichner = Source.Bezeichner;
    copy->QrMin = Source.QrMin;
    copy->HflMin = Source.HflMin;
    copy->Dauerlaufer = Source.Dauerlaufer;
    copy->HGeo = Source.HGeo;
    copy->LL = Source.LL;
    copy->DLMaxGKF = Source.DLMaxGKF;
    return Source.m_strang->InsertArmatur(std::move(copy));
}

void TPumpenarmatur::SetStrang(TStrang *Run)
{
    // Leaving early for the same run also keeps the fitting's position, since a move always
    // appends at the end.
    if (!Run || Run == m_strang)
        return;
    // A fitting without a run stays where it is: there is no owning pointer to hand over. In a
    // move, the local variable keeps the object alive between the two runs.
    if (m_strang) {
        std::unique_ptr<TPumpenarmatur> self = m_strang->TakeArmatur(this);
        Run->InsertArmatur(std::move(self));
    }
}

// The object is gone when this returns, so the caller must not use the pointer again. A fitting
// outside any run is not freed.
void TPumpenarmatur::Delete()
{
    if (m_strang)
        m_strang->TakeArmatur(this); // the returned owner frees this object
}

QString TPumpenarmatur::GetListText(int Position) const
{
    // Position counts from 0, the display from 1: an unnamed fitting at position 0 is shown as
    // "Armatur 1".
    const QString name = Bezeichner.trimmed().isEmpty() ? QStringLiteral("Armatur %1").arg(Position + 1) : Bezeichner;
    return QString::number(Anzahl) + QStringLiteral(" x ") + name + QStringLiteral(" Qr(min): ")
           + FloatToStrFixed(QrMin, 1) + QStringLiteral(" l/min") + QStringLiteral(" Hfl(min): ")
           + FloatToStrFixed(HflMin, 1) + QStringLiteral(" m") + QStringLiteral(" Hgeo: ")
           + FloatToStrFixed(HGeo, 0) + QStringLiteral(" m") + QStringLiteral(" Leitung: ")
           + FloatToStrFixed(LL, 0) + QStringLiteral(" m");
}

const TClassInfo &TPumpe::StaticClassInfo()
{
    using C = TPumpe;
    using P = TProps<C>;
    static const TClassInfo info("TPumpe", &TComponent::StaticClassInfo(), {
        P::Integer("StrangCount", &C::StrangCount),
        P::Float("hgeop", &C::hgeop),
        P::Float("hfschlauch", &C::hfschlauch),
        P::Float("schlauchlaenge", &C::schlauchlaenge),
        P::Float("hfarmatur", &C::hfarmatur),
        P::Float("hhausnetz", &C::hhausnetz),
        P::Float("hvr", &C::hvr),
        P::Float("hvs", &C::hvs),
        P::Float("summe", &C::summe),
        P::Float("spitze", &C::spitze),
        P::Float("gesamt", &C::gesamt),
        P::Float("npsh", &C::npsh),
        P::Float("gleichzeit", &C::gleichzeit),
        P::Float("enpsh", &C::enpsh),
        P::Float("hschlauchsonst", &C::hschlauchsonst),
        P::Boolean("saugpumpe", &C::saugpumpe),
        P::Integer("schlauchsel", &C::schlauchsel),
        P::Integer("armatursel", &C::armatursel),
        P::Integer("pumpesel", &C::pumpesel),
        P::Integer("haustypsel", &C::haustypsel),
        P::Integer("gkfsel", &C::gkfsel),
        P::Integer("lstrang", &C::lstrang),
        P::Float("armaturvspitze", &C::armaturvspitze),
        P::Float("schlauchvspitze", &C::schlauchvspitze),
        P::Float("armaturvsumme", &C::armaturvsumme),
        P::Float("schlauchvsumme", &C::schlauchvsumme),
    });
    return info;
}

TPumpe::~TPumpe()
{
    m_straenge.clear();
}

TStrang *TPumpe::AddStrang()
{
    m_straenge.push_back(std::make_unique<TStrang>(this));
    return m_straenge.back().get();
}

void TPumpe::DeleteStrang(int Index)
{
    if (Index >= 0 && Index < int(m_straenge.size()))
        m_straenge.erase(m_straenge.begin() + Index);
}

// Unlike InsertArmatur, a null argument is not refused but yields a new empty run, so the result
// is never null.
TStrang *TPumpe::AppendStrang(std::unique_ptr<TStrang> Run)
{
    if (!Run)
        return AddStrang();
    m_straenge.push_back(std::move(Run));
    return m_straenge.back().get();
}

void TPumpe::DeleteStrang(TStrang *Run)
{
    for (auto it = m_straenge.begin(); it != m_straenge.end(); ++it)
        if (it->get() == Run) {
            m_straenge.erase(it);
            // The erase has invalidated the iterator, so the loop must end here.
            return;
        }
}

TStrang *TPumpe::GetStrang(int Index) const
{
    if (Index < 0 || Index >= int(m_straenge.size()))
        return nullptr;
    return m_straenge[size_t(Index)].get();
}

int TPumpe::GetArmaturenCount() const
{
    int n = 0;
    for (const auto &s : m_straenge)
        n += int(s->ArmaturenList().size());
    return n;
}

// Counts fittings through all runs in order. With runs of 2 and 3 fittings, index 3 passes the
// first run, becomes 1 and finds the second fitting of the second run.
TPumpenarmatur *TPumpe::GetArmaturByIndex(int Index) const
{
    if (Index < 0)
        return nullptr;
    for (const auto &s : m_straenge) {
        const int n = int(s->ArmaturenList().size());
        if (Index < n)
            return s->GetArmatur(Index);
        Index -= n;
    }
    return nullptr;
}

// Each run's length is rounded before it is added, so two runs of 10.4 m give 20, not 21.
double TPumpe::GetGesamtLeitungslaenge() const
{
    double sum = 0;
    for (const auto &s : m_straenge)
        sum += double(Round(s->GetMaxLeitungslaenge()));
    return sum;
}

// The result tells whether a connected continuous consumer still has the setting bs_Undef, not
// whether there are any; for that the caller looks at the lists.
bool TPumpe::GetDauerlaeufer(QList<TStrang *> *Runs, QList<TPumpenarmatur *> *Fittings) const
{
    QList<TStrang *> ownRuns;
    QList<TPumpenarmatur *> ownFittings;
    // If either list is missing, both are replaced by local ones, so a single list passed in is
    // neither filled nor cleared.
    if (!Runs || !Fittings) {
        Runs = &ownRuns;
        Fittings = &ownFittings;
    }
    Runs->clear();
    Fittings->clear();
    // Unconnected fittings count towards these two. The lists are already cleared, so the caller
    // gets them empty.
    if (GetArmaturenCount() < 2)
        return false;
    bool undecided = false;
    for (const auto &s : m_straenge) {
        bool hasOne = false;
        for (const auto &a : s->ArmaturenList())
            if (a->Anschluss && a->Dauerlaufer) {
                Fittings->append(a.get());
                hasOne = true;
                if (a->DLMaxGKF == bs_Undef)
                    undecided = true;
            }
        if (hasOne)
            Runs->append(s.get());
    }
    return undecided;
}

namespace {
// Whether a fitting counts in full on top of the peak instead of through the curve.
bool ZaehltVoll(const TPumpenarmatur &a)
{
    return a.Dauerlaufer && a.DLMaxGKF == bs_Max;
}
} // namespace

// Splits the flow in l/min into a part that is reduced by the peak curve and a part that counts in
// full. With gkfsel 1, two fittings of 15 and a full one of 10 give summe = 40, and spitze = 10 +
// 21.6 = 31.6.
void TPumpe::BerechneDurchfluss()
{
    double standard = 0;
    double voll = 0;
    for (const auto &s : m_straenge)
        for (const auto &a : s->ArmaturenList()) {
            if (!a->Anschluss)
                continue;
            const double q = a->Anzahl * a->QrMin;
            if (ZaehltVoll(*a))
                voll += q;
            else
                standard += q;
        }
    summe = standard + voll;
    spitze = standard > 0 ? voll + GetSpitzendurchfluss(standard) : summe;
    // At small flows a curve can lie above its input: for gkfsel 1, small fittings totalling 6
    // l/min give 6.12. The peak must not exceed the sum.
    if (spitze > summe)
        spitze = summe;
}

double TPumpe::GetSpitzendurchfluss(double S) const
{
    int units = 0;
    bool grossePunkte = false;
    for (const auto &s : m_straenge)
        for (const auto &a : s->ArmaturenList()) {
            if (!a->Anschluss || a->Anzahl <= 0)
                continue;
            if (a->DLMaxGKF != bs_Max)
                units += a->Anzahl;
            if (a->QrMin / 60.0 >= 0.5)
                grossePunkte = true;
        }
    // A single unit has nothing to share the flow with, so no reduction applies.
    if (units == 1)
        return S;

    // The curves work in l/s, hence the division here and the factor 60 at the end.
    const double x = S / 60.0;
    // Curves 1 and 2 share the range up to 20 l/s, so do curves 3 to 5.
    const auto kurve12 = [&]() {
        if (!grossePunkte)
            return 0.682 * std::pow(x, 0.45) - 0.14;
        // The flow is taken in full up to 1 l/s, where the formula below also gives 1.7 - 0.7 = 1,
        // so the curve has no jump there.
        if (x >= 0.5 && x <= 1.0)
            return x;
        return 1.7 * std::pow(x, 0.21) - 0.7;
    };
    const auto kurve345 = [&]() {
        if (!grossePunkte)
            return 0.698 * std::pow(x, 0.5) - 0.12;
        return std::pow(x, 0.366);
    };
    double y = 0;
    // Exactly 20 l/s still belongs to the lower range. For gkfsel 2, 25 l/s gives 0.4 * 5.69 +
    // 0.48 = 2.75 l/s, about 165 l/min.
    switch (gkfsel) {
    case 1: y = x > 20 ? 1.7 * std::pow(x, 0.21) - 0.7 : kurve12(); break;
    case 2: y = x > 20 ? 0.4 * std::pow(x, 0.54) + 0.48 : kurve12(); break;
    case 3: y = x > 20 ? 1.08 * std::pow(x, 0.5) - 1.83 : kurve345(); break;
    case 4: y = x > 20 ? 4.3 * std::pow(x, 0.27) - 6.65 : kurve345(); break;
    case 5: y = x > 20 ? 0.25 * std::pow(x, 0.65) + 1.25 : kurve345(); break;
    case 6:
        if (x > 20)
            y = -22.5 * std::pow(x, -0.5) + 11.5;
        else
            y = x <= 1.5 ? x : 4.4 * std::pow(x, 0.27) - 3.41;
        break;
    default: return 0;
    }
    return y * 60.0;
}

// Returns false when there is no flow or a needed input is not positive. The head and losses of an
// earlier run then stay in the members, and PumpeBerechnet on the project is what marks them as
// not current.
bool TPumpe::Berechne()
{
    MaxStrang = 0;
    MaxStrangSchlauchV = 0;
    MaxStrangArmaturV = 0;
    MaxStrangHvr = 0;
    // Has to run before the test below, which needs the new summe.
    BerechneDurchfluss();

    auto *projekt = dynamic_cast<TProjekt *>(Owner());
    if (!(summe > 0 && gkfsel >= 1 && gkfsel <= 6 && schlauchlaenge > 0 && hfschlauch > 0 && hhausnetz > 0)) {
        if (projekt)
            projekt->PumpeBerechnet = false;
        return false;
    }

    // The required head uses the peak flow, the suction reserve further down the full sum. Losses
    // grow with the square of the flow, so doubling it quadruples them.
    const double Q = spitze;
    armaturvspitze = hfarmatur * Q * Q;
    schlauchvspitze = hfschlauch * schlauchlaenge * Q * Q;
    const double S = summe;
    armaturvsumme = hfarmatur * S * S;
    schlauchvsumme = hfschlauch * schlauchlaenge * S * S;

    // With hgeop = 3, losses of 1 and 2 and hschlauchsonst = 0.5, this leaves 10 - 3 - 1 - 2 - 0.5
    // - 0.5 = 3. A negative reserve is stored as 0.
    npsh = 10.0 - hgeop - hfarmatur * S * S - hfschlauch * schlauchlaenge * S * S - hschlauchsonst - 0.5;
    if (npsh < 0)
        npsh = 0;

    gesamt = 0;
    MaxStrang = 1;
    for (size_t i = 0; i < m_straenge.size(); ++i) {
        // hvr is a stored member reused for each run, so afterwards it holds the last run's value;
        // the one of the governing run is in MaxStrangHvr.
        hvr = 0;
        bool any = false;
        for (const auto &a : m_straenge[i]->ArmaturenList())
            if (a->Anschluss) {
                // Height, required pressure and pipe loss belong to one fitting and are added
                // before comparing: 5 + 10 + 0.1 * 30 = 18. Adding separate maxima could combine
                // values of different fittings.
                const double h = a->HGeo + a->HflMin + hhausnetz * a->LL;
                hvr = any ? std::max(hvr, h) : h;
                any = true;
            }
        hvs = schlauchvspitze + armaturvspitze + hschlauchsonst + 0.5;
        const double kopf = hvr + hvs + hgeop;
        // Only a larger head replaces the governing run, so of equal runs the first is kept.
        // MaxStrang counts from 0 here.
        if (kopf > gesamt) {
            gesamt = kopf;
            MaxStrang = int(i);
            MaxStrangSchlauchV = schlauchvspitze + hgeop;
            MaxStrangArmaturV = armaturvspitze;
            MaxStrangHvr = hvr;
        }
    }
    if (projekt)
        projekt->PumpeBerechnet = true;
    return true;
}

TStreamResult TPumpe::SaveToStream(QIODevice &Stream)
{
    // Adding or deleting runs does not update the stored count, so it is set just before the
    // record is written. LoadFromStream depends on it, and on ArmaturenCount in the same way.
    StrangCount = int(m_straenge.size());
    TStreamResult r = Logged(AppendComponentRecord(Stream, *this), true, QStringLiteral("Pumpe"), ClassName());
    // The first failed record ends both loops, so what was written up to then remains in the
    // stream as an incomplete tree.
    for (size_t i = 0; r && i < m_straenge.size(); ++i) {
        TStrang &s = *m_straenge[i];
        s.ArmaturenCount = int(s.ArmaturenList().size());
        r = Logged(AppendComponentRecord(Stream, s), true, QStringLiteral("Strang"), s.ClassName());
        for (size_t j = 0; r && j < s.ArmaturenList().size(); ++j)
            r = Logged(AppendComponentRecord(Stream, *s.ArmaturenList()[j]), true, QStringLiteral("Armatur"),
                       QStringLiteral("TPumpenarmatur"));
    }
    return r;
}

// Reads in the order SaveToStream writes: the pump, then each run followed directly by its
// fittings. The previous runs are dropped even if the pump record cannot be read.
TStreamResult TPumpe::LoadFromStream(QIODevice &Stream)
{
    TStreamResult r = Logged(ReadComponentRecord(Stream, *this), false, QStringLiteral("Pumpe"), ClassName());
    m_straenge.clear();
    for (int i = 0; r && i < StrangCount; ++i) {
        TStrang *s = AddStrang();
        r = Logged(ReadComponentRecord(Stream, *s), false, QStringLiteral("Strang"), s->ClassName());
        for (int j = 0; r && j < s->ArmaturenCount; ++j) {
            // The fitting joins the run before its record is read, so after an error the pump
            // keeps the part loaded so far, including the object that failed.
            TPumpenarmatur *a = s->AddArmatur();
            r = Logged(ReadComponentRecord(Stream, *a), false, QStringLiteral("Armatur"), a->ClassName());
        }
    }
    return r;
}
