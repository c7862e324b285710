// The system graph printed from its window: command 109 opens the graph of a calculated design,
// its print button sends the window's request, and the shipped graph template prints the chart
// into its chart field; the chart's texts and the sheet's own texts are found in the PDF.

#include "DruckEndeZuEnde.h"

#include "uGrpTools.h"
#include "uVGraphForm.h"

#include <QPushButton>
#include <QTest>

namespace {

TEST_F(DruckEndeZuEnde, SystemGraphOfASurfaceDesign)
{
    Design(viFV);
    m_editor->LoadVersickerungPage();
    m_editor->Control()->ExecuteCommand(nullptr, 109);
    TVGraphForm *w = nullptr;
    for (QObject *o : m_editor->children())
        if (auto *f = dynamic_cast<TVGraphForm *>(o))
            w = f;
    ASSERT_TRUE(w);
    m_requests.clear();
    QTest::mouseClick(w->BtPrint, Qt::LeftButton);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_FALSE(m_requests.first().Preview);
    const QString Text = Drucke(m_requests.first());
    // The graph sheet, then the list of the design's areas.
    EXPECT_TRUE(Text.contains(QStringLiteral("Flächenversickerung: Fläche und kf-Wert"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Angeschlossene Flächen der Versickerungsanlage")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("1\\s+Hallendach\\s+Auffangfläche\\s+400\\s+100,0\\s+400")));
    // The chart in the field: As = 400 / (5000 / 428,0125 - 1) = 37,45 m² at kf = 5E-4 (the
    // working point), the axis units, the x labels of ones and fives only, and the sixths of
    // the largest value 148,62 m² (at kf = 158E-6) rounded: 25, 50, 74, 99, 124.
    EXPECT_TRUE(Text.contains(QStringLiteral("37,45 [m²]")));
    EXPECT_TRUE(Text.contains(QStringLiteral("[kf]")));
    for (const char *x : {"5,00E-6", "1,00E-5", "5,00E-5", "1,00E-4", "5,00E-4"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(x))) << x;
    for (const char *x : {"2,00E-5", "3,00E-4", "9,00E-4"})
        EXPECT_FALSE(Text.contains(QString::fromUtf8(x))) << x;
    EXPECT_TRUE(Zeile(Text, QStringLiteral("\\b124\\b")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("\\b74\\b")));
}

} // namespace
