/*
 * Tests three small dialogs: the prompt for a percentage, number or name, the dialog that adds or
 * removes a rain year, and the import wizard. The first two are opened by functions that return
 * while the window is still open and later report through a callback, so each test opens, clicks
 * and then looks at what the callback stored. The wizard is created directly and writes its result
 * into the TImportParameter passed to SetRequest(). Refused input shows up as a recorded message.
 */
#include "RainDialogTestSupport.h"

#include "uFormTakefrom.h"
#include "uFrmNRTab.h"
#include "uImportForm.h"
#include "uVCLTools.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class SmallDialogsTest : public TRainDialogTest
{
protected:
    // Pending deletes run before the base TearDown(), while the message recorder and the folder
    // provider still exist for the dialogs being destroyed.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TRainDialogTest::TearDown();
    }
    // Destroys windows waiting for deletion, which would otherwise need a running event loop.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Turns a calendar date into the day number in which Von and Bis are held, so both can be compared
// directly.
TDateTime Day(int Y, int M, int D) { return DateToDayNumber(QDate(Y, M, D)); }

// ---- TFormTakefrom ----

TEST_F(SmallDialogsTest, PercentageLabelAndTakeOver)
{
    // 999 lies outside the range of -100 to 100 and cannot be mistaken for a reported value.
    int got = 999;
    QPointer<TFormTakefrom> f = ExecUmrechnen(
        nullptr, QString::fromUtf8("Bestimmen Sie den Zuschlag oder Abzug zur aktuellen Niederschlagsmenge."),
        -100, 100, 800, [&](TFormTakefrom *, int V) { got = V; });
    EXPECT_EQ(f->windowTitle(), "Umrechnen...");
    EXPECT_TRUE(f->ScrollBarPanel->isVisible());
    EXPECT_FALSE(f->EditPanel->isVisible());
    f->SBRain->setValue(-10);
    // The last number passed, 800, is the amount the percentage applies to: 800 less 10 % is 720,
    // and 25 % more gives 1000 below.
    EXPECT_EQ(f->LRain->text(), QString::fromUtf8("-10 % Abzug (720mm/m²)"));
    f->SBRain->setValue(25);
    EXPECT_EQ(f->LRain->text(), QString::fromUtf8("25 % Zuschlag (1000mm/m²)"));
    f->SBRain->setValue(-10);
    Grab(f, "FormTakefrom_Umrechnen");
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    EXPECT_EQ(got, -10);
    Flush();
    // A QPointer becomes null when its object is destroyed, which shows that the closed dialog
    // does not stay behind.
    EXPECT_TRUE(f.isNull());
}

TEST_F(SmallDialogsTest, CancellingThePercentageReportsNothing)
{
    // Counts calls instead of storing a value: cancelling here stays silent, while the number mode
    // reports -1.
    int calls = 0;
    QPointer<TFormTakefrom> f =
        ExecUmrechnen(nullptr, "x", -100, 100, 800, [&](TFormTakefrom *, int) { ++calls; });
    QTest::mouseClick(f->BtAbbruch, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
}

TEST_F(SmallDialogsTest, NumberModeRefusesTheExcludedNumberAndReportsCancel)
{
    QList<int> got;
    // The numbers are the lowest and highest value allowed and the one excluded between them.
    QPointer<TFormTakefrom> f = ExecTakeFrom(nullptr, "Zeitraum", 1, 5, 3,
                                             [&](TFormTakefrom *, int V) { got << V; });
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Übernehme von..."));
    EXPECT_EQ(f->eValue->geometry().left(), 72);
    EXPECT_EQ(f->eValue->width(), 57);
    // One case for each reason to refuse: the excluded number, below the range, above it, and no
    // number at all.
    for (const char *bad : {"3", "0", "6", "abc"}) {
        f->eValue->setText(bad);
        // Emptying the recorder on each round ties the single message counted below to this click.
        m_rec->Clear();
        QTest::mouseClick(f->BtOk, Qt::LeftButton);
        ASSERT_EQ(m_rec->Count(), 1) << bad;
        EXPECT_EQ(m_rec->Last().Meldung, QString::fromUtf8("Ungültiger Wert"));
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_TRUE(got.isEmpty());
    Grab(f, "FormTakefrom_Zahl");
    QTest::mouseClick(f->BtAbbruch, Qt::LeftButton);
    // Cancelling reports -1, which lies outside the range 1 to 5 and so cannot be a chosen number.
    EXPECT_EQ(got, QList<int>{-1});

    got.clear();
    QPointer<TFormTakefrom> g = ExecTakeFrom(nullptr, "Zeitraum", 1, 5, 3,
                                             [&](TFormTakefrom *, int V) { got << V; });
    QTest::keyClicks(g->eValue, "4");
    QTest::mouseClick(g->BtOk, Qt::LeftButton);
    EXPECT_EQ(got, QList<int>{4});
}

TEST_F(SmallDialogsTest, NameModeRefusesUsedNamesWithoutRegardToCase)
{
    QString got;
    QPointer<TFormTakefrom> f =
        ExecNeuAnlegen(nullptr, "Name der Variante:", {"Variante 1", "Mulde"}, QString(),
                       [&](TFormTakefrom *, const QString &V) { got = V; });
    EXPECT_EQ(f->windowTitle(), "Neu anlegen...");
    EXPECT_EQ(f->eValue->width(), 184);
    // Blank names are refused like the empty one, and " VARIANTE 1 " still collides with "Variante
    // 1", since outer spaces and case are ignored.
    for (const char *bad : {"", "   ", "mulde", " VARIANTE 1 "}) {
        f->eValue->setText(QString::fromUtf8(bad));
        QTest::mouseClick(f->BtOk, Qt::LeftButton);
        EXPECT_TRUE(got.isEmpty()) << bad;
        EXPECT_EQ(m_rec->Last().Meldung, QString::fromUtf8("Ungültiger Wert"));
    }
    f->eValue->setText("Rigole Nord");
    Grab(f, "FormTakefrom_Name");
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    EXPECT_EQ(got, "Rigole Nord");
}

// ---- TFrmNRTab ----

TEST_F(SmallDialogsTest, YearDialogRemovesTheFirstYear)
{
    TRainTabControl c;
    c.SetFileName(m_root + "Eigene/Tage.rns");
    c.Von = Day(2005, 1, 1);
    c.Bis = Day(2007, 12, 31);
    QStringList list;
    ASSERT_TRUE(c.CreateRainFile(&list));
    QStringList values;
    // None of the years 2005 to 2007 is a leap year, so 1095 values cover them. The pattern i % 7
    // lets the checks recognise which values were removed.
    for (int i = 0; i < 365 * 3; ++i)
        values << QString::number(i % 7);
    bool confirmed = false;
    QStringList back;
    TDateTime von = 0, bis = 0;
    // The callback receives the end of the period before its start, so B goes to bis and A to von.
    // The closing true selects removal; false selects adding a year.
    QPointer<TFrmNRTab> f = ExecFrmNRTab(
        nullptr, &c, values,
        [&](TFrmNRTab *, const QStringList &V, bool C, TDateTime B, TDateTime A) {
            confirmed = C;
            back = V;
            bis = B;
            von = A;
        },
        true);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Niederschlagsjahr löschen"));
    EXPECT_TRUE(f->RGD0->text().endsWith(" 2005"));
    EXPECT_TRUE(f->RGD1->text().endsWith(" 2007"));
    Grab(f, "FrmNRTab_Loeschen");
    f->RGD0->click();
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    EXPECT_TRUE(confirmed);
    // 1095 - 365 = 730 values remain. The first of them had index 365, and 365 % 7 = 1; had the
    // last year been cut instead, it would be 0.
    EXPECT_EQ(back.size(), 730);
    EXPECT_EQ(back.first(), QString::number(365 % 7));
    // Removing the first year moves the start to 2006 and leaves the end alone.
    EXPECT_EQ(von, Day(2006, 1, 1));
    EXPECT_EQ(bis, Day(2007, 12, 31));
}

TEST_F(SmallDialogsTest, YearDialogOnAnEmptyTableAsksForTheYear)
{
    TRainTabControl c; // no file: no days
    QStringList back;
    TDateTime von = 0, bis = 0;
    int calls = 0;
    QPointer<TFrmNRTab> f = ExecFrmNRTab(
        nullptr, &c, QStringList{""},
        [&](TFrmNRTab *, const QStringList &V, bool C, TDateTime B, TDateTime A) {
            ++calls;
            EXPECT_TRUE(C);
            back = V;
            bis = B;
            von = A;
        },
        false);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Niederschlagsjahr hinzufügen"));
    EXPECT_TRUE(f->EJahr->isVisible());
    EXPECT_FALSE(f->RGC0->isVisible());
    Grab(f, "FrmNRTab_Neu");
    // Text that is no year gives a message, and the dialog stays open without calling back, so the
    // input can be corrected in the same window.
    f->EJahr->setText("zwei");
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f->isVisible());
    ASSERT_GE(m_rec->Count(), 1);
    EXPECT_EQ(m_rec->Last().Meldung, QString::fromUtf8("Ungültiges Jahr für Neuanlage angegeben."));
    f->EJahr->setText("2006");
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    // Exactly the days of 2006: the single empty value passed in does not add a 366th.
    EXPECT_EQ(back.size(), 365);
    EXPECT_EQ(von, Day(2006, 1, 1));
    EXPECT_EQ(bis, Day(2006, 12, 31));
}

TEST_F(SmallDialogsTest, YearDialogCancelReportsNotConfirmed)
{
    TRainTabControl c;
    // An int starting at -1 tells a missing callback apart from one that reports false, which is
    // stored as 0.
    int confirmed = -1;
    QPointer<TFrmNRTab> f = ExecFrmNRTab(
        nullptr, &c, {},
        [&](TFrmNRTab *, const QStringList &, bool C, TDateTime, TDateTime) { confirmed = C; },
        false);
    QTest::mouseClick(f->BtAbbruch, Qt::LeftButton);
    EXPECT_EQ(confirmed, 0);
}

// ---- TImportForm ----

TEST_F(SmallDialogsTest, ImportWizardFilledAndTakenOver)
{
    const QString path = m_dir.filePath("tage.csv");
    {
        // The block closes the file, so its content is completely written before the wizard reads
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The comma is both separator and decimal sign here; the quotes keep "1,5" together as one
        // value.
        f.write(QString::fromUtf8("\"Datum\",\"Niederschlagshöhe\"\r\n\"01.01.2007\",\"1,5\"\r\n"
                                  "\"02.01.2007\",\"0\"\r\n")
                    .toUtf8());
    }
    QStringList messages;
    // The hook is static and refers to the local list, so it has to be reset before that list goes
    // out of scope.
    TImportForm::MessageHook = [&](const QString &T) { messages << T; };
    TImportParameter p;
    // true makes the field mandatory; the second page refuses to go on until such fields are
    // assigned.
    p.AddField("Datum", true);
    p.AddField(QString::fromUtf8("Niederschlagshöhe"), true);
    // Declared after the parameter object, the form is destroyed first, so the pointer it gets
    // below stays valid for its whole life.
    TImportForm form;
    form.SetRequest(&p);
    form.show();
    EXPECT_EQ(form.Panel2->text(), "1/3 - Aufbau der Daten");
    Grab(&form, "ImportForm_1");
    // Without a file name the first page refuses to go on.
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Die Dateiauswahl ist ungültig.")});
    QTest::keyClicks(form.Dateiname, path);
    // Called directly in place of leaving the field; afterwards the choices RBKomma and RBAZD
    // match the file.
    form.DateinameExit();
    EXPECT_TRUE(form.RBKomma->isChecked());
    EXPECT_TRUE(form.RBAZD->isChecked());
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    EXPECT_EQ(form.Panel2->text(), "2/3 - Zuordnung der Informationen");
    ASSERT_EQ(form.LVQuelle->topLevelItemCount(), 2);
    EXPECT_TRUE(form.LVZHinweis->isVisible());
    // Without assignment the mandatory check refuses.
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QString::fromUtf8("Eine oder mehrere Pflichtzuweisungen sind nicht gültig."));
    // Assigns the source columns in one step, which also satisfies the mandatory check that
    // refused just before.
    QTest::mouseClick(form.SpAddMore, Qt::LeftButton);
    EXPECT_EQ(form.LVZiel->topLevelItem(1)->text(1), QString::fromUtf8("Niederschlagshöhe"));
    Grab(&form, "ImportForm_2");
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    EXPECT_EQ(form.Panel2->text(), QString::fromUtf8("3/3 - Ausführen"));
    // On the last page BtApply takes the place of BtOk and there is no way back.
    EXPECT_TRUE(form.BtApply->isVisible());
    EXPECT_FALSE(form.BtOk->isVisible());
    EXPECT_FALSE(form.BtZurueck->isEnabled());
    EXPECT_EQ(form.BtCancel->text(), "&Schliessen");
    // The heading line is not a record, so the three lines of the file give two rows.
    ASSERT_EQ(form.SGResult->rowCount(), 2);
    EXPECT_EQ(form.SGResult->item(1, 2)->text(), "0");
    Grab(&form, "ImportForm_3");
    QTest::mouseClick(form.BtApply, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(p.RecordCount, 2);
    // Values are collected per field across the records and remain text, with the decimal comma as
    // in the file.
    EXPECT_EQ(*p.GetFieldValues(1), (QStringList{"1,5", "0"}));
    TImportForm::MessageHook = nullptr;
}

TEST_F(SmallDialogsTest, ImportWizardFreeModeByDoubleClick)
{
    const QString path = m_dir.filePath("reihe.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("D\tr\n5\t200\n10\t150\n");
    }
    // No fields are requested, which puts the wizard into its free mode: the assignments made on
    // the second page define the fields, and no note on mandatory ones is shown.
    TImportParameter p;
    // With the file name already set, the separator is recognised by the time the form is shown,
    // without any typing.
    p.FileName = path;
    TImportForm form;
    form.SetRequest(&p);
    form.show();
    EXPECT_TRUE(form.RBTab->isChecked());
    EXPECT_FALSE(form.LVZHinweis->isVisible());
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    // Clearing the selection first ensures that only the chosen column is added. The second column
    // is deliberately added before the first.
    form.LVQuelle->clearSelection();
    form.LVQuelle->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(form.SpAddOne, Qt::LeftButton);
    form.LVQuelle->clearSelection();
    form.LVQuelle->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(form.SpAddOne, Qt::LeftButton);
    ASSERT_EQ(form.LVZiel->topLevelItemCount(), 2);
    QTest::mouseClick(form.BtOk, Qt::LeftButton);
    QTest::mouseClick(form.BtApply, Qt::LeftButton);
    ASSERT_EQ(p.FieldCount(), 2);
    EXPECT_EQ(p.Fields[0].Name, "1");
    // The order of assignment decides the field index, not the order in the file: field 0 holds
    // the column "r" and field 1 the column "D".
    EXPECT_EQ(*p.GetFieldValues(0), (QStringList{"200", "150"}));
    EXPECT_EQ(*p.GetFieldValues(1), (QStringList{"5", "10"}));
}

} // namespace
