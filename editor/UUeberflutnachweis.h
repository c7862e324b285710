#pragma once
// The flooding proof window: the volume of rainwater a plot has to hold back, by equation 18
// (catchment areas inside and outside buildings, two rain intensities) or equation 19 (total
// paved area, the 5-, 10- and 15-minute rains and the full-flow capacity of the drain). The user
// ticks the areas that take part; every edit recomputes, the results are listed and printed
// through a print request.

#include "Urwform.h"
#include "uUeberflutRules.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TProjekt;
class TUeberflutungsnachweis;

class TUeberflutnachweisForm : public TRWForm
{
public:
    explicit TUeberflutnachweisForm(QWidget *Owner = nullptr);
    ~TUeberflutnachweisForm() override;
    QString ClassName() const override { return QStringLiteral("TUeberflutnachweisForm"); }
    QString GetSchaubildKey() override;
    void FormClose() override;

    void Init(TProjekt *Projekt, std::function<void()> OnClose);
    TUeberflutungsnachweis *Nachweis() const;

    bool Berechne(bool MitMeldung);
    void ShowCalcValues();
    void ApplyCalcValues();
    void CB19TypChange();
    void CBReadndClick();
    void CBTypChange();
    void BtPrintClick();
    // The state a field shows (tests read it back).
    TFeldZustand Zustand(QLineEdit *Edit) const;

    QComboBox *CBTyp = nullptr, *CB19Typ = nullptr;
    QStackedWidget *NB = nullptr;
    QLineEdit *eages = nullptr, *eafag = nullptr, *ecfag = nullptr, *ed = nullptr, *en = nullptr, *erd2 = nullptr,
              *erd30 = nullptr, *er530 = nullptr, *er1030 = nullptr, *er1530 = nullptr, *eqvoll = nullptr,
              *FLSumme = nullptr, *FLVSumme = nullptr;
    QCheckBox *CBReadnd = nullptr;
    QTreeWidget *LVVADach = nullptr, *LV = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label10 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label23 = nullptr, *Lem = nullptr;
    QPushButton *BtBerechne = nullptr, *BtPrint = nullptr, *BtClose = nullptr;
    RWFormControl *FControl = nullptr;

private:
    void FillAreaList();
    void UpdateSums();
    void ValidityStates();
    void SetZustand(QLineEdit *Edit, TFeldZustand Zustand);
    void LeaveField(QLineEdit *Edit);
    void UpdateDLabels();

    TProjekt *m_projekt = nullptr;
    std::function<void()> m_onClose;
    bool m_closeCalled = false;
    TUfnSummen m_sums;
};

// Opens the flooding proof of the editor's project; the editor stays disabled while it is open.
TUeberflutnachweisForm *ExecUeberflutnachweis(TRWForm *Editor, TProjekt *Projekt, std::function<void()> OnClose);
