#pragma once
// A standard message view without windows: it records every message it is asked to show and
// answers from a queue of preset answers. Domain tests and headless runs use it.

#include "uEventClasses.h"
#include "uFehler.h"

#include <QList>
#include <QString>

struct TStdMeldungRecord
{
    QString Kind;       // "JNA", "JN", "OK" for a single message, "Log" for a list
    QString Caption;    // as shown (a blank caption already replaced by its default)
    QString Meldung;    // single message; for a list its Text
    QString Auswirkung; // single message only
    QString Hilfe;      // single message only
    int Flags = 0;
    TFehler Liste;      // a copy of the list shown (list form only)
    int Result = 0;     // the answer given
};

class TStdMeldungRecorder : public IStdMeldungView
{
public:
    // Installs itself as the view of StdMeldung() (when Install is set) and puts the previous view
    // back when destroyed.
    explicit TStdMeldungRecorder(bool Install = true);
    ~TStdMeldungRecorder() override;
    TStdMeldungRecorder(const TStdMeldungRecorder &) = delete;
    TStdMeldungRecorder &operator=(const TStdMeldungRecorder &) = delete;

    // Answers given in order; when the queue is empty, each message gets the answer of its
    // default button: Ok for a notice or a list, Ja for a question or a confirmation.
    QList<int> Answers;
    QList<TStdMeldungRecord> Records;

    void PushAnswer(int Answer) { Answers.append(Answer); }
    int Count() const { return int(Records.size()); }
    const TStdMeldungRecord &Last() const { return Records.last(); }
    void Clear() { Records.clear(); }

    int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                          const QString &Hilfe, int Flags,
                          const TStdMeldungLinkEvent &OnLinkClick) override;
    int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste,
                          int Flags) override;

private:
    int NextAnswer(int Default);
    bool m_installed = false;
    IStdMeldungView *m_previous = nullptr;
};
