// Catchment areas, consumers, the project's sums and the infiltration variants.

#include "Utanlage.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uFlachenV.h"
#include "uMuldenV.h"
#include "uSafeMath.h"
#include "uSchachtV.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"

#include <QBuffer>
#include <QDate>

#include <gtest/gtest.h>

// With rain in mm and area in m² the yield comes out in litres. Beiwert and Filter are
// percentages, so 80 and 90 enter the product as 0.8 and 0.9.
TEST(Dach, YieldOfAConnectedArea)
{
    TDach d;
    d.Anschluss = true;
    d.Flache = 100;
    d.Beiwert = 80;
    d.Filter = 90;
    EXPECT_NEAR(d.GetErtrag(0, 10), 720, 1e-9); // 100 * 0.8 * 0.9 * 10
    // A retention depth takes the place of the runoff coefficient instead of adding to it. Both
    // formulas give 720 here because 10 * 0.8 and 10 - 2 are both 8; applying the two together
    // would give 576.
    d.Retention = 2;
    EXPECT_NEAR(d.GetErtrag(0, 10), 720, 1e-9); // (10 - 2) * 100 * 0.9
    EXPECT_EQ(d.GetErtrag(0, 1), 0);           // negative volume gives 0
    EXPECT_EQ(d.GetErtrag(2, 10), 0);
}

// Anschluss stays unset. It decides about the yield alone: the effective area is still 100 * 0.8 *
// 0.9 = 72 m², or 72 / 10000 ha, and the share and load figures build on it.
TEST(Dach, AreaNotConnectedYieldsNothingButKeepsItsEffectiveArea)
{
    TDach d;
    d.Flache = 100;
    d.Beiwert = 80;
    d.Filter = 90;
    EXPECT_EQ(d.GetErtrag(0, 10), 0);
    EXPECT_NEAR(d.GetAu(), 72, 1e-9);
    EXPECT_NEAR(d.GetAuHa(), 0.0072, 1e-12);
    EXPECT_NEAR(d.GetFlaechenanteil(144), 0.5, 1e-12);
    // A total of 0 has no share, so the division is reported as an exception and not returned as 0
    // or infinity.
    EXPECT_THROW(d.GetFlaechenanteil(0), EMathError);
    d.FlaechenbelastungsPunkte = 10;
    EXPECT_TRUE(d.HasBelastung());
    // The area's 10 points are added to the 5 passed in and weighted by its share of the total: (5
    // + 10) * 72 / 144 = 7.5.
    EXPECT_NEAR(d.GetBelastungsbeitrag(5, 144), 7.5, 1e-12);
}

// A coefficient of 0.8 is written as it stands and becomes 80 on loading, so code that works on a
// loaded area can rely on percent.
TEST(Dach, FractionCoefficientOfOlderFilesAndLinkNumbersAreRestored)
{
    TDach d;
    d.Beiwert = 0.8;
    d.AddAbflussUID(12);
    d.AddAbflussUID(3);
    // Adding 12 a second time changes nothing. The text keeps the order of insertion, with a line
    // break after the last number too.
    d.AddAbflussUID(12);
    EXPECT_EQ(d.GetAbflussUIDs(), QStringLiteral("12\r\n3\r\n"));
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    ASSERT_TRUE(d.SaveToStream(b).Ok);
    // Writing leaves the buffer at its end; without going back to 0 the load would find no data.
    b.seek(0);
    TDach e;
    ASSERT_TRUE(e.LoadFromStream(b).Ok);
    EXPECT_DOUBLE_EQ(e.Beiwert, 80);
    EXPECT_TRUE(e.HasAbflussUID(3));
    EXPECT_TRUE(e.HasAbflussUID(12));
    EXPECT_EQ(e.AbflussUIDList().size(), 2);
}

// A filter value of 0 is shown as undefined, not as 0 %, and so is the retention that was never
// set. The leading blanks belong to the texts.
TEST(Dach, ListTexts)
{
    TDach d;
    d.Flache = 120;
    d.Bezeichner = QStringLiteral("Dach Nord");
    d.Beiwert = 90;
    d.Filter = 0;
    const auto t = d.GetListTexts();
    EXPECT_EQ(t.Flaeche, QStringLiteral("120"));
    EXPECT_EQ(t.Retention, QStringLiteral(" undefiniert"));
    EXPECT_EQ(t.Filter, QStringLiteral(" undefiniert"));
    EXPECT_TRUE(t.Beiwert.startsWith(QStringLiteral(" 90")));
    EXPECT_TRUE(t.Beiwert.endsWith(QStringLiteral("%")));
}

namespace {
// 1960 is a leap year, yet the period test below expects 1 March as day 60. The consumer therefore
// has to place dates in a 365-day year, whatever year they carry.
double Datum(int Tag, int Monat)
{
    return DateToDayNumber(QDate(1960, Monat, Tag));
}
} // namespace

TEST(Verbraucher, NoPersonsNoDemand)
{
    TVerbraucher v;
    v.Anschluss = true;
    v.SetBedarf(50);
    v.SetProgramm(3);
    // Programme 3 fills just the last two weekdays; 0 then spreads the 50 over all seven, so day
    // 10 has demand whatever weekday it falls on. What keeps the first result at 0 is the number
    // of persons.
    v.SetProgramm(0);
    EXPECT_EQ(v.GetTagesbedarf(10, false, 0), 0);
    v.Personen = 2;
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(10, false, 0), 100);
}

// Index 0 of the weekday table is Monday, while day 1 of the year is a Tuesday. Day 1 thus reads
// index 1 (20) and day 7 reads index 0 (10), which matches day % 7.
TEST(Verbraucher, WeekdaysRunFromDayOneAsTuesday)
{
    TVerbraucher v;
    v.Anschluss = true;
    v.Personen = 1;
    for (int i = 0; i < 7; ++i)
        v.SetWochentag(i, 10 * (i + 1));
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(1, false, 0), 20); // Dienst
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(7, false, 0), 10); // Montag
    // A consumer marked as a yield delivers water, so the same amount comes back with a negative
    // sign.
    v.IsErtrag = true;
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(1, false, 0), -20);
}

TEST(Verbraucher, ProgrammesSetTheWeekdays)
{
    struct Case
    {
        int Programm;
        std::array<double, 7> Tage;
    };
    // From Monday on: 1 covers five days, 2 adds Saturday, 3 is the weekend, 0 the whole week. One
    // consumer runs through the cases in turn, so a programme must also clear days that the
    // previous one had filled.
    const Case cases[] = {{1, {5, 5, 5, 5, 5, 0, 0}}, {2, {5, 5, 5, 5, 5, 5, 0}}, {3, {0, 0, 0, 0, 0, 5, 5}}, {0, {5, 5, 5, 5, 5, 5, 5}}};
    TVerbraucher v;
    v.SetBedarf(5);
    for (const Case &c : cases) {
        v.SetProgramm(c.Programm);
        EXPECT_EQ(v.Wochentag, c.Tage) << c.Programm;
    }
    // Another value leaves the weekdays.
    v.SetProgramm(7);
    // Programme 0 ran last, so its full week is what has to survive; the number 7 itself is still
    // stored.
    EXPECT_EQ(v.Wochentag, cases[3].Tage);
    EXPECT_EQ(v.Programm, 7);
}

TEST(Verbraucher, PeriodsIncludeAndExclude)
{
    TVerbraucher v;
    v.Anschluss = true;
    v.Personen = 1;
    v.SetBedarf(1);
    v.SetProgramm(1);
    v.SetProgramm(0);
    v.SetVon(0, Datum(1, 3));
    v.SetBis(0, Datum(31, 10));
    // Period 0 takes effect without being switched on; period 1 has to be activated first.
    v.SetAktiv(1, true);
    v.SetExclude(1, true);
    v.SetVon(1, Datum(1, 6));
    v.SetBis(1, Datum(30, 6));
    ASSERT_TRUE(v.UpdateActiveDays());
    for (int d = 1; d <= 365; ++d) {
        // In a 365-day year the including period runs from day 60 to 304, and June, days 152 to
        // 181, is cut out of it. Both end days belong to their period, hence demand on 151 and
        // again from 182.
        const bool demand = (d >= 60 && d <= 151) || (d >= 182 && d <= 304);
        EXPECT_EQ(v.IsActiveOnDay(d) == 1, demand) << d;
    }
    // Swapped: the including period comes after the excluding one and conflicts with it.
    TVerbraucher w;
    w.SetVon(0, Datum(1, 6));
    w.SetBis(0, Datum(30, 6));
    w.SetExclude(0, true);
    w.SetAktiv(1, true);
    w.SetVon(1, Datum(1, 3));
    w.SetBis(1, Datum(31, 10));
    EXPECT_FALSE(w.UpdateActiveDays());
    // A period that ends before it begins.
    TVerbraucher x;
    x.SetVon(0, Datum(1, 10));
    x.SetBis(0, Datum(1, 3));
    EXPECT_FALSE(x.UpdateActiveDays());
}

TEST(Verbraucher, IrrigationDependsOnRain)
{
    TVerbraucher v;
    v.Anschluss = true;
    v.Personen = 1;
    v.IsGbw = true;
    v.GbwQM = 50;
    for (int i = 0; i < 7; ++i)
        v.SetWochentag(i, 200);
    // Rain on the irrigated area is deducted from the weekday amount. At 5 mm that would be 200 -
    // 50 * 5 = -50, which is held at 0. The flag in the second argument suppresses the demand
    // altogether.
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(3, false, 2), 100); // 200 - 50 * 2
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(3, true, 2), 0);
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(3, false, 5), 0);
    // With IsGH set neither the rain nor the flag counts, and the full 200 remain.
    v.IsGH = true;
    EXPECT_DOUBLE_EQ(v.GetTagesbedarf(3, true, 2), 200);
    // Annual depth: the daily depth follows it.
    v.GbwUseIndex = 1;
    // 730 / 365 = 2 litres per m² and day; on 50 m² that makes the 100 litres expected below.
    v.SetLiterPQMJahr(730);
    EXPECT_DOUBLE_EQ(v.LiterPQM, 2);
    v.LiterPQM = 2;
    EXPECT_DOUBLE_EQ(v.GetBedarf(), 100);
}

TEST(Verbraucher, ListTexts)
{
    TVerbraucher v;
    v.Anschluss = true;
    v.Personen = 2;
    v.Bezeichner = QStringLiteral("WC");
    v.SetBedarf(24);
    v.SetProgramm(1);
    const auto t = v.GetListTexts();
    EXPECT_EQ(t.Taeglich, QStringLiteral("~ 48 Liter"));
    // 365 days are 52 weeks and one day: 52 * 5 = 260 working days, plus day 365, which is a
    // Tuesday like day 1.
    EXPECT_EQ(t.Tage, QStringLiteral("261 d"));
    // 261 * 48 = 12528 litres, or 12.528 m³. The separator depends on the locale, so the text is
    // checked on both sides of it.
    EXPECT_TRUE(t.Jaehrlich.startsWith(QStringLiteral("~ 12")));
    EXPECT_TRUE(t.Jaehrlich.endsWith(QStringLiteral("528 m³")));
    TVerbraucher leer;
    EXPECT_EQ(leer.GetListTexts().Taeglich, QStringLiteral("0 Liter"));
}

TEST(Projekt, SumsOverAreasAndConsumers)
{
    TProjekt p;
    TDach *a = p.AddDach();
    a->Flache = 100;
    a->Anschluss = true;
    a->Beiwert = 50;
    a->VSystem = 1;
    TDach *b = p.AddDach();
    b->Flache = 40;
    // The argument true includes areas that are not connected. Area b keeps its initial
    // coefficient and filter, with which its 40 m² count in full, giving an effective sum of 50 +
    // 40 = 90.
    EXPECT_EQ(p.GetDachflaechenSumme(true), 140);
    EXPECT_EQ(p.GetDachflaechenSumme(false), 100);
    EXPECT_EQ(p.GetAuSumme(true), 90);
    EXPECT_EQ(p.GetAuSumme(false), 50);
    EXPECT_EQ(p.GetDachflaechenSummeVSystem1(), 100);
    TVerbraucher *v = p.AddVerbraucher();
    v->Anschluss = true;
    v->Personen = 3;
    v->SetBedarf(10);
    v->SetProgramm(1);
    v->SetProgramm(0);
    EXPECT_EQ(p.GetTagesbedarf(5), 30);
    EXPECT_EQ(p.GetJahresbedarf(), 365 * 30);
    EXPECT_EQ(p.CountActiveConsumers(5), 1);
    p.BerechneDachErtraege();
    // Area a: mean of 0.5 * 100 * r for r = 1..10 = 275; b is not connected.
    ASSERT_EQ(p.DachErtraege.size(), 3);
    EXPECT_EQ(StrToFloatSafe(p.DachErtraege[0], -1), 275);
    TProjekt leer;
    leer.BerechneDachErtraege();
    // The list holds one entry more than there are areas: three for the two above, and a single 0
    // for a project without any.
    EXPECT_EQ(leer.DachErtraege.size(), 1);
    EXPECT_EQ(StrToFloatSafe(leer.DachErtraege[0], -1), 0);
}

TEST(Varianten, AnAreaDrainsIntoOneVariantOnly)
{
    TProjekt p;
    TVersickerungsItems *items = p.VersickerungsItems();
    // A new project already owns one variant, so the added one is the second. VSystem counts from
    // 1, hence 1 for item 0 and 2 for v2.
    TVersickerungItem *v1 = items->GetItem(0);
    TVersickerungItem *v2 = items->AddItem();
    TDach *d = p.AddDach();
    d->Flache = 200;
    items->AssignDach(d, v1);
    EXPECT_EQ(d->VSystem, 1);
    items->AssignDach(d, v2);
    EXPECT_EQ(d->VSystem, 2);
    EXPECT_TRUE(v2->HasDach(d));
    EXPECT_FALSE(v1->HasDach(d));
    EXPECT_DOUBLE_EQ(v2->GetSharedParam(0), 200);
    EXPECT_DOUBLE_EQ(v2->System(viMV)->GetAred(), 200);
    EXPECT_DOUBLE_EQ(v2->System(viMV)->GetAGesamt(), 200);
    // An area whose VSystem was pointed elsewhere is unlinked and not counted.
    d->VSystem = 1;
    // The sum is read before the link is tested: the area no longer names v2 in VSystem, so it
    // adds nothing and is dropped from the variant.
    EXPECT_DOUBLE_EQ(v2->GetSharedParam(0), 0);
    EXPECT_FALSE(v2->HasDach(d));
    // A destroyed area leaves its variant.
    items->AssignDach(d, v1);
    // The area is deleted while still assigned to v1, whose list must not keep the pointer. d is
    // invalid from here on.
    p.DeleteDach(d);
    EXPECT_TRUE(v1->Daecher().empty());
}

TEST(Varianten, SharedValuesWriteThroughIntoEverySystem)
{
    TProjekt p;
    TVersickerungItem *v = p.VersickerungsItems()->GetItem(0);
    TDach *d = p.AddDach();
    d->Flache = 300;
    v->AddDach(d);
    v->SetSharedParam(1, 0.00002);
    for (TCustomVersickerung *s : v->Systeme()) {
        EXPECT_DOUBLE_EQ(s->kf, 0.00002);
        EXPECT_DOUBLE_EQ(s->Ared, 300);
    }
    EXPECT_EQ(v->Systeme().size(), 17u);
    EXPECT_EQ(v->Systeme().front()->ClassName(), QStringLiteral("TFlachenV"));
    // A variant value whose nearest whole number is 0 comes from the first system.
    v->Systeme().front()->fz = 1.2;
    v->Zuschlagsfaktor = 0.3;
    EXPECT_DOUBLE_EQ(v->GetZuschlagsfaktor(), 1.2);
    // These setters are read back on designs other than the active one, which is viMV in a new
    // project. A value must reach designs that are not on display, or switching the type would
    // lose it.
    v->SetQdr(4);
    EXPECT_DOUBLE_EQ(v->System(viSV)->Qdr, 4);
    v->SetSNTDauerstufen({QStringLiteral("1|100|15")});
    EXPECT_EQ(v->System(viBS)->SNTDauerstufen.size(), 1);
    v->ClearSNTDauerstufen();
    EXPECT_TRUE(v->System(viBS)->SNTDauerstufen.isEmpty());
    v->SetRDatenTyp(vrdt_SNT);
    EXPECT_EQ(v->System(viCI)->GetRDatenTyp(), vrdt_SNT);
}

// A variant without a value of its own shows the value of the design that is calculated: a trench
// with fz 1,2 in a variant whose first design (surface) never got one must not show 0, which the
// page would replace by the default 1,15 and store over the trench's 1,2.
TEST(Varianten, MissingVariantValueComesFromTheActiveDesign)
{
    // Member pointers let one loop test several getters. The first three rows fix the precedence:
    // the active design wins if it has a value (1.1 / 1.2 gives 1.2), and the first design steps
    // in when the active one holds 0.
    const struct
    {
        double TVersickerungItem::*Own;
        double TCustomVersickerung::*Field;
        double (TVersickerungItem::*Get)();
        double First, Active, Expected;
    } cases[] = {
        {&TVersickerungItem::Zuschlagsfaktor, &TCustomVersickerung::fz, &TVersickerungItem::GetZuschlagsfaktor, 0, 1.2, 1.2},
        {&TVersickerungItem::Zuschlagsfaktor, &TCustomVersickerung::fz, &TVersickerungItem::GetZuschlagsfaktor, 1.1, 0, 1.1},
        {&TVersickerungItem::Zuschlagsfaktor, &TCustomVersickerung::fz, &TVersickerungItem::GetZuschlagsfaktor, 1.1, 1.2, 1.2},
        {&TVersickerungItem::Abminderungsfaktor, &TCustomVersickerung::fa, &TVersickerungItem::GetAbminderungsfaktor, 0, 0.9, 0.9},
        {&TVersickerungItem::Qdr, &TCustomVersickerung::Qdr, &TVersickerungItem::GetQdr, 0, 15, 15},
        {&TVersickerungItem::Vernetzungszufluss, &TCustomVersickerung::Vernetzungszufluss,
         &TVersickerungItem::GetVernetzungszufluss, 0, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.First << " / " << c.Active);
        // Each row gets a new project, since values written into the designs would otherwise carry
        // over to the next row.
        TProjekt p;
        TVersickerungItem *v = p.VersickerungsItems()->GetItem(0);
        v->VIndex = viRV;
        // 0 marks the variant's own value as missing; any other start value could hide which
        // design is asked.
        v->*c.Own = 0;
        v->Systeme().front()->*c.Field = c.First;
        v->System(viRV)->*c.Field = c.Active;
        EXPECT_DOUBLE_EQ((v->*c.Get)(), c.Expected);
        // Reading the value changes no design.
        EXPECT_DOUBLE_EQ(v->System(viRV)->*c.Field, c.Active);
        EXPECT_DOUBLE_EQ(v->Systeme().front()->*c.Field, c.First);
    }
}

TEST(Varianten, ActiveSystemAndProjectAccessors)
{
    TProjekt p;
    EXPECT_EQ(p.GetVersickerungsTyp(), viMV);
    EXPECT_EQ(p.getVersickerungsItem(), p.VersickerungsItems()->GetItem(0)->System(viMV));
    p.SetVersickerungsTyp(viSV);
    EXPECT_EQ(p.getVersickerungsItem()->ClassName(), QStringLiteral("TSchachtV"));
    // An index without a variant returns -1 and also clears the selection, so there is no active
    // variant until index 0 is selected again. That call returns the type set earlier, which the
    // variant has kept.
    EXPECT_EQ(p.SelectVersickerungItem(5), -1);
    EXPECT_EQ(p.AktiveVariante(), nullptr);
    EXPECT_EQ(p.SelectVersickerungItem(0), int(viSV));
    // The cast depends on viSV still being the active type.
    auto *s = dynamic_cast<TSchachtV *>(p.getVersickerungsItem());
    EXPECT_EQ(p.GetSchachtModus(s), 0);
    s->SetRDatenTyp(vrdt_SNT);
    // The mode follows from the rain data type and the shaft type: heavy-rain data raises it to 1,
    // and SchachtTypB on top of that to 2.
    EXPECT_EQ(p.GetSchachtModus(s), 1);
    s->SchachtTypB = true;
    EXPECT_EQ(p.GetSchachtModus(s), 2);
}

TEST(Varianten, ParameterTextOfAVariantAndOfAMissingOne)
{
    TProjekt p;
    p.VersickerungsItems()->GetItem(0)->System(viMV)->Ared = 123.456;
    QString text;
    p.VersickStr(viMV, 0, text, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("123"))) << text.toStdString();
    // text still holds the first result here, so the check shows that a variant index out of range
    // empties it and does not leave the old text standing.
    p.VersickStr(viMV, 3, text, 1);
    EXPECT_TRUE(text.isEmpty());
}
