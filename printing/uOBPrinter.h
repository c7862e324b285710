#pragma once
// The print job driver: runs one print job for the print data filler. It shows the print dialog,
// loads the chosen templates through its template manager, fits paper, orientation, printer and
// bin to each, and previews or prints them one after the other or combined into one job. It
// keeps the template descriptions "vorlagen.dat" and writes the data-field export.

#include "uDruckDlg.h"
#include "uVTRManager.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QWidget;
class TProjekt;
class TVTRCustomBand;
class TVTRPrintable;
class TVTRRep;

// The data-field export file: a header line with the captions and one value line per record,
// fields separated by ";", lines ended by CR LF.
struct TDatenfeld
{
    QString Caption;
    int Id = 0;
};
// Format 0 encloses every caption and value in double quotation marks (word processor); format 1
// encloses only what needs it (spreadsheet) and makes values that would start a formula inert.
// Wert answers one field of one record and sets the record count (records - 1).
QByteArray DatenfeldExport(const QList<TDatenfeld> &Felder, int Format,
                           const std::function<void(int Id, QString &Value, int &RecordCount, int RecordIndex)> &Wert);

class TOBPrinter
{
public:
    using TFeldEvent = TVTRLabelOnPrintEvent;
    using TBandEvent = std::function<void(TVTRCustomBand &Sender, TPrintBandOption &Option, int LongParam, int &MaxCount)>;
    using TNeedRecordEvent = std::function<void(TVTRRep &Sender, bool &MoreData, bool First)>;
    using TExportEvent = std::function<void(TOBPrinter *Sender, int Id, QString &Value, int &RecordCount, int RecordIndex)>;

    explicit TOBPrinter(QWidget *Owner = nullptr);
    ~TOBPrinter();
    TOBPrinter(const TOBPrinter &) = delete;
    TOBPrinter &operator=(const TOBPrinter &) = delete;

    // The filler's handlers.
    TFeldEvent OnFeld;
    TBandEvent OnBand;
    TNeedRecordEvent OnNeedRecord;
    TExportEvent OnExportValue;

    TProjekt *Projekt = nullptr;
    int Copies = 0;

    // 0 the program's printer, 1 canvas only, 2 through the template manager (every job).
    void SetMode(int Mode);
    int Mode() const { return m_mode; }
    void SetVorlage(const QString &Text) { m_vorlage = Text; }
    QString Vorlage() const { return m_vorlage; }
    bool IsLoaded() const { return m_manager->CurrentReport() != nullptr; }
    // Adds first-page header and last-page footer to the current report.
    void PrepareReport();
    TReportManager &Manager() { return *m_manager; }
    QPainter *Canvas() const { return m_canvas; }
    bool Started() const { return m_started; }

    // The description of one template from "vorlagen.dat" in the system folder.
    void GetVorlageInfo(TOB5DruckDlg *Dialog, const QString &TemplateName, QStringList &Lines);
    // Previews the job's template text in Form: one template file, or every sheet of a request's
    // sheet list as one document.
    void PreviewVorlage(QWidget *Form);
    // The whole dialog-driven job.
    void Execute();
    // Steps after the dialog: print, preview or export what the user chose.
    void Ausfuehren(const TDruckAuswahl &Auswahl, const QString &Ordner);

    // Where a PDF file of the PDF printer goes (tests answer without a file dialog); empty =
    // the job is not written.
    static std::function<QString(QWidget *Parent, const QString &Vorschlag)> PdfDateiWahl;
    // The window a preview opens over (the main window's active child); none = the active window.
    static std::function<QWidget *()> VorschauFenster;
    // How long the wait window stays after the last template.
    static int WarteNachDruckMs;
    // The folder of "vorlagen.dat" and the print template folder: the settings' folders unless
    // set here (tests, tools).
    static QString SystemOrdner();
    static QString VorlagenOrdner();
    static QString SystemOrdnerGesetzt, VorlagenOrdnerGesetzt;

private:
    bool DruckeEinzeln(TVTRRep &Report, const QString &Eintrag);
    bool DruckeListe(const QString &Titel);
    QWidget *Vorschaufenster() const;
    // The name a preview proposes for a PDF file: the project file's name without its extension
    // (none without a project file).
    QString Dokumentname() const;
    void Export(const TDruckAuswahl &Auswahl);

    QWidget *m_owner;
    std::unique_ptr<TReportManager> m_manager;
    int m_mode = 2;
    bool m_started = false;
    QPainter *m_canvas = nullptr;
    QString m_vorlage;
};
