// The infiltration page without its window: type list, grid rows per type, option handlers and
// the reading and checking of the page.
#include "uVersickerungPage.h"

#include "Utanlage.h"
#include "uCisternoV.h"
#include "uDGIndabmess.h"
#include "uFlachenV.h"
#include "uGruendach.h"
#include "uKOSTABReader.h"
#include "uRainTabControl.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uRigolenV.h"
#include "uSchachtV.h"
#include "uStrassenVersickerung.h"
#include "uSysTools.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// ---- type list --------------------------------------------------------------------------------

TAnlagentypenListe LoadAnlagentypenFile(const QString &FileName)
{
    TAnlagentypenListe result;
    QFile f(FileName);
    if (!f.exists()) {
        result.Detail = QStringLiteral("Anlagentypen %1").arg(QStringLiteral("nicht geladen"));
        return result;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        result.Detail = f.errorString() + QLatin1Char(' ') +
                        QStringLiteral("Anlagentypen %1").arg(QStringLiteral("nicht geladen"));
        return result;
    }
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        TAnlagentyp t;
        bool ok = false;
        t.Code = fields.value(0).trimmed().toInt(&ok);
        if (!ok)
            t.Code = 0;
        t.Caption = fields.value(1);
        result.Typen.append(t);
    }
    std::stable_sort(result.Typen.begin(), result.Typen.end(), [](const TAnlagentyp &a, const TAnlagentyp &b) {
        return QString::localeAwareCompare(a.Caption, b.Caption) < 0;
    });
    result.Ok = true;
    return result;
}

// ---- numbers ----------------------------------------------------------------------------------

QString FormatGridNumber(double Value, int Significant, int Decimals, const QLocale &Locale)
{
    const QString point = Locale.decimalPoint();
    return FloatToStrF(Value, Significant > 0 ? Significant : 5, Decimals,
                       point.isEmpty() ? QLatin1Char(',') : point.at(0));
}

QString FormatGridNumber(double Value, int Significant, int Decimals)
{
    return FormatGridNumber(Value, Significant, Decimals, QLocale());
}

QString ConnectedAreaText(TVersickerungItem *Item)
{
    if (!Item)
        return QStringLiteral("0");
    const qint64 a = qRound64(Item->GetSharedParam(0));
    const qint64 sum = qRound64(Item->GetDachflaechenSumme());
    return a == sum ? QString::number(a) : QStringLiteral("%1 (%2)").arg(a).arg(sum);
}

QString FormatGridValue(const QString &Text, quint8 Code, const QLocale &Locale)
{
    QString t = Text.trimmed();
    const QString group = Locale.groupSeparator();
    const QString decimal = Locale.decimalPoint();
    if (!group.isEmpty() && t.contains(group)) {
        if (t.contains(decimal))
            t.remove(group);
        else
            t.replace(group, decimal);
    }
    const double v = StrToFloatSafe(t, 0);
    return FormatGridNumber(v, FormatCodeDigits(Code), FormatCodeDecimals(Code), Locale);
}

QString FormatGridValue(const QString &Text, quint8 Code)
{
    return FormatGridValue(Text, Code, QLocale());
}

QString FormatKf(double Value, int ExponentDigits)
{
    if (!std::isfinite(Value))
        return QStringLiteral("0,0000E+0");
    QString s = QString::number(Value, 'e', 4); // d.ddddE±xx
    const int e = s.indexOf(QLatin1Char('e'));
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    mantissa.replace(QLatin1Char('.'), QLocale().decimalPoint());
    QString exp = QString::number(std::abs(exponent)).rightJustified(std::max(1, ExponentDigits), QLatin1Char('0'));
    return mantissa + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) + exp;
}

// ---- properties -------------------------------------------------------------------------------

namespace {
struct TPropAccess
{
    std::function<double()> Get;
    std::function<void(double)> Set;
};

template <class T, class M>
std::optional<TPropAccess> Access(TCustomVersickerung *S, M T::*Member)
{
    auto *x = dynamic_cast<T *>(S);
    if (!x)
        return std::nullopt;
    return TPropAccess{[x, Member] { return double(x->*Member); },
                       [x, Member](double V) {
                           if constexpr (std::is_integral_v<M>)
                               x->*Member = M(std::max<long>(0, std::lround(V)));
                           else
                               x->*Member = V;
                       }};
}

std::optional<TPropAccess> FindProperty(TCustomVersickerung *S, const QString &N)
{
    if (!S)
        return std::nullopt;
#define OB_PROP(Class, Member)                                                                     \
    if (N == QLatin1String(#Member))                                                                \
        if (auto a = Access(S, &Class::Member))                                                     \
            return a;
    // Most specific class first: the swale-trench keeps its own trench fields.
    OB_PROP(TMuldenRigolenV, b)
    OB_PROP(TMuldenRigolenV, h)
    OB_PROP(TMuldenRigolenV, L)
    OB_PROP(TMuldenRigolenV, s)
    OB_PROP(TMuldenRigolenV, d)
    OB_PROP(TMuldenRigolenV, dd)
    OB_PROP(TMuldenRigolenV, rohrstraenge)
    OB_PROP(TMuldenRigolenV, bMulde)
    OB_PROP(TRigolenV, b)
    OB_PROP(TRigolenV, h)
    OB_PROP(TRigolenV, L)
    OB_PROP(TRigolenV, s)
    OB_PROP(TRigolenV, d)
    OB_PROP(TRigolenV, dd)
    OB_PROP(TRigolenV, rohrstraenge)
    OB_PROP(TFlachenV, sf)
    OB_PROP(TFlachenV, asvorg)
    OB_PROP(TMuldenV, tiefe)
    OB_PROP(TSchachtV, rd)
    OB_PROP(TSchachtV, rw)
    OB_PROP(TSchachtV, Zulauf)
    OB_PROP(TSchachtV, Filterschicht)
    OB_PROP(TSchachtV, Untergrund)
    OB_PROP(TSchachtV, rt)
    OB_PROP(TSchachtV, st)
    OB_PROP(TCisternoV, Tankstapel)
    OB_PROP(TCisternoV, Tankreihen)
    OB_PROP(TGruendach, SubstrS)
    OB_PROP(TEinstaudach, Laenge)
    OB_PROP(TEinstaudach, Breite)
    OB_PROP(TEinstaudach, Durchm)
    OB_PROP(TEinstaudach, SonstigerQuerschnitt)
    OB_PROP(TVersBecken, vb_qsIn)
    OB_PROP(TVersBecken, vb_BTiefe)
    OB_PROP(TVersBecken, vb_BoeschNeigung)
    OB_PROP(TVersBecken, vb_Seitenlaenge)
    OB_PROP(TVersBecken, vb_Seitenbreite)
    OB_PROP(TRegenRR, Qt24)
    OB_PROP(TRegenRR, Qdrv)
    OB_PROP(TRegenRR, tf)
    OB_PROP(TSorbexTunnel, SysMaxLen)
    OB_PROP(TSorbexTunnel, b_kiesbett)
    OB_PROP(TSorbexTunnel, h_kiesbett)
    OB_PROP(TSorbexTunnel, sKiesbett)
    OB_PROP(TMuldenrinneStrassenMulde, Breite)
    OB_PROP(TMuldenrinneStrassenMulde, Tiefe)
    OB_PROP(TMuldenrinneStrassenMulde, Neigung)
    OB_PROP(TBordSpitzrinne, Breite)
    OB_PROP(TBordSpitzrinne, Tiefe)
    OB_PROP(TBordSpitzrinne, Laengsneigung)
    OB_PROP(TBordSpitzrinne, Querneigung)
    OB_PROP(TCustomVersickerung, t)
    OB_PROP(TCustomVersickerung, AAs)
    OB_PROP(TCustomVersickerung, Qdr)
#undef OB_PROP
    return std::nullopt;
}

const char *const RigoleLaenge = "Nutzbare Länge der Rigole [hR,m]";
const char *const RigoleHoehe = "Nutzbare Höhe der Rigole [hR,m]";
} // namespace

bool GetVersProperty(TCustomVersickerung *System, const QString &Name, double &Value)
{
    const auto a = FindProperty(System, Name);
    if (!a)
        return false;
    Value = a->Get();
    return true;
}

bool SetVersProperty(TCustomVersickerung *System, const QString &Name, double Value)
{
    const auto a = FindProperty(System, Name);
    if (!a)
        return false;
    a->Set(Value);
    return true;
}

const QList<TVersRowDef> &VersickerungRowTable()
{
    using W = TRowWhen;
    static const QList<TVersRowDef> table = {
        {0, 1, W::Always, "Dauer des Bemessungsregens [D,min]", "t", false, 2, 0x52},
        {0, 2, W::Always, "Fugenanteil der Befestigung von As [sF,%]", "sf", true, 0, 0x30},
        {0, 3, W::Always, "Vorhandene Versickerungsfläche [As,m²]", "asvorg", false, 1, 0x51},
        {1, 1, W::Alternativ, "Vorgegebene angestrebte Muldentiefe [z,m]", "tiefe", false, 4, 0x54},
        {1, 1, W::NotAlternativ, "Verfügbare Versickerungsfläche [As,m²]", "AAs", false, 1, 0x51},
        {2, 1, W::Always, "Sohlbreite der Rigole [bR,m]", "b", false, 3, 0x53},
        {2, 2, W::Hoehe, RigoleLaenge, "L", false, 3, 0x53},
        {2, 2, W::NotHoehe, RigoleHoehe, "h", false, 3, 0x53},
        {2, 3, W::Always, "Porenanteil des Füllmaterials [s,%]", "s", true, 3, 0x53},
        {3, 1, W::Always, "Sohlbreite der Rigole [bR,m]", "b", false, 3, 0x53},
        {3, 2, W::Hoehe, RigoleLaenge, "L", false, 3, 0x53},
        {3, 2, W::NotHoehe, RigoleHoehe, "h", false, 3, 0x53},
        {3, 3, W::Always, "Porenanteil des Füllmaterials [s,%]", "s", true, 3, 0x53},
        {3, 4, W::Always, "*", "d", false, 3, 0x53},
        {3, 5, W::Always, "*", "dd", false, 3, 0x53},
        {3, 6, W::Always, "Anzahl der Rohrstränge", "rohrstraenge", false, 0, 0x50},
        {4, 1, W::Always, "Schachtinnendurchmesser [di,m]", "rd", false, 2, 0x52},
        {4, 2, W::Always, "Schachtwandstärke [dw,m]", "rw", false, 2, 0x52},
        {4, 3, W::Always, "Zulauftiefe im Schacht [hRohr,m]", "Zulauf", false, 2, 0x52},
        {4, 4, W::TypB, "Höhe Filterschicht [hFilter,m]", "Filterschicht", false, 3, 0x52},
        {4, 4, W::NotTypB, "Regendauerintervall [rdi,min]", "rt", false, 0, 0x50},
        {4, 5, W::TypB, "Höhe Sand-/Kiesschicht [hSand,m]", "Untergrund", false, 3, 0x52},
        {4, 5, W::NotTypB, "Zeitintervall [zi,sek]", "st", false, 0, 0x50},
        {6, 1, W::Always, "Max. Anzahl Elemente übereinander", "Tankstapel", false, 0, 0x50},
        {6, 2, W::Always, "Max. Anzahl Elemente nebeneinander", "Tankreihen", false, 0, 0x50},
        {7, 1, W::Always, "Dauer des Bemessungsregens [D,min]", "t", false, 2, 0x52},
        {7, 2, W::Always, "Substrat-Wasserrückhaltekapazität", "SubstrS", false, 2, 0x52},
        {8, 1, W::Always, "Drosselleistung des Abflusses [qdr,l/s]", "Qdr", false, 2, 0x52},
        {9, 1, W::Alternativ, "Vorgegebene angestrebte Muldentiefe [z,m]", "tiefe", false, 4, 0x54},
        {9, 1, W::NotAlternativ, "Verfügbare Mulden-Versickerungsfläche [As,m²]", "AAs", false, 1, 0x51},
        {9, 2, W::Always, "gewählte Muldenbreite [bM,m]", "bMulde", false, 3, 0x53},
        {9, 3, W::Always, "Sohlbreite der Rigole [bR,m]", "b", false, 3, 0x53},
        {9, 4, W::Hoehe, RigoleLaenge, "L", false, 3, 0x53},
        {9, 4, W::NotHoehe, RigoleHoehe, "h", false, 3, 0x53},
        {9, 5, W::Always, "Porenanteil des Füllmaterials [s,%]", "s", true, 3, 0x53},
        {9, 6, W::Always, "*", "d", false, 3, 0x53},
        {9, 7, W::Always, "*", "dd", false, 3, 0x53},
        {9, 8, W::Always, "Anzahl der Rohrstränge", "rohrstraenge", false, 0, 0x50},
        {10, 1, W::Always, "Spezifische Versickerungsrate [qs]", "vb_qsIn", false, 2, 0x52},
        {10, 2, W::Always, "Angestrebte Einstauhöhe [z,m]", "vb_BTiefe", false, 2, 0x52},
        {10, 3, W::Always, "Angestrebte Böschungsneigung [1:m]", "vb_BoeschNeigung", false, 2, 0x52},
        {10, 4, W::Always, "Seitenlänge auf Sohlebene [lS,m]", "vb_Seitenlaenge", false, 2, 0x52},
        {10, 5, W::Always, "Seitenbreite auf Sohlebene [bS,m]", "vb_Seitenbreite", false, 2, 0x52},
        {11, 1, W::Always, "Drosselabflußspende [l/s*ha]", "Qdr", false, 3, 0x53},
        {11, 2, W::Always, "Trockenwetterabfluß [l/s] des direkten Einzugsgebiets", "Qt24", false, 3, 0x53},
        {11, 3, W::Always, "Drosselabflüsse [l/s] Summe aller oberhalb liegenden Vorentlastungen", "Qdrv", false, 3, 0x53},
        {11, 4, W::Always, "Fließzeit [min] im Kanalnetz bei Vollfüllung", "tf", false, 1, 0x51},
        {13, 1, W::Always, "Maximale Länge der Rigole [lR,m]", "SysMaxLen", false, 3, 0x53},
        {13, 2, W::Always, "gewählte Breite pro Block [bB,m]", "b_kiesbett", false, 3, 0x53},
        {13, 3, W::Always, "gewählte Höhe pro Block [hB,m]", "h_kiesbett", false, 3, 0x53},
        {13, 4, W::Always, "Porenanteil des umgebenden Kiesbetts [s,%]", "sKiesbett", false, 3, 0x53},
        {14, 1, W::Always, "Max. Anzahl Elemente übereinander", "Tankstapel", false, 0, 0x50},
        {14, 2, W::Always, "Max. Anzahl Elemente nebeneinander", "Tankreihen", false, 0, 0x50},
        {15, 1, W::Always, "Muldenbreite B [m]", "Breite", false, 2, 0x52},
        {15, 2, W::Always, "Muldentiefe (optional) h [m]", "Tiefe", false, 2, 0x52},
        {15, 3, W::Always, "Rinnen-/Muldenlängsneigung Il [%]", "Neigung", false, 2, 0x52},
        {15, 4, W::Always, "Dauer des Bemessungsregens [D,min]", "t", false, 0, 0x50},
        {16, 1, W::Always, "Rinnenbreite B [m] (optional)", "Breite", false, 2, 0x52},
        {16, 2, W::Always, "Hochbord-Wassertiefe h [m] (optional)", "Tiefe", false, 2, 0x52},
        {16, 3, W::Always, "Rinnenlängsneigung Ii [%]", "Laengsneigung", false, 2, 0x52},
        {16, 4, W::Always, "Rinnenquerneigung Iq [%]", "Querneigung", false, 2, 0x52},
        {16, 5, W::Always, "Dauer des Bemessungsregens [D,min]", "t", false, 0, 0x50},
    };
    return table;
}

QString UngueltigerWertText(const QString &Name)
{
    return QStringLiteral("Für \"%1\" wurde ein ungültiger Wert angegeben.").arg(Name);
}

// ---- page -------------------------------------------------------------------------------------

TVersickerungItem *TVersickerungPage::Design() const
{
    return m_projekt ? m_projekt->AktiveVariante() : nullptr;
}

TCustomVersickerung *TVersickerungPage::System(int Typ) const
{
    TVersickerungItem *item = Design();
    return item && Typ >= 0 && Typ < VerfuegInfosCount ? item->System(Typ) : nullptr;
}

namespace {
// The option page of a type: its name decides the permeability labels.
QString OptionPageName(int Typ)
{
    static const char *names[] = {"FV", "MV", "RV", "RR", "SV", "PS", "DR", "GD", "ED",
                                  "MR", "VB", "RRR", "DK", "DT", "DG", "MS", "BS"};
    if (Typ == viCI)
        return QStringLiteral("DG");
    return Typ >= 0 && Typ < VerfuegInfosCount ? QString::fromLatin1(names[Typ]) : QString();
}

// Sets a design-wide value (Au, kf) without handing the r15,1 and n of the active type to the
// other types: with table rain data they are each type's own governing step of its last design,
// which only that type's own edit or calculation may change.
void SetDesignValue(TVersickerungItem *Item, int Kind, double Value)
{
    std::vector<std::pair<double, double>> eigene;
    for (const TCustomVersickerung *s : Item->Systeme())
        eigene.emplace_back(s->r151, s->n);
    Item->SetSharedParam(Kind, Value);
    for (size_t i = 0; i < eigene.size() && i < Item->Systeme().size(); ++i) {
        Item->Systeme()[i]->r151 = eigene[i].first;
        Item->Systeme()[i]->n = eigene[i].second;
    }
}

bool RowApplies(const TVersRowDef &Def, TCustomVersickerung *S)
{
    auto *mulde = dynamic_cast<TMuldenV *>(S);
    auto *rigole = dynamic_cast<TRigolenV *>(S);
    auto *mr = dynamic_cast<TMuldenRigolenV *>(S);
    auto *schacht = dynamic_cast<TSchachtV *>(S);
    const bool hoehe = mr ? mr->Berechnungsart == Berechne_Hoehe : rigole && rigole->Berechnungsart == Berechne_Hoehe;
    switch (Def.When) {
    case TRowWhen::Always: return true;
    case TRowWhen::Alternativ: return mulde && mulde->AlternativBerechnung;
    case TRowWhen::NotAlternativ: return !(mulde && mulde->AlternativBerechnung);
    case TRowWhen::Hoehe: return hoehe;
    case TRowWhen::NotHoehe: return !hoehe;
    case TRowWhen::TypB: return schacht && schacht->SchachtTypB;
    case TRowWhen::NotTypB: return !(schacht && schacht->SchachtTypB);
    }
    return false;
}
} // namespace

void TVersickerungPage::SetRowValue(int Row, double Value, int Decimals, quint8 Code)
{
    if (Row < 1 || Row > ParamGridRows)
        return;
    Data.Cells[size_t(Row)] = FormatGridNumber(Value, FormatCodeDigits(Code), Decimals);
    Data.Codes[size_t(Row)] = Code;
}

void TVersickerungPage::SetRow(int Row, const QString &Caption, double Value, int Decimals, quint8 Code)
{
    if (Row < 1 || Row > ParamGridRows)
        return;
    Data.Captions[size_t(Row)] = Caption;
    SetRowValue(Row, Value, Decimals, Code);
}

double TVersickerungPage::Cell(int Row, double Default) const
{
    return StrToFloatSafe(Data.Cells[size_t(std::clamp(Row, 0, ParamGridRows))], Default);
}

int TVersickerungPage::CellInt(int Row) const
{
    const double v = Cell(Row, 0);
    return std::isfinite(v) && std::abs(v) < 2e9 ? int(std::lround(v)) : 0;
}

void TVersickerungPage::ShowRows(int Typ, TCustomVersickerung *S, std::array<QString, ParamGridRows + 1> &Captions,
                                 std::array<quint8, ParamGridRows + 1> &Codes)
{
    for (const TVersRowDef &def : VersickerungRowTable()) {
        if (def.Typ != Typ || !RowApplies(def, S))
            continue;
        Captions[size_t(def.Row)] = QString::fromUtf8(def.Caption);
        Codes[size_t(def.Row)] = def.Code;
        double v = 0;
        GetVersProperty(S, QString::fromLatin1(def.Property), v);
        if (def.Percent)
            v *= 100.0;
        SetRowValue(def.Row, v, def.Decimals, def.Code);
    }
}

void TVersickerungPage::SetupParamGrid(const std::array<QString, ParamGridRows + 1> &Captions,
                                       const std::array<quint8, ParamGridRows + 1> &Codes, int RowCount)
{
    Data.RowCount = 2;
    Data.GridEnabled = !Captions[1].trimmed().isEmpty();
    Data.Captions[1] = Captions[1];
    Data.Codes[1] = Codes[1];
    for (int i = 2; i <= ParamGridRows; ++i) {
        if (Captions[size_t(i)].trimmed().isEmpty())
            continue;
        ++Data.RowCount;
        if (Captions[size_t(i)] != QLatin1String("*"))
            Data.Captions[size_t(i)] = Captions[size_t(i)];
        Data.Codes[size_t(i)] = Codes[size_t(i)];
    }
    if (RowCount >= 0)
        Data.RowCount = RowCount;
}

void TVersickerungPage::Show(int Typ)
{
    Data = TVersickerungPageData{};
    TVersickerungItem *item = Design();
    TCustomVersickerung *s = System(Typ);
    std::array<QString, ParamGridRows + 1> captions{};
    std::array<quint8, ParamGridRows + 1> codes{};
    codes.fill(0x52);
    if (!item || !s) {
        SetupParamGrid(captions, codes, -1);
        return;
    }

    // Inflow from networked systems.
    Data.VernetzungEnabled = (s->Zuflussarten & 1) != 0;
    Data.VernetzungCaption = (s->Zuflussarten & 4) ? QStringLiteral("Zuflüsse aus vernetzten Anlagen [l/s]:")
                                                   : QStringLiteral("Zuflüsse aus vernetzten Anlagen [l/s] (Au erf.):");
    Data.Vernetzung = Data.VernetzungEnabled ? FloatToStrF(item->GetVernetzungszufluss(), 8, 5) : QStringLiteral("-,--");

    // Throttle outflow.
    Data.DrosselVisible = ((s->Zuflussarten & 2) && Typ != viRS) || Typ == viMR;
    if (Data.DrosselVisible) {
        Data.Qdr = FloatToStrF(item->GetQdr(), 8, 5);
        Data.QdrUnit = item->GetDrosselabflusseinheit();
    } else {
        Data.QdrUnit = 0;
    }

    // Factors; a factor of 0 shows the program's default.
    Data.ZuschlagShown = (s->Faktoren & 1) != 0;
    Data.AbminderungShown = (s->Faktoren & 2) != 0;
    const double fz = item->GetZuschlagsfaktor();
    const double fa = item->GetAbminderungsfaktor();
    Data.Zuschlag = FloatToStrF(fz == 0 ? Defaults.Zuschlagsfaktor : fz, 5, 2);
    Data.Abminderung = FloatToStrF(fa == 0 ? Defaults.Abminderungsfaktor : fa, 5, 2);

    // Soil.
    Data.Kf = FormatKf(s->kf, 1);
    Data.Bodenart = s->Bodenart;
    Data.Au = ConnectedAreaText(item);

    // Permeability labels of the option page.
    const QString page = OptionPageName(Typ);
    if (page == QLatin1String("MR")) {
        Data.KfCaption = QStringLiteral("Durchlässigkeitsbeiwert des Muldenbetts (kf,M [m/s]):");
        Data.KfSeitenShown = true;
        Data.KfSeitenCaption = QStringLiteral("Durchlässigkeitsbeiwert der Rigolen-Grundfläche (kf [m/s]):");
        Data.KfPage = QStringLiteral("MR");
    } else if (page == QLatin1String("RV") || page == QLatin1String("RR") || page == QLatin1String("DR") ||
               page == QLatin1String("DT") || page == QLatin1String("DG")) {
        Data.KfCaption = QStringLiteral("Durchlässigkeitsbeiwert der Grundfläche (kf [m/s]):");
        Data.KfSeitenShown = true;
        Data.KfSeitenCaption = QStringLiteral("Durchlässigkeitsbeiwert der Seitenflächen (kf,S [m/s]):");
    }

    if (auto *r = dynamic_cast<TRigolenV *>(s)) {
        Data.KfSeiten = FormatKf(r->kfSeitenflaechen, 4);
        Data.BodenSeiten = r->BodenArtSeitenflaechen;
    }
    if (Typ == viCI || Typ == viST)
        s->LoadVorgaben();

    ShowRows(Typ, s, captions, codes);
    int requested = -1;
    SetupParamGrid(captions, codes, -1);

    switch (Typ) {
    case viFV:
        Data.FVASVorhanden = static_cast<TFlachenV *>(s)->ASVorgabe;
        FVOptionChanged();
        break;
    case viMV:
        Data.MVAlternativ = static_cast<TMuldenV *>(s)->AlternativBerechnung;
        break;
    case viRV: {
        auto *r = static_cast<TRigolenV *>(s);
        Data.RVHoehe = r->Berechnungsart == Berechne_Hoehe;
        Data.RVHoeheEnabled = HoeheOptionEnabledFor(item->GetRDatenTyp());
        HoeheChanged(Typ);
        break;
    }
    case viRR: {
        auto *r = static_cast<TRigolenV *>(s);
        Data.RRQuerschnitt = std::clamp(r->d_dd_QuerschnittsForm, 0, 1);
        SetQuerschnittRows(Data.RRQuerschnitt, 4, 7, 5);
        Data.RRHoehe = r->Berechnungsart == Berechne_Hoehe;
        Data.RRHoeheEnabled = HoeheOptionEnabledFor(item->GetRDatenTyp());
        HoeheChanged(Typ);
        break;
    }
    case viSV: {
        auto *sv = static_cast<TSchachtV *>(s);
        Data.SchachtTypB = sv->SchachtTypB ? 1 : 0;
        Data.SVAlternativGW = sv->SVAlternativGW;
        Data.SVGWNichtBeruecksichtigen = sv->SVGWNichtBeruecksichtigen;
        Data.SVHGW = FloatToStrF(sv->MaximalGWH, 15, 1);
        Data.KfFilterschicht = FormatKf(sv->kfFilterschicht, 1);
        Data.BodenFilterschicht = sv->FilterschichtBodenArt;
        ShowSchachtRows();
        break;
    }
    case viPS: {
        auto *ps = static_cast<TPumpschacht *>(s);
        ps->LoadVorgaben();
        Data.PSText = QStringList{QString(), QStringLiteral("Systemvorgaben"),
                                  QStringLiteral("Die Bemessung wird mit einer vorgegebenen Regenspende und einer "
                                                 "vorgegebenen Dauerstufe durchgeführt."),
                                  QStringLiteral("Regenspende: ") + FloatToStrFixed(ps->rmin, 2) + QStringLiteral(" l/s*ha"),
                                  QStringLiteral("Dauerstufe: ") + FloatToStrFixed(ps->Dp, 2) + QStringLiteral(" Minuten")}
                          .join(QLatin1Char('\n'));
        Data.Cells[1].clear();
        break;
    }
    case viCI:
    case viSG: {
        auto *c = static_cast<TCisternoV *>(s);
        Data.ElementCaption = c->Zusatztext1.isEmpty() ? QStringLiteral("- Standard -") : c->Zusatztext1;
        Data.ElementId = c->indabmessid;
        Data.TankLaenge = ElementMassText(c->TankLaenge);
        Data.TankBreite = ElementMassText(c->Tankbreite);
        Data.TankHoehe = ElementMassText(c->Tankhoehe);
        Data.SBauelement = ElementSKProzentText(c->s_bauelement);
        break;
    }
    case viGD:
        Data.KfEnabled = false;
        break;
    case viRS: {
        auto *ed = static_cast<TEinstaudach *>(s);
        Data.KfEnabled = false;
        Data.EDRSArt = std::clamp(ed->AASTyp, 0, 6);
        Data.EDUseAs = ed->AsAlsAe;
        Data.EDTyp = std::clamp(ed->Orient, 0, 1);
        StorageFormChanged();
        break;
    }
    case viMR: {
        auto *mr = static_cast<TMuldenRigolenV *>(s);
        Data.MRAlternativ = mr->AlternativBerechnung;
        Data.zAnhandAAsEnabled = !mr->AlternativBerechnung;
        Data.MRUeberlauf = mr->UeberlaufDrossel;
        Data.MRVBauform = mr->AlsRohrRigole;
        Data.MRVQuerschnitt = std::clamp(mr->d_dd_QuerschnittsForm, 0, 1);
        Data.zAnhandAAsVorgabe = mr->zAnhandAAsVorgabe;
        Data.Qdr = FloatToStrF(mr->QDrossel, 8, 5);
        Data.QdrUnit = std::clamp(mr->Drosselabflusseinheit, 0, 2);
        Data.KfSeiten = FormatKf(mr->kfRigole, 1);
        Data.BodenSeiten = mr->BodenArtRigole;
        Data.KfRigole = FormatKf(mr->kfSeitenflaechen, 4);
        Data.BodenRigole = mr->BodenArtSeitenflaechen;
        Data.MRVHoehe = mr->Berechnungsart == Berechne_Hoehe;
        Data.MRVHoeheEnabled = HoeheOptionEnabledFor(mr->GetRDatenTypRigole());
        MRVBauformChanged();
        HoeheChanged(Typ);
        requested = Data.MRVBauform ? Data.RowCount : 6;
        break;
    }
    case viSK:
        SetupParamGrid({}, codes, -1);
        break;
    case viST: {
        auto *st = static_cast<TSorbexTunnel *>(s);
        Data.DTKiesbett = st->BeachteKiesbett;
        Data.DTBerechTyp = st->VolumenAbhaengig ? 0 : 1;
        KiesbettChanged();
        break;
    }
    case viMS: {
        auto *ms = static_cast<TMuldenrinneStrassenMulde *>(s);
        Data.RauheitMS = FloatToStrF(ms->Rauheit, 5, 2);
        Data.RauheitMaterialMS = ms->RauheitMaterial;
        Data.MSAlsStrassenmulde = ms->AlsStrassenmulde ? 1 : 0;
        break;
    }
    case viBS: {
        auto *bs = static_cast<TBordSpitzrinne *>(s);
        Data.RauheitBS = FloatToStrF(bs->Rauheit, 5, 2);
        Data.RauheitMaterialBS = bs->RauheitMaterial;
        Data.MSSpitzrinne = bs->AlsSpitzrinne ? 1 : 0;
        break;
    }
    default:
        break;
    }
    if (requested >= 0)
        Data.RowCount = requested;
    ApplyDrossel(Typ);
}

// ---- option handlers --------------------------------------------------------------------------

void TVersickerungPage::FVOptionChanged()
{
    Data.RowCount = Data.FVASVorhanden ? 4 : 3;
}

void TVersickerungPage::AlternativChanged(int Typ)
{
    auto *m = dynamic_cast<TMuldenV *>(System(Typ));
    if (!m)
        return;
    const bool alt = Typ == viMR ? Data.MRAlternativ : Data.MVAlternativ;
    m->AlternativBerechnung = alt;
    if (Typ == viMR) {
        Data.zAnhandAAsEnabled = !alt;
        if (alt)
            Data.zAnhandAAsVorgabe = false;
    }
    if (alt)
        SetRow(1, QStringLiteral("Vorgegebene angestrebte Muldentiefe [z,m]"), m->tiefe, 4, 0x54);
    else
        SetRow(1, QStringLiteral("Verfügbare Versickerungsfläche [As,m²]"), m->AAs, 1, 0x51);
}

bool TVersickerungPage::HoeheOptionEnabledFor(int RDatenTyp)
{
    return RDatenTyp == vrdt_RR || RDatenTyp == vrdt_SNT;
}

void TVersickerungPage::HoeheChanged(int Typ)
{
    TCustomVersickerung *s = System(Typ);
    int row = 2;
    bool laenge = false;
    double L = 0, h = 0;
    if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s)) {
        row = 4;
        laenge = Data.MRVHoehe;
        L = mr->L;
        h = mr->h;
    } else if (auto *r = dynamic_cast<TRigolenV *>(s)) {
        laenge = Typ == viRR ? Data.RRHoehe && Data.RRHoeheEnabled : Data.RVHoehe && Data.RVHoeheEnabled;
        L = r->L;
        h = r->h;
    } else {
        return;
    }
    if (laenge)
        SetRow(row, QString::fromUtf8(RigoleLaenge), L, 3, 0x53);
    else
        SetRow(row, QString::fromUtf8(RigoleHoehe), h, 3, 0x53);
}

void TVersickerungPage::SetQuerschnittRows(int Form, int FirstRow, int RowCount, int SecondRow)
{
    if (Form == 0) {
        Data.Captions[size_t(FirstRow)] = QStringLiteral("Rohrinnendurchmesser [di,m]");
        Data.Captions[size_t(SecondRow)] = QStringLiteral("Rohraussendurchmesser [da,m]");
        Data.RowCount = RowCount;
    } else {
        Data.Captions[size_t(FirstRow)] = QStringLiteral("Innenquerschnitt [qi,m²]");
        Data.Captions[size_t(SecondRow)] = QStringLiteral("Aussenquerschnitt [qa,m²]");
        Data.RowCount = RowCount - 1;
    }
}

void TVersickerungPage::MRVBauformChanged()
{
    if (Data.MRVBauform)
        SetQuerschnittRows(Data.MRVQuerschnitt, 6, 9, 7);
    else
        Data.RowCount = 6;
}

void TVersickerungPage::SchachtTypChanged()
{
    if (auto *sv = dynamic_cast<TSchachtV *>(System(viSV)))
        sv->SchachtTypB = Data.SchachtTypB == 1;
    ShowSchachtRows();
}

void TVersickerungPage::ShowSchachtRows()
{
    auto *sv = dynamic_cast<TSchachtV *>(System(viSV));
    if (!sv || !m_projekt)
        return;
    const int fall = m_projekt->GetSchachtModus(sv);
    switch (fall) {
    case 0:
        SetRow(4, QStringLiteral("Regendauerintervall [rdi,min]"), sv->rt, 0, 0x50);
        SetRow(5, QStringLiteral("Zeitintervall [zi,sek]"), sv->st, 0, 0x50);
        Data.RowCount = 6;
        break;
    case 1:
        for (int r : {4, 5, 6})
            Data.Captions[size_t(r)].clear();
        Data.RowCount = 4;
        break;
    default:
        SetRow(4, QStringLiteral("Höhe Filterschicht [hFilter,m]"), sv->Filterschicht, 3, 0x53);
        SetRow(5, QStringLiteral("Höhe Sand-/Kiesschicht [hSand,m]"), sv->Untergrund, 3, 0x53);
        Data.RowCount = 6;
        break;
    }
    Data.SVPanelEnabled = Data.SchachtTypB == 1;
    Data.SVPanelGWAEnabled = fall == 1 || fall == 2;
}

void TVersickerungPage::StorageFormChanged()
{
    auto *ed = dynamic_cast<TEinstaudach *>(System(viRS));
    Data.EDTypShown = Data.EDRSArt == 2;
    Data.EDUseAsShown = Data.EDRSArt == 1 || Data.EDRSArt == 3;
    for (int r : {2, 3})
        Data.Captions[size_t(r)].clear();
    switch (Data.EDRSArt) {
    case 1:
        SetRow(2, QStringLiteral("Länge in [m]"), ed ? ed->Laenge : 0, 2, 0x52);
        SetRow(3, QStringLiteral("Breite in [m]"), ed ? ed->Breite : 0, 2, 0x52);
        Data.RowCount = 4;
        break;
    case 2:
        SetRow(2, QStringLiteral("Durchmesser in [m]"), ed ? ed->Durchm : 0, 2, 0x53);
        Data.RowCount = 3;
        break;
    case 3:
        SetRow(2, QStringLiteral("Grundfläche in [m²]"), ed ? ed->SonstigerQuerschnitt : 0, 2, 0x53);
        Data.RowCount = 3;
        break;
    default:
        Data.Codes[2] = 0x53;
        Data.RowCount = 2;
        break;
    }
}

void TVersickerungPage::KiesbettChanged()
{
    auto *st = dynamic_cast<TSorbexTunnel *>(System(viST));
    if (!st)
        return;
    auto f = [](double v) { return FloatToStrF(v, 5, 3); };
    QStringList lines{QStringLiteral("Systemabmessungen"),
                      QStringLiteral("Effektive Länge pro Tunnelelement: ") + f(st->Le) + QStringLiteral(" m"),
                      QStringLiteral("Volumen pro Tunnelelement: ") + f(st->Ve / 1000.0) + QStringLiteral(" m³"),
                      QStringLiteral("Effektive Länge von Start und Endkalotte: ") + f(st->Lk) + QStringLiteral(" m"),
                      QStringLiteral("Volumen pro Kalotte: ") + f(st->Vk / 1000.0) + QStringLiteral(" m³"),
                      QStringLiteral("Effektive Breite: ") + f(st->b_tunnel) + QStringLiteral(" m")};
    if (Data.DTKiesbett) {
        Data.RowCount = 5;
        lines << QStringLiteral("Empfohlene Blockbreite im Kiesbett: ") + f(st->b_kiesbett) + QStringLiteral(" m")
              << QStringLiteral("Empfohlene Blockhöhe im Kiesbett: ") + f(st->h_kiesbett) + QStringLiteral(" m")
              << QStringLiteral("Empfohlene Blocklänge an Kalotte : ") + f(st->kalotte_laenge_im_kiesbett) +
                     QStringLiteral(" m");
    } else {
        Data.RowCount = 2;
    }
    Data.DTText = lines.join(QLatin1Char('\n'));
}

void TVersickerungPage::ApplyDrossel(int Typ)
{
    TVersickerungItem *item = Design();
    const bool reinhold = item && item->GetRDatenTyp() == vrdt_Reinhold;
    Data.DrosselEnabled = Data.DrosselVisible;
    if (Data.DrosselEnabled) {
        Data.MRUeberlaufEnabled = Typ == viMR && !reinhold;
        if (Typ == viMR) {
            Data.QdrEnabled = Data.MRUeberlauf;
            Data.QdrUnitEnabled = Data.QdrEnabled;
        } else {
            Data.QdrEnabled = !reinhold;
            Data.QdrUnitEnabled = false;
            Data.QdrUnit = 0;
        }
    } else {
        Data.MRUeberlaufEnabled = false;
        Data.MRUeberlauf = false;
        Data.QdrEnabled = false;
        Data.QdrUnitEnabled = false;
        Data.Qdr = QStringLiteral("0,0");
    }
}

bool TVersickerungPage::UsesTableRainData(int Typ) const
{
    TCustomVersickerung *s = System(Typ);
    if (!s)
        return false;
    const auto k = s->GetRDatenTyp();
    return k == vrdt_RR || k == vrdt_SNT;
}

bool TVersickerungPage::UsesAnyTableRainData(int Typ) const
{
    if (UsesTableRainData(Typ))
        return true;
    if (auto *mr = dynamic_cast<TMuldenRigolenV *>(System(Typ)); mr && Typ == viMR)
        return mr->UsesRigoleTabelle();
    return false;
}

bool TVersickerungPage::IsDesignGraphAvailable(int Typ) const
{
    TCustomVersickerung *s = System(Typ);
    if (!s || s->GetRDatenTyp() != vrdt_Reinhold)
        return false;
    const bool type = Typ == viFV || Typ == viRV || Typ == viRR ||
                      (Typ == viMV && !static_cast<TMuldenV *>(s)->AlternativBerechnung);
    return type && !UsesAnyTableRainData(Typ);
}

// ---- messages ---------------------------------------------------------------------------------

void TVersickerungPage::Add(const QString &Text, quint8 Level, const QString &Hilfe, const QString &Auswirkung)
{
    if (m_silent || Loading)
        return;
    if (Level >= 3)
        m_result = false;
    if (m_meldung)
        m_meldung(Text, Level, Hilfe, Auswirkung);
}

void TVersickerungPage::Invalid(int Row)
{
    Add(UngueltigerWertText(RowCaption(Row)), 3);
}

void TVersickerungPage::InvalidName(const QString &Name)
{
    Add(UngueltigerWertText(Name), 3);
}

void TVersickerungPage::Doubtful(int Row, const QString &Advice)
{
    Add(QStringLiteral("Für \"%1\" wurde möglicherweise ein ungültiger Wert angegeben.").arg(RowCaption(Row)), 2,
        Advice);
}

void TVersickerungPage::TooLarge(int Row)
{
    Add(QStringLiteral("Für \"%1\" wurde möglicherweise ein zu großer Wert angegeben.").arg(RowCaption(Row)), 2);
}

int TVersickerungPage::CheckBemessungsdauer(quint8 Level, double D, const TVersMeldung &Meldung)
{
    auto add = [&](const QString &t, quint8 l) {
        if (Meldung)
            Meldung(t, l, QString(), QString());
    };
    if (!(D > 0)) {
        add(QStringLiteral("Die Bemessungsdauer der Regenspende ist 0."), 3);
        return 1;
    }
    if (D < 5) {
        add(QStringLiteral("Die Bemessungsdauer der Regenspende unterschreitet %1 Minuten (=>%2). ")
                .arg(QStringLiteral("5"), FloatToStrF(D, 5, 2)),
            Level);
        return 2;
    }
    return 0;
}

int TVersickerungPage::CheckReinholdN(double N, const TVersMeldung &Meldung)
{
    auto add = [&](const QString &t, quint8 l) {
        if (Meldung)
            Meldung(t, l, QString(), QString());
    };
    if (!(N > 0)) {
        add(QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0."), 3);
        return 1;
    }
    if (N < 0.05 || N > 4) {
        add(QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der REINHOLDschen Regenspende liegt nicht im "
                           "Bereich 0,05 - 4."),
            2);
        return N < 0.05 ? 2 : 3;
    }
    return 0;
}

int TVersickerungPage::CheckKf(const QString &Text, const QString &Name, bool Store, double Fallback,
                               const TVersMeldung &Meldung)
{
    auto add = [&](const QString &t, quint8 l, const QString &h, const QString &a) {
        if (Meldung)
            Meldung(t, l, h, a);
    };
    const double kf = StrToFloatSafe(Text, 0);
    int state = 0;
    if (CompareFloat(kf, 0) <= 0)
        state = 2;
    else if (CompareFloat(kf, 1e-6) < 0 || CompareFloat(kf, 1e-3) > 0)
        state = 1;
    if (Store && state != 2) {
        if (TVersickerungItem *item = Design()) {
            SetDesignValue(item, 1, kf);
            item->SetBodenart(Data.Bodenart);
        }
    }
    const QString anpassen = QStringLiteral("Passen Sie den angegebenen kf-Wert an die örtlichen Bedingungen an.");
    const QString bereich = QStringLiteral("Der kf-Wert liegt nicht im Bereich [1 > kf > 0].");
    const QString empfohlen =
        QStringLiteral("Der kf-Wert \"%1\" liegt nicht im empfohlenen Bereich [5E-3 ... 1E-6] m/s.").arg(Name);
    if (Fallback > 0) {
        if (state == 2)
            add(QStringLiteral("Der \"%1\" ist ungültig. Wert wird zur Bemessung auf %2 gesetzt.")
                    .arg(Name, FloatToStrF(Fallback, 10, 8)),
                2, anpassen, bereich);
        else if (state == 1)
            add(empfohlen, 2, anpassen, QString());
    } else {
        if (state == 2)
            add(QStringLiteral("Der kf-Wert \"%1\" ist 0.").arg(Name), 3, anpassen, bereich);
        else if (state == 1)
            add(empfohlen, 2, anpassen, QString());
    }
    return state;
}

// ---- store ------------------------------------------------------------------------------------

namespace {
double EditValue(const QString &Text)
{
    QString t = Text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-,--"))
        t = QStringLiteral("0");
    return StrToFloatSafe(t, -1);
}

double Round2(double V) { return std::round(V * 100.0) / 100.0; }
} // namespace

bool TVersickerungPage::Store(int Typ, bool Silent, const TVersMeldung &Meldung)
{
    m_result = true;
    m_silent = Silent;
    m_meldung = Meldung;
    const TVersMeldung add = [this](const QString &t, quint8 l, const QString &h, const QString &a) { Add(t, l, h, a); };
    TVersickerungItem *item = Design();
    TCustomVersickerung *s = System(Typ);
    if (!item || !s)
        return Typ == viSK || Typ == viPS;

    // Permeability.
    if (s->Eingabegruppen & 1)
        CheckKf(Data.Kf, Data.KfCaption, true, 0, add);

    // Rain-data kind.
    item->SetRDatenTyp(s->GetRDatenTyp());
    if (s->GetRDatenTyp() == vrdt_Reinhold) {
        item->SetSharedParam(3, s->n);
        CheckReinholdN(s->n, add);
    }
    if (item->GetRDatenTyp() == vrdt_Reinhold && !(item->GetSharedParam(2) > 0))
        Add(QStringLiteral("Es liegt eine fehlerhafte Angabe zur REINHOLDschen Regenspende vor. Bitte wählen Sie die "
                           "korrekten Niederschlagsdaten aus."),
            3);

    // Connected area and networked inflow.
    const double zufluss = EditValue(Data.Vernetzung);
    const double au = StrToFloatSafe(Data.Au.section(QLatin1Char('('), 0, 0).trimmed(), 0);
    SetDesignValue(item, 0, au);
    // The design takes its connected area from the catchment areas assigned to it: an area typed
    // without any would be calculated as 0 m².
    std::vector<TDach *> zugeordnet;
    if (au > 0 && !item->GetDaecher(zugeordnet))
        Add(QStringLiteral("Der Bemessung sind keine Auffangflächen zugeordnet. Die angegebene \"Angeschlossene "
                           "befestigte Fläche Au [m²]\" von %1 m² kann ohne zugeordnete Auffangflächen nicht "
                           "berücksichtigt werden.")
                .arg(FloatToStrF(au, 15, 2)),
            3,
            QStringLiteral("Ordnen Sie der Bemessung unter \"Auffangflächen, Zuflüsse\" mit \"Auswahl...\" die "
                           "angeschlossenen Auffangflächen zu."),
            QStringLiteral("Liste der angeschlossenen Auffangflächen: leer"));
    if (!(au > 0)) {
        if (zufluss > 0) {
            if (s->Zuflussarten & 4)
                Add(QStringLiteral("Es wurde keine \"Angeschlossene befestigte Fläche Au [m²]\" angegeben. Die "
                                   "Berechnung erfolgt nur mit dem Vernetzungszufluss."),
                    2);
            else
                Add(QStringLiteral("Ungültiger Wert für \"Angeschlossene befestigte Fläche Au[m²]\". Um Zuflüsse zu "
                                   "berücksichtigen sind Auffangflächen miteinzubeziehen."),
                    3);
        } else {
            Add(QStringLiteral("Es wurden keine Auffangflächen oder Zuflüsse angegeben."), 3);
        }
    }
    item->SetVernetzungszufluss(zufluss);
    if (zufluss < 0)
        Add(QStringLiteral("Der für \"Zufluss auf vernetzten Anlagen [l/s]\" angegebene Wert ist ungültig."), 3);

    // Throttle outflow. The retention storage and the retention basin keep their throttle in
    // row 1 of their own system (read below): their store leaves the design's throttle alone,
    // and the design's throttle written for the other types must not overwrite theirs.
    if (Typ != viRS && Typ != viRH) {
        std::vector<std::pair<TCustomVersickerung *, double>> eigene;
        for (const int t : {int(viRS), int(viRH)})
            if (TCustomVersickerung *o = item->System(t))
                eigene.emplace_back(o, o->Qdr);
        if ((s->Zuflussarten & 2) || Typ == viMR) {
            const double qdr = EditValue(Data.Qdr);
            item->SetQdr(qdr);
            if (qdr < 0)
                Add(QStringLiteral("Der für \"Drosselabfluss [l/s]\" angegebene Wert ist ungültig."), 3);
        }
        // A type without a throttle leaves the design's throttle alone: showing it on the way
        // to another type must not lose the throttle typed there (those types do not use it).
        for (const auto &[o, qdr] : eigene)
            o->Qdr = qdr;
    }

    // Factors. The reduction factor enters the design of the basins directly: a text that is no
    // number must not reach it as -1.
    const double fz = StrToFloatSafe(Data.Zuschlag, -1);
    const double fa = StrToFloatSafe(Data.Abminderung, -1);
    item->SetZuschlagsfaktor(fz);
    item->SetAbminderungsfaktor(fa);
    if ((s->Faktoren & 2) && !(fa > 0))
        InvalidName(QStringLiteral("Abminderungsfaktor"));

    if (m_projekt)
        m_projekt->SetVersickerungsTyp(Typ);
    s->Zusatztext1.clear();

    // A table design finds its governing rain itself. The page stored again while the project
    // holds that result (a print request stores every page first) must leave it in place rather
    // than put back the duration of the row or the frequency assumed before the design.
    const bool tabellenErgebnis = m_projekt && m_projekt->VersickerungBerechnet && UsesTableRainData(Typ);

    switch (Typ) {
    case viFV: {
        auto *fv = static_cast<TFlachenV *>(s);
        fv->t = Cell(1);
        fv->kff = 0;
        fv->Pflasterung = false;
        fv->ASVorgabe = Data.FVASVorhanden;
        const int sf = CellInt(2);
        if (sf >= 1 && sf <= 100)
            fv->sf = sf / 100.0;
        else
            Invalid(2);
        fv->asvorg = Cell(3);
        if (fv->ASVorgabe && !(fv->asvorg > 0))
            Invalid(3);
        CheckBemessungsdauer(3, fv->t, add);
        break;
    }
    case viMV: {
        auto *mv = static_cast<TMuldenV *>(s);
        if (mv->AlternativBerechnung) {
            mv->tiefe = Cell(1);
            if (!(mv->tiefe > 0))
                Add(QStringLiteral("Der für \"Vorgegebene angestrebte Muldentiefe [m]\" angegebene Wert ist ungültig."), 3);
        } else {
            mv->AAs = Cell(1);
            if (!(mv->AAs > 0))
                Add(QStringLiteral("Der für \"Verfügbare Versickerungsfläche As [m²]\" angegebene Wert ist ungültig."), 3);
        }
        break;
    }
    case viRV:
    case viRR: {
        auto *r = static_cast<TRigolenV *>(s);
        r->b = Cell(1);
        r->s = Cell(3) / 100.0;
        r->kfSeitenflaechen = StrToFloatSafe(Data.KfSeiten, 0);
        r->BodenArtSeitenflaechen = Data.BodenSeiten;
        const bool rr = Typ == viRR;
        if (rr) {
            r->d = Cell(4);
            r->dd = Cell(5);
            r->rohrstraenge = CellInt(6);
            r->d_dd_QuerschnittsForm = Data.RRQuerschnitt;
        }
        if (rr ? Data.RRHoeheEnabled : Data.RVHoeheEnabled)
            r->Berechnungsart = (rr ? Data.RRHoehe : Data.RVHoehe) ? Berechne_Hoehe : Berechne_Laenge;
        if (r->s > 0 && r->s < 0.01)
            Add(QStringLiteral("Sind Sie sich beim Wert \"Porenanteil [%]\" sicher, daß dieser unter 1% liegt?"), 1);
        if (!(r->b > 0))
            Add(QStringLiteral("Der für \"Sohlbreite der Rigole [m]\" angegebene Wert ist ungültig."), 3);
        if (r->Berechnungsart == Berechne_Hoehe) {
            r->L = Cell(2);
            if (!(r->L > 0))
                Add(QStringLiteral("Der für \"Nutzbare Länge der Rigole [m]\" angegebene Wert ist ungültig."), 3);
        } else {
            r->h = Cell(2);
            if (!(r->h > 0))
                Add(QStringLiteral("Der für \"Nutzbare Höhe der Rigole [m]\" angegebene Wert ist ungültig."), 3);
        }
        if (rr) {
            if (r->b < r->dd)
                Add(QStringLiteral("Die \"Sohlbreite der Rigole [m]\" ist kleiner als der Rohraussendurchmesser."), 3);
            if (r->Berechnungsart != Berechne_Hoehe && r->h < r->dd)
                Add(QStringLiteral("Die \"Nutzbare Höhe der Rigole [m]\" ist kleiner als der Rohraussendurchmesser."), 3);
        }
        if (!(r->s > 0 && r->s <= 1))
            Add(QStringLiteral("Der für \"Porenanteil s des Füllmaterials [%]\" angegebene Wert ist ungültig."), 3);
        if (rr) {
            if (!(r->d > 0) || r->d > r->dd)
                Add(QStringLiteral("Der \"Rohrinnendurchmesser [m]\" passt nicht zum \"Rohraussendurchmesser [m]\"."), 3);
            if (!(r->dd > 0))
                Add(QStringLiteral("Der \"Rohraussendurchmesser [m]\" passt nicht zum \"Rohrinnendurchmesser [m]\"."), 3);
            if (r->d_dd_QuerschnittsForm == 0 && r->rohrstraenge <= 0)
                Add(QStringLiteral("Die Anzahl der Rohrstränge ist falsch."), 3);
        }
        break;
    }
    case viSV: {
        auto *sv = static_cast<TSchachtV *>(s);
        sv->rd = Cell(1);
        sv->rw = Cell(2);
        sv->Zulauf = Cell(3);
        sv->SVAlternativGW = Data.SVAlternativGW;
        if (sv->SVAlternativGW) {
            sv->MaximalGWH = StrToFloatSafe(Data.SVHGW, 0);
            if (CompareFloat(sv->Zulauf + 1.5, sv->MaximalGWH) >= 0)
                InvalidName(QStringLiteral("Grundwasserabstand ab Flurebene"));
        }
        sv->SVGWNichtBeruecksichtigen = Data.SVGWNichtBeruecksichtigen;
        if (!(sv->rd > 0) || !(sv->rd > sv->rw))
            Invalid(1);
        if (!(sv->rw > 0))
            Invalid(2);
        if (sv->Zulauf < 0)
            Invalid(3);
        const int fall = m_projekt ? m_projekt->GetSchachtModus(sv) : 0;
        if (fall == 0 || fall == 2) {
            sv->SchachtTypB = Data.SchachtTypB == 1;
            if (sv->SchachtTypB) {
                sv->Filterschicht = Cell(4);
                sv->Untergrund = Cell(5);
                sv->kfFilterschicht = StrToFloatSafe(Data.KfFilterschicht, 0);
                sv->FilterschichtBodenArt = Data.BodenFilterschicht;
                if (!(sv->Filterschicht > 0))
                    Invalid(4);
                if (!(sv->Untergrund > 0))
                    Invalid(5);
            } else {
                sv->rt = quint16(std::clamp(CellInt(4), 0, 65535));
                sv->st = quint16(std::clamp(CellInt(5), 0, 65535));
                if (sv->rt == 0 || sv->rt * 60 < sv->st)
                    Invalid(4);
                if (sv->st == 0)
                    Invalid(5);
            }
        }
        break;
    }
    case viPS:
        break;
    case viCI:
    case viSG: {
        auto *c = static_cast<TCisternoV *>(s);
        c->Tankstapel = CellInt(1);
        c->Tankreihen = CellInt(2);
        if (c->Tankstapel < 1)
            Invalid(1);
        if (c->Tankreihen < 1)
            Invalid(2);
        c->kfSeitenflaechen = StrToFloatSafe(Data.KfSeiten, 0);
        c->BodenArtSeitenflaechen = Data.BodenSeiten;
        c->Zusatztext1 = Data.ElementCaption;
        c->indabmess = true;
        c->indabmessid = Data.ElementId;
        c->TankLaenge = StrToFloatSafe(Data.TankLaenge, 0);
        if (!(c->TankLaenge > 0))
            InvalidName(QStringLiteral("Tanklänge"));
        c->Tankbreite = StrToFloatSafe(Data.TankBreite, 0);
        if (!(c->Tankbreite > 0))
            InvalidName(QStringLiteral("Breite"));
        c->Tankhoehe = StrToFloatSafe(Data.TankHoehe, 0);
        if (!(c->Tankhoehe > 0))
            InvalidName(QStringLiteral("Höhe"));
        c->s_bauelement = StrToFloatSafe(Data.SBauelement, 0) / 100.0;
        if (!IsValidElementSK(c->s_bauelement))
            InvalidName(QStringLiteral("Porenanteil (Speicherkoeffizient) in Prozent"));
        break;
    }
    case viGD: {
        auto *gd = static_cast<TGruendach *>(s);
        gd->SubstrS = Cell(2);
        if (!tabellenErgebnis)
            gd->t = Cell(1);
        CheckBemessungsdauer(3, Cell(1), add);
        if (!(gd->SubstrS > 0))
            Invalid(2);
        break;
    }
    case viRS: {
        auto *ed = static_cast<TEinstaudach *>(s);
        ed->AASTyp = Data.EDRSArt;
        if (Data.EDTyp < 0)
            Data.EDTyp = 0;
        ed->Orient = Data.EDTyp;
        ed->AsAlsAe = Data.EDUseAs;
        if (ed->AASTyp == 1) {
            ed->Laenge = Cell(2);
            ed->Breite = Cell(3);
            if (!(ed->Laenge > 0))
                Invalid(2);
            if (!(ed->Breite > 0))
                Invalid(3);
        } else if (ed->AASTyp == 2) {
            ed->Durchm = Cell(2);
            if (!(ed->Durchm > 0))
                Invalid(2);
        } else if (ed->AASTyp == 3) {
            ed->SonstigerQuerschnitt = Cell(2);
            if (!(ed->SonstigerQuerschnitt > 0))
                Invalid(2);
        }
        ed->Qdr = Cell(1);
        if (!(ed->Qdr > 0))
            Invalid(1);
        break;
    }
    case viMR: {
        auto *mr = static_cast<TMuldenRigolenV *>(s);
        if (mr->AlternativBerechnung) {
            mr->tiefe = Cell(1);
            if (!(mr->tiefe > 0))
                Add(QStringLiteral("Der für \"Vorgegebene angestrebte Muldentiefe [m]\" angegebene Wert ist ungültig."), 3);
        } else {
            mr->AAs = Cell(1);
            if (!(mr->AAs > 0))
                Add(QStringLiteral("Der für \"Verfügbare Versickerungsfläche As [m²]\" angegebene Wert ist ungültig."), 3);
        }
        mr->zAnhandAAsVorgabe = Data.zAnhandAAsVorgabe;
        mr->bMulde = Cell(2);
        mr->b = Cell(3);
        mr->s = Cell(5) / 100.0;
        if (mr->s > 0 && mr->s < 0.01)
            Add(QStringLiteral("Sind Sie sich beim Wert \"Porenanteil [%]\" sicher, daß dieser unter 1% liegt?"), 1);
        mr->d = Cell(6);
        mr->dd = Cell(7);
        mr->rohrstraenge = CellInt(8);
        mr->QDrossel = StrToFloatSafe(Data.Qdr, 0);
        mr->Drosselabflusseinheit = Data.QdrUnit;
        if (Data.MRVHoeheEnabled)
            mr->Berechnungsart = Data.MRVHoehe ? Berechne_Hoehe : Berechne_Laenge;
        mr->UeberlaufDrossel = Data.MRUeberlauf;
        mr->AlsRohrRigole = Data.MRVBauform;
        if (mr->AlsRohrRigole)
            mr->d_dd_QuerschnittsForm = Data.MRVQuerschnitt;
        mr->kfRigole = StrToFloatSafe(Data.KfSeiten, 0);
        mr->BodenArtRigole = Data.BodenSeiten;
        mr->kfSeitenflaechen = StrToFloatSafe(Data.KfRigole, 0);
        mr->BodenArtSeitenflaechen = Data.BodenRigole;
        if (!(mr->b > 0))
            Add(QStringLiteral("Der für \"Sohlbreite der Rigole [m]\" angegebene Wert ist ungültig."), 3);
        if (!(mr->bMulde > 0))
            Add(QStringLiteral("Der für \"Breite der Mulde [m]\" angegebene Wert ist ungültig."), 3);
        if (mr->Berechnungsart == Berechne_Hoehe) {
            mr->L = Cell(4);
            if (!(mr->L > 0))
                Add(QStringLiteral("Der für \"Nutzbare Länge der Rigole [m]\" angegebene Wert ist ungültig."), 3);
        } else {
            mr->h = Cell(4);
            if (!(mr->h > 0))
                Add(QStringLiteral("Der für \"Nutzbare Höhe der Rigole [m]\" angegebene Wert ist ungültig."), 3);
            if (mr->AlsRohrRigole && mr->h < mr->dd)
                Add(QStringLiteral("Die \"Nutzbare Höhe der Rigole [m]\" ist kleiner als der Rohraussendurchmesser."), 3);
        }
        if (mr->AlsRohrRigole && mr->b < mr->dd)
            Add(QStringLiteral("Die \"Sohlbreite der Rigole [m]\" ist kleiner als der Rohraussendurchmesser."), 3);
        if (!(mr->s > 0 && mr->s <= 1))
            Add(QStringLiteral("Der für \"Porenanteil s des Füllmaterials [%]\" angegebene Wert ist ungültig."), 3);
        if (mr->AlsRohrRigole) {
            if (!(mr->d > 0) || mr->d > mr->dd)
                Add(QStringLiteral("Der \"Rohrinnendurchmesser [m]\" passt nicht zum \"Rohraussendurchmesser [m]\"."), 3);
            if (!(mr->dd > 0))
                Add(QStringLiteral("Der \"Rohraussendurchmesser [m]\" passt nicht zum \"Rohrinnendurchmesser [m]\"."), 3);
            if (mr->d_dd_QuerschnittsForm == 0 && mr->rohrstraenge < 1)
                Add(QStringLiteral("Die Anzahl der Rohrstränge ist falsch."), 3);
        }
        if (mr->UeberlaufDrossel && !(mr->QDrossel > 0))
            Add(QStringLiteral("Der \"Drosselabfluss [l/s*ha]\" enthält ungültigen Wert."), 3);
        const double fallback = StrToFloatSafe(Data.Kf, 0);
        if (CheckKf(Data.KfRigole, Data.KfRigoleCaption, false, fallback, add) == 2) {
            ChangedByStore = true;
            Data.KfRigole = Data.Kf;
            Data.BodenRigole = Data.Bodenart;
            mr->kfSeitenflaechen = StrToFloatSafe(Data.KfRigole, 0);
            mr->BodenArtSeitenflaechen = Data.BodenRigole;
        }
        if (CheckKf(Data.KfSeiten, Data.KfSeitenCaption, false, fallback, add) == 2) {
            ChangedByStore = true;
            Data.KfSeiten = Data.Kf;
            Data.BodenSeiten = Data.Bodenart;
            mr->kfRigole = StrToFloatSafe(Data.KfSeiten, 0);
            mr->BodenArtRigole = Data.BodenSeiten;
        }
        if (mr->CopyRegendatenToRigole(true) != 0) {
            ChangedByStore = true;
            Add(QStringLiteral("Diese Bemessung kann nicht mit REINHOLDschen Niederschlagsdaten durchgeführt werden."), 2,
                QStringLiteral("Die Daten wurden angeglichen."));
        }
        break;
    }
    case viVB: {
        auto *vb = static_cast<TVersBecken *>(s);
        vb->vb_qsIn = Cell(1);
        vb->vb_BTiefe = Cell(2);
        vb->vb_BoeschNeigung = Cell(3);
        vb->vb_Seitenlaenge = Cell(4);
        vb->vb_Seitenbreite = Cell(5);
        for (int r = 1; r <= 5; ++r)
            if (!(Cell(r) > 0))
                Invalid(r);
        break;
    }
    case viRH: {
        auto *rr = static_cast<TRegenRR *>(s);
        rr->Qdr = Cell(1);
        rr->Qt24 = Cell(2);
        rr->Qdrv = Cell(3);
        rr->tf = Cell(4);
        // The basin takes the frequency of each step from its rain table. Its system keeps the
        // design's frequency: every system of a design shares it, so a fixed value set here
        // would become the frequency of all the other types.
        if (!(rr->Qdr > 0))
            Invalid(1);
        if (!(rr->Qt24 > 0)) {
            if (Data.Cells[2].trimmed() == QLatin1String("0,000"))
                Doubtful(2, QString());
            else
                Invalid(2);
        }
        if (rr->Qdrv < 0)
            Invalid(3);
        if (rr->tf < 0 || rr->tf > 30)
            Add(UngueltigerWertText(QStringLiteral("Fließzeit [min] im Kanalnetz bei Vollfüllung")), 3,
                QStringLiteral("Die Anwendung des empirischen Verfahrens zur Ermittlung des Abminderungsfaktors verlangt "
                               "Werte innerhalb der zulässigen Wertebereiche."),
                QStringLiteral("Der angegebene Wert ist außerhalb des gültigen Bereichs %1.")
                    .arg(QStringLiteral("0min <= tf <= 30min")));
        break;
    }
    case viSK:
        break;
    case viST: {
        auto *st = static_cast<TSorbexTunnel *>(s);
        st->SysMaxLen = Cell(1);
        st->BeachteKiesbett = Data.DTKiesbett;
        st->b_kiesbett = Cell(2);
        st->h_kiesbett = Cell(3);
        st->sKiesbett = Cell(4);
        if (st->BeachteKiesbett) {
            if (st->sKiesbett < 0)
                Invalid(4);
            if (!(st->b_kiesbett > 0))
                Invalid(2);
            else if (st->b_kiesbett > 2)
                TooLarge(2);
            if (!(st->h_kiesbett > 0))
                Invalid(3);
            else if (st->h_kiesbett > 2)
                TooLarge(3);
        }
        st->kfSeitenflaechen = StrToFloatSafe(Data.KfSeiten, 0);
        st->BodenArtSeitenflaechen = Data.BodenSeiten;
        st->VolumenAbhaengig = Data.DTBerechTyp == 0;
        if (!(st->SysMaxLen > 0))
            Invalid(1);
        break;
    }
    case viMS:
    case viBS: {
        auto *g = static_cast<TCustomStrassenVersickerung *>(s);
        const bool ms = Typ == viMS;
        double B = Cell(1), h = Cell(2);
        g->t = Cell(ms ? 4 : 5);
        g->Rauheit = StrToFloatSafe(ms ? Data.RauheitMS : Data.RauheitBS, 0);
        g->RauheitMaterial = ms ? Data.RauheitMaterialMS : Data.RauheitMaterialBS;
        double laengs = Cell(3);
        if (ms) {
            auto *m = static_cast<TMuldenrinneStrassenMulde *>(s);
            m->Breite = B;
            m->Tiefe = h;
            m->Neigung = laengs;
            m->AlsStrassenmulde = Data.MSAlsStrassenmulde == 1;
            const double b2 = Round2(B), h2 = Round2(h);
            if (m->AlsStrassenmulde) {
                if (B > 0 && (b2 < 1 || b2 > 2.5))
                    Doubtful(1, QStringLiteral("Empfohlene Breite bei Straßenmulden zwischen 1m und 2,5m."));
                if (h > 0 && (h2 < 0.2 || h2 > Round2(B / 5)))
                    Doubtful(2, QStringLiteral("Empfohlene Tiefe bei dieser Straßenmulde: ") +
                                    QStringLiteral(" 0.2m <= Tiefe <= ") + FloatToStrF(B / 5, 4, 2) +
                                    QStringLiteral("m (=Breite/5)."));
            } else {
                if (B > 0 && (b2 < 0.5 || b2 > 1))
                    Doubtful(1, QStringLiteral("Empfohlene Breite bei Muldenrinnen zwischen 0,5m und 1m."));
                if (h > 0 && (h2 < 0.03 || h2 > Round2(B / 15)))
                    Doubtful(2, QStringLiteral("Empfohlene Tiefe bei dieser Muldenrinne: ") +
                                    QStringLiteral(" 0.03m <= Tiefe <= ") + FloatToStrF(B / 15, 4, 2) +
                                    QStringLiteral("m (=Breite/15)."));
            }
        } else {
            auto *b = static_cast<TBordSpitzrinne *>(s);
            b->Breite = B;
            b->Tiefe = h;
            b->Laengsneigung = laengs;
            b->Querneigung = Cell(4);
            b->AlsSpitzrinne = Data.MSSpitzrinne == 1;
            const double b2 = Round2(B);
            if (b->AlsSpitzrinne) {
                if (B > 0 && (b2 < 0.5 || b2 > 0.9))
                    Doubtful(1, QStringLiteral("Empfohlene Breite bei Spitzrinnen zwischen 0,5m und 0,9m."));
            } else if (B > 0 && (b2 < 0.15 || b2 > 0.5)) {
                Doubtful(1, QStringLiteral("Empfohlene Breite bei Bordrinnen zwischen 0,15m und 0,5m."));
            }
        }
        if (B < 0)
            Invalid(1);
        else if (h < 0)
            Invalid(2);
        else if (B == 0 && h == 0) {
            Invalid(1);
            Invalid(2);
        }
        if (laengs < 0)
            Invalid(3);
        else if (Round2(laengs) < 0.5)
            Doubtful(3, QStringLiteral("Empfohlene Längsneigung mindestens 0,5%."));
        if (!ms) {
            const double q = static_cast<TBordSpitzrinne *>(s)->Querneigung;
            if (!(q > 0))
                Invalid(4);
            else if (Round2(q) < 10 || Round2(q) > 15)
                Doubtful(4, QStringLiteral("Empfohlene Querneigung zwischen 10% und 15%."));
        }
        if (g->Rauheit < 0)
            InvalidName(QStringLiteral("Rauheit nach Strickler"));
        break;
    }
    default:
        break;
    }
    m_silent = false;
    m_meldung = nullptr;
    return m_result;
}

// ---- repair of rain-data choices ---------------------------------------------------------------

QStringList RepairRainDataSelections(TProjekt *Projekt, bool &Changed)
{
    QStringList names;
    Changed = false;
    TRainTabControl *rain = Projekt ? Projekt->RainTabControl() : nullptr;
    if (!rain || !rain->IsOpen())
        return names;
    QStringList series, tables;
    rain->GetRTNListNames(series);
    TKOSTABReader reader;
    reader.GetTablesFromRainFile(rain->FileName, tables);
    auto has = [](const QStringList &L, const QString &N) { return L.contains(N, Qt::CaseInsensitive); };
    TVersickerungsItems *items = Projekt->VersickerungsItems();
    for (int i = 0; i < items->GetItemCount(); ++i) {
        TVersickerungItem *item = items->GetItem(i);
        if (!item)
            continue;
        bool remember = false;
        const QString rtn = item->GetRTNLstNam();
        if (!rtn.isEmpty() && !has(series, rtn)) {
            if (item->GetRDatenTyp() == vrdt_RR)
                remember = true;
            item->SetRTNLstNam(QString());
            Changed = true;
        }
        const QString table = item->GetSNTabellenName();
        if (!table.isEmpty() && !has(tables, table)) {
            if (item->GetRDatenTyp() == vrdt_SNT)
                remember = true;
            item->SetRDatenTyp(vrdt_Automatic);
            item->SetSNTabellenName(QString());
            item->ClearSNTDauerstufen();
            Changed = true;
        }
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(item->System(viMR))) {
            if (!mr->RTNNameRigole.isEmpty() && !has(series, mr->RTNNameRigole)) {
                mr->RTNNameRigole.clear();
                Changed = true;
            }
            if (!mr->SNTabellenNameRigole.isEmpty() && !has(tables, mr->SNTabellenNameRigole)) {
                mr->RDatenTypRigole = vrdt_Automatic;
                mr->SNTabellenNameRigole.clear();
                mr->SNTDauerstufenRigole.clear();
                Changed = true;
            }
        }
        if (remember)
            names.append(item->VAName);
    }
    return names;
}
