// The pump page's rules without a window: lists, storing and showing the pump, the run's result
// rows, and the changes of runs and fittings.
#include "uPumpenPage.h"

#include "Utanlage.h"
#include "uPumpe.h"
#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <cmath>
#include <memory>

namespace {
struct TVerlust
{
    const char *Name;
    double Faktor;
};

// Head loss of a hose type in m per metre of hose and per (l/min)² of flow (the loss grows with
// the square of the flow).
const TVerlust Schlaeuche[] = {{"Schlauch PE-HD DN20", 0.00016},   {"Schlauch Gummi DN25", 0.0001111},
                               {"Schlauch PE-HD DN25", 0.0000486}, {"Schlauch PE-HD DN32", 0.0000163},
                               {"Schlauch PE-HD DN40", 0.0000084}, {"Schlauch PE-HD DN50", 0.000001}};
// Head loss of a check valve in m per (l/min)².
const TVerlust Armaturen[] = {{"Rückschlagventil DN20", 0.00120027}, {"Rückschlagventil DN25", 0.00028345},
                              {"Rückschlagventil DN32", 0.00011478}, {"Rückschlagventil DN40", 0.0000375},
                              {"Rückschlagventil DN50", 0.00001625}};

template <size_t N> QStringList Namen(const TVerlust (&Liste)[N])
{
    QStringList result;
    for (const TVerlust &v : Liste)
        result.append(QString::fromUtf8(v.Name));
    return result;
}

template <size_t N> double Faktor(const TVerlust (&Liste)[N], int Index)
{
    return Index >= 0 && Index < int(N) ? Liste[Index].Faktor : 0.0;
}

double Zahl(const QString &Text) { return StrToFloatSafe(Text, 0); }

QString JaNein(bool Wert) { return Wert ? QStringLiteral("Ja") : QStringLiteral("Nein"); }
} // namespace

const char *const HintQr = "Berechnungsdurchfluß der Entnahmearmatur [l/min]";
const char *const HintHfl = "Mindestfließhöhe der Entnahmearmatur [m]";
const char *const HintLL = "Leitungslänge zur Entnahmearmatur ab Pumpe [m]";

QStringList SchlauchTypen() { return Namen(Schlaeuche); }
double SchlauchFaktor(int Index) { return Faktor(Schlaeuche, Index); }
QStringList ArmaturTypen() { return Namen(Armaturen); }
double ArmaturFaktor(int Index) { return Faktor(Armaturen, Index); }

QStringList HoehenverlustEintraege()
{
    return {QStringLiteral("Die gesamte Leitungslänge beträgt weniger als 30m = 0,2"),
            QStringLiteral("Die gesamte Leitungslänge beträgt zwischen 30 und 80m = 0,15"),
            QStringLiteral("Die gesamte Leitungslänge beträgt über 80m = 0,1")};
}

double HoehenverlustWert(const QString &Entry)
{
    const int eq = Entry.indexOf(QLatin1Char('='));
    if (eq < 0)
        return 0;
    // The entries are German texts: the decimal comma holds whatever the user's locale.
    QString number = Entry.mid(eq + 1).trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

int LaengenKlasse(double Gesamtlaenge)
{
    if (Gesamtlaenge < 30)
        return 0;
    return Gesamtlaenge <= 80 ? 1 : 2;
}

QStringList GleichzeitigkeitEintraege()
{
    return {QStringLiteral("Pumpe für die Versorgung in einem Wohngebäude"),
            QStringLiteral("Pumpe für die Versorgung in einem Bürogebäude"),
            QStringLiteral("Pumpe für die Versorgung in einem Hotel"),
            QStringLiteral("Pumpe für die Versorgung in einem Kaufhaus"),
            QStringLiteral("Pumpe für die Versorgung in einem Krankenhaus"),
            QStringLiteral("Pumpe für die Versorgung in einer Schule")};
}

QStringList PumpenTypen() { return {QStringLiteral("Saugpumpe"), QStringLiteral("Unterwasserpumpe")}; }

TPumpenLabels PumpenLabels(bool Saugpumpe)
{
    if (!Saugpumpe)
        return {QStringLiteral("Höhendifferenz Pumpe->Schaltgerät [m]:"),
                QStringLiteral("Länge der Druckleitung (Pumpe->Schaltgerät) [m]:"),
                QStringLiteral("Typ der Druckleitung:"), QStringLiteral("Armatur in der Druckleitung:")};
    return {QStringLiteral("Höhendifferenz min. Wasserspiegel->Pumpe [m]:"), QStringLiteral("Länge der Saugleitung in [m]:"),
            QStringLiteral("Typ der Saugleitung:"), QStringLiteral("Armatur in der Saugleitung:")};
}

// ------------------------------------------------------------------------------------------

TPumpenStoreResult StorePumpenPage(TPumpenPageData &Data, TPumpe &P, const TPumpenMeldung &Meldung)
{
    TPumpenStoreResult result;
    auto fehler = [&](const QString &Text) {
        result.Valid = false;
        if (Meldung)
            Meldung(Text, 3);
    };
    P.hfschlauch = 0;
    P.hfarmatur = 0;
    P.hhausnetz = 0;
    P.saugpumpe = Data.PTyp == 0;
    P.hgeop = Zahl(Data.HGeoP);

    P.schlauchsel = Data.Leitung;
    if (Data.Leitung < 0)
        fehler(QStringLiteral("Fehlender Saugleitungstyp"));
    else
        P.hfschlauch = SchlauchFaktor(Data.Leitung);

    P.armatursel = Data.Armatur;
    if (Data.Armatur < 0)
        fehler(QStringLiteral("Fehlender Armaturtyp"));
    else
        P.hfarmatur = ArmaturFaktor(Data.Armatur);

    P.schlauchlaenge = Zahl(Data.Laenge);
    P.hschlauchsonst = Zahl(Data.Sonstige);
    if (std::fabs(P.hgeop) > P.schlauchlaenge)
        fehler(QStringLiteral("Die Höhendifferenz \"Saug-/Druckleitung\" ist grösser als die Länge der "
                              "Saug-/Druckleitung."));

    P.gkfsel = Data.Gleichzeitigkeit + 1;
    if (Data.Gleichzeitigkeit < 0) {
        P.gkfsel = 0;
        fehler(QStringLiteral("Bitte die gewählte Gleichzeitigkeit prüfen."));
    }

    const QStringList hvl = HoehenverlustEintraege();
    P.haustypsel = Data.Hoehenverlust;
    if (Data.Hoehenverlust >= 0 && Data.Hoehenverlust < hvl.size())
        P.hhausnetz = HoehenverlustWert(hvl.at(Data.Hoehenverlust));
    if (!(P.hhausnetz > 0))
        fehler(QStringLiteral("Bitte die Einstellung \"Höhenverluste pro Leitungslänge\" prüfen."));

    // The loss per metre follows the pipe length actually entered in the runs.
    const int klasse = LaengenKlasse(P.GetGesamtLeitungslaenge());
    if (klasse != P.haustypsel) {
        Data.Hoehenverlust = klasse;
        P.haustypsel = klasse;
        P.hhausnetz = HoehenverlustWert(hvl.at(klasse));
        result.LaengenklasseAngepasst = true;
        if (Meldung)
            Meldung(QStringLiteral("Höhenverluste pro Meter Leitungslänge wurden der tatsächlichen Leitungslänge "
                                   "aller Stränge angepasst."),
                    1);
    }

    P.enpsh = Zahl(Data.NPSH);
    if (P.enpsh >= 10 || P.enpsh < 0) {
        if (Meldung)
            Meldung(QStringLiteral("Ungültiger NPSH-Wert. Wert wird auf 0 gesetzt."), 2);
        P.enpsh = 0;
    }

    if (!(P.schlauchlaenge > 0) || !(P.hfschlauch > 0))
        fehler(QStringLiteral("Bitte Angaben zur Pumpenspezifikation prüfen."));

    bool strang = false;
    for (const auto &s : P.Straenge())
        if (s->GetMaxLeitungslaenge() > 0)
            strang = true;
    if (!strang)
        fehler(QStringLiteral("Bitte Stränge und deren Eigenschaften prüfen."));
    return result;
}

TPumpenPageData LoadPumpenPage(TPumpe &P)
{
    TPumpenPageData d;
    d.PTyp = P.saugpumpe ? 0 : 1;
    d.HGeoP = FloatToStrFixed(P.hgeop, 0);
    d.Leitung = P.schlauchsel >= 0 && P.schlauchsel < SchlauchTypen().size() ? P.schlauchsel : -1;
    P.hfschlauch = P.schlauchsel < 0 ? 0 : SchlauchFaktor(P.schlauchsel);
    d.Armatur = P.armatursel >= 0 && P.armatursel < ArmaturTypen().size() ? P.armatursel : -1;
    P.hfarmatur = P.armatursel < 0 ? 0 : ArmaturFaktor(P.armatursel);
    d.Laenge = FloatToStrFixed(P.schlauchlaenge, 0);
    d.Sonstige = FloatToStrFixed(P.hschlauchsonst, 0);
    d.Gleichzeitigkeit = P.gkfsel - 1 >= 0 && P.gkfsel - 1 < GleichzeitigkeitEintraege().size() ? P.gkfsel - 1 : -1;
    const QStringList hvl = HoehenverlustEintraege();
    if (P.haustypsel < 0) {
        d.Hoehenverlust = -1;
        P.hhausnetz = 0.2;
    } else {
        d.Hoehenverlust = P.haustypsel < hvl.size() ? P.haustypsel : -1;
        P.hhausnetz = d.Hoehenverlust >= 0 ? HoehenverlustWert(hvl.at(d.Hoehenverlust)) : 0;
    }
    d.NPSH = FloatToStrFixed(P.enpsh, 1);
    return d;
}

// ------------------------------------------------------------------------------------------

TPumpenErgebnis BerechnePumpe(TPumpe &P, const TPumpenMeldung &Meldung)
{
    TPumpenErgebnis e;
    auto melde = [&](const QString &Text, quint8 Level) {
        if (Meldung)
            Meldung(Text, Level);
    };
    if (!P.Berechne()) {
        if (!(P.summe > 0) && !(P.hhausnetz > 0) && !(P.schlauchlaenge > 0) && !(P.hfschlauch > 0) && P.gkfsel == 0)
            melde(QStringLiteral("Keine gültigen Angaben. Bitte prüfen."), 3);
        else if (!(P.summe > 0))
            melde(QStringLiteral("Bitte die Parameter der Entnahmestellen prüfen."), 3);
        return e;
    }
    e.Berechnet = true;
    const double spitze = P.spitze;
    const double summe = P.summe;
    e.Zeilen.append({QStringLiteral("Errechneter Spitzenvolumenstrom [Qs]"),
                     FloatToStrF(spitze, 8, 1) + QStringLiteral(" l/min") + QStringLiteral(" (") +
                         FloatToStrF(spitze / 60.0, 8, 2) + QStringLiteral(" l/s") + QStringLiteral(")")});
    e.Zeilen.append({QStringLiteral("Förderhöhe [H]"), FloatToStrF(P.gesamt, 8, 0) + QStringLiteral(" m")});
    if (P.saugpumpe)
        e.Zeilen.append({QStringLiteral("errechneter NPSH"), FloatToStrF(P.npsh, 8, 1)});
    e.Zeilen.append({QStringLiteral("Errechneter Summenvolumenstrom"),
                     FloatToStrF(summe, 4, 1) + QStringLiteral(" l/min") + QStringLiteral(" (") +
                         FloatToStrF(summe / 60.0, 4, 2) + QStringLiteral(" l/s") + QStringLiteral(")")});
    e.Zeilen.append({QStringLiteral("Gleichzeitigkeitsfaktor"), FloatToStrF(spitze / summe, 2, 1)});
    if (P.saugpumpe) {
        if (P.npsh == 0)
            melde(QStringLiteral("Eine Saugpumpe kann nicht verwendet werden"), 1);
        else if (P.npsh < P.enpsh)
            melde(QStringLiteral("Die Saugpumpe mit dem angegebenem NPSH kann nicht verwendet werden"), 1);
    }
    return e;
}

// ------------------------------------------------------------------------------------------

void UebernimmArmatur(TPumpenarmatur &A, const TArmaturWerte &W)
{
    A.Anschluss = W.Anschluss;
    A.Anzahl = W.Anzahl;
    A.Dauerlaufer = W.Dauerlaufer;
    A.Bezeichner = W.Bezeichner;
    A.QrMin = W.QrMin;
    A.HflMin = W.HflMin;
    A.HGeo = double(Round(W.HGeo));
    A.LL = double(Round(W.LL));
}

TPumpenarmatur *NeueArmatur(TStrang &Strang, const TArmaturWerte &Werte)
{
    TPumpenarmatur *a = Strang.AddArmatur();
    TArmaturWerte w = Werte;
    w.Anzahl = 1;
    UebernimmArmatur(*a, w);
    return a;
}

void EntferneArmatur(TPumpenarmatur *Armatur)
{
    if (Armatur)
        Armatur->Delete();
}

TPumpenarmatur *KopiereArmatur(TPumpenarmatur *Armatur)
{
    return Armatur ? TPumpenarmatur::Clone(*Armatur) : nullptr;
}

TArmaturZeile ZeileAusArmatur(const TPumpenarmatur &A)
{
    TArmaturZeile z;
    z.Anschluss = JaNein(A.Anschluss);
    z.Bezeichner = A.Bezeichner;
    z.Qr = FloatToStrFixed(A.QrMin, 2);
    z.Hfl = FloatToStrFixed(A.HflMin, 2);
    z.HGeo = FloatToStrFixed(A.HGeo, 2);
    z.L = FloatToStrFixed(A.LL, 2);
    z.Dauerlaufer = JaNein(A.Dauerlaufer);
    z.Armatur = const_cast<TPumpenarmatur *>(&A);
    return z;
}

TArmaturZeile ZeileAusWerten(const TArmaturWerte &W, TPumpenarmatur *Armatur)
{
    TArmaturZeile z;
    z.Anschluss = JaNein(W.Anschluss);
    z.Bezeichner = W.Bezeichner;
    z.Qr = FloatToStrFixed(W.QrMin, 2);
    z.Hfl = FloatToStrFixed(W.HflMin, 2);
    z.HGeo = FloatToStrFixed(W.HGeo, 2);
    z.L = FloatToStrFixed(W.LL, 2);
    z.Dauerlaufer = JaNein(W.Dauerlaufer);
    z.Armatur = Armatur;
    return z;
}

TArmaturWerte WerteAusZeile(const TArmaturZeile &Z)
{
    TArmaturWerte w;
    w.Anschluss = Z.Anschluss == QLatin1String("Ja");
    w.Anzahl = 1;
    w.Bezeichner = Z.Bezeichner;
    w.QrMin = Zahl(Z.Qr);
    w.HflMin = Zahl(Z.Hfl);
    w.HGeo = Zahl(Z.HGeo);
    w.LL = Zahl(Z.L);
    w.Dauerlaufer = Z.Dauerlaufer == QLatin1String("Ja");
    return w;
}

namespace {
void ZeileSetzen(TPumpenarmatur &A, const TArmaturZeile &Z)
{
    const TArmaturWerte w = WerteAusZeile(Z);
    A.Anschluss = w.Anschluss;
    A.Anzahl = 1;
    A.Bezeichner = w.Bezeichner;
    A.QrMin = w.QrMin;
    A.HflMin = w.HflMin;
    A.HGeo = w.HGeo;
    A.LL = w.LL;
    A.Dauerlaufer = w.Dauerlaufer;
}
} // namespace

void UebernimmZeilen(const QList<TArmaturZeile> &Zeilen, TPumpe &Pumpe, TStrang &Strang)
{
    // The rows' fittings are only compared with the run's own ones, never followed: a row whose
    // fitting left the run meanwhile cannot reach a freed object.
    QList<TPumpenarmatur *> vorhanden;
    for (const auto &a : Strang.ArmaturenList())
        vorhanden.append(a.get());
    for (TPumpenarmatur *a : vorhanden) {
        const TArmaturZeile *zeile = nullptr;
        for (const TArmaturZeile &z : Zeilen)
            if (z.Armatur == a)
                zeile = &z;
        if (zeile)
            ZeileSetzen(*a, *zeile);
        else
            a->Delete();
    }
    for (const TArmaturZeile &z : Zeilen)
        if (!z.Armatur) {
            TPumpenarmatur *a = Strang.InsertArmatur(std::make_unique<TPumpenarmatur>(&Pumpe));
            ZeileSetzen(*a, z);
        }
}

QList<TStrangKnoten> StrangBaum(const TPumpe &Pumpe)
{
    QList<TStrangKnoten> result;
    int nummer = 0;
    for (const auto &s : Pumpe.Straenge()) {
        ++nummer;
        TStrangKnoten k;
        k.Strang = s.get();
        k.Text = s->Bezeichner.trimmed().isEmpty() ? QStringLiteral("Strang ") + QString::number(nummer) : s->Bezeichner;
        int pos = 0;
        for (const auto &a : s->ArmaturenList()) {
            TStrangKnoten f;
            f.Armatur = a.get();
            f.Angeschlossen = a->Anschluss;
            f.Text = a->GetListText(pos++);
            if (a->Anschluss)
                k.Angeschlossen = true;
            k.Kinder.append(f);
        }
        result.append(k);
    }
    return result;
}

// ------------------------------------------------------------------------------------------

TArmaturTyp ArmaturTypAus(const TSLComponent &Tabelle, const QString &Name)
{
    TArmaturTyp t;
    const int row = Tabelle.IndexOfKey(Name);
    if (row < 0)
        return t;
    t.Found = true;
    t.Qr = Tabelle.GetFieldFloat(1, row);
    t.Hfl = Tabelle.GetFieldFloat(2, row);
    t.Dauerlaufer = !Tabelle.GetField(3, row).isEmpty();
    return t;
}

QString NameNachTypwahl(const QString &Bisher, const QString &Typ, const QStringList &Typen)
{
    const bool eigen = !Bisher.trimmed().isEmpty() && !Typen.contains(Bisher);
    return eigen ? Bisher : Typ;
}

QStringList UngueltigeArmaturwerte(bool Anschluss, double Qr, double Hfl, double LL)
{
    QStringList result;
    if (!Anschluss)
        return result;
    // The length counts in whole metres, so a length that rounds to 0 is refused with its
    // message like any other.
    if (!(Qr > 0))
        result.append(QString::fromUtf8(HintQr));
    if (!(Hfl > 0))
        result.append(QString::fromUtf8(HintHfl));
    if (!(Round(LL) > 0))
        result.append(QString::fromUtf8(HintLL));
    return result;
}

QString DauerlaeuferPrefix(quint8 Status)
{
    switch (Status) {
    case bs_Std: return QStringLiteral("[--] ");
    case bs_Max: return QStringLiteral("[+] ");
    default: return QStringLiteral("[?] ");
    }
}

quint8 DauerlaeuferUmschalten(quint8 Status) { return Status == bs_Max ? quint8(bs_Std) : quint8(bs_Max); }
