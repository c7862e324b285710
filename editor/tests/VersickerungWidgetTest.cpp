// The infiltration page and the local-conditions sheet of the editor window, driven as a user
// would: choosing types, typing into the grid, switching and calculating.
#include "VersickerungEditorTest.h"

#include "Udalmek.h"
#include "Udalmek_M153.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "uRWFormControl.h"
#include "uVADacherForm.h"
#include "uVCLTools.h"
#include "uVersickerungItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Fixture whose helpers go through the page's widgets, so a test runs the same signals and
// handlers as a user's action. PrepareReinhold is the exception: it writes straight into the
// project, and the tests that use it call LoadVersickerungPage afterwards to bring the page in
// line.
class TVersickerungWidgetTest : public TVersickerungEditorTest
{
protected:
    // Picks a type in the type box as the user does.
    void Pick(int Typ)
    {
        // The box is sorted by caption, so the type code is looked up in the item data. A failed
        // ASSERT here leaves only this helper and not the calling test, which then goes on with
        // the old type.
        QComboBox *box = m_editor->VersUi()->CBAnlage;
        const int index = box->findData(Typ);
        ASSERT_GE(index, 0);
        // Setting the index from code does not raise activated in Qt, which is reserved for user
        // action. It is therefore emitted by hand, after the index is set, so that a handler
        // reading the box finds the new type.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Types into a value cell of the grid (row 1 to 8).
    void Type(int Row, const QString &Text)
    {
        // Rows count from 1 in the tests and from 0 in the table; column 0 holds the caption and
        // column 1 the value. Setting the text of an item raises the table's change signals, as a
        // finished edit would.
        QTableWidget *g = m_editor->VersUi()->APGrid;
        g->item(Row - 1, 1)->setText(Text);
    }
    QString Cell(int Row) const { return m_editor->VersUi()->APGrid->item(Row - 1, 1)->text(); }
    QString Caption(int Row) const { return m_editor->VersUi()->APGrid->item(Row - 1, 0)->text(); }
    int VisibleRows() const
    {
        // Rows are counted by their hidden flag, because rowCount also includes hidden rows.
        int n = 0;
        for (int r = 0; r < m_editor->VersUi()->APGrid->rowCount(); ++r)
            n += m_editor->VersUi()->APGrid->isRowHidden(r) ? 0 : 1;
        return n;
    }
    // A design on Reinhold data that the surface type can calculate.
    void PrepareReinhold(TAnlageBear *E)
    {
        TVersickerungItem *v = E->Projekt()->AktiveVariante();
        TCustomVersickerung *fv = v->System(viFV);
        // Every system of the variant gets the rain data type, not only the surface type, so the
        // choice is the same whichever type is active.
        for (TCustomVersickerung *s : v->Systeme())
            s->SetRDatenTyp(vrdt_Reinhold);
        // Shared parameters 1 to 3 are the kf value, the rain r15(1) and the frequency n that
        // enter the worked result in the calculation test.
        v->SetSharedParam(1, 5e-4);
        v->SetSharedParam(2, 120);
        v->SetSharedParam(3, 0.2);
        TDach *dach = E->Projekt()->AddDach();
        dach->Bezeichner = QStringLiteral("Hallendach");
        // 400 m² at a coefficient of 100 % give an effective area of 400 m², which keeps the
        // expected result easy to follow.
        dach->Flache = 400;
        dach->Beiwert = 100;
        v->LinkDach(dach);
        v->SetZuschlagsfaktor(1.15);
        // The type is set in the model and not through the box, so the page does not follow until
        // it is loaded again.
        v->VIndex = viFV;
        fv->t = 15;
        static_cast<TFlachenV *>(fv)->sf = 1;
    }
};
} // namespace

TEST_F(TVersickerungWidgetTest, PagesShownForInfiltrationKindsAndTypeListSortedByCaption)
{
    TAnlageBear *e = Open();
    EXPECT_TRUE(e->IsPageShown(pgVersickerung));
    EXPECT_TRUE(e->IsPageShown(pgOertlich));
    // Mode 1 must hide the page and mode 0 bring it back, so both directions of the switch are
    // checked.
    e->SetProjectMode(1);
    EXPECT_FALSE(e->IsPageShown(pgVersickerung));
    e->SetProjectMode(0);
    EXPECT_TRUE(e->IsPageShown(pgVersickerung));
    QComboBox *box = e->VersUi()->CBAnlage;
    ASSERT_EQ(box->count(), 17);
    // Neighbours are compared with the locale's order, as a plain comparison would place umlauts
    // differently. Equal captions are allowed.
    for (int i = 1; i < box->count(); ++i)
        EXPECT_LE(QString::localeAwareCompare(box->itemText(i - 1), box->itemText(i)), 0);
    // The type comes from the item's code, not from its place in the list.
    Pick(viSV);
    EXPECT_EQ(e->GetAnlagentyp(), int(viSV));
    EXPECT_EQ(box->currentText(), QStringLiteral("Schachtversickerung"));
    EXPECT_EQ(Caption(1), QStringLiteral("Schachtinnendurchmesser [di,m]"));
    EXPECT_EQ(e->Projekt()->GetVersickerungsTyp(), viSV);
    // This type takes no grid values, so the whole grid is disabled, not just emptied.
    Pick(viSK);
    EXPECT_FALSE(e->VersUi()->APGrid->isEnabled());
}

TEST_F(TVersickerungWidgetTest, TypedValuesAreReformattedAndSurviveASwitchWithoutMessages)
{
    TAnlageBear *e = Open();
    Pick(viRV);
    // A lone point is read as the decimal sign and comes back as a comma with three decimals.
    Type(1, QStringLiteral("0.8"));
    EXPECT_EQ(Cell(1), QStringLiteral("0,800"));
    // With a comma present the point is a thousands separator: 1.234,5 becomes 1234,500, not
    // 1,234.
    Type(2, QStringLiteral("1.234,5"));
    EXPECT_EQ(Cell(2), QStringLiteral("1234,500"));
    EXPECT_TRUE(e->Modified());
    // The count is taken after typing, so the final comparison covers only messages raised by
    // switching away and back.
    const int before = m_rec->Count();
    Pick(viSV);
    EXPECT_EQ(Caption(1), QStringLiteral("Schachtinnendurchmesser [di,m]"));
    Pick(viRV);
    EXPECT_EQ(Cell(1), QStringLiteral("0,800"));
    EXPECT_EQ(Cell(2), QStringLiteral("1234,500"));
    EXPECT_EQ(m_rec->Count(), before);
}

TEST_F(TVersickerungWidgetTest, OptionsChangeTheRows)
{
    TAnlageBear *e = Open();
    TVersickerungUi *u = e->VersUi();
    Pick(viFV);
    EXPECT_EQ(VisibleRows(), 2);
    // Ticking the box adds a row for the existing area below the two that stay.
    u->CBFVASVorhanden->click();
    EXPECT_EQ(VisibleRows(), 3);
    EXPECT_EQ(Caption(3), QStringLiteral("Vorhandene Versickerungsfläche [As,m²]"));
    Pick(viMV);
    EXPECT_EQ(Caption(1), QStringLiteral("Vorgegebene angestrebte Muldentiefe [z,m]"));
    // The alternative swaps the meaning of row 1 from a depth to an area. The decimals follow the
    // quantity: 12,34 is cut to one decimal here, where the lengths of the shaft and pipe types
    // show three.
    u->CBMVAlternativ->click();
    EXPECT_EQ(Caption(1), QStringLiteral("Verfügbare Versickerungsfläche [As,m²]"));
    Type(1, QStringLiteral("12,34"));
    EXPECT_EQ(Cell(1), QStringLiteral("12,3"));
    Pick(viRR);
    EXPECT_EQ(VisibleRows(), 6);
    // Index 1 is the second cross-section shape; it needs one row fewer, and row 4 then asks for
    // the inner cross-section.
    u->RGRRQuerschnittsform[1]->click();
    EXPECT_EQ(VisibleRows(), 5);
    EXPECT_EQ(Caption(4), QStringLiteral("Innenquerschnitt [qi,m²]"));
    Pick(viRS);
    u->CBEDRSArt[2]->click();
    // isVisibleTo asks whether the box would show if the notebook did, so the check holds even
    // when another tab is in front.
    EXPECT_TRUE(u->CBEDTyp->isVisibleTo(u->NBAP));
    EXPECT_EQ(Caption(2), QStringLiteral("Durchmesser in [m]"));
    u->CBEDRSArt[1]->click();
    EXPECT_FALSE(u->CBEDTyp->isVisibleTo(u->NBAP));
    EXPECT_TRUE(u->CBEDUseAs->isVisibleTo(u->NBAP));
    EXPECT_EQ(VisibleRows(), 3);
}

TEST_F(TVersickerungWidgetTest, SoilListFillsTheEditAndTypingDropsTheChoice)
{
    TAnlageBear *e = Open();
    Pick(viFV);
    // The sheet is brought to the front first, since a widget on a hidden page cannot take the
    // keyboard focus.
    e->TabbedNotebook1->setCurrentIndex(pgOertlich);
    TExtComboBox *kies = e->CBKies;
    ASSERT_GE(kies->count(), 2);
    kies->setCurrentIndex(0);
    emit kies->activated(0);
    // The edit gets the entry of Values at the same index as the chosen text, so both lists must
    // stay in the same order.
    EXPECT_EQ(e->VersUi()->EVsKf->text(), kies->Values.value(0));
    e->VersUi()->EVsKf->setFocus();
    // Real key strokes raise textEdited, which setText does not. After the stroke the value no
    // longer belongs to a list entry, hence index -1.
    QTest::keyClicks(e->VersUi()->EVsKf, QStringLiteral("5"));
    EXPECT_EQ(kies->currentIndex(), -1);
    Grab(e, QStringLiteral("i23_oertlich"));
}

TEST_F(TVersickerungWidgetTest, CalculateListsTheResultsOfTheSurfaceType)
{
    TAnlageBear *e = Open();
    PrepareReinhold(e);
    e->LoadVersickerungPage();
    // This run goes through the command dispatch; the later tests call CalculateVersickerung
    // directly with the same number.
    e->Control()->ExecuteCommand(nullptr, 107);
    EXPECT_TRUE(e->Projekt()->VersickerungBerechnet) << AllMessages().join(QLatin1Char('\n')).toStdString();
    QTreeWidget *list = e->VersUi()->LVVersickerung;
    ASSERT_GE(list->topLevelItemCount(), 5);
    EXPECT_FALSE(list->topLevelItem(0)->text(1).isEmpty());
    EXPECT_EQ(e->VersUi()->LVersStatus->text(), QStringLiteral("Berechnung erfolgreich."));
    // As = Au / (kf * 1E7 / (2 r) - 1) with r = 214,01 l/(s*ha) for D = 15 min, n = 0,2 and
    // r15(1) = 120: 400 / (5E-4 * 1E7 / 428,01 - 1) = 37,447 m².
    EXPECT_EQ(list->topLevelItem(0)->text(1).left(6), QStringLiteral("37,447")) << list->topLevelItem(0)->text(1).toStdString();
    EXPECT_EQ(e->VersUi()->EVsAred->text(), QStringLiteral("400"));
    ASSERT_EQ(e->VersUi()->LBAred->count(), 1);
    EXPECT_EQ(e->VersUi()->LBAred->item(0)->text(), QStringLiteral("Hallendach"));
    Grab(e, QStringLiteral("i23_versickerung"));
}

TEST_F(TVersickerungWidgetTest, SecondCalculateDuringARunIsRefusedAndKeepsTheResults)
{
    TAnlageBear *e = Open();
    PrepareReinhold(e);
    e->LoadVersickerungPage();
    bool fired = false;
    // A zero timer fires only when events are processed. As fired is checked right after the outer
    // call returns, it proves that the second call came while the first was still running.
    QTimer::singleShot(0, e, [&] {
        fired = true;
        e->CalculateVersickerung(107);
    });
    e->CalculateVersickerung(107);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(e->Projekt()->VersickerungBerechnet);
    EXPECT_GE(e->VersUi()->LVVersickerung->topLevelItemCount(), 5);
    // The run flag must be down again after the refused call, or later calculations would be
    // refused too.
    EXPECT_FALSE(e->State().Test(asInfiltrationRun));
}

TEST_F(TVersickerungWidgetTest, CancelledRunMarksNoResult)
{
    TAnlageBear *e = Open();
    PrepareReinhold(e);
    e->LoadVersickerungPage();
    // The click is queued before the run and delivered when the run processes events, so the
    // cancel arrives in the middle of it.
    QTimer::singleShot(0, e, [&] { e->VersUi()->BtVersAbbrechen->click(); });
    e->CalculateVersickerung(107);
    EXPECT_FALSE(e->Projekt()->VersickerungBerechnet);
    EXPECT_EQ(e->VersUi()->LVersStatus->text(), QStringLiteral("Berechnung abgebrochen."));
    // A cancelled run leaves no partial rows in the list.
    EXPECT_EQ(e->VersUi()->LVVersickerung->topLevelItemCount(), 0);
}

TEST_F(TVersickerungWidgetTest, CatchmentSelectionLinksTickedAndUnlinksUntickedAreas)
{
    TAnlageBear *e = Open();
    TProjekt *p = e->Projekt();
    TVersickerungItem *v = p->AktiveVariante();
    TDach *dach = p->AddDach();
    dach->Bezeichner = QStringLiteral("Hallendach");
    dach->Flache = 300;
    dach->Beiwert = 100;
    dach->Retention = 10;
    TDach *hof = p->AddDach();
    hof->Bezeichner = QStringLiteral("Hof");
    hof->Flache = 200;
    hof->Beiwert = 50;
    v->LinkDach(hof);
    TDach *fremd = p->AddDach();
    fremd->Bezeichner = QStringLiteral("Fremd");
    fremd->Flache = 50;
    fremd->VSystem = 3; // a design the project does not have
    e->LoadVersickerungPage();
    e->TabbedNotebook1->setCurrentIndex(pgOertlich);
    // The yard counts 200 × 50 % = 100 m² effective, with the full area in brackets. When both are
    // equal, as in the later 300, the brackets are left out.
    EXPECT_EQ(e->VersUi()->EVsAred->text(), QStringLiteral("100 (200)"));

    e->BtARedSelectClick();
    // The click handler returns with the dialog still open, so the test can find it among the
    // editor's children and work on it.
    TVADacherForm *form = e->findChild<TVADacherForm *>();
    ASSERT_TRUE(form);
    QTreeWidget *list = form->LVVADach;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(2)->text(5), QStringLiteral("undefiniert"));
    // The dialog sums the full areas of the ticked rows: first 200 for the yard, then 300 once the
    // roof replaces it.
    EXPECT_EQ(form->FLSumme->text(), QStringLiteral("200  m²"));
    Grab(form, QStringLiteral("i23_vadacher"));
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(form->FLSumme->text(), QStringLiteral("300  m²"));
    // Earlier messages are dropped so that the one counted below comes from confirming the dialog.
    m_rec->Records.clear();
    form->BtOk->click();
    QApplication::processEvents();

    EXPECT_EQ(dach->VSystem, 1);
    EXPECT_TRUE(v->HasDach(dach));
    // Unticked: no longer in the design, and its number no longer points to it.
    EXPECT_FALSE(v->HasDach(hof));
    EXPECT_EQ(hof->VSystem, 0);
    // An area that points to another design and stays unticked keeps its number; only links to the
    // active design are undone.
    EXPECT_EQ(fremd->VSystem, 3);
    EXPECT_EQ(e->VersUi()->EVsAred->text(), QStringLiteral("300"));
    ASSERT_EQ(e->VersUi()->LBAred->count(), 1);
    EXPECT_EQ(e->VersUi()->LBAred->item(0)->text(), QStringLiteral("Hallendach"));
    // The roof has retention but a coefficient of 100 %, which draws the one message. The yard has
    // no retention and stays silent.
    ASSERT_EQ(m_rec->Records.size(), 1u);
    EXPECT_TRUE(m_rec->Records.front().Meldung.startsWith(
        QStringLiteral("Abflussbeiwert der Auffangfläche 1 = \"Hallendach\" beträgt trotz angegebener Retention")))
        << m_rec->Records.front().Meldung.toStdString();
}

TEST_F(TVersickerungWidgetTest, EveryTypeTurnsToItsOptionPage)
{
    TAnlageBear *e = Open();
    // The position in this table is the type code. Two codes, 6 and 14, share the page name DG, so
    // a page name alone does not identify a type.
    const char *pages[] = {"FV", "MV", "RV", "RR", "SV", "PS", "DG", "GD", "ED",
                           "MR", "VB", "RRR", "DK", "DT", "DG", "MS", "BS"};
    for (int typ = 0; typ < 17; ++typ) {
        // Adds the type code to a failure inside the loop, which otherwise would not show which
        // pass broke.
        SCOPED_TRACE(typ);
        Pick(typ);
        EXPECT_EQ(e->VersUi()->NBAP->currentWidget()->objectName(), QString::fromLatin1(pages[typ]));
        EXPECT_EQ(e->GetAnlagentyp(), typ);
        // The swale-trench alone has rain data of its own for the trench.
        EXPECT_EQ(e->VersUi()->GBDNRigolenbemessung->isVisibleTo(e->Pages[pgOertlich]), typ == viMR);
        if (typ == viSV || typ == viRS || typ == viMR || typ == viST)
            Grab(e, QStringLiteral("i23_typ_") + QString::fromLatin1(pages[typ]));
    }
    // Going through every type with untouched values must raise no message at all.
    EXPECT_EQ(m_rec->Count(), 0);
}

TEST_F(TVersickerungWidgetTest, DwaM153PointsTypedBeforeARunAreStoredAndEvaluatedOnlyForACalculatedDesign)
{
    TAnlageBear *e = Open();
    PrepareReinhold(e);
    e->LoadVersickerungPage();
    TM153Page *page = e->M153Page;
    // A click toggles the box, so it is made only when the evaluation is still off.
    if (!page->CBM153Bemessung->isChecked())
        page->CBM153Bemessung->click();
    page->eGewaesserPunkte->setText(QStringLiteral("15"));
    page->eLuftPunkte->setText(QStringLiteral("2"));
    const QString unvollstaendig = QStringLiteral("Die Angaben für eine Bewertung gemäß DWA-M 153 sind unvollständig.");
    // A text may stand in the message itself or in an entry of its attached list, so both are
    // gathered.
    auto shown = [this] {
        QStringList all;
        for (const TStdMeldungRecord &r : m_rec->Records) {
            all << r.Meldung;
            for (const TFehlerEntry &f : r.Liste.Entries())
                all << f.Meldung;
        }
        return all;
    };
    e->CalculateVersickerung(107);
    ASSERT_TRUE(e->Projekt()->VersickerungBerechnet);
    TVersickerungItem *v = e->Projekt()->AktiveVariante();
    EXPECT_EQ(v->GewaesserPunkte, 15);
    EXPECT_EQ(v->LuftPunkte, 2);
    EXPECT_TRUE(e->Projekt()->GetActiveVersickerung()->BemessungM153);
    // The roof carries no load points yet: the evaluation after the run says what is missing.
    EXPECT_TRUE(shown().contains(unvollstaendig));

    // A run that cannot calculate evaluates nothing, and still keeps what was typed.
    m_rec->Clear();
    // 9 differs from the stored 15, so the check below can tell a fresh store from the old value.
    page->eGewaesserPunkte->setText(QStringLiteral("9"));
    // A zero in row 1 makes the run fail, which must also take back the calculated mark of the
    // first run.
    Type(1, QStringLiteral("0"));
    e->CalculateVersickerung(107);
    EXPECT_FALSE(e->Projekt()->VersickerungBerechnet);
    EXPECT_EQ(v->GewaesserPunkte, 9);
    EXPECT_FALSE(shown().contains(unvollstaendig));
}
