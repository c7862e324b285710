#pragma once
// Window of the KOSTRA conversion tool: shows the progress of one conversion and closes itself.

#include <QWidget>

class QLabel;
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

private:
    void Timer1Timer();

    QString m_inFile;
    QString m_outFile;
};
