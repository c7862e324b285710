#pragma once
// The shares chart: a pie of the shares of the consumers' demand or of the catchment areas'
// yield, painted by the project.

#include "Urwform.h"

#include <functional>

class QPainter;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TProjekt;

using TAnteilePaint = std::function<void(TProjekt *Projekt, QWidget *Window, QPainter &Canvas,
                                         QPlainTextEdit *Memo, int X, int Y, const QRect &Rect)>;

class TAnteileform : public TRWForm
{
public:
    explicit TAnteileform(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAnteileform"); }
    void FormCreate() override;
    // Sheets: the report sheets that print what the chart shows (empty: printing is not offered).
    void Init(TAnteilePaint Paint, TProjekt *Projekt, const QString &Sheets = QString());
    // Commands 105 and 115: the print request of the sheets.
    void Print(bool Preview);

    QWidget *G = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr, *BtPrint = nullptr;

private:
    friend class TAnteileBox;
    TAnteilePaint m_paint;
    TProjekt *m_projekt = nullptr;
    QString m_sheets;
};

TAnteileform *ExecAnteileform(QWidget *Editor, TAnteilePaint Paint, TProjekt *Projekt, const QString &Sheets = QString());
