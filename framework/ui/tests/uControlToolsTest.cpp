/*
 * Runs the control helpers against real Qt widgets and compares the text, states and codes that
 * come back. The grid tests pass a first column and row and a last column and row, and expect
 * cells joined by tabs with CR LF after each row. The enabling test is one sequence: every call
 * starts from the state the call before left in the same group box, so its steps cannot be
 * reordered. Check marks and paper sizes are set first and then read back.
 */
#include "uControlTools.h"
#include <QPageSize>
#include <QPrinter>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ControlTools, GridToTextOfATable)
{
    QTableWidget T(3, 3);
    // The letter is the row and the digit the column, so b2 sits in row 1, column 2. Cell b1 gets
    // no item at all, which makes it the empty cell of the expected texts.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(r == 1 && c == 1))
                T.setItem(r, c, new QTableWidgetItem(QString("%1%2").arg(QChar('a' + r)).arg(c)));
    struct Case
    {
        int fixed, fc, fr, tc, tr;
        const char *text;
    };
    // An end of -1 means up to the last column or row. With one fixed column, asking for column 1
    // alone gives a0 and a1, while asking from column 0 does not give the title column twice.
    const Case cases[] = {
        {0, -1, -1, -1, -1, "a0\ta1\ta2\r\nb0\t\tb2\r\nc0\tc1\tc2\r\n"},  // an empty cell keeps its place
        {0, 1, 1, 2, 2, "\tb2\r\nc1\tc2\r\n"},
        {1, 1, 0, 1, 0, "a0\ta1\r\n"},                                    // the title column leads
        {1, 0, 2, -1, -1, "c0\tc1\tc2\r\n"},
    };
    for (const auto &c : cases) {
        T.setProperty("FixedCols", c.fixed);
        QString Text;
        EXPECT_TRUE(TTools::GridToText(&T, c.fc, c.fr, c.tc, c.tr, Text));
        EXPECT_EQ(Text, QString::fromUtf8(c.text)) << c.fc << "," << c.fr;
    }
}

TEST(ControlTools, GridToTextOfAListAndOthers)
{
    QTreeWidget V;
    V.setColumnCount(3);
    V.addTopLevelItem(new QTreeWidgetItem(QStringList{"Name", "1", "2"}));
    V.addTopLevelItem(new QTreeWidgetItem(QStringList{"Zwei", "x"}));
    QString Text;
    EXPECT_TRUE(TTools::GridToText(&V, 0, 0, -1, -1, Text));
    EXPECT_EQ(Text, "Name\t1\t2\r\nZwei\tx\r\n");  // up to the item's own last sub-item
    // The column numbers count sub-items here: start 1 skips the "1" and begins at "2", with the
    // caption still leading. The end column 5 lies past the last sub-item and is cut back to it.
    EXPECT_TRUE(TTools::GridToText(&V, 1, 0, 5, 0, Text));
    EXPECT_EQ(Text, "Name\t2\r\n");
    QPushButton B;
    // Text still holds the tree's row at this point, so the check below proves that a refused
    // control also empties the result.
    EXPECT_FALSE(TTools::GridToText(&B, 0, 0, -1, -1, Text));
    EXPECT_TRUE(Text.isEmpty());
}

TEST(ControlTools, EnablingTrees)
{
    QWidget Top;
    auto *Box = new QGroupBox(&Top);
    auto *Edit = new QLineEdit(Box);
    auto *Tagged = new QPushButton(Box);
    Tagged->setProperty("Tag", 5);
    auto *Plain = new QPushButton(Box);

    TTools::SetControlEnabled(Box, false, false, true);
    EXPECT_FALSE(Box->isEnabled());
    EXPECT_TRUE(Edit->isReadOnly());   // an edit becomes read-only instead
    EXPECT_EQ(Edit->focusPolicy(), Qt::StrongFocus);  // styling only for the control itself
    TTools::SetControlEnabled(Edit, false, false, true);
    EXPECT_EQ(Edit->focusPolicy(), Qt::NoFocus);
    TTools::SetControlEnabled(Box, true, true, false);
    EXPECT_TRUE(Edit->isEnabled());
    TTools::SetControlEnabled(nullptr, true);

    // A button with a nonzero Tag ends up disabled although its group is enabled;
    // EnableControlTree ignores the Tag and enables it.
    EnableGroupBox(Box, true);
    EXPECT_TRUE(Plain->isEnabled());
    EXPECT_FALSE(Tagged->isEnabled());
    EnableControlTree(&Top, true);
    EXPECT_TRUE(Tagged->isEnabled());
}

TEST(ControlTools, ListItemCheckMarks)
{
    QTreeWidgetItem I(QStringList{"a"});
    EXPECT_TRUE(GetListItemChecked(&I));  // no check mark at all reads as checked
    SetListItemChecked(&I, false);
    EXPECT_FALSE(GetListItemChecked(&I));
    SetListItemChecked(&I, true);
    EXPECT_TRUE(GetListItemChecked(&I));
}

TEST(ControlTools, PaperInfoGivesThePaperCodesThatTemplatesStore)
{
    const struct
    {
        QPageSize::PageSizeId Size;
        int Code;
    } cases[] = {{QPageSize::A4, 9}, {QPageSize::A3, 8}, {QPageSize::A5, 11}, {QPageSize::Letter, 1},
                 {QPageSize::Legal, 5}};
    for (const auto &c : cases) {
        // PDF output makes the test independent of an installed printer. The expected codes follow
        // the Windows DMPAPER numbering, not the QPageSize ids.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(c.Size));
        const TPrinterPaperInfo info = GetPrinterPaperInfo(printer);
        EXPECT_EQ(info.PaperSize, c.Code) << int(c.Size);
        // The list holds codes of the same kind (empty for a printer that names no papers).
        for (int id : info.PaperIds)
            EXPECT_GE(id, 0);
    }
}
