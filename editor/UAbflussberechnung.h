#pragma once
// The pipe and gutter discharge calculator: checks whether a pipe (full flow) or an open gutter
// carries the design discharge of the catchment areas ticked for it. A project holds any number
// of such calculations; the window edits one at a time, recomputes on every edit, lists the
// results and sends a print request.

#include "Urwform.h"
#include "uAbflussRechnerRules.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TProjekt;
class TRinneRohrAbfluss;

class TAbflussberechnungForm : public TRWForm
{
public:
    explicit TAbflussberechnungForm(QWidget *Owner = nullptr);
    ~TAbflussberechnungForm() override;
    QString ClassName() const override { return QStringLiteral("TAbflussberechnungForm"); }
    QString GetSchaubildKey() override;
    void FormClose() override;

    // Takes the project and the close callback and shows its calculations.
    void Init(TProjekt *Projekt, std::function<void()> OnClose);

    TRinneRohrAbfluss *Current() const { return m_current; }
    // Calculates (with messages: a notice on failure); true when the inputs were valid.
    bool Berechne(bool MitMeldung);
    void BtPrintClick();
    void BtCloseClick();
    void BtAddClick();
    void BtDeleteClick();
    void CBTypChange();
    void BtCalcGefaelleClick();
    void GefaelleAusHoehen();
    void BtGefaelleClick();
    // The worked example behind a double click on the area total.
    void FLSummeDblClick();
    // Writes the fields into the current calculation.
    void WriteCurrent();

    QComboBox *CBAbflussbemessung = nullptr, *CBTyp = nullptr, *CBRinnenbauform = nullptr, *ekb = nullptr,
              *ev = nullptr;
    QLineEdit *ebezeichnung = nullptr, *eregenspende = nullptr, *eqzu = nullptr, *ell = nullptr, *edi = nullptr,
              *eg = nullptr, *eb = nullptr, *eh = nullptr, *em = nullptr, *eshzo = nullptr, *eshzu = nullptr,
              *elz = nullptr;
    QLabel *FLSumme = nullptr, *FLVSumme = nullptr, *LLL1 = nullptr, *Lkb1 = nullptr, *Lkb2 = nullptr,
           *Lkb3 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label19 = nullptr;
    QStackedWidget *NB = nullptr;
    QWidget *PBGefaelle = nullptr;
    QTreeWidget *LVVADach = nullptr, *LV = nullptr;
    QPushButton *BtBerechne = nullptr, *BtPrint = nullptr, *BtClose = nullptr, *BtAdd = nullptr,
                *BtDelete = nullptr, *BtCalcGefaelle = nullptr, *BtGefaelle = nullptr;
    RWFormControl *FControl = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FillCalculations(TRinneRohrAbfluss *Select);
    void SelectionChanged();
    void LoadCurrent();
    void FillAreaList();
    void UpdateAreaSums();
    void RefreshAreaNames();
    void Reformat(QLineEdit *Edit, int Digits, bool WithPrecision = false);
    TAbflussFelder Felder() const;

    TProjekt *m_projekt = nullptr;
    TRinneRohrAbfluss *m_current = nullptr;
    std::function<void()> m_onClose;
    bool m_closeCalled = false;
    TFlaechenSummen m_sums;
};

// Opens the calculator for the editor's project: the editor stays disabled while it is open;
// OnClose runs when it closes.
TAbflussberechnungForm *ExecAbflussberechnung(TRWForm *Editor, TProjekt *Projekt, std::function<void()> OnClose);
