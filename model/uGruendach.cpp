#include "uGruendach.h"

const TClassInfo &TGruendach::StaticClassInfo()
{
    using C = TGruendach;
    using P = TProps<C>;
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
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Zuflussarten = 0;
    Eingabegruppen = 2;
    Faktoren = 0;
}

const TClassInfo &TEinstaudach::StaticClassInfo()
{
    using C = TEinstaudach;
    using P = TProps<C>;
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
