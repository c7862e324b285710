// The infiltration calculation run without its window.
#include "uVersickerungRun.h"

#include "Utanlage.h"
#include "uCisternoV.h"
#include "uEventClasses.h"
#include "uGruendach.h"
#include "uKOSTABReader.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uRainTabControl.h"
#include "uRigolenV.h"
#include "uSchachtV.h"
#include "uStrassenVersickerung.h"
#include "uSysTools.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"

#include <QFileInfo>

#include <exception>

// The extern declaration in the header is what gives this constant external linkage; a const
// pointer at namespace scope would otherwise be local to this file.
const char *const VersickerungSupportMail = "support@vantorel.de";

namespace {
// Plain ASCII, so fromLatin1 turns it into a QString unchanged when ResultLines puts it under a
// caption.
const char *const Trennlinie = "===========================================";
}

// The checks and Report send their messages through here. Level 3 and above also sets m_error,
// even when no Meldung handler is set; Run reads that flag before the calculation and again after
// it. Levels 0 to 2 inform the user but do not block by themselves.
void TVersickerungRun::Add(const QString &Text, quint8 Level, const QString &Hilfe, const QString &Auswirkung)
{
    if (Level >= 3)
        m_error = true;
    if (Meldung)
        Meldung(Text, Level, Hilfe, Auswirkung);
}

// Works in two modes. Without TableName the list is emptied and refilled from the series Name;
// with TableName it must already hold the steps from CheckHeavyRainTable and is only checked. The
// return value tells whether there are steps, not whether they are complete: gaps lead to a level
// 0 notice and still give true.
bool TVersickerungRun::CheckRainSeries(QStringList &List, const QString &Name, const QString &TableName)
{
    TRainTabControl *rain = m_projekt ? m_projekt->RainTabControl() : nullptr;
    // Clearing comes before the test for the rain control, so a missing project or an empty name
    // ends in the level 3 message below and not in a check of leftover steps.
    if (TableName.isEmpty()) {
        List.clear();
        if (rain && !Name.isEmpty())
            rain->GetSectionValues(Name, List);
    }
    const QString shown = TableName.isEmpty() ? Name : TableName;
    if (List.isEmpty()) {
        Add(QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen."), 3);
        return false;
    }
    bool complete = true;
    for (const QString &line : List) {
        // A "*" line is the separator CheckHeavyRainTable puts ahead of a block of rows. It
        // carries no value and would otherwise mark a complete table as incomplete.
        if (line.trimmed() == QLatin1String("*"))
            continue;
        // The call gets a copy, so the caller's line stays as it is whatever happens to the
        // argument.
        QString step = line;
        const double n = rain ? rain->GetDauerstufenWert(step, 1) : 0;
        // Written as a negation so that NaN counts as missing too, as do 0 and negative values.
        if (!(n > 0))
            complete = false;
    }
    // One notice covers the whole list, however many steps lack a value. Level 0 leaves m_error
    // alone, so the calculation can still go ahead.
    if (!complete)
        Add(QStringLiteral("Unvollständige Starkregenauswertung/Starkniederschlagstabelle \"%1\". Die "
                           "Niederschlagsdaten müssen nachbearbeitet werden. Bitte führen Sie dies durch oder wenden "
                           "Sie sich an ")
                    .arg(shown) +
                QString::fromLatin1(VersickerungSupportMail) + QStringLiteral("."),
            0);
    return true;
}

// Loads the table into the reader's buffer and then collects the rows of the chosen steps. The
// order matters: GetDauerstufenList is asked only after LoadBufferFromRainFile has returned 0.
// When it fails inside the loop, List keeps what was gathered so far, so callers must go by the
// return value.
bool TVersickerungRun::CheckHeavyRainTable(const QString &TableName, const QStringList &Steps, QStringList &List)
{
    List.clear();
    TRainTabControl *rain = m_projekt ? m_projekt->RainTabControl() : nullptr;
    if (!rain || !rain->Reader) {
        Add(QStringLiteral("Starkniederschlagstabelle: ") + GetKOSTABResultText(1), 3);
        return false;
    }
    TKOSTABReader *reader = rain->Reader.get();
    // A missing file is the page's message alone; the reader would first show its own notice.
    if (rain->FileName.trimmed().isEmpty() || !QFileInfo::exists(rain->FileName)) {
        // The log entry names the file and the table, while the message list gets just the general
        // text for code 4.
        EventHandler()->AddEvent(QStringLiteral("TKOSTABReader"),
                                 QStringLiteral("Datei \"%1\" exisitiert nicht. Laden der Tabelle \"%2\" über "
                                                "[LoadBufferFromRainFile] nicht möglich!")
                                     .arg(rain->FileName, TableName),
                                 LOG_ERR);
        Add(QStringLiteral("Starkniederschlagstabelle: ") + GetKOSTABResultText(4), 3);
        return false;
    }
    const int code = reader->LoadBufferFromRainFile(TableName, rain->FileName);
    if (code != 0) {
        // Code 8 adds no message and so leaves m_error unset. The false returned below is what
        // stops the calculation in this case, by way of rainOk in Run.
        if (code == 8) {
            if (OnOpenAssistant)
                OnOpenAssistant();
        } else {
            Add(QStringLiteral("Starkniederschlagstabelle: ") + GetKOSTABResultText(code), 3);
        }
        return false;
    }
    // With no steps the loop below would not run, and the function would report success with an
    // empty list.
    if (Steps.isEmpty()) {
        Add(QStringLiteral("Starkniederschlagstabelle: Es sind keine gültigen Daten vorhanden."), 3);
        return false;
    }
    for (const QString &step : Steps) {
        bool ok = false;
        // The number stands before the first semicolon: "5;abc" gives 5. Text that is no number
        // gives -1, because toInt would return 0 and that could be taken for a real index.
        const int index = step.section(QLatin1Char(';'), 0, 0).trimmed().toInt(&ok);
        // The separator goes in before the rows, so two steps give "*", rows, "*", rows.
        List.append(QStringLiteral("*"));
        if (!reader->GetDauerstufenList(ok ? index : -1, List, false))
            return false;
    }
    return true;
}

// Fills List according to the kind of rain data the system uses. A series is fetched and checked
// in one call; a table is first loaded and then checked in the table mode of CheckRainSeries.
// Other kinds need no list and pass with true. The project is used without a null test, which
// holds because Run has already found an active variant through it.
bool TVersickerungRun::CheckRainData(TCustomVersickerung *System, QStringList &List)
{
    TVersickerungItem *item = m_projekt->AktiveVariante();
    if (!item)
        return false;
    const auto kind = System->GetRDatenTyp();
    if (kind == vrdt_RR) {
        System->RTNLstNam = item->GetRTNLstNam();
        return CheckRainSeries(List, System->RTNLstNam);
    }
    if (kind == vrdt_SNT) {
        const QString table = item->GetSNTabellenName();
        item->SetSNTabellenName(table);
        if (!CheckHeavyRainTable(table, item->GetSNTDauerstufen(), List))
            return false;
        // The empty Name selects nothing here; the table name switches the mode and appears in the
        // message about missing values.
        return CheckRainSeries(List, QString(), table);
    }
    return true;
}

// Passes the messages the system gathered during its calculation on to the editor. A failure
// without any message gets a general level 3 text, so the user is not left without a reason. Since
// Add sets m_error, a level 3 message from the system voids the result in Run even when Ok is
// true.
void TVersickerungRun::Report(TCustomVersickerung *System, bool Ok)
{
    if (!Ok && System->Meldungen.empty()) {
        Add(QStringLiteral("Es ist ein Problem aufgetreten, zu dem es keine weiteren Informationen gibt."), 3,
            QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!"),
            QStringLiteral("Die Ursache ist unbekannt."));
        return;
    }
    // One text carries up to three parts separated by semicolons: message, help and effect. The
    // last part takes the whole rest, so "A;B;C;D" gives A, B and "C;D".
    for (const TMeldung &m : System->Meldungen)
        Add(m.Text.section(QLatin1Char(';'), 0, 0), m.Level, m.Text.section(QLatin1Char(';'), 1, 1),
            m.Text.section(QLatin1Char(';'), 2));
}

// Chooses the calculation by Typ and reports its outcome. The static_casts are not checked at run
// time, so S must be the object that belongs to Typ; Run ensures this by taking it from the page
// with the same number.
bool TVersickerungRun::RunType(int Typ, TCustomVersickerung *S, QStringList &List, bool UseTable)
{
    // Needed by the types that call a calculation method of their own; the others hand UseTable to
    // Berechne. Setting UseTable last means the value passed in is the one in force when the
    // calculation starts.
    auto prepare = [&] {
        S->PrepareCalculation();
        S->UseTable = UseTable;
    };
    bool ok = false;
    switch (Typ) {
    case viFV: case viMV: case viRV: case viRR: case viSV: case viCI: case viVB: case viST: case viSG:
        // The empty last argument is the place where viMR passes its second rain list.
        ok = S->Berechne(true, UseTable, List, {});
        break;
    case viGD: {
        prepare();
        auto *gd = static_cast<TGruendach *>(S);
        ok = UseTable ? gd->BerechneDauerstufen(List) : gd->BerechneSubstratauslastung();
        break;
    }
    case viRS: {
        prepare();
        auto *ed = static_cast<TEinstaudach *>(S);
        ok = UseTable ? ed->BerechneDauerstufen(List) : ed->BerechneEinstauhoehe();
        break;
    }
    case viRH:
        prepare();
        // The result is a number here, and anything other than 0 counts as success.
        ok = static_cast<TRegenRR *>(S)->BerechneRueckhaltung(List) != 0;
        break;
    case viPS:
        prepare();
        ok = static_cast<TPumpschacht *>(S)->BerechneQr();
        break;
    case viMS:
    case viBS:
        prepare();
        ok = static_cast<TCustomStrassenVersickerung *>(S)->BerechneQRinne(List);
        break;
    // This type has two rain selections: List from Run and a second one, rigole, collected here.
    // Failed checks do not leave the branch. They add level 3 messages, and through m_error Run
    // then drops the result even if Berechne succeeds.
    case viMR: {
        auto *mr = static_cast<TMuldenRigolenV *>(S);
        if (mr->GetRDatenTyp() == vrdt_Reinhold)
            Add(QStringLiteral("Diese Bemessung kann nicht mit REINHOLDschen Niederschlagsdaten durchgeführt werden."), 3);
        QStringList rigole;
        const auto kind = mr->GetRDatenTypRigole();
        if (kind == vrdt_RR) {
            CheckRainSeries(rigole, mr->RTNNameRigole);
        } else if (kind == vrdt_SNT) {
            if (CheckHeavyRainTable(mr->SNTabellenNameRigole, mr->SNTDauerstufenRigole, rigole))
                CheckRainSeries(rigole, QString(), mr->SNTabellenNameRigole);
        }
        ok = mr->Berechne(true, UseTable, List, rigole);
        break;
    }
    // Returning before Report means no message appears for such a type; Run just keeps Calculated
    // at false.
    default:
        // The crate type has no calculation in the editor.
        return false;
    }
    Report(S, ok);
    // Comes after Report so that the hint follows the actual messages. Level 1 keeps it from
    // counting as an error.
    if (!ok && UseTable && (Typ == viGD || Typ == viRS))
        Add(QStringLiteral("Bitte prüfen Sie ob der Wert für \"") + m_page->Data.Captions[1] +
                QStringLiteral("\" in den Niederschlagsdaten enthalten ist."),
            1);
    return ok;
}

// Runs the checks, the calculation and the result lines in this order. A failed check does not end
// the run at once, so the user sees the messages of the later checks in the same pass; the
// condition before RunType then decides. The page must have been stored beforehand, with its
// outcome given as PageOk.
TVersickerungRunResult TVersickerungRun::Run(int Typ, bool PageOk)
{
    TVersickerungRunResult result;
    // Sets the flag anew for this run. Without a HasError handler the list counts as free of
    // errors.
    m_error = HasError && HasError();
    TVersickerungItem *item = m_projekt ? m_projekt->AktiveVariante() : nullptr;
    TCustomVersickerung *s = m_page ? m_page->System(Typ) : nullptr;
    if (!item || !s)
        return result;
    // Without an OnProgress handler the run cannot be cancelled. The message has level 2, so a
    // cancelled run is told by Cancelled and not by m_error.
    auto progress = [&](int Step) {
        if (OnProgress && !OnProgress(Step, StepCount)) {
            result.Cancelled = true;
            Add(QStringLiteral("Die Berechnung wurde abgebrochen."), 2);
            return false;
        }
        return true;
    };

    // Kind of rain data allowed for the type.
    result.KindAllowed = s->IsRDatenTypAllowed();
    if (!result.KindAllowed) {
        QString kind;
        // The texts end in a blank because the rest of the sentence is appended directly.
        switch (s->GetRDatenTyp()) {
        case vrdt_Reinhold: kind = QStringLiteral("REINHOLDsche Regendaten "); break;
        case vrdt_RR: kind = QStringLiteral("Regenreihen/Niederschlagsstatistiken "); break;
        case vrdt_SNT: kind = QStringLiteral("Starkniederschlagstabellen "); break;
        default: break;
        }
        Add(kind + QStringLiteral("sind bei der Bemessung von %1 nicht zugelassen.").arg(TypCaption), 3,
            QStringLiteral("Bitte wählen Sie andere Niederschlagsdaten zur Bemessung"));
    }
    // Both limits are allowed: 1.0 and 1.2 pass, 0.9 and 1.25 do not. The message follows only
    // after the rain data check.
    const double fz = item->GetZuschlagsfaktor();
    const bool fzOk = fz >= 1.0 && fz <= 1.2;
    if (!progress(1))
        return result;

    // Rain data.
    const bool table = m_page->UsesTableRainData(Typ);
    QStringList list;
    // Stays true for types that use no table, so they are not held up by a check that does not
    // apply.
    bool rainOk = true;
    if (table)
        rainOk = CheckRainData(s, list);
    if (!fzOk)
        Add(QStringLiteral("Ungültiger Zuschlagsfaktor für eine Bemessung."), 2,
            QStringLiteral("Korrigieren Sie über den Menüpunkt Einstellungen/Berechnungsparameter Karteireiter "
                           "\"Versickerung\" diese Angabe."),
            QStringLiteral("Mit einem Zuschlagsfaktor <= 0 wird das Ergebnis vernimdert."));
    if (!progress(2))
        return result;

    // rainOk and fzOk must be tested beside m_error: code 8 of the table reader adds no message,
    // and the factor message has only level 2, so neither would show in the flag.
    if (PageOk && rainOk && result.KindAllowed && fzOk && !m_error) {
        try {
            const bool ok = RunType(Typ, s, list, table);
            if (!progress(3))
                return result;
            // A design that left an error in the list has no result to print.
            result.Calculated = ok && !m_error;
            if (result.Calculated) {
                result.Lines = ResultLines(Typ);
                if (VernetzungEnabled && StrToFloatSafe(VernetzungText, 0) > 0)
                    result.Lines.append(VernetzungCaption + QStringLiteral("=") + VernetzungText +
                                        QStringLiteral(" ") + QStringLiteral(" l/s"));
            }
        } catch (const std::exception &e) {
            // An exception can still come from ResultLines after Calculated was set to true, so it
            // is taken back here.
            result.Calculated = false;
            Add(QString::fromLocal8Bit(e.what()), 3,
                QStringLiteral("Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit der Hotline in "
                               "Verbindung (siehe auch Menüpunkt \"Hilfe\")."));
        }
    }
    // Stores false as well as true, so a run blocked by a check also clears the project's mark
    // from an earlier calculation.
    m_projekt->VersickerungBerechnet = result.Calculated;
    // The answer no longer stops anything; a cancel at this point sets Cancelled and adds its
    // message, but Calculated stays as it is.
    progress(4);
    return result;
}

// Fetches one result text from the project by its number. VersickStr writes into text and is told
// the variant by its position in the list, with 0 used when there is no active variant.
QString TVersickerungRun::Param(int Typ, int Number)
{
    QString text;
    TVersickerungItem *item = m_projekt->AktiveVariante();
    const int index = item ? m_projekt->VersickerungsItems()->IndexOf(item) : 0;
    m_projekt->VersickStr(Typ, index, text, Number);
    return text;
}

// Builds the list from numbers that Param turns into texts. The order of the numbers is the order
// on display, so moving one moves its line.
QStringList TVersickerungRun::ResultLines(int Typ)
{
    QStringList l;
    TCustomVersickerung *s = m_page->System(Typ);
    if (!s)
        return l;
    const bool table = m_page->UsesTableRainData(Typ);
    auto p = [&](std::initializer_list<int> Numbers) {
        for (int n : Numbers)
            l.append(Param(Typ, n));
    };
    // Picks the pair of rain lines: 8 and 9 with table data, 12 and 13 without.
    auto rain = [&] {
        if (table)
            p({8, 9});
        else
            p({12, 13});
    };
    auto hoehe = [&](TRigolenVBerechnungsart Art) { p({Art == Berechne_Hoehe ? 19 : 20}); };
    switch (Typ) {
    case viFV:
        p({3});
        rain();
        p({43, 6, 5});
        break;
    case viMV:
        p({static_cast<TMuldenV *>(s)->AlternativBerechnung ? 3 : 14, 15, 4, 16});
        rain();
        p({43});
        break;
    case viRV:
    // Both types share the branch and viRR adds one line. With Berechne_Hoehe and table data viRV
    // gives 19, 18, 4, 8, 9, 43 and viRR gives 19, 18, 22, 4, 8, 9, 43.
    case viRR:
        hoehe(static_cast<TRigolenV *>(s)->Berechnungsart);
        p({18});
        if (Typ == viRR)
            p({22});
        p({4});
        rain();
        p({43});
        break;
    case viSV: {
        auto *sv = static_cast<TSchachtV *>(s);
        // With a single shaft there is nothing to divide, so the additional headings and blocks
        // appear only from two shafts on.
        const bool split = sv->SVAlternativGW && sv->Schachtanzahl > 1;
        if (split)
            l.append(QStringLiteral("--- Berechnung nach Norm"));
        l.append((sv->SchachtTypB ? QStringLiteral("Erforderliche Schachttiefe (hRohr+z+hFilter+hSand) = ")
                                  : QStringLiteral("Erforderliche Schachttiefe (hRohr+z) = ")) +
                 FloatToStrF(sv->GetSchachttiefe(), 8, 2) + QStringLiteral(" m"));
        if (sv->SVGWNichtBeruecksichtigen)
            l.append(QStringLiteral("Die erforderliche Grundwassertiefe ist unberücksichtigt = ") +
                     FloatToStrF(sv->Grundwassertiefe, 8, 2) + QStringLiteral(" m"));
        else
            l.append(QStringLiteral("Erforderliche Grundwassertiefe (hRohr+z%1) = ").arg(sv->GetGWAbstandText(QStringLiteral("+"))) +
                     FloatToStrF(sv->Grundwassertiefe, 8, 2) + QStringLiteral(" m"));
        p({25});
        if (split) {
            l << QString() << QStringLiteral("--- Vorgabe Grundwassertiefe, Aufteilung:");
            p({sv->SchachtTypB ? 113 : 112, 115});
            l << QString() << QStringLiteral("--- Details zur Berechnung nach Norm");
        }
        p({26, 3, 5, 4});
        rain();
        p({43});
        if (sv->SchachtTypB)
            p({67});
        if (split) {
            l << QString() << QStringLiteral("--- Überprüfung der Aufteilung, pro Schacht:");
            p({123, 124, 125, 120, 121, 122});
            l << QString() << QStringLiteral("--- Vorgabe Grundwassertiefe, Aufteilung:");
            p({114, 117, 116});
        }
        break;
    }
    case viPS:
        l.append(QStringLiteral("Erforderliche Förderhöhe [H] = ") + QStringLiteral(" >= 3m "));
        p({5});
        break;
    case viCI:
    case viSG:
        l << TypCaption << QString::fromLatin1(Trennlinie);
        hoehe(static_cast<TRigolenV *>(s)->Berechnungsart);
        p({93, 94, 18, 74, 75, 4});
        rain();
        p({43});
        break;
    case viGD:
        p({35});
        rain();
        p({43});
        break;
    case viRS: {
        const int form = static_cast<TEinstaudach *>(s)->AASTyp;
        // Up to form 3 the list starts with 36, and 50 stands before 68; above that 36 is left out
        // and the other two change places.
        if (form <= 3)
            p({36, 50, 68});
        else
            p({68, 50});
        if (table)
            p({4, 8, 9});
        else
            p({12, 13});
        p({43, 6});
        break;
    }
    case viMR: {
        auto *mr = static_cast<TMuldenRigolenV *>(s);
        p({15});
        hoehe(mr->Berechnungsart);
        p({18, 76});
        if (mr->AlternativBerechnung)
            p({69});
        else
            p({14, 51});
        p({16});
        l.append(QStringLiteral("--- Muldenversickerung:"));
        p({4});
        rain();
        p({43});
        l.append(QStringLiteral("--- Rigolenversickerung:"));
        p({40, 37});
        if (m_page->Data.MRVBauform)
            p({22});
        if (m_page->Data.MRUeberlauf)
            p({38});
        // The choice between 42 and 41 depends on the second rain selection of this type, not on
        // table, which describes the first.
        p({39, mr->UsesRigoleTabelle() ? 42 : 41, 44});
        break;
    }
    case viVB:
        p({53, 54, 96, 95, 61, 59, 60, 58, 57, 4});
        rain();
        p({43});
        break;
    case viRH:
        p({65, 66, 63, 64, 8, 4, 9, 43});
        break;
    case viST: {
        auto *st = static_cast<TSorbexTunnel *>(s);
        l << TypCaption << QString::fromLatin1(Trennlinie);
        hoehe(st->Berechnungsart);
        p({18, 92});
        if (st->BeachteKiesbett)
            p({74});
        p({71, 70, 72, 73, 4});
        rain();
        p({43});
        // Number 83 appears in both cases: inside the long block, or alone when the block is left
        // out.
        if (st->BeachteKiesbett) {
            l << QString::fromLatin1(Trennlinie);
            p({91, 90, 78, 79, 77, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89});
        } else {
            p({83});
        }
        break;
    }
    case viMS:
        l << TypCaption << QString::fromLatin1(Trennlinie);
        p({101, 102, 103, 8, 9});
        break;
    case viBS:
        l << TypCaption << QString::fromLatin1(Trennlinie);
        p({101, 109, 111, 110, 8, 9});
        break;
    default:
        break;
    }
    return l;
}
