/*
 * Builds a small message box and runs it modally. Both public functions go through Run, which
 * creates the box, has Setup fit it to the kind of message, centres it and returns the result of
 * exec(). The constructor creates the controls for both kinds, and Setup then shows the ones that
 * apply. The text must be in the memo before FitHeightToText runs, since that measures the memo's
 * content. The buttons and reject() deliver the result through done().
 */
#include "Uerrmsg.h"

#include "uEventClasses.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QTextDocument>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
// A click ends the dialog with Result as the return value of exec(). Auto-default is off so that a
// button does not become the default by taking the focus; the default stays the one Setup chose.
QPushButton *MakeButton(QDialog *Dialog, const char *Name, const QString &Text, int X, int Result)
{
    auto *b = new QPushButton(Text, Dialog);
    b->setObjectName(QString::fromLatin1(Name));
    b->setGeometry(X, 93, 70, 22);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, Dialog, [Dialog, Result] { Dialog->done(Result); });
    return b;
}
} // namespace

TErrorMessagebox::TErrorMessagebox(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("ErrorMessagebox"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
    setFixedSize(347, 117);
    m_bevel = new QFrame(this);
    m_bevel->setFrameShape(QFrame::Box);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setGeometry(3, 1, 341, 90);
    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(11, 25, 35, 38);
    Pic->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(52, 7, 285, 78);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Ok covers x 139 to 208 and so overlaps both Ja (from 104) and Nein (from 190). That works
    // because Setup never shows Ok together with the other two.
    BtOk = MakeButton(this, "BtOk", QStringLiteral("&Ok"), 139, mrOk);
    BtJa = MakeButton(this, "BtJa", QStringLiteral("&Ja"), 104, mrYes);
    BtNein = MakeButton(this, "BtNein", QStringLiteral("&Nein"), 190, mrNo);
    BtAbbrechen = MakeButton(this, "BtAbbrechen", QStringLiteral("&Abbrechen"), 272, mrCancel);
}

// Counts line breaks, not wrapped lines: an empty text has 0 lines, "a\r\nb" has 2, and a closing
// break adds one, so "a\n" has 2 as well.
int TErrorMessagebox::LineCount(const QString &Text)
{
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.isEmpty() ? 0 : int(t.count(QLatin1Char('\n'))) + 1;
}

// Up to one line gets two breaks in front, two or three lines get one, and longer texts get none:
// "Hi" becomes "\n\nHi".
QString TErrorMessagebox::MemoText(const QString &Text)
{
    const int lines = LineCount(Text);
    QString prefix;
    if (lines < 2)
        prefix = QStringLiteral("\n\n");
    else if (lines <= 3)
        prefix = QStringLiteral("\n");
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return prefix + t;
}

void TErrorMessagebox::Setup(TKind Kind, const QString &Title, const QString &Text)
{
    // Takes off one level of override cursor, so that a wait cursor set by the caller does not
    // stay over a box that waits for a click.
    QApplication::restoreOverrideCursor();
    QPalette pal = Memo1->palette();
    // The memo takes the button colour as its background, so a question blends into the box; a
    // warning replaces it below with the tooltip colours.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    const bool warning = Kind == TKind::Warning;
    const QStyle::StandardPixmap icon =
        warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxQuestion;
    Pic->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    BtOk->setVisible(warning);
    BtJa->setVisible(!warning);
    BtNein->setVisible(!warning);
    BtAbbrechen->setVisible(false);
    if (warning) {
        pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
        pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    }
    Memo1->setPalette(pal);
    QString title = Title;
    if (title.isEmpty()) {
        title = QGuiApplication::applicationDisplayName();
        if (title.isEmpty())
            title = QCoreApplication::applicationName();
    }
    setWindowTitle(title);
    Memo1->setPlainText(MemoText(Text));
    // The limit is checked on the text without the breaks that MemoText adds. From seven lines on,
    // the box keeps its height and scrolls; shorter texts are measured for wrapping.
    FitHeightToText(LineCount(Text) > 6);
    (warning ? BtOk : BtJa)->setDefault(true);
}

void TErrorMessagebox::FitHeightToText(bool ScrollBar)
{
    // Long lines wrap; without a scroll bar every wrapped line must show, so the box grows
    // downwards (up to a height that any screen shows) and scrolls only beyond that.
    constexpr int kMemoHeight = 78, kMaxMemoHeight = 420;
    int height = kMemoHeight;
    if (!ScrollBar) {
        const int margin = 2 * int(Memo1->document()->documentMargin());
        const QFontMetrics fm(Memo1->font());
        // Measures the wrapped text in the width left inside the memo: with a document margin of 4
        // on each side that is 285 - 8 - 2 = 275. The rectangle's huge height keeps the
        // measurement from being limited downwards.
        const QRect need = fm.boundingRect(QRect(0, 0, 285 - margin - 2, 1 << 20), Qt::TextWordWrap,
                                           Memo1->toPlainText());
        height = std::max(kMemoHeight, need.height() + margin + 2);
        if (height > kMaxMemoHeight) {
            height = kMaxMemoHeight;
            ScrollBar = true;
        }
    }
    Memo1->setVerticalScrollBarPolicy(ScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Growth is counted from the designed height, not from the current one, so a repeated call
    // does not add up. A memo of 110 gives 32: the box becomes 149 high and the buttons move to y
    // 125.
    const int grow = height - kMemoHeight;
    setFixedSize(347, 117 + grow);
    m_bevel->setGeometry(3, 1, 341, 90 + grow);
    Memo1->setGeometry(52, 7, 285, height);
    for (QPushButton *b : {BtOk, BtJa, BtNein, BtAbbrechen})
        b->move(b->x(), 93 + grow);
}

// Escape and the window's close action arrive here. Ending with mrCancel instead of QDialog's own
// 0 gives callers one result for every way out without an answer.
void TErrorMessagebox::reject() { done(mrCancel); }

namespace {
int Run(TErrorMessagebox::TKind Kind, const QString &Title, const QString &Text)
{
    TErrorMessagebox box;
    box.Setup(Kind, Title, Text);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Must follow Setup, which settles the height. In an area of 1920 x 1040 at the origin, a
        // box of 347 x 117 lands at 959 - 173 = 786 and 519 - 58 = 461.
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec();
}
} // namespace

int MessageboxWarning(const QString &Title, const QString &Text)
{
    return Run(TErrorMessagebox::TKind::Warning, Title, Text);
}

int MessageboxQuestion(const QString &Title, const QString &Text)
{
    return Run(TErrorMessagebox::TKind::Question, Title, Text);
}
