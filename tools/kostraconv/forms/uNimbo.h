#pragma once
// Window of the KOSTRA conversion tool: shows the progress of one conversion and closes itself.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    TForm1(const QString &InFile, const QString &OutFile, QWidget *Parent = nullptr);

    QLabel *PTitel = nullptr;
    QLabel *PStatus = nullptr;
    QPushButton *BtClose = nullptr;
    QTimer *Timer1 = nullptr;

    // Empty after a conversion whose output was written, else the German reason.
    QString Failure() const { return m_failure; }
    bool Done() const { return m_done; }

private:
    void Timer1Timer();
    // Shows a status text whole: wrapped, also within a long path, and as the tip.
    void ShowStatus(const QString &Text);

    QString m_inFile;
    QString m_outFile;
    QString m_failure;
    bool m_done = false;
    QProgressBar *m_busy = nullptr;
};
