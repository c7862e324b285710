#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "Uparame.h"
#include "uOB5Cls.h"
#include "uRWFormControl.h"
#include "uSysTools.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
class TProgParameterTest : public TEditorTest
{
protected:
    void TearDown() override
    {
        if (TProgParameter *d = ProgParameterInstance())
            delete d;
        TEditorTest::TearDown();
    }
    static void SetCell(QTableWidget *Grid, int Row, int Col, const QString &Text)
    {
        if (!Grid->item(Row, Col))
            Grid->setItem(Row, Col, new QTableWidgetItem);
        Grid->item(Row, Col)->setText(Text);
    }
};

QToolButton *ButtonOf(TProgParameter *D, int Tag, const QString &Hint)
{
    for (QToolButton *b : D->findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == Tag && b->toolTip() == Hint)
            return b;
    return nullptr;
}
} // namespace

TEST_F(TProgParameterTest, TablesRoundTripThroughTheDialogWithThousandsKept)
{
    TProgParameter *d = ShowProgParameter(nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Berechnungsparameter"));
    EXPECT_FALSE(d->BtOk->isEnabled());
    EXPECT_FALSE(d->BtApply->isEnabled());
    ASSERT_EQ(d->DGBedarf->rowCount(), 3);
    EXPECT_EQ(d->DGBedarf->item(2, 1)->text(), QStringLiteral("1.000"));
    EXPECT_EQ(d->DGPumpe->item(1, 3)->text(), QStringLiteral("X"));
    EXPECT_EQ(d->MTipps->toPlainText(), QStringLiteral("Bedarfswerte von Verbrauchern"));
    Grab(d, QStringLiteral("progparameter"));

    SetCell(d->DGBedarf, 0, 1, QStringLiteral("25"));
    EXPECT_TRUE(d->BtApply->isEnabled());
    QTest::mouseClick(d->BtApply, Qt::LeftButton);
    EXPECT_EQ(ReadSystemFile("OB5BED.DAT"),
              (QStringList{QStringLiteral("WC-Spülung@25"), QStringLiteral("Waschmaschine@12,5"),
                           QStringLiteral("Garten@1000")}));
    // Untouched tables are written as they were read.
    EXPECT_EQ(ReadSystemFile("OB5QH.DAT"),
              (QStringList{QStringLiteral("Spüle@0,07@1@"), QStringLiteral("Gartenventil@0,3@1@X")}));
    EXPECT_EQ(ReadSystemFile("OB5RTN.DAT"), QStringList{QStringLiteral("Musterstadt@120")});
    EXPECT_FALSE(d->BtApply->isEnabled());
    // The dialog reads the written file again: one thousand stays one thousand.
    EXPECT_EQ(d->DGBedarf->item(2, 1)->text(), QStringLiteral("1000"));
}

TEST_F(TProgParameterTest, DecimalTypedWithAPointIsWrittenAsThatDecimal)
{
    TProgParameter *d = ShowProgParameter(nullptr);
    ASSERT_TRUE(d);
    // A flow of 0.125 l/s typed with a point: one eighth, not 125 l/s.
    SetCell(d->DGPumpe, 0, 1, QStringLiteral("0.125"));
    SetCell(d->DGBedarf, 1, 1, QStringLiteral("12.250"));
    QTest::mouseClick(d->BtApply, Qt::LeftButton);
    EXPECT_EQ(ReadSystemFile("OB5QH.DAT"),
              (QStringList{QStringLiteral("Spüle@0,125@1@"), QStringLiteral("Gartenventil@0,3@1@X")}));
    EXPECT_EQ(ReadSystemFile("OB5BED.DAT").value(1), QStringLiteral("Waschmaschine@12250"));
    EXPECT_EQ(d->DGPumpe->item(0, 1)->text(), QStringLiteral("0,125"));
}

TEST_F(TProgParameterTest, SwappedPeriodGivesDefaultsAndWarningFactorWithComma)
{
    TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
    const double zf = s->Zuschlagsfaktor, af = s->Abminderungsfaktor;
    const TDateTime von = s->STDBewVon, bis = s->STDBewBis;
    TProgParameter *d = ShowProgParameter(nullptr);
    d->EV1->setText(QStringLiteral("01.09"));
    d->EB1->setText(QStringLiteral("31.08"));
    d->eZuschlagsfaktor->clear();
    QTest::keyClicks(d->eZuschlagsfaktor, QStringLiteral("1,2"));
    EXPECT_TRUE(d->SettingsChanged());
    m_rec->Clear();
    d->TakeOver();
    EXPECT_EQ(DayNumberToDate(s->STDBewVon), QDate(1998, 5, 1));
    EXPECT_EQ(DayNumberToDate(s->STDBewBis), QDate(1998, 8, 31));
    EXPECT_DOUBLE_EQ(s->Zuschlagsfaktor, 1.2);
    bool warned = false;
    for (const TStdMeldungRecord &r : m_rec->Records)
        warned = warned || r.Meldung.startsWith(QStringLiteral("\"Von\"-Angabe ist grösser als die \"Bis\"-Angabe!"));
    EXPECT_TRUE(warned);
    EXPECT_EQ(d->EV1->text(), QStringLiteral("01.05"));
    EXPECT_EQ(d->eZuschlagsfaktor->text(), QStringLiteral("1,200"));
    s->Zuschlagsfaktor = zf;
    s->Abminderungsfaktor = af;
    s->STDBewVon = von;
    s->STDBewBis = bis;
    s->SaveSettings();
}

TEST_F(TProgParameterTest, MissingTableIsReportedAndTheOnlyRowStays)
{
    QFile::remove(SystemFile("OB5FIL.DAT"));
    TProgParameter *d = ShowProgParameter(nullptr);
    bool reported = false;
    for (const TStdMeldungRecord &r : m_rec->Records)
        reported = reported || r.Meldung == QStringLiteral("Filterparameter nicht geladen");
    EXPECT_TRUE(reported);
    EXPECT_TRUE(d->TableFailed());
    EXPECT_EQ(d->DGFilter->rowCount(), 1);
    // Removing the only row keeps it and makes the table read-only.
    d->RemoveEntry(d->DGRetention);
    EXPECT_EQ(d->DGRetention->rowCount(), 1);
    EXPECT_EQ(d->DGRetention->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Adding through the speed button appends the marked row.
    QToolButton *add = ButtonOf(d, 100, QStringLiteral("Eintrag hinzufügen"));
    ASSERT_TRUE(add);
    d->ShowPage(1);
    add->click();
    ASSERT_EQ(d->DGFilter->rowCount(), 2);
    EXPECT_EQ(d->DGFilter->item(1, 0)->text(), QStringLiteral("< < < neuer Wert - anklicken und bearbeiten > > >"));
    EXPECT_TRUE(d->BtOk->isEnabled());
}

TEST_F(TProgParameterTest, EditorOpensItOnAPageAndReloadsItsListsWhenConfirmed)
{
    QPointer<TAnlageBear> e = CreateAnlageBear(QString(), 1);
    e->show();
    e->OpenDefaultsDialog(0);
    TProgParameter *d = ProgParameterInstance();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->PageControl1->currentIndex(), 0);
    d->AddEntry(d->DGBedarf);
    SetCell(d->DGBedarf, 3, 0, QStringLiteral("Dusche"));
    SetCell(d->DGBedarf, 3, 1, QStringLiteral("40"));
    d->CloseOk();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProgParameterInstance());
    EXPECT_EQ(e->VTT1->count(), 4);
    EXPECT_EQ(e->VTT1->itemText(3), QStringLiteral("Dusche"));
    // Opening it again from the editor always gives a fresh dialog.
    e->OpenDefaultsDialog(2);
    EXPECT_EQ(ProgParameterInstance()->PageControl1->currentIndex(), 2);
    delete ProgParameterInstance();
    e->SetModified(false);
    delete e.data();
}
