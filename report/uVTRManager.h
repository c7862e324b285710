#pragma once
// Print templates: the ".OBV" file (a resource frame around the component record of an invisible
// container form that owns one report), and the template manager that loads templates, fits them
// to a print job, connects the job's handlers and previews or prints one template or a list of
// templates as one job.

#include "uComponentStream.h"
#include "uVTRPrintable.h"
#include "uVTRRep.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TVTRCompositeReport;
class TVTROutputDevice;

// The container form of a template. It is never shown; it owns the report read with it (and
// through the report its bands and elements). Properties it cannot read are skipped one by one and
// reported to the main window, which logs them; the rest of the template loads.
class THiddenform : public TComponent
{
public:
    OB_STORED_CLASS
    explicit THiddenform(TComponent *Owner = nullptr);
    ~THiddenform() override;

    // The form's own stored properties (as a form of the designer writes them).
    qint32 Left = 0, Top = 0, Width = 0, Height = 0, ClientWidth = 0, ClientHeight = 0;
    QString Caption;
    TVTRColor Color = clBtnFace;
    TVTRFont Font;
    bool OldCreateOrder = false;
    bool Scaled = true;
    bool Visible = false;
    qint32 PixelsPerInch = 96;
    qint32 TextHeight = 13;

    // The last report among the form's components, or none.
    TVTRRep *Report() const;
    // Puts a report on the form (a template built in code); returns it.
    TVTRRep *AddReport(std::unique_ptr<TVTRRep> Report);
    // Frees every component of the form.
    void ClearComponents();
    // The texts of the properties skipped by the last read.
    QStringList SkippedProperties;

    bool ReadError(const QString &Message) override;
    void GetChildren(const std::function<void(const TComponent &)> &Proc) const override;
    TComponent *InsertStreamChild(std::unique_ptr<TComponent> Child) override;

private:
    std::vector<std::unique_ptr<TComponent>> m_owned;
};

// Reads a template file into Form (its previous components are freed first). The file name is
// found whatever the letter case of its components. Error holds the German message on failure.
TStreamResult VTRReadTemplate(const QString &FileName, THiddenform &Form);
// Writes Form with its report as a template file; the file is replaced whole or not at all.
TStreamResult VTRWriteTemplate(const QString &FileName, const THiddenform &Form);

// Cuts parts off a separated text: without Separator, Part is the whole text and Text becomes
// empty; otherwise Count times, Part is the text before the first separator and Text loses
// everything up to and including it.
void SplitOff(QString &Text, const QString &Separator, int Count, QString &Part);

class TReportManager
{
public:
    // Owner is the window that previews open over (may be none).
    explicit TReportManager(QWidget *Owner = nullptr);
    ~TReportManager();
    TReportManager(const TReportManager &) = delete;
    TReportManager &operator=(const TReportManager &) = delete;

    // Handlers copied into every report (and the element print handler into every label and
    // rich-text element) of the templates the manager loads.
    std::function<void(TVTRRep &Sender, bool &PrintReport)> BeforePrint;
    std::function<void(TVTRRep &Sender, bool &PrintReport)> OnPrintFinished;
    std::function<void(TVTRCustomBand &Sender, TPrintBandOption &Option, int LongParam, int &MaxCount)>
        BeforePrintBand;
    std::function<void(TVTRRep &Sender, bool &MoreData, bool First)> OnNeedRecord;
    std::function<void(QPainter *Canvas)> OnCanvasReady;
    TVTRLabelOnPrintEvent OnElementPrint;
    // The name the previews propose for a PDF file of their pages (the project's name); none:
    // the report's title.
    QString DocumentName;

    // One template as the current report; a missing or damaged file leaves no current report and
    // is reported.
    void LoadVorlage(const QString &FileName);
    TVTRRep *CurrentReport() const { return m_current; }
    bool Loaded() const { return m_loaded; }
    THiddenform &HiddenForm() { return *m_form; }

    struct TVorlageForm
    {
        bool Ok = false;
        THiddenform *Form = nullptr;
        TVTRRep *Report = nullptr;
    };
    // A template in a new form kept by the manager; Ok exactly when a report was found. A missing
    // file gives false without a message.
    TVorlageForm CreateVorlageForm(const QString &FileName);

    // Loads a template for the report list and fits it to the job; false when it gives no report.
    bool AddVorlage(const QString &FileName, TPrinterOrientation Orientation, double Width,
                    double Length, int PaperSize, int OutputBin, int PrinterIndex);
    void PreviewVorlage(QWidget *Form);
    // Previews the ";"-separated templates as one job; 1 when at least one template was shown,
    // 0 when none could be loaded.
    int PreviewVorlagenListe(QWidget *Form, const QString &Liste, double Width, double Length,
                             int PaperSize, int OutputBin, int PrinterIndex,
                             TPrinterOrientation Orientation);
    // Prints the current report as a job of its own or, without one and with Flag set, the
    // loaded list as one job; into Output instead of the printer when given. False with
    // PrintError set when nothing was printed.
    bool PrintVorlagen(bool Flag, TVTROutputDevice *Output = nullptr);
    QString PrintError() const { return m_printError; }
    void ConnectEvents(TVTRRep *Report = nullptr, TComponent *OwnerForm = nullptr);
    void ClearVorlagen();
    void ClearHiddenForm();

    TVTRCompositeReport &ReportList() { return *m_list; }
    const std::vector<TVTRRep *> &Vorlagen() const { return m_reports; }

    // Texts of the manager's messages.
    static QString MissingReportText(const QString &FileName);

private:
    bool FitVorlage(const QString &FileName, TPrinterOrientation Orientation, double Width,
                    double Length, int PaperSize, int OutputBin, int PrinterIndex);
    void ReportMissing(const QStringList &Files);

    QWidget *m_owner;
    std::unique_ptr<THiddenform> m_form;
    TVTRRep *m_current = nullptr;
    bool m_loaded = false;
    std::unique_ptr<TVTRCompositeReport> m_list;
    std::vector<TVTRRep *> m_reports;
    std::vector<std::unique_ptr<THiddenform>> m_forms;
    QStringList m_missing;
    QString m_printError;
};
