#include "Utanlage.h"
#include "uBedarfFlaechenRules.h"
#include "uDach.h"
#include "uSysTools.h"
#include "uVCLToolsData.h"
#include "uVersickerungItem.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
double Day(int D, int M) { return DateToDayNumber(QDate(1998, M, D)); }

// Texts in the German number format, as the user sees them.
class BedarfFlaechenRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
};

TSLComponent Table(const QStringList &Lines)
{
    TSLComponent t;
    t.SetStringlist(Lines);
    return t;
}
} // namespace

TEST_F(BedarfFlaechenRules, CopyNamesCountOnFromTheHighestNumber)
{
    struct TCase
    {
        const char *Copied;
        QStringList Others;
        const char *Expected;
    };
    const TCase cases[] = {
        // The original has no number part: it counts as one more.
        {"Verbraucher 1", {"Verbraucher 1"}, "Verbraucher 1:2"},
        {"Verbraucher 1", {"Verbraucher 1", "Verbraucher 1:2"}, "Verbraucher 1:3"},
        {"Verbraucher 1:3", {"Verbraucher 1", "Verbraucher 1:2", "Verbraucher 1:3"}, "Verbraucher 1:4"},
        // Other bases do not count; a suffix that is no number counts one.
        {"Dach", {"Dach", "Dach Nord:7", "Dach:x"}, "Dach:3"},
        {"Dach:5:alt", {"Dach:5:alt"}, "Dach:6"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CopyName(QString::fromUtf8(c.Copied), c.Others), QString::fromUtf8(c.Expected)) << c.Copied;
}

TEST_F(BedarfFlaechenRules, DemandIsPresentOnlyWithPersonsAndSomeDemand)
{
    struct TCase
    {
        bool Anschluss;
        int Personen;
        double Bedarf;
        double Wochentag;
        bool Expected;
    };
    const TCase cases[] = {
        {true, 2, 0, 0, false}, // persons but neither daily demand nor weekday values
        {true, 2, 24, 0, true},
        {true, 2, 0, 5, true},
        {true, 0, 24, 24, false},
        {false, 2, 24, 24, false},
    };
    for (const TCase &c : cases) {
        TProjekt p;
        TVerbraucher *v = p.AddVerbraucher();
        v->Anschluss = c.Anschluss;
        v->Personen = c.Personen;
        v->SetBedarf(c.Bedarf);
        v->SetWochentag(3, c.Wochentag);
        EXPECT_EQ(IsDemandPresent(p), c.Expected) << c.Personen << " " << c.Bedarf << " " << c.Wochentag;
    }
    // One consumer with demand is enough.
    TProjekt p;
    p.AddVerbraucher()->Anschluss = true;
    TVerbraucher *v = p.AddVerbraucher();
    v->Anschluss = true;
    v->Personen = 1;
    v->SetBedarf(10);
    EXPECT_TRUE(IsDemandPresent(p));
    EXPECT_EQ(DemandSumText(false, 0), QStringLiteral("0 m³"));
}

TEST_F(BedarfFlaechenRules, IrrigationTypeSetsItsPeriodOnceAndTableDemand)
{
    const TSLComponent bedarf = Table({"WC-Spülung@24", "Gartenbewässerung@60"});
    TProjekt p;
    TVerbraucher *v = p.AddVerbraucher();
    v->Personen = 4;
    EXPECT_FALSE(ApplyConsumerType(*v, QStringLiteral("WC-Spülung"), 4, bedarf, Day(1, 5), Day(31, 8)));
    EXPECT_EQ(v->GetBedarf(), 24);
    EXPECT_EQ(v->Personen, 4);
    v->SetAktiv(2, true);

    EXPECT_TRUE(ApplyConsumerType(*v, QStringLiteral("Gartenbewässerung"), 4, bedarf, Day(1, 5), Day(31, 8)));
    EXPECT_EQ(v->Personen, 1);
    EXPECT_TRUE(v->IsGbw);
    EXPECT_EQ(v->Bezeichner, QStringLiteral("Gartenbewässerung"));
    EXPECT_EQ(TVerbraucher::DayOfYear(v->GetVon(0)), 121);
    EXPECT_EQ(TVerbraucher::DayOfYear(v->GetBis(0)), 243);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v->GetAktiv(i), i == 0) << i;

    // Choosing it again keeps the periods the user set since.
    v->SetVon(0, Day(1, 4));
    EXPECT_FALSE(ApplyConsumerType(*v, QStringLiteral("Gartenbewässerung"), 4, bedarf, Day(1, 5), Day(31, 8)));
    EXPECT_EQ(TVerbraucher::DayOfYear(v->GetVon(0)), 91);

    // A type missing in the table is stored, the demand stays.
    v->IsGbw = false;
    v->SetBedarf(33);
    ApplyConsumerType(*v, QStringLiteral("Zisterne Spezial"), 2, bedarf, Day(1, 5), Day(31, 8));
    EXPECT_EQ(v->Bezeichner, QStringLiteral("Zisterne Spezial"));
    EXPECT_EQ(v->GetBedarf(), 33);
    EXPECT_EQ(v->Personen, 2);
}

TEST_F(BedarfFlaechenRules, IrrigationPerYearBecomesItsDailyShare)
{
    struct TCase
    {
        double Flaeche, Menge;
        int UseIndex;
        double Bedarf; // litres per day, worked out by hand
    };
    const TCase cases[] = {
        {100, 2, 0, 200},     // 100 m² x 2 l/(m² d)
        {100, 730, 1, 200},   // 730 l/(m² a) / 365 = 2 l/(m² d), x 100 m²
        {40, 1095, 1, 120},   // 1095 / 365 = 3, x 40
    };
    for (const TCase &c : cases) {
        TProjekt p;
        TVerbraucher *v = p.AddVerbraucher();
        ApplyIrrigation(*v, TIrrigationInput{c.Flaeche, c.Menge, c.UseIndex, false});
        EXPECT_DOUBLE_EQ(v->GetBedarf(), c.Bedarf) << c.Menge;
        EXPECT_EQ(v->LiterPQMJahr, c.Menge);
        // The weekday values a programme gives are daily values too.
        v->SetProgramm(99);
        v->SetProgramm(0);
        EXPECT_DOUBLE_EQ(v->GetWochentag(6), c.Bedarf);
    }
}

TEST_F(BedarfFlaechenRules, OtherConsumerFollowsItsProgramme)
{
    struct TCase
    {
        int Programm;
        std::array<double, 7> Days;
    };
    const TCase cases[] = {
        {0, {50, 50, 50, 50, 50, 50, 50}},
        {1, {50, 50, 50, 50, 50, 0, 0}},
        {2, {50, 50, 50, 50, 50, 50, 0}},
        {3, {0, 0, 0, 0, 0, 50, 50}},
    };
    for (const TCase &c : cases) {
        TProjekt p;
        TVerbraucher *v = p.AddVerbraucher();
        v->IsGbw = true;
        v->SetProgramm(c.Programm);
        ApplyOtherDemand(*v, 50);
        EXPECT_FALSE(v->IsGbw);
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(v->GetWochentag(d), c.Days[size_t(d)]) << c.Programm << " " << d;
    }
}

TEST_F(BedarfFlaechenRules, PeriodsAreCheckedByTheirDayMasks)
{
    auto period = [](const char *Von, const char *Bis, bool Exclude = false) {
        return TPeriodText{true, Exclude, QString::fromLatin1(Von), QString::fromLatin1(Bis)};
    };
    struct TCase
    {
        std::array<TPeriodText, 5> Texts;
        QString Expected;
    };
    const TCase cases[] = {
        {{period("01.01", "31.12")}, QString()},
        {{period("01.01", "31.12"), period("01.07", "31.07")}, QStringLiteral("Fehlerhafte Eingaben! Bitte zuerst prüfen!")},
        {{period("01.01", "31.12"), period("01.07", "31.07", true)}, QString()},
        {{period("01.01", "31.12"), period("01.07", "31.07", true), period("15.07", "15.08")},
         QStringLiteral("Versuch bei Verbrauchszeitraum 3 inaktiven Zeitraum zu aktiven Zeitraum umzuschalten")},
        {{period("01.09", "01.05")}, QStringLiteral("\"Von\"-Angabe des Verbrauchers 1 ist grösser als die \"Bis\"-Angabe!")},
        // Periods side by side, and an inactive one that overlaps, are fine.
        {{period("01.01", "30.06"), period("01.07", "31.12"), TPeriodText{false, false, "01.03", "31.03"}}, QString()},
        // Empty dates mean the whole year.
        {{period("  .  ", "  .  ")}, QString()},
    };
    for (const TCase &c : cases) {
        QList<int> faulty;
        const TPeriods p = ReadPeriods(c.Texts, faulty);
        EXPECT_TRUE(faulty.isEmpty());
        EXPECT_EQ(CheckPeriods(p), c.Expected) << c.Texts[1].Von.toStdString();
    }
    QList<int> faulty;
    ReadPeriods({period("01.01", "31.12"), period("32.01", "02.02"), period("01.13", "02.02")}, faulty);
    EXPECT_EQ(faulty, (QList<int>{2, 3}));
}

TEST_F(BedarfFlaechenRules, StoredPeriodsReachTheConsumerWithDayAndMonth)
{
    QList<int> faulty;
    const TPeriods p = ReadPeriods({TPeriodText{true, false, "01.05", "31.08"}, TPeriodText{true, true, "29.02", "  .  "}}, faulty);
    TProjekt projekt;
    TVerbraucher *v = projekt.AddVerbraucher();
    StorePeriods(*v, p);
    EXPECT_EQ(PeriodDateText(v->GetVon(0)), QStringLiteral("01.05"));
    EXPECT_EQ(PeriodDateText(v->GetBis(1)), QStringLiteral("31.12"));
    EXPECT_EQ(PeriodDateText(v->GetVon(1)), QStringLiteral("29.02"));
    EXPECT_TRUE(v->GetExclude(1));
    EXPECT_FALSE(v->GetAktiv(2));
}

TEST_F(BedarfFlaechenRules, AreaTotalFollowsTheProjectKind)
{
    TProjekt p;
    TDach *a = p.AddDach();
    a->Flache = 100;
    a->Anschluss = true;
    a->VSystem = 1;
    TDach *b = p.AddDach();
    b->Flache = 50;
    b->Anschluss = true;
    TDach *c = p.AddDach();
    c->Flache = 30;
    c->VSystem = 1;
    // The flooding proof (kind 5) ticks the connected areas as kind 1 does.
    const std::pair<int, double> cases[] = {{1, 150}, {2, 130}, {4, 130}, {6, 130}, {3, 0}, {5, 150}};
    for (const auto &[kind, total] : cases)
        EXPECT_EQ(AreaTotal(p, kind), total) << kind;
    EXPECT_EQ(AreaSumText(true, 150), QStringLiteral("150 m²"));
    EXPECT_EQ(AreaSumText(false, 0), QStringLiteral("0 m²"));
}

TEST_F(BedarfFlaechenRules, MaterialAndFilterLookups)
{
    const TSLComponent retention = Table({"Ziegeldach@0,3@90", "Kiesdach@2@x"});
    const TSLComponent filter = Table({"Filtersammler@90", "Ohne@"});
    TProjekt p;
    TDach *d = p.AddDach();
    ApplyMaterial(*d, retention, QStringLiteral("Ziegeldach"));
    EXPECT_EQ(d->cRetention, QStringLiteral("Ziegeldach"));
    EXPECT_DOUBLE_EQ(d->Retention, 0.3);
    EXPECT_EQ(d->Beiwert, 90);
    ApplyMaterial(*d, retention, QStringLiteral("Kiesdach"));
    EXPECT_EQ(d->Beiwert, -1);
    EXPECT_EQ(d->Retention, 2);
    // An unknown material: no name, no retention, coefficient -1.
    ApplyMaterial(*d, retention, QStringLiteral("Glasdach"));
    EXPECT_TRUE(d->cRetention.isEmpty());
    EXPECT_EQ(d->Retention, 0);
    EXPECT_EQ(d->Beiwert, -1);

    ApplyFilterType(*d, filter, QStringLiteral("Filtersammler"));
    EXPECT_EQ(d->cFilter, QStringLiteral("Filtersammler"));
    EXPECT_EQ(d->Filter, 90);
    // A typed efficiency clears the type but keeps the value.
    ApplyFilterEfficiency(*d, 80);
    EXPECT_TRUE(d->cFilter.isEmpty());
    EXPECT_EQ(d->Filter, 80);
    EXPECT_EQ(SyncFilterWithTable(*d, filter), 80);
    ApplyFilterType(*d, filter, QStringLiteral("Ohne"));
    EXPECT_EQ(d->Filter, -1);
    ApplyFilterType(*d, filter, QStringLiteral("Unbekannt"));
    EXPECT_TRUE(d->cFilter.isEmpty());
    EXPECT_EQ(d->Filter, 100);
    EXPECT_EQ(FilterEfficiencyOfType(filter, QStringLiteral("Unbekannt")), 100);
    // A stored type that the table no longer has is dropped; the stored value stays.
    d->cFilter = QStringLiteral("Alter Filter");
    d->Filter = 85;
    EXPECT_EQ(SyncFilterWithTable(*d, filter), 85);
    EXPECT_TRUE(d->cFilter.isEmpty());
}

TEST_F(BedarfFlaechenRules, SelectionSumsAndRetentionNotice)
{
    TProjekt p;
    TVersickerungItem *first = p.VersickerungsItems()->GetItem(0);
    ASSERT_TRUE(first);
    first->VAName = QStringLiteral("Mulde West");
    TVersickerungItem *second = p.VersickerungsItems()->AddItem();
    second->VAName = QStringLiteral("Rigole");
    TDach *a = p.AddDach();
    a->Bezeichner = QStringLiteral("Dach Süd");
    a->Flache = 100;
    a->Beiwert = 90;
    TDach *b = p.AddDach();
    b->Bezeichner = QStringLiteral("Hof");
    b->Flache = 47;
    b->Beiwert = 30;
    b->Filter = 90;
    TDach *c = p.AddDach();
    c->Bezeichner = QStringLiteral("Gründach");
    c->Flache = 20;
    c->Retention = 10;
    c->Beiwert = 100;
    // Au: 100 x 0,9 = 90; 47 x 0,3 x 0,9 = 12,69 -> 13.
    const TSelectionSums s = SelectionSums({a, b});
    EXPECT_EQ(s.Flaeche, 147);
    EXPECT_EQ(s.Au, 103);

    EXPECT_EQ(AnlageText(p, 0), QString());
    EXPECT_EQ(AnlageText(p, 2), QStringLiteral("Rigole"));
    EXPECT_EQ(AnlageText(p, 3), QStringLiteral("undefiniert"));

    second->AddDach(a);
    first->AddDach(b);
    EXPECT_EQ(b->VSystem, 1);
    // Design 2 takes areas 1 and 3; area 1 was already there.
    const QStringList notices = ApplyCatchmentSelection(*second, {a, c}, {1, 3}, 2);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("Abflussbeiwert der Auffangfläche 3 = \"Gründach\" beträgt trotz angegebener "
                                         "Retention  100,0%"));
    EXPECT_EQ(c->VSystem, 2);
    EXPECT_TRUE(second->HasDach(c));
    EXPECT_EQ(b->VSystem, 1);
    // Unticking takes the area out of the design for good.
    ApplyCatchmentSelection(*second, {c}, {3}, 2);
    EXPECT_FALSE(second->HasDach(a));
    EXPECT_EQ(a->VSystem, 0);
    EXPECT_EQ(second->GetDachflaechenSumme(), 20);
}

TEST_F(BedarfFlaechenRules, AreaRowTexts)
{
    TDach d;
    d.Flache = 120;
    d.Bezeichner = QStringLiteral("Dach");
    d.Beiwert = 90;
    d.FlaechenbelastungsPunkte = 12;
    d.Art = daFlaeche;
    const QStringList t = DachRowTexts(d);
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[0], QStringLiteral("120"));
    EXPECT_EQ(t[5], QStringLiteral("12"));
    EXPECT_EQ(t[6], QStringLiteral(" + Fläche auß. Gebäude"));
    EXPECT_EQ(DachArtListText(0), QStringLiteral(" ? undefiniert ?"));
}
