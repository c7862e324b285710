/*
 * Shows a printer's stored report pages on screen, one at a time, while later pages may still be
 * generated. The window turns clicks and keys into page and zoom requests to the scroll box; the
 * box checks them, sizes the image and has it fetch the page from the printer. In the other
 * direction the printer's messages reach the box, which loads a page it was waiting for and lets
 * the window refresh its caption. The box and the image share the printer pointer, so attaching,
 * detaching and the printer's end must go through the box to keep both in step.
 */
#include "uVTRPreview.h"

#include "uEventClasses.h"
#include "uVTRPrinter.h"
#include "uWindowMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

// ---------------------------------------------------------------------------------------------
// Page image
// ---------------------------------------------------------------------------------------------

TVTRPreviewImage::TVTRPreviewImage(QWidget *Parent) : QWidget(Parent)
{
    resize(100, 50);
}

// The old page is dropped first, so without a printer or with page N not stored the image stays
// empty. The number is kept even then: RefreshShownPage uses it to fetch the page once it is
// finished.
void TVTRPreviewImage::ShowPage(int N)
{
    m_page.reset();
    m_pageNumber = N;
    if (m_printer)
        m_page = m_printer->GetPage(N);
    update();
}

void TVTRPreviewImage::paintEvent(QPaintEvent *)
{
    // With no page loaded not even the sheet or its frame is drawn; only the box's background
    // shows.
    if (!m_page)
        return;
    QPainter P(this);
    const int W = width(), H = height();
    // QRect built from two points includes both corners. The fill runs one pixel under the right
    // and lower frame lines, which are drawn over it later.
    P.fillRect(QRect(QPoint(1, 1), QPoint(W - 3, H - 3)), Qt::white);
    const QRect Box = m_page->boundingRect();
    // A page without any drawing has an empty bounding box, which would mean a division by zero
    // below. It still gets its white sheet, frame and shadow.
    if (Box.width() > 0 && Box.height() > 0) {
        // The scale and the recorded page's pen, brush and font must not reach the frame and
        // shadow, which are drawn in plain widget pixels after the restore.
        P.save();
        // The page is stretched over the whole image; playing a picture scales it from its own
        // resolution to the widget's, so that share is taken out again.
        const double Fx = double(logicalDpiX()) / m_page->logicalDpiX();
        const double Fy = double(logicalDpiY()) / m_page->logicalDpiY();
        // Set before the scaling, so the rectangle counts in widget pixels.
        P.setClipRect(rect());
        // A page records only the changes it makes to the painter's state; it is replayed from
        // the state it was recorded in, not from this widget's palette.
        P.setPen(QPen(Qt::black));
        P.setBrush(Qt::NoBrush);
        P.setFont(QFont());
        P.setBackground(Qt::white);
        // Example: a box 6000 units wide, an image of 750 pixels and Fx = 0.5 give a scale of
        // 0.25. Playing the picture multiplies by 0.5 again, so 6000 units end up as 6000 * 0.125
        // = 750 pixels.
        P.scale(W / double(Box.width()) / Fx, H / double(Box.height()) / Fy);
        P.drawPicture(0, 0, *m_page);
        P.restore();
    }
    P.setPen(Qt::black);
    // The first corner is repeated at the end to close the frame.
    const QPoint Path[] = {{0, 0}, {0, H - 3}, {W - 3, H - 3}, {W - 3, 0}, {0, 0}};
    P.drawPolyline(Path, 5);
    // The shadow is a two-pixel strip at the right and one at the bottom. Both begin at 2 instead
    // of 0, which makes the sheet look raised towards the upper left.
    P.fillRect(QRect(QPoint(W - 2, 2), QPoint(W, H)), Qt::black);
    P.fillRect(QRect(QPoint(2, H - 2), QPoint(W, H)), Qt::black);
}

// ---------------------------------------------------------------------------------------------
// Scroll box
// ---------------------------------------------------------------------------------------------

TVTRPreview::TVTRPreview(QWidget *Parent) : QScrollArea(Parent), m_image(new TVTRPreviewImage)
{
    resize(250, 250);
    setWidgetResizable(false);
    // An image smaller than the box sits in its middle; a larger one starts at 0, 0.
    setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the image, which was created without a parent.
    setWidget(m_image);
    setBackgroundRole(QPalette::Dark);
}

TVTRPreview::~TVTRPreview()
{
    // Without this the printer would keep a pointer to a freed preview.
    SetPrinter(nullptr);
}

// The old printer is released only if it still names this box as its preview; one that another box
// has taken over is left alone. Passing the printer already attached detaches and attaches it
// again. The view returns to page 1 in any case.
void TVTRPreview::SetPrinter(TVTRPrinter *Printer)
{
    if (m_printer && m_printer->AttachedPreview() == this) {
        TVTRPrinter *Old = m_printer;
        // Cleared before the printer is told, so a call coming back from it during the detaching
        // finds no printer here.
        m_printer = nullptr;
        Old->AttachPreview(nullptr);
        Old->SetShowingPreview(false);
    }
    m_printer = Printer;
    m_image->SetPrinter(Printer);
    if (Printer) {
        Printer->AttachPreview(this);
        Printer->SetShowingPreview(true);
    }
    m_pageNumber = 1;
    m_image->ShowPage(1);
    viewport()->update();
}

// Only the pointers are cleared, because the printer is being freed and must not be called any
// more. The page on view is the image's own picture and stays visible. A printer other than the
// attached one is ignored.
void TVTRPreview::PrinterGone(TVTRPrinter *Printer)
{
    if (m_printer != Printer)
        return;
    m_printer = nullptr;
    m_image->SetPrinter(nullptr);
}

int TVTRPreview::PageCount() const
{
    return m_printer ? m_printer->PageCount() : 0;
}

// Numbers outside 1 to the page count are ignored, so callers may pass the current page plus or
// minus one without a check: on page 1, going back asks for 0 and nothing happens.
void TVTRPreview::SetPageNumber(int N)
{
    if (N <= 0 || !m_printer || N > PageCount())
        return;
    // The same number passes when its page is not loaded yet, so asking again can still fetch it.
    if (N == m_image->PageNumber() && m_image->PageLoaded())
        return;
    m_image->ShowPage(N);
    m_pageNumber = N;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// A percentage outside 2 to 2000 leaves zoom and mode as they are. An accepted one switches to
// free zoom, which is why the two fit methods set their own mode after this call.
void TVTRPreview::SetZoom(int Percent)
{
    if (Percent < 2 || Percent > 2000)
        return;
    m_mode = zmFree;
    m_zoom = Percent;
    LayoutPage();
}

void TVTRPreview::LayoutPage()
{
    if (!m_printer)
        return;
    // The extra 4 pixels are what the image's border takes in each direction: one frame line on
    // either side and two pixels of shadow. A page of 800 device pixels at 50 percent gives about
    // 404.
    const int W = m_printer->SizeToDeviceX(m_printer->GetPageWidth() / 100.0 * m_zoom) + 4;
    const int H = m_printer->SizeToDeviceY(m_printer->GetPageLength() / 100.0 * m_zoom) + 4;
    m_image->resize(W, H);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    m_image->LaidOutZoom = m_zoom;
}

// Uses the smaller of the two ratios, so the whole page is visible, with 5 percent left as a
// margin. Example: a box of 570 x 665 and a page of 800 x 1100 give 68 and 57, so the zoom is 57.
void TVTRPreview::ZoomToFit()
{
    if (!m_printer)
        return;
    const int W = m_printer->SizeToDeviceX(m_printer->GetPageWidth());
    const int L = m_printer->SizeToDeviceY(m_printer->GetPageLength());
    // Both sizes are divisors below.
    if (W <= 0 || L <= 0)
        return;
    const int Z = std::min(int(std::lround(width() / double(W) * 95)),
                           int(std::lround(height() / double(L) * 95)));
    SetZoom(Z);
    m_mode = zmFitPage;
}

// Only the width counts here, with a margin of 10 percent: a box of 720 pixels and a page of 800
// give a zoom of 81. The height may then need scrolling.
void TVTRPreview::ZoomToWidth()
{
    if (!m_printer)
        return;
    const int W = m_printer->SizeToDeviceX(m_printer->GetPageWidth());
    if (W <= 0)
        return;
    SetZoom(int(std::lround(width() / double(W) * 90)));
    LayoutPage();
    m_mode = zmFitWidth;
}

// Does something only while the wanted page is missing, so a page on view is neither reloaded nor
// zoomed anew by later messages. When the missing page is finished, the zoom changes to the box's
// width, whatever it was before.
void TVTRPreview::RefreshShownPage()
{
    if (!m_printer || m_image->PageLoaded())
        return;
    if (m_printer->FinishedPages() >= m_image->PageNumber()) {
        ZoomToWidth();
        m_image->ShowPage(m_image->PageNumber());
    }
}

// Takes the two kinds of printer message, page finished and progress, and marks them handled even
// when no callback is set. Other window messages go on to the base class.
bool TVTRPreview::event(QEvent *Event)
{
    if (Event->type() == TWindowMessage::MessageEventType()) {
        auto *M = static_cast<TWindowMessage *>(Event);
        // The page number or progress value travels in the low 16 bits of WParam, so 65535 is the
        // largest that arrives unchanged.
        const int Low = int(M->WParam & 0xFFFF);
        if (M->Msg == VTRProgressMessage) {
            // Only the message for the current page can load it, while the callback below hears of
            // each page reported.
            if (Low == m_pageNumber)
                RefreshShownPage();
            if (OnPageAvailable)
                OnPageAvailable(*this, Low);
            M->Handled = true;
            return true;
        }
        if (M->Msg == VTRProgressMessage - 1) {
            if (OnProgressUpdate)
                OnProgressUpdate(*this, Low);
            M->Handled = true;
            return true;
        }
    }
    return QScrollArea::event(Event);
}

void TVTRPreview::resizeEvent(QResizeEvent *Event)
{
    // The fit methods measure the whole box and not its viewport, so a scroll bar that appears or
    // goes does not change the zoom. In free mode the percentage stays and the view returns to the
    // top left.
    QScrollArea::resizeEvent(Event);
    if (m_mode == zmFitPage)
        ZoomToFit();
    else if (m_mode == zmFitWidth)
        ZoomToWidth();
    else
        LayoutPage();
}

// ---------------------------------------------------------------------------------------------
// Preview window
// ---------------------------------------------------------------------------------------------

namespace {
QToolButton *FlatButton(QWidget *Parent, const QString &ToolTip, QStyle::StandardPixmap Icon)
{
    auto *B = new QToolButton(Parent);
    B->setAutoRaise(true);
    B->setToolTip(ToolTip);
    B->setIcon(Parent->style()->standardIcon(Icon));
    B->setFixedSize(26, 26);
    return B;
}

QToolButton *TextButton(QWidget *Parent, const QString &Text)
{
    auto *B = new QToolButton(Parent);
    B->setAutoRaise(true);
    B->setText(Text);
    B->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B->setMinimumWidth(74);
    return B;
}
} // namespace

// The order matters: controls first, then their connections and the page callback, then the event
// filters, which reach only children that already exist, and the printer last, so that its first
// messages find everything in place.
TVTRStandardPreview::TVTRStandardPreview(QWidget *Owner, TVTRPrinter *Printer)
    : QWidget(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_owner(Owner), m_preview(new TVTRPreview(this))
{
    // Closing frees the object, so it must be created with new and not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Druckvorschau"));
    resize(800, 700);

    auto *Panel1 = new QWidget(this);
    Panel1->setFixedHeight(37);
    auto *Tools = new QHBoxLayout(Panel1);
    Tools->setContentsMargins(4, 4, 4, 4);
    Tools->setSpacing(2);
    First = FlatButton(Panel1, QStringLiteral("Erste Seite"), QStyle::SP_MediaSkipBackward);
    Prior = FlatButton(Panel1, QStringLiteral("Vorherige Seite"), QStyle::SP_MediaSeekBackward);
    Panel3 = new QLabel(QStringLiteral("1"), Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(38, 21);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    Panel3->setBackgroundRole(QPalette::Base);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Next = FlatButton(Panel1, QStringLiteral("Nächste Seite"), QStyle::SP_MediaSeekForward);
    Last = FlatButton(Panel1, QStringLiteral("Letzte Seite"), QStyle::SP_MediaSkipForward);
    CBZoom = new QComboBox(Panel1);
    for (int Z : VTRPreviewZooms)
        CBZoom->addItem(QStringLiteral("%1%").arg(Z));
    CBZoom->setToolTip(QStringLiteral("Vergrößerung"));
    SpeedButton5 = TextButton(Panel1, QStringLiteral("Drucken"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton5->setToolTip(QStringLiteral("Alle Seiten drucken"));
    Button1 = TextButton(Panel1, QStringLiteral("Schließen"));
    Button1->setToolTip(QStringLiteral("Vorschau schließen"));
    Animate1 = new QProgressBar(Panel1);
    Animate1->setRange(0, 0); // runs without end: the busy sign
    Animate1->setTextVisible(false);
    Animate1->setFixedSize(80, 16);
    Animate1->setToolTip(QStringLiteral("Die Seiten werden erstellt ..."));
    // The casts give the list one element type; a mix of button and label pointers would not
    // compile.
    for (QWidget *W : {static_cast<QWidget *>(First), static_cast<QWidget *>(Prior),
                       static_cast<QWidget *>(Panel3), static_cast<QWidget *>(Next),
                       static_cast<QWidget *>(Last)})
        Tools->addWidget(W);
    Tools->addSpacing(4);
    Tools->addWidget(CBZoom);
    Tools->addStretch(1);
    Tools->addWidget(SpeedButton5);
    Tools->addWidget(Button1);
    Tools->addSpacing(8);
    Tools->addWidget(Animate1);
    Tools->addSpacing(185); // the right-hand spacer panel

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto *Main = new QVBoxLayout(this);
    Main->setContentsMargins(4, 4, 4, 4);
    Main->setSpacing(0);
    Main->addWidget(Panel1);
    Main->addWidget(m_preview, 1);
    Main->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(First->icon(), QStringLiteral("&Erste Seite"), this, &TVTRStandardPreview::FirstPageClick);
    PopupMenu1->addAction(Prior->icon(), QStringLiteral("&Vorherige Seite"), this, &TVTRStandardPreview::PrevPageClick);
    PopupMenu1->addAction(Next->icon(), QStringLiteral("&Nächste Seite"), this, &TVTRStandardPreview::NextPageClick);
    PopupMenu1->addAction(Last->icon(), QStringLiteral("&Letzte Seite"), this, &TVTRStandardPreview::LastPageClick);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("&Schließen"), this, &QWidget::close);
    // The signal connected next is sent only under this policy.
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PopupMenu1->popup(m_preview->mapToGlobal(P)); });

    connect(First, &QToolButton::clicked, this, &TVTRStandardPreview::FirstPageClick);
    connect(Prior, &QToolButton::clicked, this, &TVTRStandardPreview::PrevPageClick);
    connect(Next, &QToolButton::clicked, this, &TVTRStandardPreview::NextPageClick);
    connect(Last, &QToolButton::clicked, this, &TVTRStandardPreview::LastPageClick);
    // activated reports choices by the user only, so setting the index in code further down does
    // not touch the zoom.
    connect(CBZoom, &QComboBox::activated, this, &TVTRStandardPreview::CBZoomChange);
    connect(SpeedButton5, &QToolButton::clicked, this, &TVTRStandardPreview::PrintClick);
    connect(Button1, &QToolButton::clicked, this, &QWidget::close);

    // The page count in the caption follows the pages as they are finished.
    m_preview->OnPageAvailable = [this](TVTRPreview &, int) { UpdateCaption(); };

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &TVTRStandardPreview::Timer1Timer);

    // FormCreate
    if (QWidget *MainWindow = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
        setWindowIcon(MainWindow->windowIcon());
    CBZoom->setCurrentIndex(3); // "100%"; the zoom itself stays as it is

    // The window sees the keys and the wheel before its controls.
    for (QWidget *W : findChildren<QWidget *>())
        W->installEventFilter(this);
    // The wheel branch of eventFilter compares with this viewport. Installing the same filter
    // twice on an object does not make it run twice.
    m_preview->viewport()->installEventFilter(this);

    // Handling waiting events can run other code, which may even free the owner; m_owner is a
    // QPointer and is then null.
    QCoreApplication::processEvents();
    if (m_owner)
        m_owner->setEnabled(true);
    m_preview->SetPrinter(Printer);
    if (Printer && !Printer->Title.trimmed().isEmpty())
        setWindowTitle(Printer->Title);
    Timer1->start();
}

// The child's own destructor would detach too, but only after this window's part is destroyed,
// when OnPageAvailable would still point to it.
TVTRStandardPreview::~TVTRStandardPreview()
{
    // Detaching cancels a generation still running and ends the report's preview loop.
    m_preview->SetPrinter(nullptr);
}

// If page 1 is not stored yet, the request is ignored and the box loads the page when its message
// arrives.
void TVTRStandardPreview::ShowFirstPage()
{
    show();
    m_preview->SetPageNumber(1);
    UpdateCaption();
}

TVTRPrinter *TVTRStandardPreview::Device() const
{
    return m_preview->Printer();
}

// Replaces the title set by the constructor. On page 3 of 3 Next and Last are off; when page 4
// arrives, the page callback comes here again and turns them on. With no count yet they stay on,
// and SetPageNumber ignores clicks that lead nowhere.
void TVTRStandardPreview::UpdateCaption()
{
    const int N = m_preview->PageNumber();
    const int Count = Device() ? Device()->PageCount() : 0;
    Panel3->setText(QString::number(N));
    if (Count > 0) {
        setWindowTitle(QStringLiteral("Druckvorschau der Seite %1 von %2").arg(N).arg(Count));
        Next->setEnabled(N < Count);
        Last->setEnabled(N < Count);
    } else {
        setWindowTitle(QStringLiteral("Druckvorschau der Seite %1").arg(N));
        Next->setEnabled(true);
        Last->setEnabled(true);
    }
}

void TVTRStandardPreview::FirstPageClick()
{
    m_preview->SetPageNumber(1);
    UpdateCaption();
}

void TVTRStandardPreview::PrevPageClick()
{
    m_preview->SetPageNumber(m_preview->PageNumber() - 1);
    UpdateCaption();
}

void TVTRStandardPreview::NextPageClick()
{
    m_preview->SetPageNumber(m_preview->PageNumber() + 1);
    UpdateCaption();
}

void TVTRStandardPreview::LastPageClick()
{
    // This is the last page counted so far; more may follow while the report is being generated.
    if (TVTRPrinter *P = Device())
        m_preview->SetPageNumber(P->PageCount());
    UpdateCaption();
}

void TVTRStandardPreview::CBZoomChange(int Index)
{
    // The list was filled from the same table in the same order, so its index is the table's
    // index.
    if (Index >= 0 && Index < int(std::size(VTRPreviewZooms)))
        m_preview->SetZoom(VTRPreviewZooms[Index]);
}

// Prints in one of three ways: stored pages into a PDF file, a list by running its reports again,
// or stored pages to the printer. The PDF test comes first, so a list bound for PDF uses its
// stored pages as well. An empty Error at the end counts as success.
void TVTRStandardPreview::PrintClick()
{
    TVTRPrinter *P = Device();
    if (!P)
        return;
    // Read before printing, because it also decides at the end whether the window closes.
    const bool List = P->CanReprint();
    QString Error;
    if (VTRPrintsToPdf(P->JobPrinterIndex)) {
        // Without a printer of the system, or with the PDF file chosen as printer, the pages go
        // into a PDF file, as the print dialog offers it.
        if (P->Status() != TVTRPrinter::psFinished) {
            Error = QStringLiteral("Die Seiten werden noch erstellt. Bitte warten Sie, bis die Vorschau vollständig ist.");
        } else {
            // The document's own name when it has one (a project's pages under the project's
            // name), else the title without the characters a file name cannot hold.
            QString Name = P->DocumentName.trimmed();
            if (Name.isEmpty()) {
                Name = P->Title.trimmed();
                Name.remove(QRegularExpression(QStringLiteral("[\\/:*?\"<>|()]")));
                Name = Name.trimmed().isEmpty() ? QStringLiteral("Ausdruck") : Name.trimmed();
            }
            const QString File = VTRChoosePdfFile(this, Name + QStringLiteral(".pdf"));
            // Without a file name the click ends quietly and the window stays open, for a list
            // too.
            if (File.isEmpty())
                return;
            TVTRPdfDevice Pdf(File);
            if (!P->PrintStoredPages(&Pdf))
                Error = P->ErrorText();
        }
    } else if (List) {
        Error = P->Reprint().join(QLatin1Char('\n'));
    } else if (!P->PrintStoredPages()) {
        Error = P->ErrorText();
    }
    if (!Error.isEmpty()) {
        StdMeldung()->ShowHinweis(QStringLiteral("Drucken"), QStringLiteral("Der Ausdruck ist fehlgeschlagen."),
                                  Error, QString(), smfOk);
        // After a failure the window stays, so printing can be tried again.
        return;
    }
    // A list prints every report anew and the window goes; a single report stays on view.
    if (List)
        close();
}

// Hides the busy sign three seconds after the window was built, if the printer is showing its
// preview. Exceptions are caught here because they must not pass through Qt's event loop.
void TVTRStandardPreview::Timer1Timer()
{
    try {
        if (Device() && Device()->ShowingPreview()) {
            Timer1->stop();
            Animate1->hide();
            UpdateCaption();
        }
    } catch (const std::exception &E) {
        Timer1->stop();
        EventHandler()->HandleException(&E, nullptr, 3, QStringLiteral("TVTRStandardPreview.Timer1Timer"));
    }
}

// Returns true for a key it has used up. Only the Page keys look at modifiers: Ctrl alone jumps to
// the first or last page, while Ctrl with Shift or Alt moves by one page, as no modifier does.
bool TVTRStandardPreview::HandleKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    const bool CtrlOnly = (Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                          == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_PageUp:
        CtrlOnly ? FirstPageClick() : PrevPageClick();
        return true;
    case Qt::Key_PageDown:
        CtrlOnly ? LastPageClick() : NextPageClick();
        return true;
    case Qt::Key_End:
        LastPageClick();
        return true;
    case Qt::Key_Home:
        FirstPageClick();
        return true;
    default:
        return false;
    }
}

// Returning true keeps the event from the control, so Page Up on the closed zoom box turns the
// page and does not change the zoom.
bool TVTRStandardPreview::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto *K = static_cast<QKeyEvent *>(Event);
        // The open zoom list keeps its own keys.
        if (!(Watched == CBZoom && CBZoom->view()->isVisible())
            && HandleKey(K->key(), K->modifiers()))
            return true;
    } else if (Event->type() == QEvent::Wheel && Watched == m_preview->viewport()) {
        auto *W = static_cast<QWheelEvent *>(Event);
        QScrollBar *V = m_preview->verticalScrollBar();
        // Each wheel event moves the bar by 6, whatever the size of its delta; the bar itself
        // keeps the value within its range.
        V->setValue(V->value() + (W->angleDelta().y() < 0 ? 6 : -6));
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TVTRStandardPreview::closeEvent(QCloseEvent *Event)
{
    if (m_owner)
        m_owner->setEnabled(true);
    QWidget::closeEvent(Event);
}

void VTRClosePreviews()
{
    // Collected before the first close, because closing changes the set of open windows and may
    // free others on the list. Their QPointers are then null and are skipped.
    QList<QPointer<TVTRStandardPreview>> Open;
    for (QWidget *W : QApplication::topLevelWidgets())
        if (auto *P = dynamic_cast<TVTRStandardPreview *>(W))
            Open.append(P);
    for (const QPointer<TVTRStandardPreview> &P : Open)
        if (P)
            P->close();
}

// ---------------------------------------------------------------------------------------------
// The printer's preview
// ---------------------------------------------------------------------------------------------

void TVTRPrinter::Preview(QWidget *Form)
{
    // A handler replaces the preview window entirely.
    if (PreviewHandler) {
        PreviewHandler();
        return;
    }
    // No pointer is kept, as the window frees itself on closing. The call returns while it is
    // still open.
    auto *W = new TVTRStandardPreview(Form, this);
    W->ShowFirstPage();
}
