#pragma once
// The standard message form of the exchange tool: the message alone on top, the effect and the
// help text in a detail memo below that shows only when there is a detail. The form is as wide as
// its links need and its message panel as high as the message needs, up to a maximum.

#include "uEventClasses.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TDTAStdMeldungJNA : public QDialog
{
public:
    explicit TDTAStdMeldungJNA(QWidget *Owner = nullptr);

    static constexpr int P1Height = 72;
    static constexpr int P2Height = 120;
    static constexpr int BorderWidth = 4;

    QWidget *P1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QWidget *P2 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QWidget *P3 = nullptr;
    QLabel *LOpenInternet = nullptr;
    QLabel *LSendProtokoll = nullptr;
    QPushButton *BtYes = nullptr;
    QPushButton *BtNo = nullptr;
    QPushButton *BtCancel = nullptr;
    QPushButton *BtYes2 = nullptr;
    QPushButton *BtNo2 = nullptr;
    QPushButton *BtOk = nullptr;

    void Setup(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
               const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick);

protected:
    void reject() override;

private:
    // The height of the message panel that shows the message of Memo1 whole at the given width,
    // at least P1Height; a very long message scrolls beyond a maximum.
    int MessageHeight(int Width) const;
    void LinkClicked(int Kind);
    TStdMeldungLinkEvent m_onLinkClick;
};

// Makes the standard messages of this program use the form above (lists keep the framework's
// list form).
void InstallDTAStdMeldungView();
