// The window of the KOSTRA conversion tool fits a small laptop screen (1366 x 768) without
// scrolling sideways, while it converts and when it shows why a conversion failed, also for an
// input file deep in folders with long names. The window comes from the program's wiring.

#include "WindowFit.h"
#include "forms/uNimboProgram.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace WindowFit;

namespace {

TEST(NimboWindowFit, ProgressAndFailureFitTheSmallScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Folder names as an engineer's file server has them, one of them without a space.
    const QString folder = dir.filePath(QStringLiteral(
        "Projekte 2026/Bauvorhaben_Regenwasserbewirtschaftung_Gewerbegebiet_Am_Langen_Graben_Bauabschnitt_3/"
        "Starkniederschlag KOSTRA-DWD 2020/Rasterfeld Spalte 123 Zeile 87"));
    const QString missing = folder + QStringLiteral("/KOSTRA_DWD_2020_Starkniederschlagshoehen_Rasterfeld_123_87.xml");
    const auto program = SetupNimboTool({QStringLiteral("obnimbo"), missing, dir.filePath(QStringLiteral("aus.txt"))});
    TForm1 *f = program->Form.get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_TRUE(Fits(Measure(f, QStringLiteral("obnimbo_Fortschritt"))));

    ASSERT_TRUE(QTest::qWaitFor([f] { return f->Done(); }, 60000));
    // What the window shows once it has laid out the reason.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(f->isVisible());
    ASSERT_FALSE(f->Failure().isEmpty());
    EXPECT_TRUE(Fits(Measure(f, QStringLiteral("obnimbo_Fehler"))));
    // The reason reads whole: in the window, or in its tip where it had to be shortened.
    const QString shown = f->PStatus->text().remove(QChar(0x200B));
    EXPECT_TRUE(shown == f->Failure() || f->PStatus->toolTip() == f->Failure()) << shown.toStdString();
    EXPECT_LE(f->PStatus->heightForWidth(f->PStatus->width()), f->PStatus->height());
    f->close();
}

} // namespace
