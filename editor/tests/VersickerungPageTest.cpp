// The infiltration page without its window: type list, grid rows per type, number formatting
// and the checks of reading the page back.
#include "Utanlage.h"
#include "uCisternoV.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "uGruendach.h"
#include "uMuldenRigolenV.h"
#include "uRigolenV.h"
#include "uSchachtV.h"
#include "uStrassenVersickerung.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"
#include "uVersickerungPage.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TFinding
{
    QString Text;
    int Level;
    QString Hilfe;
};

class TVersickerungPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TVersickerungItem *v = P.AktiveVariante();
        v->SetSharedParam(1, 1e-5); // kf
        v->SetSharedParam(2, 120);  // r15(1)
        v->SetSharedParam(3, 0.2);  // n
        // The design's Au is the sum of its linked areas.
        TDach *d = P.AddDach();
        d->Flache = 500;
        d->Beiwert = 100;
        v->LinkDach(d);
        v->SetZuschlagsfaktor(1.15);
        v->SetAbminderungsfaktor(1.0);
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    // Shows the type and stores it again with the cells given (row, text).
    bool Store(int Typ, std::initializer_list<std::pair<int, QString>> Cells = {},
               const std::function<void(TVersickerungPageData &)> &Edit = nullptr)
    {
        Page.Show(Typ);
        for (const auto &c : Cells)
            Page.Data.Cells[size_t(c.first)] = c.second;
        if (Edit)
            Edit(Page.Data);
        Found.clear();
        return Page.Store(Typ, false, [this](const QString &M, quint8 L, const QString &H, const QString &) {
            Found.push_back({M, L, H});
        });
    }
    bool Has(const QString &Text, int Level) const
    {
        for (const TFinding &f : Found)
            if (f.Text == Text && f.Level == Level)
                return true;
        return false;
    }
    QString All() const
    {
        QStringList l;
        for (const TFinding &f : Found)
            l << QString::number(f.Level) + QStringLiteral(": ") + f.Text;
        return l.join(QLatin1Char('\n'));
    }

    TProjekt P;
    TVersickerungPage Page{&P};
    std::vector<TFinding> Found;
    QLocale m_locale;
};

QString Invalid(const char *Caption)
{
    return UngueltigerWertText(QString::fromUtf8(Caption));
}

} // namespace

TEST(VersickerungTypList, SortedByCaptionAndTypeTakenFromTheCode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Anlagen.dat"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("9;Mulden-Rigolen-Versickerung;x\r\n0;Flächenversickerung\r\n\r\nabc;Zeile ohne Zahl\r\n4;Schachtversickerung\r\n");
    f.close();
    const TAnlagentypenListe l = LoadAnlagentypenFile(file);
    ASSERT_TRUE(l.Ok);
    ASSERT_EQ(l.Typen.size(), 4);
    EXPECT_EQ(l.Typen[0].Caption, QStringLiteral("Flächenversickerung"));
    EXPECT_EQ(l.Typen[0].Code, 0);
    EXPECT_EQ(l.Typen[1].Caption, QStringLiteral("Mulden-Rigolen-Versickerung"));
    EXPECT_EQ(l.Typen[1].Code, 9);
    EXPECT_EQ(l.Typen[2].Code, 4);
    EXPECT_EQ(l.Typen[3].Caption, QStringLiteral("Zeile ohne Zahl"));
    EXPECT_EQ(l.Typen[3].Code, 0);

    const TAnlagentypenListe missing = LoadAnlagentypenFile(dir.filePath(QStringLiteral("fehlt.dat")));
    EXPECT_FALSE(missing.Ok);
    EXPECT_TRUE(missing.Typen.isEmpty());
    EXPECT_EQ(missing.Detail, QStringLiteral("Anlagentypen nicht geladen"));
}

TEST(VersickerungTypList, ShippedListHoldsEveryTypeOnce)
{
    const TAnlagentypenListe l = LoadAnlagentypenFile(QStringLiteral(OB_SOURCE_DATA "/System/de/Anlagen.dat"));
    ASSERT_TRUE(l.Ok);
    QList<int> codes;
    for (const TAnlagentyp &t : l.Typen)
        codes << t.Code;
    std::sort(codes.begin(), codes.end());
    QList<int> all;
    for (int i = 0; i < 17; ++i)
        all << i;
    EXPECT_EQ(codes, all);
}

TEST(VersickerungGridValue, ReformatsByTheCellsFormatCode)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct
    {
        const char *Text;
        quint8 Code;
        const char *Shown;
    } cases[] = {
        {"2.5", 0x52, "2,50"},        // thousands point alone meant as decimal separator
        {"1.234,5", 0x52, "1234,50"}, // both: the thousands point goes
        {"2,5", 0x52, "2,50"},
        {"17", 0x50, "17"},
        {"0,3", 0x54, "0,3000"},
        {"12,34", 0x51, "12,3"},
        {"80", 0x30, "80"},
        {"abc", 0x52, "0,00"},
        {"", 0x53, "0,000"},
        {"-1", 0x53, "-1,000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatGridValue(QString::fromUtf8(c.Text), c.Code, de), QString::fromUtf8(c.Shown)) << c.Text;
}

TEST(VersickerungGridValue, KfInScientificNotation)
{
    QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatKf(1e-5, 1), QStringLiteral("1,0000E-5"));
    EXPECT_EQ(FormatKf(2.5e-3, 4), QStringLiteral("2,5000E-0003"));
    EXPECT_EQ(FormatKf(0, 1), QStringLiteral("0,0000E+0"));
    QLocale::setDefault(saved);
}

// The row table per type: which rows a fresh design shows, their captions and format codes.
TEST_F(TVersickerungPageTest, RowsOfEveryTypeFromTheTable)
{
    const struct
    {
        int Typ;
        int RowCount; // rows shown, header included
        bool Enabled;
        std::vector<std::pair<const char *, quint8>> Rows;
    } cases[] = {
        {viFV, 3, true, {{"Dauer des Bemessungsregens [D,min]", 0x52}, {"Fugenanteil der Befestigung von As [sF,%]", 0x30}}},
        {viMV, 2, true, {{"Vorgegebene angestrebte Muldentiefe [z,m]", 0x54}}},
        {viRV, 4, true, {{"Sohlbreite der Rigole [bR,m]", 0x53}, {"Nutzbare Höhe der Rigole [hR,m]", 0x53},
                         {"Porenanteil des Füllmaterials [s,%]", 0x53}}},
        {viRR, 7, true, {{"Sohlbreite der Rigole [bR,m]", 0x53}, {"Nutzbare Höhe der Rigole [hR,m]", 0x53},
                         {"Porenanteil des Füllmaterials [s,%]", 0x53}, {"Rohrinnendurchmesser [di,m]", 0x53},
                         {"Rohraussendurchmesser [da,m]", 0x53}, {"Anzahl der Rohrstränge", 0x50}}},
        {viSV, 6, true, {{"Schachtinnendurchmesser [di,m]", 0x52}, {"Schachtwandstärke [dw,m]", 0x52},
                         {"Zulauftiefe im Schacht [hRohr,m]", 0x52}, {"Regendauerintervall [rdi,min]", 0x50},
                         {"Zeitintervall [zi,sek]", 0x50}}},
        {viPS, 2, false, {}},
        {viCI, 3, true, {{"Max. Anzahl Elemente übereinander", 0x50}, {"Max. Anzahl Elemente nebeneinander", 0x50}}},
        {viGD, 3, true, {{"Dauer des Bemessungsregens [D,min]", 0x52}, {"Substrat-Wasserrückhaltekapazität", 0x52}}},
        {viRS, 2, true, {{"Drosselleistung des Abflusses [qdr,l/s]", 0x52}}},
        {viMR, 6, true, {{"Vorgegebene angestrebte Muldentiefe [z,m]", 0x54}, {"gewählte Muldenbreite [bM,m]", 0x53},
                         {"Sohlbreite der Rigole [bR,m]", 0x53}, {"Nutzbare Höhe der Rigole [hR,m]", 0x53},
                         {"Porenanteil des Füllmaterials [s,%]", 0x53}}},
        {viVB, 6, true, {{"Spezifische Versickerungsrate [qs]", 0x52}, {"Angestrebte Einstauhöhe [z,m]", 0x52},
                         {"Angestrebte Böschungsneigung [1:m]", 0x52}, {"Seitenlänge auf Sohlebene [lS,m]", 0x52},
                         {"Seitenbreite auf Sohlebene [bS,m]", 0x52}}},
        {viRH, 5, true, {{"Drosselabflußspende [l/s*ha]", 0x53},
                         {"Trockenwetterabfluß [l/s] des direkten Einzugsgebiets", 0x53},
                         {"Drosselabflüsse [l/s] Summe aller oberhalb liegenden Vorentlastungen", 0x53},
                         {"Fließzeit [min] im Kanalnetz bei Vollfüllung", 0x51}}},
        {viSK, 2, false, {}},
        {viST, 5, true, {{"Maximale Länge der Rigole [lR,m]", 0x53}, {"gewählte Breite pro Block [bB,m]", 0x53},
                         {"gewählte Höhe pro Block [hB,m]", 0x53}, {"Porenanteil des umgebenden Kiesbetts [s,%]", 0x53}}},
        {viSG, 3, true, {{"Max. Anzahl Elemente übereinander", 0x50}, {"Max. Anzahl Elemente nebeneinander", 0x50}}},
        {viMS, 5, true, {{"Muldenbreite B [m]", 0x52}, {"Muldentiefe (optional) h [m]", 0x52},
                         {"Rinnen-/Muldenlängsneigung Il [%]", 0x52}, {"Dauer des Bemessungsregens [D,min]", 0x50}}},
        {viBS, 6, true, {{"Rinnenbreite B [m] (optional)", 0x52}, {"Hochbord-Wassertiefe h [m] (optional)", 0x52},
                         {"Rinnenlängsneigung Ii [%]", 0x52}, {"Rinnenquerneigung Iq [%]", 0x52},
                         {"Dauer des Bemessungsregens [D,min]", 0x50}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typ);
        Page.Show(c.Typ);
        EXPECT_EQ(Page.Data.RowCount, c.RowCount);
        EXPECT_EQ(Page.Data.GridEnabled, c.Enabled);
        for (size_t i = 0; i < c.Rows.size(); ++i) {
            EXPECT_EQ(Page.Data.Captions[i + 1], QString::fromUtf8(c.Rows[i].first)) << "row " << i + 1;
            EXPECT_EQ(Page.Data.Codes[i + 1], c.Rows[i].second) << "row " << i + 1;
        }
    }
}

TEST_F(TVersickerungPageTest, ValuesShownWithTheirDecimalsAndPercent)
{
    auto *fv = P.AktiveVariante()->SystemAs<TFlachenV>(viFV);
    fv->t = 15;
    fv->sf = 0.8;
    fv->asvorg = 42.25;
    fv->ASVorgabe = true;
    Page.Show(viFV);
    EXPECT_EQ(Page.Data.Cells[1], QStringLiteral("15,00"));
    EXPECT_EQ(Page.Data.Cells[2], QStringLiteral("80"));
    EXPECT_EQ(Page.Data.Cells[3], QStringLiteral("42,3"));
    EXPECT_EQ(Page.Data.RowCount, 4);

    auto *r = P.AktiveVariante()->SystemAs<TRigolenV>(viRV);
    r->s = 0.35;
    Page.Show(viRV);
    EXPECT_EQ(Page.Data.Cells[3], QStringLiteral("35,000"));
}

TEST_F(TVersickerungPageTest, OptionHandlersLayOutTheRows)
{
    // Pipe trench with another cross-section hides the pipe count.
    Page.Show(viRR);
    Page.Data.RRQuerschnitt = 1;
    Page.SetQuerschnittRows(1, 4, 7, 5);
    EXPECT_EQ(Page.Data.Captions[4], QStringLiteral("Innenquerschnitt [qi,m²]"));
    EXPECT_EQ(Page.Data.RowCount, 6);

    // Swale: the alternative shows the depth with 4 decimals, else the area with 1.
    P.AktiveVariante()->SystemAs<TMuldenV>(viMV)->AAs = 33.33;
    Page.Show(viMV);
    Page.Data.MVAlternativ = false;
    Page.AlternativChanged(viMV);
    EXPECT_EQ(Page.Data.Captions[1], QStringLiteral("Verfügbare Versickerungsfläche [As,m²]"));
    EXPECT_EQ(Page.Data.Cells[1], QStringLiteral("33,3"));
    EXPECT_EQ(Page.Data.Codes[1], 0x51);

    // Retention storage forms.
    const struct { int Form; int Rows; bool Typ; bool UseAs; } forms[] = {
        {0, 2, false, false}, {1, 4, false, true}, {2, 3, true, false}, {3, 3, false, true}, {6, 2, false, false}};
    Page.Show(viRS);
    for (const auto &f : forms) {
        Page.Data.EDRSArt = f.Form;
        Page.StorageFormChanged();
        EXPECT_EQ(Page.Data.RowCount, f.Rows) << f.Form;
        EXPECT_EQ(Page.Data.EDTypShown, f.Typ) << f.Form;
        EXPECT_EQ(Page.Data.EDUseAsShown, f.UseAs) << f.Form;
    }

    // A type-A shaft with table rain data shows rows 1 to 3 and enables the groundwater options.
    auto *sv = P.AktiveVariante()->SystemAs<TSchachtV>(viSV);
    sv->SetRDatenTyp(vrdt_SNT);
    Page.Show(viSV);
    EXPECT_EQ(Page.Data.RowCount, 4);
    EXPECT_TRUE(Page.Data.SVPanelGWAEnabled);
    EXPECT_FALSE(Page.Data.SVPanelEnabled);

    // Tunnel without gravel bed: one row.
    P.AktiveVariante()->SystemAs<TSorbexTunnel>(viST)->BeachteKiesbett = false;
    Page.Show(viST);
    EXPECT_EQ(Page.Data.RowCount, 2);
}

TEST_F(TVersickerungPageTest, ReinholdDisablesGivenLengthAndTheThrottle)
{
    auto *r = P.AktiveVariante()->SystemAs<TRigolenV>(viRV);
    r->Berechnungsart = Berechne_Hoehe;
    r->SetRDatenTyp(vrdt_Reinhold);
    P.AktiveVariante()->SetRDatenTyp(vrdt_Reinhold);
    Page.Show(viRV);
    EXPECT_FALSE(Page.Data.RVHoeheEnabled);
    EXPECT_EQ(Page.Data.Captions[2], QStringLiteral("Nutzbare Höhe der Rigole [hR,m]"));
    EXPECT_TRUE(Page.Data.DrosselVisible);
    EXPECT_FALSE(Page.Data.QdrEnabled);
    EXPECT_EQ(Page.Data.QdrUnit, 0);
}

TEST_F(TVersickerungPageTest, ZeroFactorShowsTheDefault)
{
    P.AktiveVariante()->SetZuschlagsfaktor(0);
    Page.Defaults.Zuschlagsfaktor = 1.1;
    Page.Show(viRV);
    EXPECT_EQ(Page.Data.Zuschlag, QStringLiteral("1,10"));
}

TEST_F(TVersickerungPageTest, PermeabilityChecks)
{
    const struct
    {
        const char *Kf;
        int Level; // -1: no finding
        double Stored;
    } cases[] = {{"0", 3, 1e-5}, {"2E-3", 2, 2e-3}, {"1E-3", -1, 1e-3}, {"1E-6", -1, 1e-6}, {"5E-7", 2, 5e-7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kf);
        P.AktiveVariante()->SetSharedParam(1, 1e-5);
        Store(viFV, {{1, QStringLiteral("15")}, {2, QStringLiteral("100")}},
              [&](TVersickerungPageData &D) { D.Kf = QString::fromLatin1(c.Kf); });
        int level = -1;
        for (const TFinding &f : Found)
            if (f.Text.startsWith(QStringLiteral("Der kf-Wert")))
                level = f.Level;
        EXPECT_EQ(level, c.Level) << All().toStdString();
        EXPECT_DOUBLE_EQ(P.AktiveVariante()->GetSharedParam(1), c.Stored);
    }
    Store(viFV, {{1, QStringLiteral("15")}}, [](TVersickerungPageData &D) { D.Kf = QStringLiteral("0"); });
    EXPECT_TRUE(Has(QStringLiteral("Der kf-Wert \"Durchlässigkeitsbeiw. der ges. Bodenzone (kf [m/s]):\" ist 0."), 3));
}

TEST_F(TVersickerungPageTest, JointShareOutsideOneToHundredKeepsThePrevious)
{
    auto *fv = P.AktiveVariante()->SystemAs<TFlachenV>(viFV);
    for (const char *share : {"0", "101"}) {
        fv->sf = 0.3;
        EXPECT_FALSE(Store(viFV, {{1, QStringLiteral("15")}, {2, QString::fromLatin1(share)}}));
        EXPECT_TRUE(Has(Invalid("Fugenanteil der Befestigung von As [sF,%]"), 3)) << All().toStdString();
        EXPECT_DOUBLE_EQ(fv->sf, 0.3);
    }
    EXPECT_TRUE(Store(viFV, {{1, QStringLiteral("15")}, {2, QStringLiteral("45")}})) << All().toStdString();
    EXPECT_DOUBLE_EQ(fv->sf, 0.45);
}

TEST_F(TVersickerungPageTest, ShaftGroundwaterMustLieBelowInletPlusOneAndAHalfMetres)
{
    auto given = [](const char *Gw) {
        return [Gw](TVersickerungPageData &D) {
            D.SVAlternativGW = true;
            D.SVHGW = QString::fromLatin1(Gw);
        };
    };
    const auto rows = {std::pair{1, QStringLiteral("1,00")}, std::pair{2, QStringLiteral("0,10")},
                       std::pair{3, QStringLiteral("2,00")}, std::pair{4, QStringLiteral("5")},
                       std::pair{5, QStringLiteral("60")}};
    Store(viSV, rows, given("3,5"));
    EXPECT_TRUE(Has(Invalid("Grundwasserabstand ab Flurebene"), 3)) << All().toStdString();
    Store(viSV, rows, given("3,6"));
    EXPECT_FALSE(Has(Invalid("Grundwasserabstand ab Flurebene"), 3)) << All().toStdString();
    // Inner diameter not above the wall thickness.
    Store(viSV, {{1, QStringLiteral("0,10")}, {2, QStringLiteral("0,10")}, {3, QStringLiteral("1")},
                 {4, QStringLiteral("5")}, {5, QStringLiteral("60")}});
    EXPECT_TRUE(Has(Invalid("Schachtinnendurchmesser [di,m]"), 3));
}

TEST_F(TVersickerungPageTest, RetentionBasinDryWeatherOutflowAndFlowTime)
{
    const auto base = {std::pair{1, QStringLiteral("10,000")}, std::pair{3, QStringLiteral("0,000")},
                       std::pair{4, QStringLiteral("10,0")}};
    auto with = [&](const char *Qt24, const char *Tf) {
        Page.Show(viRH);
        for (const auto &c : base)
            Page.Data.Cells[size_t(c.first)] = c.second;
        Page.Data.Cells[2] = QString::fromLatin1(Qt24);
        Page.Data.Cells[4] = QString::fromLatin1(Tf);
        Found.clear();
        return Page.Store(viRH, false, [this](const QString &M, quint8 L, const QString &H, const QString &) {
            Found.push_back({M, L, H});
        });
    };
    const QString doubtful = QStringLiteral("Für \"Trockenwetterabfluß [l/s] des direkten Einzugsgebiets\" wurde "
                                            "möglicherweise ein ungültiger Wert angegeben.");
    EXPECT_TRUE(with("0,000", "10")) << All().toStdString();
    EXPECT_TRUE(Has(doubtful, 2));
    EXPECT_FALSE(with("-1", "10"));
    EXPECT_TRUE(Has(Invalid("Trockenwetterabfluß [l/s] des direkten Einzugsgebiets"), 3));
    EXPECT_FALSE(with("1", "31"));
    EXPECT_TRUE(Has(Invalid("Fließzeit [min] im Kanalnetz bei Vollfüllung"), 3));
    // A reduction factor that is no number must not reach the design as -1.
    Page.Show(viRH);
    Page.Data.Cells = {QString(), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("10")};
    Page.Data.Abminderung = QStringLiteral("x");
    Found.clear();
    EXPECT_FALSE(Page.Store(viRH, false, [this](const QString &M, quint8 L, const QString &H, const QString &) {
        Found.push_back({M, L, H});
    }));
    EXPECT_TRUE(Has(Invalid("Abminderungsfaktor"), 3)) << All().toStdString();
}

TEST_F(TVersickerungPageTest, TunnelBlockTooHigh)
{
    Store(viST, {{1, QStringLiteral("20")}, {2, QStringLiteral("1")}, {3, QStringLiteral("2,5")}, {4, QStringLiteral("33")}},
          [](TVersickerungPageData &D) { D.DTKiesbett = true; });
    EXPECT_TRUE(Has(QStringLiteral("Für \"gewählte Höhe pro Block [hB,m]\" wurde möglicherweise ein zu großer Wert "
                                   "angegeben."),
                    2))
        << All().toStdString();
    EXPECT_FALSE(Has(QStringLiteral("Für \"gewählte Breite pro Block [bB,m]\" wurde möglicherweise ein zu großer Wert "
                                    "angegeben."),
                     2));
}

TEST_F(TVersickerungPageTest, RoadGutterRecommendations)
{
    // Road swale 3 m wide and 0,7 m deep: both outside the recommendation (depth at most 3/5).
    Store(viMS, {{1, QStringLiteral("3")}, {2, QStringLiteral("0,7")}, {3, QStringLiteral("1")}, {4, QStringLiteral("10")}},
          [](TVersickerungPageData &D) { D.MSAlsStrassenmulde = 1; });
    EXPECT_TRUE(Has(QStringLiteral("Für \"Muldenbreite B [m]\" wurde möglicherweise ein ungültiger Wert angegeben."), 2));
    bool depth = false;
    for (const TFinding &f : Found)
        if (f.Text.contains(QStringLiteral("Muldentiefe (optional) h [m]")))
            depth = f.Hilfe == QStringLiteral("Empfohlene Tiefe bei dieser Straßenmulde:  0.2m <= Tiefe <= 0,60m (=Breite/5).");
    EXPECT_TRUE(depth) << All().toStdString();
    // Swale gutter within the recommendation, slope below 0,5 %.
    Store(viMS, {{1, QStringLiteral("0,75")}, {2, QStringLiteral("0,04")}, {3, QStringLiteral("0,3")}, {4, QStringLiteral("10")}},
          [](TVersickerungPageData &D) { D.MSAlsStrassenmulde = 0; });
    EXPECT_EQ(Found.size(), 1u) << All().toStdString();
    EXPECT_TRUE(Has(QStringLiteral("Für \"Rinnen-/Muldenlängsneigung Il [%]\" wurde möglicherweise ein ungültiger Wert "
                                   "angegeben."),
                    2));
    // Both dimensions 0 is invalid.
    EXPECT_FALSE(Store(viMS, {{1, QStringLiteral("0")}, {2, QStringLiteral("0")}, {3, QStringLiteral("1")}}));
    // Kerb gutter: width outside 0,15 to 0,5 m, cross slope outside 10 to 15 %.
    Store(viBS, {{1, QStringLiteral("0,6")}, {2, QStringLiteral("0,1")}, {3, QStringLiteral("1")},
                 {4, QStringLiteral("5")}, {5, QStringLiteral("10")}});
    bool width = false, cross = false;
    for (const TFinding &f : Found) {
        width |= f.Hilfe == QStringLiteral("Empfohlene Breite bei Bordrinnen zwischen 0,15m und 0,5m.");
        cross |= f.Hilfe == QStringLiteral("Empfohlene Querneigung zwischen 10% und 15%.");
    }
    EXPECT_TRUE(width && cross) << All().toStdString();
}

TEST_F(TVersickerungPageTest, TrenchSideFacePermeabilityFallsBackToTheSwaleBed)
{
    auto *mr = P.AktiveVariante()->SystemAs<TMuldenRigolenV>(viMR);
    mr->kfRigole = 2e-5;
    Store(viMR, {{1, QStringLiteral("0,3")}, {2, QStringLiteral("2")}, {3, QStringLiteral("1")}, {4, QStringLiteral("1")},
                 {5, QStringLiteral("35")}},
          [](TVersickerungPageData &D) {
              D.Kf = QStringLiteral("1E-5");
              D.KfRigole = QStringLiteral("0");
          });
    const QString text = QStringLiteral("Der \"Durchlässigkeitsbeiwert der Rigolen-Seitenflächen (kf,S [m/s]):\" ist "
                                        "ungültig. Wert wird zur Bemessung auf 0,00001000 gesetzt.");
    EXPECT_TRUE(Has(text, 2)) << All().toStdString();
    EXPECT_EQ(Page.Data.KfRigole, QStringLiteral("1E-5"));
    EXPECT_DOUBLE_EQ(mr->kfSeitenflaechen, 1e-5);
    EXPECT_DOUBLE_EQ(mr->kfRigole, 2e-5);
    EXPECT_TRUE(Page.ChangedByStore);
}

// The green roof's duration is an input before a table design and the governing step's value
// after it. The print request stores the page again with the cells shown before the design: that
// must not undo the design's result. The retention space's frequency is no input at all: storing
// leaves it as the design shares it or the design found it.
TEST_F(TVersickerungPageTest, StoredAgainAfterATableDesignKeepsItsGoverningRain)
{
    struct Fall
    {
        const char *Name;
        int Typ;
        double TCustomVersickerung::*Feld;
        double Vorher;    // in the field when the page was shown
        double Ergebnis;  // written by the design
        double Eingabe;   // what storing takes without a design result
    };
    const Fall Faelle[] = {
        {"green roof duration", viGD, &TCustomVersickerung::t, 10, 120, 10},
        {"retention space frequency", viRH, &TCustomVersickerung::n, 0.1, 0.5, 0.5},
    };
    TVersickerungItem *v = P.AktiveVariante();
    for (const Fall &f : Faelle) {
        SCOPED_TRACE(f.Name);
        v->VIndex = f.Typ;
        for (const TVersickerungRDatenTyp art : {vrdt_SNT, vrdt_Reinhold}) {
            for (const bool berechnet : {true, false}) {
                v->SetRDatenTyp(art);
                TCustomVersickerung *s = v->System(f.Typ);
                s->*f.Feld = f.Vorher;
                Page.Show(f.Typ);
                s->*f.Feld = f.Ergebnis;
                P.VersickerungBerechnet = berechnet;
                Page.Store(f.Typ, true, nullptr);
                const bool bleibt = berechnet && art == vrdt_SNT;
                EXPECT_DOUBLE_EQ(s->*f.Feld, bleibt ? f.Ergebnis : f.Eingabe)
                    << "Tabelle " << (art == vrdt_SNT) << ", berechnet " << berechnet;
            }
        }
    }
}

TEST_F(TVersickerungPageTest, SilentWhileLoadingOrAskedFor)
{
    Page.Show(viFV);
    Page.Data.Cells[2] = QStringLiteral("0");
    Page.Data.Kf = QStringLiteral("0");
    int calls = 0;
    auto count = [&](const QString &, quint8, const QString &, const QString &) { ++calls; };
    EXPECT_TRUE(Page.Store(viFV, true, count));
    Page.Loading = true;
    EXPECT_TRUE(Page.Store(viFV, false, count));
    EXPECT_EQ(calls, 0);
    Page.Loading = false;
    EXPECT_FALSE(Page.Store(viFV, false, count));
    EXPECT_GT(calls, 0);
}

TEST_F(TVersickerungPageTest, ConnectedAreaReadBeforeTheBracketAndInflowRules)
{
    Store(viFV, {{1, QStringLiteral("15")}, {2, QStringLiteral("100")}},
          [](TVersickerungPageData &D) { D.Au = QStringLiteral("500 (512)"); });
    EXPECT_DOUBLE_EQ(P.AktiveVariante()->System(viFV)->Ared, 500);
    // No area: with inflow a warning for a type that takes inflow alone, an error otherwise.
    Store(viFV, {{1, QStringLiteral("15")}, {2, QStringLiteral("100")}}, [](TVersickerungPageData &D) {
        D.Au = QStringLiteral("0");
        D.Vernetzung = QStringLiteral("2");
    });
    EXPECT_TRUE(Has(QStringLiteral("Es wurde keine \"Angeschlossene befestigte Fläche Au [m²]\" angegeben. Die "
                                   "Berechnung erfolgt nur mit dem Vernetzungszufluss."),
                    2));
    Store(viRV, {}, [](TVersickerungPageData &D) {
        D.Au = QStringLiteral("0");
        D.Vernetzung = QStringLiteral("2");
    });
    EXPECT_TRUE(Has(QStringLiteral("Ungültiger Wert für \"Angeschlossene befestigte Fläche Au[m²]\". Um Zuflüsse zu "
                                   "berücksichtigen sind Auffangflächen miteinzubeziehen."),
                    3));
    Store(viRV, {}, [](TVersickerungPageData &D) {
        D.Au = QStringLiteral("0");
        D.Vernetzung = QStringLiteral("0");
    });
    EXPECT_TRUE(Has(QStringLiteral("Es wurden keine Auffangflächen oder Zuflüsse angegeben."), 3));
}
