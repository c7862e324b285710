#pragma once
// Several reports (the templates of one print request) generated one after the other onto one
// output device as one document: continuous page numbers, each report after the first on a new
// column (with one column, a new page).

#include "uVTRRep.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TVTRPrinter;

class TVTRCompositeReport
{
public:
    TVTRCompositeReport();
    ~TVTRCompositeReport();
    TVTRCompositeReport(const TVTRCompositeReport &) = delete;
    TVTRCompositeReport &operator=(const TVTRCompositeReport &) = delete;

    QString Name;
    qint32 Tag = 0;
    std::function<void(TVTRCompositeReport &Sender)> OnAddReports;
    // Called with each report when it is done, and with none once the whole job is done.
    std::function<void(TVTRCompositeReport &Sender, TVTRRep *Report)> OnFinished;
    qint32 Options = 0;
    TVTRRepPrinterSettings PrinterSettings;
    QString ReportTitle;
    // The name the preview proposes for a PDF file of the pages; none: the title.
    QString DocumentName;

    // The reports of the job in print order (not owned).
    std::vector<TVTRRep *> Reports;

    // Prints the reports on the printer as one job; false when nothing could be printed.
    bool Print();
    // Previews the reports as one document in a preview window over Form, until it closes.
    void Preview(QWidget *Form);
    // Generates the reports onto Device (begun here, ended here); Device keeps the job's paper
    // and orientation (those of the first report).
    void Generate(TVTRPrinter &Device);

    // The device of a running job (none outside one).
    TVTRPrinter *Printer() const { return m_printer.get(); }

private:
    std::unique_ptr<TVTRPrinter> m_printer;
};
