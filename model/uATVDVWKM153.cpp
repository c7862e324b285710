#include "uATVDVWKM153.h"

#include "uApplicationClasses.h"
#include "uCustomVersickerung.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uOB5Cls.h"
#include "uPathCase.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

const QString kPrintTitle = QStringLiteral("TATVDVWKM153.PrintString");

std::vector<TDach *> Flaechen(TVersickerungItem *V)
{
    std::vector<TDach *> list;
    if (V)
        V->GetDaecher(list);
    return list;
}

// Every "[name]" of Text whose name (without regard to case) is a key of Values is replaced in
// one pass; inserted texts (area names, treatment texts) are never searched again.
QString ReplacePlaceholders(const QString &Text, const QHash<QString, QString> &Values)
{
    QString out;
    out.reserve(Text.size());
    int pos = 0;
    while (pos < Text.size()) {
        const int open = Text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        const int close = Text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QString key = Text.mid(open, close - open + 1).toLower();
        const auto it = Values.constFind(key);
        if (it == Values.constEnd()) {
            out += Text.mid(pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        out += Text.mid(pos, open - pos);
        out += it.value();
        pos = close + 1;
    }
    out += Text.mid(pos);
    return out;
}

QString Key(const char *Name)
{
    return QString::fromLatin1(Name).toLower();
}

QString Fixed(double Value, int Digits)
{
    return FloatToStrFixed(Value, Digits);
}

// A template of the print folder; nothing when it is missing or cannot be read (logged).
std::optional<QString> ReadTemplate(const QString &Folder, const QString &Name)
{
    QString folder = Folder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = ResolvePathCase(folder + Name);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        EventHandler()->AddEvent(kPrintTitle,
                                 QStringLiteral("Fehler beim Lesen der Datei %1: %2").arg(path, file.errorString()),
                                 LOG_ERR);
        return std::nullopt;
    }
    return DecodeTextFileBytes(file.readAll());
}

// The text as a line list gives it back: lines joined by CR LF, closed by one.
QString AsLines(const QString &Text)
{
    if (Text.isEmpty())
        return QString();
    QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

double TATVDVWKM153::GetAbflussbelastung() const
{
    if (!m_variante)
        return 0;
    try {
        // Also unlinks areas that now drain elsewhere.
        const double summe = m_variante->GetSharedParam(0);
        const std::vector<TDach *> flaechen = Flaechen(m_variante);
        if (flaechen.empty() || !(summe > 0))
            return 0;
        double b = 0;
        for (const TDach *d : flaechen)
            b += d->GetBelastungsbeitrag(m_variante->LuftPunkte, summe);
        return b;
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("TATVDVWKM153.GetAbflussbelastung"),
                                 QString::fromUtf8(e.what()), LOG_WARNING);
        return 0;
    }
}

double TATVDVWKM153::GetGewaesserPunkte() const
{
    return m_variante ? m_variante->GewaesserPunkte : 0;
}

bool TATVDVWKM153::IsBehandlungErforderlich() const
{
    return TTools::CompareFloat(GetAbflussbelastung(), GetGewaesserPunkte()) > 0;
}

bool TATVDVWKM153::HasBehandlung() const
{
    if (!m_variante)
        return false;
    const TVersickerungItem &v = *m_variante;
    const auto gesetzt = [](const QString &Text, double Punkte) {
        return !Text.trimmed().isEmpty() || Punkte > 0;
    };
    return gesetzt(v.BehandlungsText1, v.BehandlungsPunkte1) ||
           gesetzt(v.BehandlungsText2, v.BehandlungsPunkte2) ||
           gesetzt(v.BehandlungsText3, v.BehandlungsPunkte3);
}

double TATVDVWKM153::GetDWert() const
{
    if (!m_variante)
        return 0;
    // Untreated runoff reaches the water body as it is; counting it as D = 0 would report any
    // load as sufficiently treated.
    if (!HasBehandlung())
        return 1.0;
    const TVersickerungItem &v = *m_variante;
    const double d1 = v.BehandlungsPunkte1 > 0 ? v.BehandlungsPunkte1 : 0.0;
    const double d2 = v.BehandlungsPunkte2 > 0 ? v.BehandlungsPunkte2 : 1.0;
    const double d3 = v.BehandlungsPunkte3 > 0 ? v.BehandlungsPunkte3 : 1.0;
    return d1 * d2 * d3;
}

std::optional<double> TATVDVWKM153::GetMaxDWert() const
{
    const double b = GetAbflussbelastung();
    if (!(b > 0))
        return std::nullopt;
    return GetGewaesserPunkte() / b;
}

double TATVDVWKM153::GetEmissionswert() const
{
    return GetAbflussbelastung() * GetDWert();
}

bool TATVDVWKM153::IsBehandlungAusreichend() const
{
    return TTools::CompareFloat(GetEmissionswert(), GetGewaesserPunkte()) <= 0;
}

int TATVDVWKM153::GetFehlerFlags() const
{
    if (!m_variante)
        return FehlerAuffangflaechen | FehlerGewaesser | FehlerWirksameFlaechen;
    int flags = 0;
    // The shared sum first: it unlinks the areas that drain elsewhere.
    m_variante->GetSharedParam(0);
    for (const TDach *d : Flaechen(m_variante))
        if (!d->HasBelastung())
            flags |= FehlerAuffangflaechen;
    if (!(m_variante->GewaesserPunkte > 0))
        flags |= FehlerGewaesser;
    TCustomVersickerung *system = m_variante->GetActiveSystem();
    if (!system || !(system->GetAred() > 0))
        flags |= FehlerWirksameFlaechen;
    if (flags == 0 && IsBehandlungErforderlich() && (!HasBehandlung() || !(GetDWert() > 0)))
        flags |= FehlerBehandlung;
    return flags;
}

QString TATVDVWKM153::GetFehlerText() const
{
    const int flags = GetFehlerFlags();
    QString text;
    const auto zeile = [&](int Flag, const char *Text) {
        if (flags & Flag)
            text += QString::fromUtf8(Text) + QStringLiteral("\r\n");
    };
    zeile(FehlerAuffangflaechen, "Einflüsse von den Auffangflächen");
    zeile(FehlerGewaesser, "Gewässer");
    zeile(FehlerWirksameFlaechen, "Wirksame Auffangflächen");
    zeile(FehlerBehandlung, "Behandlungsmaßnahmen");
    return text;
}

QString TATVDVWKM153::PrintString() const
{
    QString folder;
    try {
        if (TOB5ProgramControl *pc = ProgramControl(); pc && pc->RegistryInfo())
            folder = pc->RegistryInfo()->DruckPfad;
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(kPrintTitle, QString::fromUtf8(e.what()), LOG_ERR);
        return QString();
    }
    return PrintString(folder);
}

QString TATVDVWKM153::PrintString(const QString &Folder) const
{
    try {
        if (!m_variante || GetFehlerFlags() != 0)
            return QString();
        const std::optional<QString> gesamt = ReadTemplate(Folder, QStringLiteral("M153Gesamt.txt"));
        const std::optional<QString> ared = ReadTemplate(Folder, QStringLiteral("M153ARed.txt"));
        const std::optional<QString> behandlung = ReadTemplate(Folder, QStringLiteral("M153Behandlung.txt"));
        if (!gesamt || !ared || !behandlung)
            return QString();
        const std::optional<double> dmax = GetMaxDWert();
        if (!dmax)
            return QString();

        const TVersickerungItem &v = *m_variante;
        const double B = GetAbflussbelastung();
        const double D = GetDWert();
        const double E = GetEmissionswert();
        const QString G = QString::number(v.GewaesserPunkte);
        const QString gesamtBel = Fixed(B, 2);

        const double summe = m_variante->GetSharedParam(0);
        QString bloecke;
        const std::vector<TDach *> flaechen = Flaechen(m_variante);
        for (const TDach *d : flaechen) {
            const double anteil = d->GetFlaechenanteil(summe);
            QHash<QString, QString> werte;
            werte.insert(Key("[NAME]"), d->Bezeichner);
            werte.insert(Key("[AAnteil]"), Fixed(anteil, 2));
            werte.insert(Key("[ARedHA]"), Fixed(d->GetAu() / 10000.0, 4));
            werte.insert(Key("[FTyp]"), QString::number(d->FlaechenbelastungsTyp));
            werte.insert(Key("[FPunkte]"), QString::number(d->FlaechenbelastungsPunkte));
            werte.insert(Key("[LTyp]"), QString::number(v.LuftTyp));
            werte.insert(Key("[LPunkte]"), QString::number(v.LuftPunkte));
            werte.insert(Key("[DachBel]"), Fixed(anteil * (v.LuftPunkte + d->FlaechenbelastungsPunkte), 2));
            werte.insert(Key("[GesamtBel]"), gesamtBel);
            bloecke += ReplacePlaceholders(*ared, werte);
        }

        QString behandlungen;
        if (behandlung->contains(QStringLiteral("[BehandlungText]"), Qt::CaseInsensitive)) {
            const struct
            {
                const QString &Text;
                int Typ;
                double Punkte;
            } liste[] = {{v.BehandlungsText1, v.BehandlungsTyp1, v.BehandlungsPunkte1},
                         {v.BehandlungsText2, v.BehandlungsTyp2, v.BehandlungsPunkte2},
                         {v.BehandlungsText3, v.BehandlungsTyp3, v.BehandlungsPunkte3}};
            for (const auto &b : liste) {
                if (b.Text.trimmed().isEmpty())
                    continue;
                QHash<QString, QString> werte;
                werte.insert(Key("[BehandlungText]"), b.Text);
                werte.insert(Key("[BehandlungTyp]"), QString::number(b.Typ));
                werte.insert(Key("[BehandlungPunkte]"), Fixed(b.Punkte, 2));
                behandlungen += ReplacePlaceholders(*behandlung, werte);
            }
        }

        QHash<QString, QString> werte;
        werte.insert(Key("[GTyp]"), QString::number(v.GewaesserTyp));
        werte.insert(Key("[GPunkte]"), G);
        // Without an area the placeholder stays in the text.
        if (!flaechen.empty())
            werte.insert(Key("[Abflussbelastung]"), bloecke);
        werte.insert(Key("[GesamtBel]"), gesamtBel);
        werte.insert(Key("[MaxDWert]"), Fixed(*dmax, 2));
        werte.insert(Key("[DWert]"), Fixed(D, 2));
        werte.insert(Key("[Emissionswert]"), Fixed(E, 2));
        werte.insert(Key("[Behandlungerforderlich]"),
                     IsBehandlungErforderlich()
                         ? QStringLiteral("Die Regenwasserbehandlung ist erforderlich: B:") + gesamtBel +
                               QStringLiteral(" > G:") + G + QStringLiteral(".")
                         : QStringLiteral("Die Regenwasserbehandlung ist nicht erforderlich: B:") + gesamtBel +
                               QStringLiteral(" <= G:") + G + QStringLiteral("."));
        werte.insert(Key("[BehandlungAusreichend]"),
                     IsBehandlungAusreichend()
                         ? QStringLiteral("Die Behandlungsmaßnahmen sind ausreichend: E:") + Fixed(E, 2) +
                               QStringLiteral(" <= G:") + G + QStringLiteral(".")
                         : QStringLiteral("Die Behandlungsmaßnahmen sind nicht ausreichend: E:") + Fixed(E, 2) +
                               QStringLiteral(" > G:") + G +
                               QStringLiteral(".\\par Eine weitere Prüfung ist erforderlich."));
        werte.insert(Key("[Behandlungen]"), behandlungen);
        return AsLines(ReplacePlaceholders(*gesamt, werte));
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(kPrintTitle, QString::fromUtf8(e.what()), LOG_ERR);
        return QString();
    }
}

std::vector<TM153BehandlungEintrag> M153BehandlungEintraege(const QStringList &Lines, bool MitKeine)
{
    std::vector<TM153BehandlungEintrag> liste;
    if (MitKeine) {
        TM153Behandlung keine;
        keine.Text = QStringLiteral(" - keine Behandlung - ");
        keine.Typ = 0;
        keine.Punkte = 1.0;
        liste.push_back({keine.Text, keine});
    }
    for (const QString &line : Lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        TM153Behandlung b;
        b.Text = f.value(0);
        b.Typ = StrToIntDef(f.value(1).trimmed(), 0);
        b.Punkte = TTools::StrToFloatDef(f.value(2), 0.0);
        liste.push_back({b.Text, b});
    }
    liste.push_back({QStringLiteral("[Individuelle Maßnahme / Werte, bitte alles ausfüllen]"), std::nullopt});
    return liste;
}
