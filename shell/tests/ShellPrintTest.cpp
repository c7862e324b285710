// Print requests reach the main window's print data filler: a request sent as the editor sends it
// is printed to a PDF file through the print dialog, or previewed.
#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uDruckDlg.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOB5PrintControl.h"
#include "uOBPrinter.h"
#include "uOmbrixApp.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uVTRManager.h"
#include "uVTRPreview.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"
#include "uVTRPrinterList.h"

#include "PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

class ShellPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // No printer in the system: the PDF file is the only and the default printer.
        SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{}));
        TOBPrinter::WarteNachDruckMs = 0;
        TOBPrinter::SystemOrdnerGesetzt = Dir.path();
        TOBPrinter::VorlagenOrdnerGesetzt = Dir.path();
        WriteFieldTemplate(Dir.filePath(QStringLiteral("Bericht.OBV")), 30018, QStringLiteral("Bauherr:"));
        Projekt.Klient()->SetName(QStringLiteral("Muster"));
        Request.Sheets = QStringLiteral("Projektblatt|") + Dir.filePath(QStringLiteral("Bericht.OBV"));
        Request.Projekt = &Projekt;
        Request.PrintClass = 0;
    }
    void TearDown() override
    {
        SetSystemPrinters(nullptr);
        TOBPrinter::WarteNachDruckMs = 2000;
        TOBPrinter::SystemOrdnerGesetzt.clear();
        TOBPrinter::VorlagenOrdnerGesetzt.clear();
    }

    QTemporaryDir Dir;
    TStdMeldungRecorder Recorder;
    TProjekt Projekt;
    TPrintInfoRecord Request;
};

TEST_F(ShellPrint, RequestIsPrintedToPdfThroughTheDialog)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext fehlt";
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ASSERT_NE(form->PrintControl(), nullptr); // created at start
    // The requester answers the client's field itself.
    Request.OnPrintField = [](TOB5PrintControl *, const void *Element, bool &, bool &Default, QString &Value, double,
                              double, const QRectF &, QPainter *, int Id) {
        if (Id == 30018 && Element) {
            Value = QStringLiteral("Muster & Sohn");
            Default = false;
        }
    };
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TOB5DruckDlg &d = DruckDlg();
        shown = d.isVisible();
        EXPECT_EQ(d.CBDruckerliste->currentText(), "PDF-Datei");
        // One sheet: its template is chosen in the template list.
        EXPECT_EQ(d.LBForms->count(), 0);
        EXPECT_EQ(d.CBVorlagen->currentText(), "Bericht");
        QTest::mouseClick(d.BtOk, Qt::LeftButton);
    });
    // The file dialog that the dialog's "OK" opens gets the name as the user types it.
    bool fileDialog = false;
    TFileDialogAnswer answer(Dir.filePath(QStringLiteral("bericht.pdf")), fileDialog);
    ASSERT_TRUE(SendPrintRequest(Request));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fileDialog);
    EXPECT_EQ(form->PrintControl()->Printer(), nullptr); // freed after the job
    answer.WaitForPdf();
    const QString text = PdfTextTool::Read(Dir.filePath(QStringLiteral("bericht.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bauherr: Muster & Sohn"))) << text.toStdString();
}

TEST_F(ShellPrint, PreviewChosenInTheDialogCanBeUsed)
{
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    bool enabled = false;
    int pages = 0;
    std::function<void()> look = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                enabled = pv->isEnabled();
                pages = pv->Preview()->Printer()->PageCount();
                pv->close();
                return;
            }
        QTimer::singleShot(20, look);
    };
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(DruckDlg().BtPreview, Qt::LeftButton);
        QTimer::singleShot(0, look);
    });
    ASSERT_TRUE(SendPrintRequest(Request));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ShellPrint, PreviewRequestOpensThePreview)
{
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Request.Preview = true;
    const qsizetype before = Recorder.Records.size();
    const QString sheet = QStringLiteral("Projektblatt|") + Dir.filePath(QStringLiteral("Bericht.OBV"));
    // One sheet alone, or several sheets as one document of one page each.
    const struct
    {
        QString Sheets;
        int Pages;
    } cases[] = {{sheet, 1}, {sheet + QLatin1Char(';') + sheet + QLatin1Char(';'), 2}};
    for (const auto &c : cases) {
        Request.Sheets = c.Sheets;
        QString caption;
        int pages = 0;
        std::function<void()> look = [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                    && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    caption = pv->windowTitle();
                    pages = pv->Preview()->Printer()->PageCount();
                    pv->close();
                    return;
                }
            QTimer::singleShot(20, look);
        };
        QTimer::singleShot(0, look);
        ASSERT_TRUE(SendPrintRequest(Request));
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Druckvorschau"))) << caption.toStdString();
        EXPECT_EQ(pages, c.Pages) << c.Sheets.toStdString();
        EXPECT_EQ(form->PrintControl()->Printer(), nullptr);
    }
    // No message about a missing or damaged template.
    for (qsizetype i = before; i < Recorder.Records.size(); ++i)
        ADD_FAILURE() << Recorder.Records[i].Caption.toStdString() << ": " << Recorder.Records[i].Meldung.toStdString();
}
// "Drucken" in the preview of a request, without a printer in the system, writes a PDF file: the
// file dialog proposes the project's name (the project file's name without its extension) in the
// documents folder, for one sheet and for several sheets as one document.
TEST_F(ShellPrint, PreviewProposesTheProjectsNameForItsPdfFile)
{
    auto started = StartMain();
    ASSERT_TRUE(started->Result.Hauptform);
    Request.Preview = true;
    const QString sheet = QStringLiteral("Projektblatt|") + Dir.filePath(QStringLiteral("Bericht.OBV"));
    const struct
    {
        QString Sheets, ProjectFile, Proposed;
    } cases[] = {
        {sheet, Dir.filePath(QStringLiteral("Haus Meier.OB5")), QStringLiteral("Haus Meier.pdf")},
        {sheet + QLatin1Char(';') + sheet, Dir.filePath(QStringLiteral("Haus Meier.OB5")),
         QStringLiteral("Haus Meier.pdf")},
        {sheet + QLatin1Char(';') + sheet, Dir.filePath(QStringLiteral("Neubau.2009.ob5")),
         QStringLiteral("Neubau.2009.pdf")},
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sheets.toStdString() + " " + c.ProjectFile.toStdString());
        Request.Sheets = c.Sheets;
        Projekt.FileName = c.ProjectFile;
        QString proposed;
        // The user looks at the proposal and cancels.
        TModalPoll fileDialog([&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return false;
            proposed = d->selectedFiles().value(0);
            d->reject();
            return true;
        });
        bool printed = false;
        TModalPoll look([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                    && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    QPointer<TVTRStandardPreview> window = pv;
                    QTest::mouseClick(pv->SpeedButton5, Qt::LeftButton);
                    printed = true;
                    if (window)
                        window->close();
                    return true;
                }
            return false;
        });
        ASSERT_TRUE(SendPrintRequest(Request));
        EXPECT_TRUE(printed);
        EXPECT_EQ(QFileInfo(proposed).fileName(), c.Proposed);
        EXPECT_EQ(QDir::cleanPath(QFileInfo(proposed).path()), QDir::cleanPath(documents));
    }
}

// The preview of a request waits for the user while the main window is usable again. A second
// request then is refused with a message; the open preview keeps its reports and pages, and
// after it closed a request is taken again.
TEST_F(ShellPrint, SecondRequestDuringAPreviewIsRefusedAndThePreviewKeepsItsJob)
{
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Request.Preview = true;
    bool secondSent = false;
    int pagesAfter = 0;
    QString captionAfter;
    qsizetype messagesBefore = 0;
    std::function<void()> look = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                messagesBefore = Recorder.Records.size();
                secondSent = SendPrintRequest(Request);
                QCoreApplication::processEvents();
                // The preview still shows its device and its page; its window caption follows it.
                pv->NextPageClick();
                pv->UpdateCaption();
                captionAfter = pv->windowTitle();
                pagesAfter = pv->Preview()->Printer() ? pv->Preview()->Printer()->PageCount() : -1;
                pv->close();
                return;
            }
        QTimer::singleShot(20, look);
    };
    QTimer::singleShot(0, look);
    ASSERT_TRUE(SendPrintRequest(Request));
    EXPECT_TRUE(secondSent);
    EXPECT_EQ(pagesAfter, 1);
    EXPECT_EQ(captionAfter, QStringLiteral("Druckvorschau der Seite 1 von 1"));
    ASSERT_EQ(Recorder.Records.size(), messagesBefore + 1);
    EXPECT_EQ(Recorder.Records.last().Meldung, QStringLiteral("Es läuft bereits ein Druckauftrag."));
    EXPECT_EQ(form->PrintControl()->Printer(), nullptr);
    EXPECT_FALSE(form->PrintControl()->JobLaeuft());

    // Once the preview is closed a request is taken again.
    bool shownAgain = false;
    std::function<void()> again = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                shownAgain = true;
                pv->close();
                return;
            }
        QTimer::singleShot(20, again);
    };
    QTimer::singleShot(0, again);
    ASSERT_TRUE(SendPrintRequest(Request));
    EXPECT_TRUE(shownAgain);
}
} // namespace
