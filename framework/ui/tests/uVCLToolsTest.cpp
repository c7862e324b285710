/*
 * Checks the form widgets: a formatted edit field with a built-in button, a combo box, a grid that
 * loads and saves text tables, a frame button, a resource image and the check marks of list items.
 * The tests set properties or send mouse and key events, then read back text, values, callbacks or
 * painted pixels. Tests that depend on the German number and date format change the default
 * locale, which is shared by the whole program, and put it back afterwards.
 */
#include "uVCLTools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidgetItem>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>


namespace {

// The dialogs run with the German locale: decimal comma, "dd.MM.yyyy", ":" between hours and
// minutes.
class GermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QLocale() copies the current default, so it has to be taken before the switch.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

QString Data(const char *Name)
{
    return QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Name);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Combo edit

using ComboEditNumbers = GermanLocale;

TEST_F(ComboEditNumbers, FieldsNormaliseWhenValidated)
{
    struct Case {
        const char *name;
        TComboEditFmtStyle style;
        int decimals;
        bool negative;
        QString typed;
        double value;   // GetFloatValue before validation
        int intValue;   // GetIntValue before validation
        QString shown;  // text after validation
    };
    // A negative number without permission counts as 0 and does not just lose its sign.
    // GetIntValue cuts instead of rounding: 12,7 gives 12 and -7,9 gives -7. In "1.234,5" the
    // point is read as a comma too, and a text with two commas is no number, hence 0. "1e12" is
    // read with its exponent, but it does not fit an int, so the whole-number value and the shown
    // text are 0.
    const Case cases[] = {
        {"negative without permission", efsFloat, 2, false, "-3", 0, 0, "0,00"},
        {"negative allowed", efsFloat, 2, true, "-3", -3, -3, "-3,00"},
        {"integer field with a comma", efsInteger, 0, false, "12,7", 12.7, 12, "12"},
        {"point read as the comma", efsFloat, 2, false, "3.5", 3.5, 3, "3,50"},
        {"letters vanish", efsFloat, 2, false, "abc", 0, 0, "0,00"},
        {"unit text around a number", efsFloat, 1, false, "12,5 m³", 12.5, 12, "12,5"},
        {"thousand point and comma", efsFloat, 1, false, "1.234,5", 0, 0, "0,0"},
        {"rounding to the decimals", efsFloat, 2, false, "2,345678", 2.345678, 2, "2,35"},
        {"empty", efsFloat, 3, false, "", 0, 0, "0,000"},
        {"beyond the integer range", efsInteger, 0, true, "1e12", 1e12, 0, "0"},
        {"negative integer allowed", efsInteger, 0, true, "-7,9", -7.9, -7, "-7"},
    };
    for (const auto &c : cases) {
        TComboEdit e;
        e.SetfmtStyle(c.style);
        e.SetfmtDecimals(c.decimals);
        e.SetfmtAllowNegative(c.negative);
        e.setText(c.typed);
        // Both values are read before ValidateEdit, which replaces the text: "2,345678" reads as
        // 2.345678 now, but the field holds only "2,35" afterwards.
        EXPECT_DOUBLE_EQ(e.GetFloatValue(), c.value) << c.name;
        EXPECT_EQ(e.GetIntValue(), c.intValue) << c.name;
        // Even "abc" validates: text that gives no number is replaced by zero, not refused.
        EXPECT_TRUE(e.ValidateEdit()) << c.name;
        EXPECT_EQ(e.text(), c.shown) << c.name;
    }
}

TEST_F(ComboEditNumbers, WritingNumbers)
{
    TComboEdit e;
    e.SetfmtStyle(efsFloat);
    e.SetfmtDecimals(2);
    e.SetfmtLength(10); // the blanks of the fixed width are dropped
    e.SetFloatValue(12.5);
    EXPECT_EQ(e.text(), "12,50");
    // Negative numbers are not allowed yet, so -3 is written as zero.
    e.SetFloatValue(-3);
    EXPECT_EQ(e.text(), "0,00");
    e.SetfmtAllowNegative(true);
    e.SetFloatValue(-3);
    EXPECT_EQ(e.text(), "-3,00");
    // Rounds to zero at two decimals, and the sign has to go with it: "-0,00" must not appear.
    e.SetFloatValue(-0.001);
    EXPECT_EQ(e.text(), "0,00");
    // SetIntValue writes no decimals, even into a field set to two.
    e.SetIntValue(-4);
    EXPECT_EQ(e.text(), "-4");

    TComboEdit i;
    i.SetfmtStyle(efsInteger);
    i.SetfmtDecimals(3); // whole-number fields stay without decimals
    EXPECT_EQ(i.fmtDecimals(), 0);
    // Writing rounds, so 12.7 becomes 13, while GetIntValue cuts a typed 12,7 to 12.
    i.SetFloatValue(12.7);
    EXPECT_EQ(i.text(), "13");
    i.SetIntValue(-5);
    EXPECT_EQ(i.text(), "0");
}

TEST(ComboEditFilter, DecimalText)
{
    struct Case { QString in; QString out; };
    // A minus counts only in front: "1-2" loses it and "--1" keeps one. Points become commas
    // without a look at how many there are, so "1.234,5" comes out as "1,234,5", which is then no
    // valid number.
    const Case cases[] = {
        {"   12,50", "12,50"}, {"12.5", "12,5"},    {"-3,00", "-3,00"}, {"  -3", "-3"},
        {"1-2", "12"},        {"1.234,5", "1,234,5"}, {"abc", ""},      {"--1", "-1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TComboEdit::FilterDecimalText(c.in), c.out) << c.in.toStdString();
}

using ComboEditDates = GermanLocale;

TEST_F(ComboEditDates, DateFields)
{
    TComboEdit e;
    e.SetfmtStyle(efsDate);
    EXPECT_EQ(e.text(), "30.12.1899"); // the zero value of a date field
    EXPECT_EQ(e.fmtLength(), 0);

    struct Case { const char *name; QString typed; QDate expected; };
    const int year = QDate::currentDate().year();
    const Case cases[] = {
        {"full date", "24.12.2025", QDate(2025, 12, 24)},
        {"without year takes this year", "01.05.", QDate(year, 5, 1)},
        {"empty", "", QDate()},
        {"only separators", "..", QDate()},
        {"no such day", "31.02.2024", QDate()},
    };
    for (const auto &c : cases) {
        e.setText(c.typed);
        // Input that gives no date reads as 0.0, which is also the day number of 30.12.1899, so
        // the value alone does not tell the two apart.
        const TDateTime v = e.GetDateValue();
        if (c.expected.isValid())
            EXPECT_EQ(DayNumberToDate(v), c.expected) << c.name << " " << e.text().toStdString();
        else
            EXPECT_EQ(v, 0.0) << c.name;
    }

    // An empty date field shows the zero date when validated.
    e.setText("");
    e.ValidateEdit();
    EXPECT_EQ(e.text(), "30.12.1899");
    e.setText("01.05.");
    e.ValidateEdit();
    EXPECT_EQ(e.text(), QStringLiteral("01.05.%1").arg(year));
    // The leap day has to survive the way through the day number and back into text.
    e.SetDateValue(DateToDayNumber(QDate(2024, 2, 29)));
    EXPECT_EQ(e.text(), "29.02.2024");
}

TEST(ComboEditGermanDate, ShowsAndTakesTheGermanFormWhateverTheDesktopLanguage)
{
    // The field's mask once followed the desktop's date format and showed "17  2 026".
    const QLocale saved;
    const int year = QDate::currentDate().year();
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale::c(),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        // Set before the field is created, so that a format taken from the default locale would
        // show up in the checks.
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        TComboEdit e;
        e.SetfmtStyle(efsDate);
        EXPECT_EQ(e.placeholderText(), QStringLiteral("TT.MM.JJJJ"));
        e.SetDateValue(DateToDayNumber(QDate(2026, 12, 17)));
        EXPECT_EQ(e.text(), QStringLiteral("17.12.2026"));
        EXPECT_EQ(e.displayText(), QStringLiteral("17.12.2026"));

        // What the user types, key by key, and the date it gives when the field is left.
        const struct
        {
            const char *Typed;
            QString Shown; // the text while typing (letters and other separators are refused)
            QDate Expected; // invalid: no date (the field then shows the zero date)
        } cases[] = {
            {"17.12.2026", "17.12.2026", QDate(2026, 12, 17)},
            {"1.5.2025", "1.5.2025", QDate(2025, 5, 1)},
            {"01.05.", "01.05.", QDate(year, 5, 1)},
            {"17.12.26", "17.12.26", QDate(2026, 12, 17)},
            {"17122026", "17122026", QDate(2026, 12, 17)},
            {"12/17/2026", "12172026", QDate()},
            {"17a.1b2.2026", "17.12.2026", QDate(2026, 12, 17)},
            {"31.02.2024", "31.02.2024", QDate()},
            {"17.12.20261", "17.12.2026", QDate(2026, 12, 17)},
        };
        // "12/17/2026" loses its slashes and is then read as day 12 of month 17, which is no date.
        // "17.12.20261" stops at ten characters. The two-digit year 26 becomes 2026, and eight
        // digits without points are split into day, month and year.
        for (const auto &c : cases) {
            e.clear();
            // Sends real key events, so each character passes the field's input check. QLineEdit
            // does not hold text given to setText against a validator.
            QTest::keyClicks(&e, QString::fromLatin1(c.Typed));
            EXPECT_EQ(e.text(), c.Shown) << c.Typed;
            const TDateTime v = e.GetDateValue();
            if (c.Expected.isValid()) {
                EXPECT_EQ(DayNumberToDate(v), c.Expected) << c.Typed;
                e.ValidateEdit();
                EXPECT_EQ(e.text(), c.Expected.toString(QStringLiteral("dd.MM.yyyy"))) << c.Typed;
            } else {
                EXPECT_EQ(v, 0.0) << c.Typed;
            }
        }
    }
    // This test does not use the GermanLocale fixture and therefore restores the default locale
    // itself.
    QLocale::setDefault(saved);
}

TEST_F(ComboEditDates, TimeFields)
{
    TComboEdit l;
    l.SetfmtStyle(efsLongTime);
    EXPECT_EQ(l.text(), "00:00:00");
    // Times are fractions of a day: 0.75 is 18:00, and 1/86400 adds one second.
    l.SetTimeValue(0.75 + 1.0 / 86400.0);
    EXPECT_EQ(l.text(), "18:00:01");
    // 1e-9 of a day is less than a tenth of a millisecond, far finer than the seconds shown.
    EXPECT_NEAR(l.GetTimeValue(), 0.75 + 1.0 / 86400.0, 1e-9);
    l.setText("25:00");
    EXPECT_EQ(l.GetTimeValue(), 0.0); // no such time
    l.setText("7:x");
    EXPECT_EQ(l.GetTimeValue(), 0.0);
    // An hour alone is enough: 7 is read as 7:00, which is 7/24 of a day.
    l.setText("7");
    EXPECT_NEAR(l.GetTimeValue(), 7.0 / 24.0, 1e-12);

    TComboEdit s;
    s.SetfmtStyle(efsShortTime);
    EXPECT_EQ(s.text(), "00:00");
    s.SetTimeValue(0.5);
    EXPECT_EQ(s.text(), "12:00");
    EXPECT_NEAR(s.GetTimeValue(), 0.5, 1e-12);
    s.SetTimeValue(3.25); // the day part is not a time
    EXPECT_EQ(s.text(), "06:00");
}

TEST(ComboEditButton, MouseAndKeyboard)
{
    TComboEdit e;
    e.resize(120, 24);
    e.SetEditStyle(esEllipsis);
    e.SetEditButtonWidth(2); // ignored
    EXPECT_EQ(e.EditButtonWidth(), 16);
    e.show();
    // Waits for the window to appear, so that the button rectangle read below is settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));

    QStringList calls;
    // The log holds the style as a number. The expected "5" is the value of esEllipsis, so
    // renumbering the enum would break these texts.
    e.OnButtonDown = [&calls](TComboEdit *, TComboEditStyle s) { calls << QString("down %1").arg(s); };
    e.OnButtonUp = [&calls](TComboEdit *, TComboEditStyle s) { calls << QString("up %1").arg(s); };

    const QRect b = e.ButtonRect();
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(b.right(), e.width() - 1 - (e.width() - 1 - b.right()));
    // Press and release are sent apart, so that the pressed state can be seen in between.
    QTest::mousePress(&e, Qt::LeftButton, Qt::NoModifier, b.center());
    EXPECT_TRUE(e.ButtonPressed());
    QTest::mouseRelease(&e, Qt::LeftButton, Qt::NoModifier, b.center());
    EXPECT_FALSE(e.ButtonPressed());
    EXPECT_EQ(calls, QStringList({"down 5", "up 5"}));

    // Released away from the button: no OnButtonUp.
    calls.clear();
    QTest::mousePress(&e, Qt::LeftButton, Qt::NoModifier, b.center());
    QTest::mouseRelease(&e, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(calls, QStringList({"down 5"}));

    // A click into the text area is no button press.
    calls.clear();
    QTest::mouseClick(&e, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(calls.isEmpty());

    // Alt+Down works the button from the keyboard: one press and release give the same pair of
    // calls as the mouse.
    QTest::keyPress(&e, Qt::Key_Down, Qt::AltModifier);
    QTest::keyRelease(&e, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(calls, QStringList({"down 5", "up 5"}));

    // The ellipsis squares are drawn inside the button.
    const QImage img = e.grab().toImage();
    // Counts nearly black pixels (grey below 40 of 255) within the button rectangle only, so the
    // field's text area does not matter.
    int dark = 0;
    for (int x = b.left(); x <= b.right(); ++x)
        for (int y = b.top(); y <= b.bottom(); ++y)
            dark += qGray(img.pixel(x, y)) < 40 ? 1 : 0;
    EXPECT_GE(dark, 3);
}

TEST(ComboEditColour, VisibleDisabled)
{
    TComboEdit e;
    e.SetColorDef(QColor(255, 255, 200));
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(255, 255, 200));
    // Disables the field and gives it the button colour as its disabled background. The colour
    // from SetColorDef has to survive this and come back when the state is lifted.
    e.SetVisibleDisabled(true);
    EXPECT_FALSE(e.isEnabled());
    EXPECT_EQ(e.palette().color(QPalette::Disabled, QPalette::Base),
              QApplication::palette().color(QPalette::Button));
    e.SetVisibleDisabled(false);
    EXPECT_TRUE(e.isEnabled());
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(255, 255, 200));
    e.SetColorDef(QColor()); // no colour: the normal field colour
    EXPECT_EQ(e.ColorDef(), QApplication::palette().color(QPalette::Base));
}

// ---------------------------------------------------------------------------------------------
// Combo box

TEST(ExtComboBox, SelectItemAndValues)
{
    TExtComboBox c;
    c.addItems({"Kies", "Sand", "Schluff"});
    c.Values = {"1E-2", "1E-4", "1E-6"};
    struct Case { QString text; int index; int expected; };
    // A matching text wins over the index and ignores letter case: "Sand" with index 0 selects
    // item 1. An unknown text falls back to the index, and an index outside the three items, such
    // as 5 or -1, leaves nothing selected.
    const Case cases[] = {
        {"Sand", 0, 1}, {"sand", 2, 1}, {"Ton", 2, 2}, {"Ton", 5, -1}, {"Ton", -1, -1}, {"", 0, 0},
    };
    for (const auto &cs : cases) {
        // Each case starts from item 0, so a selection left by the case before cannot pass for the
        // result.
        c.setCurrentIndex(0);
        c.SelectItem(cs.text, cs.index);
        EXPECT_EQ(c.currentIndex(), cs.expected) << cs.text.toStdString() << " " << cs.index;
    }
    // Values runs parallel to the items, so the third item yields the third value. Without a
    // selection the value is empty, as the next call shows.
    c.SelectItem("Schluff", -1);
    EXPECT_EQ(c.SelectedValue(), "1E-6");
    c.SelectItem("Ton", 9);
    EXPECT_EQ(c.SelectedValue(), "");

    int closed = 0;
    c.OnCloseUp = [&closed](TExtComboBox *) { ++closed; };
    // The list was not opened, yet hidePopup still reports the close exactly once.
    c.hidePopup();
    EXPECT_EQ(closed, 1);
}

// ---------------------------------------------------------------------------------------------
// Display grid

TEST(DisplayDataGrid, LoadsAndSavesAtTables)
{
    TDisplayDataGrid g;
    // The separator and the column count come first, because the titles and the file lines are
    // split by them.
    g.Trenner = "@";
    g.SetColCount(3);
    g.SetTitleStrings(QString::fromUtf8("Auffangfläche@R (mm/qm)@Abw. (%)"));
    ASSERT_TRUE(g.LoadFromFile(Data("OB5RET.DAT")));
    // One title row and four data rows. Cells takes the column before the row, and data starts at
    // row 1.
    ASSERT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(0, 0), QString::fromUtf8("Auffangfläche"));
    EXPECT_EQ(g.Cells(2, 0), "Abw. (%)");
    const QStringList rows[] = {{"a", "b", ""}, {"a", "b", "c"}, {"", "", ""}, {"Kies", "1.5", "5"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.Cells(c, r + 1), rows[r].at(c)) << r << "/" << c;

    // Saving writes the data rows only, empty fields included, and reads back the same.
    QTemporaryDir dir;
    const QString out = dir.filePath("OB5RET.DAT");
    ASSERT_TRUE(g.SaveToFile(out));
    // Three columns need two separators whatever they hold, so an empty row is written as "@@".
    // Each line ends in CR LF, the last one included.
    EXPECT_EQ(ReadAll(out), QByteArray("a@b@\r\na@b@c\r\n@@\r\nKies@1.5@5\r\n"));

    TDisplayDataGrid back;
    back.Trenner = "@";
    back.SetColCount(3);
    ASSERT_TRUE(back.LoadFromFile(out));
    ASSERT_EQ(back.RowCount(), g.RowCount());
    // Starts at 1 because back was given no titles, so only the data rows can be compared.
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back.Cells(c, r), g.Cells(c, r));

    // A new empty last row is written as an empty field list.
    g.SetRowCount(g.RowCount() + 1);
    ASSERT_TRUE(g.SaveToFile(out));
    EXPECT_TRUE(ReadAll(out).endsWith("Kies@1.5@5\r\n@@\r\n"));
}

TEST(DisplayDataGrid, CellHooksSeparatorAndFailures)
{
    QTemporaryDir dir;
    TDisplayDataGrid g;
    g.SetColCount(2);
    // The hook gets the value by reference on its way from the file into the cell and may change
    // it: "1.5" arrives as "1,5".
    g.OnLoadCellValue = [](TDisplayDataGrid *, int ACol, int, QString &v) {
        if (ACol == 1)
            v.replace('.', ',');
    };
    // Works the other way, on the value about to be written. ARow counts the title row as 0, so
    // "ort" in the first data row is saved as "ORT1".
    g.OnSaveCellValue = [](TDisplayDataGrid *, int ACol, int ARow, QString &v) {
        if (ACol == 0)
            v = v.toUpper() + QString::number(ARow);
    };
    const QString in = dir.filePath("in.txt");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Uses bare line feeds, which loading accepts. Saving ends the lines with CR LF, as the
        // comparison below shows.
        f.write("ort|1.5\nweiter|2\n");
    }
    ASSERT_TRUE(g.LoadFromFile(in)); // empty separator: "|"
    EXPECT_EQ(g.Trenner, "|");
    EXPECT_EQ(g.Cells(1, 1), "1,5");
    const QString out = dir.filePath("out.txt");
    ASSERT_TRUE(g.SaveToFile(out));
    EXPECT_EQ(ReadAll(out), QByteArray("ORT1|1,5\r\nWEITER2|2\r\n"));

    // A missing file leaves one empty data row and reports failure.
    EXPECT_FALSE(g.LoadFromFile(dir.filePath("fehlt.txt")));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(0, 1), "");
    EXPECT_EQ(g.Cells(1, 1), "");

    // A failed write leaves the old file untouched.
    EXPECT_FALSE(g.SaveToFile(dir.filePath("kein/ordner.txt")));
    EXPECT_EQ(ReadAll(out), QByteArray("ORT1|1,5\r\nWEITER2|2\r\n"));

    g.SetReadOnly(true);
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    g.SetReadOnly(false);
    EXPECT_NE(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Title cells cannot be edited.
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
}

// ---------------------------------------------------------------------------------------------
// Frame button

TEST(FrameButton, PropertiesAndGroups)
{
    QWidget parent;
    // The buttons belong to parent, which deletes them at the end of the test.
    auto *a = new TFrameButton(&parent);
    auto *b = new TFrameButton(&parent);
    auto *loose = new TFrameButton(&parent);
    EXPECT_EQ(a->size(), QSize(25, 25));
    // Values out of range are moved to the nearest limit, not refused: 7 glyphs become 4, and a
    // margin of -5 becomes -1.
    a->SetNumGlyphs(7);
    EXPECT_EQ(a->NumGlyphs(), 4);
    a->SetMargin(-5);
    EXPECT_EQ(a->Margin(), -1);
    // The type decides which styles are accepted, so it is set first. A scroll part on a caption
    // button ends up as CAPTION_CLOSE, while a real caption part is taken as given.
    a->SetButtonType(BCaption);
    a->SetButtonStyle(SCROLL_UP); // not a caption part
    EXPECT_EQ(a->ButtonStyle(), CAPTION_CLOSE);
    a->SetButtonStyle(CAPTION_HELP);
    EXPECT_EQ(a->ButtonStyle(), CAPTION_HELP);

    loose->SetDown(true);
    EXPECT_FALSE(loose->Down()); // a button without group always stays up

    // Buttons with the same parent and group index work like radio buttons: putting b down raises
    // a. The one that is down can be raised on its own only after SetAllowAllUp(true).
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    EXPECT_TRUE(a->Down());
    b->SetDown(true);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    b->SetDown(false); // not without AllowAllUp
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    b->SetDown(false);
    EXPECT_FALSE(b->Down());
}

TEST(FrameButton, MouseClicksAndDoubleClick)
{
    QWidget parent;
    parent.resize(200, 60);
    auto *a = new TFrameButton(&parent);
    auto *b = new TFrameButton(&parent);
    // Moves b clear of a, which is 25 pixels wide, so that each click reaches the intended button.
    b->move(30, 0);
    a->SetGroupIndex(3);
    b->SetGroupIndex(3);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    int clicks = 0;
    int dbl = 0;
    a->OnClick = [&clicks](TFrameButton *) { ++clicks; };
    a->OnDblClick = [&dbl](TFrameButton *) { ++dbl; };

    // Held covers the time between press and release. After a release inside the button the click
    // is counted and the group button stays down.
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(a->Held());
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(a->Held());

    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());

    // Released outside: no click.
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // (100, 40) lies outside the 25 by 25 button, so the press is dropped and a does not go down.
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(a->Down());

    // The double click meets a group button that is already down. It adds no single click, which
    // the clicks check at the end of the test also covers.
    a->SetDown(true);
    QTest::mouseDClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(dbl, 1);

    // A disabled button does not react.
    a->setEnabled(false);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(FrameButton, EllipsisFrameControlDrawsThreeSquares)
{
    TFrameButton btn;
    btn.resize(40, 40);
    btn.SetUseWinGlyph(true);
    btn.SetButtonType(Button);
    btn.SetButtonStyle(BUTTON_ELLIPSIS);
    const QImage img = btn.grab().toImage();
    // Side 40 div 8 = 5: a row through the squares meets three black runs.
    int runs = 0;
    bool inRun = false;
    // Goes through the image column by column. A column is black if one of its pixels is nearly
    // black, and a run starts where a black column follows a clear one. Squares that touched each
    // other would merge into one run and miss the expected three.
    for (int x = 0; x < img.width(); ++x) {
        bool black = false;
        for (int y = 0; y < img.height() && !black; ++y)
            black = qGray(img.pixel(x, y)) < 30;
        if (black && !inRun)
            ++runs;
        inRun = black;
    }
    EXPECT_EQ(runs, 3);
}

// ---------------------------------------------------------------------------------------------
// Resource image and list check marks

TEST(ResourceImage, FileAndSystemBitmaps)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Resource");
    QImage pic(12, 9, QImage::Format_RGB32);
    pic.fill(Qt::red);
    ASSERT_TRUE(pic.save(dir.filePath("Resource/Info16816.BMP"), "BMP"));
    // The folder is a static setting shared by all images, and files are looked up in its
    // "Resource" subfolder. It is reset at the end, because the temporary folder is deleted with
    // this test.
    TVTResourceImage::SetResourceFolder(dir.path());

    TVTResourceImage img;
    img.SetResource("info16816"); // found whatever case the file is spelt in
    ASSERT_FALSE(img.pixmap().isNull());
    EXPECT_EQ(img.pixmap().size(), QSize(12, 9));

    img.SetResource("fehlt"); // nothing to load: the picture stays
    EXPECT_EQ(img.pixmap().size(), QSize(12, 9));

    // File and system bitmaps replace each other: choosing a system bitmap empties the resource
    // name, and loading a file sets the system choice back to RES_OBM_NONE.
    img.SetSystemResource(RES_OBM_UPARROW);
    EXPECT_TRUE(img.Resource().isEmpty());
    EXPECT_EQ(img.pixmap().size(), QSize(16, 16));
    img.SetResource("info16816");
    EXPECT_EQ(img.SystemResource(), RES_OBM_NONE);
    EXPECT_EQ(img.pixmap().size(), QSize(12, 9));
    TVTResourceImage::SetResourceFolder(QString());
}

TEST(ListItemChecks, CheckedUnlessUnchecked)
{
    QTreeWidgetItem tree;
    EXPECT_TRUE(GetItemChecked(&tree)); // no check mark state at all reads as checked
    SetItemChecked(&tree, false);
    EXPECT_FALSE(GetItemChecked(&tree));
    SetItemChecked(&tree, true);
    EXPECT_TRUE(GetItemChecked(&tree));
    QListWidgetItem list;
    SetItemChecked(&list, false);
    EXPECT_FALSE(GetItemChecked(&list));
    // A null item reads as unchecked, unlike an item without a check state, which reads as
    // checked. The cast states the item type, which a bare nullptr leaves open.
    EXPECT_FALSE(GetItemChecked(static_cast<const QTreeWidgetItem *>(nullptr)));
}
