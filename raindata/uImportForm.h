#pragma once
// "Import - Assistent": the modal three-page wizard that maps the columns of a delimited text
// file onto the target fields of an import request and reads them. The mapping, its checks and
// the run live in TImportMapping; this window shows and edits that model.

#include "uImportParameter.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

// The target list: accepts source items dragged from the source list.
class TImportTargetList : public QTreeWidget
{
public:
    explicit TImportTargetList(QWidget *Parent = nullptr) : QTreeWidget(Parent) {}
    QTreeWidget *SourceList = nullptr;
    std::function<bool()> CanAccept;
    std::function<void(QTreeWidgetItem *At)> OnDropSources;

protected:
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
};

class TImportForm : public QDialog
{
public:
    explicit TImportForm(QWidget *Owner = nullptr);
    ~TImportForm() override;

    // Shows the wizard modally for the request; true when it closed with "Übernehmen" (the
    // request then holds the values and the record count).
    static bool Execute(TImportParameter &Request);

    // How messages of the checks are shown (the message form by default; tests replace it).
    static std::function<void(const QString &Text)> MessageHook;

    void SetRequest(TImportParameter *Request);
    TImportMapping &Mapping() { return m_mapping; }

    // Page 1
    QLineEdit *Dateiname = nullptr;
    QPushButton *BtBrowse = nullptr;
    QRadioButton *RBASCIIDOS = nullptr, *RBANSIWIN = nullptr;
    QRadioButton *RBTab = nullptr, *RBSemikolon = nullptr, *RBKomma = nullptr, *RBAnderes = nullptr;
    QLineEdit *AnderesTZ = nullptr;
    QRadioButton *RBAZD = nullptr, *RBAZE = nullptr, *RBAZK = nullptr;
    QCheckBox *CBKopfzeile = nullptr, *CBLeerzeichenTrimmen = nullptr;
    // Page 2
    QLabel *Quellinfo = nullptr, *Zielinfo = nullptr, *LVZHinweis = nullptr;
    QTreeWidget *LVQuelle = nullptr;
    TImportTargetList *LVZiel = nullptr;
    QToolButton *SpAddOne = nullptr, *SpAddMore = nullptr, *SPRemoveOne = nullptr,
                *SpRemoveMore = nullptr;
    // Page 3
    QPlainTextEdit *MText = nullptr, *MLog = nullptr;
    QTableWidget *SGResult = nullptr;
    // Frame
    QLabel *Panel2 = nullptr, *SB = nullptr;
    QStackedWidget *Pages = nullptr;
    QPushButton *BtZurueck = nullptr, *BtOk = nullptr, *BtApply = nullptr, *BtCancel = nullptr;
    QProgressBar *PB = nullptr;

    void DateinameExit();
    void BtOkClick();
    void BtZurueckClick();
    void BtApplyClick();
    void BtCancelClick();

protected:
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;

private:
    void ReadSettings();   // controls -> model
    void ShowSettings();   // model -> controls
    void FillSources();
    void FillTargets();
    void SelectTarget(int Index);
    QList<int> SelectedSources() const;
    QList<int> SelectedTargets() const;
    void AddSelected(int InsertBefore);
    void UpdateButtons();
    void UpdatePage();
    bool Verify3();
    void ShowMessage(const QString &Text);

    TImportMapping m_mapping;
    TImportParameter *m_request = nullptr;
    qint64 m_lastEvents = 0;
};
