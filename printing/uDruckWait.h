#pragma once
// The small window that shows which template is being printed on which printer while a print
// job runs. One window exists for the program run; the print job driver shows and hides it.

#include <QDialog>

class QLabel;

class TOB5DruckWarten : public QDialog
{
public:
    explicit TOB5DruckWarten(QWidget *Parent = nullptr);
    // Shows the template and the printer ("Standarddrucker" for an index below 0).
    void ShowPrinting(const QString &Dokument, int PrinterIndex);

    QLabel *Dokument;
    QLabel *Drucker;
};

// The window of the program run, created on first use.
TOB5DruckWarten &DruckWarten();
