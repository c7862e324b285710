// The pump page's rules without the window: reading the page into the pump with its checks, the
// length class of the head loss, the given NPSH, the result rows of a design worked out by hand,
// the tree of runs and fittings and the rules of the fitting dialog.
#include "Utanlage.h"
#include "uDebugResults.h"
#include "uPumpe.h"
#include "uPumpenPage.h"
#include "uVCLToolsData.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// One message as the callback received it. The level is held as int although the callback passes
// quint8, so it compares directly with the -1 that Texts uses for no filter.
struct TMsg
{
    QString Text;
    int Level;
};

// Holds one project whose pump is the shared state: Store writes a page into that pump and Run
// designs whatever the pump then holds. Both empty m_msgs first, so message checks concern the
// latest call alone. Google Test builds a new fixture object for each test, but cases looped
// inside one test share the pump and must clear its runs themselves.
class TPumpenPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is a copy of the current default. The switch to German is
        // needed because the tests enter and expect decimal commas, such as "9,99" and "19,6
        // l/min".
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The default locale belongs to the whole process, so leaving it German would carry over into
    // tests that run later.
    void TearDown() override { QLocale::setDefault(m_locale); }

    // A complete page: suction pump 2 m above the lowest water level, 10 m of PE-HD DN25 hose,
    // a DN25 check valve, 1 m further losses, given NPSH 5 m, less than 30 m of pipe (0,2 m/m),
    // residential building.
    static TPumpenPageData Page()
    {
        // The base page is valid together with AddRun. Tests change single fields of their own
        // copy, so a refusal can be traced to the changed field.
        TPumpenPageData d;
        d.PTyp = 0;
        d.HGeoP = QStringLiteral("2");
        d.Laenge = QStringLiteral("10");
        d.Sonstige = QStringLiteral("1");
        d.NPSH = QStringLiteral("5");
        // Position in the list of hose types, with -1 for no choice. Storing it puts 2 into
        // schlauchsel and the matching coefficient 0.0000486 into hfschlauch.
        d.Leitung = 2;
        d.Armatur = 1;
        d.Hoehenverlust = 0;
        // Counted from 0 on the page but from 1 in the pump, where 0 means no building type: index
        // 0 here is stored as gkfsel 1.
        d.Gleichzeitigkeit = 0;
        return d;
    }
    // One run "EG": a WC cistern (7,8 l/min, 5 m, level of the pump, 10 m away) and a tap
    // (18 l/min, 5 m, 3 m above the pump, 20 m away).
    TStrang *AddRun(double LLWc = 10, double LLTap = 20)
    {
        // Appends to the runs already there, so a loop over cases needs ClearStraenge first. The
        // WC is always fitting 0 and the tap fitting 1 of the new run, which tests rely on when
        // they call GetArmatur.
        TStrang *s = m_projekt.Pumpe()->AppendStrang();
        s->Bezeichner = QStringLiteral("EG");
        // Values in order: connected, count, name, flow in l/min, minimum flow height in m, height
        // above the pump in m, pipe length in m, continuous runner.
        NeueArmatur(*s, {true, 1, QStringLiteral("WC"), 7.8, 5, 0, LLWc, false});
        NeueArmatur(*s, {true, 1, QStringLiteral("Küche"), 18, 5, 3, LLTap, false});
        return s;
    }
    // Takes the page by non-const reference because storing may correct it: a head loss class that
    // does not fit the pipe length is replaced in D.Hoehenverlust.
    TPumpenStoreResult Store(TPumpenPageData &D)
    {
        m_msgs.clear();
        return StorePumpenPage(D, *m_projekt.Pumpe(), [this](const QString &T, quint8 L) { m_msgs.push_back({T, L}); });
    }
    // Reads no page. The pump must have been filled by Store, or field by field as in the failure
    // test, before this is called.
    TPumpenErgebnis Run()
    {
        m_msgs.clear();
        return BerechnePumpe(*m_projekt.Pumpe(), [this](const QString &T, quint8 L) { m_msgs.push_back({T, L}); });
    }
    // The default of -1 returns the texts of every level. The tests look for refusals at level 3,
    // the replaced NPSH value at level 2, and notes that leave the result standing at level 1.
    QStringList Texts(int Level = -1) const
    {
        QStringList r;
        for (const TMsg &m : m_msgs)
            if (Level < 0 || m.Level == Level)
                r.append(m.Text);
        return r;
    }
    // Looks a result row up by its caption. The marker text returned for a missing row keeps it
    // distinct from a row whose value is empty.
    QString Row(const TPumpenErgebnis &E, const QString &Caption) const
    {
        for (const auto &z : E.Zeilen)
            if (z.first == Caption)
                return z.second;
        return QStringLiteral("<keine Zeile>");
    }

    // The default locale found in SetUp, put back in TearDown.
    QLocale m_locale;
    TProjekt m_projekt;
    std::vector<TMsg> m_msgs;
};
} // namespace

TEST_F(TPumpenPageTest, CompletePageStoresCoefficientsWithoutMessages)
{
    AddRun();
    TPumpenPageData d = Page();
    const TPumpenStoreResult r = Store(d);
    EXPECT_TRUE(r.Valid) << Texts().join(QLatin1Char('|')).toStdString();
    // The longest pipe of the run is 20 m, which fits the chosen class below 30 m, so nothing is
    // adjusted.
    EXPECT_FALSE(r.LaengenklasseAngepasst);
    EXPECT_TRUE(m_msgs.empty());
    const TPumpe *p = m_projekt.Pumpe();
    EXPECT_TRUE(p->saugpumpe);
    EXPECT_DOUBLE_EQ(p->hgeop, 2);
    // This coefficient applies per metre of hose, while the fitting's counts once. At 25,8 l/min
    // the hose loses 0.0000486 * 10 * 25,8² = 0,324 m and the check valve 0.00028345 * 25,8² =
    // 0,189 m.
    EXPECT_DOUBLE_EQ(p->hfschlauch, 0.0000486);
    EXPECT_DOUBLE_EQ(p->hfarmatur, 0.00028345);
    EXPECT_DOUBLE_EQ(p->schlauchlaenge, 10);
    EXPECT_DOUBLE_EQ(p->hschlauchsonst, 1);
    EXPECT_DOUBLE_EQ(p->hhausnetz, 0.2);
    EXPECT_EQ(p->gkfsel, 1);
    EXPECT_EQ(p->schlauchsel, 2);
    EXPECT_EQ(p->armatursel, 1);
    EXPECT_DOUBLE_EQ(p->enpsh, 5);
}

// Each wrong input on its own gives its one message.
TEST_F(TPumpenPageTest, EachWrongInputGivesItsMessage)
{
    struct TCase
    {
        const char *Name;
        // Breaks one thing in an otherwise valid page; the empty lambda of the last case leaves
        // the page alone because there the missing run is the error.
        std::function<void(TPumpenPageData &)> Change;
        bool WithRun;
        QStringList Messages;
    };
    // The height case sets -11 m against a hose of 10 m. The case without hose length also sets
    // the height to 0, so that the rule comparing height with hose length cannot add its own
    // message.
    const TCase cases[] = {
        // Without a hose type there is no hose loss either.
        {"no hose type", [](TPumpenPageData &d) { d.Leitung = -1; }, true,
         {QStringLiteral("Fehlender Saugleitungstyp"), QStringLiteral("Bitte Angaben zur Pumpenspezifikation prüfen.")}},
        {"hose type but no fitting type", [](TPumpenPageData &d) { d.Armatur = -1; }, true,
         {QStringLiteral("Fehlender Armaturtyp")}},
        {"height above hose length", [](TPumpenPageData &d) { d.HGeoP = QStringLiteral("-11"); }, true,
         {QStringLiteral("Die Höhendifferenz \"Saug-/Druckleitung\" ist grösser als die Länge der Saug-/Druckleitung.")}},
        {"no building type", [](TPumpenPageData &d) { d.Gleichzeitigkeit = -1; }, true,
         {QStringLiteral("Bitte die gewählte Gleichzeitigkeit prüfen.")}},
        {"no hose length", [](TPumpenPageData &d) { d.Laenge = QStringLiteral("0"); d.HGeoP = QStringLiteral("0"); },
         true, {QStringLiteral("Bitte Angaben zur Pumpenspezifikation prüfen.")}},
        {"no run", [](TPumpenPageData &) {}, false, {QStringLiteral("Bitte Stränge und deren Eigenschaften prüfen.")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The pump outlives the loop pass, and a run left from the previous case would hide the
        // error of the case without a run.
        m_projekt.Pumpe()->ClearStraenge();
        if (c.WithRun)
            AddRun();
        TPumpenPageData d = Page();
        c.Change(d);
        EXPECT_FALSE(Store(d).Valid);
        // Compares the whole list, so an additional refusal or a different order fails as well as
        // a missing one.
        EXPECT_EQ(Texts(3), c.Messages);
    }
}

// A run whose fittings are all disconnected has no pipe length: the runs are to be checked.
TEST_F(TPumpenPageTest, RunWithoutConnectedFittingCountsAsNoRun)
{
    TStrang *s = AddRun();
    // Disconnected after the run is built, so the pipe lengths of 10 m and 20 m are still there
    // and are ignored only because of the flag.
    for (const auto &a : s->ArmaturenList())
        a->Anschluss = false;
    TPumpenPageData d = Page();
    EXPECT_FALSE(Store(d).Valid);
    EXPECT_TRUE(Texts(3).contains(QStringLiteral("Bitte Stränge und deren Eigenschaften prüfen.")));
}

// The head loss per metre follows the total pipe length: 30 m is the middle class, 81 m the last.
TEST_F(TPumpenPageTest, LengthClassFollowsTheTotalPipeLength)
{
    struct TCase
    {
        // The WC stays at 10 m, so the tap's length is the longest of the single run and decides
        // the class.
        double LongestTap;
        int Chosen;
        int Class;
        double Loss;
        bool Note;
    };
    // The limits belong to the middle class: 30 m and 80 m are both in it. The case of 81 m with
    // class 0 chosen shows that the class may jump by two, and the case of 20 m that it also goes
    // back down.
    const TCase cases[] = {
        {29, 0, 0, 0.2, false},  {30, 0, 1, 0.15, true}, {80, 1, 1, 0.15, false},
        {81, 1, 2, 0.1, true},   {81, 0, 2, 0.1, true},  {20, 2, 0, 0.2, true},
        // 29,4 m rounds to 29 m, 29,6 m to 30 m.
        {29.4, 0, 0, 0.2, false}, {29.6, 0, 1, 0.15, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.LongestTap);
        m_projekt.Pumpe()->ClearStraenge();
        TStrang *s = AddRun(10, 0);
        // Written straight into the fitting because NeueArmatur rounds lengths to whole metres.
        // Passed through AddRun, 29.4 would arrive as 29 and the rounding of the total would go
        // untested.
        s->GetArmatur(1)->LL = c.LongestTap;
        TPumpenPageData d = Page();
        d.Hoehenverlust = c.Chosen;
        const TPumpenStoreResult r = Store(d);
        EXPECT_TRUE(r.Valid);
        EXPECT_EQ(r.LaengenklasseAngepasst, c.Note);
        // The corrected class has to reach both the page, so that the box can show it, and the
        // pump, whose loss per metre is set from it.
        EXPECT_EQ(d.Hoehenverlust, c.Class);
        EXPECT_EQ(m_projekt.Pumpe()->haustypsel, c.Class);
        EXPECT_DOUBLE_EQ(m_projekt.Pumpe()->hhausnetz, c.Loss);
        EXPECT_EQ(Texts(1).contains(QStringLiteral("Höhenverluste pro Meter Leitungslänge wurden der tatsächlichen "
                                                   "Leitungslänge aller Stränge angepasst.")),
                  c.Note);
    }
}

// Two runs add up their longest lengths: 20 m and 15 m make 35 m, the middle class.
TEST_F(TPumpenPageTest, LengthClassAddsTheLongestLengthOfEveryRun)
{
    // These 20 m alone would remain in class 0, so the adjustment expected below shows that the
    // second run's 15 m were added.
    AddRun(10, 20);
    TStrang *og = m_projekt.Pumpe()->AppendStrang();
    NeueArmatur(*og, {true, 1, QStringLiteral("Bad"), 7.8, 5, 4, 15, false});
    TPumpenPageData d = Page();
    EXPECT_TRUE(Store(d).LaengenklasseAngepasst);
    EXPECT_EQ(d.Hoehenverlust, 1);
}

TEST_F(TPumpenPageTest, GivenNpshOutsideZeroToTenBecomesZeroWithWarning)
{
    struct TCase
    {
        const char *Text;
        double Stored;
        bool Warning;
    };
    // Ten itself is already outside the range while 9,99 is kept. Zero and an empty text both
    // store 0 without a warning.
    const TCase cases[] = {{"10", 0, true},     {"9,99", 9.99, false}, {"-1", 0, true},
                           {"", 0, false},      {"0", 0, false},       {"12,5", 0, true}};
    AddRun();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        TPumpenPageData d = Page();
        d.NPSH = QString::fromUtf8(c.Text);
        // A bad NPSH value does not refuse the page: it is replaced by 0 and the design can still
        // run.
        EXPECT_TRUE(Store(d).Valid);
        EXPECT_DOUBLE_EQ(m_projekt.Pumpe()->enpsh, c.Stored);
        EXPECT_EQ(Texts(2).contains(QStringLiteral("Ungültiger NPSH-Wert. Wert wird auf 0 gesetzt.")), c.Warning);
    }
}

TEST_F(TPumpenPageTest, LoadShowsThePumpAndTakesTheCoefficientsOfItsChoices)
{
    // Only the choices are set here, not the coefficients. The values expected further down must
    // therefore come from LoadPumpenPage, which changes the pump as well as returning the page.
    TPumpe *p = m_projekt.Pumpe();
    p->saugpumpe = true;
    p->hgeop = -3;
    p->schlauchsel = 3;
    p->armatursel = 4;
    p->schlauchlaenge = 12;
    p->hschlauchsonst = 2;
    p->gkfsel = 3;
    p->haustypsel = 1;
    p->enpsh = 4.25;
    TPumpenPageData d = LoadPumpenPage(*p);
    EXPECT_EQ(d.PTyp, 0);
    EXPECT_EQ(d.HGeoP, QStringLiteral("-3"));
    EXPECT_EQ(d.Leitung, 3);
    EXPECT_EQ(d.Armatur, 4);
    EXPECT_EQ(d.Laenge, QStringLiteral("12"));
    EXPECT_EQ(d.Sonstige, QStringLiteral("2"));
    // The pump's 3 becomes list position 2, the reverse of the shift made when storing.
    EXPECT_EQ(d.Gleichzeitigkeit, 2);
    EXPECT_EQ(d.Hoehenverlust, 1);
    // Shown with one decimal, so 4.25 appears as 4,3.
    EXPECT_EQ(d.NPSH, QStringLiteral("4,3"));
    EXPECT_DOUBLE_EQ(p->hfschlauch, 0.0000163);
    EXPECT_DOUBLE_EQ(p->hfarmatur, 0.00001625);
    EXPECT_DOUBLE_EQ(p->hhausnetz, 0.15);

    // Nothing chosen yet: no coefficients, 0,2 m/m for the house network, no building type.
    p->schlauchsel = -1;
    p->armatursel = -1;
    p->haustypsel = -1;
    // For the building type 0 means nothing chosen, whereas the three selections above use -1. On
    // the page they all become -1.
    p->gkfsel = 0;
    p->saugpumpe = false;
    d = LoadPumpenPage(*p);
    EXPECT_EQ(d.PTyp, 1);
    EXPECT_EQ(d.Leitung, -1);
    EXPECT_EQ(d.Armatur, -1);
    EXPECT_EQ(d.Hoehenverlust, -1);
    EXPECT_EQ(d.Gleichzeitigkeit, -1);
    // The first load left a coefficient here, so this also checks that loading without a choice
    // resets it instead of keeping the old one.
    EXPECT_DOUBLE_EQ(p->hfschlauch, 0);
    EXPECT_DOUBLE_EQ(p->hfarmatur, 0);
    EXPECT_DOUBLE_EQ(p->hhausnetz, 0.2);
}

// The design of the page above, by hand: S = 7,8 + 18 = 25,8 l/min, x = 0,43 l/s, residential
// curve without large points: 0,682 * 0,43^0,45 - 0,14 = 0,32649 l/s, Qs = 19,590 l/min.
// NPSH = 10 - 2 - 0,00028345*25,8² - 0,0000486*10*25,8² - 1 - 0,5 = 5,988 m.
// Head: tap 3 + 5 + 0,2*20 = 12 m; losses (0,000486 + 0,00028345)*19,590² + 1 + 0,5 = 1,795 m;
// H = 12 + 1,795 + 2 = 15,8 m. Simultaneity 19,590 / 25,8 = 0,759 -> 0,76 -> "0,8".
TEST_F(TPumpenPageTest, SuctionPumpRowsWorkedOutByHand)
{
    AddRun();
    TPumpenPageData d = Page();
    // Stops the test here if the page is refused, since the rows of a design from a refused page
    // would say nothing about the calculation.
    ASSERT_TRUE(Store(d).Valid);
    const TPumpenErgebnis e = Run();
    ASSERT_TRUE(e.Berechnet);
    // The rows are indexed below, and reading beyond the end of the list would abort the program
    // instead of failing the test.
    ASSERT_EQ(e.Zeilen.size(), 5);
    EXPECT_EQ(e.Zeilen[0].first, QStringLiteral("Errechneter Spitzenvolumenstrom [Qs]"));
    EXPECT_EQ(e.Zeilen[0].second, QStringLiteral("19,6 l/min (0,33 l/s)"));
    EXPECT_EQ(e.Zeilen[1].first, QStringLiteral("Förderhöhe [H]"));
    EXPECT_EQ(e.Zeilen[1].second, QStringLiteral("16 m"));
    EXPECT_EQ(e.Zeilen[2].first, QStringLiteral("errechneter NPSH"));
    EXPECT_EQ(e.Zeilen[2].second, QStringLiteral("6,0"));
    EXPECT_EQ(e.Zeilen[3].first, QStringLiteral("Errechneter Summenvolumenstrom"));
    EXPECT_EQ(e.Zeilen[3].second, QStringLiteral("25,8 l/min (0,43 l/s)"));
    EXPECT_EQ(e.Zeilen[4].first, QStringLiteral("Gleichzeitigkeitsfaktor"));
    EXPECT_EQ(e.Zeilen[4].second, QStringLiteral("0,8"));
    // The row shows whole metres, so 15,8 appears as 16. The unrounded head is checked here to
    // catch errors that the display would swallow.
    EXPECT_NEAR(m_projekt.Pumpe()->gesamt, 15.7953, 1e-3);
    EXPECT_NEAR(m_projekt.Pumpe()->npsh, 5.9878, 1e-3);
    // 5,99 m available against 5 m given: the pump can be used.
    EXPECT_TRUE(m_msgs.empty());
    // BerechnePumpe is given only the pump, yet it marks the result as valid in the project that
    // owns it.
    EXPECT_TRUE(m_projekt.PumpeBerechnet);
}

TEST_F(TPumpenPageTest, SubmersiblePumpListsNoNpshAndGetsNoSuctionNotes)
{
    AddRun();
    TPumpenPageData d = Page();
    d.PTyp = 1;
    // Higher than the 5,99 m that the same figures give a suction pump, so a suction pump would
    // draw a note here. The empty message list shows that the comparison is left out for this
    // type.
    d.NPSH = QStringLiteral("9");
    ASSERT_TRUE(Store(d).Valid);
    const TPumpenErgebnis e = Run();
    ASSERT_TRUE(e.Berechnet);
    EXPECT_EQ(e.Zeilen.size(), 4);
    EXPECT_EQ(Row(e, QStringLiteral("errechneter NPSH")), QStringLiteral("<keine Zeile>"));
    EXPECT_EQ(Row(e, QStringLiteral("Förderhöhe [H]")), QStringLiteral("16 m"));
    EXPECT_TRUE(m_msgs.empty());
}

TEST_F(TPumpenPageTest, SuctionPumpNotes)
{
    struct TCase
    {
        const char *Name;
        // The height moves the computed NPSH directly: 2 m leaves 5,99 m, while 9 m would give 10
        // - 9 - 0,189 - 0,324 - 1 - 0,5 = -1,01 m.
        const char *HGeo;
        const char *Npsh;
        QString Note;
    };
    const TCase cases[] = {
        // 10 - 9 - 0,189 - 0,324 - 1 - 0,5 < 0: nothing left to suck with.
        {"computed NPSH 0", "9", "5", QStringLiteral("Eine Saugpumpe kann nicht verwendet werden")},
        // 5,99 m available against 7 m needed.
        {"below the given NPSH", "2", "7", QStringLiteral("Die Saugpumpe mit dem angegebenem NPSH kann nicht verwendet werden")},
        {"enough", "2", "5,9", QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        m_projekt.Pumpe()->ClearStraenge();
        AddRun();
        TPumpenPageData d = Page();
        d.HGeoP = QString::fromUtf8(c.HGeo);
        d.NPSH = QString::fromUtf8(c.Npsh);
        ASSERT_TRUE(Store(d).Valid);
        const TPumpenErgebnis e = Run();
        // Even an unusable suction pump gets a calculated result. The note informs and does not
        // refuse.
        ASSERT_TRUE(e.Berechnet);
        // An exact comparison: with a computed NPSH of 0 the given 5 m is missed too, but only the
        // first note may appear.
        EXPECT_EQ(Texts(1), c.Note.isEmpty() ? QStringList() : QStringList{c.Note});
    }
}

TEST_F(TPumpenPageTest, FailedDesignSaysWhatIsMissing)
{
    // The three stages build on the same pump, so their order matters: first nothing is given,
    // then the specification without flow, then flow without a building type.
    TPumpe *p = m_projekt.Pumpe();
    // Nothing given at all.
    TPumpenErgebnis e = Run();
    EXPECT_FALSE(e.Berechnet);
    EXPECT_TRUE(e.Zeilen.isEmpty());
    EXPECT_EQ(Texts(3), QStringList{QStringLiteral("Keine gültigen Angaben. Bitte prüfen.")});
    // A specified pump without draw-off flow.
    p->gkfsel = 1;
    // Set directly in the pump, bypassing the page checks, so that the design's own checks are
    // reached.
    p->schlauchlaenge = 10;
    p->hfschlauch = 0.0000486;
    p->hhausnetz = 0.2;
    e = Run();
    EXPECT_EQ(Texts(3), QStringList{QStringLiteral("Bitte die Parameter der Entnahmestellen prüfen.")});
    // Flow present but no building type: refused without a further message.
    AddRun();
    p->gkfsel = 0;
    // Set to true beforehand so that the check at the end proves a refused design withdraws an
    // earlier result.
    m_projekt.PumpeBerechnet = true;
    e = Run();
    EXPECT_FALSE(e.Berechnet);
    EXPECT_TRUE(m_msgs.empty());
    EXPECT_FALSE(m_projekt.PumpeBerechnet);
}

// ---- runs and fittings ----------------------------------------------------------------------------

TEST_F(TPumpenPageTest, TreeNamesRunsAndMarksConnectedOnes)
{
    AddRun();
    TStrang *leer = m_projekt.Pumpe()->AppendStrang();
    // Neither the run nor its fitting has a name, so both receive numbered ones, "Strang 2" and
    // "Armatur 1", counted from 1.
    NeueArmatur(*leer, {false, 1, QString(), 12, 5, 0, 8, false});
    const QList<TStrangKnoten> tree = StrangBaum(*m_projekt.Pumpe());
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].Text, QStringLiteral("EG"));
    EXPECT_TRUE(tree[0].Angeschlossen);
    ASSERT_EQ(tree[0].Kinder.size(), 2);
    EXPECT_EQ(tree[0].Kinder[1].Text,
              QStringLiteral("1 x Küche Qr(min): 18,0 l/min Hfl(min): 5,0 m Hgeo: 3 m Leitung: 20 m"));
    // The node points to the fitting itself, so a selection in the tree leads to the object to
    // edit, copy or remove.
    EXPECT_EQ(tree[0].Kinder[1].Armatur, m_projekt.Pumpe()->GetStrang(0)->GetArmatur(1));
    // A run without a name is numbered from 1; its only fitting is not connected.
    EXPECT_EQ(tree[1].Text, QStringLiteral("Strang 2"));
    EXPECT_EQ(tree[1].Strang, leer);
    EXPECT_FALSE(tree[1].Angeschlossen);
    EXPECT_EQ(tree[1].Kinder[0].Text,
              QStringLiteral("1 x Armatur 1 Qr(min): 12,0 l/min Hfl(min): 5,0 m Hgeo: 0 m Leitung: 8 m"));
}

TEST_F(TPumpenPageTest, FittingsAddedCopiedAndRemoved)
{
    TStrang *s = m_projekt.Pumpe()->AppendStrang();
    // From the dialog: count 1 whatever it held, height and length in whole metres.
    TPumpenarmatur *a = NeueArmatur(*s, {true, 4, QStringLiteral("Garten"), 18, 5, 2.6, 10.4, true});
    // The 4 passed in is ignored for a new fitting. The other two values are rounded, 2.6 to 3 and
    // 10.4 to 10.
    EXPECT_EQ(a->Anzahl, 1);
    EXPECT_DOUBLE_EQ(a->HGeo, 3);
    EXPECT_DOUBLE_EQ(a->LL, 10);
    EXPECT_TRUE(a->Dauerlaufer);
    EXPECT_EQ(a->Strang(), s);

    TPumpenarmatur *copy = KopiereArmatur(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(s->ArmaturenList().size(), 2u);
    EXPECT_EQ(copy->Bezeichner, QStringLiteral("Garten"));
    EXPECT_DOUBLE_EQ(copy->QrMin, 18);

    // Unlike NeueArmatur this keeps the count it is given. It rounds in the same way: 0.4 m
    // becomes 0 and 7.5 m becomes 8.
    UebernimmArmatur(*copy, {false, 2, QStringLiteral("Hof"), 12, 4, 0.4, 7.5, false});
    EXPECT_FALSE(copy->Anschluss);
    EXPECT_EQ(copy->Anzahl, 2);
    EXPECT_DOUBLE_EQ(copy->HGeo, 0);
    EXPECT_DOUBLE_EQ(copy->LL, 8);

    // The original is removed and the copy moves up to index 0, so positions noted before a
    // removal no longer hold. The pointer a is not used after this.
    EntferneArmatur(a);
    ASSERT_EQ(s->ArmaturenList().size(), 1u);
    EXPECT_EQ(s->GetArmatur(0), copy);
    EXPECT_EQ(KopiereArmatur(nullptr), nullptr);
}

// The rows of the pipe-run dialog: a changed row changes its fitting, a deleted row frees its
// fitting, a copied row becomes an additional fitting.
TEST_F(TPumpenPageTest, RowsOfThePipeRunDialogWrittenIntoTheRun)
{
    TStrang *s = AddRun();
    TPumpenarmatur *wc = s->GetArmatur(0);
    QList<TArmaturZeile> rows;
    // The row holds its values as text plus a pointer to the fitting it came from, and that
    // pointer decides which fitting the row is written back to.
    TArmaturZeile changed = ZeileAusArmatur(*wc);
    EXPECT_EQ(changed.Qr, QStringLiteral("7,80"));
    EXPECT_EQ(changed.L, QStringLiteral("10,00"));
    EXPECT_EQ(changed.Anschluss, QStringLiteral("Ja"));
    changed.Bezeichner = QStringLiteral("WC Gäste");
    changed.Anschluss = QStringLiteral("Nein");
    changed.L = QStringLiteral("12,50");
    rows << changed;
    TArmaturZeile copy = changed;
    // A null pointer marks the row as new. With the pointer kept, both rows would refer to the WC.
    copy.Armatur = nullptr;
    copy.Dauerlaufer = QStringLiteral("Ja");
    rows << copy;
    // The tap's row was deleted.
    UebernimmZeilen(rows, *m_projekt.Pumpe(), *s);
    ASSERT_EQ(s->ArmaturenList().size(), 2u);
    // The same object must survive, not an equal replacement, because others may hold a pointer to
    // it, as wc does here.
    EXPECT_EQ(s->GetArmatur(0), wc);
    EXPECT_EQ(wc->Bezeichner, QStringLiteral("WC Gäste"));
    EXPECT_FALSE(wc->Anschluss);
    // Lengths from the rows are taken as typed, without the rounding to whole metres that
    // NeueArmatur applies.
    EXPECT_DOUBLE_EQ(wc->LL, 12.5);
    EXPECT_EQ(wc->Anzahl, 1);
    TPumpenarmatur *neu = s->GetArmatur(1);
    EXPECT_NE(neu, wc);
    EXPECT_EQ(neu->Owner(), m_projekt.Pumpe());
    EXPECT_EQ(neu->Strang(), s);
    EXPECT_TRUE(neu->Dauerlaufer);
    EXPECT_DOUBLE_EQ(neu->QrMin, 7.8);
    // A copied continuous runner starts undecided about how it counts in the simultaneity.
    EXPECT_EQ(neu->DLMaxGKF, bs_Undef);
}

// ---- fitting dialog rules ------------------------------------------------------------------------

TEST_F(TPumpenPageTest, ChosenTypeKeepsOwnNameButReplacesEmptyOrTypeName)
{
    const QStringList types{QStringLiteral("Spülkasten WC"), QStringLiteral("Gartenventil")};
    struct TCase
    {
        QString Before, After;
    };
    // Empty, blank and known type names count as not entered by the user and follow the new type.
    // "Hofbrunnen" is not in the type list and therefore stays.
    const TCase cases[] = {{QString(), QStringLiteral("Gartenventil")},
                           {QStringLiteral("  "), QStringLiteral("Gartenventil")},
                           {QStringLiteral("Spülkasten WC"), QStringLiteral("Gartenventil")},
                           {QStringLiteral("Hofbrunnen"), QStringLiteral("Hofbrunnen")}};
    for (const TCase &c : cases)
        EXPECT_EQ(NameNachTypwahl(c.Before, QStringLiteral("Gartenventil"), types), c.After) << c.Before.toStdString();
}

TEST_F(TPumpenPageTest, TypeTablePresetsFlowHeightAndContinuousRunner)
{
    TSLComponent table;
    // Fields are separated by @: name, flow, flow height and the mark for a continuous runner. The
    // WC's last field is empty, so it is not one.
    table.SetStringlist(QStringList{QStringLiteral("Spülkasten WC@7,8@5@"), QStringLiteral("Gartenventil@18@5@X")});
    TArmaturTyp t = ArmaturTypAus(table, QStringLiteral("Spülkasten WC"));
    EXPECT_TRUE(t.Found);
    EXPECT_DOUBLE_EQ(t.Qr, 7.8);
    EXPECT_DOUBLE_EQ(t.Hfl, 5);
    EXPECT_FALSE(t.Dauerlaufer);
    t = ArmaturTypAus(table, QStringLiteral("Gartenventil"));
    EXPECT_TRUE(t.Dauerlaufer);
    // An unknown type is reported through Found, which has to be checked before the other values
    // are used.
    EXPECT_FALSE(ArmaturTypAus(table, QStringLiteral("Dusche")).Found);
}

TEST_F(TPumpenPageTest, FittingValuesAcceptedOrNamedByTheirHints)
{
    // The function returns these hint texts for the wrong values, in the order flow, flow height,
    // length, and the comparison below depends on that order.
    const QString qr = QString::fromUtf8(HintQr), hfl = QString::fromUtf8(HintHfl), ll = QString::fromUtf8(HintLL);
    struct TCase
    {
        bool Anschluss;
        double Qr, Hfl, LL;
        QStringList Wrong;
    };
    // For a connected fitting a flow height of 0 is refused like a negative one, as the last case
    // shows. The length is judged after rounding: 0.4 m becomes 0 and is refused, 0.6 m becomes 1
    // and passes.
    const TCase cases[] = {
        {true, 7.8, 5, 10, {}},
        {false, 0, 0, 0, {}},                 // not connected: always accepted
        {true, 0, 5, 10, {qr}},
        {true, 7.8, -1, 10, {hfl}},
        {true, 7.8, 5, 0, {ll}},
        {true, 7.8, 5, 0.4, {ll}},            // rounds to 0 m: refused and named
        {true, 7.8, 5, 0.6, {}},
        {true, 0, 0, 0, {qr, hfl, ll}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(UngueltigeArmaturwerte(c.Anschluss, c.Qr, c.Hfl, c.LL), c.Wrong) << c.Qr << " " << c.LL;
}

TEST_F(TPumpenPageTest, ContinuousRunnerPrefixesAndToggle)
{
    EXPECT_EQ(DauerlaeuferPrefix(bs_Undef), QStringLiteral("[?] "));
    EXPECT_EQ(DauerlaeuferPrefix(bs_Std), QStringLiteral("[--] "));
    EXPECT_EQ(DauerlaeuferPrefix(bs_Max), QStringLiteral("[+] "));
    // The first toggle decides for counting in full. After that it alternates between bs_Max and
    // bs_Std and does not return to undecided.
    EXPECT_EQ(DauerlaeuferUmschalten(bs_Undef), bs_Max);
    EXPECT_EQ(DauerlaeuferUmschalten(bs_Max), bs_Std);
    EXPECT_EQ(DauerlaeuferUmschalten(bs_Std), bs_Max);
}

TEST_F(TPumpenPageTest, HeadLossEntriesCarryTheirValueAfterTheEqualsSign)
{
    const QStringList e = HoehenverlustEintraege();
    ASSERT_EQ(e.size(), 3);
    // The number is read out of the entry's text, so rewording an entry must keep the value behind
    // the equals sign. The order has to match the length classes 0 to 2.
    EXPECT_DOUBLE_EQ(HoehenverlustWert(e[0]), 0.2);
    EXPECT_DOUBLE_EQ(HoehenverlustWert(e[1]), 0.15);
    EXPECT_DOUBLE_EQ(HoehenverlustWert(e[2]), 0.1);
    EXPECT_DOUBLE_EQ(HoehenverlustWert(QStringLiteral("ohne Wert")), 0);
    // Positions outside the table, including -1 for no choice, give a factor of 0 and thus no
    // loss.
    EXPECT_EQ(SchlauchFaktor(-1), 0);
    EXPECT_EQ(SchlauchFaktor(6), 0);
    EXPECT_EQ(ArmaturFaktor(5), 0);
}

TEST_F(TPumpenPageTest, DebugResultsAppendedToTheFile)
{
    // Removes the directory when it goes out of scope. The file object is declared later and so is
    // destroyed, and closed, before that.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("results.html"));
    ASSERT_TRUE(AppendDebugResultsTo(file, QStringLiteral("Pumpenauslegung"), {QStringLiteral("Förderhöhe [H]")}));
    ASSERT_TRUE(AppendDebugResultsTo(file, QStringLiteral("Pumpenauslegung"), {QStringLiteral("a<b")}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at CR LF also checks the line ends: with a bare LF the lines would stay together
    // and the count of 6 would fail.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("<HR>"));
    EXPECT_EQ(lines[1], QStringLiteral("Pumpenauslegung"));
    // Umlauts are written as HTML entities, and the < of the second call is escaped as well, so a
    // result text cannot be taken for markup.
    EXPECT_EQ(lines[2], QStringLiteral("F&ouml;rderh&ouml;he [H]"));
    EXPECT_EQ(lines[3], QStringLiteral("<HR>"));
    EXPECT_EQ(lines[5], QStringLiteral("a&lt;b"));
}
