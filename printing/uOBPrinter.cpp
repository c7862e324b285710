/*
 * Runs print jobs, previews and the data-field export. Execute shows the print dialog and hands a
 * copy of its selection to Ausfuehren, which exports, previews or prints the chosen templates
 * through the report manager. While a report runs, the manager calls back through the handlers
 * wired in the constructor, and these ask OnFeld, OnBand and OnNeedRecord for the content. A PDF
 * printer takes a separate path: the user picks a file and the report is generated onto a PDF
 * device. PreviewVorlage shows the template already set in m_vorlage without the dialog.
 */
#include "uOBPrinter.h"

#include "uApplicationClasses.h"
#include "uDruckWait.h"
#include "uEventClasses.h"
#include "uOB5Cls.h"
#include "uOB5PrintFields.h"
#include "Utanlage.h"
#include "uVTRComposite.h"
#include "uVTRPrinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <stdexcept>

// Replaceable hook that asks for the PDF's file name. An empty result means the user cancelled,
// and the callers then print nothing; they treat an unset hook the same way.
std::function<QString(QWidget *, const QString &)> TOBPrinter::PdfDateiWahl =
    [](QWidget *Parent, const QString &Vorschlag) {
        return QFileDialog::getSaveFileName(Parent, QStringLiteral("PDF-Datei speichern unter"), Vorschlag,
                                            QStringLiteral("PDF-Dateien (*.pdf)"));
    };
// Unset by default; Vorschaufenster() then falls back to the owner and after that to the active
// window.
std::function<QWidget *()> TOBPrinter::VorschauFenster;
// Milliseconds the wait window stays after a print job; see TWarteEnde.
int TOBPrinter::WarteNachDruckMs = 2000;
// This folder and the next one win over the paths from the settings as long as they are not empty.
QString TOBPrinter::SystemOrdnerGesetzt;
QString TOBPrinter::VorlagenOrdnerGesetzt;

namespace {
const QString KeineInfo = QStringLiteral("keine weiteren Informationen");

TOB5RegistryInfo *Einstellungen()
{
    // Null while there is no program control, so callers must check the result.
    return ProgramControl() ? ProgramControl()->RegistryInfo() : nullptr;
}

QString MitTrenner(QString Ordner)
{
    // An empty folder stays empty: a lone "/" would turn a relative file name into one at the
    // root. Both kinds of slash count as an ending.
    if (!Ordner.isEmpty() && !Ordner.endsWith(QLatin1Char('/')) && !Ordner.endsWith(QLatin1Char('\\')))
        Ordner += QLatin1Char('/');
    return Ordner;
}

void VerarbeiteNachrichten()
{
    // Pending events run inside this call, so handlers of other windows can be entered in the
    // middle of a job.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// One PDF document over several runs of the engine: every run after the first continues on a new
// page, so the copies of a combined job end up in one file.
class TFortlaufendesPdf : public TVTROutputDevice
{
public:
    explicit TFortlaufendesPdf(const QString &Datei) : m_pdf(Datei) {}
    bool BeginDocument(const QString &Title) override
    {
        // Only the first run opens the document, so its title stays. If opening fails, m_begonnen
        // stays false and Schliessen leaves the device alone.
        if (m_begonnen)
            return m_pdf.NewDevicePage();
        m_begonnen = m_pdf.BeginDocument(Title);
        return m_begonnen;
    }
    bool NewDevicePage() override { return m_pdf.NewDevicePage(); }
    // The end of one run must not close the file, since the next copy still has to draw into it.
    // Schliessen does the real closing after the last run.
    bool EndDocument() override { return true; }
    // Only noted here; Schliessen passes it on to the PDF device.
    void AbortDocument() override { m_abgebrochen = true; }
    QPainter *Painter() override { return m_pdf.Painter(); }
    int ResolutionX() const override { return m_pdf.ResolutionX(); }
    int ResolutionY() const override { return m_pdf.ResolutionY(); }
    void SetPaper(int Width, int Length) override { m_pdf.SetPaper(Width, Length); }
    QString ErrorText() const override { return m_pdf.ErrorText(); }
    // Writes the file, or leaves none when a run was cancelled.
    bool Schliessen()
    {
        if (!m_begonnen)
            return false;
        if (m_abgebrochen) {
            m_pdf.AbortDocument();
            return false;
        }
        return m_pdf.EndDocument();
    }

private:
    TVTRPdfDevice m_pdf;
    bool m_begonnen = false;
    bool m_abgebrochen = false;
};

// Lends a report a device for one run.
class TGeliehen
{
public:
    // The old printer is kept before the body replaces it, and the destructor puts it back even
    // when the run throws. Report and device must both outlive this object.
    TGeliehen(TVTRRep &R, TVTRPrinter *D) : m_r(R), m_alt(R.Printer) { R.Printer = D; }
    ~TGeliehen() { m_r.Printer = m_alt; }

private:
    TVTRRep &m_r;
    TVTRPrinter *m_alt;
};

bool IstZahl(const QString &V)
{
    // Dots and commas may stand anywhere after the first digit, so "-1.234,5" passes in either
    // notation, while "-5 mm" and "-" do not. Compiled once and reused.
    static const QRegularExpression Zahl(QStringLiteral("^[-+]?[0-9][0-9.,]*$"));
    return Zahl.match(V.trimmed()).hasMatch();
}

// Makes one cell of the export. Format 0 puts every cell in quotation marks; any other format does
// so only where the content needs it. Quotation marks inside a quoted cell are doubled, so a"b
// becomes "a""b".
QString Zelle(QString V, int Format, bool Kopf)
{
    if (Format == 0)
        return QLatin1Char('"') + V.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    // A spreadsheet reads a cell that starts with one of these as a formula; a plain number stays
    // a number.
    if (!Kopf && !V.isEmpty()
        && (V.front() == QLatin1Char('=') || V.front() == QLatin1Char('+') || V.front() == QLatin1Char('-')
            || V.front() == QLatin1Char('@') || V.front() == QLatin1Char('\t') || V.front() == QLatin1Char('\r'))
        && !IstZahl(V))
        V.prepend(QLatin1Char('\''));
    // Comes after the apostrophe, so that it lands inside the quotation marks: =A;B becomes
    // "'=A;B". Line breaks need no check here because DatenfeldExport has already replaced them in
    // the values.
    if (V.contains(QLatin1Char(';')) || V.contains(QLatin1Char('"')))
        return QLatin1Char('"') + V.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return V;
}
} // namespace

// Builds the whole export in memory as UTF-8: a header line, then one line per record, with cells
// parted by ";". Wert gets the field id, the text to fill, the record count it may set and the
// index of the current record, starting at 0.
QByteArray DatenfeldExport(const QList<TDatenfeld> &Felder, int Format,
                           const std::function<void(int, QString &, int &, int)> &Wert)
{
    QStringList Kopf;
    QSet<QString> Vergeben;
    for (const TDatenfeld &F : Felder) {
        // Two fields of the catalogue share a caption; a column name must name one column.
        QString Name = ExportHeaderText(F.Caption);
        // The id makes the second name distinct: if fields 30011 and 30012 both had the caption
        // "Name", the columns would be "Name" and "Name_30012".
        if (Vergeben.contains(Name))
            Name += QLatin1Char('_') + QString::number(F.Id);
        Vergeben.insert(Name);
        Kopf.append(Zelle(Name, Format, true));
    }
    QString Text = Kopf.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    // Every record gets a line of its own under the one header line.
    int Satz = 0, Anzahl = 0;
    // The count is known only after Wert has been asked, so the first record is written before the
    // test. A count of 3 gives the indexes 0, 1 and 2; a count left at 0 still gives one line.
    // Anzahl is kept from field to field and from record to record, so the value set last decides.
    do {
        QStringList Werte;
        for (const TDatenfeld &F : Felder) {
            QString V;
            if (Wert)
                Wert(F.Id, V, Anzahl, Satz);
            // CR LF goes first so that one break gives one blank instead of two. A break left in a
            // value would split the record over two lines.
            V.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            V.replace(QLatin1Char('\n'), QLatin1Char(' '));
            V.replace(QLatin1Char('\r'), QLatin1Char(' '));
            Werte.append(Zelle(V, Format, false));
        }
        Text += Werte.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        ++Satz;
    } while (Satz < Anzahl);
    return Text.toUtf8();
}

// Wires the manager's callbacks to this driver. Each lambda looks up its handler when it is
// called, so OnFeld, OnBand and OnNeedRecord may be set or replaced after construction. The
// lambdas hold this, so the object must stay at its address.
TOBPrinter::TOBPrinter(QWidget *Owner) : m_owner(Owner), m_manager(std::make_unique<TReportManager>(Owner))
{
    m_manager->OnCanvasReady = [this](QPainter *C) { m_canvas = C; };
    m_manager->OnElementPrint = [this](TVTRPrintable &Sender, QPainter *Canvas, const QRect &ARect, int AWidth,
                                       int AHeight, QString &Value, QString &Fuehrend, QString &Folgend,
                                       QString &Einheit, bool &lAllow) {
        // Without a handler the value, its texts and lAllow stay as the engine passed them.
        if (!OnFeld)
            return;
        const QRect Kopie = ARect;
        OnFeld(Sender, Canvas, Kopie, AWidth, AHeight, Value, Fuehrend, Folgend, Einheit, lAllow);
    };
    m_manager->BeforePrintBand = [this](TVTRCustomBand &Sender, TPrintBandOption &Option, int LongParam,
                                        int &MaxCount) {
        // Both results are preset before the handler is asked, so a handler that changes nothing,
        // or a missing one, lets the band print.
        Option = pboPrint;
        MaxCount = 0;
        if (OnBand)
            OnBand(Sender, Option, LongParam, MaxCount);
    };
    m_manager->OnNeedRecord = [this](TVTRRep &Sender, bool &MoreData, bool First) {
        // The preset describes exactly one record: true on the first request, false on later ones.
        // A handler that loops over several records must set MoreData itself.
        MoreData = First;
        if (OnNeedRecord)
            OnNeedRecord(Sender, MoreData, First);
    };
}

TOBPrinter::~TOBPrinter()
{
    // The dialog outlives the driver: it must not call back into a freed one.
    if (DruckDlgVorhanden())
        DruckDlg().OnBeschreibung = nullptr;
}

void TOBPrinter::SetMode(int Mode)
{
    // The canvas of an earlier run must not be used again, so it is dropped until OnCanvasReady
    // delivers a new one.
    m_mode = Mode;
    m_canvas = nullptr;
}

void TOBPrinter::PrepareReport()
{
    // The two flags are added to the template's own options; nothing happens while no report is
    // loaded.
    if (TVTRRep *R = m_manager->CurrentReport())
        R->Options |= FirstPageHeader | LastPageFooter;
}

QString TOBPrinter::SystemOrdner()
{
    if (!SystemOrdnerGesetzt.isEmpty())
        return MitTrenner(SystemOrdnerGesetzt);
    TOB5RegistryInfo *S = Einstellungen();
    // Without settings the result is empty, and file names built from it are then relative to the
    // working directory.
    return MitTrenner(S ? S->DBPfad : QString());
}

QString TOBPrinter::VorlagenOrdner()
{
    if (!VorlagenOrdnerGesetzt.isEmpty())
        return MitTrenner(VorlagenOrdnerGesetzt);
    TOB5RegistryInfo *S = Einstellungen();
    return MitTrenner(S ? S->DruckPfad : QString());
}

// Looks up the template's description in vorlagen.dat, whose lines have the form name=description.
// A template with no entry or a blank one gets a placeholder line written to the file. Lines
// receives exactly one text in every case.
void TOBPrinter::GetVorlageInfo(TOB5DruckDlg *Dialog, const QString &TemplateName, QStringList &Lines)
{
    Q_UNUSED(Dialog);
    Lines.clear();
    const QString Datei = SystemOrdner() + QStringLiteral("vorlagen.dat");
    QStringList Zeilen;
    // Stays true when the file does not exist, so a new one may be created. An existing file that
    // cannot be opened sets it to false, because rewriting would replace its unread entries with a
    // single line.
    bool Lesbar = true;
    if (QFileInfo::exists(Datei)) {
        QFile F(Datei);
        if (F.open(QIODevice::ReadOnly)) {
            Zeilen = DecodeTextFileBytes(F.readAll()).split(QLatin1Char('\n'));
            for (QString &Z : Zeilen)
                if (Z.endsWith(QLatin1Char('\r')))
                    Z.chop(1);
            // The line end that closes the file leaves an empty piece after the split. Kept, it
            // would put a blank line before each appended entry.
            while (!Zeilen.isEmpty() && Zeilen.last().isEmpty())
                Zeilen.removeLast();
        } else {
            Lesbar = false;
        }
    }
    QString Beschreibung;
    qsizetype Zeile = -1;
    for (qsizetype i = 0; i < Zeilen.size(); ++i) {
        const qsizetype Gleich = Zeilen[i].indexOf(QLatin1Char('='));
        // The first entry whose name matches wins, letter case ignored. Only the first "=" parts
        // name and description, so a description may contain further ones.
        if (Gleich >= 0 && Zeilen[i].left(Gleich).compare(TemplateName, Qt::CaseInsensitive) == 0) {
            Zeile = i;
            Beschreibung = Zeilen[i].mid(Gleich + 1);
            break;
        }
    }
    if (Beschreibung.trimmed().isEmpty() && Lesbar && !TemplateName.isEmpty()) {
        const QString Neu = TemplateName + QLatin1Char('=') + KeineInfo;
        if (Zeile >= 0)
            Zeilen[Zeile] = Neu;
        else
            Zeilen.append(Neu);
        // A description file that cannot be written never keeps the user from printing.
        QSaveFile Out(Datei);
        // The whole file is written anew. QSaveFile replaces the old one only on commit, so a
        // failed write leaves the earlier descriptions in place.
        if (Out.open(QIODevice::WriteOnly)) {
            Out.write((Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
            Out.commit();
        }
    }
    if (Beschreibung.trimmed().isEmpty())
        Beschreibung = KeineInfo;
    Lines.append(Beschreibung);
}

QString TOBPrinter::Dokumentname() const
{
    // Only the last suffix goes: "Haus.v2.abc" gives "Haus.v2". Empty without a project.
    return Projekt ? QFileInfo(Projekt->FileName).completeBaseName() : QString();
}

QWidget *TOBPrinter::Vorschaufenster() const
{
    // A hook that returns null counts like an unset one.
    if (VorschauFenster)
        if (QWidget *W = VorschauFenster())
            return W;
    return m_owner ? m_owner : QApplication::activeWindow();
}

void TOBPrinter::PreviewVorlage(QWidget *Form)
{
    SetMode(2);
    m_manager->DocumentName = Dokumentname();
    // The template text names one template file or, as requests send it, sheets of the form
    // caption "|" path joined by ";": one sheet is previewed alone, several as one document (as
    // the dialog's preview of several sheets does).
    QStringList Pfade;
    for (const QString &Eintrag : m_vorlage.split(QLatin1Char(';'))) {
        // Takes what follows the last "|": "Deckblatt|C:/x/a.abc" gives "C:/x/a.abc", and an entry
        // without "|" is taken whole.
        const QString Pfad = Eintrag.section(QLatin1Char('|'), -1).trimmed();
        // An entry that ends in a slash names a folder without a file and is dropped.
        if (!Pfad.isEmpty() && !Pfad.endsWith(QLatin1Char('/')) && !Pfad.endsWith(QLatin1Char('\\')))
            Pfade.append(Pfad);
    }
    if (Pfade.size() > 1) {
        const TDruckerZustand &D = GlobalerDrucker();
        m_started = true;
        // 210 by 297 with code 9 is A4. Printer and orientation come from the global printer
        // state, as no dialog has been asked here.
        if (!m_manager->PreviewVorlagenListe(Form, Pfade.join(QLatin1Char(';')), 210, 297, 9, -1, D.PrinterIndex,
                                             D.Landscape ? poLandscape : poPortrait))
            EventHandler()->AddEvent(QStringLiteral("Problem mit Druckvorlage"), m_vorlage, 3);
        return;
    }
    // value(0) gives an empty path when no entry was usable, where an index access would be out of
    // range. IsLoaded then decides whether there is anything to show.
    m_manager->LoadVorlage(Pfade.value(0));
    if (IsLoaded()) {
        m_manager->CurrentReport()->SetPrintIfEmpty(true);
        PrepareReport();
        m_started = true;
        m_manager->PreviewVorlage(Form);
    } else {
        EventHandler()->AddEvent(QStringLiteral("Problem mit Druckvorlage"), m_vorlage, 3);
    }
}

// Shows the dialog over the active window, which is disabled meanwhile, then gives that window
// back and runs the chosen job. Errors of the dialog and of the job are caught separately, logged
// and shown to the user, so a std::exception from either does not reach the caller.
void TOBPrinter::Execute()
{
    Copies = 0;
    SetMode(2);
    TOB5DruckDlg &Dlg = DruckDlg();
    Dlg.OnBeschreibung = [this](TOB5DruckDlg *D, const QString &Name, QStringList &Lines) {
        GetVorlageInfo(D, Name, Lines);
    };
    Dlg.LockTemplates(false);
    // The window may be destroyed while the dialog is open; the QPointer then turns null and
    // Zurueck leaves it alone.
    QPointer<QWidget> Aktiv = QApplication::activeWindow();
    bool Versteckt = false;
    if (Aktiv && Aktiv != &Dlg) {
        Aktiv->setEnabled(false);
        // A window that stays on top could cover the dialog, so it is hidden, and Versteckt
        // remembers to show it again.
        if (Aktiv->windowFlags() & Qt::WindowStaysOnTopHint) {
            Aktiv->hide();
            Versteckt = true;
        }
    }
    // Has to run once on either way out of the dialog, or the window would stay disabled. It is
    // enabled before it is activated, because a disabled window cannot take the focus.
    const auto Zurueck = [&] {
        Dlg.OnBeschreibung = nullptr;
        if (!Aktiv || Aktiv == &Dlg)
            return;
        Aktiv->setEnabled(true);
        if (Versteckt)
            Aktiv->show();
        Aktiv->raise();
        Aktiv->activateWindow();
        Aktiv->setFocus();
    };
    const QString Ordner = VorlagenOrdner();
    try {
        Dlg.Execute(&GlobalerDrucker(), QString(), 0, m_vorlage, Ordner);
    } catch (const std::exception &E) {
        EventHandler()->HandleException(&E, nullptr, 4, QStringLiteral("DruckDialog.Execute(...)"));
        StdMeldung()->ShowHinweis(QStringLiteral("Drucken..."),
                                  QStringLiteral("Das Drucken kann nicht ausgeführt werden: ")
                                      + QString::fromUtf8(E.what()),
                                  QStringLiteral("Ändern Sie den für Ihr System hinterlegten Standarddrucker."),
                                  QString(), smfOk);
        Zurueck();
        return;
    }
    // The window comes back before the job runs: a preview opens over it, and Qt disables the
    // windows of a disabled window.
    const TDruckAuswahl Auswahl = Dlg.Auswahl();
    Zurueck();
    try {
        Ausfuehren(Auswahl, Ordner);
    } catch (const std::exception &E) {
        EventHandler()->HandleException(&E, nullptr, 4, QStringLiteral("PrintDialog"));
        // A print that failed is said, not only logged: the user would wait for paper.
        StdMeldung()->ShowHinweis(QStringLiteral("Drucken"), QStringLiteral("Der Ausdruck ist fehlgeschlagen."),
                                  QString::fromUtf8(E.what()), QString(), smfOk);
    }
}

// Prints one copy of a loaded report. False means only that no PDF file was chosen; a failed print
// throws instead, so the caller can tell a cancelled copy from an error.
bool TOBPrinter::DruckeEinzeln(TVTRRep &Report, const QString &Eintrag)
{
    if (!IstPdfDrucker(Report.PrinterSettings.PrinterIndex)) {
        if (!m_manager->PrintVorlagen(false))
            throw std::runtime_error(m_manager->PrintError().toStdString());
        return true;
    }
    const QString Datei = PdfDateiWahl ? PdfDateiWahl(Vorschaufenster(), QFileInfo(Eintrag).completeBaseName()
                                                                             + QStringLiteral(".pdf"))
                                       : QString();
    if (Datei.isEmpty())
        return false;
    // This path generates the report itself instead of going through PrintVorlagen, so the
    // manager's events are connected first.
    m_manager->ConnectEvents();
    TVTRPdfDevice Pdf(Datei);
    TVTRPrinter Geraet;
    Geraet.SetDestination(TVTRPrinter::dsPrinter);
    Geraet.SetOutputDevice(&Pdf);
    // Declared last and so destroyed first: the report has its old printer back before Geraet and
    // Pdf go away, also when the run throws.
    TGeliehen Leihe(Report, &Geraet);
    Report.GenerateReport(false, 0);
    if (!Geraet.ErrorText().isEmpty())
        throw std::runtime_error(Geraet.ErrorText().toStdString());
    return true;
}

// Prints the templates collected in the manager as one combined job. False means there was nothing
// to do: no templates, no copies or no PDF file chosen. Failures throw.
bool TOBPrinter::DruckeListe(const QString &Titel)
{
    TVTRCompositeReport &Liste = m_manager->ReportList();
    if (m_manager->Vorlagen().empty())
        return false;
    if (Copies < 1)
        return false;
    // The first template's printer decides for the whole list; Ausfuehren adds all of them with
    // the same one.
    const int Drucker = m_manager->Vorlagen().front()->PrinterSettings.PrinterIndex;
    if (!IstPdfDrucker(Drucker)) {
        // Each copy is a job of its own, as without combining.
        for (int k = 0; k < Copies; ++k)
            if (!m_manager->PrintVorlagen(true))
                throw std::runtime_error(m_manager->PrintError().toStdString());
        return true;
    }
    const QString Datei = PdfDateiWahl ? PdfDateiWahl(Vorschaufenster(), Titel + QStringLiteral(".pdf")) : QString();
    if (Datei.isEmpty())
        return false;
    // All copies in the one file, each numbered from its first page.
    TFortlaufendesPdf Pdf(Datei);
    Liste.ReportTitle = QStringLiteral("Ombrix Berechnungsergebnisse");
    Liste.Reports = m_manager->Vorlagen();
    // Each copy gets a fresh printer but the same Pdf. With two copies the first run opens the
    // document and the second starts on a new page of it.
    for (int k = 0; k < Copies; ++k) {
        TVTRPrinter Geraet;
        Geraet.SetDestination(TVTRPrinter::dsPrinter);
        Geraet.SetOutputDevice(&Pdf);
        Liste.Generate(Geraet);
        // A cancelled run also ends the copies still to come.
        if (Geraet.Cancelled())
            break;
    }
    // Schliessen also returns false after a cancelled run, which is no failure; only an error text
    // makes it one.
    if (!Pdf.Schliessen() && !Pdf.ErrorText().isEmpty())
        throw std::runtime_error(Pdf.ErrorText().toStdString());
    return true;
}

void TOBPrinter::Ausfuehren(const TDruckAuswahl &A, const QString &OrdnerText)
{
    // 6 is the export, 1 prints and 4 previews; any other result, such as a closed dialog, does
    // nothing.
    const int Ergebnis = A.ModalResult;
    if (Ergebnis == 6) {
        Export(A);
        return;
    }
    if (Ergebnis != 1 && Ergebnis != 4)
        return;
    const QString Ordner = MitTrenner(OrdnerText);
    const bool Drucken = Ergebnis == 1;
    m_manager->DocumentName = Dokumentname();
    Copies = A.Copies;
    const QStringList Liste = A.Vorlagen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const TPrinterOrientation Format = A.Landscape ? poLandscape : poPortrait;

    // Several templates are previewed together as one document. A single one goes on to the loop
    // below.
    if (!Drucken && Liste.size() > 1) {
        QStringList Pfade;
        for (const QString &E : Liste)
            Pfade.append(Ordner + E);
        m_started = true;
        m_manager->PreviewVorlagenListe(Vorschaufenster(), Pfade.join(QLatin1Char(';')), A.PaperWidth,
                                        A.PaperLength, A.PaperCode, A.BinIndex, A.PrinterIndex, Format);
        return;
    }

    // The wait window goes 2 s after the last template, also when an error ended the loop.
    struct TWarteEnde
    {
        // False for a preview, which shows no wait window; the destructor then returns at once.
        bool Aktiv;
        ~TWarteEnde()
        {
            if (!Aktiv)
                return;
            QElapsedTimer T;
            T.start();
            while (T.elapsed() < TOBPrinter::WarteNachDruckMs) {
                // Handling events keeps the windows painted during the wait, and the short sleep
                // keeps the loop from using a full processor core.
                VerarbeiteNachrichten();
                QThread::msleep(20);
            }
            DruckWarten().hide();
        }
    } WarteEnde{Drucken};

    if (Drucken && A.Zusammenfassen) {
        // DruckeListe prints what the manager's list holds, so the list is cleared before this
        // job's templates go in.
        m_manager->ClearHiddenForm();
        m_manager->ClearVorlagen();
        for (const QString &E : Liste) {
            SetVorlage(E);
            DruckWarten().ShowPrinting(E, A.PrinterIndex);
            m_manager->AddVorlage(Ordner + E, Format, A.PaperWidth, A.PaperLength, A.PaperCode, A.BinIndex,
                                  A.PrinterIndex);
            VerarbeiteNachrichten();
        }
        m_started = true;
        // The first template's name becomes the suggested PDF name: "a.abc;b.abc" suggests
        // "a.pdf".
        DruckeListe(QFileInfo(Liste.value(0)).completeBaseName());
        return;
    }

    for (const QString &E : Liste) {
        SetVorlage(E);
        if (Drucken)
            DruckWarten().ShowPrinting(E, A.PrinterIndex);
        VerarbeiteNachrichten();
        m_manager->LoadVorlage(Ordner + E);
        if (!IsLoaded()) {
            EventHandler()->AddEvent(QStringLiteral("Problem mit Druckvorlage"), Ordner + E, 3);
            // One template that does not load is logged and skipped; the others still print.
            continue;
        }
        TVTRRep *R = m_manager->CurrentReport();
        // DruckeEinzeln reads this index to choose between the printer and a PDF file, so it must
        // be set before the copies run.
        R->PrinterSettings.PrinterIndex = A.PrinterIndex;
        R->PrinterSettings.OutputBin = A.BinIndex;
        // A4 and A4 small keep the template's own paper; any other paper replaces it.
        if (A.PaperCode != 9 && A.PaperCode != 10) {
            R->Page.SetPaperSize(Custom);
            R->Page.SetDimension(TVTRPage::dLength, A.PaperLength);
            R->Page.SetDimension(TVTRPage::dWidth, A.PaperWidth);
        }
        R->Page.SetOrientation(Format);
        R->SetPrintIfEmpty(true);
        R->ReportTitle = QStringLiteral("Ombrix (") + QFileInfo(E).fileName() + QLatin1Char(')');
        PrepareReport();
        m_started = true;
        if (!Drucken) {
            m_manager->PreviewVorlage(Vorschaufenster());
            continue;
        }
        // False, when no PDF file was chosen, ends only the copies of this template and the next
        // one follows. An exception ends the whole job and is reported by Execute.
        for (int k = 0; k < Copies; ++k)
            if (!DruckeEinzeln(*R, E))
                break;
    }
}

// Writes the data fields to the file chosen in the dialog. Errors are reported here and not passed
// on, so the cursor is restored after success and failure alike; Qt stacks override cursors, and
// each one set needs its own restore.
void TOBPrinter::Export(const TDruckAuswahl &A)
{
    QList<TDatenfeld> Felder;
    for (const TPrintFieldListItem &F : GetFieldList(true))
        Felder.append({F.Caption, F.Id});
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        const QByteArray Inhalt = DatenfeldExport(Felder, A.ExportFormat, [this](int Id, QString &V, int &C, int I) {
            // Without a handler every value stays empty and the count stays 0, which gives the
            // header and one line of empty cells.
            if (OnExportValue)
                OnExportValue(this, Id, V, C, I);
        });
        QSaveFile Datei(A.ExportDatei);
        if (!Datei.open(QIODevice::WriteOnly))
            throw std::runtime_error(Datei.errorString().toStdString());
        Datei.write(Inhalt);
        // An existing file is replaced only here. QSaveFile remembers a failed write and lets
        // commit fail, so this one check covers the write above as well.
        if (!Datei.commit())
            throw std::runtime_error(Datei.errorString().toStdString());
        StdMeldung()->ShowHinweis(QStringLiteral("Export"), QStringLiteral("Export wurde durchgeführt."), QString(),
                                  QString(), smfOk);
    } catch (const std::exception &E) {
        StdMeldung()->ShowHinweis(QStringLiteral("Export"), QStringLiteral("Fehler bei der Ausführung des Exports"),
                                  QString::fromUtf8(E.what()), QString(), smfOk);
    }
    QApplication::restoreOverrideCursor();
}
