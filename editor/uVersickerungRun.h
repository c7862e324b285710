#pragma once
// The infiltration calculation run without its window: the checks of the chosen design rain
// data, the dispatch to the system type's design, the reporting of its outcome and the result
// lines per type. The editor window stores the page first, shows progress, lists the lines and
// shows the messages.

#include "uVersickerungPage.h"

#include <QString>
#include <QStringList>

#include <functional>

class TProjekt;

struct TVersickerungRunResult
{
    bool Calculated = false;     // the design found a result and no check found an error
    bool KindAllowed = true;     // false: the rain-data selection is to be offered
    bool Cancelled = false;
    QStringList Lines;           // result lines in list order
};

class TVersickerungRun
{
public:
    TVersickerungRun(TProjekt *Projekt, TVersickerungPage *Page) : m_projekt(Projekt), m_page(Page) {}

    // The editor's message list.
    TVersMeldung Meldung;
    // Whether the list already holds an error (the run calculates only without one).
    std::function<bool()> HasError;
    // Called between the steps (step, steps); false cancels the run.
    std::function<bool(int Step, int Steps)> OnProgress;
    // The heavy-rain table reader asked for the rain-data assistant (result code 8).
    std::function<void()> OnOpenAssistant;
    // Caption of the selected type (messages and result lines).
    QString TypCaption;
    // Whether the networked inflow line is listed: its caption and text.
    QString VernetzungCaption, VernetzungText;
    bool VernetzungEnabled = false;

    // Steps 4 to 8 of the run for the type, after the page was stored with PageOk.
    TVersickerungRunResult Run(int Typ, bool PageOk);

    // The rain-series check: List takes the series' steps (rain-series mode) or holds the table
    // steps (TableName given). True when the list is not empty.
    bool CheckRainSeries(QStringList &List, const QString &Name, const QString &TableName = QString());
    // The heavy-rain table check: List takes "*" and the rows of every selected return period.
    bool CheckHeavyRainTable(const QString &TableName, const QStringList &Steps, QStringList &List);
    // The result lines of a calculated type.
    QStringList ResultLines(int Typ);

    static constexpr int StepCount = 4;

private:
    bool CheckRainData(TCustomVersickerung *System, QStringList &List);
    bool RunType(int Typ, TCustomVersickerung *System, QStringList &List, bool UseTable);
    void Report(TCustomVersickerung *System, bool Ok);
    QString Param(int Typ, int Number);
    void Add(const QString &Text, quint8 Level, const QString &Hilfe = QString(), const QString &Auswirkung = QString());

    TProjekt *m_projekt;
    TVersickerungPage *m_page;
    bool m_error = false;
};

// The support address that ends the message about an incomplete heavy-rain evaluation.
extern const char *const VersickerungSupportMail;
