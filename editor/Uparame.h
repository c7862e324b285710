#pragma once
// The calculation parameter dialog: the five shipped parameter tables (consumers' demand,
// catchment surfaces, filters, draw-off fittings, local rain intensities), the default irrigation
// period and the surcharge and reduction factors of the infiltration design. The main window
// opens it from its menu; the system editor opens it on a page and reloads its lists when called
// back.

#include "Urwform.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QGroupBox;

class TProgParameter : public TRWForm
{
public:
    explicit TProgParameter(QWidget *Owner = nullptr);
    ~TProgParameter() override;
    QString ClassName() const override { return QStringLiteral("TProgParameter"); }

    void FormCreate() override;
    bool ValidateInput() override;
    void SetModified(bool Value) override;

    // Reads the tables and settings into the dialog.
    void LoadAll();
    // Writes the tables and settings and reads them again; false when an error was collected.
    bool TakeOver();
    // The apply button: take over and call the dialog's callback; the dialog stays open.
    void BtApplyClick();
    void ShowPage(int Page);
    bool TableFailed() const { return m_tableFailed; }
    bool SettingsChanged() const { return m_settingsChanged; }

    // Table entries (speed buttons by their Tag: 300 demand, 200 surfaces, 100 filters,
    // 400 fittings).
    QTableWidget *TableOfTag(int Tag) const;
    void AddEntry(QTableWidget *Grid);
    void RemoveEntry(QTableWidget *Grid);
    void EditEntry(QTableWidget *Grid);
    // The table that the commands 110 and 111 act on: the focused one, else the first of the
    // active page.
    QTableWidget *CommandTable() const;
    void PeriodEditExit();
    void BtStdClick();

    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *MTipps = nullptr;
    QTableWidget *DGBedarf = nullptr, *DGDach = nullptr, *DGFilter = nullptr, *DGPumpe = nullptr,
                 *DGRetention = nullptr;
    QGroupBox *GBRetention = nullptr;
    QLineEdit *EV1 = nullptr, *EB1 = nullptr, *eZuschlagsfaktor = nullptr, *eAbminderungsfaktor = nullptr;
    QPushButton *BtStd = nullptr, *BtOk = nullptr, *BtApply = nullptr, *BtAbbruch = nullptr;

private:
    QTableWidget *TableOfFile(const QString &FileName) const;
    QWidget *BuildTablePage(const QString &Hint, const QList<QPair<QTableWidget **, int>> &Tables);
    QTableWidget *MakeGrid(const QString &FileName, const char *Name);
    void ShowTips();
    bool m_loading = false;
    bool m_settingsChanged = false;
    bool m_tableFailed = false;
};

// Command 113 of the main window: the open dialog comes to the front, else a new one opens.
TProgParameter *ShowProgParameter(QWidget *MainWindow);
// Opened by the editor on page 0 to 3 with its callback; an open dialog is closed first.
TProgParameter *ExecProgParameter(QWidget *Editor, int Page, TRWValidateEvent OnValidate);
// The open dialog, if any.
TProgParameter *ProgParameterInstance();
