#pragma once
// The environment settings dialog: where the program keeps projects, rain data and print
// templates, the project template, the default print template of every print area, and four
// program switches. Command 114 of the main window opens it.

#include "Urwform.h"

#include <array>

class QAction;
class QButtonGroup;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TOB5RegistryInfo;
class TFolderDialog;
class TVTOpenDialog;
struct TEditDruckVlgInfo;

class TEnvParameForm : public TRWForm
{
public:
    explicit TEnvParameForm(QWidget *Owner = nullptr);
    ~TEnvParameForm() override;
    QString ClassName() const override { return QStringLiteral("TEnvParameForm"); }

    void FormCreate() override;
    // The take-over of OK and Übernehmen; always true.
    bool ValidateInput() override;
    void SetModified(bool Value) override;

    // Rows of the path list, in this order.
    enum TPfadRow { prDatenbank, prNiederschlag, prDruckvorlagen, prProjektdaten, prProjektvorlage, PfadRowCount };

    void LoadDialog();
    void FillForms();
    void WriteForms();
    void BtOkClick();
    void BtUebernehmenClick();
    void RGUseEigeneDokumenteClick();
    void BtEigeneDokumenteClick();
    void Durchsuchen1Click();
    void ffnen1Click();
    void Zurcksetzen1Click();
    void Standardeinstellungen1Click();
    void PMPfadePopup();
    void BtBearFormClick();
    void BtStandardClick();
    void Hinzufgen1Click();
    void Entfernen1Click();
    void InsClipboard1Click();
    void CBProtokollClick();
    void PageControl1Change();

    QString PfadValue(int Row) const;
    void SetPfadValue(int Row, const QString &Value);
    int SelectedChoice() const;
    void SelectChoice(int Choice);
    QString ChoiceText(int Choice) const;

    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *MTipps = nullptr;
    QGroupBox *RGUseEigeneDokumente = nullptr;
    QButtonGroup *RGChoices = nullptr;
    std::array<QRadioButton *, 4> RGItems{};
    QPushButton *BtEigeneDokumente = nullptr;
    QTreeWidget *Pfade = nullptr;
    QMenu *PMPfade = nullptr;
    QAction *Durchsuchen1 = nullptr, *ffnen1 = nullptr, *Zurcksetzen1 = nullptr, *Standardeinstellungen1 = nullptr;
    QTreeWidget *LVForms = nullptr;
    QMenu *PMForms = nullptr;
    QPushButton *BtBearForm = nullptr, *BtStandard = nullptr;
    QCheckBox *CBCallDirect = nullptr, *CBWindowsMSize = nullptr, *CBProtokoll = nullptr,
              *CBShowResultWindow = nullptr;
    QPushButton *BtAbbrechen = nullptr, *BtUebernehmen = nullptr, *BtOk = nullptr;
    TFolderDialog *SearchDlg = nullptr;
    TVTOpenDialog *OD = nullptr;

private:
    static TOB5RegistryInfo *Info();
    bool TemporarySettings() const;
    void SetRowsUnderRoot(const QString &Root);
    void SetDefaultRow(int Row);
    void LogRows(const QString &When);
    void FormChosen(const TEditDruckVlgInfo &Info, bool Accept);
    QAction *ProtokollMenu() const;
    int m_rgTag = 0; // 1 while the choice is set by the program
    bool m_loading = false;
};

// Command 114: brings the open dialog to the front, else opens a new one owned by Owner (the main
// window: the dialog goes with it).
TEnvParameForm *ShowEnvParameForm(QWidget *Owner = nullptr);
// The open dialog, if any.
TEnvParameForm *EnvParameFormInstance();
