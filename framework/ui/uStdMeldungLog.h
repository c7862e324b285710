#pragma once
// The standard message list: the notes of an error list in one window with an Ok button.

#include "uEventClasses.h"
#include "uFehler.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QAction;

class TStdMeldungLog : public QDialog
{
public:
    explicit TStdMeldungLog(QWidget *Owner = nullptr);

    QPlainTextEdit *Memo3 = nullptr; // heading
    QPlainTextEdit *Memo2 = nullptr; // the entries
    QAction *Kopieren1 = nullptr;
    QWidget *P3 = nullptr;
    QLabel *LOpenInternet = nullptr;
    QLabel *LSendProtokoll = nullptr;
    QPushButton *BtYes = nullptr;
    QPushButton *BtYes2 = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtNo2 = nullptr;
    QPushButton *BtNo = nullptr;
    QPushButton *BtCancel = nullptr;

    // Copies the list and fills the form; only the Ok button is offered.
    void Setup(const QString &Caption, const QString &Text, const TFehler &Liste, int Flags,
               const TStdMeldungLinkEvent &OnLinkClick = {});
    const TFehler &Liste() const { return m_liste; }
    int Flags() const { return m_flags; }

    // The memo text of a list: per entry its Meldung, Hilfe and Auswirkung (blank ones left
    // out), an empty line between two entries.
    static QString ListText(const TFehler &Liste);

protected:
    // Esc answers Ok when that button is shown, else Abbrechen when shown, else nothing.
    void reject() override;

private:
    TFehler m_liste;
    int m_flags = 0;
    TStdMeldungLinkEvent m_onLinkClick;
};

// A list of messages (a list of one entry is shown as a single notice); returns the modal result.
// The same as StdMeldung()->ShowStdMeldungLog.
int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste, int Flags);
