/*
 * Turns the value texts of a DWA-M 153 assessment into numbers and its outcome into German text
 * lines. ParsePunkteWert is the base of the entry search and supplies the kind of record that
 * GewaesserInfoLine prints. EvaluateM153Lines writes its figures as "caption=value", the form that
 * SplitResultLine cuts into two columns. The functions keep no state between calls.
 */
#include "uM153Rules.h"

#include "uATVDVWKM153.h"
#include "uSysTools.h"

TPunkteWert ParsePunkteWert(const QString &Value)
{
    // Missing parts become empty texts, not errors: "A;5" gives code 5, points 0 and an empty
    // Zusatz. Parts after the fourth are ignored.
    const QStringList t = Value.split(QLatin1Char(';'));
    TPunkteWert w;
    w.Typbezeichner = t.value(0).trimmed();
    w.Typcode = StrToIntDef(t.value(1).trimmed(), 0);
    w.Punkte = StrToIntDef(t.value(2).trimmed(), 0);
    w.Zusatz = t.value(3).trimmed();
    return w;
}

int FindPunkteWert(const QStringList &Values, int Typ, int Punkte)
{
    for (int i = 0; i < Values.size(); ++i) {
        const TPunkteWert w = ParsePunkteWert(Values.at(i));
        // An entry without readable numbers counts as 0 and 0, so a search for 0 and 0 finds the
        // first such entry, an empty one included.
        if (w.Typcode == Typ && w.Punkte == Punkte)
            return i;
    }
    return -1;
}

QString GewaesserInfoLine(const TPunkteWert &Wert, const QString &Anzeige, const QString &PunkteText)
{
    return QStringLiteral("Typ G") + QString::number(Wert.Typcode) + QStringLiteral(", ") + Wert.Typbezeichner +
           QStringLiteral(", ") + Anzeige + QStringLiteral(", ") + PunkteText + QStringLiteral(" ") +
           (Wert.Punkte == 1 ? QStringLiteral("Punkt") : QStringLiteral("Punkte"));
}

TResultLine SplitResultLine(const QString &Text, const QString &Second)
{
    const int pos = Text.indexOf(QLatin1Char('='));
    // indexOf gives -1 without a "=", so this test covers that case too. "Gewässerpunkte G=10" has
    // it at 16 and is cut, "D=5" has it at 1 and stays whole.
    if (pos < 5)
        return {Text, Second};
    return {Text.left(pos).trimmed(), Text.mid(pos + 1).trimmed()};
}

namespace {
QString Zahl(double Value)
{
    return FloatToStrF(Value, 5, 2);
}
} // namespace

TM153Auswertung EvaluateM153Lines(const TATVDVWKM153 &Bewertung, bool Own)
{
    TM153Auswertung a;
    a.Flags = Bewertung.GetFehlerFlags();
    // With deficiencies the lines stay empty, so a caller must look at Flags before listing
    // anything.
    if (!TATVDVWKM153::IsFehlerfrei(a.Flags)) {
        a.FehlerText = Bewertung.GetFehlerText().trimmed();
        return a;
    }
    const double g = Bewertung.GetGewaesserPunkte();
    const double b = Bewertung.GetAbflussbelastung();
    const double d = Bewertung.GetDWert();
    const std::optional<double> dmax = Bewertung.GetMaxDWert();
    if (!dmax) {
        // B of zero is stopped by the area flags; should it arrive, nothing half is listed.
        a.Flags |= TATVDVWKM153::FehlerAuffangflaechen;
        a.FehlerText = Bewertung.GetFehlerText().trimmed();
        return a;
    }
    if (!Own)
        a.Lines << QStringLiteral("--- Regenwasserbehandlung:");
    // E is worked out here from the unrounded factors: B of 27 and D of 0.5 give 13.5.
    a.Lines << QStringLiteral("Gewässerpunkte G=") + Zahl(g)
            << QStringLiteral("Abflussbelastung B=") + Zahl(b)
            << QStringLiteral("vorhandener Durchgangswert D=") + Zahl(d)
            << QStringLiteral("maximal zulässiger Durchgangswert Dmax, [G/B]=") + Zahl(*dmax)
            << QStringLiteral("vorhandener Emissionswert E, [B*D]=") + Zahl(b * d);
    if (Bewertung.IsBehandlungErforderlich()) {
        a.Lines << QStringLiteral("Eine Regenwasserbehandlung ist erforderlich, [B > G]");
        a.Lines << (Bewertung.IsBehandlungAusreichend()
                        ? QStringLiteral("Die angegebene Regenwasserbehandlung ist ausreichend.")
                        : QStringLiteral("Die angegebene Regenwasserbehandlung ist nicht ausreichend."));
    } else {
        a.Lines << QStringLiteral("Eine weitere Regenwasserbehandlung ist nicht erforderlich, [B <~ G]");
    }
    return a;
}

QString M153UnvollstaendigText()
{
    return QStringLiteral("Die Angaben für eine Bewertung gemäß DWA-M 153 sind unvollständig.");
}

QString M153UnvollstaendigHilfe()
{
    return QStringLiteral("Bitte prüfen und ergänzen Sie die Angaben.");
}

QString M153UnvollstaendigAuswirkung(const QString &FehlerText)
{
    return QStringLiteral("Unvollständig sind folgende Angaben: ") + FehlerText;
}
