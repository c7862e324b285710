/*
 * Builds and runs the window for one standard message: up to three texts in a read-only memo,
 * optional links below it and a row of buttons whose codes become the modal result. The
 * constructor creates both button sets and both links hidden; Setup then stores the flags, fills
 * the memo, shows what the flags ask for and lets FitToText size the window. Setup therefore has
 * to run before exec. A button ends the dialog through done, while a link only calls the stored
 * handler. The line break, owner and web address helpers also serve the message list window and
 * the code that opens both.
 */
#include "uStdMeldungJNA.h"

#include "uWindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The button starts hidden so that only Setup decides what is offered. Auto-default is off because
// QDialog would otherwise let Enter press whichever button has the focus; this way Enter goes to
// the button that Setup makes the default.
QPushButton *MakeButton(QWidget *Parent, const QString &Text, int Result, QDialog *Dialog)
{
    auto *b = new QPushButton(Text, Parent);
    b->setMinimumSize(95, 30);
    b->setAutoDefault(false);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, Dialog, [Dialog, Result] { Dialog->done(Result); });
    return b;
}

// The text is escaped because it is set as rich text. The "#" target leads nowhere: it only makes
// QLabel emit linkActivated, and the slot connected to that does the work.
QLabel *MakeLink(QWidget *Parent, const QString &Text)
{
    auto *l = new QLabel(Parent);
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">%1</a>").arg(Text.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    l->hide();
    return l;
}

// The largest the message may grow before its text scrolls: 640 x 480, less on a smaller screen.
QSize MaximumMessageSize()
{
    // Used when there is no primary screen. It yields the full 640 x 480, since 90% of 1366 is
    // 1229 and 80% of 768 is 614. An available area of 640 x 480 would give 576 x 384.
    QSize area(1366, 768);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry().size();
    return {std::min(640, area.width() * 9 / 10), std::min(480, area.height() * 8 / 10)};
}
} // namespace

QString StdMeldungLineBreaks(const QString &Text)
{
    QString result = Text;
    return result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// The cast gives null when there is no main window or when it is not a widget. The active window
// can be null as well, and the message then has no parent.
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
    // Replaces all flags, so the title bar offers a close box but no minimize or maximize.
    // Changing the flags of a visible window hides it, so this belongs before the dialog is shown.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // The window takes the size that its texts need (FitToText).
    layout->setSizeConstraint(QLayout::SetFixedSize);

    P1 = new QWidget(this);
    P1->setObjectName(QStringLiteral("P1"));
    auto *p1Layout = new QVBoxLayout(P1);
    p1Layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(P1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Long lines wrap at the memo's width, so only the vertical direction can ever need scrolling.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    p1Layout->addWidget(Memo1);
    layout->addWidget(P1, 1);

    P3 = new QWidget(this);
    P3->setObjectName(QStringLiteral("P3"));
    auto *p3Layout = new QVBoxLayout(P3);
    p3Layout->setContentsMargins(11, 0, 0, 0);
    p3Layout->setSpacing(4);
    layout->addWidget(P3);
    LOpenInternet = MakeLink(P3, QStringLiteral("Im Internet (") + MakerWebAddress() +
                                     QStringLiteral(") nach weiteren Informationen suchen"));
    LOpenInternet->setObjectName(QStringLiteral("LOpenInternet"));
    LSendProtokoll = MakeLink(P3, QStringLiteral("Anfrage/Bericht an Vantorel Datentechnik senden"));
    LSendProtokoll->setObjectName(QStringLiteral("LSendProtokoll"));
    p3Layout->addWidget(LOpenInternet);
    p3Layout->addWidget(LSendProtokoll);
    // The number is handed on as Kind and tells the handler which link was clicked; the message
    // list window uses the same two numbers.
    connect(LOpenInternet, &QLabel::linkActivated, this, [this] { LinkClicked(222); });
    connect(LSendProtokoll, &QLabel::linkActivated, this, [this] { LinkClicked(220); });

    // Two sets share one row: BtYes, BtNo and BtCancel for the question with Abbrechen, BtYes2 and
    // BtNo2 for the one without. Hidden buttons take no room in the layout, so the visible ones
    // stay centred between the two stretches.
    BtYes = MakeButton(P3, QStringLiteral("&Ja"), mrYes, this);
    BtNo = MakeButton(P3, QStringLiteral("&Nein"), mrNo, this);
    BtCancel = MakeButton(P3, QStringLiteral("&Abbrechen"), mrCancel, this);
    BtYes2 = MakeButton(P3, QStringLiteral("&Ja"), mrYes, this);
    BtNo2 = MakeButton(P3, QStringLiteral("&Nein"), mrNo, this);
    BtOk = MakeButton(P3, QStringLiteral("&Ok"), mrOk, this);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(19);
    buttons->addStretch(1);
    for (QPushButton *b : {BtYes, BtYes2, BtOk, BtNo, BtNo2, BtCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    p3Layout->addSpacing(8);
    p3Layout->addLayout(buttons);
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
    // The texts are appended one by one, so text from an earlier Setup has to go first. An empty
    // Auswirkung or Hilfe after a filled Meldung still adds an empty line.
    Memo1->clear();
    for (const QString &t : {Meldung, Auswirkung, Hilfe})
        Memo1->appendPlainText(StdMeldungLineBreaks(t));
    Memo1->moveCursor(QTextCursor::Start);
    // A link that the flags ask for is shown even without a handler, but then it is disabled.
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
    // Must come after the visibility settings, because the size hint of P3 counts only the visible
    // links and buttons.
    FitToText();
    // The first visible button takes the focus, so Enter answers it.
    for (QPushButton *b : {BtOk, BtYes2, BtYes})
        if (!b->isHidden()) {
            // The loop asks isHidden and not isVisible because Setup runs before the dialog is
            // shown, when isVisible is still false for every button. If no button is shown,
            // nothing becomes the default and the message can only be closed by Esc or the close
            // box.
            b->setDefault(true);
            b->setFocus();
            break;
        }
}

void TStdMeldungJNA::FitToText()
{
    // The window's frame around the memo: the layout's margins and the gap to the buttons' panel.
    const QMargins m = layout()->contentsMargins();
    // With margins and spacing of 8, a maximum of 640 x 480 leaves 624 x 456 for the memo and P3
    // together.
    const QSize most = MaximumMessageSize() - QSize(m.left() + m.right(), m.top() + m.bottom() + layout()->spacing());
    const QFontMetrics fm(Memo1->font());
    const QString text = Memo1->toPlainText();
    // Room around the text inside the memo: document margin on both sides and the frame.
    const int pad = 2 * int(std::ceil(Memo1->document()->documentMargin())) + 2 * Memo1->frameWidth() + 4;
    // Room for the scroll bar is set aside even if it never appears, so the text is measured at
    // the width it has with the bar.
    const int scroll = Memo1->verticalScrollBar()->sizeHint().width();
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // At least as wide as the links and the buttons below it; at most the window's maximum.
    const int bottom = P3->sizeHint().width();
    // With a pad of 12, a scroll bar of 16 and a narrower P3, a widest line of 500 gives 528. A
    // line of 900 would need 928, is cut to 624 and wraps at 596.
    const int width = std::clamp(std::max(widest + pad + scroll, bottom), 323, most.width());
    const int textWidth = width - pad - scroll;
    // The rectangle is far taller than a message can get, so only textWidth decides where the
    // lines break.
    const int lines = fm.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, text).height();
    // One spare line is added and at least three are kept. With a line spacing of 16 and a pad of
    // 12, one line needs 44 and is raised to 60. Above the upper limit the memo scrolls.
    const int height = std::clamp(lines + pad + fm.lineSpacing(), 3 * fm.lineSpacing() + pad,
                                  most.height() - P3->sizeHint().height());
    // The window follows the memo: its layout fixes the dialog to the size hint, which now
    // contains this fixed size.
    Memo1->setFixedSize(width, height);
    adjustSize();
}

// The close box ends up here too, through QDialog's closeEvent. The base version would return
// QDialog's own rejected code instead of the one the Abbrechen button gives.
void TStdMeldungJNA::reject() { done(mrCancel); }

// The handler gets the text as shown, with line breaks already converted. The message stays open,
// as done is not called here.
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
