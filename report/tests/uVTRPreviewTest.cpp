// The preview window over the page store, driven as a user drives it: pages arriving while they
// are generated, navigation by buttons and keys, zoom, print and close.

#include "uVTRPreview.h"

#include "uVTRPrinter.h"
#include "uVTRPrinterList.h"

#include "uStdMeldungRecorder.h"

#include "FileDialogAnswer.h"
#include "PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A printer of the system by its name.
TPrinterEntry Drucker(const QString &Name)
{
    TPrinterEntry E;
    E.Name = Name;
    return E;
}

// Draws a page whose number can be seen: a big digit and a bar whose length grows with it.
void DrawPage(TVTRPrinter &P, int N)
{
    QPainter *C = P.GetCanvas();
    ASSERT_NE(C, nullptr);
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(40);
    C->setFont(F);
    C->setPen(Qt::black);
    C->drawText(QRect(P.SizeToDeviceX(200), P.SizeToDeviceY(200), P.SizeToDeviceX(1700), P.SizeToDeviceY(200)),
                Qt::AlignLeft, QStringLiteral("Seite %1").arg(N));
    C->fillRect(QRect(P.SizeToDeviceX(200), P.SizeToDeviceY(500), P.SizeToDeviceX(300 * N), 30), Qt::darkBlue);
}

// A finished page store of Count pages.
void Generate(TVTRPrinter &P, int Count)
{
    P.SetDestination(TVTRPrinter::dsPageStore);
    ASSERT_TRUE(P.BeginDoc());
    for (int N = 1; N <= Count; ++N) {
        ASSERT_TRUE(P.NewPage());
        DrawPage(P, N);
    }
    P.EndDoc();
}

void Settle()
{
    for (int I = 0; I < 5; ++I)
        QCoreApplication::processEvents();
}

// Answers the next file dialog with File, as a user types the name and presses Save; notes the
// dialog's title.
void AnswerFileDialog(const QString &File, QString *Title, int Tries = 1000)
{
    QTimer::singleShot(10, [File, Title, Tries] {
        auto *D = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!D) {
            if (Tries > 0)
                AnswerFileDialog(File, Title, Tries - 1);
            return;
        }
        *Title = D->windowTitle();
        AcceptFileDialogWith(D, File);
    });
}

class PreviewWindow : public ::testing::Test
{
protected:
    void SetUp() override { Printer.SetPaperSize(A4); }
    // The window frees itself on close; the pointer follows it.
    TVTRStandardPreview *Open()
    {
        Window = new TVTRStandardPreview(nullptr, &Printer);
        Window->ShowFirstPage();
        Settle();
        return Window;
    }
    void TearDown() override
    {
        if (Window)
            delete Window.data();
    }
    TVTRPrinter Printer;
    QPointer<TVTRStandardPreview> Window;
};

TEST_F(PreviewWindow, ShowsPagesAsTheyAreFinished)
{
    TVTRStandardPreview *W = Open();
    TVTRPreview *Box = W->Preview();
    EXPECT_TRUE(Printer.ShowingPreview());
    EXPECT_FALSE(Box->Image()->PageLoaded());
    EXPECT_EQ(W->CBZoom->currentText(), QStringLiteral("100%"));

    ASSERT_TRUE(Printer.BeginDoc());
    ASSERT_TRUE(Printer.NewPage());
    DrawPage(Printer, 1);
    Settle();
    // Page 1 is begun, not finished: nothing to show yet.
    EXPECT_FALSE(Box->Image()->PageLoaded());

    ASSERT_TRUE(Printer.NewPage()); // finishes page 1
    DrawPage(Printer, 2);
    Settle();
    ASSERT_TRUE(Box->Image()->PageLoaded());
    // Shown fitted to 90 % of the window width.
    const int W100 = Printer.SizeToDeviceX(Printer.GetPageWidth());
    EXPECT_EQ(Box->Zoom(), int(std::lround(Box->width() / double(W100) * 90)));
    EXPECT_EQ(Box->ZoomMode(), TVTRPreview::zmFitWidth);
    // The combo still says 100 %.
    EXPECT_EQ(W->CBZoom->currentText(), QStringLiteral("100%"));
    // Two pages begun so far.
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Druckvorschau der Seite 1 von 2"));

    Printer.EndDoc();
    Settle();
    QTest::mouseClick(W->Next, Qt::LeftButton);
    EXPECT_EQ(Box->PageNumber(), 2);
    EXPECT_TRUE(Box->Image()->PageLoaded());
}

TEST_F(PreviewWindow, NavigatesByButtonsAndKeys)
{
    Generate(Printer, 3);
    TVTRStandardPreview *W = Open();
    TVTRPreview *Box = W->Preview();
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Druckvorschau der Seite 1 von 3"));
    EXPECT_EQ(W->Panel3->text(), QStringLiteral("1"));

    struct Step
    {
        const char *What;
        std::function<void()> Do;
        int Page;
    };
    const Step Steps[] = {
        {"Nächste", [&] { QTest::mouseClick(W->Next, Qt::LeftButton); }, 2},
        {"Letzte", [&] { QTest::mouseClick(W->Last, Qt::LeftButton); }, 3},
        {"Bild ab am Ende", [&] { QTest::keyClick(Box, Qt::Key_PageDown); }, 3},
        {"Bild auf", [&] { QTest::keyClick(Box, Qt::Key_PageUp); }, 2},
        {"Pos1", [&] { QTest::keyClick(Box, Qt::Key_Home); }, 1},
        {"Vorherige am Anfang", [&] { QTest::mouseClick(W->Prior, Qt::LeftButton); }, 1},
        {"Strg+Bild ab", [&] { QTest::keyClick(W->CBZoom, Qt::Key_PageDown, Qt::ControlModifier); }, 3},
        {"Strg+Bild auf", [&] { QTest::keyClick(Box, Qt::Key_PageUp, Qt::ControlModifier); }, 1},
        {"Ende", [&] { QTest::keyClick(Box, Qt::Key_End); }, 3},
        {"Erste", [&] { QTest::mouseClick(W->First, Qt::LeftButton); }, 1},
    };
    for (const Step &S : Steps) {
        S.Do();
        EXPECT_EQ(Box->PageNumber(), S.Page) << S.What;
        EXPECT_EQ(W->Panel3->text(), QString::number(S.Page)) << S.What;
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Druckvorschau der Seite %1 von 3").arg(S.Page)) << S.What;
        // On the last page the forward buttons are off.
        EXPECT_EQ(W->Next->isEnabled(), S.Page < 3) << S.What;
        EXPECT_EQ(W->Last->isEnabled(), S.Page < 3) << S.What;
    }
}

TEST_F(PreviewWindow, ZoomsByTheChoiceAndKeepsItsBounds)
{
    Generate(Printer, 1);
    TVTRStandardPreview *W = Open();
    TVTRPreview *Box = W->Preview();
    const int Full = Printer.SizeToDeviceX(Printer.GetPageWidth());
    for (int I = 0; I < W->CBZoom->count(); ++I) {
        W->CBZoom->setCurrentIndex(I);
        emit W->CBZoom->activated(I);
        EXPECT_EQ(Box->Zoom(), VTRPreviewZooms[I]);
        EXPECT_EQ(Box->ZoomMode(), TVTRPreview::zmFree);
        EXPECT_EQ(Box->Image()->width(), Printer.SizeToDeviceX(Printer.GetPageWidth() / 100.0 * VTRPreviewZooms[I]) + 4);
    }
    struct Case
    {
        int Asked, Kept;
    };
    for (const Case &C : {Case{1, 150}, Case{2001, 150}, Case{2, 2}, Case{2000, 2000}}) {
        Box->SetZoom(C.Asked);
        EXPECT_EQ(Box->Zoom(), C.Kept) << C.Asked;
    }
    Box->ZoomToFit();
    EXPECT_EQ(Box->ZoomMode(), TVTRPreview::zmFitPage);
    const int L = Printer.SizeToDeviceY(Printer.GetPageLength());
    EXPECT_EQ(Box->Zoom(), std::min(int(std::lround(Box->width() / double(Full) * 95)),
                                    int(std::lround(Box->height() / double(L) * 95))));
    // A resize keeps fitting the page.
    W->resize(600, 900);
    Settle();
    EXPECT_EQ(Box->ZoomMode(), TVTRPreview::zmFitPage);
    EXPECT_EQ(Box->Zoom(), std::min(int(std::lround(Box->width() / double(Full) * 95)),
                                    int(std::lround(Box->height() / double(L) * 95))));
}

TEST_F(PreviewWindow, TheBusySignStopsAtTheFirstTimerTick)
{
    Generate(Printer, 2);
    TVTRStandardPreview *W = Open();
    EXPECT_TRUE(W->Timer1->isSingleShot());
    EXPECT_EQ(W->Timer1->interval(), 3000);
    EXPECT_FALSE(W->Animate1->isHidden());
    W->Timer1Timer();
    EXPECT_TRUE(W->Animate1->isHidden());
    EXPECT_FALSE(W->Timer1->isActive());
}

TEST_F(PreviewWindow, PrintingAReportListClosesTheWindowASingleReportKeepsIt)
{
    // A printer in the system: the preview prints on it (no PDF file is asked for).
    SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{Drucker(QStringLiteral("Büro"))}));
    Generate(Printer, 1);
    int Printed = 0, Reprinted = 0;
    Printer.OnPrint = [&] {
        ++Printed;
        return QString();
    };
    TVTRStandardPreview *W = Open();
    QTest::mouseClick(W->SpeedButton5, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Printed, 1);
    ASSERT_FALSE(Window.isNull());

    QObject Report;
    Printer.ReprintReports = {&Report};
    Printer.OnReprint = [&] {
        ++Reprinted;
        return QStringList();
    };
    QTest::mouseClick(W->SpeedButton5, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_EQ(Reprinted, 1);
    EXPECT_TRUE(Window.isNull());
    SetSystemPrinters(nullptr);
}

TEST_F(PreviewWindow, ClosingDuringGenerationCancelsIt)
{
    int AfterPreview = 0;
    Printer.AfterPreview = [&] { ++AfterPreview; };
    TVTRStandardPreview *W = Open();
    ASSERT_TRUE(Printer.BeginDoc());
    ASSERT_TRUE(Printer.NewPage());
    QTest::mouseClick(W->Button1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
    EXPECT_TRUE(Printer.Cancelled());
    EXPECT_FALSE(Printer.ShowingPreview());
    EXPECT_EQ(AfterPreview, 1);
    Printer.AbortDoc();
}

TEST_F(PreviewWindow, PaintsThePageAsASheetWithFrameAndShadow)
{
    Generate(Printer, 3);
    TVTRStandardPreview *W = Open();
    W->Preview()->ZoomToWidth();
    QTest::mouseClick(W->Next, Qt::LeftButton);
    Settle();
    const QImage Shot = W->grab().toImage();
    // The picture to look at goes into the test's own folder.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(Shot.save(Dir.filePath(QStringLiteral("preview.png"))));
    const QImage Page = W->Preview()->Image()->grab().toImage();
    const int Wd = Page.width(), H = Page.height();
    ASSERT_GT(Wd, 100);
    // Frame line on the left, white sheet inside, black shadow at the right and the bottom.
    EXPECT_EQ(QColor(Page.pixel(0, H / 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(Page.pixel(Wd / 2, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(Page.pixel(Wd - 1, H / 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(Page.pixel(Wd / 2, H - 1)), QColor(Qt::black));
    // The bar of page 2 (600 tenths of a millimetre long) is on the sheet, scaled to the image.
    const double Scale = (Wd - 4) / double(Printer.GetPageWidth());
    const int Y = int((500 + 10) * (H - 4) / double(Printer.GetPageLength()));
    EXPECT_EQ(QColor(Page.pixel(int(200 * Scale) + 3, Y)), QColor(Qt::darkBlue));
    EXPECT_EQ(QColor(Page.pixel(int(750 * Scale) + 3, Y)), QColor(Qt::darkBlue));
    EXPECT_NE(QColor(Page.pixel(int(1000 * Scale) + 3, Y)), QColor(Qt::darkBlue));
    // The page's black text shows on the sheet whatever the colours of the box around it.
    int Dark = 0;
    for (int Py = int(200 * Scale); Py < int(400 * Scale); ++Py)
        for (int Px = int(200 * Scale); Px < int(1000 * Scale); ++Px)
            Dark += qGray(Page.pixel(Px, Py)) < 100;
    EXPECT_GT(Dark, 200);
}

// Without a printer in the system "Drucken" writes the pages on view into a PDF file, as the print
// dialog's "PDF-Datei" does, instead of printing nothing and saying nothing; a single report's
// window stays open.
TEST_F(PreviewWindow, WithoutAPrinterPrintWritesTheShownPagesIntoAPdfFile)
{
    if (!PdfTextTool::Available())
        GTEST_SKIP() << "pdftotext fehlt";
    SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{}));
    TStdMeldungRecorder Meldungen;
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    Generate(Printer, 2);
    int Printed = 0;
    Printer.OnPrint = [&] {
        ++Printed;
        return QString();
    };
    TVTRStandardPreview *W = Open();
    QString Title;
    AnswerFileDialog(Dir.filePath(QStringLiteral("vorschau.pdf")), &Title);
    QTest::mouseClick(W->SpeedButton5, Qt::LeftButton);
    Settle();
    SetSystemPrinters(nullptr);
    EXPECT_EQ(Title, QStringLiteral("PDF-Datei speichern unter"));
    EXPECT_EQ(Printed, 0);
    EXPECT_EQ(Meldungen.Count(), 0);
    const QStringList Pages = PdfTextTool::Read(Dir.filePath(QStringLiteral("vorschau.pdf")))
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(Pages.size(), 2);
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Seite 1"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Seite 2"))) << Pages[1].toStdString();
    EXPECT_FALSE(Window.isNull());
}

// The program quits with a preview open: the device goes before the window. The window then
// shows what it has and asks the gone device nothing (its timer, caption, navigation and print).
TEST(PreviewWindowDevice, TheWindowForgetsADeviceThatIsGone)
{
    auto Device = std::make_unique<TVTRPrinter>();
    Device->SetPaperSize(A4);
    Generate(*Device, 3);
    QPointer<TVTRStandardPreview> W = new TVTRStandardPreview(nullptr, Device.get());
    W->ShowFirstPage();
    Settle();
    Device.reset();
    W->Timer1Timer();
    W->LastPageClick();
    W->PrintClick();
    W->UpdateCaption();
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Druckvorschau der Seite 1"));
    EXPECT_EQ(W->Preview()->Printer(), nullptr);
    delete W.data();
}

} // namespace
