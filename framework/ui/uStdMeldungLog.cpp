/*
 * Shows the entries of an error list as one text in a fixed-size window, with a heading above and
 * links and an Ok button below. The constructor places all controls, with links and buttons
 * hidden. Setup copies the list, reduces the flags to the Ok button and the links, and fills both
 * memos, using ListText for the entries. It has to run before exec, because without it no button
 * is visible and reject does nothing.
 */
#include "uStdMeldungLog.h"

#include "uStdMeldungJNA.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Buttons sit at fixed places in P3 without a layout: from 60 to 90 of its height of 99, below the
// links. Each starts hidden until Setup shows it.
QPushButton *MakeButton(QWidget *Parent, const char *Name, const QString &Text, int X, int Result,
                        QDialog *Dialog)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setGeometry(X, 60, 95, 30);
    b->setAutoDefault(false);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, Dialog, [Dialog, Result] { Dialog->done(Result); });
    return b;
}

// No layout manages the label, so adjustSize has to fit it to its text; otherwise it would keep a
// default size and cut the text off.
QLabel *MakeLink(QWidget *Parent, const char *Name, const QString &Text, int Y)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">%1</a>").arg(Text.toHtmlEscaped()));
    l->setCursor(Qt::PointingHandCursor);
    l->move(32, Y);
    l->adjustSize();
    l->hide();
    return l;
}
} // namespace

TStdMeldungLog::TStdMeldungLog(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("StdMeldungLog"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The heading takes 45 and P3 takes 99 of the height, which leaves 310 for the entries, as
    // margins and spacing are 0.
    setFixedSize(513, 454);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Memo3 = new QPlainTextEdit(this);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setFixedHeight(45);
    QFont bold = Memo3->font();
    bold.setBold(true);
    Memo3->setFont(bold);
    // The heading borrows the tool tip colours of the current palette, so it stands out from the
    // entries and still follows the system's colour scheme.
    QPalette pal = Memo3->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    Memo3->setPalette(pal);
    layout->addWidget(Memo3);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One action serves both the shortcut and the context menu. It copies the whole list, whatever
    // is selected, and its shortcut applies only while the focus is in Memo2.
    Kopieren1 = new QAction(QStringLiteral("&Kopieren"), Memo2);
    Kopieren1->setObjectName(QStringLiteral("Kopieren1"));
    Kopieren1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Kopieren1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Memo2->addAction(Kopieren1);
    connect(Kopieren1, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(Memo2->toPlainText()); });
    // Replaces the memo's standard context menu by one that holds only Kopieren1. The menu lives
    // just for the call, while the action belongs to Memo2 and outlives it.
    Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(Memo2);
        menu.addAction(Kopieren1);
        menu.exec(Memo2->mapToGlobal(pos));
    });
    layout->addWidget(Memo2, 1);

    P3 = new QWidget(this);
    P3->setObjectName(QStringLiteral("P3"));
    P3->setFixedHeight(99);
    layout->addWidget(P3);
    LOpenInternet = MakeLink(P3, "LOpenInternet",
                             QStringLiteral("Im Internet (") + TStdMeldungJNA::MakerWebAddress() +
                                 QStringLiteral(") nach weiteren Informationen suchen"),
                             8);
    LSendProtokoll = MakeLink(P3, "LSendProtokoll",
                              QStringLiteral("Anfrage/Bericht an Vantorel Datentechnik senden"), 27);
    // The handler is looked up at the click, because Setup stores it only after this connection is
    // made. It receives the entries without the heading.
    connect(LOpenInternet, &QLabel::linkActivated, this, [this] {
        if (m_onLinkClick)
            m_onLinkClick(222, Memo2->toPlainText());
    });
    connect(LSendProtokoll, &QLabel::linkActivated, this, [this] {
        if (m_onLinkClick)
            m_onLinkClick(220, Memo2->toPlainText());
    });
    // The places of the button sets overlap: BtYes covers 106 to 201 and BtYes2 covers 162 to 257.
    // The sets must therefore not be shown together.
    BtYes = MakeButton(P3, "BtYes", QStringLiteral("&Ja"), 106, mrYes, this);
    BtYes2 = MakeButton(P3, "BtYes2", QStringLiteral("&Ja"), 162, mrYes, this);
    BtOk = MakeButton(P3, "BtOk", QStringLiteral("&Ok"), 220, mrOk, this);
    BtOk->setDefault(true);
    BtNo2 = MakeButton(P3, "BtNo2", QStringLiteral("&Nein"), 276, mrNo, this);
    BtNo = MakeButton(P3, "BtNo", QStringLiteral("&Nein"), 292, mrNo, this);
    BtCancel = MakeButton(P3, "BtCancel", QStringLiteral("&Abbrechen"), 334, mrCancel, this);
}

// Trimming only decides whether Hilfe and Auswirkung are blank; the texts go in untrimmed, and
// Meldung goes in even when blank. An entry A with Hilfe h followed by an entry B gives the lines
// A, h, an empty one and B. An empty list gives an empty text.
QString TStdMeldungLog::ListText(const TFehler &Liste)
{
    QStringList lines;
    for (int i = 0; i < Liste.Count(); ++i) {
        const TFehlerEntry &e = *Liste.GetEntry(i);
        if (i > 0)
            lines << QString();
        lines << StdMeldungLineBreaks(e.Meldung);
        if (!e.Hilfe.trimmed().isEmpty())
            lines << StdMeldungLineBreaks(e.Hilfe);
        if (!e.Auswirkung.trimmed().isEmpty())
            lines << StdMeldungLineBreaks(e.Auswirkung);
    }
    return lines.join(QLatin1Char('\n'));
}

void TStdMeldungLog::Setup(const QString &Caption, const QString &Text, const TFehler &Liste,
                           int Flags, const TStdMeldungLinkEvent &OnLinkClick)
{
    m_liste = Liste;
    m_onLinkClick = OnLinkClick;
    // Drops the question buttons and forces Ok, whatever the caller passes; the link flags stay.
    // Flags() returns this reduced value, not the caller's.
    m_flags = (Flags & ~(smfJaNein | smfJaNeinAbbrechen)) | smfOk;
    setWindowTitle(Caption);
    Memo2->setPlainText(ListText(m_liste));
    Memo2->moveCursor(QTextCursor::Start);
    // Only a list of exactly one entry gets the singular; an empty list takes the plural too.
    Memo3->setPlainText((m_liste.Count() == 1 ? QStringLiteral("Hinweis/Mitteilung: ")
                                              : QStringLiteral("Hinweise/Mitteilungen: ")) +
                        Text);
    // With the default empty OnLinkClick a requested link is visible but cannot be clicked.
    const bool links = bool(OnLinkClick);
    LOpenInternet->setVisible(m_flags & smfInternetLink);
    LSendProtokoll->setVisible(m_flags & smfReportLink);
    LOpenInternet->setEnabled(links);
    LSendProtokoll->setEnabled(links);
    for (QPushButton *b : {BtYes, BtNo, BtCancel})
        b->setVisible(m_flags & smfJaNeinAbbrechen);
    for (QPushButton *b : {BtYes2, BtNo2})
        b->setVisible(m_flags & smfJaNein);
    BtOk->setVisible(m_flags & smfOk);
    BtOk->setFocus();
}

// Reached by Esc and by the close box. After Setup the Ok button is never hidden, so closing the
// list counts as Ok. It asks isHidden because that reflects Setup's choice even while the window
// itself is not on screen.
void TStdMeldungLog::reject()
{
    if (!BtOk->isHidden())
        done(mrOk);
    else if (!BtCancel->isHidden())
        done(mrCancel);
}

// Goes through StdMeldung() instead of creating the window here; InstallStdMeldungDialogs sets the
// view that opens it.
int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste, int Flags)
{
    return StdMeldung()->ShowStdMeldungLog(Caption, Text, Liste, Flags);
}
