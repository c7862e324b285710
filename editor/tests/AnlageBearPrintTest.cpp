// Readiness of the editor's pages for printing and the sheets of their reports, worked out by
// hand from the sheet tables.

#include "uAnlageBearPrint.h"
#include "uAnlageBearRules.h"
#include "uCustomVersickerung.h"
#include "uOB5Cls.h"

#include <gtest/gtest.h>

namespace {

class TPrintSectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        m_druck = s->DruckPfad;
        m_sheets = s->Sheets;
        m_ref = s->SheetsRef;
        s->DruckPfad = QStringLiteral("/d/");
        s->SetDefaultSheets(false);
    }
    void TearDown() override
    {
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        s->DruckPfad = m_druck;
        s->Sheets = m_sheets;
        s->SheetsRef = m_ref;
    }
    static const TOB5RegistryInfo &Info() { return *ProgramControl()->RegistryInfo(); }
    // The template files of a resolved list, without the print folder; "?" for an item without one.
    static QString Files(const QString &Resolved)
    {
        QStringList files;
        for (const QString &item : Resolved.split(QLatin1Char(';'))) {
            QString file = item.section(QLatin1Char('|'), 1);
            if (file.startsWith(QLatin1String("/d/")))
                file = file.mid(3);
            files.append(file.isEmpty() ? QStringLiteral("?") : file);
        }
        return files.join(QLatin1Char(' '));
    }

private:
    QString m_druck;
    QStringList m_sheets, m_ref;
};

TEST(PrintReadiness, PerPageAndResultFlag)
{
    struct Case { int Page; bool Sim, Pump, Vers, M153, Ready; };
    const Case cases[] = {
        {pgAllgemein, true, true, true, true, false},
        {pgBedarf, false, false, false, false, true},
        {pgDacher, false, false, false, false, true},
        {pgSpeicher, false, true, true, true, false},
        {pgSpeicher, true, false, false, false, true},
        {pgPumpe, true, false, true, true, false},
        {pgPumpe, false, true, false, false, true},
        {pgOertlich, true, true, false, true, false},
        {pgOertlich, false, false, true, false, true},
        {pgVersickerung, true, true, false, true, false},
        {pgVersickerung, false, false, true, false, true},
        // The assessment page asks the assessment, not the design's result flag.
        {pgM153, false, false, true, false, false},
        {pgM153, false, false, false, true, true},
        {8, true, true, true, true, false},
    };
    for (const Case &c : cases) {
        TPrintReadiness r;
        r.SimulationFinished = c.Sim;
        r.PumpeBerechnet = c.Pump;
        r.VersickerungBerechnet = c.Vers;
        r.M153Fehlerfrei = c.M153;
        EXPECT_EQ(PageReadyForPrint(c.Page, r), c.Ready) << "page " << c.Page;
    }
}

TEST(PrintSections, ClassAndSchematicKeyPerTypeAndOption)
{
    struct Case { const char *Label; TPrintSectionOptions O; const char *Class; const char *Schaubild; };
    auto o = [](int Typ) { TPrintSectionOptions x; x.Typ = Typ; return x; };
    auto with = [](TPrintSectionOptions x, auto Set) { Set(x); return x; };
    const Case cases[] = {
        {"FV", o(viFV), "CLASS_5_viFV_1", "SchaubildFV"},
        {"MV", o(viMV), "CLASS_5_viMV_V", "SchaubildMV"},
        {"MV alt", with(o(viMV), [](auto &x) { x.MVAlternativ = true; }), "CLASS_5_viMV_T", "SchaubildMVA"},
        {"RV", o(viRV), "CLASS_5_viRV_1", "SchaubildRV"},
        {"RR pipe", o(viRR), "CLASS_5_viRR_1", "SchaubildRRRohr"},
        {"RR other", with(o(viRR), [](auto &x) { x.RRQuerschnitt = 1; }), "CLASS_5_viRR_1", "SchaubildRRQuer"},
        {"SV A", o(viSV), "CLASS_5_viSV_A", "SchaubildSVA"},
        {"SV B", with(o(viSV), [](auto &x) { x.SchachtTypB = 1; }), "CLASS_5_viSV_B", "SchaubildSVB"},
        {"PS", o(viPS), "CLASS_5_viPS_1", ""},
        {"CI", o(viCI), "CLASS_5_viCI_1", "SchaubildCI"},
        {"GD", o(viGD), "CLASS_5_viGD_1", ""},
        {"RS", o(viRS), "CLASS_5_viRS_1", ""},
        {"MR", o(viMR), "CLASS_5_viMR_V", "SchaubildMR"},
        {"MR alt", with(o(viMR), [](auto &x) { x.MRAlternativ = true; }), "CLASS_5_viMR_VT", "SchaubildMR"},
        {"MR throttle", with(o(viMR), [](auto &x) { x.MRUeberlauf = true; }), "CLASS_5_viMR_D", "SchaubildMR"},
        {"MR both", with(o(viMR), [](auto &x) { x.MRUeberlauf = x.MRAlternativ = true; }), "CLASS_5_viMR_DT",
         "SchaubildMR"},
        {"MR pipe", with(o(viMR), [](auto &x) { x.MRVBauform = true; x.MRVQuerschnitt = 0; }), "CLASS_5_viMR_V",
         "SchaubildMRRohr"},
        {"MR other", with(o(viMR), [](auto &x) { x.MRVBauform = true; x.MRVQuerschnitt = 1; }), "CLASS_5_viMR_V",
         "SchaubildMRQuer"},
        {"MR neither", with(o(viMR), [](auto &x) { x.MRVBauform = true; x.MRVQuerschnitt = -1; }), "CLASS_5_viMR_V",
         ""},
        {"VB", o(viVB), "CLASS_5_viVB_1", "SchaubildVB"},
        {"RH", o(viRH), "CLASS_5_viRH_1", ""},
        {"SK", o(viSK), "CLASS_5_viSK_1", ""},
        {"ST", o(viST), "CLASS_5_viST_1", "SchaubildST"},
        {"ST gravel", with(o(viST), [](auto &x) { x.DTKiesbett = true; }), "CLASS_5_viST_2", "SchaubildST"},
        {"SG", o(viSG), "CLASS_5_viSG_1", "SchaubildSG"},
        {"SG element", with(o(viSG), [](auto &x) { x.ElementIndex = 2; }), "CLASS_5_viSG_1", "SchaubildCubert"},
        {"MS", o(viMS), "CLASS_5_viMS_1", ""},
        {"BS", o(viBS), "CLASS_5_viBS_1", ""},
        {"no type", o(17), "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrintClassKey(c.O), QString::fromLatin1(c.Class)) << c.Label;
        EXPECT_EQ(SchaubildKey(c.O), QString::fromLatin1(c.Schaubild)) << c.Label;
    }
}

TEST(PrintSections, RainDataKeysByKind)
{
    EXPECT_EQ(RainDataKeys(true, vrdt_RR, true), QStringLiteral("RRTAB;RRGRAPH;"));
    EXPECT_EQ(RainDataKeys(true, vrdt_RR, false), QStringLiteral("RRTAB;"));
    EXPECT_EQ(RainDataKeys(true, vrdt_SNT, true), QStringLiteral("SNTAB;RRTAB;RRGRAPH;"));
    EXPECT_EQ(RainDataKeys(true, vrdt_SNT, false), QStringLiteral("SNTAB;RRTAB;"));
    EXPECT_EQ(RainDataKeys(true, vrdt_Reinhold, true), QString());
    EXPECT_EQ(RainDataKeys(false, vrdt_SNT, true), QString());
    EXPECT_EQ(RigoleRainDataKeys(true, vrdt_RR), QStringLiteral("RRTAB2;RRGRAPH2;"));
    EXPECT_EQ(RigoleRainDataKeys(true, vrdt_SNT), QStringLiteral("SNTAB2;RRTAB2;RRGRAPH2;"));
    EXPECT_EQ(RigoleRainDataKeys(true, vrdt_Automatic), QString());
    EXPECT_EQ(RigoleRainDataKeys(false, vrdt_RR), QString());
}

TEST_F(TPrintSectionsTest, SheetsPerPageAndType)
{
    auto o = [](int Typ) { TPrintSectionOptions x; x.Typ = Typ; return x; };
    auto with = [](TPrintSectionOptions x, auto Set) { Set(x); return x; };
    struct Case { const char *Label; int Page; TPrintSectionOptions O; const char *Files; };
    const TPrintSectionOptions m153 = with(o(viFV), [](auto &x) { x.M153Bemessung = true; });
    const Case cases[] = {
        {"general", pgAllgemein, o(viFV), "Projektinformation.obv"},
        {"demand", pgBedarf, o(viFV), "Verbraucherliste.obv"},
        {"areas", pgDacher, o(viFV), "Auffangflaechen.obv"},
        {"storage", pgSpeicher, o(viFV),
         "Projektinformation.obv Speichersimulation-mit-berlauf.obv Verbraucherliste.obv Auffangflaechen.obv"},
        {"pump", pgPumpe, o(viFV), "Projektinformation.obv Pumpenauslegung.obv Straenge-Entnahmestellen.obv"},
        {"M153 without", pgM153, o(viFV), "Projektinformation.obv"},
        {"M153 with", pgM153, m153, "Projektinformation.obv Auffangflaechen.obv ATVDVWKM153.obv"},
        // The surface type takes no rain sheets even with a rain table.
        {"FV table", pgVersickerung, with(o(viFV), [](auto &x) { x.UsesTableRainData = true; x.RDatenTyp = vrdt_RR; }),
         "Projektinformation.obv Flaechenversickerung.obv Vers-Auffangfl.obv sbFV.obv"},
        {"FV M153", pgOertlich, m153,
         "Projektinformation.obv Flaechenversickerung.obv Vers-Auffangfl.obv sbFV.obv ATVDVWKM153.obv"},
        {"MV Reinhold", pgVersickerung, o(viMV), "Projektinformation.obv Muldenversickerung.obv Vers-Auffangfl.obv sbMV.obv"},
        {"MV alt SNT", pgVersickerung,
         with(o(viMV), [](auto &x) { x.MVAlternativ = true; x.UsesTableRainData = true; x.RDatenTyp = vrdt_SNT; }),
         "Projektinformation.obv MuldenversickerungT.obv Vers-Auffangfl.obv Starkniederschlagstabelle.obv "
         "Regenreihen.obv Versickerungsgrafik1.obv sbMVA.obv"},
        {"SV B RR", pgOertlich,
         with(o(viSV), [](auto &x) { x.SchachtTypB = 1; x.UsesTableRainData = true; x.RDatenTyp = vrdt_RR; }),
         "Projektinformation.obv SchachtversickerungB.obv Vers-Auffangfl.obv Regenreihen.obv "
         "Versickerungsgrafik1.obv sbSVB.obv"},
        {"MR all", pgVersickerung,
         with(o(viMR),
              [](auto &x) {
                  x.MRUeberlauf = x.MRAlternativ = x.MRVBauform = true;
                  x.MRVQuerschnitt = 1;
                  x.UsesTableRainData = true;
                  x.RDatenTyp = vrdt_RR;
                  x.UsesRigoleTabelle = true;
                  x.RigoleRDatenTyp = vrdt_SNT;
                  x.M153Bemessung = true;
              }),
         "Projektinformation.obv Mulden-RigolenversickerungT.obv Vers-Auffangfl.obv Regenreihen.obv "
         "Versickerungsgrafik1.obv Starkniederschlagstabelle2.obv ZweiteRegenreihen.obv Versickerungsgrafik2.obv "
         "sbMRQuer.obv ATVDVWKM153.obv"},
        // Only the swale-trench system prints the trench's rain sheets.
        {"RV trench table", pgVersickerung,
         with(o(viRV), [](auto &x) { x.UsesRigoleTabelle = true; x.RigoleRDatenTyp = vrdt_RR; }),
         "Projektinformation.obv Rigolenversickerung.obv Vers-Auffangfl.obv sbRV.obv"},
        {"RH", pgVersickerung, o(viRH), "Projektinformation.obv Regenrueckhalteraum.obv Vers-Auffangfl.obv"},
        {"ST gravel", pgVersickerung, with(o(viST), [](auto &x) { x.DTKiesbett = true; }),
         "Projektinformation.obv SorbextunnelKiesbett.obv Vers-Auffangfl.obv sbST.obv"},
        {"BS", pgVersickerung, o(viBS), "Projektinformation.obv Bordspitzrinne.obv Vers-Auffangfl.obv"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Files(CollectPrintSections(c.Page, c.O, Info())), QString::fromLatin1(c.Files)) << c.Label;
}

TEST_F(TPrintSectionsTest, CatalogueElementBringsItsOwnSheetsLiterally)
{
    TPrintSectionOptions o;
    o.Typ = viSG;
    o.ElementIndex = 1;
    o.ElementFormular = QStringLiteral("Sickerblock|cubert.OBV;Liste|Vers-Auffangfl.OBV");
    o.UsesTableRainData = true;
    o.RDatenTyp = vrdt_RR;
    EXPECT_EQ(CollectPrintSections(pgVersickerung, o, Info()),
              QStringLiteral("Projektinformation|/d/Projektinformation.obv;"
                             "Sickerblock|cubert.OBV;Liste|Vers-Auffangfl.OBV;"
                             "örtliche Regenreihen|/d/Regenreihen.obv;Grafik 1|/d/Versickerungsgrafik1.obv;"
                             "Schaubild|/d/sbCubert.obv"));
    // Without a list of its own the type's class sheets stay.
    o.ElementFormular = QStringLiteral("  ");
    o.ElementIndex = 0;
    o.UsesTableRainData = false;
    EXPECT_EQ(Files(CollectPrintSections(pgVersickerung, o, Info())),
              QStringLiteral("Projektinformation.obv Sorbexgitterbox.obv Vers-Auffangfl.obv sbSG.obv"));
}

} // namespace
