// The shipped example projects as a report prints them.

#include "BeispielRegen.h"
#include "PrintTestSupport.h"

#include "Utanlage.h"
#include "uVersickerungItem.h"

TEST(BeispielDruck, OneFamilyHouse)
{
    TDeutscheZahlen de;
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), message))
        << message.toStdString();
    TOB5PrintControl c;
    c.BeginJob(&p, 7);
    EXPECT_EQ(Feld(c, 30018), "Familie Muster");
    EXPECT_EQ(Feld(c, 30019), "Am Wiesengrund 7");
    EXPECT_EQ(Feld(c, 30020), "12345 Musterstadt");
    EXPECT_EQ(Feld(c, 30128), "BSP-EFH-01");
    EXPECT_EQ(Feld(c, 30116), "Muldenversickerung");
    EXPECT_EQ(Feld(c, 30188), "Mulde Garten");
    EXPECT_EQ(Feld(c, 30079), "2,0000E-5");
    EXPECT_EQ(Feld(c, 30248), "1,200");
    // A loaded project has not been calculated in this run.
    EXPECT_EQ(Feld(c, 30023), "nicht berechnet");
    EXPECT_EQ(Feld(c, 30080), "");
    // Roof and terrace drain into the swale.
    TFillerBandOption o = TFillerBandOption::Print;
    int n = 0;
    c.BeforePrintBand(TFillerBandKind::GroupDetail, true, 4, -1, o, n);
    EXPECT_EQ(n, 2);
    c.BeforePrintBand(TFillerBandKind::GroupDetail, true, 4, 1, o, n);
    EXPECT_EQ(Feld(c, 30166), "Terrasse");
    EXPECT_EQ(Feld(c, 30376), "30");   // 40 m² * 0,75
}

TEST(BeispielDruck, CommercialPlotAfterTheDesign)
{
    TDeutscheZahlen de;
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), message))
        << message.toStdString();
    TVersickerungItem *v = p.AktiveVariante();
    TCustomVersickerung *s = v->GetActiveSystem();
    ASSERT_TRUE(s->Berechne(false, true, BeispielBemessungsregen(v), {}));
    p.VersickerungBerechnet = true; // as the editor's run sets it
    TOB5PrintControl c;
    c.BeginJob(&p, 7);
    EXPECT_EQ(Feld(c, 30116), "Rigolenversickerung");
    EXPECT_EQ(Feld(c, 30083), "2,00");
    EXPECT_EQ(Feld(c, 30084), "1,00");
    EXPECT_EQ(Feld(c, 30085), "35,00");
    EXPECT_EQ(Feld(c, 30330), "---");   // designed with a heavy-rain table
    EXPECT_EQ(Feld(c, 30212), QString::fromUtf8("Rigolenlänge"));
    // The design gave a trench length.
    const QString l = Feld(c, 30086);
    ASSERT_FALSE(l.isEmpty());
}
