#include "uPumpe.h"

#include "Utanlage.h"

namespace {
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
    m_armaturen.clear();
}

TPumpenarmatur *TStrang::AddArmatur()
{
    m_armaturen.push_back(std::make_unique<TPumpenarmatur>(this));
    return m_armaturen.back().get();
}

void TStrang::DeleteArmatur(int Index)
{
    if (Index >= 0 && Index < int(m_armaturen.size()))
        m_armaturen.erase(m_armaturen.begin() + Index);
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

TStreamResult TPumpe::SaveToStream(QIODevice &Stream)
{
    StrangCount = int(m_straenge.size());
    TStreamResult r = Logged(AppendComponentRecord(Stream, *this), true, QStringLiteral("Pumpe"), ClassName());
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

TStreamResult TPumpe::LoadFromStream(QIODevice &Stream)
{
    TStreamResult r = Logged(ReadComponentRecord(Stream, *this), false, QStringLiteral("Pumpe"), ClassName());
    m_straenge.clear();
    for (int i = 0; r && i < StrangCount; ++i) {
        TStrang *s = AddStrang();
        r = Logged(ReadComponentRecord(Stream, *s), false, QStringLiteral("Strang"), s->ClassName());
        for (int j = 0; r && j < s->ArmaturenCount; ++j) {
            TPumpenarmatur *a = s->AddArmatur();
            r = Logged(ReadComponentRecord(Stream, *a), false, QStringLiteral("Armatur"), a->ClassName());
        }
    }
    return r;
}
