#include "uSpeicherRules.h"

#include "Utanlage.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {
const QString Leer = QStringLiteral("---");

// A whole non-negative number written only with digits; -1 otherwise.
qint64 NichtNegativeZahl(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return -1;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    return t.toLongLong();
}

void DreiErgebnisse(TTankZeile &Zeile)
{
    while (Zeile.Sub.size() < 3)
        Zeile.Sub.append(QString());
}
} // namespace

QList<TSpeicherMeldung> CheckSchalthysterese(const TSpeichersimulationTankOptionen &Optionen, double Grosse)
{
    QList<TSpeicherMeldung> meldungen;
    const double oben = Optionen.HystereseMOben;
    const double unten = Optionen.HystereseMUnten;
    if (!(oben > 0 && oben >= unten && unten >= 0))
        meldungen.append({QStringLiteral("Die Daten zur Einrichtung der Schalthysterese sind nicht korrekt."), QString()});
    const double h = Optionen.GetFuellstand(Grosse);
    const QString wirkung = QStringLiteral("max. ") + FloatToStrFixed(h, 2) + QStringLiteral(" m");
    if (oben > h)
        meldungen.append({QStringLiteral("Der obere Füllstand zur Einrichtung der Schalthysterese überschreitet den "
                                         "maximalen Füllstand."),
                          wirkung});
    if (h < unten)
        meldungen.append({QStringLiteral("Der untere Füllstand zur Einrichtung der Schalthysterese überschreitet den "
                                         "maximalen Füllstand."),
                          wirkung});
    return meldungen;
}

int Vorbemessung(const TProjekt &Projekt)
{
    return int(Round(Projekt.GetJahresbedarf() * 0.06));
}

int BegrenzeInhalt(int Inhalt, int Grosse)
{
    if (Inhalt < 0)
        return 0;
    return Inhalt > Grosse ? std::max(0, Grosse) : Inhalt;
}

// ---------------------------------------------------------------------------------------------

QList<TTankZeile> LeereTankZeilen(const QString &NutzvolumenText)
{
    QList<TTankZeile> zeilen;
    for (int i = 0; i < TankZeilenAnzahl; ++i)
        zeilen.append(TTankZeile{QString(), false, {Leer, Leer, Leer}});
    zeilen[GewaehlteTankZeile].Caption = NutzvolumenText;
    return zeilen;
}

void StoreTankVariants(QList<TTankZeile> &Zeilen, const QString &NutzvolumenText, TProjekt &Projekt)
{
    while (Zeilen.size() < TankZeilenAnzahl)
        Zeilen.append(TTankZeile{QString(), false, {}});
    Zeilen[GewaehlteTankZeile].Caption = NutzvolumenText;
    for (int i = 0; i < TankZeilenAnzahl; ++i) {
        TTankZeile &z = Zeilen[i];
        while (z.Sub.size() < 3)
            z.Sub.append(Leer);
        TAnlageResult *r = Projekt.GetAnlageResult(i);
        if (!r)
            continue;
        if (i == GewaehlteTankZeile) {
            // The chosen volume is always simulated.
            r->Volumen = double(std::max<qint64>(0, NichtNegativeZahl(z.Caption)));
        } else if (!z.Checked) {
            r->Volumen = 0;
            z.Caption = QStringLiteral("0");
        } else {
            const qint64 v = NichtNegativeZahl(z.Caption);
            r->Volumen = double(std::max<qint64>(0, v));
        }
    }
}

void ShowTankVariants(QList<TTankZeile> &Zeilen, const TProjekt &Projekt)
{
    for (int i = 0; i < TankZeilenAnzahl && i < Zeilen.size(); ++i) {
        const TAnlageResult *r = Projekt.GetAnlageResult(i);
        if (!r)
            continue;
        TTankZeile &z = Zeilen[i];
        z.Caption = FloatToStrFixed(r->Volumen, 0);
        z.Sub = QStringList{FloatToStrF(r->Einsparung * 100, 4, 1) + QStringLiteral(" %"),
                            FloatToStrF(r->Nutzungsgrad * 100, 4, 1) + QStringLiteral(" %"),
                            FloatToStrF(r->Verfuegbarkeit * 100, 4, 1) + QStringLiteral(" %")};
    }
}

void TankZeileBearbeitet(TTankZeile &Zeile, const QString &Text)
{
    const QString t = Text.trimmed();
    Zeile.Sub = QStringList{Leer, Leer, Leer};
    if (NichtNegativeZahl(t) < 0) {
        Zeile.Caption = QStringLiteral("0");
        Zeile.Checked = false;
    } else {
        Zeile.Caption = t;
        Zeile.Checked = true;
    }
}

void ResetTankZeilen(QList<TTankZeile> &Zeilen, bool Leeren)
{
    for (int i = 0; i < TankZeilenAnzahl && i < Zeilen.size(); ++i) {
        TTankZeile &z = Zeilen[i];
        DreiErgebnisse(z);
        if (!Leeren)
            continue;
        z.Sub = QStringList{Leer, Leer, Leer};
        if (!z.Checked)
            z.Caption = QStringLiteral("0");
    }
}

// ---------------------------------------------------------------------------------------------

QString SpeicherVolumenText(double Liter)
{
    return FloatToStrFixed(Liter / 1000.0, 3) + QStringLiteral(" m³");
}

QString SpeicherProzentText(double Anteil)
{
    return FloatToStrFixed(Anteil * 100.0, 1) + QStringLiteral(" %");
}

QList<TErgebnisZeile> SpeicherErgebnisZeilen(const TProjekt &Projekt)
{
    QList<TErgebnisZeile> z;
    const TAnlageResult *r = Projekt.GetAnlageResult(GewaehlteTankZeile);
    if (!r)
        return z;
    const auto zeile = [&z](const QString &Caption, const QString &Wert = QString()) { z.append({Caption, Wert}); };
    zeile(QStringLiteral("--- Zulauf-Überlauf-Bilanz:"));
    // The tank's inflow holds the constant inflow too; the rain share is what remains of it.
    const double konstant = Projekt.Konstantzuflusssumme;
    const double regen = r->Zuflusssumme - std::max(0.0, konstant);
    zeile(QStringLiteral("Der Regenwasserzulauf während der Simulationszeit beträgt"), SpeicherVolumenText(regen));
    if (konstant > 0) {
        zeile(QStringLiteral("Der konstante Zufluss während der Simulationszeit beträgt"), SpeicherVolumenText(konstant));
        zeile(QStringLiteral("Der gesamte Zufluss während der Simulationszeit beträgt"),
              SpeicherVolumenText(regen + konstant));
    }
    zeile(QStringLiteral("Der Überlauf während der Simulationszeit beträgt"), SpeicherVolumenText(r->Ueberlaufsumme));
    // The overflow carries constant inflow too: what the tank kept is its whole inflow less the
    // overflow (without constant inflow the rain less the overflow).
    zeile(QStringLiteral("Aufgefangene und verwendete Regenwassermenge"),
          SpeicherVolumenText(r->Zuflusssumme - r->Ueberlaufsumme));
    zeile(QStringLiteral("Nutzungsgrad des Brauchwassers"), SpeicherProzentText(r->Nutzungsgrad));
    zeile(QStringLiteral("Die Anzahl der Überläufe während der Simulationszeit beträgt"),
          QString::number(r->Ueberlauftage));
    zeile(QString());
    zeile(QStringLiteral("--- Versorgungs-Bilanz:"));
    zeile(QStringLiteral("Betriebswasserbedarf"), SpeicherVolumenText(r->Bedarfssumme));
    zeile(QStringLiteral("Anzahl simulierter Tage im Simulationszeitraum"), QString::number(r->Zaehltage));
    zeile(QStringLiteral("Anzahl Tage mit vollständiger Deckung durch Regenwasser"), QString::number(r->Deckungstage));
    zeile(QStringLiteral("Verfügbarkeit des Brauchwassers"), SpeicherProzentText(r->Verfuegbarkeit));
    zeile(QString());
    if (Projekt.nachspeisen) {
        zeile(QStringLiteral("--- Einsparung:"));
        zeile(QStringLiteral("An Trinkwasser musste nachgespeist werden"), SpeicherVolumenText(r->Nachspeisungssumme));
        zeile(QStringLiteral("Trinkwassereinsparung"), SpeicherProzentText(r->Einsparung));
    } else {
        zeile(QStringLiteral("Die Trinkwassereinsparung beträgt 100%, da keine Nachspeisung vorgesehen ist."));
    }
    return z;
}

bool AlsRueckhaltespeicherVerwendbar(double NutzvolumenLiter, double ErforderlichM3)
{
    return NutzvolumenLiter > ErforderlichM3 * 1000.0;
}

QList<TErgebnisZeile> RueckhalteZeilen(const QString &CheckCaption, bool Verwendbar)
{
    QString caption = CheckCaption;
    caption.remove(QLatin1Char('&'));
    return {{QString(), QString()},
            {QStringLiteral("--- ") + caption + QLatin1Char(':'), QString()},
            {QStringLiteral("Unter Berücksichtigung der gegenwärtigen Anlagenparameter kann der"), QString()},
            {Verwendbar ? QStringLiteral("Regenwasserspeicher als Regenrückhaltespeicher verwendet werden.")
                        : QStringLiteral("Regenwasserspeicher nicht als Regenrückhaltespeicher verwendet werden."),
             QString()},
            {QString(), QString()},
            {QStringLiteral("--- Details zur Überprüfung der Verwendbarkeit"), QString()}};
}

// ---------------------------------------------------------------------------------------------

int DauerMaximum(double Von, double Bis, int Tage)
{
    if (Tage < 2)
        return 1;
    const QDate von = DayNumberToDate(Von);
    const QDate bis = DayNumberToDate(Bis);
    if (!von.isValid() || !bis.isValid())
        return 1;
    return std::max(1, bis.year() - von.year() + 1);
}

QString DauerText(int Jahre)
{
    return QString::number(Jahre) + (Jahre < 2 ? QStringLiteral(" Jahr") : QStringLiteral(" Jahre"));
}

QString ZuschlagText(int Prozent, double Jahresmittel, double JahresmittelMitZuschlag)
{
    const QString suffix = Jahresmittel > 0 ? QStringLiteral(" (") + QString::number(Round(JahresmittelMitZuschlag)) +
                                                  QStringLiteral("mm/m²)")
                                            : QString();
    return QString::number(Prozent) + (Prozent < 0 ? QStringLiteral("% Abzug") : QStringLiteral("% Zuschlag")) + suffix;
}

// ---------------------------------------------------------------------------------------------

TVerlaufJahre VerlaufJahre(double Von, double Bis, int AktuellesJahr)
{
    TVerlaufJahre j;
    const QDate von = Von > 0 ? DayNumberToDate(Von) : QDate();
    j.Erstes = von.isValid() ? von.year() : 0;
    if (j.Erstes == 0)
        j.Erstes = AktuellesJahr;
    const QDate bis = Bis > 0 ? DayNumberToDate(Bis) : QDate();
    j.Letztes = bis.isValid() ? std::max(bis.year(), j.Erstes) : j.Erstes;
    return j;
}

int TagesOffset(int ErstesJahr, int Jahr)
{
    return int(QDate(ErstesJahr, 1, 1).daysTo(QDate(Jahr, 1, 1)));
}

int TageImJahr(int Jahr)
{
    return QDate::isLeapYear(Jahr) ? 366 : 365;
}

QPair<int, int> TagesIndizes(int ErstesJahr, int Jahr)
{
    const int offset = TagesOffset(ErstesJahr, Jahr);
    return {offset + 1, offset + TageImJahr(Jahr)};
}

int MonatsErster(int Jahr, int TagImJahr)
{
    const QDate d = QDate(Jahr, 1, 1).addDays(TagImJahr - 1);
    return d.isValid() && d.year() == Jahr && d.day() == 1 ? d.month() : 0;
}

double TankInhaltAmTag(const QList<double> &Inhalte, int Tagesindex, bool ErsterTagImJahr, bool &Ausserhalb)
{
    if (Inhalte.isEmpty()) {
        if (!ErsterTagImJahr)
            Ausserhalb = true;
        return 0;
    }
    if (Tagesindex >= 1 && Tagesindex <= Inhalte.size())
        return Inhalte.at(Tagesindex - 1);
    if (Tagesindex > Inhalte.size() && !ErsterTagImJahr)
        Ausserhalb = true;
    if (Tagesindex < 1) {
        if (!ErsterTagImJahr)
            Ausserhalb = true;
        return Inhalte.first();
    }
    return Inhalte.last();
}

QStringList ZehntelLabels(double Maximum)
{
    QStringList labels;
    double summe = 0;
    for (int i = 0; i < 10; ++i) {
        summe += Maximum / 10.0;
        labels.append(QString::number(Round(summe)));
    }
    return labels;
}

QString SpeicherVergleichSchluessel(double Volumen)
{
    return QString::number(Round(Volumen)).rightJustified(10, QLatin1Char('0'));
}

QList<TSpeicherInfo> SortSpeicherInfos(const QList<TSpeicherInfo> &Infos)
{
    QList<TSpeicherInfo> sortiert = Infos;
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const TSpeicherInfo &A, const TSpeicherInfo &B) {
        return SpeicherVergleichSchluessel(A.Volumen) < SpeicherVergleichSchluessel(B.Volumen);
    });
    return sortiert;
}
