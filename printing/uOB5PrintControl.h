#pragma once
// The print data filler: answers, while the report engine renders a print template, the value of
// every print field from the project, the placeholders and conditional blocks of rich text, how
// often list bands repeat and where their groups break, and the values of the data-field export.
//
// One filler lives for the whole program run; each print request prepares one job. Nothing is
// cached between two questions of the engine except what a job reads once: the project's rain
// data file (place name, annual mean, heavy-rain tables).

#include "uCanvasGraph.h"

#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;
class TOBPrinter;
class TReportManager;
struct TPrintInfoRecord;
class TCustomVersickerung;
class TErgebnisList;
class TProjekt;
class TRinneRohrAbfluss;
class TVersickerungItem;


// The element being printed while the engine asks for its text.
struct TPrintElementInfo
{
    int Id = 0;                // print field id (the element's Tag)
    bool IsLabel = false;      // a text label (not rich text, not a shape)
    QPainter *Canvas = nullptr;
    QRectF Rect;
    double Width = 0, Height = 0;
    const void *Element = nullptr;            // the engine's element, handed to the callback
    QString Bericht;                          // title of the report it prints in ("Ombrix (Datei.obv)")
    std::function<void(bool Bold)> SetBold;   // makes the label's font bold or plain
};

// Band repetition: what the filler needs to know of a band, and what it answers.
enum class TFillerBandKind { Other, GroupHeader, GroupDetail, GroupFooter };
enum class TFillerBandOption { Print, GroupBreak };

class TOB5PrintControl
{
public:
    // The requester's field callback: may draw into the element and set Value; clearing Default
    // keeps its Value, clearing lAllow suppresses the text.
    using TPrintCallback = std::function<void(TOB5PrintControl *Sender, const TPrintElementInfo &Element,
                                              bool &lAllow, bool &Default, QString &Value)>;
    using TNeedDataCallback = std::function<void(bool &MoreData, bool First)>;
    // Draws infiltration graph Nummer (1 or 2) of a design into the element's rectangle from the
    // design's step list and result list and fills the result record; set by the canvas graph.
    using TGrafikZeichner = std::function<void(QPainter *Canvas, const QRectF &Rect, int Nummer,
                                               TCustomVersickerung *System, const QStringList &Stufen,
                                               const QStringList &Ergebnisse,
                                               TVersickerungsGrafikFloatingPoint &Ergebnis)>;

    TOB5PrintControl();
    ~TOB5PrintControl();
    TOB5PrintControl(const TOB5PrintControl &) = delete;
    TOB5PrintControl &operator=(const TOB5PrintControl &) = delete;

    // Prepares one job: project, print class (the editor page, 8 the flooding proof), the
    // requester's callbacks and the number of list records. Every job starts clean: no graph
    // legend, no current row and no rain data of an earlier job or project carry over.
    void BeginJob(TProjekt *Projekt, int PrintClass, TPrintCallback PrintCallback = nullptr,
                  TNeedDataCallback NeedData = nullptr, int RecordCount = 0);
    void EndJob();

    // A print request: prepares the job and its job driver, whose engine events come to this
    // filler; then the dialog-driven print or a preview in Form, after which the driver is freed.
    // False (with a message to the user) while a job is still under way: a preview open from an
    // earlier request keeps its job until it is closed.
    bool SetupDruckauftrag(const QString &TemplateList, TProjekt *Projekt, int PrintClass,
                           TNeedDataCallback NeedData, TPrintCallback PrintCallback, int RecordCount);
    bool SetupDruckauftrag(const TPrintInfoRecord &Request);
    // Whether a job's dialog or preview is under way.
    bool JobLaeuft() const { return m_laeuft; }
    void PrintDruckauftrag();
    void PreviewDruckauftrag(QWidget *Form);
    void FreePrinter();
    // Points a template manager's element, band and record events at this filler, as every job
    // driver does; for printing templates without the print dialog (tests, measurements).
    void ConnectReportManager(TReportManager &Manager);
    TOBPrinter *Printer() const { return m_printer.get(); }
    TProjekt *Projekt() const { return m_projekt; }
    int PrintClass() const { return m_printClass; }
    // The template list of the request, forwarded to the job driver.
    QString TemplateList;

    // The engine's print event of a label or rich-text element. Value arrives empty for a label
    // and holding the whole rich text for a rich-text element (id 10000).
    void PrintEvent(const TPrintElementInfo &Element, QString &Value, QString &Fuehrend,
                    QString &Folgend, QString &Einheit, bool &lAllow);
    // The value of one print field: the value groups are asked in their fixed order until one
    // gives a non-empty value; "l/sec*ha" prints as "l/s*ha".
    void GetFieldValue(int Id, QString &Value, QString &Fuehrend, QString &Folgend, QString &Einheit);
    // Fills the placeholders and conditional blocks of a rich text (values escaped for rich text).
    void FillPlaceholders(QString &Text, QString &Fuehrend, QString &Folgend, QString &Einheit);

    // The report's question whether another detail record follows.
    void ReportNeedData(bool ListenReport, int DetailNumber, bool &MoreData, bool First);
    // Band repetition: asked with LongParam -1 for the count, then per repetition 0, 1, ...
    void BeforePrintBand(TFillerBandKind Kind, bool IsDetailBand, int GruppenTag, int LongParam,
                         TFillerBandOption &Option, int &MaxCount);
    // One value of the data-field export; RecordCount becomes the offer list's lines - 1.
    void GetExportValue(int Id, QString &Value, int &RecordCount, int RecordIndex);

    // State the tests and the job driver read.
    int DetailIndex() const { return m_detailIndex; }
    int RowIndex() const { return m_rowIndex; }
    int ResultSet() const { return m_resultSet; }
    double PriceSum() const { return m_priceSum; }
    const TVersickerungsGrafikFloatingPoint &GrafikErgebnis() const { return m_grafik; }
    // How often the job read the project's rain data file (at most once).
    int RainFileReads() const { return m_regenLesungen; }

    static TGrafikZeichner GrafikZeichner;
    // The product's home page in field 30016.
    static QString ProduktAdresse;

private:
    // Value groups; each sets Value for the ids it owns and leaves it otherwise unchanged.
    void GruppeProjekt(int Id, QString &Value);
    void GruppeGrafik(int Id, QString &Value);
    void GruppeFlaechen(int Id, QString &Value, QString &Einheit);
    void GruppeMulde(int Id, QString &Value, QString &Einheit);
    void GruppeRigole(int Id, QString &Value, QString &Einheit);
    void GruppeRohrRigole(int Id, QString &Value, QString &Einheit);
    void GruppeSchacht(int Id, QString &Value, QString &Einheit);
    void GruppePumpschacht(int Id, QString &Value, QString &Einheit);
    void GruppeSimulation(int Id, QString &Value);
    void GruppePumpe(int Id, QString &Value);
    void GruppeTank(int Id, QString &Value, QString &Einheit);
    void GruppeTunnel(int Id, QString &Value, QString &Einheit);
    void GruppeGruendach(int Id, QString &Value, QString &Einheit);
    void GruppeRueckhaltespeicher(int Id, QString &Value, QString &Einheit);
    void GruppeVerbraucher(int Id, QString &Value);
    void GruppeAuffangflaechen(int Id, QString &Value);
    void GruppeStraenge(int Id, QString &Value);
    void GruppeErgebniszeilen(int Id, QString &Value);
    void GruppeMuldenRigole(int Id, QString &Value, QString &Einheit);
    void GruppeBecken(int Id, QString &Value, QString &Einheit);
    void GruppeRegenRR(int Id, QString &Value, QString &Einheit);
    void GruppeMuldenrinne(int Id, QString &Value, QString &Einheit);
    void GruppeBordrinne(int Id, QString &Value, QString &Einheit);
    void GruppeUeberflutung(int Id, QString &Value, QString &Einheit);
    void GruppeAbfluss(int Id, QString &Value, QString &Einheit);
    void GruppeKomponenten(int Id, QString &Value);

    // The common rules of every system type (they clear Value first).
    void Gemeinsam(TCustomVersickerung *S, int Id, QString &Value, QString &Einheit);
    // The trench rules on a trench-like object (trench, pipe trench and their fallbacks).
    void RigolenRegeln(TCustomVersickerung *S, int Id, QString &Value, bool Rohr);
    // The common and then the trench rules of a manufacturer's element system (tank, tunnel);
    // true when the design is calculated, so that the system's own rules may follow.
    bool ElementRegeln(TCustomVersickerung *S, int Id, QString &Value, QString &Einheit);

    // ---- model access ----
    TVersickerungItem *Variante() const;
    TCustomVersickerung *AktivesSystem() const;
    int AktiverTyp() const; // -1 without an active variant
    bool Berechnet() const;
    static bool Oertlich(TCustomVersickerung *S);
    // Step list and result list of the active design for a result set (2: the trench part).
    QStringList Stufenliste(int Ergebnissatz) const;
    QStringList Ergebnisliste(int Ergebnissatz) const;
    const TErgebnisList *ErgebnisTabelle(int Ergebnissatz) const;
    QString Ergebnistitel(int Ergebnissatz) const;
    QString Ergebniseinheit(int Ergebnissatz) const;
    QString Formelzeichen(int Ergebnissatz) const;
    QString Zeilenwert(int Ergebnissatz) const; // 30211
    // The discharge item of the discharge fields: the row's own item in a list band of discharge
    // items, otherwise the one selected in the project.
    const TRinneRohrAbfluss *Abflussposten() const;
    // Calculates, once per job, every discharge item and the flooding proof of the project from
    // their stored inputs: their results are not stored in the project file.
    void BerechneNachweise();
    void FettGesetzt(int Ergebnissatz);

    // ---- rain data file, read once per job ----
    void LiesRegendatei();
    QString RegenOrt();
    double Jahresniederschlag();
    QString Starkregentext(const QString &Tabelle);

    std::unique_ptr<TOBPrinter> m_printer;
    bool m_laeuft = false;
    const void *m_report = nullptr; // the report asking for records (handed to the request)
    TProjekt *m_projekt = nullptr;
    int m_printClass = 0;
    TPrintCallback m_printCallback;
    TNeedDataCallback m_needData;
    int m_recordCount = 0;
    int m_detailIndex = -1;
    bool m_listMode = false;
    double m_priceSum = 0;
    int m_rowIndex = 0;
    int m_resultSet = 1;
    int m_abflussZeile = -1; // row of the discharge list band being printed, -1 outside it
    bool m_nachweiseBerechnet = false;
    bool m_ueberflutungBerechnet = false; // the flooding proof's calculation of this job succeeded
    const TPrintElementInfo *m_element = nullptr;
    TVersickerungsGrafikFloatingPoint m_grafik;

    bool m_regenGelesen = false;
    int m_regenLesungen = 0;
    QString m_regenOrt;
    double m_regenMittel = 0;
    bool m_regenMittelDa = false;
    QMap<QString, QString> m_starkregen;
};
