// The pump page of the editor window and its two dialogs, driven as a user would: filling the
// page, building pipe runs and fittings through the dialogs, running the design and reading the
// result list.
#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "Udalmek_Pumpe.h"
#include "Utanlage.h"
#include "uArmaturForms.h"
#include "uPumpe.h"
#include "uRWFormControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
class TPumpeWidgetTest : public TEditorTest
{
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        WriteSystemFile("OB5QH.DAT", {"Spülkasten WC@7,8@5@", "Auslaufventil DN 15@18@5@", "Gartenventil@18@5@X"});
    }
    TAnlageBear *Open(const QString &File = QString())
    {
        m_editor = CreateAnlageBear(File, 3);
        m_editor->SetProjectMode(3);
        m_editor->resize(1000, 720);
        m_editor->show();
        m_editor->RunEditorCommands(QStringLiteral("50"));
        return m_editor.data();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TRWForm *>(w) && w != m_editor.data())
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        CloseEditor(m_editor);
        TEditorTest::TearDown();
    }
    TPumpePage *Page() const { return m_editor->PumpePage; }
    static void Choose(QComboBox *Box, int Index)
    {
        ASSERT_LT(Index, Box->count());
        Box->setCurrentIndex(Index);
        emit Box->activated(Index);
    }
    static void Choose(QComboBox *Box, const QString &Text) { Choose(Box, Box->findText(Text)); }
    static void TypeInto(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->selectAll();
        // Umlauts have no key of their own in the test's key table: they come as text.
        for (const QChar c : Text)
            QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void TypeInto(QSpinBox *Box, int Value)
    {
        Box->setFocus();
        Box->selectAll();
        QTest::keyClicks(Box, QString::number(Value));
        QTest::keyClick(Box, Qt::Key_Tab);
    }
    static void Click(QAbstractButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    static void Gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    template <class T> T *Dialog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<T *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    QStringList Rows() const
    {
        QStringList rows;
        QTreeWidget *l = Page()->LVPumpe;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            rows << l->topLevelItem(i)->text(0) + QStringLiteral(" = ") + l->topLevelItem(i)->text(1);
        return rows;
    }
    // The page of the hand-worked design: suction pump 2 m above the water level, 10 m PE-HD DN25,
    // DN25 check valve, 1 m further losses, NPSH 5 m, less than 30 m, residential building.
    void FillPage()
    {
        TPumpePage *p = Page();
        Choose(p->CBPTyp, QStringLiteral("Saugpumpe"));
        TypeInto(p->EHGeoP, 2);
        TypeInto(p->PLSL, 10);
        Choose(p->CBLeitung, QStringLiteral("Schlauch PE-HD DN25"));
        Choose(p->CBArmatur, QStringLiteral("Rückschlagventil DN25"));
        TypeInto(p->PSv, 1);
        TypeInto(p->edNPSH, QStringLiteral("5"));
        Choose(p->CBHvL, 0);
        Choose(p->CBGKf, QStringLiteral("Pumpe für die Versorgung in einem Wohngebäude"));
    }
    // Adds a fitting through the fitting dialog opened from the pipe-run dialog.
    void AddFitting(TFrmAddStrang *S, const QString &Type, const QString &Name, const QString &HGeo, const QString &L)
    {
        Click(S->BtHinz);
        TFrmAddArmatur *a = Dialog<TFrmAddArmatur>();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Armatur hinzufügen"));
        EXPECT_EQ(a->LStrangInfo->text(), S->eBezeich->text().isEmpty() ? QStringLiteral("Strang") : S->eBezeich->text());
        EXPECT_TRUE(a->CBAnschl->isChecked());
        if (!Name.isEmpty())
            TypeInto(a->eBezeich, Name);
        Choose(a->CBTyp, Type);
        TypeInto(a->eHGeoA, HGeo);
        TypeInto(a->eLLA, L);
        QPointer<TFrmAddArmatur> open(a);
        Click(a->BtOk);
        Gone();
        EXPECT_FALSE(open) << AllMessages().join(QLatin1Char('|')).toStdString();
    }
    // A run "EG" with the WC cistern (level of the pump, 10 m) and the kitchen tap (3 m, 20 m).
    void AddRunEG()
    {
        Click(Page()->BtAddStrang);
        TFrmAddStrang *s = Dialog<TFrmAddStrang>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Strang hinzufügen"));
        EXPECT_FALSE(m_editor->isEnabled());
        TypeInto(s->eBezeich, QStringLiteral("EG"));
        AddFitting(s, QStringLiteral("Spülkasten WC"), QString(), QStringLiteral("0"), QStringLiteral("10"));
        AddFitting(s, QStringLiteral("Auslaufventil DN 15"), QStringLiteral("Küche"), QStringLiteral("3"),
                   QStringLiteral("20"));
        ASSERT_EQ(s->LVArmaturen->topLevelItemCount(), 2);
        QPointer<TFrmAddStrang> open(s);
        Click(s->BtOk);
        Gone();
        EXPECT_FALSE(open);
    }
    QPointer<TAnlageBear> m_editor;
};
} // namespace

// The shipped one-family house gets a pump of another plan: its own pump taken out of the copy,
// the page filled, a run with two fittings built through the dialogs, the design run and its rows
// as worked out by hand.
TEST_F(TPumpeWidgetTest, ExampleProjectPumpDesignedFromThePage)
{
    const QString file = Path("Projekte/Beispiel Einfamilienhaus.OB5");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), file));
    {
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TProjekt ohnePumpe;
        QString problems;
        ASSERT_TRUE(ohnePumpe.LoadProjekt(file, problems)) << problems.toStdString();
        TPumpe *pumpe = ohnePumpe.Pumpe();
        pumpe->ClearStraenge();
        pumpe->saugpumpe = false;
        pumpe->hgeop = pumpe->schlauchlaenge = pumpe->hfschlauch = pumpe->hfarmatur = 0;
        pumpe->hhausnetz = pumpe->hschlauchsonst = pumpe->enpsh = 0;
        pumpe->schlauchsel = pumpe->armatursel = pumpe->haustypsel = pumpe->gkfsel = 0;
        ASSERT_TRUE(ohnePumpe.SaveProjektAs(file));
    }
    TAnlageBear *e = Open(file);
    ASSERT_TRUE(e->IsPageShown(pgPumpe));
    EXPECT_EQ(e->ActivePage(), int(pgPumpe));
    TPumpePage *p = Page();
    // A page without a chosen pump type shows the submersible pump and its labels.
    EXPECT_EQ(p->CBPTyp->currentText(), QStringLiteral("Unterwasserpumpe"));
    EXPECT_EQ(p->LabelLaenge->text(), QStringLiteral("Länge der Druckleitung (Pumpe->Schaltgerät) [m]:"));
    EXPECT_FALSE(p->edNPSH->isEnabled());

    FillPage();
    EXPECT_EQ(p->LabelLaenge->text(), QStringLiteral("Länge der Saugleitung in [m]:"));
    EXPECT_EQ(p->MHDP->text(), QStringLiteral("Höhendifferenz min. Wasserspiegel->Pumpe [m]:"));
    EXPECT_EQ(p->LabelLeitung->text(), QStringLiteral("Typ der Saugleitung:"));
    EXPECT_EQ(p->LabelArmatur->text(), QStringLiteral("Armatur in der Saugleitung:"));
    EXPECT_TRUE(p->edNPSH->isEnabled());
    EXPECT_TRUE(e->Modified());

    AddRunEG();
    EXPECT_TRUE(e->isEnabled());
    ASSERT_EQ(p->StrangView->topLevelItemCount(), 1);
    QTreeWidgetItem *run = p->StrangView->topLevelItem(0);
    EXPECT_EQ(run->text(0), QStringLiteral("EG"));
    ASSERT_EQ(run->childCount(), 2);
    EXPECT_EQ(run->child(0)->text(0),
              QStringLiteral("1 x Spülkasten WC Qr(min): 7,8 l/min Hfl(min): 5,0 m Hgeo: 0 m Leitung: 10 m"));
    EXPECT_EQ(run->child(1)->text(0),
              QStringLiteral("1 x Küche Qr(min): 18,0 l/min Hfl(min): 5,0 m Hgeo: 3 m Leitung: 20 m"));
    EXPECT_EQ(p->StrangView->currentItem(), run);

    m_rec->Clear();
    e->Control()->ExecuteCommand(e, 107);
    EXPECT_TRUE(e->Projekt()->PumpeBerechnet) << AllMessages().join(QLatin1Char('|')).toStdString();
    // Worked out by hand (see the page rules' test): Qs 19,590 l/min, H 15,8 m, NPSH 5,99 m.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Errechneter Spitzenvolumenstrom [Qs] = 19,6 l/min (0,33 l/s)"),
                                   QStringLiteral("Förderhöhe [H] = 16 m"), QStringLiteral("errechneter NPSH = 6,0"),
                                   QStringLiteral("Errechneter Summenvolumenstrom = 25,8 l/min (0,43 l/s)"),
                                   QStringLiteral("Gleichzeitigkeitsfaktor = 0,8")}));
    EXPECT_TRUE(AllMessages().isEmpty()) << AllMessages().join(QLatin1Char('|')).toStdString();
    QApplication::processEvents();
    Grab(e, QStringLiteral("pumpe"));

    // The design travels with the project file.
    ASSERT_TRUE(e->WriteProjekt(file));
    TProjekt again;
    QString problems;
    ASSERT_TRUE(again.LoadProjekt(file, problems)) << problems.toStdString();
    EXPECT_TRUE(again.Pumpe()->saugpumpe);
    EXPECT_EQ(again.Pumpe()->gkfsel, 1);
    ASSERT_EQ(again.Pumpe()->Straenge().size(), 1u);
    EXPECT_EQ(again.Pumpe()->GetStrang(0)->ArmaturenList().size(), 2u);

    // An edit on the page makes the pump result stale, and only that one.
    e->Projekt()->SimulationFinished = e->Projekt()->VersickerungBerechnet = true;
    TypeInto(p->PLSL, 12);
    EXPECT_FALSE(e->Projekt()->PumpeBerechnet);
    EXPECT_TRUE(e->Projekt()->SimulationFinished);
    EXPECT_TRUE(e->Projekt()->VersickerungBerechnet);
}

TEST_F(TPumpeWidgetTest, HoseTypeWithoutFittingTypeStopsTheRun)
{
    TAnlageBear *e = Open();
    FillPage();
    AddRunEG();
    Page()->CBArmatur->setCurrentIndex(-1);
    m_rec->Clear();
    e->RunEditorCommands(QStringLiteral("58"));
    EXPECT_TRUE(AllMessages().contains(QStringLiteral("Fehlender Armaturtyp")));
    EXPECT_EQ(Page()->LVPumpe->topLevelItemCount(), 0);
    EXPECT_FALSE(e->Projekt()->PumpeBerechnet);
    EXPECT_FALSE(e->State().Test(asPumpRun));
}

// 30 m of pipe is the middle class, 81 m the last: the run sets the box and says so.
TEST_F(TPumpeWidgetTest, RunAdjustsHeadLossToTheTotalPipeLength)
{
    TAnlageBear *e = Open();
    FillPage();
    AddRunEG();
    TStrang *run = e->Projekt()->Pumpe()->GetStrang(0);
    const QString note = QStringLiteral("Höhenverluste pro Meter Leitungslänge wurden der tatsächlichen Leitungslänge "
                                        "aller Stränge angepasst.");
    struct TCase
    {
        double LL;
        int Class;
    };
    for (const TCase c : {TCase{30, 1}, TCase{81, 2}, TCase{20, 0}}) {
        SCOPED_TRACE(c.LL);
        run->GetArmatur(1)->LL = c.LL;
        m_rec->Clear();
        e->RunEditorCommands(QStringLiteral("58"));
        EXPECT_EQ(Page()->CBHvL->currentIndex(), c.Class);
        EXPECT_TRUE(AllMessages().contains(note));
        EXPECT_TRUE(e->Projekt()->PumpeBerechnet);
    }
    // Kitchen tap 3 m + 5 m + 0,1 * 81 m = 16,1 m was the governing run in the 81 m case; now
    // back at 20 m and 0,2 m/m it is 12 m again: H = 12 + 1,795 + 2 = 15,8 m.
    EXPECT_TRUE(Rows().contains(QStringLiteral("Förderhöhe [H] = 16 m")));
}

TEST_F(TPumpeWidgetTest, GivenNpshOfTenIsReplacedByZero)
{
    TAnlageBear *e = Open();
    FillPage();
    AddRunEG();
    TypeInto(Page()->edNPSH, QStringLiteral("10"));
    m_rec->Clear();
    e->RunEditorCommands(QStringLiteral("58"));
    EXPECT_TRUE(AllMessages().contains(QStringLiteral("Ungültiger NPSH-Wert. Wert wird auf 0 gesetzt.")));
    EXPECT_DOUBLE_EQ(e->Projekt()->Pumpe()->enpsh, 0);
    EXPECT_TRUE(e->Projekt()->PumpeBerechnet);
}

TEST_F(TPumpeWidgetTest, FittingDialogRefusesInvalidValuesUnlessNotConnected)
{
    TAnlageBear *e = Open();
    Click(Page()->BtAddStrang);
    TFrmAddStrang *s = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(s);
    Click(s->BtHinz);
    TFrmAddArmatur *a = Dialog<TFrmAddArmatur>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->LStrangInfo->text(), QStringLiteral("Strang"));
    // Choosing a type fills flow and height and takes the type's name.
    Choose(a->CBTyp, QStringLiteral("Gartenventil"));
    EXPECT_EQ(a->eVolS->text(), QStringLiteral("18,00"));
    EXPECT_EQ(a->eHfl->text(), QStringLiteral("5,00"));
    EXPECT_EQ(a->eBezeich->text(), QStringLiteral("Gartenventil"));
    EXPECT_TRUE(a->CBDauerLaufer->isChecked());
    TypeInto(a->eVolS, QStringLiteral("0"));
    m_rec->Clear();
    Click(a->BtOk);
    Gone();
    ASSERT_TRUE(Dialog<TFrmAddArmatur>());
    const QStringList shown = AllMessages();
    EXPECT_TRUE(shown.contains(QStringLiteral("Für \"Berechnungsdurchfluß der Entnahmearmatur [l/min]\" wurde ein "
                                              "ungültiger Wert angegeben.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Für \"Leitungslänge zur Entnahmearmatur ab Pumpe [m]\" wurde ein "
                                              "ungültiger Wert angegeben.")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Für \"Mindestfließhöhe der Entnahmearmatur [m]\" wurde ein "
                                               "ungültiger Wert angegeben.")));
    QApplication::processEvents();
    Grab(a, QStringLiteral("armatur"));
    // Not connected: accepted with Qr 0.
    Click(a->CBAnschl);
    QPointer<TFrmAddArmatur> open(a);
    Click(a->BtOk);
    Gone();
    EXPECT_FALSE(open);
    ASSERT_EQ(s->LVArmaturen->topLevelItemCount(), 1);
    QTreeWidgetItem *row = s->LVArmaturen->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Nein"));
    EXPECT_EQ(row->text(1), QStringLiteral("Gartenventil"));
    EXPECT_EQ(row->text(2), QStringLiteral("0,00"));
    EXPECT_EQ(row->text(6), QStringLiteral("Ja"));
    EXPECT_TRUE(s->BtBear->isEnabled());
    (void)e;
}

// The pipe-run dialog's rows: a copied row becomes an additional fitting, a deleted row frees its
// fitting, an edited row changes its fitting; buttons follow the selection.
TEST_F(TPumpeWidgetTest, PipeRunDialogRowsCopiedEditedAndDeleted)
{
    TAnlageBear *e = Open();
    FillPage();
    AddRunEG();
    TStrang *run = e->Projekt()->Pumpe()->GetStrang(0);
    TPumpenarmatur *wc = run->GetArmatur(0);
    QTreeWidget *tree = Page()->StrangView;
    tree->setCurrentItem(tree->topLevelItem(0));
    Click(Page()->BtStrangBear);
    TFrmAddStrang *s = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Strang bearbeiten"));
    EXPECT_EQ(s->eBezeich->text(), QStringLiteral("EG"));
    ASSERT_EQ(s->LVArmaturen->topLevelItemCount(), 2);
    EXPECT_FALSE(s->BtEntf->isEnabled());
    EXPECT_FALSE(s->BtCopy->isEnabled());
    EXPECT_TRUE(s->BtHinz->isEnabled());

    // Copy the WC, delete the kitchen tap (Delete key), edit the WC (Enter key).
    s->LVArmaturen->setCurrentItem(s->LVArmaturen->topLevelItem(0));
    EXPECT_TRUE(s->BtCopy->isEnabled());
    Click(s->BtCopy);
    ASSERT_EQ(s->LVArmaturen->topLevelItemCount(), 3);
    s->LVArmaturen->setCurrentItem(s->LVArmaturen->topLevelItem(1));
    QTest::keyClick(s->LVArmaturen, Qt::Key_Delete);
    ASSERT_EQ(s->LVArmaturen->topLevelItemCount(), 2);
    EXPECT_EQ(s->LVArmaturen->currentItem(), s->LVArmaturen->topLevelItem(1));
    s->LVArmaturen->setCurrentItem(s->LVArmaturen->topLevelItem(0));
    QTest::keyClick(s->LVArmaturen, Qt::Key_Return);
    TFrmAddArmatur *a = Dialog<TFrmAddArmatur>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Armatur bearbeiten"));
    EXPECT_EQ(a->eBezeich->text(), QStringLiteral("Spülkasten WC"));
    EXPECT_EQ(a->eVolS->text(), QStringLiteral("7,80"));
    EXPECT_EQ(a->eLLA->text(), QStringLiteral("10,00"));
    EXPECT_EQ(a->LStrangInfo->text(), QStringLiteral("EG"));
    TypeInto(a->eBezeich, QStringLiteral("WC Gäste"));
    Click(a->BtOk);
    Gone();
    EXPECT_EQ(s->LVArmaturen->topLevelItem(0)->text(1), QStringLiteral("WC Gäste"));
    QApplication::processEvents();
    Grab(s, QStringLiteral("strang"));
    Click(s->BtOk);
    Gone();

    ASSERT_EQ(run->ArmaturenList().size(), 2u);
    EXPECT_EQ(run->GetArmatur(0), wc);
    EXPECT_EQ(wc->Bezeichner, QStringLiteral("WC Gäste"));
    EXPECT_EQ(run->GetArmatur(1)->Bezeichner, QStringLiteral("Spülkasten WC"));
    EXPECT_NE(run->GetArmatur(1), wc);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
}

// The tree: buttons by selection, a fitting added to the selected run, copied, removed, and the
// run removed with its fittings.
TEST_F(TPumpeWidgetTest, TreeAddEditRemove)
{
    TAnlageBear *e = Open();
    TPumpePage *p = Page();
    EXPECT_TRUE(p->BtAddStrang->isEnabled());
    EXPECT_FALSE(p->BtDelStrang->isEnabled());
    EXPECT_FALSE(p->BtAddArmatur->isEnabled());
    EXPECT_FALSE(p->BtStrangBear->isEnabled());
    AddRunEG();
    TPumpe *pumpe = e->Projekt()->Pumpe();
    QTreeWidget *tree = p->StrangView;
    // The new run is selected.
    EXPECT_TRUE(p->BtDelStrang->isEnabled());
    EXPECT_FALSE(p->BtDelArmatur->isEnabled());
    EXPECT_TRUE(p->BtAddArmatur->isEnabled());
    EXPECT_FALSE(p->Armaturkopieren1->isEnabled());

    // A fitting of the selected fitting's run, from the page.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_FALSE(p->BtDelStrang->isEnabled());
    EXPECT_TRUE(p->BtDelArmatur->isEnabled());
    EXPECT_TRUE(p->Armaturkopieren1->isEnabled());
    Click(p->BtAddArmatur);
    TFrmAddArmatur *a = Dialog<TFrmAddArmatur>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->LStrangInfo->text(), QStringLiteral("EG"));
    Choose(a->CBTyp, QStringLiteral("Gartenventil"));
    TypeInto(a->eHGeoA, QStringLiteral("0,4"));
    TypeInto(a->eLLA, QStringLiteral("14,6"));
    Click(a->BtOk);
    Gone();
    TStrang *run = pumpe->GetStrang(0);
    ASSERT_EQ(run->ArmaturenList().size(), 3u);
    TPumpenarmatur *garten = run->GetArmatur(2);
    EXPECT_EQ(garten->Bezeichner, QStringLiteral("Gartenventil"));
    EXPECT_DOUBLE_EQ(garten->HGeo, 0);
    EXPECT_DOUBLE_EQ(garten->LL, 15);
    EXPECT_TRUE(garten->Dauerlaufer);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(2));

    // Edit the fitting from the tree (Enter).
    QTest::keyClick(tree, Qt::Key_Return);
    a = Dialog<TFrmAddArmatur>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Armatur bearbeiten"));
    EXPECT_EQ(a->eLLA->text(), QStringLiteral("15,00"));
    TypeInto(a->eBezeich, QStringLiteral("Garten Süd"));
    Click(a->BtOk);
    Gone();
    EXPECT_EQ(garten->Bezeichner, QStringLiteral("Garten Süd"));

    // Copy it, then remove the copy.
    ASSERT_TRUE(p->Armaturkopieren1->isEnabled());
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(2));
    p->Armaturkopieren1->trigger();
    ASSERT_EQ(run->ArmaturenList().size(), 4u);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("1 x Garten Süd Qr(min): 18,0 l/min Hfl(min): 5,0 m Hgeo: 0 m Leitung: 15 m"));
    EXPECT_EQ(tree->topLevelItem(0)->indexOfChild(tree->currentItem()), 3);
    Click(p->BtDelArmatur);
    EXPECT_EQ(run->ArmaturenList().size(), 3u);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    // A second run without a name, then the first removed with its fittings.
    Click(p->BtAddStrang);
    TFrmAddStrang *s = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(s);
    Click(s->BtOk);
    Gone();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Strang 2"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    tree->setCurrentItem(tree->topLevelItem(0));
    Click(p->BtDelStrang);
    ASSERT_EQ(pumpe->Straenge().size(), 1u);
    EXPECT_TRUE(pumpe->GetStrang(0)->ArmaturenList().empty());
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(e->Modified());
}

// With a continuous runner not yet decided the run stops at the simultaneity page; counting the
// garden tap in full and confirming runs the design again: 18 l/min in full plus the WC alone
// (one unit, peak = sum) gives Qs = 25,8 l/min and a simultaneity of 1,0.
TEST_F(TPumpeWidgetTest, ContinuousRunnerDecidedThenTheRunRepeats)
{
    TAnlageBear *e = Open();
    FillPage();
    Click(Page()->BtAddStrang);
    TFrmAddStrang *s = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(s);
    AddFitting(s, QStringLiteral("Spülkasten WC"), QString(), QStringLiteral("0"), QStringLiteral("10"));
    AddFitting(s, QStringLiteral("Gartenventil"), QString(), QStringLiteral("0"), QStringLiteral("20"));
    Click(s->BtOk);
    Gone();

    m_rec->Clear();
    e->RunEditorCommands(QStringLiteral("58"));
    TFrmAddStrang *d = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->IsGleichzeitMode());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Gleichzeitigkeit von Dauerläufern"));
    EXPECT_EQ(Page()->LVPumpe->topLevelItemCount(), 0);
    EXPECT_TRUE(m_rec->Records.isEmpty());
    ASSERT_EQ(d->LBDLList->count(), 1);
    QListWidgetItem *row = d->LBDLList->item(0);
    EXPECT_EQ(row->text(), QStringLiteral("[?] 1 x Gartenventil Qr(min): 18,0 l/min Hfl(min): 5,0 m Hgeo: 0 m Leitung: 20 m"));
    row->setSelected(true);
    QTest::keyClick(d->LBDLList, Qt::Key_Return);
    EXPECT_TRUE(row->text().startsWith(QStringLiteral("[+] ")));
    QTest::keyClick(d->LBDLList, Qt::Key_Return);
    EXPECT_TRUE(row->text().startsWith(QStringLiteral("[--] ")));
    QTest::keyClick(d->LBDLList, Qt::Key_Return);
    EXPECT_TRUE(row->text().startsWith(QStringLiteral("[+] ")));
    QApplication::processEvents();
    Grab(d, QStringLiteral("gleichzeit"));
    e->SetModified(false);
    Click(d->BtOk);
    Gone();
    EXPECT_EQ(e->Projekt()->Pumpe()->GetStrang(0)->GetArmatur(1)->DLMaxGKF, bs_Max);
    EXPECT_TRUE(e->Modified());
    EXPECT_TRUE(e->Projekt()->PumpeBerechnet);
    EXPECT_TRUE(Rows().contains(QStringLiteral("Errechneter Spitzenvolumenstrom [Qs] = 25,8 l/min (0,43 l/s)")));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Gleichzeitigkeitsfaktor = 1,0")));
    EXPECT_FALSE(e->State().Test(asPumpRerun));

    // Decided now: the next run goes straight through.
    e->RunEditorCommands(QStringLiteral("58"));
    EXPECT_FALSE(Dialog<TFrmAddStrang>());
    EXPECT_EQ(Page()->LVPumpe->topLevelItemCount(), 5);
}

TEST_F(TPumpeWidgetTest, CancellingTheSimultaneityPageLeavesTheRunWithoutResult)
{
    TAnlageBear *e = Open();
    FillPage();
    Click(Page()->BtAddStrang);
    TFrmAddStrang *s = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(s);
    AddFitting(s, QStringLiteral("Gartenventil"), QString(), QStringLiteral("0"), QStringLiteral("20"));
    AddFitting(s, QStringLiteral("Gartenventil"), QStringLiteral("Hof"), QStringLiteral("0"), QStringLiteral("25"));
    Click(s->BtOk);
    Gone();
    e->RunEditorCommands(QStringLiteral("58"));
    TFrmAddStrang *d = Dialog<TFrmAddStrang>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->LBDLList->count(), 2);
    Click(d->BtAbbruch);
    Gone();
    EXPECT_FALSE(Dialog<TFrmAddStrang>());
    EXPECT_FALSE(e->Projekt()->PumpeBerechnet);
    EXPECT_EQ(e->Projekt()->Pumpe()->GetStrang(0)->GetArmatur(0)->DLMaxGKF, bs_Undef);
    EXPECT_TRUE(e->isEnabled());
}
