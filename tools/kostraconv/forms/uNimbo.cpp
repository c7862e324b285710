#include "uNimbo.h"

#include "uNimboConvert.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm1::TForm1(const QString &InFile, const QString &OutFile, QWidget *Parent)
    : QWidget(Parent), m_inFile(InFile), m_outFile(OutFile)
{
    setWindowTitle(QStringLiteral("Nimbo"));
    auto *layout = new QVBoxLayout(this);
    PTitel = new QLabel(QStringLiteral("Daten werden bearbeitet...bitte warten"), this);
    PTitel->setAlignment(Qt::AlignCenter);
    QFont f = PTitel->font();
    f.setBold(true);
    PTitel->setFont(f);
    // Busy indicator in place of the search animation.
    m_busy = new QProgressBar(this);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    PStatus = new QLabel(QStringLiteral("Vorbereitung läuft..."), this);
    PStatus->setFrameShape(QFrame::StyledPanel);
    // Long file names wrap instead of widening the window beyond the screen.
    PStatus->setWordWrap(true);
    BtClose = new QPushButton(QStringLiteral("&Schliessen"), this);
    layout->addWidget(PTitel);
    layout->addWidget(m_busy);
    layout->addWidget(PStatus);
    layout->addWidget(BtClose, 0, Qt::AlignRight);
    connect(BtClose, &QPushButton::clicked, this, &QWidget::close);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
    resize(360, 160);
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    RunNimbo(
        m_inFile, m_outFile,
        [this](const QString &Text) {
            ShowStatus(Text);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &m_failure);
    m_done = true;
    if (m_failure.isEmpty()) {
        close();
        return;
    }
    // The failure stays readable for a moment; the caller learns it from the exit code.
    PTitel->setText(QStringLiteral("Umwandlung fehlgeschlagen"));
    m_busy->setRange(0, 1);
    ShowStatus(m_failure);
    QTimer::singleShot(3000, this, &QWidget::close);
}

void TForm1::ShowStatus(const QString &Text)
{
    // A path breaks after its separators as well as at blanks: a zero-width space after each
    // "/", "\" and "_" lets the line wrap there.
    QString shown = Text;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('_')})
        shown.replace(c, QString(c) + QChar(0x200B));
    PStatus->setText(shown);
    PStatus->setToolTip(Text);
    // The window grows in height for a reason that takes more lines, never in width.
    if (layout()) {
        layout()->activate();
        const int needed = heightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}
