#pragma once
// The two dialogs of the pump page: one fitting (draw-off point) of a pipe run, and one pipe run
// with its list of fittings, whose second page chooses which continuous runners count in full on
// top of the peak flow. The pipe-run dialog keeps its fittings as rows until the pump page applies
// the dialog to the model.

#include "Urwform.h"
#include "uPumpenPage.h"

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TProjekt;
class TPumpenarmatur;
class TSLComponent;
class TStrang;

// Modes of the fitting dialog.
enum : qint32 { amEdit = 0, amAdd = 1 };

class TFrmAddArmatur : public TRWForm
{
public:
    explicit TFrmAddArmatur(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFrmAddArmatur"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;

    // The values as the dialog shows them.
    TArmaturWerte Werte() const;
    // Fills the edits from values (a row of the pipe-run dialog).
    void SetWerte(const TArmaturWerte &Werte);
    void SetStrangInfo(const QString &Name);
    void CBTypChange();
    qint32 Mode() const { return m_mode; }

    QLabel *LStrangInfo = nullptr;
    QCheckBox *CBAnschl = nullptr, *CBDauerLaufer = nullptr;
    QComboBox *CBTyp = nullptr;
    QLineEdit *eAnz = nullptr, *eBezeich = nullptr, *eVolS = nullptr, *eHfl = nullptr, *eHGeoA = nullptr,
              *eLLA = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;

private:
    const TSLComponent *m_tabelle = nullptr;
    QStringList m_typen;
    qint32 m_mode = amAdd;
    bool m_dauerlaufer = false;
};

class TFrmAddStrang : public TRWForm
{
public:
    explicit TFrmAddStrang(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFrmAddStrang"); }
    void SetExecParams(const std::any &Params) override;
    void FormClose() override;

    // The rows of the fitting list in their order.
    QList<TArmaturZeile> Zeilen() const;
    QString Name() const;
    bool IsGleichzeitMode() const { return m_gleichzeit; }

    // Row operations of the pipe-run page.
    void BtHinzClick();
    void BtBearClick();
    void BtCopyClick();
    void BtEntfClick();
    void UpdateButtons();
    // Simultaneity page: toggles every selected row.
    void ToggleSelected();
    void BtOkClick();
    void BtAbbruchClick();

    QStackedWidget *Pages = nullptr;
    QWidget *Strang = nullptr, *Gleichzeit = nullptr;
    QLineEdit *eBezeich = nullptr;
    QTreeWidget *LVArmaturen = nullptr;
    QPushButton *BtHinz = nullptr, *BtBear = nullptr, *BtCopy = nullptr, *BtEntf = nullptr;
    QMenu *PMArmaturen = nullptr;
    QAction *Hinzufgen1 = nullptr, *Bearbeiten1 = nullptr, *Entfernen1 = nullptr, *Abbruch1 = nullptr;
    QListWidget *LBDLList = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetRow(QTreeWidgetItem *Item, const TArmaturZeile &Zeile);
    void FittingDialogClosed(TFrmAddArmatur *Dialog);
    void Report(bool Accepted);

    TStrang *m_strang = nullptr;
    const TSLComponent *m_tabelle = nullptr;
    QStringList m_typen;
    bool m_gleichzeit = false;
    bool m_reported = true;
    std::function<void(bool Accepted)> m_dlCallback;
};

// Opens the fitting dialog for a fitting of a run (Armatur empty: a new one) in the mode amAdd or
// amEdit; OnOk runs when it closes with valid input (its tag is the mode).
TFrmAddArmatur *ExecFrmAddArmatur(QWidget *Owner, TStrang *Strang, TPumpenarmatur *Armatur,
                                  const TSLComponent *Tabelle, const QStringList &Typen, qint32 Mode,
                                  TRWValidateEvent OnOk);
// Opens the pipe-run page for a run (empty: a new one); OnOk runs when it closes with OK.
TFrmAddStrang *ExecFrmAddStrang(QWidget *Editor, TStrang *Strang, const QStringList &Typen,
                                const TSLComponent *Tabelle, TRWValidateEvent OnOk);
// Opens the simultaneity page for the continuous runners; Closed tells whether it was accepted.
TFrmAddStrang *ExecDauerlaeuferDialog(QWidget *Editor, const QList<TPumpenarmatur *> &Dauerlaeufer,
                                      std::function<void(bool Accepted)> Closed);
// Writes the rows of a closed pipe-run dialog into the run.
void ApplyStrangDialog(const TFrmAddStrang *Dialog, TProjekt *Projekt, TStrang *Strang);
