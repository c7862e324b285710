// DWA-M 153 assessment: load B, passage value D, emission value E and the deficiency flags worked
// by hand, the report text from templates, the treatment entries and the shipped tables.

#include "DesignTestSupport.h"

#include "Utanlage.h"
#include "uATVDVWKM153.h"
#include "uDach.h"
#include "uVersickerungItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds small projects in memory and compares the DWA-M 153 results of a variant with values
// worked by hand. Flaeche adds an area and links it to the active variant; Beispiel uses it twice
// to set up the case B 19 against G 10, which several tests then alter. The tests set fields on
// the variant or its areas and read the results through M153(), with no separate calculation call.
// Report tests pass PrintString a template folder, either the shipped one or a temporary one
// filled by Schreibe. The last two tests need no project: they check the treatment entries and the
// shipped tables.
TDach *Flaeche(TProjekt &P, const QString &Name, int Flache, int F, int FTyp = 0)
{
    TDach *d = P.AddDach();
    d->Bezeichner = Name;
    d->Flache = Flache;
    d->FlaechenbelastungsPunkte = F;
    d->FlaechenbelastungsTyp = FTyp;
    P.AktiveVariante()->LinkDach(d);
    return d;
}

// Two areas of Au 600 m² (F 12) and 400 m² (F 27), air points L 1, water body G 10:
// B = 0.6 * (1 + 12) + 0.4 * (1 + 27) = 7.8 + 11.2 = 19.0 > G.
TVersickerungItem *Beispiel(TProjekt &P)
{
    // The order matters: tests reach these areas by index, "Dach" as Daecher()[0] and "Hof" as
    // Daecher()[1].
    Flaeche(P, QStringLiteral("Dach"), 600, 12, 3);
    Flaeche(P, QStringLiteral("Hof"), 400, 27, 5);
    TVersickerungItem *v = P.AktiveVariante();
    v->LuftTyp = 1;
    v->LuftPunkte = 1;
    v->GewaesserTyp = 12;
    v->GewaesserPunkte = 10;
    return v;
}

// The file is opened without append, so a second call with the same path replaces the template.
// QFile closes on leaving the function, which puts the text on disk before PrintString reads it. A
// failed ASSERT_TRUE ends only this helper; the calling test runs on.
void Schreibe(const QString &Path, const QString &Text)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text.toUtf8());
}

} // namespace

// One treatment of passage value 0.45: D = 0.45, E = 19 * 0.45 = 8.55 <= 10, Dmax = 10 / 19
// = 0.5263 -> "0.53".
TEST(ATVDVWKM153, WorkedExampleWithOneTreatment)
{
    TProjekt p;
    TVersickerungItem *v = Beispiel(p);
    v->BehandlungsText1 = QStringLiteral("D3 Versickerung durch 10 cm bewachsenen Oberboden");
    v->BehandlungsTyp1 = 3;
    v->BehandlungsPunkte1 = 0.45;
    TATVDVWKM153 *m = v->M153();
    ASSERT_TRUE(m);
    // The shares 0.6 and 0.4 have no exact binary form, so the load is compared with a tolerance;
    // G is a whole number and can be compared directly.
    EXPECT_NEAR(m->GetAbflussbelastung(), 19.0, 1e-12);
    EXPECT_DOUBLE_EQ(m->GetGewaesserPunkte(), 10.0);
    EXPECT_TRUE(m->IsBehandlungErforderlich());
    EXPECT_DOUBLE_EQ(m->GetDWert(), 0.45);
    EXPECT_NEAR(m->GetEmissionswert(), 8.55, 1e-12);
    EXPECT_TRUE(m->IsBehandlungAusreichend());
    // Must stop the test on failure, because the next line dereferences the optional, and it is
    // empty when there is no load.
    ASSERT_TRUE(m->GetMaxDWert());
    EXPECT_EQ(FloatToStrFixed(*m->GetMaxDWert(), 2, QLatin1Char('.')), QStringLiteral("0.53"));
    EXPECT_EQ(m->GetFehlerFlags(), 0);
    EXPECT_TRUE(TATVDVWKM153::IsFehlerfrei(m->GetFehlerFlags()));
    EXPECT_TRUE(m->GetFehlerText().isEmpty());
}

// Untreated runoff passes unreduced: D = 1 and E = B, so a load of 19 is never "ausreichend"
// against G 10; the missing treatment is reported. Against G 20 no treatment is needed.
TEST(ATVDVWKM153, NoTreatmentPassesTheLoadUnreduced)
{
    TProjekt p;
    TVersickerungItem *v = Beispiel(p);
    TATVDVWKM153 *m = v->M153();
    EXPECT_FALSE(m->HasBehandlung());
    EXPECT_DOUBLE_EQ(m->GetDWert(), 1.0);
    EXPECT_NEAR(m->GetEmissionswert(), 19.0, 1e-12);
    EXPECT_FALSE(m->IsBehandlungAusreichend());
    // Compared for equality, not masked, so that any further flag would fail the test too.
    EXPECT_EQ(m->GetFehlerFlags(), TATVDVWKM153::FehlerBehandlung);
    EXPECT_EQ(m->GetFehlerText(), QStringLiteral("Behandlungsmaßnahmen\r\n"));
    // This folder yields a full report in ReportFromTheShippedTemplates, so the empty text here
    // comes from the deficiency and not from missing templates.
    EXPECT_TRUE(m->PrintString(QStringLiteral(OB_SOURCE_DATA "/Drucken")).isEmpty());

    // The pointer m was taken before this change. The results below must follow the variant's
    // current fields, so values kept from the first reading would fail here.
    v->GewaesserPunkte = 20;
    EXPECT_FALSE(m->IsBehandlungErforderlich());
    EXPECT_TRUE(m->IsBehandlungAusreichend());
    EXPECT_EQ(m->GetFehlerFlags(), 0);
}

// Treatments in a row multiply: 0.45 * 0.5 * 0.8 = 0.18, E = 19 * 0.18 = 3.42; a third treatment
// without value counts 1 (0.225); a first treatment without value makes D 0 and the missing
// treatment a deficiency (flag 16) when treatment is required.
TEST(ATVDVWKM153, SeveralTreatmentsInARow)
{
    struct Fall
    {
        double P1, P2, P3;
        double D;
        int Flags;
    };
    // The third row has its gap in the middle: 0.45 * 1 * 0.5 = 0.225. In the fourth row D = 0
    // gives E = 0, which is below G, yet the flag is still expected. In the last row D = 1 leaves
    // E = 19 above G 10 with no flag: the flags report a missing treatment, not an insufficient
    // one.
    const Fall faelle[] = {
        {0.45, 0.5, 0.8, 0.18, 0},
        {0.45, 0.5, 0.0, 0.225, 0},
        {0.45, 0.0, 0.5, 0.225, 0},
        {0.0, 0.5, 0.0, 0.0, TATVDVWKM153::FehlerBehandlung},
        {1.0, 1.0, 1.0, 1.0, 0},
    };
    for (const Fall &f : faelle) {
        TProjekt p;
        TVersickerungItem *v = Beispiel(p);
        v->BehandlungsText1 = QStringLiteral("Erste");
        v->BehandlungsPunkte1 = f.P1;
        v->BehandlungsText2 = QStringLiteral("Zweite");
        v->BehandlungsPunkte2 = f.P2;
        // No text is set for the third treatment, yet its value counts: the first row reaches 0.18
        // only with the factor 0.8.
        v->BehandlungsPunkte3 = f.P3;
        TATVDVWKM153 *m = v->M153();
        EXPECT_NEAR(m->GetDWert(), f.D, 1e-12) << f.P1 << " " << f.P2 << " " << f.P3;
        EXPECT_NEAR(m->GetEmissionswert(), 19.0 * f.D, 1e-12);
        EXPECT_EQ(m->GetFehlerFlags(), f.Flags);
    }
}

// B = G needs no treatment; E = G suffices (areas F 19 with L 1: B = 20, D 0.5: E = 10 = G).
TEST(ATVDVWKM153, EqualValuesAtElevenDecimals)
{
    TProjekt p;
    TVersickerungItem *v = Beispiel(p);
    // B is a sum of products of rounded fractions and may miss 19 by a tiny amount. A plain
    // comparison of the doubles could then demand treatment although B equals G.
    v->GewaesserPunkte = 19;
    EXPECT_FALSE(v->M153()->IsBehandlungErforderlich());

    TProjekt q;
    // The areas add up to 1000 m², giving shares 0.333 and 0.667: 0.333 * 20 + 0.667 * 20 = 6.66 +
    // 13.34 = 20. These uneven shares test the limit E = G with rounded operands.
    Flaeche(q, QStringLiteral("A"), 333, 19);
    Flaeche(q, QStringLiteral("B"), 667, 19);
    TVersickerungItem *w = q.AktiveVariante();
    w->LuftPunkte = 1;
    w->GewaesserPunkte = 10;
    w->BehandlungsText1 = QStringLiteral("Filter");
    w->BehandlungsPunkte1 = 0.5;
    EXPECT_NEAR(w->M153()->GetAbflussbelastung(), 20.0, 1e-12);
    EXPECT_TRUE(w->M153()->IsBehandlungErforderlich());
    EXPECT_TRUE(w->M153()->IsBehandlungAusreichend());
}

// Each block builds its own project, so no deficiency carries over. Incomplete input must come
// back as flags combined by OR, with one line of text per flag, and never as an exception.
TEST(ATVDVWKM153, DeficiencyFlagsNeverRaise)
{
    {
        TProjekt p;
        TVersickerungItem *v = Beispiel(p);
        v->GewaesserPunkte = 0;
        // One area without points is enough for the flag; "Dach" keeps its 12.
        p.Daecher()[1]->FlaechenbelastungsPunkte = 0;
        TATVDVWKM153 *m = v->M153();
        // No treatment is entered and B = 0.6 * 13 + 0.4 * 1 = 8.2 exceeds G 0, but the treatment
        // flag is not expected beside the missing water body points.
        EXPECT_EQ(m->GetFehlerFlags(), TATVDVWKM153::FehlerAuffangflaechen | TATVDVWKM153::FehlerGewaesser);
        EXPECT_EQ(m->GetFehlerText(), QStringLiteral("Einflüsse von den Auffangflächen\r\nGewässer\r\n"));
        EXPECT_TRUE(m->PrintString(QStringLiteral(OB_SOURCE_DATA "/Drucken")).isEmpty());
    }
    {
        // A variant without any area: no load, no connected area, and no maximum passage value
        // (instead of an exception).
        TProjekt p;
        TVersickerungItem *v = p.AktiveVariante();
        v->GewaesserPunkte = 10;
        TATVDVWKM153 *m = v->M153();
        EXPECT_DOUBLE_EQ(m->GetAbflussbelastung(), 0.0);
        // Dmax is G / B, which has no value at B = 0; callers must test the optional before using
        // it.
        EXPECT_FALSE(m->GetMaxDWert().has_value());
        EXPECT_EQ(m->GetFehlerFlags(), TATVDVWKM153::FehlerWirksameFlaechen);
        EXPECT_EQ(m->GetFehlerText(), QStringLiteral("Wirksame Auffangflächen\r\n"));
        EXPECT_TRUE(m->PrintString(QStringLiteral(OB_SOURCE_DATA "/Drucken")).isEmpty());
    }
    {
        // Areas without effective area: the load is 0, not an exception.
        TProjekt p;
        TDach *d = Flaeche(p, QStringLiteral("leer"), 0, 12);
        (void)d;
        TATVDVWKM153 *m = p.AktiveVariante()->M153();
        EXPECT_DOUBLE_EQ(m->GetAbflussbelastung(), 0.0);
        EXPECT_FALSE(m->GetMaxDWert().has_value());
        // Masked because this block sets no water body points or treatment, so other flags may be
        // present and are not judged here.
        EXPECT_EQ(m->GetFehlerFlags() & TATVDVWKM153::FehlerAuffangflaechen, TATVDVWKM153::FehlerAuffangflaechen);
    }
    {
        // An area that drains into another variant no longer counts.
        TProjekt p;
        TVersickerungItem *v = Beispiel(p);
        // Changing the area's own field is enough to move it. The share of "Dach" is then taken
        // from the remaining 600 m², so B = 1.0 * (1 + 12) = 13 and not the earlier part of 7.8.
        p.Daecher()[1]->VSystem = 2;
        EXPECT_NEAR(v->M153()->GetAbflussbelastung(), 13.0, 1e-12);
    }
}

TEST(ATVDVWKM153, ReportFromTheShippedTemplates)
{
    TProjekt p;
    TVersickerungItem *v = Beispiel(p);
    v->BehandlungsText1 = QStringLiteral("D3 Versickerung durch 10 cm bewachsenen Oberboden");
    v->BehandlungsTyp1 = 3;
    v->BehandlungsPunkte1 = 0.45;
    const QString text = v->M153()->PrintString(QStringLiteral(OB_SOURCE_DATA "/Drucken"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The pattern finds a line feed preceded by anything but a carriage return, so mixed line ends
    // in the templates or the inserted blocks would show up.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // A bracket left in the text would be a placeholder that was not replaced; none of the names
    // and texts entered here contains one.
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gewässer: Typ G12, Gewässerpunkte G = 10")));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Fläche: Dach\r\n  Au = 0.0600 ha, Flächenanteil fi = 0.60"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Typ F5, F = 27 Punkte"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("fi x (L + F) = 11.20 (gesamt B = 19.00)"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Die Regenwasserbehandlung ist erforderlich: B:19.00 > G:10."))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Typ D3: D3 Versickerung durch 10 cm bewachsenen Oberboden, Durchgangswert D = 0.45"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Dmax = G / B = 0.53"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Emissionswert E = B x D = 8.55"))));
    EXPECT_TRUE(text.contains(Dec(QStringLiteral("Die Behandlungsmaßnahmen sind ausreichend: E:8.55 <= G:10."))));
}

TEST(ATVDVWKM153, ReportPlaceholdersAndTemplates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    // This template is the frame: the area template is repeated at [Abflussbelastung] and the
    // treatment template at [Behandlungen]. The bare line feed must come out as "\r\n", and the
    // unknown placeholder must stay as written.
    Schreibe(folder + "/M153Gesamt.txt", "[gtyp]|[GPUNKTE]|[Abflussbelastung]|[DWert]|[Behandlungen]|[BehandlungAusreichend]\n[Unbekannt]");
    Schreibe(folder + "/M153ARed.txt", "<[NAME]:[LTyp]/[LPunkte]/[DachBel]/[GesamtBel]>");
    Schreibe(folder + "/M153Behandlung.txt", "{[BehandlungText];[BehandlungTyp];[BehandlungPunkte]}");

    TProjekt p;
    TVersickerungItem *v = Beispiel(p);
    v->LuftTyp = 2;
    v->LuftPunkte = 2; // B = 0.6 * 14 + 0.4 * 29 = 20
    // The name looks like a placeholder on purpose. Inserted text must not be searched again, or
    // the area would be printed as "Dach 0.16".
    p.Daecher()[0]->Bezeichner = QStringLiteral("Dach [DWert]");
    v->BehandlungsText1 = QStringLiteral("Mulde");
    v->BehandlungsTyp1 = 2;
    v->BehandlungsPunkte1 = 0.2;
    // The second treatment stays empty: it must produce no block between the other two and counts
    // as 1 in D = 0.2 * 1 * 0.8.
    v->BehandlungsText3 = QStringLiteral("Schacht");
    v->BehandlungsTyp3 = 25;
    v->BehandlungsPunkte3 = 0.8; // D = 0.16, E = 3.2
    const QString text = v->M153()->PrintString(folder);
    // The area values are 0.6 * (2 + 12) = 8.40 and 0.4 * (2 + 27) = 11.60. [GesamtBel] is the
    // final total in both blocks, not a running sum.
    EXPECT_EQ(text, Dec(QStringLiteral("12|10|<Dach [DWert]:2/2/8.40/20.00><Hof:2/2/11.60/20.00>|0.16|"
                                       "{Mulde;2;0.20}{Schacht;25;0.80}|"
                                       "Die Behandlungsmaßnahmen sind ausreichend: E:3.20 <= G:10.\r\n"
                                       "[Unbekannt]\r\n")));

    // Not ausreichend: the rich-text paragraph mark and the request for a further check.
    v->BehandlungsPunkte1 = 0.9;
    // A value of 0 counts as 1 here, so D = 0.9 and E = 20 * 0.9 = 18. An insufficient treatment
    // still gives a report, unlike a deficiency.
    v->BehandlungsPunkte3 = 0;
    EXPECT_TRUE(v->M153()->PrintString(folder).contains(
        Dec(QStringLiteral("nicht ausreichend: E:18.00 > G:10.\\par Eine weitere Prüfung ist erforderlich."))));

    // Without "[BehandlungText]" in its template no treatment block is written.
    Schreibe(folder + "/M153Behandlung.txt", "{[BehandlungTyp]}");
    // The two bars enclose [Behandlungen] in the frame template; with nothing between them, no
    // block was written.
    EXPECT_TRUE(v->M153()->PrintString(folder).contains(QStringLiteral("||Die Behandlungs")));

    // A missing template gives an empty report.
    QFile::remove(folder + "/M153ARed.txt");
    // The other two templates are still there, so a single missing one is enough.
    EXPECT_TRUE(v->M153()->PrintString(folder).isEmpty());
}

TEST(ATVDVWKM153, TreatmentEntries)
{
    // The lines cover both decimal signs, a type that is not a number (read as 0) and a line
    // without any values (points 0).
    const QStringList lines{QStringLiteral("D1 Versickerung durch 30 cm bewachsenen Oberboden;1;0,10"),
                            QStringLiteral("Eigene;x;0.35"), QStringLiteral("Nur Text")};
    const auto e = M153BehandlungEintraege(lines, true);
    // Three lines plus the leading entry for no treatment, requested by true, and the closing
    // entry for individual values.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].Caption, QStringLiteral(" - keine Behandlung - "));
    ASSERT_TRUE(e[0].Behandlung);
    EXPECT_EQ(e[0].Behandlung->Typ, 0);
    EXPECT_DOUBLE_EQ(e[0].Behandlung->Punkte, 1.0);
    EXPECT_EQ(e[1].Caption, QStringLiteral("D1 Versickerung durch 30 cm bewachsenen Oberboden"));
    EXPECT_EQ(e[1].Behandlung->Typ, 1);
    EXPECT_DOUBLE_EQ(e[1].Behandlung->Punkte, 0.10);
    EXPECT_EQ(e[2].Behandlung->Typ, 0);
    EXPECT_DOUBLE_EQ(e[2].Behandlung->Punkte, 0.35);
    EXPECT_DOUBLE_EQ(e[3].Behandlung->Punkte, 0.0);
    EXPECT_EQ(e[4].Caption, QStringLiteral("[Individuelle Maßnahme / Werte, bitte alles ausfüllen]"));
    // The closing entry carries no values, which sets it apart from a treatment with 0 points;
    // check this before dereferencing.
    EXPECT_FALSE(e[4].Behandlung);
    EXPECT_EQ(M153BehandlungEintraege({}, false).size(), 1u);

    struct FakeCombo
    {
        QStringList Captions;
        QList<QVariant> Data;
        void addItem(const QString &C, const QVariant &D) { Captions << C; Data << D; }
    } box;
    FillM153BehandlungCombo(&box, &lines, false);
    ASSERT_EQ(box.Captions.size(), 4);
    EXPECT_DOUBLE_EQ(box.Data[0].value<TM153Behandlung>().Punkte, 0.10);
    EXPECT_FALSE(box.Data[3].isValid());
    // A null target or null list must do nothing. The type is named because it cannot be deduced
    // from nullptr; the count below stays at 4 although true would otherwise add an entry.
    FillM153BehandlungCombo<FakeCombo>(nullptr, &lines, true);
    FillM153BehandlungCombo(&box, nullptr, true);
    EXPECT_EQ(box.Captions.size(), 4);
}

// The shipped point tables: a header line, then "text=designation;code;points;group" with
// readable numbers; the published surface and air points of the guideline.
TEST(ATVDVWKM153, ShippedPointTables)
{
    // The file is read without newline translation and split at "\r\n", so a table saved with bare
    // line feeds would arrive as one line and fail the checks. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    const auto lies = [](const QString &Name) {
        QFile f(QStringLiteral(OB_SOURCE_DATA "/System/de/") + Name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    // Checks every row and returns the points in file order. Reading the fields with value()
    // yields an empty text for a short row, which then fails the number check instead of crashing.
    const auto punkte = [&](const QString &Name) {
        QList<int> list;
        const QStringList lines = lies(Name);
        EXPECT_EQ(lines.value(0), QStringLiteral("Bezeichnung=Typbezeichner;Typcode ohne Buchstabe;Punkte"));
        for (int i = 1; i < lines.size(); ++i) {
            const QString value = lines[i].section(QLatin1Char('='), 1);
            const QStringList t = value.split(QLatin1Char(';'));
            EXPECT_EQ(t.size(), 4) << lines[i].toStdString();
            bool ok1 = false, ok2 = false;
            t.value(1).trimmed().toInt(&ok1);
            list << t.value(2).trimmed().toInt(&ok2);
            EXPECT_TRUE(ok1 && ok2) << lines[i].toStdString();
        }
        return list;
    };
    EXPECT_EQ(punkte(QStringLiteral("afftabelle.dat")), (QList<int>{5, 8, 12, 19, 27, 35, 45}));
    EXPECT_EQ(punkte(QStringLiteral("afltabelle.dat")), (QList<int>{1, 2, 4, 8}));
    EXPECT_TRUE(punkte(QStringLiteral("gwtabelle.dat")).contains(10));

    const auto eintraege = M153BehandlungEintraege(lies(QStringLiteral("M153WAHL.DAT")), false);
    ASSERT_GT(eintraege.size(), 1u);
    // Stops before the last entry, the one for individual values, whose Behandlung is empty and
    // must not be dereferenced.
    for (size_t i = 0; i + 1 < eintraege.size(); ++i) {
        // Unreadable or missing points are read as 0, so this also catches a damaged row; the type
        // check below does the same for the code.
        EXPECT_GT(eintraege[i].Behandlung->Punkte, 0.0) << eintraege[i].Caption.toStdString();
        EXPECT_LE(eintraege[i].Behandlung->Punkte, 1.0);
        EXPECT_GT(eintraege[i].Behandlung->Typ, 0);
    }
}
