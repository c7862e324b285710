// The conversion window as the program opens it: its German caption, the conversion of the file
// named on the command line, and what it shows when that file is missing.

#include "forms/uNimboProgram.h"
#include "TestPictures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NimboWindow, ProgramOpensItsWindowAndConvertsTheFileOfTheCommandLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fixture = QStringLiteral(OB_TEST_DATA "/kostra_klein.xml");
    const QString missing = dir.filePath(QStringLiteral("gibtsnicht.xml"));
    const struct
    {
        const char *Name;
        QString In, OutArgument, Out;
        QString Title, Status; // what the window shows once the conversion has run
        bool Closes;
        int ExitCode;
    } cases[] = {
        {"Umwandlung gelingt", fixture, dir.filePath("aus.txt"), dir.filePath("aus.txt"), {}, {}, true, 0},
        {"Ausgabename mit Leerzeichen", fixture, "  " + dir.filePath("aus2.txt") + " ", dir.filePath("aus2.txt"), {},
         {}, true, 0},
        {"Eingabe fehlt", missing, dir.filePath("aus3.txt"), dir.filePath("aus3.txt"),
         QStringLiteral("Umwandlung fehlgeschlagen"), "\"infile\"-Datei " + missing + " existiert nicht", false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto program = SetupNimboTool({QStringLiteral("obnimbo"), c.In, c.OutArgument});
        TForm1 *f = program->Form.get();
        EXPECT_EQ(QApplication::applicationName(), QStringLiteral("obnimbo"));
        EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Nimbo"));
        EXPECT_EQ(program->InFile, c.In);
        EXPECT_EQ(program->OutFile, c.Out);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Nimbo"));
        EXPECT_EQ(f->PTitel->text(), QStringLiteral("Daten werden bearbeitet...bitte warten"));
        EXPECT_EQ(f->PStatus->text(), QStringLiteral("Vorbereitung läuft..."));
        f->grab().save(TestPicturePath(QStringLiteral("obnimbo_Programmfenster.png")));
        // Before the conversion has run the program counts as failed.
        EXPECT_EQ(program->ExitCode(0), 1);

        ASSERT_TRUE(QTest::qWaitFor([f] { return f->Done(); }, 60000));
        EXPECT_EQ(f->isVisible(), !c.Closes);
        EXPECT_EQ(program->ExitCode(0), c.ExitCode);
        // A non-zero code of the event loop is kept.
        EXPECT_EQ(program->ExitCode(3), 3);
        const QByteArray written = ReadFile(c.Out);
        if (c.Closes) {
            EXPECT_TRUE(f->Failure().isEmpty()) << f->Failure().toStdString();
            EXPECT_TRUE(written.startsWith("ok")) << written.constData();
        } else {
            EXPECT_EQ(f->PTitel->text(), c.Title);
            // The shown text may carry break chances (zero-width spaces) within the path.
            EXPECT_EQ(f->PStatus->text().remove(QChar(0x200B)), c.Status);
            EXPECT_EQ(f->Failure(), c.Status);
            EXPECT_TRUE(written.startsWith(c.Status.toUtf8())) << written.constData();
            f->grab().save(TestPicturePath(QStringLiteral("obnimbo_Programmfenster_Fehler.png")));
        }
    }
}

} // namespace
