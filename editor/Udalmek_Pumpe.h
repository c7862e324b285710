#pragma once
// The pump page of the system editor: the pump's data, the tree of pipe runs with their
// draw-off fittings, the pump design run and its result list. The rules live in uPumpenPage; the
// page moves values between them and its controls and opens the fitting and pipe-run dialogs.

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TAnlageBear;
class TPumpe;
class TPumpenarmatur;
class TStrang;

class TPumpePage : public QWidget
{
public:
    explicit TPumpePage(TAnlageBear *Editor);

    // Shows the editor's pump on the page.
    void LoadPumpPage();
    // Reads and checks the page into the pump; false when it holds an error.
    bool StorePumpPage();
    // The pump design run (command 107 on the page, script code 58).
    void CalculatePump();
    // Binds the page's commands when it becomes the active page.
    void Activated();

    void CBPTypChange();
    void ApplyPumpTypeLabels();
    // Rebuilds the tree and selects the node of Selected (or the node selected before).
    void FillStrangTree(const void *Selected = nullptr);
    void UpdateButtons();
    TStrang *SelectedStrang() const;
    TPumpenarmatur *SelectedArmatur() const;

    void BtAddStrangClick();
    void BtDelStrangClick();
    void BtAddArmaturClick();
    void BtDelArmaturClick();
    void ArmaturKopierenClick();
    void BtStrangBearClick();
    void BtGkfEigClick();

    // Opened after a run (after-run mode) and by a double click on the result list; set by the
    // results window, nothing happens while unset.
    std::function<void(QTreeWidget *List, const QString &Title, bool DesignTables, bool AfterRun)> ShowResults;
    // The help offer after runs; nothing happens while unset.
    std::function<void(bool Success)> CountResult;

    QComboBox *CBPTyp = nullptr, *CBLeitung = nullptr, *CBArmatur = nullptr, *CBHvL = nullptr, *CBGKf = nullptr;
    QSpinBox *EHGeoP = nullptr, *PLSL = nullptr, *PSv = nullptr;
    QLineEdit *edNPSH = nullptr;
    QLabel *MHDP = nullptr, *LabelLaenge = nullptr, *LabelLeitung = nullptr, *LabelArmatur = nullptr,
           *LabelNPSH = nullptr;
    QGroupBox *GBPumpe = nullptr, *GBHausnetz = nullptr, *GBStranglist = nullptr, *GBErgebnis = nullptr;
    QTreeWidget *StrangView = nullptr, *LVPumpe = nullptr;
    QPushButton *BtAddStrang = nullptr, *BtDelStrang = nullptr, *BtAddArmatur = nullptr, *BtDelArmatur = nullptr,
                *BtStrangBear = nullptr, *BtGkfEig = nullptr;
    QMenu *PMEditStrang = nullptr;
    QAction *Stranghinzufgen1 = nullptr, *Strangentfernen1 = nullptr, *Armaturhinzufgen1 = nullptr,
            *Armaturentfernen1 = nullptr, *Armaturkopieren1 = nullptr, *Eintragbearbeiten1 = nullptr,
            *Eigenschaften1 = nullptr, *Armaturparameterbearbeiten1 = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TPumpe *Pumpe() const;
    bool HasStrang(const TStrang *Strang) const;
    bool HasArmatur(const TPumpenarmatur *Armatur) const;
    void OpenDauerlaeufer(bool FromRun);
    void FocusPage();

    TAnlageBear *m_editor;
    bool m_rerun = false;
};
