// Printer abstraction: conversion into device pixels, page geometry after orientation, the
// print range, the job's states, progress to an attached preview, and the PDF and image devices.

#include "uVTRPrinter.h"

#include "uVTRRep.h"
#include "uWindowMessages.h"

#include "PdfText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Draws a page that shows its number: a black bar of 10 mm per page number at the top left.
void DrawPage(TVTRPrinter &P, int Number)
{
    QPainter *C = P.GetCanvas();
    // ASSERT_NE returns only from this helper, so after a failure here the calling test still runs
    // its remaining lines.
    ASSERT_NE(C, nullptr);
    // Positions and sizes are in 0.1 mm. On page 3 the bar is 300 units wide, which at 50 dpi
    // gives 300 * 50 / 254, about 59 pixels, so probing one pixel tells the pages apart.
    C->fillRect(QRect(P.PosToDeviceX(0), P.PosToDeviceY(0), P.SizeToDeviceX(100 * Number),
                      P.SizeToDeviceY(100)),
                Qt::black);
    C->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    C->drawText(P.PosToDeviceX(200), P.PosToDeviceY(400), QStringLiteral("Seite %1 von Ombrix").arg(Number));
}

// Runs a complete job. Destination, device, orientation and print range must be set before the
// call. NewPage comes before each drawing because it opens the page that the canvas draws on, and
// EndDoc completes the last one.
void Generate(TVTRPrinter &P, int Pages)
{
    ASSERT_TRUE(P.BeginDoc()) << P.ErrorText().toStdString();
    for (int i = 1; i <= Pages; ++i) {
        ASSERT_TRUE(P.NewPage());
        DrawPage(P, i);
    }
    P.EndDoc();
}

TEST(VTRPrinter, ConvertsPositionsOnScreenAndOnAPrinterWithOffsets)
{
    TVTRPrinter Screen;
    ASSERT_TRUE(Screen.BeginDoc());
    const double Ppi = VTRScreenPixelsPerInch();
    EXPECT_DOUBLE_EQ(Screen.FactorX(), Ppi / 254.0);
    EXPECT_EQ(Screen.PosToDeviceX(100), int(std::nearbyint(100 * Ppi / 254.0)));
    // The literal holds only at 96 pixels per inch: 100 * 96 / 254 = 37.8, rounded to 38. Other
    // screens are covered by the formula above.
    if (Ppi == 96.0) {
        EXPECT_EQ(Screen.PosToDeviceX(100), 38);
    }
    Screen.EndDoc();

    // 600 pixels per inch, drawing area starting 4.2 mm from the left paper edge.
    TVTRImageDevice Device(600, 42, 0);
    // The device is declared before the printer and so destroyed after it, which keeps the pointer
    // given to SetOutputDevice valid for the printer's whole life.
    TVTRPrinter Printer;
    Printer.SetDestination(TVTRPrinter::dsPrinter);
    Printer.SetOutputDevice(&Device);
    ASSERT_TRUE(Printer.BeginDoc());
    EXPECT_EQ(Printer.OffsetLeft(), 42);
    EXPECT_EQ(Printer.PosToDeviceX(200), 373);       // round((200 - 42) * 600 / 254)
    EXPECT_EQ(Printer.PosToDeviceY(200), 472);       // round(200 * 600 / 254)
    // A size ignores the offset: 254 units are exactly one inch, so 600 pixels. Subtracting the 42
    // as for a position would give 501.
    EXPECT_EQ(Printer.SizeToDeviceX(254), 600);
    Printer.EndDoc();
}

TEST(VTRPrinter, RoundsHalvesToEven)
{
    TVTRImageDevice Device(254); // one pixel per 0.1 mm
    TVTRPrinter P;
    P.SetDestination(TVTRPrinter::dsPrinter);
    P.SetOutputDevice(&Device);
    ASSERT_TRUE(P.BeginDoc());
    // At one pixel per unit the halves reach the rounding unchanged. Rounding away from zero would
    // give 3 here and -1 for the -0.5 below; 3.5 gives 4 either way.
    EXPECT_EQ(P.SizeToDeviceX(2.5), 2);
    EXPECT_EQ(P.SizeToDeviceX(3.5), 4);
    EXPECT_EQ(P.PosToDeviceY(-0.5), 0);
    P.EndDoc();
}

TEST(VTRPrinter, GivesPageGeometryAfterOrientation)
{
    TVTRPrinter P;
    // S is a reference to the printer's own settings, so it shows what the setters called on P
    // change later.
    TPrinterSettings &S = P.Settings();
    EXPECT_EQ(S.PaperSize, A4);
    EXPECT_EQ(P.GetPageWidth(), 2100);
    EXPECT_EQ(P.GetPageLength(), 2970);
    ASSERT_TRUE(P.SetOrientation(poLandscape));
    EXPECT_EQ(P.GetPageWidth(), 2970);
    EXPECT_EQ(P.GetPageLength(), 2100);

    // Width and length are taken only for Custom.
    EXPECT_FALSE(P.SetPaperWidth(1000));
    ASSERT_TRUE(P.SetPaperSize(Custom));
    ASSERT_TRUE(P.SetPaperWidth(1000));
    ASSERT_TRUE(P.SetPaperLength(500));
    // Landscape is still set from above, so the custom 1000 by 500 is reported swapped. The stored
    // values stay as they were, and portrait brings the 1000 back as width.
    EXPECT_EQ(P.GetPageWidth(), 500);
    EXPECT_EQ(P.GetPageLength(), 1000);
    P.SetOrientation(poPortrait);
    EXPECT_EQ(P.GetPageWidth(), 1000);

    // Standard sizes come from the paper table in 0.1 mm.
    P.SetPaperSize(Env9);
    EXPECT_EQ(S.GetPaperWidth(), 984);
    EXPECT_EQ(S.GetPaperLength(), 2254);
    P.SetPaperSize(Letter);
    EXPECT_EQ(S.GetPaperWidth(), 2159);
    // A refused size leaves the previous one in force.
    EXPECT_FALSE(P.SetPaperSize(28));
    EXPECT_EQ(S.PaperSize, Letter);
    EXPECT_FALSE(P.SetOutputBin(0)); // no trays known
}

TEST(VTRPrinter, MapsPaperCodes)
{
    EXPECT_EQ(VTRWindowsPaperCode(Custom), 256);
    EXPECT_EQ(VTRWindowsPaperCode(A4), 9);
    EXPECT_EQ(VTRPaperSizeFromQt(QPageSize::A4), int(A4));
    EXPECT_EQ(VTRPaperSizeFromQt(QPageSize::Letter), int(Letter));
    // Qt has A0, but the mapping answers 0 for it, so 0 must not be taken for a matched paper
    // size.
    EXPECT_EQ(VTRPaperSizeFromQt(QPageSize::A0), 0);
    EXPECT_EQ(VTRQtPageSizeId(A5), int(QPageSize::A5));
}

TEST(VTRPrinter, PrintsOnlyThePagesOfThePrintRange)
{
    TVTRImageDevice Device(50);
    TVTRPrinter P;
    P.SetDestination(TVTRPrinter::dsPrinter);
    P.SetOutputDevice(&Device);
    P.FirstPage = 2;
    P.LastPage = 3;
    int Printed = 0;
    // Called once for the job, not once per page.
    P.AfterPrint = [&] { ++Printed; };
    Generate(P, 5);
    EXPECT_EQ(P.Status(), TVTRPrinter::psFinished);
    // The range limits what reaches the device, not what is generated: all five pages are counted,
    // two become images.
    EXPECT_EQ(P.PageCount(), 5);
    EXPECT_EQ(Printed, 1);
    ASSERT_EQ(Device.Images().size(), 2u);
    // The bars of pages 2 and 3: 20 mm and 30 mm long (about 39 and 59 pixels at 50 dpi).
    const QImage &Second = Device.Images()[0];
    const QImage &Third = Device.Images()[1];
    // Image 0 is page 2, whose bar ends at 200 * 50 / 254, about 39 pixels: 35 lies inside it, 45
    // outside.
    EXPECT_EQ(Second.pixelColor(35, 5), QColor(Qt::black));
    EXPECT_EQ(Second.pixelColor(45, 5), QColor(Qt::white));
    EXPECT_EQ(Third.pixelColor(55, 5), QColor(Qt::black));
    EXPECT_EQ(Second.width(), 413); // 210 mm at 50 dpi
}

TEST(VTRPrinter, KeepsPagesInTheStoreAndHandsThemOutByNumber)
{
    TVTRPrinter P;
    EXPECT_FALSE(P.GetPage(1)); // nothing before a job
    ASSERT_TRUE(P.BeginDoc());
    ASSERT_TRUE(P.NewPage());
    DrawPage(P, 1);
    ASSERT_TRUE(P.NewPage());
    // While generating, the finished page is there, the open one not yet.
    EXPECT_TRUE(P.GetPage(1));
    EXPECT_FALSE(P.GetPage(2));
    DrawPage(P, 2);
    // Opening page 3 completes page 2; EndDoc does the same for page 3, which no further NewPage
    // follows.
    ASSERT_TRUE(P.NewPage());
    DrawPage(P, 3);
    P.EndDoc();
    EXPECT_EQ(P.FinishedPages(), 3);
    EXPECT_FALSE(P.GetPage(0));
    EXPECT_FALSE(P.GetPage(4));
    const auto Page = P.GetPage(2);
    ASSERT_TRUE(Page);
    // The stored picture spans the whole paper width of 210 mm, not just the area drawn on.
    EXPECT_EQ(Page->boundingRect().width(), P.SizeToDeviceX(2100));

    // Replayed onto images: one image per stored page.
    TVTRImageDevice Device(50);
    P.SetOutputDevice(&Device);
    ASSERT_TRUE(P.PrintStoredPages());
    ASSERT_EQ(Device.Images().size(), 3u);
    EXPECT_EQ(Device.Images()[2].pixelColor(55, 5), QColor(Qt::black));
    // Shows that replaying rescales to the device: at 50 dpi the bar of page 1 ends near pixel 20,
    // while at a screen's 96 it would reach 38 and cover this pixel.
    EXPECT_EQ(Device.Images()[0].pixelColor(35, 5), QColor(Qt::white));

    P.Cleanup();
    EXPECT_EQ(P.Status(), TVTRPrinter::psReady);
    EXPECT_FALSE(P.GetPage(1));
}

TEST(VTRPrinter, RefusesCallsOutsideAJob)
{
    TVTRPrinter P;
    EXPECT_FALSE(P.NewPage());
    EXPECT_EQ(P.ErrorText(), QStringLiteral("Illegal call to NewPage"));
    ASSERT_TRUE(P.BeginDoc());
    // The refused second start leaves the running job busy, so it can still be ended normally.
    EXPECT_FALSE(P.BeginDoc());
    EXPECT_EQ(P.ErrorText(), TVTRPrinter::NotReadyMessage());
    EXPECT_EQ(P.Status(), TVTRPrinter::psBusy);
    P.EndDoc();
    EXPECT_FALSE(P.NewPage());
    // Cleanup takes the finished job back to ready, where BeginDoc is accepted again.
    P.Cleanup();
    EXPECT_TRUE(P.BeginDoc());
}

// Plays the preview window: it overrides event() to collect the page numbers carried by progress
// messages.
class TProgressReceiver : public QObject
{
public:
    QList<qint64> Counts;
    bool event(QEvent *E) override
    {
        if (E->type() == TWindowMessage::MessageEventType()) {
            auto *M = static_cast<TWindowMessage *>(E);
            if (M->Msg == VTRProgressMessage)
                Counts << M->WParam;
            // Window messages with another number are consumed too, without being counted.
            return true;
        }
        return QObject::event(E);
    }
};

TEST(VTRPrinter, PostsProgressToThePreviewAndCancelsWhenItCloses)
{
    TProgressReceiver Preview;
    TVTRPrinter P;
    P.AttachPreview(&Preview);
    int Closed = 0;
    P.AfterPreview = [&] { ++Closed; };
    P.SetShowingPreview(true);
    ASSERT_TRUE(P.BeginDoc());
    P.NewPage();
    P.NewPage();
    P.NewPage();
    // Progress is posted, not delivered directly, so Counts stays empty until the event loop runs.
    // Three NewPage calls yield only 1 and 2 because page 3 is still open.
    QCoreApplication::processEvents();
    EXPECT_EQ(Preview.Counts, (QList<qint64>{1, 2}));
    EXPECT_FALSE(P.Cancelled());
    P.SetShowingPreview(false); // closed during generation
    EXPECT_TRUE(P.Cancelled());
    EXPECT_EQ(Closed, 1);
    // The preview is already closed, so a repeated call must not fire AfterPreview again.
    P.SetShowingPreview(false);
    EXPECT_EQ(Closed, 1);
    P.AbortDoc();
    EXPECT_EQ(P.Status(), TVTRPrinter::psFinished);
    EXPECT_TRUE(P.GetPage(3)); // the open page was completed and kept
}

TEST(VTRPrinter, WritesAPdfWithItsPagesAndNothingWhenItFails)
{
    QTemporaryDir Dir;
    const QString Name = Dir.path() + QStringLiteral("/bericht.pdf");
    {
        // The inner block destroys printer and device before the file is opened for reading.
        TVTRPdfDevice Pdf(Name, 300);
        TVTRPrinter P;
        P.Title = QStringLiteral("Bemessung");
        P.SetDestination(TVTRPrinter::dsPrinter);
        P.SetOutputDevice(&Pdf);
        P.SetOrientation(poLandscape);
        Generate(P, 2);
        EXPECT_TRUE(P.ErrorText().isEmpty()) << P.ErrorText().toStdString();
    }
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Data = F.readAll();
    EXPECT_TRUE(Data.startsWith("%PDF"));
    EXPECT_TRUE(Data.contains("/Count 2"));
    // The text check depends on an external tool and is skipped where that is not available.
    if (PdfTextTool::Available()) {
        const QString Text = PdfTextTool::Read(Name);
        EXPECT_TRUE(Text.contains(QStringLiteral("Seite 1 von Ombrix"))) << Text.toStdString();
        EXPECT_TRUE(Text.contains(QStringLiteral("Seite 2 von Ombrix")));
    }

    // A folder that does not exist: the job reports it and leaves no file.
    const QString Bad = Dir.path() + QStringLiteral("/fehlt/bericht.pdf");
    TVTRPdfDevice Pdf(Bad);
    TVTRPrinter P;
    P.SetDestination(TVTRPrinter::dsPrinter);
    P.SetOutputDevice(&Pdf);
    // The job starts despite the missing folder; the error is looked for only after the first
    // NewPage.
    ASSERT_TRUE(P.BeginDoc());
    P.NewPage();
    EXPECT_FALSE(P.ErrorText().isEmpty());
    EXPECT_NE(P.GetCanvas(), nullptr); // drawing goes on into a throw-away page
    P.EndDoc();
    EXPECT_FALSE(QFileInfo::exists(Bad));
}

TEST(VTRPrinter, AbortedPdfLeavesNoFile)
{
    QTemporaryDir Dir;
    const QString Name = Dir.path() + QStringLiteral("/abbruch.pdf");
    TVTRPdfDevice Pdf(Name);
    TVTRPrinter P;
    P.SetDestination(TVTRPrinter::dsPrinter);
    P.SetOutputDevice(&Pdf);
    ASSERT_TRUE(P.BeginDoc());
    P.NewPage();
    DrawPage(P, 1);
    // Unlike the page store, which keeps its pages after an abort, the PDF device leaves nothing
    // behind, even with a page already drawn.
    P.AbortDoc();
    EXPECT_FALSE(QFileInfo::exists(Name));
}

TEST(VTRPrinter, TakesPaperRangeTitleAndCompressionFromTheReport)
{
    TVTRRep Rep;
    Rep.ReportTitle = QStringLiteral("Regenwassernutzung");
    Rep.Options |= Compression;
    Rep.Page.SetOrientation(poLandscape);
    Rep.Page.SetPaperSize(A5);
    Rep.PrinterSettings.FirstPage = 2;
    Rep.PrinterSettings.Copies = 3;
    TVTRPrinter P;
    P.SetupFromReport(Rep);
    EXPECT_EQ(P.Title, Rep.ReportTitle);
    EXPECT_EQ(P.FirstPage, 2);
    EXPECT_EQ(P.Settings().Copies, 3);
    // A5 is 148 by 210 mm upright, so landscape gives 2100 by 1480.
    EXPECT_EQ(P.GetPageWidth(), 2100);
    EXPECT_EQ(P.GetPageLength(), 1480);
    ASSERT_TRUE(P.Compression());
    Generate(P, 2);
    // Filled with zeros, so a read that falls short of byte 25 fails the check below.
    QByteArray Header(128, '\0');
    TVTRStream *S = P.PageList().Stream();
    S->Seek(0);
    S->Read(Header.data(), Header.size());
    EXPECT_EQ(Header[25], 1); // the page store codes the pages
    EXPECT_TRUE(P.GetPage(2));

    // A custom page is handed over upright.
    TVTRRep Custom100x50;
    Custom100x50.Page.SetPaperSize(Custom);
    Custom100x50.Page.SetDimension(TVTRPage::dWidth, 100);
    Custom100x50.Page.SetDimension(TVTRPage::dLength, 50);
    Custom100x50.Page.SetOrientation(poLandscape);
    TVTRPrinter Q;
    Q.SetupFromReport(Custom100x50);
    EXPECT_FALSE(Q.Compression());
    // The report's 100 by 50 mm becomes 1000 by 500 in 0.1 mm. Were landscape passed on as well,
    // the printer would swap the custom size to 500 by 1000.
    EXPECT_EQ(Q.GetPageWidth(), 1000);
    EXPECT_EQ(Q.GetPageLength(), 500);
}

} // namespace
