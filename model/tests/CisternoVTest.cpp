// Tank, grid box, tunnel and crate systems: element counts, block values and the trench designs
// they feed, worked out by hand from the element data:
//   tank:   b = rows * width, h = layers * height, count = ceil(L / element length) * layers * rows;
//   tunnel: Vb = Le * B * H, sg = (Ve / 1000 + p / 100 * (Vb - Ve / 1000)) / Vb, elements and rows
//           from the length (or the volume) and the greatest row length;
//   crate:  a pipe trench with the block and pipe data of its defaults file.

#include "DesignTestSupport.h"
#include "uCisternoV.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const QString kHotline = QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!");
const QString kUnvollstaendig = QStringLiteral("Die Elementdaten sind unvollständig.");
const QString kZuKurz = QStringLiteral("Die maximale mögliche Länge der Rigole ist für den Einbau zu gering");

QString Param(TCustomVersickerung &V, int Code, quint8 Form)
{
    TVersickStrRequest r;
    r.VersEnum = quint8(Code);
    r.Form = Form;
    QString text;
    V.GetParamText(r, text);
    return text;
}

// Defaults folder of one test; Shipped copies the files shipped with the program.
struct VorgabenOrdner
{
    QTemporaryDir Dir;
    explicit VorgabenOrdner(bool Shipped = false)
    {
        TCustomVersickerung::SetVorgabenOrdnerOverride(Dir.path() + QStringLiteral("/"));
        if (!Shipped)
            return;
        const QDir source(QStringLiteral(OB_SOURCE_DATA "/System/de"));
        for (const QString &name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), Dir.filePath(name));
    }
    ~VorgabenOrdner() { TCustomVersickerung::SetVorgabenOrdnerOverride(QString()); }
    void Write(const QString &Name, const QByteArray &Bytes) const
    {
        QFile f(Dir.filePath(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    QString Read(const QString &Name) const
    {
        QFile f(Dir.filePath(Name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The example tunnel element (as shipped): 1.20 x 0.80 x 0.50 m with 300 l, end caps
// 0.80 x 0.50 x 0.30 m with 40 l; gravel bed 1.20 x 0.80 m, cap length in the bed 0.45 m.
void Tunnelelement(TSorbexTunnel &t)
{
    t.Le = 1.2, t.b_tunnel = 0.8, t.h_tunnel = 0.5, t.Ve = t.VeKopie = 300;
    t.bk = 0.8, t.hk = 0.5, t.Lk = 0.3, t.Vk = t.VkKopie = 40;
    t.b_kiesbett = 1.2, t.h_kiesbett = 0.8, t.kalotte_laenge_im_kiesbett = 0.45;
}

void Reinhold(TCustomVersickerung &V)
{
    V.SetRDatenTyp(vrdt_Reinhold);
    V.Ared = 1000, V.r151 = 100, V.n = 1, V.kf = 1e-5;
}

} // namespace

// ---- tank and grid box ------------------------------------------------------------------------

TEST(CisternoV, ElementCounts)
{
    // L = 3.0 m, element length 0.325 m: 9.23 elements per row, rounded up to 10.
    struct Fall { int Reihen, Stapel; double L; int ReihenDanach, StapelDanach, Anzahl; double b, h; };
    const Fall faelle[] = {
        {1, 1, 3.0, 1, 1, 10, 2.4, 0.6},
        {2, 3, 3.0, 2, 3, 60, 4.8, 1.8},
        {0, 0, 3.0, 1, 1, 10, 2.4, 0.6},   // 0 rows and layers count as 1 and are stored as 1
        {1, 1, 3.25, 1, 1, 10, 2.4, 0.6},  // exactly ten elements: no eleventh
        {1, 2, 0.1, 1, 2, 2, 2.4, 1.2},    // at least one element per row
    };
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    for (const Fall &f : faelle) {
        TCisternoV c(nullptr);
        c.Tankreihen = f.Reihen, c.Tankstapel = f.Stapel;
        c.s_bauelement = 0.95;
        c.BerechneGeometrie();
        EXPECT_EQ(c.Tankreihen, f.ReihenDanach);
        EXPECT_EQ(c.Tankstapel, f.StapelDanach);
        EXPECT_DOUBLE_EQ(c.b, f.b);
        EXPECT_DOUBLE_EQ(c.h, f.h);
        EXPECT_EQ(c.s, 0.95);
        c.L = f.L;
        c.BerechneAnzahl();
        EXPECT_EQ(c.Tankanzahl, f.Anzahl) << f.L << " " << f.Reihen;
        EXPECT_NEAR(c.Systemvolumen, f.b * f.h * f.L, 1e-12);
    }
}

TEST(CisternoV, ReinholdDesignWithCounts)
{
    // b = 2.4, h = 0.6, s = 0.95, kf = 1e-5: q = 1.35e-5, t = sqrt(9 * 1.368 / (60 * q)) = 123.288 min;
    // L = 9.13438 m, 9.13438 / 0.325 = 28.1 -> 29 elements; Vx = 2.4 * 0.6 * L = 13.1535 m³.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TCisternoV c(nullptr);
    Reinhold(c);
    c.indabmess = true;
    c.s_bauelement = 0.95;
    ASSERT_TRUE(c.Berechne(true, false, {}, {})) << AllMeldungen(c).toStdString();
    EXPECT_NEAR(c.t, 123.28828005937953, 1e-9);
    EXPECT_NEAR(c.L, 9.134377517762529, 1e-9);
    EXPECT_EQ(c.Tankanzahl, 29);
    EXPECT_NEAR(c.Systemvolumen, 13.153503625578042, 1e-9);
    EXPECT_EQ(c.Status, 1);
    EXPECT_EQ(Param(c, 75, 3), QStringLiteral("29"));
    EXPECT_EQ(Param(c, 75, 4), QStringLiteral("Stück"));
    EXPECT_EQ(Param(c, 74, 3), Dec(QStringLiteral("13.15")));
    EXPECT_EQ(Param(c, 93, 3), Dec(QStringLiteral("2.40")));
    EXPECT_EQ(Param(c, 94, 3), Dec(QStringLiteral("0.60")));
    EXPECT_EQ(Param(c, 20, 3), Dec(QStringLiteral("9.13"))); // the trench texts stay
    QString caption;
    c.GetErgebnisName(false, caption);
    EXPECT_EQ(caption, QStringLiteral("Systemlänge"));
}

TEST(CisternoV, SingleDesignReportsItsOwnFailure)
{
    // The Reinhold design needs Reinhold rain data; with a rain series it fails, although its
    // duration (123 min) would pass the duration check.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TCisternoV c(nullptr);
    Reinhold(c);
    c.SetRDatenTyp(vrdt_RR);
    c.indabmess = true;
    c.s_bauelement = 0.95;
    EXPECT_FALSE(c.Berechne(false, false, {}, {}));
    EXPECT_EQ(c.Status, 0);
    EXPECT_EQ(c.Tankanzahl, 0);
    ASSERT_FALSE(c.Meldungen.empty());
    EXPECT_TRUE(c.Meldungen.front().Text.startsWith(QStringLiteral("[ERV01] Interner Fehler bei der Bemessung!;")))
        << AllMeldungen(c).toStdString();
}

TEST(CisternoV, TooLongDurationFailsWithTheNote)
{
    // kf = 1e-6: t = 123.288 * sqrt(10) = 389.9 min > 150.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TCisternoV c(nullptr);
    Reinhold(c);
    c.kf = 1e-6;
    c.indabmess = true;
    c.s_bauelement = 0.95;
    EXPECT_FALSE(c.Berechne(false, false, {}, {}));
    EXPECT_EQ(c.Status, 2);
    const TMeldung *m = FindMeldung(c, QStringLiteral("Die Bemessungsdauer der Regenspende überschreitet 150 Minuten (=>390). "));
    ASSERT_NE(m, nullptr) << AllMeldungen(c).toStdString();
    EXPECT_EQ(m->Level, 2);
}

TEST(CisternoV, ElementWithoutLengthIsRefused)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TCisternoV c(nullptr);
    Reinhold(c);
    c.indabmess = true;
    c.s_bauelement = 0.95;
    c.TankLaenge = 0;
    EXPECT_FALSE(c.Berechne(false, false, {}, {}));
    const TMeldung *m = FindMeldung(c, QStringLiteral("Die Angabe der Elementlänge ist ungültig."));
    ASSERT_NE(m, nullptr) << AllMeldungen(c).toStdString();
    EXPECT_EQ(m->Level, 3);
    EXPECT_EQ(c.Status, 0);
}

TEST(CisternoV, TableDesignWithCountsAndSuggestions)
{
    // Steps D = 10 / 30 / 60 (r = 250 / 120 / 70, n = 1) with b = 2.4, h = 0.6, s = 0.95, kf = 1e-5:
    // L(D) = Qz / (b h s / (D 60) + kf / 2 b + kf / 2 h / 2); the largest length is that of 60 min,
    // the last step: status 2, and the suggestion run proposes more elements side by side.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TCisternoV c(nullptr);
    c.SetRDatenTyp(vrdt_RR);
    c.Ared = 1000, c.kf = 1e-5, c.fz = 1;
    c.indabmess = true;
    c.s_bauelement = 0.95;
    const QStringList steps = Stufen({{10, 250}, {30, 120}, {60, 70}});
    ASSERT_TRUE(c.Berechne(true, true, steps, {})) << AllMeldungen(c).toStdString();
    auto laenge = [](double r, double D) {
        const double Qz = 1000 * r * 1e-7;
        return Qz / (2.4 * 0.6 * 0.95 / (D * 60) + 5e-6 * 2.4 + 5e-6 * 0.3);
    };
    EXPECT_NEAR(c.L, laenge(70, 60), 1e-9);
    EXPECT_EQ(c.Tankanzahl, int(std::ceil(laenge(70, 60) / 0.325)));
    EXPECT_EQ(c.Status, 2);
    EXPECT_NE(FindMeldung(c, QStringLiteral("Der Berechnungsdurchlauf lieferte kein eindeutiges Maximalergebnis.")), nullptr);
    EXPECT_EQ(c.Tankreihen, 1); // the object itself is not changed by the suggestion run
}

TEST(CisternoV, DefaultsFileOfTheElementType)
{
    VorgabenOrdner ordner;
    ordner.Write(QStringLiteral("TCisternoV.DAT"),
                 "; Beispiel\r\nXBESCHREIBUNG= Kasten X \r\nXTANKLAENGE=1,2\r\nXTANKBREITE=0,6\r\nXPORENANTEIL=1,5\r\n");
    TCisternoV c(nullptr);
    c.ElementTyp = QStringLiteral("X");
    c.PrepareCalculation();
    EXPECT_EQ(c.Beschreibung, QStringLiteral("Kasten X"));
    EXPECT_DOUBLE_EQ(c.TankLaenge, 1.2);
    EXPECT_DOUBLE_EQ(c.Tankbreite, 0.6);
    EXPECT_DOUBLE_EQ(c.Tankhoehe, 0.6);     // missing: built-in value, written back
    EXPECT_DOUBLE_EQ(c.s_bauelement, 0.95); // 1.5 is no storage coefficient
    EXPECT_DOUBLE_EQ(c.s, 0.95);
    EXPECT_DOUBLE_EQ(c.b, 0.6);
    const QString text = ordner.Read(QStringLiteral("TCisternoV.DAT"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("; Beispiel"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("XTANKHOEHE=0,60"))) << text.toStdString();

    // Own element dimensions: the file is not read before the calculation.
    TCisternoV own(nullptr);
    own.ElementTyp = QStringLiteral("X");
    own.indabmess = true;
    own.TankLaenge = 0.5;
    own.PrepareCalculation();
    EXPECT_DOUBLE_EQ(own.TankLaenge, 0.5);
}

TEST(CisternoV, GridBoxReadsItsOwnFile)
{
    VorgabenOrdner ordner;
    ordner.Write(QStringLiteral("TCisternoV.DAT"), "TANKLAENGE=0,9\r\n");
    ordner.Write(QStringLiteral("TSorbexGitterbox.DAT"),
                 "TANKLAENGE=0,8\r\nTANKBREITE=0,8\r\nTANKHOEHE=0,66\r\nPORENANTEIL=0,96\r\n");
    TSorbexGitterbox g(nullptr);
    EXPECT_DOUBLE_EQ(g.TankLaenge, 0.8);
    g.Tankreihen = 3, g.Tankstapel = 2;
    g.PrepareCalculation();
    EXPECT_DOUBLE_EQ(g.b, 2.4);
    EXPECT_DOUBLE_EQ(g.h, 1.32);
    EXPECT_DOUBLE_EQ(g.s, 0.96);
    // 10 elements per row for L = 7.9 m (9.875 -> 10): 10 * 2 * 3 = 60.
    g.L = 7.9;
    g.BerechneAnzahl();
    EXPECT_EQ(g.Tankanzahl, 60);
    std::unique_ptr<TCustomVersickerung> copy = g.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassName(), QStringLiteral("TSorbexGitterbox"));
}

// ---- tunnel -----------------------------------------------------------------------------------

TEST(SorbexTunnel, BlockValuesWithAndWithoutGravelBed)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    {
        // Gravel bed 1.2 x 0.8 m, p = 33 %: Vb = 1.2 * 1.2 * 0.8 = 1.152 m³, gravel 0.852 m³,
        // effective 0.28116 m³, sg = 0.58116 / 1.152 = 0.504479; cap block 1.2 * 0.8 * 0.45 = 0.432 m³,
        // gravel 0.392, effective 0.12936 m³.
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        ASSERT_TRUE(t.BereiteVor()) << AllMeldungen(t).toStdString();
        EXPECT_NEAR(t.Vb, 1.152, 1e-12);
        EXPECT_NEAR(t.VKies, 0.852, 1e-12);
        EXPECT_NEAR(t.VKiesEff, 0.28116, 1e-12);
        EXPECT_NEAR(t.sg, 0.58116 / 1.152, 1e-12);
        EXPECT_NEAR(t.VEffBlock, 581.16, 1e-9);
        EXPECT_NEAR(t.VKalotte, 0.432, 1e-12);
        EXPECT_NEAR(t.VKiesKalotte, 0.392, 1e-12);
        EXPECT_NEAR(t.VKiesEffKalotte, 0.12936, 1e-12);
        EXPECT_NEAR(t.VEffKalotte, 169.36, 1e-9);
        EXPECT_EQ(t.Lk, 0.45);
        EXPECT_EQ(t.b, 1.2);
        EXPECT_EQ(t.h, 0.8);
        EXPECT_NEAR(t.s, t.sg, 0);
        EXPECT_EQ(Param(t, 83, 3), Dec(QStringLiteral("0.504")));
        EXPECT_EQ(Param(t, 91, 3), Dec(QStringLiteral("0.581")));
        EXPECT_EQ(Param(t, 90, 3), Dec(QStringLiteral("0.169")));
    }
    {
        // Without gravel bed p = 0: sg = Ve / (1000 * Le * b * h) = 300 / 480 = 0.625.
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = false;
        ASSERT_TRUE(t.BereiteVor());
        EXPECT_NEAR(t.sg, 0.625, 1e-12);
        EXPECT_NEAR(t.VKiesEff, 0, 1e-15);
        EXPECT_EQ(t.b, 0.8);
        EXPECT_EQ(t.h, 0.5);
        EXPECT_EQ(t.Lk, 0.3);
        EXPECT_NEAR(t.VKalotte, 0.8 * 0.5 * 0.3, 1e-12);
    }
}

TEST(SorbexTunnel, DataChecks)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    struct Fall { const char *Name; std::function<void(TSorbexTunnel &)> Set; QString Meldung; };
    const Fall faelle[] = {
        {"width", [](TSorbexTunnel &t) { t.b_tunnel = -1; }, QStringLiteral("Die interne Angabe der Systembreite ist ungültig.")},
        {"height", [](TSorbexTunnel &t) { t.h_tunnel = 0; }, QStringLiteral("Die interne Angabe der Tunnelhöhe ist ungültig.")},
        {"volume", [](TSorbexTunnel &t) { t.Ve = -1; }, QStringLiteral("Die interne Angabe des Tunnelvolumens ist ungültig.")},
        {"length", [](TSorbexTunnel &t) { t.Le = 0; }, QStringLiteral("Die interne Angabe der Tunnellänge ist ungültig.")},
        {"cap width", [](TSorbexTunnel &t) { t.bk = 0; }, QStringLiteral("Die interne Angabe der Kalottenbreite ist ungültig.")},
        {"cap height", [](TSorbexTunnel &t) { t.hk = 0; }, QStringLiteral("Die interne Angabe der Kalottenhöhe ist ungültig.")},
        {"cap length", [](TSorbexTunnel &t) { t.Lk = -1; }, QStringLiteral("Die interne Angabe der Kalottenlänge ist ungültig.")},
        {"cap volume", [](TSorbexTunnel &t) { t.Vk = 0; }, QStringLiteral("Die interne Angabe des Kalottenvolumens ist ungültig.")},
        {"cap in bed", [](TSorbexTunnel &t) { t.kalotte_laenge_im_kiesbett = 0; },
         QStringLiteral("Die interne Angabe der Kalottenlänge im Kiesbett ist ungültig.")},
        {"bed width", [](TSorbexTunnel &t) { t.b_kiesbett = 0; }, QStringLiteral("Die interne Angabe der Blockbreite im Kiesbett ist ungültig.")},
        {"bed narrower than tunnel", [](TSorbexTunnel &t) { t.b_kiesbett = 0.7; },
         QStringLiteral("Die Breite des umgebenden Kiesbetts ist geringer als die Tunnelbreite.")},
        {"bed narrower than cap", [](TSorbexTunnel &t) { t.bk = 1.0; t.b_kiesbett = 0.9; },
         QStringLiteral("Die Breite des umgebenden Kiesbetts ist geringer als die Kalottenbreite.")},
        {"bed height", [](TSorbexTunnel &t) { t.h_kiesbett = -1; }, QStringLiteral("Die interne Angabe der Blockhöhe im Kiesbett ist ungültig.")},
        {"bed lower than tunnel", [](TSorbexTunnel &t) { t.h_kiesbett = 0.4; },
         QStringLiteral("Die Höhe des umgebenden Kiesbetts ist geringer als die Tunnelhöhe.")},
        {"bed lower than cap", [](TSorbexTunnel &t) { t.hk = 0.9; t.h_kiesbett = 0.85; },
         QStringLiteral("Die Höhe des umgebenden Kiesbetts ist geringer als die Kalottenhöhe.")},
    };
    for (const Fall &f : faelle) {
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        f.Set(t);
        EXPECT_FALSE(t.BereiteVor()) << f.Name;
        const TMeldung *m = FindMeldung(t, f.Meldung);
        ASSERT_NE(m, nullptr) << f.Name << AllMeldungen(t).toStdString();
        EXPECT_EQ(m->Level, 3) << f.Name;
        EXPECT_TRUE(m->Text.endsWith(QStringLiteral(";;") + kHotline)) << f.Name;
    }
    // Without gravel bed its values are not checked.
    TSorbexTunnel t(nullptr);
    Tunnelelement(t);
    t.BeachteKiesbett = false;
    t.b_kiesbett = 0, t.h_kiesbett = 0, t.kalotte_laenge_im_kiesbett = 0;
    EXPECT_TRUE(t.BereiteVor()) << AllMeldungen(t).toStdString();
}

TEST(SorbexTunnel, CountsFromTheLength)
{
    // Without gravel bed: b = 0.8, h = 0.5, s = 0.625 (250 l per metre), Le = 1.2, Lk = 0.3,
    // Vk = 40 l, Ve = 300 l.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    struct Fall { const char *Name; double SysMaxLen, L; bool Ok; int N, Reihen; };
    const Fall faelle[] = {
        // 10 / 1.2 = 8.33 -> 9 (rounded up); 1 row of at most 16 elements; 2500 l fit into 80 + 2700 l.
        {"ten metres", 20, 10, true, 9, 1},
        // 1.5 / 1.2 = 1.25 -> 2: one element would leave the row short of its length.
        {"one element and a quarter", 20, 1.5, true, 2, 1},
        // caps alone: 0.5 m <= 2 * 0.3 m.
        {"caps only", 20, 0.5, true, 0, 1},
        // 30 m: 25 -> 7500 l need 25 elements (2 rows: 160 + 7500 l); rows of 16 elements.
        {"two rows", 20, 30, true, 25, 2},
    };
    for (const Fall &f : faelle) {
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = false;
        t.SysMaxLen = f.SysMaxLen;
        ASSERT_TRUE(t.BereiteVor());
        t.L = f.L;
        EXPECT_EQ(t.PruefeAnzahl(), f.Ok) << f.Name << AllMeldungen(t).toStdString();
        EXPECT_EQ(t.N, f.N) << f.Name;
        EXPECT_EQ(t.Reihen(false), f.Reihen) << f.Name;
    }
}

TEST(SorbexTunnel, OneElementBetweenLongCapsBecomesTwo)
{
    // Le = 2.0, Lk = 0.3 (no gravel bed): L = 2.8 gives Round(1.4) = 1, but 2.8 > 2.0 + 0.6: 2 elements.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TSorbexTunnel t(nullptr);
    Tunnelelement(t);
    t.BeachteKiesbett = false;
    t.Le = 2.0;
    t.SysMaxLen = 20;
    ASSERT_TRUE(t.BereiteVor());
    t.L = 2.8;
    EXPECT_TRUE(t.PruefeAnzahl());
    EXPECT_EQ(t.N, 2);
}

TEST(SorbexTunnel, RowsTooShort)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    {
        // One row needs 2 * 0.3 + 1.2 = 1.8 m.
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = false;
        t.SysMaxLen = 1.5;
        ASSERT_TRUE(t.BereiteVor());
        t.L = 10;
        EXPECT_FALSE(t.PruefeAnzahl());
        const TMeldung *m = FindMeldung(t, kZuKurz);
        ASSERT_NE(m, nullptr) << AllMeldungen(t).toStdString();
        EXPECT_EQ(m->Level, 3);
        EXPECT_EQ(m->Text.section(QLatin1Char(';'), 1, 1),
                  QStringLiteral("Die maximale Länge muß mindestens ") + Dec(QStringLiteral("1.800")) +
                      QStringLiteral("m zuzüglich Montagefreiraum etc. betragen"));
    }
    {
        // Caps alone, but even they do not fit: 0.6 m.
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = false;
        t.SysMaxLen = 0.5;
        ASSERT_TRUE(t.BereiteVor());
        t.L = 0.4;
        EXPECT_FALSE(t.PruefeAnzahl());
        const TMeldung *m = FindMeldung(t, kZuKurz);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Text.contains(Dec(QStringLiteral("0.600")) + QStringLiteral("m zuzüglich")));
    }
    {
        // The volume mode needs room for one element as well.
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = false;
        t.VolumenAbhaengig = true;
        t.SysMaxLen = 0; // not given
        ASSERT_TRUE(t.BereiteVor());
        t.L = 10;
        EXPECT_FALSE(t.PruefeAnzahl());
        EXPECT_NE(FindMeldung(t, kZuKurz), nullptr);
    }
}

TEST(SorbexTunnel, RowsFromTheVolume)
{
    // 30 m at 250 l/m = 7500 l; 16 elements per row: 4880 l per row; q = 1.537 -> 1 row of 16
    // elements and a rest of 2620 l: a second row with ceil((2620 - 80) / 300) = 9 elements.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TSorbexTunnel t(nullptr);
    Tunnelelement(t);
    t.BeachteKiesbett = false;
    t.VolumenAbhaengig = true;
    t.SysMaxLen = 20;
    ASSERT_TRUE(t.BereiteVor());
    t.L = 30;
    EXPECT_TRUE(t.PruefeAnzahl());
    EXPECT_EQ(t.N, 25);
    EXPECT_EQ(t.Reihen(false), 2);
    EXPECT_EQ(Param(t, 71, 3), QStringLiteral("2"));
    EXPECT_EQ(Param(t, 70, 3), QStringLiteral("25"));
    // (2 * 2 * 40 + 25 * 300) / 1000 = 7.66 m³
    EXPECT_EQ(Param(t, 92, 3), Dec(QStringLiteral("7.66")));
    EXPECT_EQ(Param(t, 74, 2), QStringLiteral("Systemvolumen (Tunnel + Kalotten) [Vx] ="));
}

TEST(SorbexTunnel, ReinholdDesignWithGravelBed)
{
    // b = 1.2, h = 0.8, s = 0.504479: L = 24.8005 m; N = Round(20.67) = 21 in one row of at most
    // 24 elements; Vx = (2 * 40 + 21 * 300) / 1000 = 6.38 m³.
    VorgabenOrdner ordner(true);
    TSorbexTunnel t(nullptr);
    Reinhold(t);
    t.SysMaxLen = 30;
    ASSERT_TRUE(t.Berechne(false, false, {}, {})) << AllMeldungen(t).toStdString();
    EXPECT_NEAR(t.L, 24.80052508427478, 1e-8);
    EXPECT_EQ(t.N, 21);
    EXPECT_EQ(t.Reihen(false), 1);
    EXPECT_EQ(Param(t, 74, 3), Dec(QStringLiteral("6.38")));
    EXPECT_EQ(Param(t, 74, 2), QStringLiteral("Systemvolumen (Elementblöcke + Kalottenblöcke) [Vx] ="));
    EXPECT_EQ(Param(t, 72, 3), QStringLiteral("1"));
    EXPECT_EQ(Param(t, 82, 3), Dec(QStringLiteral("0.625")));
    EXPECT_EQ(Param(t, 77, 3), Dec(QStringLiteral("33.000")));
}

TEST(SorbexTunnel, MissingElementDataAreNeverUsed)
{
    // No file: it is created with the placeholders -1 and the design refuses, naming the file.
    VorgabenOrdner ordner;
    TSorbexTunnel t(nullptr);
    Reinhold(t);
    t.SysMaxLen = 30;
    EXPECT_FALSE(t.Berechne(false, false, {}, {}));
    EXPECT_EQ(t.Status, 0);
    const TMeldung *m = FindMeldung(t, kUnvollstaendig);
    ASSERT_NE(m, nullptr) << AllMeldungen(t).toStdString();
    EXPECT_EQ(m->Level, 3);
    EXPECT_TRUE(m->Text.contains(QStringLiteral("SorbexTunnel-Laenge"))) << m->Text.toStdString();
    EXPECT_NE(FindMeldung(t, QStringLiteral("Die interne Angabe der Tunnellänge ist ungültig.")), nullptr);
    EXPECT_EQ(t.L, 0); // no length was designed
    const QString text = ordner.Read(QStringLiteral("TSorbexTunnel.DAT"));
    EXPECT_TRUE(text.contains(QStringLiteral("SorbexTunnel-Laenge=-1,00"))) << text.toStdString();

    // The placeholders written back are still refused on the next run.
    TSorbexTunnel u(nullptr);
    Reinhold(u);
    u.SysMaxLen = 30;
    EXPECT_FALSE(u.Berechne(false, false, {}, {}));
    EXPECT_NE(FindMeldung(u, QStringLiteral("Die interne Angabe der Tunnellänge ist ungültig.")), nullptr);
}

TEST(SorbexTunnel, GravelBedOfThePlannerIsKept)
{
    VorgabenOrdner ordner(true);
    TSorbexTunnel t(nullptr);
    EXPECT_EQ(t.b_kiesbett, 1.2); // not given: from the file
    t.b_kiesbett = 1.6;
    t.PrepareCalculation();
    EXPECT_EQ(t.b_kiesbett, 1.6);
    EXPECT_EQ(t.Le, 1.2);
    EXPECT_EQ(t.Ve, 300);
    EXPECT_EQ(t.fz, 1.15);
}

// ---- crate ------------------------------------------------------------------------------------

TEST(SorbexKasten, DesignsAsAPipeTrench)
{
    // Shipped block 0.60 x 0.66 m, s = 0.95, pipe d = 0.15 / dd = 0.16 m:
    // sneu = ((0.0225 / 0.95 - 0.0256) * pi / 4 + 0.396) * 0.95 / 0.396 = 0.94639.
    VorgabenOrdner ordner(true);
    TSorbexKasten k(nullptr);
    Reinhold(k);
    ASSERT_TRUE(k.Berechne(false, false, {}, {})) << AllMeldungen(k).toStdString();
    EXPECT_EQ(k.b, 0.6);
    EXPECT_EQ(k.h, 0.66);
    EXPECT_EQ(k.d_dd_QuerschnittsForm, 0);
    EXPECT_NEAR(k.sneu, ((0.0225 / 0.95 - 0.0256) * std::numbers::pi / 4 + 0.396) * 0.95 / 0.396, 1e-12);
    EXPECT_NEAR(k.sneu, 0.9463903417742844, 1e-12);
    EXPECT_NEAR(k.t, 109.95168665440708, 1e-8);
    EXPECT_NEAR(k.L, 32.79905292230521, 1e-8);

    // The same pipe trench typed in by hand gives the same length.
    TRoRilV r(nullptr);
    Reinhold(r);
    r.b = 0.6, r.h = 0.66, r.s = 0.95, r.d = 0.15, r.dd = 0.16;
    ASSERT_TRUE(r.Berechne(false, false, {}, {}));
    EXPECT_DOUBLE_EQ(r.L, k.L);
    QString caption;
    k.GetErgebnisName(false, caption);
    EXPECT_EQ(caption, QStringLiteral("Rigolenlänge"));
}

TEST(SorbexKasten, MissingOrInvalidElementDataAreRefused)
{
    VorgabenOrdner ordner;
    ordner.Write(QStringLiteral("TSorbexKasten.DAT"),
                 "SorbexKasten-Breite=0,8\r\nSorbexKasten-Speicherkoeffizient=95\r\n"
                 "SorbexKasten-Innen0durch1quer=0\r\nSorbexKasten-Aussen0durch1quer=0\r\n"
                 "SorbexKasten-Typ0durch1quer=3\r\n");
    TSorbexKasten k(nullptr);
    Reinhold(k);
    EXPECT_FALSE(k.Berechne(false, false, {}, {}));
    EXPECT_EQ(k.Status, 0);
    const TMeldung *m = FindMeldung(k, kUnvollstaendig);
    ASSERT_NE(m, nullptr) << AllMeldungen(k).toStdString();
    EXPECT_TRUE(m->Text.contains(QStringLiteral("SorbexKasten-Hoehe")));
    EXPECT_FALSE(m->Text.contains(QStringLiteral("SorbexKasten-Breite")));
    EXPECT_NE(FindMeldung(k, QStringLiteral("Die interne Angabe der Blockhöhe ist ungültig.")), nullptr);
    EXPECT_NE(FindMeldung(k, QStringLiteral("Die interne Angabe des Speicherkoeffizienten ist ungültig.")), nullptr);
    EXPECT_NE(FindMeldung(k, QStringLiteral("Die interne Angabe der Querschnittsform ist ungültig.")), nullptr);
    EXPECT_EQ(k.L, 0);
    EXPECT_TRUE(ordner.Read(QStringLiteral("TSorbexKasten.DAT")).contains(QStringLiteral("SorbexKasten-Hoehe=-1,00")));
}

// ---- shipped defaults files ---------------------------------------------------------------------

TEST(ShippedVorgaben, CompleteAndBesideThePrograms)
{
    // Every type reads its file without adding a value, and the example elements are designed.
    VorgabenOrdner ordner(true);
    const QStringList names{QStringLiteral("TCisternoV.DAT"), QStringLiteral("TSorbexGitterbox.DAT"),
                            QStringLiteral("TSorbexTunnel.DAT"), QStringLiteral("TSorbexKasten.DAT"),
                            QStringLiteral("TPumpschacht.DAT")};
    QStringList before;
    for (const QString &name : names) {
        before << ordner.Read(name);
        ASSERT_FALSE(before.last().isEmpty()) << name.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral(OB_BIN_DIR "/data/System/de/") + name)) << name.toStdString();
    }
    for (const QString &name : names.mid(0, 4))
        EXPECT_TRUE(ordner.Read(name).contains(QStringLiteral("Beispielwerte"))) << name.toStdString();

    TCisternoV c(nullptr);
    Reinhold(c);
    ASSERT_TRUE(c.Berechne(false, false, {}, {})) << AllMeldungen(c).toStdString();
    EXPECT_EQ(c.TankLaenge, 1.2);
    EXPECT_EQ(c.s, 0.95);
    EXPECT_GT(c.Tankanzahl, 0);
    TSorbexGitterbox g(nullptr);
    Reinhold(g);
    ASSERT_TRUE(g.Berechne(false, false, {}, {})) << AllMeldungen(g).toStdString();
    TSorbexTunnel t(nullptr);
    Reinhold(t);
    t.SysMaxLen = 30;
    ASSERT_TRUE(t.Berechne(false, false, {}, {})) << AllMeldungen(t).toStdString();
    TSorbexKasten k(nullptr);
    Reinhold(k);
    ASSERT_TRUE(k.Berechne(false, false, {}, {})) << AllMeldungen(k).toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ordner.Read(names[i]), before[i]) << names[i].toStdString(); // nothing was missing
}

TEST(SorbexTunnel, CountCheckWithoutElementLength)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TSorbexTunnel t(nullptr);
    Tunnelelement(t);
    t.SysMaxLen = 20;
    t.L = 10;
    t.N = 5;
    t.Le = 0;
    EXPECT_FALSE(t.PruefeAnzahl());
    EXPECT_EQ(t.N, 0);
    const TMeldung *m = FindMeldung(t, QStringLiteral("Die der Software bekannten Systemdaten des SORBEX-Tunnel sind unvollständig."));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Level, 3);
    EXPECT_TRUE(m->Text.endsWith(kHotline));
    EXPECT_EQ(t.Reihen(false), 0);
}

TEST(CisternoV, EachElementDimensionIsChecked)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    struct Fall { double Laenge, Breite, Hoehe; QString Meldung; };
    const Fall faelle[] = {
        {-1, 2.4, 0.6, QStringLiteral("Die Angabe der Elementlänge ist ungültig.")},
        {0.325, 0, 0.6, QStringLiteral("Die Angabe der Elementbreite ist ungültig.")},
        {0.325, 2.4, -1, QStringLiteral("Die Angabe der Elementhöhe ist ungültig.")},
    };
    for (const Fall &f : faelle) {
        TCisternoV c(nullptr);
        Reinhold(c);
        c.indabmess = true;
        c.s_bauelement = 0.95;
        c.TankLaenge = f.Laenge, c.Tankbreite = f.Breite, c.Tankhoehe = f.Hoehe;
        EXPECT_FALSE(c.Berechne(false, false, {}, {}));
        const TMeldung *m = FindMeldung(c, f.Meldung);
        ASSERT_NE(m, nullptr) << AllMeldungen(c).toStdString();
        EXPECT_EQ(m->Level, 3);
        EXPECT_EQ(c.L, 0);
    }
}

TEST(SorbexKasten, EachBlockValueIsChecked)
{
    struct Fall { const char *Datei; QString Meldung; };
    const Fall faelle[] = {
        {"SorbexKasten-Breite=0\r\n", QStringLiteral("Die interne Angabe der Blockbreite ist ungültig.")},
        {"SorbexKasten-Innen0durch1quer=-0,1\r\n", QStringLiteral("Die interne Angabe des inneren Querschnitts ist ungültig.")},
        {"SorbexKasten-Aussen0durch1quer=-0,2\r\n", QStringLiteral("Die interne Angabe des äußeren Querschnitts ist ungültig.")},
    };
    for (const Fall &f : faelle) {
        VorgabenOrdner ordner(true);
        // The line given replaces the shipped one: a later line is not read.
        QString text = ordner.Read(QStringLiteral("TSorbexKasten.DAT"));
        const QString key = QString::fromUtf8(f.Datei).section(QLatin1Char('='), 0, 0);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        for (QString &line : lines)
            if (line.startsWith(key + QLatin1Char('=')))
                line = QString::fromUtf8(f.Datei).trimmed();
        ordner.Write(QStringLiteral("TSorbexKasten.DAT"), lines.join(QStringLiteral("\r\n")).toUtf8());
        TSorbexKasten k(nullptr);
        Reinhold(k);
        EXPECT_FALSE(k.Berechne(false, false, {}, {})) << f.Datei;
        const TMeldung *m = FindMeldung(k, f.Meldung);
        ASSERT_NE(m, nullptr) << f.Datei << AllMeldungen(k).toStdString();
        EXPECT_EQ(m->Level, 3);
    }
}

TEST(SorbexTunnel, ElementCountIsNeverShortOfTheLength)
{
    // With gravel bed there is no volume top-up: the count alone must cover L. Le = 1.2 m, end
    // cap blocks 0.45 m; rows of at most Trunc((20 - 0.9) / 1.2) = 15 elements.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    struct Fall
    {
        const char *Name;
        double L;
        int N, Reihen;
        double Systemlaenge; // mm: longest row with both caps
    };
    const Fall faelle[] = {
        // 12.48 / 1.2 = 10.4 elements -> 11 (rounding to the nearest gave 10, 0.48 m short);
        // 11 * 1.2 + 2 * 0.45 = 14.1 m.
        {"10.4 elements", 12.48, 11, 1, 14100},
        // 12.0 / 1.2 is 10 up to rounding noise: 10 elements, 12.9 m.
        {"exactly 10 elements", 12.0, 10, 1, 12900},
        // 20.46 / 1.2 = 17.05 -> 18 elements in 2 rows of 9: 9 * 1.2 + 0.9 = 11.7 m.
        {"two rows", 20.46, 18, 2, 11700},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TSorbexTunnel t(nullptr);
        Tunnelelement(t);
        t.BeachteKiesbett = true;
        t.SysMaxLen = 20;
        ASSERT_TRUE(t.BereiteVor()) << AllMeldungen(t).toStdString();
        t.L = f.L;
        EXPECT_TRUE(t.PruefeAnzahl()) << AllMeldungen(t).toStdString();
        EXPECT_EQ(t.N, f.N);
        EXPECT_GE(t.N * t.Le, f.L - 1e-9);
        EXPECT_EQ(t.BerechneElementanzahl(), f.Reihen);
        EXPECT_NEAR(t.GetSystemlaenge(), f.Systemlaenge, 1e-6);
    }
}

// ---- damaged element files ----------------------------------------------------------------------

// An element of 1e-300 m would make counts no integer holds: the design refuses it by name, and
// the parameter texts of the refused object still read.
TEST(ElementDateien, WinzigeMasseWerdenAbgelehnt)
{
    struct Case
    {
        const char *Fixture;
        const char *Datei;
        const char *Meldung;
    } cases[] = {
        {"TCisternoV_laenge_winzig.DAT", "TCisternoV.DAT", "Die Angabe der Elementlänge ist ungültig."},
        {"TSorbexTunnel_laenge_winzig.DAT", "TSorbexTunnel.DAT",
         "Die interne Angabe der Tunnellänge ist ungültig."},
        {"TSorbexTunnel_kalotte_winzig.DAT", "TSorbexTunnel.DAT",
         "Die interne Angabe des Kalottenvolumens ist ungültig."},
    };
    for (const Case &k : cases) {
        VorgabenOrdner ordner;
        QFile f(QStringLiteral(OB_TEST_DATA "/elemente/") + QString::fromLatin1(k.Fixture));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ordner.Write(QString::fromLatin1(k.Datei), f.readAll());
        std::unique_ptr<TRigolenV> v;
        if (QByteArray(k.Datei) == "TCisternoV.DAT")
            v = std::make_unique<TCisternoV>(nullptr);
        else
            v = std::make_unique<TSorbexTunnel>(nullptr);
        Reinhold(*v);
        v->L = 25;
        if (auto *t = dynamic_cast<TSorbexTunnel *>(v.get()))
            t->SysMaxLen = 30;
        EXPECT_FALSE(v->Berechne(false, false, {}, {})) << k.Fixture;
        EXPECT_EQ(v->Status, 0) << k.Fixture;
        const TMeldung *m = FindMeldung(*v, QString::fromUtf8(k.Meldung));
        ASSERT_NE(m, nullptr) << k.Fixture << ": " << AllMeldungen(*v).toStdString();
        EXPECT_EQ(m->Level, 3);
        for (int code : {71, 72, 74, 75, 92})
            Param(*v, code, 3);
    }
}

// The same tiny length entered for the tunnel itself: the rows are counted without overflow.
TEST(SorbexTunnel, RowsOfATinyElementStayWholeNumbers)
{
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TSorbexTunnel t(nullptr);
    Tunnelelement(t);
    t.Le = 1e-300;
    t.SysMaxLen = 30;
    t.L = 25, t.b = 1.2, t.h = 0.8, t.s = 0.5;
    // 5 elements fit into one row of 30 m
    t.N = 5;
    t.VolumenAbhaengig = false;
    EXPECT_EQ(t.Reihen(false), 1);
    // Vreq = 25 * 1.2 * 0.8 * 0.5 * 1000 = 12000 l in one row: 2 caps of 40 l and
    // ceil((12000 - 80) / 300) = 40 elements
    t.VolumenAbhaengig = true;
    EXPECT_EQ(t.Reihen(true), 1);
    EXPECT_EQ(t.N, 40);
}
