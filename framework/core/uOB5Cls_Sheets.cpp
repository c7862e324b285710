// Print sheet tables: which print templates make up the report of each part of a project.

#include "uOB5Cls.h"

namespace {

// Each row reads key=caption;template. Readers take the first row of a key, so a key listed twice
// would hide its later row.
QStringList BuildDefaultSheets()
{
    // A caption may not hold a semicolon, because GetSheets cuts caption and template at the first
    // one. Two keys may share a template and differ in caption alone, as MuldenRigolenV and
    // MuldenRigolenVD do with Mulden-Rigolenversickerung.obv.
    QStringList rows{
        QStringLiteral("RGrafik=Niederschlagsgrafik;Grafik-Niederschlagsgang.obv"),
        QStringLiteral("SpVhGrafik=Grafik zum Speicherverhalten;Grafik-Speicherverh-Niederschl.obv"),
        QStringLiteral("Simulation=Simulationsergebnisse mit Überlaufsnachweis;Speichersimulation-mit-berlauf.obv"),
        QStringLiteral("SimulationV=Speichervergleichsgrafik;Grafik-Speicheroptimierung.obv"),
        QStringLiteral("Pumpe=Pumpenauslegungsergebnisse;Pumpenauslegung.obv"),
        QStringLiteral("FlaechenV=Flächenversickerung;Flaechenversickerung.obv"),
        QStringLiteral("FlaechenVG=Flächenversickerungsgrafik;Grafik-Flaechenversickerung.obv"),
        QStringLiteral("MuldenV=Muldenversickerung Muldentiefe;Muldenversickerung.obv"),
        QStringLiteral("MuldenVT=Muldenversickerung Versickerungsfläche;MuldenversickerungT.obv"),
        QStringLiteral("MuldenVD=Muldenversickerungsgrafik;Grafik-Muldenversickerung.obv"),
        QStringLiteral("RigolenV=Rigolenversickerung;Rigolenversickerung.obv"),
        QStringLiteral("RigolenVG=Rigolenversickerungsgrafik;Grafik-Rigolenversickerung.obv"),
        QStringLiteral("RRigolenV=Rohrversickerung;Rohrversickerung.obv"),
        QStringLiteral("RRigolenVG=Rohrversickerungsgrafik;Grafik-Rohrversickerung.obv"),
        QStringLiteral("SchachtV=Schachtversickerung;Schachtversickerung.obv"),
        QStringLiteral("SchachtVB=Schachtversickerung Typ B;SchachtversickerungB.obv"),
        QStringLiteral("Pumpschacht=Pumpschacht;Pumpschacht.obv"),
        QStringLiteral("Angebot=Komponentenliste für Angebotsassistent;Angebot-Artikeleinzelblatt.obv"),
        QStringLiteral("SORBEX=Velmaro-Versickerungssystem;Velmaro-Vers-System.obv"),
        QStringLiteral("Grundach=Gründachretention;Gruendach.obv"),
        QStringLiteral("Reruecksp=Regenrückhaltespeicher;Regenrückhaltespeicher.obv"),
        QStringLiteral("Verbraucher=Verbraucherliste;Verbraucherliste.obv"),
        QStringLiteral("Auffangflachen=Auffangflächenliste;Auffangflaechen.obv"),
        QStringLiteral("Vers-Auffangflachen=Versickerung/Auffangflächenliste;Vers-Auffangfl.obv"),
        QStringLiteral("StrangEntnahme=Stränge/Entnahmestellen;Straenge-Entnahmestellen.obv"),
        QStringLiteral("RRTAB=örtliche Regenreihen;Regenreihen.obv"),
        QStringLiteral("RRTAB2=zweite örtliche Regenreihen;ZweiteRegenreihen.obv"),
        QStringLiteral("SNTAB=Starkniederschlagstabelle;Starkniederschlagstabelle.obv"),
        QStringLiteral("SNTAB2=Starkniederschlagstabelle, Rigole;Starkniederschlagstabelle2.obv"),
        QStringLiteral("MuldenRigolenV=Mulden-Rigolenversickerung;Mulden-Rigolenversickerung.obv"),
        QStringLiteral("MuldenRigolenVD=Mulden-Rigolenvers. mit Drosselabfluss;Mulden-Rigolenversickerung.obv"),
        QStringLiteral("MuldenRigolenVT=Mulden-Rigolenversickerung Vers.-Fläche;Mulden-RigolenversickerungT.obv"),
        QStringLiteral("MuldenRigolenVDT=Mulden-Rigolenvers. mit Drosselabfluss Vers.-Fläche;Mulden-RigolenversickerungT.obv"),
        QStringLiteral("VersBecken=Versickerungsbecken;VersBecken.obv"),
        QStringLiteral("SORBEXTUNNEL=Sorbex-Tunnel;Sorbextunnel.obv"),
        QStringLiteral("SORBEXKASTEN=Sorbex-Kasten;Sorbexkasten.obv"),
        QStringLiteral("SORBEXGITTERBOX=Sorbex-Gitterbox;Sorbexgitterbox.obv"),
        QStringLiteral("ATVDVWKM153=Bewertung nach DWA-M 153;ATVDVWKM153.obv"),
        QStringLiteral("RRGRAPH=Grafik 1;Versickerungsgrafik1.obv"),
        QStringLiteral("RRGRAPH2=Grafik 2;Versickerungsgrafik2.obv"),
        QStringLiteral("SORBEXTUNNEL2=Sorbex-Tunnel im Kiesbett;SorbextunnelKiesbett.obv"),
        QStringLiteral("MuldenrinneStrassenmulde=Muldenrinne oder Strassenmulde;MuldenrinneStrassenmulde.obv"),
        QStringLiteral("Bordspitzrinne=Bord- oder Spitzrinne;Bordspitzrinne.obv"),
        QStringLiteral("Ueberflutnw18=Überflutungsnachweis;Ueberflutnw18.obv"),
        QStringLiteral("Ueberflutnw19=Überflutungsnachweis;Ueberflutnw19.obv"),
        QStringLiteral("Rohrabfluss=Rohrabflussberechnung;Rohrabfluss.obv"),
        QStringLiteral("Rinnenabfluss=Rinnenabflussberechnung;Rinnenabfluss.obv"),
        QStringLiteral("Schaubild=Bewertung nach DWA-M 153;ATVDVWKM153.obv"),
        QStringLiteral("Projektinformation=Projektinformation;Projektinformation.obv"),
        // The retention space's class names this key; without a row of its own its report printed
        // an empty sheet in place of its design.
        QStringLiteral("RegenRR=Regenrückhalteraum;Regenrueckhalteraum.obv"),
    };
    // The explanatory pictures of the system types: "Schaubild" + code, template "sb" + code.
    const char *const codes[] = {"FV", "MV", "MVA", "RV", "RRRohr", "RRQuer", "SVA", "SVB",
                                 "VB", "MR", "MRRohr", "MRQuer", "PS", "CI", "GD", "RS",
                                 "RH", "SK", "ST", "SG", "CuBert", "MS", "BS"};
    // The code "FV" gives the row "SchaubildFV=Schaubild;sbFV.obv".
    for (const char *code : codes) {
        const QString c = QString::fromLatin1(code);
        // The template for this code is spelled with a small b while the key keeps the capital,
        // which matters on file systems that tell upper from lower case.
        const QString file = c == QLatin1String("CuBert") ? QStringLiteral("sbCubert.obv")
                                                           : QStringLiteral("sb") + c + QStringLiteral(".obv");
        rows.append(QStringLiteral("Schaubild") + c + QStringLiteral("=Schaubild;") + file);
    }
    return rows;
}

// The value of the first line of Key (any case); Found tells whether there is one.
QString ValueOf(const QStringList &List, const QString &Key, bool *Found = nullptr)
{
    // The first match wins and ends the search, so a second line with the same key has no effect.
    for (const QString &line : List) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // A line without "=" is taken as a bare key. It counts as found and has an empty value.
        const QString name = eq < 0 ? line : line.left(eq);
        if (SameTextAscii(name, Key)) {
            if (Found)
                *Found = true;
            // Only the first "=" separates key and value; further ones stay part of the value.
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    if (Found)
        *Found = false;
    // An unknown key and a key with an empty value both give an empty text. A caller that must
    // tell them apart passes Found, as MergeRows does.
    return QString();
}

// Fills the gaps of a table and leaves what is already there. A missing key is appended with its
// default row, a key with a blank value gets the default value, and a key with other content is
// kept. The table line "Pumpe=" becomes "Pumpe=Pumpenauslegungsergebnisse;Pumpenauslegung.obv",
// while "Pumpe=Eigener Titel;x.obv" stays as it is.
void MergeRows(QStringList &Table, const QStringList &Defaults)
{
    for (const QString &row : Defaults) {
        // The default rows must contain "=". The key and the value copied below are both cut at
        // this position.
        const int eq = int(row.indexOf(QLatin1Char('=')));
        const QString key = row.left(eq);
        bool found = false;
        const QString value = ValueOf(Table, key, &found);
        if (!found) {
            // New rows go to the end, so the order of the existing rows does not change.
            Table.append(row);
        } else if (value.trimmed().isEmpty()) {
            // The search stops at the first line of the key, which is the same line ValueOf reads.
            // A later duplicate is left alone, since lookups do not reach it.
            for (QString &line : Table) {
                const int e = int(line.indexOf(QLatin1Char('=')));
                if (SameTextAscii(e < 0 ? line : line.left(e), key)) {
                    // The key keeps the spelling it has in the table, and a bare key gains its "="
                    // here.
                    line = (e < 0 ? line : line.left(e)) + QLatin1Char('=') + row.mid(eq + 1);
                    break;
                }
            }
        }
    }
}

} // namespace

// The list is built on the first call and then shared, so the returned reference stays valid for
// the rest of the run.
const QStringList &TOB5RegistryInfo::DefaultSheets()
{
    static const QStringList rows = BuildDefaultSheets();
    return rows;
}

// Maps the key of a project part to the sheet keys of its report, separated by semicolons and in
// printing order. "CLASS_3" names three sheets: Simulation, then Verbraucher, then Auffangflachen.
const QStringList &TOB5RegistryInfo::DefaultSheetsRef()
{
    // Each name on the right needs a row in BuildDefaultSheets, matched without regard to case. A
    // name without a row yields an item that has neither caption nor template.
    static const QStringList rows{
        QStringLiteral("CLASS_0=Projektinformation"),
        QStringLiteral("CLASS_1=Verbraucher"),
        QStringLiteral("CLASS_2=Auffangflachen"),
        QStringLiteral("CLASS_3=Simulation;Verbraucher;Auffangflachen"),
        QStringLiteral("CLASS_4=Pumpe;StrangEntnahme"),
        QStringLiteral("CLASS_5_viFV_1=FlaechenV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMV_T=MuldenVT;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMV_V=MuldenV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viRV_1=RigolenV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viRR_1=RRigolenV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viSV_A=SchachtV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viSV_B=SchachtVB;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viPS_1=Pumpschacht;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viCI_1=SORBEX;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viGD_1=Grundach;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viRS_1=Reruecksp;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMR_DT=MuldenRigolenVDT;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMR_D=MuldenRigolenVD;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMR_VT=MuldenRigolenVT;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMR_V=MuldenRigolenV;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viVB_1=VersBecken;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viRH_1=RegenRR;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viST_1=SORBEXTUNNEL;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viST_2=SORBEXTUNNEL2;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viSK_1=SORBEXKASTEN;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viSG_1=SORBEXGITTERBOX;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viMS_1=MuldenrinneStrassenmulde;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viBS_1=Bordspitzrinne;Vers-Auffangflachen"),
        QStringLiteral("CLASS_5_viUN_1=Ueberflutnw18"),
        QStringLiteral("CLASS_5_viUN_2=Ueberflutnw19"),
        QStringLiteral("CLASS_5_viRO_1=Rohrabfluss"),
        QStringLiteral("CLASS_5_viRI_2=Rinnenabfluss"),
    };
    return rows;
}

// With MergeOnly false both tables go back to their defaults. With MergeOnly true just Sheets is
// completed, and SheetsRef needs its own call of SetDefaultSheetsRef(true).
void TOB5RegistryInfo::SetDefaultSheets(bool MergeOnly)
{
    if (!MergeOnly) {
        Sheets.clear();
        // The class table is reset together with the sheets because its lists name keys of that
        // table.
        SetDefaultSheetsRef(false);
        // The assignment shares data with the cached defaults until one side changes. A later
        // merge into Sheets therefore does not alter the static list.
        Sheets = DefaultSheets();
        return;
    }
    MergeRows(Sheets, DefaultSheets());
}

// Acts on the class table alone, so a merge here keeps sheet lists that were changed and adds
// classes that are missing.
void TOB5RegistryInfo::SetDefaultSheetsRef(bool MergeOnly)
{
    if (!MergeOnly) {
        SheetsRef = DefaultSheetsRef();
        return;
    }
    MergeRows(SheetsRef, DefaultSheetsRef());
}

// Turns a semicolon list of sheet keys into "caption|path" items, again joined by semicolons. With
// DruckPfad "p/" the keys "Pumpe;StrangEntnahme" give
// "Pumpenauslegungsergebnisse|p/Pumpenauslegung.obv;Stränge/Entnahmestellen|p/Straenge-Entnahmestellen.obv".
QString TOB5RegistryInfo::GetSheets(const QString &SheetKeys) const
{
    // DruckPfad is set directly before the file name, so it has to bring its own trailing
    // separator. A value without a semicolon is all caption, and the item then ends with the bare
    // folder.
    const auto item = [&](const QString &Key) {
        const QString value = ValueOf(Sheets, Key.trimmed());
        const int semi = int(value.indexOf(QLatin1Char(';')));
        const QString caption = semi < 0 ? value : value.left(semi);
        const QString file = semi < 0 ? QString() : value.mid(semi + 1);
        return caption + QLatin1Char('|') + DruckPfad + file;
    };
    // A single key, even an empty one, still gives one item. An empty key that matches no row
    // results in "|" followed by DruckPfad, not in an empty text.
    if (!SheetKeys.contains(QLatin1Char(';')))
        return item(SheetKeys);
    QStringList items;
    QString rest = SheetKeys;
    // The loop ends once the rest is blank, so "A;" gives one item. An empty place in the middle
    // counts: "A;;B" gives three items, the second without a caption.
    while (!rest.trimmed().isEmpty()) {
        const int semi = int(rest.indexOf(QLatin1Char(';')));
        const QString key = semi < 0 ? rest : rest.left(semi);
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
        items.append(item(key));
    }
    return items.join(QLatin1Char(';'));
}

// Goes from class key to sheet keys to printable items in two lookups. An unknown class passes an
// empty list on to GetSheets, so the result is not empty and cannot serve as a test for a known
// class.
QString TOB5RegistryInfo::GetSheetsForClass(const QString &ClassKey) const
{
    return GetSheets(ValueOf(SheetsRef, ClassKey));
}
