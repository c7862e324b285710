/*
 * Tests the event log viewer against a fixed log file with known lines, and in one case against a
 * file written by the event log itself. A form built with a file path has its rows at once; one
 * built without a path loads today's log later, from a timer. Rows are read back through two small
 * helpers, by column or by title, and then compared after filtering, sorting, selecting or
 * reloading. The event handler and the file dialog presets are shared by the whole program, so the
 * tests that change them put them back.
 */
#include "uAppTemplateEventLog.h"
#include "uShellFolders.h"
#include "uVTWinDialogs.h"

#include "WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString Fixture = QStringLiteral(OB_TEST_DATA "/eventlog.log");

// Gives the texts of one column from top to bottom as displayed, which makes the sort order
// directly comparable.
QStringList Column(const TEventLogFrm &Form, int Col)
{
    QStringList out;
    for (int i = 0; i < Form.LV->topLevelItemCount(); ++i)
        out << Form.LV->topLevelItem(i)->text(Col);
    return out;
}

// Finds the first row with this text in the source column, independent of sorting. It gives null
// when there is none, which the filter test uses to show that a row is hidden.
QTreeWidgetItem *RowTitled(const TEventLogFrm &Form, const QString &Title)
{
    for (int i = 0; i < Form.LV->topLevelItemCount(); ++i)
        if (Form.LV->topLevelItem(i)->text(TEventLogFrm::colQuelle) == Title)
            return Form.LV->topLevelItem(i);
    return nullptr;
}

} // namespace

// The key is the date as year, month, day followed by the time down to milliseconds, 17 digits in
// all, so comparing keys as text compares the times.
TEST(EventLogViewer, SortKey)
{
    EXPECT_EQ(EventLogSortKey("01.03.2026", "09:15:30:250"), "20260301091530250");
    // Each part is padded to its full width: 9:5:3:7 becomes 09 05 03 007. Unpadded, 9 o'clock
    // would sort after 10.
    EXPECT_EQ(EventLogSortKey("01.03.2026", "9:5:3:7"), "20260301090503007");
    // If either half is missing or is no real date, as with 31 February, the whole key is zeros
    // and sorts before every real time.
    EXPECT_EQ(EventLogSortKey("01.03.2026", ""), "00000000000000000");
    EXPECT_EQ(EventLogSortKey("31.02.2026", "09:15:30:250"), "00000000000000000");
    EXPECT_EQ(EventLogSortKey("", "09:15:30:250"), "00000000000000000");
}

// Covers reading, the first sort order and the text of the columns for complete, unknown and cut
// lines.
TEST(EventLogViewer, ParsesEveryLineNewestFirst)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    EXPECT_EQ(form.windowTitle(), "Ereignisprotokoll [eventlog.log]");
    // Ten lines with text; the empty line gives no row.
    ASSERT_EQ(form.LV->topLevelItemCount(), 10);
    // Sorted by date and time, newest first; the day before sorts by the calendar, last.
    EXPECT_EQ(Column(form, TEventLogFrm::colUhrzeit),
              QStringList({"01:00:00:000", "00:30:00:000", "00:00:02:000", "00:00:01:000",
                           "11:00:00:000", "10:00:00:002", "10:00:00:001", "09:15:30:250",
                           "08:00:00:000", "23:59:59:999"}));
    EXPECT_EQ(form.SortColumn(), TEventLogFrm::colDatum);
    // On the date column a direction of 0 or more goes with newest first.
    EXPECT_GE(form.SortDirection(), 0);

    // Every level gets its caption; Windows-1252 text reads as written.
    QTreeWidgetItem *info = RowTitled(form, "Projekt");
    // An assertion, because the pointer is used in the next lines.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(TEventLogFrm::colTyp), "Information");
    EXPECT_EQ(info->text(TEventLogFrm::colKommentar), "Größe geladen");
    EXPECT_EQ(RowTitled(form, "Notfall")->text(TEventLogFrm::colTyp), "System ist nicht benutzbar");
    EXPECT_EQ(RowTitled(form, "Alarm")->text(TEventLogFrm::colTyp), "höchste Alarmstufe");
    EXPECT_EQ(RowTitled(form, "Start")->text(TEventLogFrm::colTyp), "Erfolgskontrolle");
    QTreeWidgetItem *path = RowTitled(form, "Pfad");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(TEventLogFrm::colSitzung), "ombrix2009 (PID:0000ABCD)");
    EXPECT_EQ(path->text(TEventLogFrm::colBenutzer), "anna");
    EXPECT_EQ(path->text(TEventLogFrm::colComputer), "pc1");
    EXPECT_EQ(path->text(TEventLogFrm::colKategorie), "3");
    EXPECT_EQ(path->text(TEventLogFrm::colID), "7");
    // An unknown level text reads as level 0.
    EXPECT_EQ(RowTitled(form, "Unbekannt")->text(TEventLogFrm::colTyp), "Erfolgskontrolle");
    // A cut line fills the missing columns with empty texts.
    QTreeWidgetItem *cut = form.LV->topLevelItem(0);
    EXPECT_EQ(cut->text(TEventLogFrm::colBenutzer), "anna");
    EXPECT_EQ(cut->text(TEventLogFrm::colQuelle), "");
    EXPECT_EQ(cut->text(TEventLogFrm::colID), "");
}

// The filter is a minimum level: a row stays if its level is at least the chosen one.
TEST(EventLogViewer, LevelFilter)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    struct Case { int Index; int Rows; };
    // Index 0 and index 1 both keep all ten rows, and higher entries keep fewer. Going from 4 to 5
    // takes the count from 5 to 4, so one row is exactly a warning. Going back to 0 at the end
    // shows that filtered rows return.
    const Case cases[] = {{4, 5}, {1, 10}, {5, 4}, {8, 1}, {0, 10}};
    for (const Case &c : cases) {
        form.CBErrorLevel->setCurrentIndex(c.Index); // reloads
        EXPECT_EQ(form.LV->topLevelItemCount(), c.Rows) << c.Index;
    }
    form.CBErrorLevel->setCurrentIndex(4);
    EXPECT_EQ(form.CBErrorLevel->currentText(), "Warnung");
    for (int i = 0; i < form.LV->topLevelItemCount(); ++i)
        EXPECT_NE(form.LV->topLevelItem(i)->text(TEventLogFrm::colTyp), "Information");
    EXPECT_EQ(RowTitled(form, "Projekt"), nullptr);
    EXPECT_NE(RowTitled(form, "Pfad"), nullptr);
}

// Checks how a column click chooses the sort column and when it turns the direction.
TEST(EventLogViewer, ColumnClicksSort)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    // The header needs its real layout before a mouse position in it means anything, so the window
    // is shown and waited for.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The order before any click, kept as the reference for the two date clicks.
    const QStringList first = Column(form, TEventLogFrm::colUhrzeit);
    // Clicking "Datum" twice returns to the order first shown.
    QTest::mouseClick(form.LV->header()->viewport(), Qt::LeftButton, {},
                      QPoint(form.LV->header()->sectionViewportPosition(TEventLogFrm::colDatum) + 5, 5));
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    // The list is already sorted by date, so the first click on that column turns it round. It is
    // a real mouse click, which also tests that the header is connected; the later ones call
    // ClickColumn directly.
    EXPECT_EQ(Column(form, TEventLogFrm::colUhrzeit), reversed);
    form.ClickColumn(TEventLogFrm::colDatum);
    EXPECT_EQ(Column(form, TEventLogFrm::colUhrzeit), first);

    // Another column: its text first, the time second; the direction flips with every click.
    form.ClickColumn(TEventLogFrm::colKommentar);
    const QStringList one = Column(form, TEventLogFrm::colKommentar);
    form.ClickColumn(TEventLogFrm::colKommentar);
    QStringList two = Column(form, TEventLogFrm::colKommentar);
    std::reverse(two.begin(), two.end());
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.first(), "");  // the cut line has no message
    EXPECT_EQ(one.at(1), "a");
    // The table shows the stored text, in which a line break is still a backslash followed by n;
    // only the memo expands it.
    EXPECT_EQ(one.last(), "Zeile 1\\nZeile 2");

    // "Typ" sorts by caption, always ascending.
    form.ClickColumn(TEventLogFrm::colTyp);
    const QStringList typ = Column(form, TEventLogFrm::colTyp);
    form.ClickColumn(TEventLogFrm::colTyp);
    // The second click leaves the order as it was, unlike in the other columns.
    EXPECT_EQ(Column(form, TEventLogFrm::colTyp), typ);
    EXPECT_EQ(typ.first(), "Erfolgskontrolle");
    EXPECT_EQ(typ.last(), "Warnung");
    // Within one caption the rows are in time order.
    EXPECT_EQ(Column(form, TEventLogFrm::colUhrzeit).mid(0, 3),
              QStringList({"08:00:00:000", "00:30:00:000", "01:00:00:000"}));
}

// The memo shows the title on its first line and the comment below it.
TEST(EventLogViewer, MemoShowsOnlyEscapedLineBreaksAsLineBreaks)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    form.LV->setCurrentItem(RowTitled(form, "Vortag"));
    EXPECT_EQ(form.Memo1->toPlainText(), "Vortag\nZeile 1\nZeile 2");
    form.LV->setCurrentItem(RowTitled(form, "Pfad"));
    // The path holds a backslash followed by n, which must not be taken for a line break;
    // replacing every such pair would tear "C:\neu" apart.
    EXPECT_EQ(form.Memo1->toPlainText(), "Pfad\nC:\\neu\\Daten");
    form.LV->clearSelection();
    EXPECT_EQ(form.Memo1->toPlainText(), "");
}

// A round trip from writer to viewer. The text has the two risky cases, a backslash before n and a
// backslash at the very end, and both must come back unchanged, while the CR LF pair comes back as
// a single line break.
TEST(EventLogViewer, WhatTheEventLogWritesReadsBackInTheMemo)
{
    QTemporaryDir dir;
    // A separate handler instance writing to a temporary folder, so the program's own log is not
    // touched.
    TEventHandlerClass log;
    log.SetLogFile("TEST", dir.path());
    log.AddEvent("Export", "Ordner C:\\neu\\Daten\r\nzweite Zeile\\", LOG_ERR);
    TEventLogFrm form(nullptr, "OMBRIX", log.LogFileName);
    ASSERT_EQ(form.LV->topLevelItemCount(), 1);
    form.LV->setCurrentItem(form.LV->topLevelItem(0));
    EXPECT_EQ(form.Memo1->toPlainText(), "Export\nOrdner C:\\neu\\Daten\nzweite Zeile\\");
}

// Every column caption reads whole, and at its first size the list does not scroll sideways: the
// window fits a small laptop screen.
TEST(EventLogViewer, CaptionsReadWholeAndTheListFitsItsFirstWidth)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    form.show();
    // Lets the pending show and layout events run, since the column widths are measured next.
    QApplication::processEvents();
    QHeaderView *header = form.LV->header();
    // The header style keeps this margin on both sides of the caption, so it counts twice.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < TEventLogFrm::colCount; ++c) {
        const QString caption = form.LV->headerItem()->text(c);
        EXPECT_GE(form.LV->columnWidth(c), header->fontMetrics().horizontalAdvance(caption) + margin)
            << caption.toStdString();
    }
    // Date and time read whole; a comment cut short reads whole in its tip.
    const QFontMetrics fm(form.LV->font());
    for (int c : {int(TEventLogFrm::colDatum), int(TEventLogFrm::colUhrzeit)})
        EXPECT_GT(form.LV->columnWidth(c), fm.horizontalAdvance(form.LV->topLevelItem(0)->text(c))) << c;
    for (int i = 0; i < form.LV->topLevelItemCount(); ++i)
        EXPECT_EQ(form.LV->topLevelItem(i)->toolTip(TEventLogFrm::colKommentar),
                  form.LV->topLevelItem(i)->text(TEventLogFrm::colKommentar));
    EXPECT_TRUE(WindowFit::Fits(WindowFit::Measure(&form, QStringLiteral("ombrix_Ereignisprotokoll"))));
}

// A load that fails clears the old rows, so the table does not show entries of another file.
TEST(EventLogViewer, MissingFileGivesEmptyTable)
{
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    ASSERT_EQ(form.LV->topLevelItemCount(), 10);
    form.LoadLog("/nonexistent/folder/none.log");
    EXPECT_EQ(form.LV->topLevelItemCount(), 0);
    EXPECT_EQ(form.windowTitle(), "Ereignisprotokoll [eventlog.log]");
    // The refresh button stays usable after the failed load.
    EXPECT_TRUE(form.Button1->isEnabled());
}

TEST(EventLogViewer, DefaultFileIsTodaysLogInTheLogFolder)
{
    // This test works in the real log folder of the program, so it creates the folder if needed
    // and removes its file at the end.
    const QString folder = ShellFolders()->GetLogDirectory("OMBRIX");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The date comes from the event handler's clock, the same one the viewer's default name has to
    // agree with.
    const QString today = "OMBRIX" + EventHandler()->Now().date().toString("yyyyMMdd");
    // The event log writes ".log"; the viewer finds it under that spelling.
    const QString written = QDir(folder).filePath(today + ".log");
    // A file left there would make the next check find the ".log" spelling instead of the name
    // given when no file exists.
    QFile::remove(written);
    EXPECT_EQ(TEventLogFrm::DefaultLogFile("OMBRIX"), QDir(folder).filePath(today + ".LOG"));
    ASSERT_TRUE(QFile::copy(Fixture, written));
    EXPECT_EQ(TEventLogFrm::DefaultLogFile("OMBRIX"), written);
    TEventLogFrm form(nullptr);
    EXPECT_EQ(form.LV->topLevelItemCount(), 0); // loads after its timer
    // Waits for the load itself, not for a fixed time: on a busy machine the timer fires late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.LV->topLevelItemCount() > 0; }, 30000));
    EXPECT_EQ(form.LV->topLevelItemCount(), 10);
    QFile::remove(written);
}

// The file choice is answered by a preset, so no window opens, and the recorded request shows what
// the dialog would have been given.
TEST(EventLogViewer, OpenFileStartsInTheLogFolder)
{
    TEventLogFrm form(nullptr, "OMBRIX", "/nonexistent/none.log");
    // Requests and answers are static and may hold entries of earlier tests, which would upset the
    // count of 1 below.
    TFileDialogPresets::Clear();
    TFileDialogPresets::Push(Fixture);
    form.OpenLogFile();
    ASSERT_EQ(TFileDialogPresets::Requests.size(), 1);
    const TFileDialogRequest request = TFileDialogPresets::Requests.first();
    EXPECT_EQ(request.Title, "Protokolldatei öffnen");
    EXPECT_EQ(request.Filter, "Protokolldateien|*.LOG|Alle Dateien|*.*");
    EXPECT_EQ(QDir(request.InitialDir).absolutePath(),
              QDir(ShellFolders()->GetLogDirectory("OMBRIX")).absolutePath());
    EXPECT_EQ(form.LV->topLevelItemCount(), 10);
    // "Aktualisieren" reads the chosen file again.
    form.Button1->click();
    // The form was built with a path that does not exist; ten rows again prove that the button
    // reads the chosen file and not the first one.
    EXPECT_EQ(form.LV->topLevelItemCount(), 10);
    TFileDialogPresets::Clear();
}

// The level items change the threshold of the event log itself, not the filter of the table.
TEST(EventLogViewer, LevelItemsSetTheEventLogLevel)
{
    // The level belongs to the shared event handler; it is kept here and put back at the end.
    const quint8 before = EventHandler()->LogLevel;
    // Set before the form is built, which picks its checked item from the current level.
    EventHandler()->LogLevel = LOG_NOTICE;
    TEventLogFrm form(nullptr, "OMBRIX", Fixture);
    EXPECT_TRUE(form.LevelItems[LOG_NOTICE]->isChecked());
    EXPECT_EQ(form.LevelItems[3]->text(), "Warnung");
    EXPECT_EQ(form.LevelItems[3]->objectName(), "X3");
    form.LevelItems[0]->trigger();
    EXPECT_EQ(EventHandler()->LogLevel, LOG_DEBUG);
    EXPECT_TRUE(form.LevelItems[0]->isChecked());
    // The items exclude each other: choosing one takes the mark from the one before.
    EXPECT_FALSE(form.LevelItems[LOG_NOTICE]->isChecked());
    form.LevelItems[7]->trigger();
    EXPECT_EQ(EventHandler()->LogLevel, LOG_EMERG);
    EventHandler()->LogLevel = before;
}
