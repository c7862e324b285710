#pragma once
// Output device of the report engine. A report draws its pages onto a TVTRPrinter, which records
// them into the page store for the preview or sends them to a printer, a PDF file or images.
// Positions are tenths of a millimetre from the paper edge; the printer converts them into
// device pixels. TPrinterSettings carries what a printer offers and what a report chooses
// (paper, orientation, copies, bin, duplex) over QPrinter, QPrinterInfo and QPageSize.

#include "uVTRPageStore.h"
#include "uVTRUnits.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPicture>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class QPdfWriter;
class QSaveFile;
class QWidget;
class TVTRRep;

// The message number with which the printer tells an attached preview the finished pages
// (WParam = count).
inline constexpr quint32 VTRProgressMessage = 0x401;

// The Windows paper code of a paper size ordinal (Custom is the user-defined code 256).
int VTRWindowsPaperCode(int PaperSize);
// The QPageSize of a standard paper size ordinal (QPageSize::Custom for Default and Custom).
int VTRQtPageSizeId(int PaperSize);
// The paper size ordinal of a QPageSize id (0 when none matches).
int VTRPaperSizeFromQt(int PageSizeId);

class TPrinterSettings
{
public:
    TPrinterSettings();

    // Binds the printer object; with printers in the system, reads what it offers.
    void SetPrinter(QPrinter *Printer, bool PrintersAvailable);
    void ReadFromPrinter();
    // Writes the choices into the printer before a job.
    void ApplyToPrinter();

    QString DeviceName, DriverName, PortName;
    int Copies = 1;
    bool Landscape = false;
    bool Duplex = false;
    int OutputBin = -1;
    int PaperSize = A4;
    bool Supported[28] = {};
    int PaperWidth = 0;  // 0.1 mm, for Default and Custom
    int PaperLength = 0;
    int ResolutionX = 0, ResolutionY = 0;
    int OffsetLeft = 0, OffsetTop = 0; // 0.1 mm
    QList<QPair<QString, int>> Bins;

    bool SetCopies(int Value);
    bool SetOrientation(bool Landscape);
    bool SetOutputBin(int Index);
    bool SetPaperSize(int Code);
    bool SetPaperWidth(int Value);
    bool SetPaperLength(int Value);
    int GetPaperWidth() const;
    int GetPaperLength() const;

    // Fields the bound printer accepts (copies, orientation, paper size, duplex, source).
    enum { fmCopies = 1, fmOrientation = 2, fmPaperSize = 4, fmDuplex = 8, fmDefaultSource = 16,
           fmPaperLength = 32, fmPaperWidth = 64 };
    bool HasField(int Bits) const { return m_printer && (m_fields & Bits) == Bits; }
    void MarkField(int Bits) { m_fields |= Bits; }

private:
    QPrinter *m_printer = nullptr;
    int m_fields = 0;
};

// One page of a job outside the page store: a printer, a PDF file or images.
class TVTROutputDevice
{
public:
    virtual ~TVTROutputDevice() = default;
    virtual bool BeginDocument(const QString &Title) = 0;
    virtual bool NewDevicePage() = 0;
    virtual bool EndDocument() = 0;
    virtual void AbortDocument() = 0;
    virtual QPainter *Painter() = 0;
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    // Paper of the job in 0.1 mm (after orientation).
    virtual void SetPaper(int Width, int Length) = 0;
    virtual QString ErrorText() const { return {}; }
    // Where the device's drawing area starts, in 0.1 mm from the paper edge.
    virtual int OffsetLeft() const { return 0; }
    virtual int OffsetTop() const { return 0; }
};

// PDF file through QPdfWriter.
class TVTRPdfDevice : public TVTROutputDevice
{
public:
    explicit TVTRPdfDevice(const QString &FileName, int Resolution = 600);
    ~TVTRPdfDevice() override;
    bool BeginDocument(const QString &Title) override;
    bool NewDevicePage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    QPainter *Painter() override { return m_painter.get(); }
    int ResolutionX() const override { return m_resolution; }
    int ResolutionY() const override { return m_resolution; }
    void SetPaper(int Width, int Length) override;
    QString ErrorText() const override { return m_error; }

private:
    QString m_fileName;
    int m_resolution;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_width = 2100, m_length = 2970;
    QString m_error;
    // The PDF goes into a QSaveFile: a failed or aborted job leaves no half-written file.
    std::unique_ptr<QSaveFile> m_file;
};

// One QImage per page at a given resolution; with offsets the images show the drawing area of a
// printer that cannot print up to the paper edge.
class TVTRImageDevice : public TVTROutputDevice
{
public:
    explicit TVTRImageDevice(int Resolution = 96, int OffsetLeft = 0, int OffsetTop = 0);
    int OffsetLeft() const override { return m_offsetLeft; }
    int OffsetTop() const override { return m_offsetTop; }
    ~TVTRImageDevice() override;
    bool BeginDocument(const QString &Title) override;
    bool NewDevicePage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    QPainter *Painter() override { return m_painter.get(); }
    int ResolutionX() const override { return m_resolution; }
    int ResolutionY() const override { return m_resolution; }
    void SetPaper(int Width, int Length) override;
    const std::vector<QImage> &Images() const { return m_images; }

private:
    void StartImage();
    int m_resolution;
    int m_offsetLeft, m_offsetTop;
    int m_width = 2100, m_length = 2970;
    std::vector<QImage> m_images;
    std::unique_ptr<QPainter> m_painter;
};

class TVTRPrinter
{
public:
    enum TDestination { dsPageStore = 0, dsPrinter = 1 };
    enum TStatus { psReady = 0, psBusy = 1, psFinished = 2 };

    TVTRPrinter();
    ~TVTRPrinter();
    TVTRPrinter(const TVTRPrinter &) = delete;
    TVTRPrinter &operator=(const TVTRPrinter &) = delete;

    bool PrintersAvailable() const { return m_printersAvailable; }
    TPrinterSettings &Settings() { return m_settings; }
    QPrinter *Printer() const { return m_printer.get(); }

    // Set-up before a job. SetupFromReport takes a report's choices: printer, paper and
    // orientation, copies, bin, duplex, print range, title and the page store's compression.
    void SetupFromReport(const TVTRRep &Report);
    void SetDestination(TDestination D) { m_destination = D; }
    TDestination Destination() const { return m_destination; }
    // Output of a printer job to another device (PDF, images) instead of the system printer.
    void SetOutputDevice(TVTROutputDevice *Device) { m_device = Device; }
    bool SetPrinterIndex(int Index);
    int PrinterIndex() const { return m_printerIndex; }
    bool SetPaperSize(int Code);
    bool SetPaperWidth(int Value);
    bool SetPaperLength(int Value);
    bool SetOrientation(TPrinterOrientation O);
    bool SetCopies(int Copies);
    bool SetOutputBin(int Bin);
    int FirstPage = 0, LastPage = 0; // 0 = no bound
    QString Title;
    // The name a PDF file of the pages is proposed under (the project's name); none: the title.
    QString DocumentName;
    void SetCompression(bool Flag) { m_pageList.SetCompression(Flag); }
    bool Compression() const { return m_pageList.Compression(); }

    // Conversion (positions and lengths in 0.1 mm; halves round to even)
    int PosToDeviceX(double X) const;
    int PosToDeviceY(double Y) const;
    int SizeToDeviceX(double L) const;
    int SizeToDeviceY(double L) const;
    double FactorX() const { return m_factorX; }
    double FactorY() const { return m_factorY; }
    int OffsetLeft() const { return m_offsetLeft; }
    int OffsetTop() const { return m_offsetTop; }
    // Page geometry in 0.1 mm after orientation.
    int GetPageWidth() const;
    int GetPageLength() const;

    // Job. BeginDoc and NewPage fail (false, ErrorText set) when the state does not allow them.
    bool BeginDoc();
    bool NewPage();
    void EndDoc();
    void AbortDoc();
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    void Cleanup();
    QPainter *GetCanvas() const;
    TStatus Status() const { return m_status; }
    int PageCount() const { return m_pageCount; }
    int PageNumber() const { return m_pageNumber; }
    int FinishedPages() const { return m_finished; }
    QString ErrorText() const { return m_error; }
    bool PageInRange() const;

    std::optional<QPicture> GetPage(int Number);
    TVTRPageList &PageList() { return m_pageList; }

    // Preview
    void AttachPreview(QObject *Preview) { m_preview = Preview; }
    QObject *AttachedPreview() const { return m_preview; }
    // Shows the pages: through PreviewHandler when set, else in a preview window over Form.
    void Preview(QWidget *Form);
    std::function<void()> PreviewHandler;
    void SetShowingPreview(bool Flag);
    bool ShowingPreview() const { return m_showingPreview; }
    // Prints the finished pages on the printer, or into Output when given; false with
    // ErrorText set when nothing could be printed. Without Output, OnPrint takes its place.
    bool PrintStoredPages(TVTROutputDevice *Output = nullptr);
    bool CanReprint() const { return OnReprint && !ReprintReports.isEmpty(); }
    // Prints every report of the list anew; the texts of the reports that failed.
    QStringList Reprint() { return OnReprint ? OnReprint() : QStringList(); }

    std::function<void()> AfterPrint;
    std::function<void()> AfterPreview;
    // Replaces printing the stored pages (a report prints anew); gives the error text, empty when
    // printed.
    std::function<QString()> OnPrint;
    std::function<QStringList()> OnReprint;
    QList<QObject *> ReprintReports;
    // The printer index the job was set up for (-1 the default printer); tells the preview
    // whether its print goes into a PDF file.
    int JobPrinterIndex = -1;

    // Messages of the job (German texts).
    static QString NotReadyMessage();
    static QString IllegalNewPageMessage() { return QStringLiteral("Illegal call to NewPage"); }

private:
    void SetProgress(int Count);
    void StartMetafilePage(bool Keep);
    void FinishMetafilePage(bool Store);
    bool UsesDevice() const { return m_destination == dsPrinter; }
    TVTROutputDevice *Device();

    bool m_printersAvailable = false;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TVTROutputDevice> m_printerDevice;
    TVTROutputDevice *m_device = nullptr;
    TPrinterSettings m_settings;
    int m_printerIndex = -1;
    TDestination m_destination = dsPageStore;
    TStatus m_status = psReady;
    int m_pageCount = 0, m_pageNumber = 0, m_finished = 0;
    int m_offsetLeft = 0, m_offsetTop = 0;
    double m_factorX = 1.0, m_factorY = 1.0;
    std::unique_ptr<QPicture> m_page;
    std::unique_ptr<QPainter> m_pagePainter;
    bool m_keepPage = false;
    std::unique_ptr<TVTRStream> m_stream;
    TVTRPageList m_pageList;
    QPointer<QObject> m_preview;
    bool m_cancelled = false;
    bool m_showingPreview = false;
    bool m_deviceStarted = false;
    QString m_error;
};

// Whether a job for a printer index goes into a PDF file: the entry after the system's printers
// (the dialogs' "PDF-Datei"), and every job when the system has no printer.
bool VTRPrintsToPdf(int PrinterIndex);
// Asks where a PDF file goes (empty when the user cancels).
QString VTRChoosePdfFile(QWidget *Parent, const QString &Suggestion);

// The printer index that the application chose for all reports (-1 = the default printer).
void SetVTRApplicationPrinterIndex(int Index);
int VTRApplicationPrinterIndex();
// One printer of the printing module for report lists, created on first use.
TVTRPrinter &SharedReportPrinter();
