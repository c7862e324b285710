#pragma once
// The course chart: one year of daily rain depths (or the project's daily demand), optionally
// with the simulated tank contents below, with year-by-year navigation and printing. The system
// editor and the rain data editor open it; it shows their project and rain data and is closed
// with them.

#include "Urwform.h"
#include "uSpeicherRules.h"

class QLabel;
class QPushButton;
class TProjekt;
class TRainTabControl;
class TVTGraph;

class TVerlaufform : public TRWForm
{
public:
    explicit TVerlaufform(QWidget *Owner = nullptr);
    ~TVerlaufform() override;
    QString ClassName() const override { return QStringLiteral("TVerlaufform"); }
    void FormCreate() override;

    void Setup(const QString &Caption, int Options, const QString &Sheets, TRainTabControl *Control,
               TProjekt *Projekt);
    // Shows a year of the rain data (its rain and, with the storage option, the tank contents).
    void ShowYear(int Jahr);
    int Jahr() const { return m_jahr; }
    const TVerlaufJahre &Jahre() const { return m_jahre; }
    void PreviousYear();
    void NextYear();
    // Commands 105 and 115: the chart's print request.
    void Print(bool Preview);
    // Year marked as lying outside the simulated period.
    bool Ausserhalb() const { return m_ausserhalb; }

    TVTGraph *NGraph = nullptr, *SGraph = nullptr;
    QLabel *LSVWarn = nullptr, *LCJahr = nullptr, *LCMittel = nullptr, *LJahr = nullptr, *LMittel = nullptr;
    QPushButton *BtPrev = nullptr, *BtNext = nullptr, *BtPrint = nullptr, *BtClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void ShowDemand();
    void ApplyAxisHandlers();

    int m_options = 0;
    QString m_sheets;
    TRainTabControl *m_control = nullptr;
    TProjekt *m_projekt = nullptr;
    int m_jahr = 0;
    TVerlaufJahre m_jahre;
    bool m_ausserhalb = false;
};

// Creates and shows the course chart (the entry the rain data editor reaches through its link).
TVerlaufform *CreateVerlaufform(QWidget *Owner, const QString &Caption, int Options, const QString &Sheets,
                                TRainTabControl *Control, TProjekt *Projekt);
// Installs the chart behind the rain data editor's link (the program's wiring does this).
void InstallVerlaufform();
