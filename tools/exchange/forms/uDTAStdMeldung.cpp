/*
 * Shows the standard messages in a modal dialog whose size follows its text and links. Once
 * InstallDTAStdMeldungView has registered the view, each message gets a fresh dialog: the
 * constructor builds the widgets with links and buttons hidden, Setup fills, shows and places what
 * the message needs, and exec() returns the chosen mr code. Setup must therefore run before
 * exec(). Messages with a list go on to the stock dialog view instead.
 */
#include "uDTAStdMeldung.h"

#include "uStdMeldungDialogs.h"
#include "uStdMeldungJNA.h"
#include "uStdMeldungLog.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The button positions in the constructor are made for this width: the row at 8, 163 and 318 with
// 95 pixels each ends at 413.
constexpr int kWidth = 430;
// The links' distance from the window's edges.
constexpr int kLinkMargin = 15;
// The message panel grows with its text up to this height; only a longer text scrolls.
constexpr int kMaxP1Height = 240;
// Where a button sits in a window of the narrowest width; a wider window keeps the buttons centred.
const char *const kBaseX = "obBaseX";

QPushButton *MakeButton(QWidget *Parent, const QString &Text, int X, int Result, QDialog *Dialog)
{
    auto *b = new QPushButton(Text, Parent);
    b->setGeometry(X, 0, 95, 26);
    // Setup adds its shift to this stored X, not to the current position, so a second Setup does
    // not push the button further.
    b->setProperty(kBaseX, X);
    // Buttons in a QDialog are auto-default, which would let Enter follow the focus. With that
    // off, Enter goes to the button Setup makes the default.
    b->setAutoDefault(false);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, Dialog, [Dialog, Result] { Dialog->done(Result); });
    return b;
}

// The "#" target is only there to make the text clickable: the label emits linkActivated and opens
// nothing itself. The text is escaped, so "<" or "&" in it shows literally.
QLabel *MakeLink(QWidget *Parent, const QString &Text, int Y)
{
    auto *l = new QLabel(Parent);
    l->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">%1</a>").arg(Text.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    l->move(kLinkMargin, Y);
    l->adjustSize();
    l->hide();
    return l;
}

class TDTAStdMeldungView : public IStdMeldungView
{
public:
    int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                          const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick) override
    {
        // exec() runs an event loop in which the owner can be destroyed, taking its child dialog
        // along. The guarded pointers then turn null, so the delete and the activation below do
        // nothing.
        QPointer<QWidget> owner = StdMeldungOwner();
        QPointer<TDTAStdMeldungJNA> dialog = new TDTAStdMeldungJNA(owner.data());
        dialog->Setup(Caption, Meldung, Auswirkung, Hilfe, Flags, OnLinkClick);
        // Centring uses the size that Setup fixed, so it has to come after Setup.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            dialog->move(screen->availableGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
        const int result = dialog->exec();
        delete dialog.data();
        if (owner && owner->isVisible())
            owner->activateWindow();
        return result;
    }
    int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste, int Flags) override
    {
        return m_lists.ShowStdMeldungLog(Caption, Text, Liste, Flags);
    }

private:
    TStdMeldungDialogView m_lists;
};

} // namespace

// Stacks message, details and the strip of links and buttons without spacing, so that Setup can
// add up the window height from the three panels and two borders.
TDTAStdMeldungJNA::TDTAStdMeldungJNA(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("StdMeldungJNA"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    layout->setSpacing(0);

    P1 = new QWidget(this);
    P1->setObjectName(QStringLiteral("P1"));
    P1->setFixedHeight(P1Height);
    auto *p1 = new QVBoxLayout(P1);
    p1->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(P1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    p1->addWidget(Memo1);
    layout->addWidget(P1);

    P2 = new QWidget(this);
    P2->setObjectName(QStringLiteral("P2"));
    P2->setFixedHeight(P2Height);
    auto *p2 = new QVBoxLayout(P2);
    p2->setContentsMargins(0, 2, 0, 2);
    Label1 = new QLabel(QStringLiteral("Weitere Informationen:"), P2);
    Memo2 = new QPlainTextEdit(P2);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p2->addWidget(Label1);
    p2->addWidget(Memo2, 1);
    P2->hide();
    layout->addWidget(P2);

    P3 = new QWidget(this);
    P3->setObjectName(QStringLiteral("P3"));
    layout->addWidget(P3);
    LOpenInternet = MakeLink(P3, QStringLiteral("Im Internet (") + TStdMeldungJNA::MakerWebAddress() +
                                     QStringLiteral(") nach weiteren Informationen suchen"),
                             2);
    LOpenInternet->setObjectName(QStringLiteral("LOpenInternet"));
    LSendProtokoll = MakeLink(P3, QStringLiteral("Anfrage/Bericht an Vantorel Datentechnik senden"), 19);
    LSendProtokoll->setObjectName(QStringLiteral("LSendProtokoll"));
    connect(LOpenInternet, &QLabel::linkActivated, this, [this] { LinkClicked(222); });
    connect(LSendProtokoll, &QLabel::linkActivated, this, [this] { LinkClicked(220); });

    // P3 has no layout; Setup places the buttons. BtOk stands where BtNo does, so a message should
    // ask for one set of buttons only.
    BtYes = MakeButton(P3, QStringLiteral("&Ja"), 8, mrYes, this);
    BtNo = MakeButton(P3, QStringLiteral("&Nein"), 163, mrNo, this);
    BtCancel = MakeButton(P3, QStringLiteral("&Abbrechen"), 318, mrCancel, this);
    BtYes2 = MakeButton(P3, QStringLiteral("&Ja"), 108, mrYes, this);
    BtNo2 = MakeButton(P3, QStringLiteral("&Nein"), 218, mrNo, this);
    BtOk = MakeButton(P3, QStringLiteral("&Ok"), 163, mrOk, this);
    BtYes->setObjectName(QStringLiteral("BtYes"));
    BtNo->setObjectName(QStringLiteral("BtNo"));
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtYes2->setObjectName(QStringLiteral("BtYes2"));
    BtNo2->setObjectName(QStringLiteral("BtNo2"));
    BtOk->setObjectName(QStringLiteral("BtOk"));

    auto *cancel = new QAction(QStringLiteral("Abbrechen"), this);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QAction::triggered, this, [this] { done(mrCancel); });
    addAction(cancel);
}

void TDTAStdMeldungJNA::Setup(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                              const QString &Hilfe, int Flags, const TStdMeldungLinkEvent &OnLinkClick)
{
    m_onLinkClick = OnLinkClick;
    setWindowTitle(Caption);
    Memo1->setPlainText(Meldung.trimmed());
    Memo2->clear();
    // The details start with the message again; an empty part still adds a blank line.
    for (const QString &t : {Meldung, Auswirkung, Hilfe})
        Memo2->appendPlainText(StdMeldungLineBreaks(t));
    Memo2->moveCursor(QTextCursor::Start);
    const bool details = !Auswirkung.isEmpty() || !Hilfe.isEmpty();
    P2->setVisible(details);

    const bool internet = Flags & smfInternetLink;
    const bool report = Flags & smfReportLink;
    LOpenInternet->setVisible(internet);
    LSendProtokoll->setVisible(report);
    LOpenInternet->setEnabled(bool(OnLinkClick));
    LSendProtokoll->setEnabled(bool(OnLinkClick));
    // Buttons are 26 high and keep 2 pixels below them: with links they start at 65 - 28 = 37,
    // under both link lines, without links at 2.
    const int p3Height = internet || report ? 65 : 30;
    P3->setFixedHeight(p3Height);
    // As wide as the links need, so that they read whole whatever the desktop's font.
    int width = kWidth;
    for (QLabel *l : {LOpenInternet, LSendProtokoll}) {
        // isHidden() tells what was set above; isVisible() would be false for every child until
        // the dialog is shown.
        if (l->isHidden())
            continue;
        l->adjustSize();
        width = std::max(width, l->x() + l->width() + kLinkMargin);
    }
    const int buttonY = p3Height - 28;
    // A link 440 wide gives 15 + 440 + 15 = 470, so the buttons move right by 20 and BtOk goes
    // from 163 to 183.
    const int shift = (width - kWidth) / 2;
    for (QPushButton *b : {BtYes, BtNo, BtCancel, BtYes2, BtNo2, BtOk})
        b->move(b->property(kBaseX).toInt() + shift, buttonY);
    for (QPushButton *b : {BtYes, BtNo, BtCancel})
        b->setVisible(Flags & smfJaNeinAbbrechen);
    for (QPushButton *b : {BtYes2, BtNo2})
        b->setVisible(Flags & smfJaNein);
    BtOk->setVisible(Flags & smfOk);
    // The first shown button in this order takes Enter and the focus; with no button flag set
    // there is none.
    for (QPushButton *b : {BtOk, BtYes2, BtYes})
        if (!b->isHidden()) {
            b->setDefault(true);
            b->setFocus();
            break;
        }
    // Measured only now because the final width decides where the message wraps.
    const int p1Height = MessageHeight(width - 2 * BorderWidth);
    P1->setFixedHeight(p1Height);
    setFixedSize(width, p1Height + (details ? P2Height : 0) + p3Height + 2 * BorderWidth);
}

// Uses a document of its own because the layout of a QPlainTextEdit reports its height in lines,
// not pixels.
int TDTAStdMeldungJNA::MessageHeight(int Width) const
{
    // The message laid out as the memo lays it out: bold, wrapped at blanks or, for a long file
    // name, anywhere.
    QTextDocument doc;
    doc.setDefaultFont(Memo1->font());
    doc.setDocumentMargin(Memo1->document()->documentMargin());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setPlainText(Memo1->toPlainText());
    doc.setTextWidth(Width - 2 * Memo1->frameWidth() - 2);
    // Rounded up with 4 pixels to spare, so a fitting text needs no scroll bar. A text 300.4 high
    // in the frameless memo needs 301 + 4 = 305 and is cut to 240.
    const int needed = int(std::ceil(doc.size().height())) + 2 * Memo1->frameWidth() + 4;
    return std::clamp(needed, P1Height, kMaxP1Height);
}

// The window's close button ends here too. The inherited version would return QDialog's own
// Rejected instead of the code that Abbrechen gives.
void TDTAStdMeldungJNA::reject()
{
    done(mrCancel);
}

// Hands over the trimmed message as displayed, without the details, and does not close the dialog
// itself.
void TDTAStdMeldungJNA::LinkClicked(int Kind)
{
    if (m_onLinkClick)
        m_onLinkClick(Kind, Memo1->toPlainText());
}

void InstallDTAStdMeldungView()
{
    // Static because the message object keeps using the pointer after this function returns;
    // repeated calls register the same view.
    static TDTAStdMeldungView view;
    StdMeldung()->SetView(&view);
}
