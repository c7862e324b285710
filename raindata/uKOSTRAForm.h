#pragma once
// "Starkniederschlagstabelle importieren oder erzeugen...": five-page wizard that brings one
// heavy-rain table into a rain data file. The target file is chosen or created, the table is
// read from a KOSTRA file (text or XML), from the clipboard, or computed from twelve corner
// values, checked by the user, given a short name and saved as a table section of the file.

#include "Urwform.h"

#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class TRainTabControl;

struct TKOSTRAFormExecParams
{
    QString TableName;                        // carried, not used
    TRainTabControl *RainTabControl = nullptr; // nullptr: the wizard uses a control of its own
    int TableCount = 0;                       // carried, not used
    std::optional<QStringList> TableNames;    // short names already in the target file
    bool ChooseTarget = false;                // the first page chooses the target file
    QString RainFileName;
    QString Ort;
    QString Bezeichnung;
};

// The characters a proposed file name keeps of a place name.
QString KostraFileNameText(const QString &Text);
// A short name for a table of place Ort when Names are in use: Ort itself unless a name begins
// with it (without regard to case), else Ort, a blank and the number of such names + 1.
QString ProposeKostraShortName(const QString &Ort, const QStringList &Names);
// Whether Name is among Names (trimmed, without regard to case).
bool KostraShortNameUsed(const QString &Name, const QStringList &Names);

class TKOSTRAForm : public TRWForm
{
public:
    explicit TKOSTRAForm(QWidget *Owner = nullptr);
    ~TKOSTRAForm() override;
    QString ClassName() const override { return QStringLiteral("TKOSTRAForm"); }
    void FormCreate() override;
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override { return true; }

    TRainTabControl *Control() const { return m_control; }
    bool TargetComplete() const { return m_targetComplete; }
    // What the caller receives in its validation event (valid during the call).
    QString ResultName() const { return m_data1; }
    QString ResultFile() const { return m_data2; }

    // Where the clipboard text comes from (the system clipboard by default; tests replace it).
    static std::function<QString()> ClipboardText;

    QLabel *PTitel = nullptr;
    QStackedWidget *NB = nullptr;
    // Page 0
    QRadioButton *RBNeueTabelle = nullptr, *RBBestehendeOeffnen = nullptr;
    QLineEdit *eTitel = nullptr, *eOrtsname = nullptr, *eNewFilename = nullptr, *eFilename = nullptr;
    QPushButton *BtSaveAs = nullptr, *BtSearchNData = nullptr;
    QGroupBox *GBNeu = nullptr, *GBBestehend = nullptr;
    // Page 1
    QRadioButton *RBXMLFile = nullptr, *RBClipboard = nullptr, *RBCreate = nullptr;
    QLineEdit *eXMLFilename = nullptr;
    QPushButton *BtLoadFromFile = nullptr;
    // Page 2
    QStackedWidget *NBDisplayData = nullptr; // 0 "DataBear", 1 "DataInput", 2 "Empty"
    QPlainTextEdit *MDatenansicht = nullptr, *Memo1 = nullptr;
    QCheckBox *CBAcknowledgeDataRights = nullptr;
    QLineEdit *Edit[12] = {};
    // Page 3
    QTableWidget *Grid = nullptr;
    QLineEdit *EName = nullptr;
    // Page 4
    QComboBox *eKurzname = nullptr;
    // Frame
    QPushButton *BtZurueck = nullptr, *BtAbbruch = nullptr, *BtWeiter = nullptr;
    QGroupBox *GroupBox11 = nullptr;
    QPlainTextEdit *MTipps = nullptr;

    enum : int { pgDataBear = 0, pgDataInput = 1, pgEmpty = 2 };

    void BtWeiterClick();
    void BtZurueckClick();
    void UpdatePage();
    bool LoadFromXMLFile();
    bool LoadFromClipboardData();
    bool CreateFromInput(QString &Message);
    void SaveAsDialog(const QString &Name);
    void ETitelExit();
    void EOrtsnameExit();

private:
    void SetPage(int Page);
    void EnableTargetGroups();
    bool Finish();
    void ShowGrid();
    void Message(const QString &Text, const QString &Hint = QString(),
                 const QString &Caption = QString());

    TRainTabControl *m_control = nullptr;
    std::unique_ptr<TRainTabControl> m_own;
    TKOSTRAFormExecParams m_params;
    bool m_targetComplete = false;
    QString m_tips;
    QString m_data1, m_data2;
};

TKOSTRAForm *ExecKOSTRAForm(QWidget *Owner, const TKOSTRAFormExecParams &Params,
                            TRWValidateEvent OnValidate, std::function<void()> EditorEvent = {});
