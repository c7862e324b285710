// The window of the element catalogue editor and the messages it shows fit a small laptop screen
// (1366 x 768) without scrolling sideways, also with a long type designation typed in. The
// window comes from the program's wiring, on the shipped catalogue in the data folder, and its
// messages come up in the program's message windows.

#include "WindowFit.h"
#include "forms/uCatalogueProgram.h"

#include "uShellFolders.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace WindowFit;

namespace {

// Types into the cell editor that is open, as a user would (the letters beyond ASCII as an input
// method puts them in), and ends with Enter.
void TypeIntoOpenEditor(const QString &Text)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    for (const QChar c : Text) {
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            editor->insert(QString(c));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
}

TEST(CatalogueWindowFit, WindowAndMessagesFitTheSmallScreen)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString file = QDir(ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix")))
                             .filePath(QStringLiteral("System/de/Elemente.dat"));
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/System/de/Elemente.dat"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    TDialogFitWatcher watcher(QStringLiteral("cubert"));
    auto program = SetupCatalogueTool();
    TSickerblockEditorForm &f = *program->Form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Settle();
    EXPECT_TRUE(Fits(Measure(&f, QStringLiteral("cubert_Katalog"))));

    // A new element with a designation as long as manufacturers give them.
    const QString lang = QStringLiteral(
        "Rigolenfüllkörper Schwerlast SLW 60 mit beidseitigem Inspektionskanal und Anschlussstutzen DN 200, "
        "120 x 80 x 66 cm");
    QTest::mouseClick(f.BtAppend, Qt::LeftButton);
    Settle();
    const int row = f.SG->currentRow();
    TypeIntoOpenEditor(lang);
    ASSERT_EQ(f.SG->item(row, 1)->text(), lang);
    // Enter went on to the length; one below what the file holds: the program's notice.
    ASSERT_EQ(f.SG->currentColumn(), 2);
    TypeIntoOpenEditor(QStringLiteral("0,0000001"));
    Settle();
    EXPECT_TRUE(Fits(Measure(&f, QStringLiteral("cubert_Katalog_lang"))));
    // The long designation reads whole in its tip.
    EXPECT_EQ(f.SG->item(row, 1)->toolTip(), lang);

    watcher.ExpectNoneLeftOpen();
    EXPECT_TRUE(watcher.Classes().contains(QStringLiteral("TStdMeldungJNA")))
        << watcher.Classes().join(", ").toStdString();
    watcher.ExpectAllFit();
    QTest::mouseClick(f.BtClose, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    QFile::remove(file);
    QLocale::setDefault(saved);
}

} // namespace
