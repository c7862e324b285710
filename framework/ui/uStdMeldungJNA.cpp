#include "uStdMeldungJNA.h"

#include "uWindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *MakeButton(QWidget *Parent, const QString &Text, int X, int Y, int Result,
                        QDialog *Dialog)
{
    auto *b = new QPushButton(Text, Parent);
    b->setGeometry(X, Y, 95, 30);
    b->setAutoDefault(false);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, Dialog, [Dialog, Result] { Dialog->done(Result); });
    return b;
}

QLabel *MakeLink(QWidget *Parent, const QString &Text, int X, int Y)
{
    auto *l = new QLabel(Parent);
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">%1</a>").arg(Text.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    l->move(X, Y);
    l->adjustSize();
    l->hide();
    return l;
}
} // namespace

QString StdMeldungLineBreaks(const QString &Text)
{
    QString result = Text;
    return result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QWidget *StdMeldungOwner()
{
    if (auto *main = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
        return main;
    return QApplication::activeWindow();
}

QString TStdMeldungJNA::MakerWebAddress() { return QStringLiteral("www.vantorel.de"); }

TStdMeldungJNA::TStdMeldungJNA(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("StdMeldungJNA"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(339, 198);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    P1 = new QWidget(this);
    P1->setObjectName(QStringLiteral("P1"));
    auto *p1Layout = new QVBoxLayout(P1);
    p1Layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(P1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    p1Layout->addWidget(Memo1);
    layout->addWidget(P1, 1);

    P3 = new QWidget(this);
    P3->setObjectName(QStringLiteral("P3"));
    P3->setFixedHeight(94);
    layout->addWidget(P3);
    LOpenInternet = MakeLink(P3,
                             QStringLiteral("Im Internet (") + MakerWebAddress() +
                                 QStringLiteral(") nach weiteren Informationen suchen"),
                             19, 8);
    LOpenInternet->setObjectName(QStringLiteral("LOpenInternet"));
    LSendProtokoll =
        MakeLink(P3, QStringLiteral("Anfrage/Bericht an Vantorel Datentechnik senden"), 19, 27);
    LSendProtokoll->setObjectName(QStringLiteral("LSendProtokoll"));
    connect(LOpenInternet, &QLabel::linkActivated, this, [this] { LinkClicked(222); });
    connect(LSendProtokoll, &QLabel::linkActivated, this, [this] { LinkClicked(220); });

    BtYes = MakeButton(P3, QStringLiteral("&Ja"), 8, 59, mrYes, this);
    BtNo = MakeButton(P3, QStringLiteral("&Nein"), 122, 59, mrNo, this);
    BtCancel = MakeButton(P3, QStringLiteral("&Abbrechen"), 236, 59, mrCancel, this);
    BtYes2 = MakeButton(P3, QStringLiteral("&Ja"), 65, 59, mrYes, this);
    BtNo2 = MakeButton(P3, QStringLiteral("&Nein"), 179, 59, mrNo, this);
    BtOk = MakeButton(P3, QStringLiteral("&Ok"), 122, 59, mrOk, this);
    BtYes->setObjectName(QStringLiteral("BtYes"));
    BtNo->setObjectName(QStringLiteral("BtNo"));
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtYes2->setObjectName(QStringLiteral("BtYes2"));
    BtNo2->setObjectName(QStringLiteral("BtNo2"));
    BtOk->setObjectName(QStringLiteral("BtOk"));
}

void TStdMeldungJNA::Setup(const QString &Caption, const QString &Meldung,
                           const QString &Auswirkung, const QString &Hilfe, int Flags,
                           const TStdMeldungLinkEvent &OnLinkClick)
{
    m_flags = Flags;
    m_onLinkClick = OnLinkClick;
    setWindowTitle(Caption);
    Memo1->clear();
    for (const QString &t : {Meldung, Auswirkung, Hilfe})
        Memo1->appendPlainText(StdMeldungLineBreaks(t));
    Memo1->moveCursor(QTextCursor::Start);
    const bool links = bool(OnLinkClick);
    LOpenInternet->setVisible(Flags & smfInternetLink);
    LSendProtokoll->setVisible(Flags & smfReportLink);
    LOpenInternet->setEnabled(links);
    LSendProtokoll->setEnabled(links);
    for (QPushButton *b : {BtYes, BtNo, BtCancel})
        b->setVisible(Flags & smfJaNeinAbbrechen);
    for (QPushButton *b : {BtYes2, BtNo2})
        b->setVisible(Flags & smfJaNein);
    BtOk->setVisible(Flags & smfOk);
    // The first visible button takes the focus, so Enter answers it.
    for (QPushButton *b : {BtOk, BtYes2, BtYes})
        if (!b->isHidden()) {
            b->setDefault(true);
            b->setFocus();
            break;
        }
}

void TStdMeldungJNA::reject() { done(mrCancel); }

void TStdMeldungJNA::LinkClicked(int Kind)
{
    if (m_onLinkClick)
        m_onLinkClick(Kind, Memo1->toPlainText());
}

int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                      const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick)
{
    return StdMeldung()->ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, Flags, OnLinkClick);
}
