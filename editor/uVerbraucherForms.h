#pragma once
// The property dialogs of one consumer, opened from the demand page: irrigation, another
// consumer's daily demand, the weekday programme and the demand periods. Each edits the consumer
// it was given and calls the opener back when it closes with OK.

#include "Urwform.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TProjekt;
class TVerbraucher;

class TGBWForm : public TRWForm
{
public:
    explicit TGBWForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TGBWForm"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;
    void BtStdClick();

    QComboBox *CBBV = nullptr;
    QLineEdit *eFlache = nullptr, *eLiter = nullptr, *EV1 = nullptr, *EB1 = nullptr;
    QCheckBox *cbGH = nullptr, *CBUseT = nullptr;
    QPushButton *BtStd = nullptr, *BtOk = nullptr, *BtAbbruch = nullptr;

private:
    TVerbraucher *m_verbraucher = nullptr;
};

class TSonstForm : public TRWForm
{
public:
    explicit TSonstForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSonstForm"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;

    QLineEdit *Edit1 = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;

private:
    TVerbraucher *m_verbraucher = nullptr;
};

class TProgrammForm : public TRWForm
{
public:
    explicit TProgrammForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TProgrammForm"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;
    void CBAlleTageGleichClick();

    std::array<QLineEdit *, 7> Edits{}; // Edit1 (Monday) .. Edit7 (Sunday)
    std::array<QLabel *, 7> DayLabels{}; // Label1 .. Label7
    std::array<QLabel *, 7> LiterLabels{}; // Label8 .. Label14
    QCheckBox *CBAlleTageGleich = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;

private:
    TVerbraucher *m_verbraucher = nullptr;
};

class TZeitraum : public TRWForm
{
public:
    explicit TZeitraum(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TZeitraum"); }
    void SetExecParams(const std::any &Params) override;
    // Reads and checks all periods first; only valid periods reach the consumer.
    bool ValidateInput() override;
    void Button1Click();
    // Fills the period controls from the consumer.
    void FillPeriods();
    // A control of period N (1..5) by its name prefix "ZA", "CE", "EV" or "EB".
    QWidget *PeriodControl(const QString &Prefix, int N) const;

    std::array<QCheckBox *, 5> ZA{}, CE{};
    std::array<QLineEdit *, 5> EV{}, EB{};
    QWidget *PVerlauf = nullptr;
    QPushButton *Button1 = nullptr, *BtOk = nullptr, *BtAbbrechen = nullptr;

private:
    TProjekt *m_projekt = nullptr;
    TVerbraucher *m_verbraucher = nullptr;
};

// Opens a dialog for a consumer; OnOk runs when it closes with valid input.
TGBWForm *ExecGBWForm(QWidget *Editor, TVerbraucher *Verbraucher, TRWValidateEvent OnOk);
TSonstForm *ExecSonstForm(QWidget *Editor, TVerbraucher *Verbraucher, TRWValidateEvent OnOk);
// Weekday 1 (Tuesday) .. 6 (Sunday) gets the focus, any other value Monday.
TProgrammForm *ExecProgrammForm(QWidget *Editor, TVerbraucher *Verbraucher, int Weekday, TRWValidateEvent OnOk);
TZeitraum *ExecZeitraum(QWidget *Editor, TProjekt *Projekt, TVerbraucher *Verbraucher, TRWValidateEvent OnOk);
