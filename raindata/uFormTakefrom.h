#pragma once
// Small dialog that asks for one number or one name and hands it to a callback: a percentage
// surcharge or deduction on a scroll bar ("Umrechnen..."), a number in a range ("Übernehme
// von...") or a new unique name ("Neu anlegen...").

#include "Urwform.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class TComboEdit;

class TFormTakefrom : public TRWForm
{
public:
    enum TMode { tmScrollBar, tmNumber, tmName };
    using TNumberEvent = std::function<void(TFormTakefrom *Sender, int Value)>;
    using TNameEvent = std::function<void(TFormTakefrom *Sender, const QString &Value)>;

    explicit TFormTakefrom(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFormTakefrom"); }
    void FormCreate() override;
    void FormClose() override;

    void Setup(TMode Mode, const QString &Caption, const QString &Text);
    // The label beside the scroll bar for a position and a reference amount.
    static QString RainLabel(int Position, double Reference);

    QPlainTextEdit *Memo1 = nullptr;
    QWidget *EditPanel = nullptr;
    TComboEdit *eValue = nullptr;
    QWidget *ScrollBarPanel = nullptr;
    QLabel *Label4 = nullptr;
    QScrollBar *SBRain = nullptr;
    QLabel *LRain = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtAbbruch = nullptr;

    TMode Mode = tmNumber;
    int Lowest = 0;
    int Highest = 0;
    int Excluded = 0;      // number mode
    double Reference = 0;  // scroll bar mode
    QStringList UsedNames; // name mode
    TNumberEvent OnNumber;
    TNameEvent OnName;

    void SBRainChange();
    void BtOkClick();
    void BtAbbruchClick();
};

TFormTakefrom *ExecUmrechnen(QWidget *Owner, const QString &Text, int Lowest, int Highest,
                             double Reference, TFormTakefrom::TNumberEvent OnNumber);
TFormTakefrom *ExecTakeFrom(QWidget *Owner, const QString &Text, int Lowest, int Highest,
                            int Excluded, TFormTakefrom::TNumberEvent OnNumber);
TFormTakefrom *ExecNeuAnlegen(QWidget *Owner, const QString &Text, const QStringList &UsedNames,
                              const QString &EditMask, TFormTakefrom::TNameEvent OnName);
