// The system editor's side of the demand and catchment pages: building them into the window,
// showing the project on them, their commands, and the catchment selection of an infiltration
// design.
#include "Udalmek.h"

#include "Udalmek_Bedarf.h"
#include "Udalmek_Flaechen.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uMainRoutines.h"
#include "uRWFormControl.h"
#include "uVCLTools.h"
#include "uVADacherForm.h"
#include "uVersickerungItem.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

void TAnlageBear::BuildBedarfFlaechenPages()
{
    // The two pages take the place of their empty sheets; the parameter boxes move onto them.
    auto replace = [this](int Index, QWidget *Page) {
        QWidget *old = Pages[size_t(Index)];
        if (Index == pgDacher)
            Flaechen->AdoptFrom(old);
        else
            for (QWidget *w : old->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                // Hidden holders of other pages move along; shown widgets join the page.
                const bool shown = !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
                w->setParent(Page);
                if (shown) {
                    Page->layout()->addWidget(w);
                    w->show();
                }
            }
        const bool current = TabbedNotebook1->currentIndex() == Index;
        TabbedNotebook1->removeTab(Index);
        TabbedNotebook1->insertTab(Index, Page, EditorPageCaption(Index));
        if (current)
            TabbedNotebook1->setCurrentIndex(Index);
        Pages[size_t(Index)] = Page;
        m_pageBuilt[size_t(Index)] = true;
        delete old;
    };
    Bedarf = new TBedarfPage(this, VTT1);
    replace(pgBedarf, Bedarf);
    Flaechen = new TFlaechenPage(this, AF1R, AF1FT, CBDachFBewertung);
    replace(pgDacher, Flaechen);
}

void TAnlageBear::LoadBedarfFlaechenPages()
{
    Bedarf->FillList();
    UpdateDemandSum(false);
    Flaechen->FillList();
    UpdateAreaSum(false);
    for (QTreeWidget *list : {Bedarf->LVVerbraucher, Flaechen->LVDacher})
        if (list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            list->topLevelItem(0)->setSelected(true);
        }
}

namespace {
// The permeability edits of the local conditions page carry a button to the kf overview.
void AttachKFOverview(TAnlageBear *Editor)
{
    for (const char *name : {"EVsKf", "EkfSVFilterschicht", "eRauheitMS", "eRauheitBS"}) {
        auto *edit = Editor->findChild<QLineEdit *>(QString::fromLatin1(name));
        // A number edit with a button of its own opens the overview itself.
        if (!edit || dynamic_cast<TComboEdit *>(edit) || edit->property("KFOverview").toBool())
            continue;
        edit->setProperty("KFOverview", true);
        QAction *a = edit->addAction(edit->style()->standardIcon(QStyle::SP_MessageBoxQuestion), QLineEdit::TrailingPosition);
        a->setObjectName(QString::fromLatin1(name) + QStringLiteral("KF"));
        a->setToolTip(QStringLiteral("Übersicht über Durchlässigkeitsbeiwerte verschiedener Bodenarten"));
        QObject::connect(a, &QAction::triggered, Editor, [Editor] { ShowKFForm(Editor); });
    }
}
} // namespace

void TAnlageBear::ApplyBedarfFlaechenKind()
{
    AttachKFOverview(this);
    const TDach *selected = Flaechen->SelectedArea();
    Flaechen->ApplyProjectKind(m_kind);
    Flaechen->SelectArea(selected);
    UpdateAreaSum(false);
}

bool TAnlageBear::UpdateDemandSum(bool Report) { return Bedarf->UpdateDemandSum(Report); }

bool TAnlageBear::UpdateAreaSum(bool Report) { return Flaechen->UpdateAreaSum(Report); }

void TAnlageBear::BindBedarfFlaechenCommands(int Page)
{
    RWFormControl *c = FFormControl;
    if (Page == pgBedarf) {
        BindCommand(107, [this](QObject *, int) {
            if (!UpdateDemandSum(true))
                ShowFehler(QStringLiteral("Verbrauchsberechnung"));
        });
        BindCommand(109, [this](QObject *, int) { Bedarf->ShowCourseChart(); });
        c->SetCommandEnabled(107, true);
        c->SetCommandEnabled(109, true);
    } else if (Page == pgDacher) {
        Flaechen->LRainInfo->setText(QStringLiteral("Niederschlag: %1 in %2 Tagen").arg(NSum->text(), LNTage->text().isEmpty() ? QStringLiteral("0") : LNTage->text()));
        BindCommand(107, [this](QObject *, int) {
            if (!UpdateAreaSum(true))
                ShowFehler(QStringLiteral("Auffangflächenberechnung"));
        });
        c->SetCommandEnabled(107, true);
    }
}

void TAnlageBear::ShowBedarfFlaechenPage(int Page)
{
    if (!IsPageShown(Page))
        return;
    if (Page == pgBedarf) {
        if (Bedarf->LVVerbraucher->topLevelItemCount() == 0)
            Bedarf->BtVAddClick();
        Bedarf->VTC1->setFocus();
    } else if (Page == pgDacher) {
        if (Flaechen->LVDacher->topLevelItemCount() == 0)
            Flaechen->BtDAddClick();
        Flaechen->AF1F->setFocus();
    }
}

void TAnlageBear::OpenCatchmentSelection()
{
    if (QWidget *w = findChild<QWidget *>(QStringLiteral("EVsAred")))
        w->setFocus();
    ClearFehler();
    UpdateAreaSum(true);
    TVersickerungItem *design = m_projekt->AktiveVariante();
    if (m_projekt->Daecher().empty() || !design) {
        ShowFehler(QStringLiteral("Versickerung: Angeschlossene befestigte Fläche"));
        RunEditorCommands(QStringLiteral("30"));
        return;
    }
    // The check's own messages are not what the user asked for here.
    ClearFehler();
    ExecVADacherForm(this, m_projekt.get(), design->GetNummer(), design, [this] {
        TDach *selected = Flaechen->SelectedArea();
        Flaechen->FillList();
        Flaechen->SelectArea(selected);
        UpdateAreaSum(false);
        if (OnConnectedAreaChanged)
            OnConnectedAreaChanged();
    });
}
