// The catalogue editor window driven as a user would: typing into cells, Enter to move on, the
// buttons, a save that fails, and the program itself starting and ending. The window comes from
// the program's own wiring, on the catalogue of the data folder.

#include "ProgramInPrivateHome.h"
#include "forms/uCatalogueProgram.h"

#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uStdMeldungRecorder.h"
#include "TestPictures.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray ReadFile(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SickerblockEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The catalogue where the main program's system editor reads it; every test starts
        // from the sample file.
        FileName = QDir(ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix")))
                       .filePath(QStringLiteral("System/de/Elemente.dat"));
        QDir().mkpath(QFileInfo(FileName).path());
        QFile::remove(FileName);
        ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/Elemente_Beispiel.dat"), FileName));
        QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        Meldungen.reset();
        Programs.clear();
        QFile::remove(FileName);
        QLocale::setDefault(m_saved);
    }

    // The program's window as the program opens it, active; its messages go to Meldungen.
    TSickerblockEditorForm *MakeForm()
    {
        Meldungen.reset();
        Programs.push_back(SetupCatalogueTool());
        Meldungen = std::make_unique<TStdMeldungRecorder>();
        TSickerblockEditorForm *f = Programs.back()->Form.get();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }

    // Selects a cell, types the text as a user would and ends with Enter (Shift+Enter).
    static void TypeIntoCell(TSickerblockEditorForm &F, int Row, int Column, const QString &Text,
                             Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        F.SG->setFocus();
        F.SG->setCurrentCell(Row, Column);
        QTest::keyClick(F.SG, Qt::Key_F2);
        auto *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(Editor) << "no cell editor in row " << Row << " column " << Column;
        Editor->selectAll();
        QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Return, Modifiers);
    }

    static QString Cell(const TSickerblockEditorForm &F, int Row, int Column)
    {
        const QTableWidgetItem *Item = F.SG->item(Row, Column);
        return Item ? Item->text() : QString();
    }

    QTemporaryDir Dir;
    QString FileName;
    std::vector<std::unique_ptr<TCatalogueProgram>> Programs;
    std::unique_ptr<TStdMeldungRecorder> Meldungen;

private:
    QLocale m_saved;
};

} // namespace

// The program opens its window on the catalogue of the main program's data folder, a fresh
// installation without one on an empty grid, and logs which file it opened.
TEST_F(SickerblockEditor, ProgramOpensItsWindowOnTheCatalogueOfTheDataFolder)
{
    const struct
    {
        const char *Name;
        bool Present;
        QStringList Names; // column 1 of the rows shown
    } cases[] = {
        {"Katalog vorhanden", true, {"Block A", "Block B//Sonder", "Tunnel T", ""}},
        {"noch kein Katalog", false, {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Present) {
            ASSERT_TRUE(QFile::remove(FileName));
        }
        const QByteArray Opened = QStringLiteral("Elementkatalog geöffnet: %1").arg(FileName).toLatin1();
        const qsizetype OpenedBefore = ReadFile(EventHandler()->LogFileName).count(Opened);
        auto *f = MakeForm();
        EXPECT_EQ(QApplication::applicationName(), QStringLiteral("cubert"));
        EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Sickerblock-Editor"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isActiveWindow());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Füllkörper-Rigolenelement-Editor zu Ombrix 2009"));
        EXPECT_EQ(f->FileName, FileName);
        QStringList shown;
        for (int r = 0; r < f->SG->rowCount(); ++r)
            shown << Cell(*f, r, 1);
        EXPECT_EQ(shown, c.Names);
        // The program's own log of the day names the opened file.
        const QString Log = EventHandler()->LogFileName;
        EXPECT_TRUE(QFileInfo(Log).fileName().startsWith(QStringLiteral("cubert"))) << Log.toStdString();
        EXPECT_EQ(ReadFile(Log).count(Opened), OpenedBefore + 1) << Log.toStdString();
        f->grab().save(TestPicturePath(QStringLiteral("cubert_Programmfenster_%1.png").arg(c.Present ? 1 : 0)));
        f->close();
    }
}

TEST_F(SickerblockEditor, ShowsTheCatalogueRowByRecord)
{
    auto f = MakeForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Füllkörper-Rigolenelement-Editor zu Ombrix 2009"));
    QStringList headers;
    for (int c = 0; c < f->SG->columnCount(); ++c)
        headers << f->SG->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"#", "Typenbezeichnung", "Länge (m)", "Breite (m)", "Höhe (m)", "SK (1)"}));
    // Three records and the empty row to type a new one into.
    ASSERT_EQ(f->SG->rowCount(), 4);
    EXPECT_EQ(Cell(*f, 1, 1), QStringLiteral("Block B//Sonder"));
    EXPECT_EQ(Cell(*f, 2, 0), QStringLiteral("3"));
    EXPECT_EQ(Cell(*f, 2, 1), QStringLiteral("Tunnel T"));
    EXPECT_EQ(Cell(*f, 3, 0), QStringLiteral("4"));
    EXPECT_EQ(Cell(*f, 3, 1), QString());
    EXPECT_EQ(f->SG->rowHeight(0), 20);
    // Every cell text fits its column.
    const QFontMetrics fm(f->SG->font());
    for (int c = 0; c < f->SG->columnCount(); ++c)
        for (int r = 0; r < f->SG->rowCount(); ++r)
            EXPECT_GE(f->SG->columnWidth(c), fm.horizontalAdvance(Cell(*f, r, c))) << r << "/" << c;
    f->grab().save(TestPicturePath(QStringLiteral("cubert_SickerblockEditor.png")));
}

TEST_F(SickerblockEditor, TypingEditsTheRecordOfTheRowAndEnterMovesRight)
{
    auto f = MakeForm();
    // Row 3 is the third record, even though the second holds "//" in its name.
    TypeIntoCell(*f, 2, 4, QStringLiteral("0,6"));
    EXPECT_EQ(f->Elements.Lines[2], QStringLiteral("3=Tunnel T~1,200~0,800~0,600~0,900"));
    EXPECT_EQ(Cell(*f, 2, 4), QStringLiteral("0,600"));
    EXPECT_EQ(f->SG->currentColumn(), 5);
    EXPECT_EQ(f->SG->currentRow(), 2);

    // A name with "~" and "=" is stored with blanks; a length of 0 or below is refused.
    TypeIntoCell(*f, 0, 1, QStringLiteral("a=b~c"));
    EXPECT_EQ(Cell(*f, 0, 1), QStringLiteral("a b c"));
    TypeIntoCell(*f, 0, 2, QStringLiteral("-1"));
    TypeIntoCell(*f, 0, 3, QStringLiteral("0"));
    TypeIntoCell(*f, 0, 4, QStringLiteral("hoch"));
    EXPECT_EQ(f->Elements.Lines[0], QStringLiteral("1=a b c~1,200~0,800~0,660~0,950"));
    EXPECT_EQ(Cell(*f, 0, 2), QStringLiteral("1,200"));

    // Enter in the last column goes to column 1 of the next row; Shift+Enter stops at column 1.
    TypeIntoCell(*f, 0, 5, QStringLiteral("0,9"));
    EXPECT_EQ(f->SG->currentRow(), 1);
    EXPECT_EQ(f->SG->currentColumn(), 1);
    TypeIntoCell(*f, 1, 2, QStringLiteral("0,81"), Qt::ShiftModifier);
    EXPECT_EQ(f->SG->currentColumn(), 1);
    TypeIntoCell(*f, 1, 1, QStringLiteral("Block B"), Qt::ShiftModifier);
    EXPECT_EQ(f->SG->currentColumn(), 1);
    EXPECT_EQ(f->Elements.Lines[1], QStringLiteral("2=Block B~0,810~0,800~0,350~0,950"));
}

TEST_F(SickerblockEditor, SmallValuesKeepTheirDecimalsAndTooSmallOnesAreRefused)
{
    auto f = MakeForm();
    TStdMeldungRecorder &recorder = *Meldungen;
    TypeIntoCell(*f, 0, 2, QStringLiteral("0,0004"));
    EXPECT_EQ(Cell(*f, 0, 2), QStringLiteral("0,0004"));
    TypeIntoCell(*f, 0, 4, QStringLiteral("0,12345"));
    EXPECT_EQ(Cell(*f, 0, 4), QStringLiteral("0,12345"));
    EXPECT_EQ(recorder.Count(), 0);
    // Below what six decimals hold: refused with a message, the old value stays.
    TypeIntoCell(*f, 0, 3, QStringLiteral("0,0000001"));
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_TRUE(recorder.Last().Meldung.contains(QStringLiteral("zu klein"))) << recorder.Last().Meldung.toStdString();
    EXPECT_EQ(Cell(*f, 0, 3), QStringLiteral("0,800"));
    QTest::mouseClick(f->BtSave, Qt::LeftButton);
    EXPECT_EQ(recorder.Count(), 1);
    const QString text = QString::fromLatin1(ReadFile(FileName));
    EXPECT_TRUE(text.contains(QStringLiteral("1=Block A~0,0004~0,800~0,12345~0,950\r\n"))) << text.toStdString();
}

// A number the catalogue does not take is refused with the reason, as a too small one is; the
// cell shows the value it had.
TEST_F(SickerblockEditor, RefusedNumbersAreExplained)
{
    auto f = MakeForm();
    TStdMeldungRecorder &recorder = *Meldungen;
    const struct
    {
        int Column;
        const char *Text;
        const char *Reason;
        const char *Shown;
    } cases[] = {
        {2, "-2", "nicht größer als 0", "1,200"},
        {3, "abc", "keine Zahl", "0,800"},
        {4, "0", "nicht größer als 0", "0,660"},
        {5, "1,5", "höchstens 1", "0,950"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const int before = recorder.Count();
        TypeIntoCell(*f, 0, c.Column, QString::fromUtf8(c.Text));
        ASSERT_EQ(recorder.Count(), before + 1);
        const QString meldung = recorder.Last().Meldung;
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("\"%1\" wird nicht übernommen.").arg(QString::fromUtf8(c.Text))))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(c.Reason))) << meldung.toStdString();
        EXPECT_EQ(recorder.Last().Auswirkung, QStringLiteral("Der bisherige Wert bleibt erhalten."));
        EXPECT_EQ(Cell(*f, 0, c.Column), QString::fromUtf8(c.Shown));
    }
    EXPECT_EQ(f->Elements.Lines[0], QStringLiteral("1=Block A~1,200~0,800~0,660~0,950"));
}

// Saving keeps the comment lines of the file.
TEST_F(SickerblockEditor, SaveKeepsTheCommentsOfTheFile)
{
    auto f = MakeForm();
    TypeIntoCell(*f, 0, 1, QStringLiteral("Block X"));
    QTest::mouseClick(f->BtSave, Qt::LeftButton);
    EXPECT_EQ(Meldungen->Count(), 0);
    const QByteArray saved = ReadFile(FileName);
    EXPECT_TRUE(saved.startsWith("//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n"
                                 "// Beispielkatalog der Tests\r\n"
                                 "  // einger\xfc" "ckter Kommentar\r\n"
                                 "1=Block X~1,200~0,800~0,660~0,950\r\n"))
        << saved.toStdString();
}

TEST_F(SickerblockEditor, NewRowFromTheEmptyLastRowSavedAndReloaded)
{
    auto f = MakeForm();
    // Starting to edit the empty last row gives the next empty row.
    TypeIntoCell(*f, 3, 1, QStringLiteral("Tunnel neu"));
    EXPECT_EQ(f->SG->rowCount(), 5);
    EXPECT_EQ(Cell(*f, 4, 0), QStringLiteral("5"));
    for (const char *v : {"1,2", "0,8", "0,51", "0,8"}) {
        auto *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(Editor);
        QTest::keyClicks(Editor, QString::fromLatin1(v));
        QTest::keyClick(Editor, Qt::Key_Return);
    }
    EXPECT_EQ(f->Elements.Lines[3], QStringLiteral("4=Tunnel neu~1,200~0,800~0,510~0,800"));
    QTest::mouseClick(f->BtSave, Qt::LeftButton);

    // The program started again shows the saved records.
    f->close();
    auto *again = MakeForm();
    ASSERT_EQ(again->Elements.Lines.size(), 4);
    EXPECT_EQ(again->Elements.Lines[3], QStringLiteral("4=Tunnel neu~1,200~0,800~0,510~0,800"));
    EXPECT_EQ(again->Elements.Lines[1], QStringLiteral("2=Block B//Sonder~0,800~0,800~0,350~0,950"));
    EXPECT_EQ(again->SG->rowCount(), 5);
}

TEST_F(SickerblockEditor, AppendRemoveAndIncompleteRecord)
{
    auto f = MakeForm();
    QTest::mouseClick(f->BtAppend, Qt::LeftButton);
    ASSERT_EQ(f->Elements.Lines.size(), 4);
    EXPECT_EQ(f->Elements.Lines[3], QStringLiteral("3="));
    // The cell editor waits in column 1 of the new record.
    EXPECT_EQ(f->SG->currentRow(), 3);
    EXPECT_EQ(f->SG->currentColumn(), 1);
    auto *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("Nur Name"));
    QTest::keyClick(Editor, Qt::Key_Return);
    EXPECT_EQ(f->Elements.Lines[3], QStringLiteral("3=Nur Name~~~~"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // The incomplete record stays in the window but not in the file.
    QTest::mouseClick(f->BtSave, Qt::LeftButton);
    EXPECT_FALSE(ReadFile(FileName).contains("Nur Name"));
    EXPECT_EQ(f->Elements.Lines.size(), 4);

    // Remove on the empty last row does nothing; on a record it removes that record.
    const int rows = f->SG->rowCount();
    f->SG->setCurrentCell(rows - 1, 1);
    QTest::mouseClick(f->BtRemove, Qt::LeftButton);
    EXPECT_EQ(f->Elements.Lines.size(), 4);
    f->SG->setCurrentCell(0, 1);
    QTest::mouseClick(f->BtRemove, Qt::LeftButton);
    ASSERT_EQ(f->Elements.Lines.size(), 3);
    EXPECT_EQ(Cell(*f, 0, 1), QStringLiteral("Block B//Sonder"));
    EXPECT_EQ(f->SG->rowCount(), 4);
}

TEST_F(SickerblockEditor, FailedSaveIsReportedAndKeepsTheFile)
{
    auto f = MakeForm();
    TStdMeldungRecorder &recorder = *Meldungen;
    const QByteArray old = ReadFile(FileName);
    TypeIntoCell(*f, 0, 1, QStringLiteral("Block X"));
    // The catalogue's place is taken by a folder of that name: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("System/de"))));
    f->FileName = Dir.filePath(QStringLiteral("System"));
    QTest::mouseClick(f->BtSave, Qt::LeftButton);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Der Elementkatalog konnte nicht gespeichert werden."));
    EXPECT_TRUE(recorder.Last().Auswirkung.contains(QStringLiteral("unverändert")));
    EXPECT_EQ(ReadFile(FileName), old);
}

TEST_F(SickerblockEditor, CloseButtonClosesTheWindow)
{
    auto f = MakeForm();
    QTest::mouseClick(f->BtClose, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}

TEST(CubertProgram, StartsOffscreenAndEndsCleanly)
{
    TProgramInPrivateHome program(QStringLiteral(OB_BIN_DIR "/cubert"));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForLog("System/de/Elemente.dat")) << program.ErrorOutput().toStdString();
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process.exitCode(), 0) << program.ErrorOutput().toStdString();
}
