/*
 * Computes the volume in m³ that a site must hold back when a rare rain exceeds what its drainage
 * takes. Berechne clears Fehlertext, refreshes the rain intensities from the project's rain table
 * if readnd is set, and then runs the formula chosen by typ. The connected areas come from an
 * assigned list or, without one, from the owning project. Input checks collect the names of
 * unusable values in Fehlertext, and a non-empty text stops the calculation.
 */
#include "uUeberflutungsnachweis.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uKOSTABReader.h"
#include "uRainTabControl.h"
#include "uSysTools.h"

#include <algorithm>

const TClassInfo &TUeberflutungsnachweis::StaticClassInfo()
{
    using C = TUeberflutungsnachweis;
    using P = TProps<C>;
    // Of these fields only readnd is written through a setter, which may trigger reading the
    // table. The volumes are not listed and have to be recomputed after loading.
    static const TClassInfo info("TUeberflutungsnachweis", &TComponent::StaticClassInfo(), {
        P::Float("AGes", &C::AGes),
        P::Float("AFag", &C::AFag),
        P::Float("CFag", &C::CFag),
        P::Integer("D", &C::D),
        P::Integer("N", &C::N),
        P::Float("QVoll", &C::QVoll),
        P::Integer("typ", &C::typ),
        P::Boolean("readnd", &C::readnd, &C::Setreadnd),
        P::Boolean("Option1", &C::Option1),
        P::Float("r530", &C::r530),
        P::Float("r1030", &C::r1030),
        P::Float("r1530", &C::r1530),
        P::Float("rD30", &C::rD30),
        P::Float("rD2", &C::rD2),
    });
    return info;
}

void TUeberflutungsnachweis::Setreadnd(bool Value)
{
    readnd = Value;
    // A project being read keeps the stored intensities: its rain file is opened afterwards.
    if (readnd && !IsLoading())
        ReadRegenspenden();
}

void TUeberflutungsnachweis::AddFehlend(const QString &Name)
{
    // The text doubles as the error flag of both calculations, so it must be cleared before a run;
    // Berechne does this.
    Fehlertext = Fehlertext.isEmpty() ? Name : Fehlertext + QStringLiteral(", ") + Name;
}

TProjekt *TUeberflutungsnachweis::Projekt() const
{
    return dynamic_cast<TProjekt *>(Owner());
}

// An assigned list takes precedence over the project, even when it is empty. An area counts only
// if it is marked for this proof and its kind is undefined or a building.
std::vector<TDach *> TUeberflutungsnachweis::GezaehlteFlaechen() const
{
    std::vector<TDach *> result;
    const TProjekt *projekt = Projekt();
    const auto zaehlt = [](const TDach *d) {
        return d->AnschlussUFN && (d->Art == daUndefiniert || d->Art == daGebaeude);
    };
    if (m_flaechen) {
        for (TDach *d : *m_flaechen) {
            if (!d)
                continue;
            // An area the project has freed since the list was filled is never touched.
            if (projekt && std::none_of(projekt->Daecher().begin(), projekt->Daecher().end(),
                                        [d](const std::unique_ptr<TDach> &p) { return p.get() == d; }))
                continue;
            if (zaehlt(d))
                result.push_back(d);
        }
    } else if (projekt) {
        for (const auto &d : projekt->Daecher())
            if (zaehlt(d.get()))
                result.push_back(d.get());
    }
    return result;
}

double TUeberflutungsnachweis::GetAnschlussFlaeche() const
{
    double sum = 0;
    for (const TDach *d : GezaehlteFlaechen())
        sum += d->Flache;
    return sum;
}

double TUeberflutungsnachweis::GetAnschlussAu() const
{
    double sum = 0;
    for (const TDach *d : GezaehlteFlaechen())
        sum += d->GetAu();
    return sum;
}

double TUeberflutungsnachweis::GetEinstauhoehe() const
{
    // Spreads the volume of the last calculation evenly over AFag: 26.325 m³ on 500 m² stand about
    // 0.053 m deep. Without such an area the height is 0.
    return AFag > 0 ? V / AFag : 0.0;
}

TRainTabControl *TUeberflutungsnachweis::GetRainTabControl() const
{
    const TProjekt *projekt = Projekt();
    return projekt ? projekt->RainTabControl() : nullptr;
}

void TUeberflutungsnachweis::ReloadKOSTRA()
{
    TRainTabControl *rtc = GetRainTabControl();
    if (!rtc || !rtc->Reader)
        return;
    // The file is read only while the reader holds no return periods, so repeated calls do not
    // load it again.
    if (rtc->Reader->GetReturnPeriodCount() == 0 && !rtc->FileName.trimmed().isEmpty())
        rtc->Reader->LoadFirstTableFromRainFile(rtc->FileName);
}

void TUeberflutungsnachweis::ReadRegenspenden()
{
    if (!readnd)
        return;
    TRainTabControl *rtc = GetRainTabControl();
    if (!rtc || !rtc->Reader)
        return;
    ReloadKOSTRA();
    TKOSTABReader *reader = rtc->Reader.get();
    if (reader->GetReturnPeriodCount() == 0)
        return;
    // A duration missing from the table leaves the previous value in place, so an intensity
    // entered by hand survives.
    const auto uebernimm = [&](double &Ziel, double Dauer) {
        bool ok = false;
        const double r = reader->GetRN(N, Dauer, &ok);
        if (ok)
            Ziel = r;
    };
    // These four intensities belong to the return period N, whatever its value; the 30 in the
    // field names does not fix it.
    uebernimm(r530, 5);
    uebernimm(r1030, 10);
    uebernimm(r1530, 15);
    uebernimm(rD30, D);
    bool ok = false;
    const double r2 = reader->GetRN(2, D, &ok);
    // Unlike the others, a missing two-year rain is set to 0, which makes
    // BerechneRueckhaltevolumen name rD(2) instead of using an old value.
    rD2 = ok ? r2 : 0.0;
}

bool TUeberflutungsnachweis::Berechne()
{
    Fehlertext.clear();
    ReadRegenspenden();
    switch (typ) {
    case 0: return BerechneRueckhaltevolumen();
    case 1: return BerechneRueckhaltevolumenVereinfacht();
    default: return false;
    }
}

// All checks run before the decision, so the user gets the full list of unusable inputs at once.
// The form !(x > 0) also rejects NaN.
bool TUeberflutungsnachweis::BerechneRueckhaltevolumen()
{
    const QString rDN = QStringLiteral("rD(") + QString::number(N) + QStringLiteral(")");
    const double AE = GetAnschlussFlaeche();
    const double Au = GetAnschlussAu();
    if (!(rD30 > 0))
        AddFehlend(rDN);
    if (!(rD2 > 0))
        AddFehlend(QStringLiteral("rD(2)"));
    if (!(D > 0))
        AddFehlend(QStringLiteral("D"));
    if (!(N > 0))
        AddFehlend(QStringLiteral("N"));
    if (!(AFag >= 0))
        AddFehlend(QStringLiteral("AFaG"));
    if (!(CFag > 0 && CFag <= 1))
        AddFehlend(QStringLiteral("CFaG"));
    if (!(Au > 0))
        AddFehlend(QStringLiteral("Au"));
    // The counted areas and AFag must add up to AGes within three decimals.
    if (CompareFloatAtDecimals(AE + AFag, AGes, 3) != 0)
        AddFehlend(QStringLiteral("AE + AFaG <> Ages"));
    V = 0;
    if (!Fehlertext.isEmpty())
        return false;
    // Total rain minus what the drainage takes; 60 and 0.0000001 turn minutes and m²·l/(s·ha) into
    // m³. With AE 1000, AFag 500, Au 800, CFag 0.5, rains 300 and 150 and D 15: (450000 - 157500)
    // * 900 * 0.0000001 = 26.325 m³.
    V = ((AE + AFag) * rD30 - (Au * rD2 + rD2 * AFag * CFag)) * D * 60 * 0.0000001;
    // A rare rain weaker than what the drainage carries: the two rains are named for checking,
    // the (negative) volume stays as computed.
    if (V < 0) {
        AddFehlend(QStringLiteral("rD(2)"));
        AddFehlend(rDN);
    }
    // True can come with a non-empty Fehlertext when V is negative, so callers have to look at
    // both.
    return true;
}

bool TUeberflutungsnachweis::BerechneRueckhaltevolumenVereinfacht()
{
    if (!(AFag >= 0))
        AddFehlend(QStringLiteral("AFaG"));
    if (!(QVoll >= 0))
        AddFehlend(QStringLiteral("QVoll"));
    if (!(D > 0))
        AddFehlend(QStringLiteral("D"));
    V5 = V10 = V15 = 0;
    if (!Fehlertext.isEmpty())
        return false;
    // Inflow minus the full-pipe discharge, both in l/s, over k minutes, in m³. For 500 l/(s·ha)
    // on 1500 m² and QVoll 25: (75 - 25) * 300 s = 15 m³.
    const auto volumen = [this](double r, int k) { return (r * AGes / 10000.0 - QVoll) * k * 60 * 0.001; };
    V5 = volumen(r530, 5);
    // Option1 restricts the proof to the five-minute rain; V10 and V15 then stay 0.
    if (Option1) {
        V = V5;
        return true;
    }
    V10 = volumen(r1030, 10);
    V15 = volumen(r1530, 15);
    // The largest volume governs, not the strongest rain: 15, 16.5 and 15.3 m³ give 16.5. Starting
    // from V5 instead of 0 keeps a negative result visible.
    V = V5;
    if (V10 > V)
        V = V10;
    if (V15 > V)
        V = V15;
    return true;
}

TStreamResult TUeberflutungsnachweis::SaveToStream(QIODevice &Stream) const
{
    // A failure is logged here and also returned, so the caller can still react to it.
    const TStreamResult r = AppendComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TUeberflutungsnachweis"),
                       QStringLiteral("Fehler beim Schreiben von \"%1\".").arg(QStringLiteral("Ueberflutungsnachweis")));
    return r;
}

TStreamResult TUeberflutungsnachweis::LoadFromStream(QIODevice &Stream)
{
    const TStreamResult r = ReadComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TUeberflutungsnachweis"),
                       QStringLiteral("Fehler beim Lesen von \"%1\".").arg(QStringLiteral("Ueberflutungsnachweis")));
    return r;
}
