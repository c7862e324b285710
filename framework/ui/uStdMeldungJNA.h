#pragma once
// The single standard message: one message with Ja/Nein/Abbrechen, Ja/Nein or Ok.

#include "uEventClasses.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TStdMeldungJNA : public QDialog
{
public:
    explicit TStdMeldungJNA(QWidget *Owner = nullptr);

    QWidget *P1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QWidget *P3 = nullptr;
    QLabel *LOpenInternet = nullptr;
    QLabel *LSendProtokoll = nullptr;
    QPushButton *BtYes = nullptr;
    QPushButton *BtNo = nullptr;
    QPushButton *BtCancel = nullptr;
    QPushButton *BtYes2 = nullptr;
    QPushButton *BtNo2 = nullptr;
    QPushButton *BtOk = nullptr;

    // Fills the form: caption, the three texts as memo entries, buttons and links by the flags.
    void Setup(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
               const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick);
    int Flags() const { return m_flags; }

    // The maker's web address shown in the internet link.
    static QString MakerWebAddress();

protected:
    // Esc answers Abbrechen whether or not that button is shown.
    void reject() override;

private:
    void LinkClicked(int Kind);
    // Sizes the window to its text, links and buttons, up to a maximum beyond which the text scrolls.
    void FitToText();
    int m_flags = 0;
    TStdMeldungLinkEvent m_onLinkClick;
};

// Turns the two characters backslash and n into line breaks.
QString StdMeldungLineBreaks(const QString &Text);
// The window that owns a standard message: the main window, else the active window.
QWidget *StdMeldungOwner();

// One standard message (logged, the log level held at 0 while it is open); returns the modal
// result. The same as StdMeldung()->ShowStdMeldungJNA.
int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                      const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick = {});
