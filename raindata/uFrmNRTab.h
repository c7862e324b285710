#pragma once
// Adds one calendar year of daily values at the beginning or the end of a daily rain table, or
// removes its first or last calendar year. The dialog edits a working copy of the caller's
// values and hands the result back through a callback.
//
// Every list position is the day "first day + position": the year operations work on the
// table's real first and last day, so a table that starts or ends in the middle of a year keeps
// each value on its date.

#include "Urwform.h"
#include "uSysTools.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TRainTabControl;
class TFrmNRTab;

namespace NRTab {

enum TAction { naNewYear, naPrepend, naAppend, naRemoveFirst, naRemoveLast };

struct TResult
{
    bool Ok = false;
    QString Fehler;   // German message when refused
    TDateTime Von = 0; // new first day
    TDateTime Bis = 0; // new last day
    int Changed = 0;   // days added or removed
};

// The year the add and remove choices name: the year of the day before the first day (prepend),
// after the last day (append), of the first day (remove first), of the last day (remove last).
int YearOf(TAction Action, TDateTime Von, TDateTime Bis);

// Applies one year operation to Values (one value per day from Von on). NewYear is used by
// naNewYear only (the table is replaced by that year's zeros). Step is called once per day added
// or removed.
TResult Apply(TAction Action, int NewYear, QStringList &Values, TDateTime Von, TDateTime Bis,
              const std::function<void()> &Step = {});

} // namespace NRTab

struct TFrmNRTabParams
{
    TRainTabControl *Control = nullptr;
    QStringList Values;
    bool Remove = false;
    // (dialog, working list, confirmed, new last day, new first day)
    std::function<void(TFrmNRTab *Sender, const QStringList &Values, bool Confirmed,
                       TDateTime Bis, TDateTime Von)>
        OnResult;
};

class TFrmNRTab : public TRWForm
{
public:
    explicit TFrmNRTab(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFrmNRTab"); }
    void FormCreate() override;
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;

    QStackedWidget *Notebook1 = nullptr;
    QGroupBox *RGC = nullptr;
    QRadioButton *RGC0 = nullptr, *RGC1 = nullptr;
    QLineEdit *EJahr = nullptr;
    QGroupBox *RGD = nullptr;
    QRadioButton *RGD0 = nullptr, *RGD1 = nullptr;
    QPlainTextEdit *MTipps = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;
    QProgressBar *PB = nullptr;

    const QStringList &Values() const { return m_values; }
    void BtOkClick();
    void BtAbbruchClick();

private:
    TFrmNRTabParams m_params;
    QStringList m_values;
    bool m_newTable = false;
};

TFrmNRTab *ExecFrmNRTab(QWidget *Owner, TRainTabControl *Control, const QStringList &Values,
                        decltype(TFrmNRTabParams::OnResult) OnResult, bool Remove);
