// Value groups of the project, the firm, the units and general texts, the storage simulation and
// the pump; the model access and the rain data file of a job.

#include "uOB5PrintControl.h"

#include "uOB5PrintFormat.h"

#include "Utanlage.h"
#include "uATVDVWKM153.h"
#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uOB5Cls.h"
#include "uPumpe.h"
#include "uRainTabControl.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"

#include <QDateTime>

#include <stdexcept>

// ------------------------------------------------------------------------------------------------
// Model access
// ------------------------------------------------------------------------------------------------

TVersickerungItem *TOB5PrintControl::Variante() const
{
    // Root of the model access: null without a project or without an active variant. The methods
    // below pass that on as a null system or type -1, so callers need just one test.
    return m_projekt ? m_projekt->AktiveVariante() : nullptr;
}

TCustomVersickerung *TOB5PrintControl::AktivesSystem() const
{
    TVersickerungItem *v = Variante();
    return v ? v->GetActiveSystem() : nullptr;
}

// Returns -1 when there is no variant. The callers rely on this being negative to tell "no design"
// from "unknown type", and log an event for the latter alone.
int TOB5PrintControl::AktiverTyp() const
{
    TVersickerungItem *v = Variante();
    return v ? v->VIndex : -1;
}

bool TOB5PrintControl::Berechnet() const
{
    // The project's infiltration flag: set by a successful run, cleared by edits and on loading.
    // (A system's status only grades table designs; a Reinhold design keeps it at 0.)
    return m_projekt && m_projekt->VersickerungBerechnet && AktivesSystem();
}

bool TOB5PrintControl::Oertlich(TCustomVersickerung *S)
{
    // The last calculation used a rain series or a heavy-rain table instead of the Reinhold formula.
    return S && S->UseTable;
}

// ------------------------------------------------------------------------------------------------
// Rain data file: read once per job
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::LiesRegendatei()
{
    // Both the flag and the test for a project come first. As the flag is raised before the file
    // is opened, a file that cannot be read is not tried again for each field of the job. Without
    // a project the flag stays down, so a later call can still read.
    if (m_regenGelesen || !m_projekt)
        return;
    m_regenGelesen = true;
    TRainTabControl *c = m_projekt->RainTabControl();
    if (!c || c->FileName.isEmpty())
        return;
    // Counts attempts, not successes, because it is raised before the result of the reading is
    // known.
    ++m_regenLesungen;
    // After a failed read the place, the mean and its validity flag keep the values they had
    // before.
    if (!c->ReadRainInfo())
        return;
    m_regenOrt = c->Ort;
    // The statistics must be up to date before Avg, Dys and the daily data are read below, so they
    // are worked out here if the control does not hold valid ones.
    if (!c->StatisticsValid)
        c->UpdateStatistics(nullptr);
    m_regenMittel = c->Avg;
    // Tables of heavy rain alone hold no days: such a file has no mean annual rain at all.
    m_regenMittelDa = c->HasDailyData() && c->Dys > 0;
}

QString TOB5PrintControl::RegenOrt()
{
    LiesRegendatei();
    return m_regenOrt;
}

// The number alone does not tell whether the file has a mean at all; that is in m_regenMittelDa,
// which is set by the same reading.
double TOB5PrintControl::Jahresniederschlag()
{
    LiesRegendatei();
    return m_regenMittel;
}

// Texts are kept per table name, so each table is loaded from the file once. Error messages are
// kept too, as is the empty text stored when there is no reader, so a failed table is not tried
// again while the entry exists.
QString TOB5PrintControl::Starkregentext(const QString &Tabelle)
{
    const auto it = m_starkregen.constFind(Tabelle);
    if (it != m_starkregen.constEnd())
        return *it;
    QString text;
    TRainTabControl *c = m_projekt ? m_projekt->RainTabControl() : nullptr;
    if (c && c->Reader) {
        QStringList liste;
        const int code = c->Reader->LoadBufferIntoList(liste, Tabelle, c->FileName);
        // The lower seven bits of the code decide about failure; the bit 0x80 alone is let
        // through. A code of 0x80 therefore prints the list, while 0x81 prints the message
        // belonging to the code.
        text = (code & 0x7F) != 0 ? GetKOSTABResultText(code) : liste.join(QStringLiteral("\r\n"));
    }
    m_starkregen.insert(Tabelle, text);
    return text;
}

// ------------------------------------------------------------------------------------------------
// Group 1: project, firm, units and general texts
// ------------------------------------------------------------------------------------------------

namespace {

// An unknown type gives an empty name without any event. GruppeProjekt relies on the empty string
// to notice the gap and report it.
QString Anlagentypname(int Typ)
{
    static const QString hersteller = QStringLiteral("Velmaro");
    switch (Typ) {
    case viFV: return QStringLiteral("Flächenversickerung");
    case viMV: return QStringLiteral("Muldenversickerung");
    case viRV: return QStringLiteral("Rigolenversickerung");
    case viRR: return QStringLiteral("kombinierte Rigolen- und Rohrversickerung");
    case viSV: return QStringLiteral("Schachtversickerung");
    case viPS: return QStringLiteral("Pumpe für Pumpschacht");
    case viCI: return hersteller + QStringLiteral("Sorbex-System");
    case viGD: return QStringLiteral("Gründachretention");
    case viRS: return QStringLiteral("Regenrückhaltespeicher");
    case viMR: return QStringLiteral("Mulden-Rigolen-Versickerung");
    case viVB: return QStringLiteral("Versickerungsbecken");
    case viRH: return QStringLiteral("Regenrückhalteraum");
    case viSK: return hersteller + QStringLiteral("Sorbex-Kasten");
    case viST: return hersteller + QStringLiteral("Sorbex-Tunnel");
    case viSG: return QStringLiteral("Füllkörper-Rigolensystem");
    case viMS: return QStringLiteral("Muldenrinne oder Strassenmulde");
    case viBS: return QStringLiteral("Bord- oder Spitzrinne");
    default: return QString();
    }
}

// Null when there is no program control, so callers have to test the result before reading a
// setting.
TOB5RegistryInfo *Einstellungen()
{
    TOB5ProgramControl *pc = ProgramControl();
    return pc ? pc->RegistryInfo() : nullptr;
}

} // namespace

void TOB5PrintControl::GruppeProjekt(int Id, QString &Value)
{
    // The project, the client and the planning data are dereferenced at once, whatever the Id, so
    // all three must exist before this method is called. Value is not cleared: an Id without a
    // case leaves it untouched.
    TProjekt &p = *m_projekt;
    const TKlient &k = *p.Klient();
    const TPlanung &pl = *p.Planung();
    switch (Id) {
    case 30002: Value = QStringLiteral("m²"); break;
    case 30003: Value = QStringLiteral("m³"); break;
    case 30004: Value = QStringLiteral("l"); break;
    case 30005: Value = QStringLiteral("mm"); break;
    case 30006: Value = QStringLiteral("%"); break;
    case 30007: Value = QStringLiteral("l/s"); break;
    case 30008: Value = pl.Techniker; break;
    // Day number 0 stands for no date and prints blank instead of a calendar date.
    case 30014: Value = pl.Datum != 0 ? DateToStr(DayNumberToDate(pl.Datum)) : QString(); break;
    case 30016: {
        TOB5ProgramControl *pc = ProgramControl();
        const QDateTime jetzt = QDateTime::currentDateTime();
        // The four texts are filled in by one arg call, so a percent sign with a digit inside the
        // program title is not taken for another placeholder. The time is fetched once so that
        // date and hour belong to the same moment.
        Value = QStringLiteral("Berechnet und gedruckt mit %1 (%2), %3, %4 Uhr")
                    .arg(pc ? pc->GetApplicationTitle() : QStringLiteral("Ombrix"), ProduktAdresse,
                         jetzt.toString(QStringLiteral("dd.MM.yyyy")), jetzt.toString(QStringLiteral("hh:mm")));
        break;
    }
    case 30017: Value = k.Zusatz; break;
    case 30018: Value = JoinText(k.Anrede, JoinText(k.Vorname, k.GetName())); break;
    case 30019: Value = k.Strasse; break;
    case 30020: Value = JoinText(k.PLZ, k.Ort); break;
    case 30021:
        Value = JoinText(PrefixText(QStringLiteral("Tel.:"), k.Telefon), PrefixText(QStringLiteral("Fax:"), k.Telefax));
        break;
    case 30022: Value = RtfParagraphs(k.Bemerkung.join(QStringLiteral("\r\n")), true); break;
    case 30115:
        if (TOB5RegistryInfo *r = Einstellungen())
            Value = FormatF(r->MwStSatz, 5, 2);
        break;
    case 30116: {
        // Without a variant the field is left alone and nothing is logged; a type that has no name
        // is reported, because a case is then absent from Anlagentypname.
        const int typ = AktiverTyp();
        if (typ < 0)
            break;
        Value = Anlagentypname(typ);
        if (Value.isEmpty())
            EventHandler()->AddEvent(QStringLiteral("Drucken, Projektdaten"),
                                     QStringLiteral("Anlagentyp [%1] nicht gefunden.").arg(typ), 4);
        break;
    }
    case 30120: Value = RegenOrt(); break;
    case 30121: {
        // The year the course chart printed shows; before that, the first year of the series,
        // on which the chart opens.
        TRainTabControl *c = p.RainTabControl();
        LiesRegendatei();
        // The chart's year wins over the start of the series. With both at 0 the field stays
        // unfilled.
        if (c && c->Druckjahr > 0)
            Value = FormatI(c->Druckjahr);
        else if (c && c->Von > 0)
            Value = FormatI(DayNumberToDate(c->Von).year());
        break;
    }
    case 30122: {
        // This call has to come before the test of m_regenMittelDa, since it triggers the reading
        // that sets the flag. Without a file name nothing is printed; a file without daily data
        // prints as not applicable rather than as a mean of 0.
        const double mittel = Jahresniederschlag();
        if (p.RainTabControl() && !p.RainTabControl()->FileName.isEmpty())
            Value = m_regenMittelDa ? FormatF(mittel, 7, 0) : PrintText::EntfaelltText;
        break;
    }
    case 30128: Value = p.Aktenzeichen; break;
    case 30134: Value = DateToStr(QDate::currentDate()); break;
    case 30135: Value = QTime::currentTime().toString(QStringLiteral("hh:mm")); break;
    case 30188:
        if (TVersickerungItem *v = Variante())
            Value = v->VAName;
        break;
    case 30251: Value = pl.GetName(); break;
    case 30285:
        if (TVersickerungItem *v = Variante())
            if (v->M153())
                Value = v->M153()->PrintString();
        break;
    case 30385:
        // The retention storage and the retention basin keep their own throttle (row 1 of their
        // page); the design's shared throttle belongs to the other types.
        if (TVersickerungItem *v = Variante()) {
            const int typ = AktiverTyp();
            // If the variant has no system object for one of these two types, s is null and the
            // shared throttle is printed after all.
            TCustomVersickerung *s = typ == viRS || typ == viRH ? v->System(typ) : nullptr;
            Value = FormatF(s ? s->Qdr : v->GetQdr(), 5, 2);
        }
        break;
    case 30445: Value = RtfParagraphs(k.Standort, true); break;
    case 30446: Value = RtfParagraphs(k.Bauherr, true); break;
    // The same name as in field 30251, but prepared as RTF for a field that takes formatted text.
    case 30447: Value = RtfParagraphs(pl.GetName(), true); break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------------------
// Group 9: storage simulation
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppeSimulation(int Id, QString &Value)
{
    // The Ids come in three blocks and two single numbers. Foreign ones must leave here, since the
    // last step of this method would otherwise overwrite their Value.
    if (!((Id >= 30023 && Id <= 30054) || (Id >= 30213 && Id <= 30232) || (Id >= 30336 && Id <= 30351) ||
          Id == 30395 || Id == 30396))
        return;
    TProjekt &p = *m_projekt;
    // Turns a missing result into an exception, so the branches below can read fields without
    // testing for null; the catch block writes the message into the field. The reference points
    // into the project's results and is not kept beyond the call.
    auto ergebnis = [&](int Index) -> const TAnlageResult & {
        const TAnlageResult *r = p.GetAnlageResult(Index);
        if (!r)
            throw std::runtime_error("Kein Ergebnis der Speichergröße " + std::to_string(Index) + " vorhanden.");
        return *r;
    };
    // Guards the divisions per year against a duration of 0 or less. It returns a double, so the
    // day counts are divided with decimals and not as whole numbers.
    auto jahre = [&]() -> double {
        if (p.Dauer <= 0)
            throw std::runtime_error("Die Dauer der Simulation ist nicht angegeben.");
        return p.Dauer;
    };
    // Comparison sizes 1 to 4 are results 0, 1, 3 and 4; result 2 is the chosen tank.
    static const int vergleich[4] = {0, 1, 3, 4};
    try {
        // The Id selects a comparison size: 30027 is the third one and reads result 3, because
        // result 2 is left out. The next branch uses the same mapping.
        if (Id >= 30025 && Id <= 30028) {
            Value = FormatF(ergebnis(vergleich[Id - 30025]).Volumen / 1000.0, 8, 3);
        } else if (Id >= 30029 && Id <= 30032) {
            Value = FormatF(ergebnis(vergleich[Id - 30029]).Inhalt / 1000.0, 8, 3);
        } else if (Id >= 30033 && Id <= 30047) {
            // Three quantities with five sizes each, the chosen tank first. Id 30040 is offset 7:
            // 7 / 5 = 1 picks Nutzungsgrad, and 7 % 5 = 2 picks the second comparison size, result
            // 1. The stored fraction is printed as a percentage, so 0.845 becomes 84.5.
            const int art = (Id - 30033) / 5;
            const int k = (Id - 30033) % 5;
            const TAnlageResult &r = ergebnis(k == 0 ? 2 : vergleich[k - 1]);
            const double anteil = art == 0 ? r.Einsparung : (art == 1 ? r.Nutzungsgrad : r.Verfuegbarkeit);
            Value = FormatF(anteil * 100.0, 5, 1);
        } else if (Id >= 30213 && Id <= 30232) {
            // Here four values belong to each size, and the chosen tank again leads. Id 30222 is
            // offset 9: 9 / 4 = 2 reads result 1, and 9 % 4 = 1 prints its overflow per year.
            static const int satz[5] = {2, 0, 1, 3, 4};
            const TAnlageResult &r = ergebnis(satz[(Id - 30213) / 4]);
            switch ((Id - 30213) % 4) {
            case 0: Value = FormatF(r.Ueberlaufsumme / 1000.0, 8, 3); break;
            case 1: Value = FormatF(r.Ueberlaufsumme / jahre() / 1000.0, 8, 3); break;
            case 2: Value = FormatI(r.Ueberlauftage); break;
            default: Value = FormatF(r.Ueberlauftage / jahre(), 8, 0); break;
            }
        } else if (Id >= 30337 && Id <= 30351) {
            // Sizes 1, 2, chosen, 3, 4 in this order.
            static const int satz[5] = {0, 1, 2, 3, 4};
            // Unlike the blocks above, the chosen tank stands in the middle. Id 30344 is offset 7,
            // which gives size 7 % 5 = 2, the chosen tank, and falls in the second group of five.
            // An inflow of 50000 less an overflow of 20000 prints as 30 there.
            const TAnlageResult &r = ergebnis(satz[(Id - 30337) % 5]);
            if (Id <= 30341)
                Value = FormatI(r.Deckungstage);
            else if (Id <= 30346)
                Value = FormatF((r.Zuflusssumme - r.Ueberlaufsumme) / 1000.0, 8, 3);
            else
                Value = FormatI(r.Zaehltage);
        } else {
            switch (Id) {
            case 30023: Value = FormatF(p.Grosse / 1000.0, 8, 3); break;
            case 30024: Value = FormatF(p.Inhalt / 1000.0, 8, 3); break;
            case 30048:
                // The file's statistics are read once per job; the project adds its surcharge.
                LiesRegendatei();
                Value = m_regenMittelDa ? FormatF(p.GetJahresniederschlagMitZuschlag(), 8, 0)
                                        : PrintText::EntfaelltText;
                break;
            case 30049: Value = FormatF(p.GetDachflaechenSumme(false), 8, 0); break;
            case 30050: Value = JaNein(p.nachspeisen); break;
            // The demand of the chosen tank as a yearly mean: a sum of 480000 over 10 years gives
            // 48.0.
            case 30051: Value = FormatF(ergebnis(2).Bedarfssumme / 1000.0 / jahre(), 8, 1); break;
            case 30052: Value = JaNein(p.Bewasserung); break;
            case 30053:
                Value = QString::number(p.Dauer) + (p.Dauer == 1 ? QStringLiteral(" Jahr") : QStringLiteral(" Jahre"));
                break;
            case 30054: Value = FormatI(p.Zuschlag); break;
            case 30336: Value = JaNein(p.TageMit0BedarfIgnorieren); break;
            case 30395: Value = FormatF(p.Konstanterzufluss, 8, 0); break;
            case 30396: Value = FormatF(p.Konstantzuflusssumme, 8, 0); break;
            default: break;
            }
        }
    } catch (const std::exception &e) {
        // The error goes into the cell with its Id, so the place on the sheet can be found, and
        // the job carries on with the next field.
        Value = QStringLiteral("#%1: %2").arg(Id).arg(QString::fromUtf8(e.what()));
        EventHandler()->HandleException(&e, nullptr, 3, QStringLiteral("PrintEvent.Simulation(%1)").arg(Id));
    }
    // The sum of the connected areas is a sum of inputs, printed on the area list as well: it
    // needs no simulation.
    if (!Value.isEmpty() && !p.SimulationFinished && Id != 30049)
        Value = PrintText::NichtBerechnet;
}

// ------------------------------------------------------------------------------------------------
// Group 10: pump
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppePumpe(int Id, QString &Value)
{
    const TPumpe *pumpe = m_projekt->Pumpe();
    // A project without a pump leaves Value as it came in; the other groups can then still be
    // asked.
    if (!pumpe)
        return;
    const TPumpe &u = *pumpe;
    switch (Id) {
    case 30055: Value = FormatF(u.spitze, 8, 1); break;
    case 30056: Value = FormatF(u.summe, 8, 1); break;
    case 30057: Value = FormatF(u.gesamt, 8, 1); break;
    case 30058: Value = u.saugpumpe ? QStringLiteral("Saugpumpe") : QStringLiteral("Unterwasserpumpe"); break;
    case 30059: {
        static const char *const art[] = {"Wohngebäude", "Bürogebäude", "Hotel", "Kaufhaus", "Krankenhaus", "Schule"};
        // The selection counts from 1 and the array from 0, so 3 prints "Hotel". Values outside 1
        // to 6 print nothing.
        if (u.gkfsel >= 1 && u.gkfsel <= 6)
            Value = QString::fromUtf8(art[u.gkfsel - 1]);
        break;
    }
    case 30060: Value = FormatF(u.hhausnetz, 8, 1); break;
    case 30061: Value = FormatF(u.hgeop, 8, 1); break;
    case 30062: Value = FormatF(u.schlauchlaenge, 8, 1); break;
    case 30063: Value = FormatF(u.schlauchvspitze, 8, 3); break;
    case 30064: Value = FormatF(u.armaturvspitze, 8, 3); break;
    case 30065: Value = FormatF(u.hschlauchsonst, 8, 1); break;
    // This value is printed for a suction pump alone; a submersible pump shows the not-applicable
    // text.
    case 30118: Value = u.saugpumpe ? FormatF(u.npsh, 8, 1) : PrintText::EntfaelltText; break;
    // The ratio of peak to sum: 1.2 over 4 gives 0.3. With a sum of 0 a plain "0" is printed
    // instead of dividing.
    case 30119: Value = u.summe > 0 ? FormatF(u.spitze / u.summe, 5, 1) : QStringLiteral("0"); break;
    case 30129: Value = u.saugpumpe ? QStringLiteral("Saugleitung") : QStringLiteral("Druckleitung"); break;
    case 30130:
        Value = u.saugpumpe ? QStringLiteral("Pumpe und minimalem Wasserspiegel") : QStringLiteral("Pumpe und Druckschaltgerät");
        break;
    // The sum of the three values printed singly under 30065, 30063 and 30064: 2.0 + 0.5 + 0.25
    // gives 2.750.
    case 30132: Value = FormatF(u.hschlauchsonst + u.schlauchvspitze + u.armaturvspitze, 8, 3); break;
    case 30133: Value = FormatF(u.MaxStrangHvr, 8, 3); break;
    // Returns instead of breaking, so a Value set by another group is not replaced by the text
    // below.
    default: return;
    }
    // Without a current calculation every filled pump field is replaced, including the descriptive
    // ones such as the kind of pump, so that no old figure is printed. An empty field stays empty.
    if (!Value.isEmpty() && !m_projekt->PumpeBerechnet)
        Value = PrintText::NichtBerechnet;
}
