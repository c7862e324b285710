#pragma once
// The print dialog: what to print (the sheets of a print request, or one template of the template
// folder), on which printer, in which orientation and how many copies; print, preview or export.
// One dialog exists for the program run; the print job driver is its only user.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The printer the dialog works on: which printer, orientation and copies, and whether it is
// printing right now.
struct TDruckerZustand
{
    int PrinterIndex = -1; // index in SystemPrinters(), -1 the default printer
    bool Landscape = false;
    int Copies = 1;
    bool Printing = false;
};
// The printer of the program run.
TDruckerZustand &GlobalerDrucker();

// The printer that writes a PDF file: the line after the system's printers.
QString PdfDruckerName();
int PdfDruckerIndex();
bool IstPdfDrucker(int PrinterIndex);
// The device name of a printer index ("Standarddrucker" below 0).
QString DruckerName(int PrinterIndex);

// One sheet of a print request as the dialog lists it.
struct TDruckBlatt
{
    QString Caption;
    QString Pfad;    // the template's path as the request names it
    QString Anzeige; // the file shown in brackets: the file name, "Eigene/" + name for own templates
};
struct TBlattliste
{
    QList<TDruckBlatt> Blaetter;
    QString Vorlage; // the template chosen in the template list (file name before its first ".")
};
// Reads a request's template text: one template file, or entries caption "|" path joined by ";".
TBlattliste LiesBlattliste(const QString &Text);

// What the user chose; read by the job driver after the dialog closed.
struct TDruckAuswahl
{
    int ModalResult = 2; // 1 print, 4 preview, 6 export, 2 cancel
    QString Vorlagen;    // template files relative to the template folder, joined by ";"
    int Copies = 1;
    bool Landscape = false;
    int PrinterIndex = -1;
    int PaperCode = 9;   // Windows paper code, 9 = A4
    int PaperLength = 0; // mm
    int PaperWidth = 0;  // mm
    int BinIndex = -1;
    bool Zusammenfassen = false;
    int ExportFormat = 0; // 0 word processor, 1 spreadsheet
    QString ExportDatei;
};

class TOB5DruckDlg : public QDialog
{
public:
    // The description of a template: (dialog, template file name, lines to fill).
    using TBeschreibung = std::function<void(TOB5DruckDlg *Sender, const QString &Vorlage, QStringList &Lines)>;
    enum { doExport = 2 };

    explicit TOB5DruckDlg(QWidget *Parent = nullptr);

    // Fills and shows the dialog modally; true for print and export.
    bool Execute(TDruckerZustand *Printer, const QString &CaptionSuffix, int Options,
                 const QString &Vorlagen, const QString &Ordner);
    void SetOptions(int Options);
    void LockTemplates(bool Locked);
    TBeschreibung OnBeschreibung;

    const TDruckAuswahl &Auswahl() const { return m_auswahl; }

    // Where an export file is chosen (tests answer without a file dialog); empty = cancelled.
    static std::function<QString(QWidget *Parent, const QString &Ordner)> ExportDateiWahl;

    // Widgets, named as the user sees them (tests drive them).
    QComboBox *CBDruckerliste;
    QLabel *LStatus, *LTyp, *LOrt, *LInfo;
    QPushButton *BtEigenschaften;
    QRadioButton *RBFolgende, *RBVorlage;
    QGroupBox *GBFormListe;
    QLabel *Label8, *Label5;
    QListWidget *LBForms;
    QCheckBox *CBZusammenfassen;
    QComboBox *CBVorlagen;
    QPlainTextEdit *VorlagenBeschr;
    QRadioButton *FmtHoch, *FmtQuer;
    QSpinBox *eCopies;
    QGroupBox *GBExport;
    QComboBox *CBExportFields;
    QPushButton *BtExport, *BtOk, *BtPreview, *BtAbbruch;

    void RBFolgendeClick();
    void RBVorlageClick();
    void CBDruckerlisteChange();
    void CBVorlagenChange();
    void BtOkClick(QPushButton *Sender);
    void BtAbbruchClick();
    void BtExportClick();

private:
    void Druckerinformation();
    void FmtClick();
    void eCopiesChange();

    TDruckerZustand *m_printer = nullptr;
    TDruckerZustand m_eigener;
    QString m_ordner;
    int m_options = 0;
    bool m_locked = false;
    bool m_fuellt = false;
    TDruckAuswahl m_auswahl;
};

// The dialog of the program run, created on first use.
TOB5DruckDlg &DruckDlg();
bool DruckDlgVorhanden();
