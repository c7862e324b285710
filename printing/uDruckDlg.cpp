/*
 * Runs the modal print dialog and hands its outcome back as one selection record. Execute fills
 * the lists, shows the dialog and blocks; the slots write printer, orientation and copies straight
 * into the printer state behind m_printer, while templates, export file and result code go into
 * m_auswahl. The buttons close the dialog with 1 for print, 4 for preview, 6 for export and 2 for
 * cancel. The free functions share one numbering with the printer list: -1 is the default printer,
 * 0 and up are the system's printers, and the number after the last one is the PDF file.
 */
#include "uDruckDlg.h"

#include "uEventClasses.h"
#include "uOB5Cls.h"
#include "uVTRPrinterList.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// One state for the whole program, built at the first call. Execute falls back to it when it gets
// no printer, so the choice made in one run is still there in the next.
TDruckerZustand &GlobalerDrucker()
{
    static TDruckerZustand Drucker;
    return Drucker;
}

QString PdfDruckerName()
{
    return QStringLiteral("PDF-Datei");
}

// With three system printers the numbers 0 to 2 are theirs and 3 is the PDF file. The number moves
// when the count of printers changes, so it is worked out on each call.
int PdfDruckerIndex()
{
    return int(SystemPrinters().Printers().size());
}

bool IstPdfDrucker(int PrinterIndex)
{
    // Without any printer of the system the PDF file is the default printer.
    const int Pdf = PdfDruckerIndex();
    return PrinterIndex == Pdf || (PrinterIndex < 0 && Pdf == 0);
}

// A negative number gives the general word for the default printer, not its real name; a number
// past the PDF entry gives an empty string. Names() and Printers() must have the same length and
// order for this to agree with PdfDruckerIndex.
QString DruckerName(int PrinterIndex)
{
    if (PrinterIndex < 0)
        return QStringLiteral("Standarddrucker");
    const QStringList Namen = SystemPrinters().Names();
    if (PrinterIndex < Namen.size())
        return Namen.at(PrinterIndex);
    return PrinterIndex == Namen.size() ? PdfDruckerName() : QString();
}

namespace {
// The template name as the template list shows it: the file name cut before its first ".".
QString VorlagenName(const QString &Datei)
{
    return Datei.section(QLatin1Char('.'), 0, 0);
}

// The file name of a path written with either kind of separator.
QString DateiName(const QString &Pfad)
{
    QString P = Pfad;
    P.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return P.section(QLatin1Char('/'), -1);
}

// The printer's current paper and source (A4 for a printer that names none).
TPrinterEntry Eintrag(int PrinterIndex)
{
    const QList<TPrinterEntry> Alle = SystemPrinters().Printers();
    if (PrinterIndex >= 0 && PrinterIndex < Alle.size())
        return Alle.at(PrinterIndex);
    if (PrinterIndex < 0)
        for (const TPrinterEntry &E : Alle)
            if (E.IsDefault)
                return E;
    // Reached for the PDF number, for a number beyond it and for a negative one when no printer is
    // marked as default. Paper and source keep the defaults of TPrinterEntry.
    TPrinterEntry Pdf;
    Pdf.Name = PdfDruckerName();
    Pdf.MakeAndModel = QStringLiteral("PDF-Datei (Ombrix)");
    Pdf.Location = QStringLiteral("Datei");
    return Pdf;
}

// Keeps every line of a list within the list's visible width, so that a long sheet name is cut
// short with "..." (its whole text is the line's tip) instead of making the list scroll sideways.
class TZeileImSichtfeld : public QStyledItemDelegate
{
public:
    explicit TZeileImSichtfeld(QListView *Liste) : QStyledItemDelegate(Liste), m_liste(Liste) {}
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        // The floor of 1 keeps the limit positive while the viewport has no width yet. A hint of
        // 400 in a viewport of 250 becomes 250, one of 120 stays 120.
        S.setWidth(std::min(S.width(), std::max(1, m_liste->viewport()->width())));
        return S;
    }

private:
    QListView *m_liste;
};
} // namespace

TBlattliste LiesBlattliste(const QString &Text)
{
    TBlattliste L;
    if (!Text.contains(QLatin1Char(';'))) {
        L.Vorlage = VorlagenName(DateiName(Text));
        return L;
    }
    QString Rest = Text;
    while (!Rest.trimmed().isEmpty()) {
        TDruckBlatt B;
        const qsizetype Strich = Rest.indexOf(QLatin1Char('|'));
        if (Strich < 0)
            break; // a rest without "caption|path" names no sheet
        B.Caption = Rest.left(Strich);
        Rest.remove(0, Strich + 1);
        const qsizetype Semi = Rest.indexOf(QLatin1Char(';'));
        B.Pfad = Semi < 0 ? Rest : Rest.left(Semi);
        Rest = Semi < 0 ? QString() : Rest.mid(Semi + 1);
        // Own templates lie in the folder "Eigene" below the template folder.
        QString Klein = B.Pfad.toLower();
        Klein.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString Name = DateiName(B.Pfad);
        B.Anzeige = Name.isEmpty() ? QString()
                    : Klein.contains(QStringLiteral("/eigene/")) ? QStringLiteral("Eigene/") + Name
                                                                 : Name;
        // A path that is empty or ends in a separator has no file name. Skipping it before the
        // next test lets the first usable sheet set L.Vorlage.
        if (B.Anzeige.isEmpty())
            continue;
        if (L.Blaetter.isEmpty())
            L.Vorlage = VorlagenName(Name);
        L.Blaetter.append(B);
    }
    return L;
}

// The file choice is a replaceable function, so another one can be put in its place, for example
// to answer without a window. An empty result means that no file was chosen.
std::function<QString(QWidget *, const QString &)> TOB5DruckDlg::ExportDateiWahl =
    [](QWidget *Parent, const QString &Ordner) {
        QFileDialog D(Parent, QStringLiteral("Exportdatei speichern unter"), Ordner,
                      QStringLiteral("Textdateien (*.TXT *.txt)"));
        D.setAcceptMode(QFileDialog::AcceptSave);
        D.setDefaultSuffix(QStringLiteral("TXT"));
        D.setFileMode(QFileDialog::AnyFile);
        if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty())
            return QString();
        return D.selectedFiles().first();
    };

TOB5DruckDlg::TOB5DruckDlg(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("OB5DruckDlg"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *Haupt = new QVBoxLayout(this);

    auto *GBDrucker = new QGroupBox(QStringLiteral("D&rucker"), this);
    auto *DruckerForm = new QFormLayout(GBDrucker);
    CBDruckerliste = new QComboBox(GBDrucker);
    CBDruckerliste->setObjectName(QStringLiteral("CBDruckerliste"));
    CBDruckerliste->setToolTip(QStringLiteral("Drucker wählen"));
    CBDruckerliste->setMinimumContentsLength(30);
    BtEigenschaften = new QPushButton(QStringLiteral("&Eigenschaften"), GBDrucker);
    BtEigenschaften->setObjectName(QStringLiteral("BtEigenschaften"));
    auto *DruckerZeile = new QHBoxLayout;
    DruckerZeile->addWidget(CBDruckerliste, 1);
    DruckerZeile->addWidget(BtEigenschaften);
    DruckerForm->addRow(QStringLiteral("Name:"), DruckerZeile);
    LStatus = new QLabel(GBDrucker);
    LTyp = new QLabel(GBDrucker);
    LOrt = new QLabel(GBDrucker);
    LInfo = new QLabel(GBDrucker);
    LInfo->setWordWrap(true);
    DruckerForm->addRow(QStringLiteral("Status:"), LStatus);
    DruckerForm->addRow(QStringLiteral("Typ:"), LTyp);
    DruckerForm->addRow(QStringLiteral("Ort:"), LOrt);
    DruckerForm->addRow(QStringLiteral("Information:"), LInfo);
    Haupt->addWidget(GBDrucker);

    RBFolgende = new QRadioButton(QStringLiteral("&Folgende Ausdrucke"), this);
    RBFolgende->setObjectName(QStringLiteral("RBFolgende"));
    Haupt->addWidget(RBFolgende);
    GBFormListe = new QGroupBox(this);
    auto *FormListe = new QVBoxLayout(GBFormListe);
    Label8 = new QLabel(QStringLiteral(" folgendes nacheinander ausdrucken:"), GBFormListe);
    LBForms = new QListWidget(GBFormListe);
    LBForms->setObjectName(QStringLiteral("LBForms"));
    LBForms->setMinimumHeight(110);
    LBForms->setItemDelegate(new TZeileImSichtfeld(LBForms));
    // Adjust lays the lines out again when the list is resized, so the delegate's width limit
    // follows the new viewport.
    LBForms->setResizeMode(QListView::Adjust);
    LBForms->setTextElideMode(Qt::ElideMiddle);
    LBForms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CBZusammenfassen = new QCheckBox(QStringLiteral("Für PDF-Ausgabe zusammenfassen"), GBFormListe);
    CBZusammenfassen->setObjectName(QStringLiteral("CBZusammenfassen"));
    FormListe->addWidget(Label8);
    FormListe->addWidget(LBForms);
    FormListe->addWidget(CBZusammenfassen);
    Haupt->addWidget(GBFormListe);

    RBVorlage = new QRadioButton(QStringLiteral("&Bestimmter Ausdruck"), this);
    RBVorlage->setObjectName(QStringLiteral("RBVorlage"));
    Haupt->addWidget(RBVorlage);
    auto *Auswahlgruppe = new QButtonGroup(this);
    Auswahlgruppe->addButton(RBFolgende);
    Auswahlgruppe->addButton(RBVorlage);
    auto *VorlageZeile = new QHBoxLayout;
    Label5 = new QLabel(QStringLiteral("&Druckvorlage:"), this);
    CBVorlagen = new QComboBox(this);
    CBVorlagen->setObjectName(QStringLiteral("CBVorlagen"));
    CBVorlagen->setToolTip(QStringLiteral("Druckvorlage wählen"));
    Label5->setBuddy(CBVorlagen);
    VorlageZeile->addWidget(Label5);
    VorlageZeile->addWidget(CBVorlagen, 1);
    Haupt->addLayout(VorlageZeile);
    VorlagenBeschr = new QPlainTextEdit(this);
    VorlagenBeschr->setObjectName(QStringLiteral("VorlagenBeschr"));
    VorlagenBeschr->setReadOnly(true);
    VorlagenBeschr->setToolTip(QStringLiteral("Beschreibung der Druckvorlage"));
    VorlagenBeschr->setFixedHeight(60);
    Haupt->addWidget(VorlagenBeschr);

    auto *Unten = new QHBoxLayout;
    auto *Fmt = new QGroupBox(QStringLiteral("F&ormat"), this);
    auto *FmtLayout = new QVBoxLayout(Fmt);
    FmtHoch = new QRadioButton(QStringLiteral("Hochformat"), Fmt);
    FmtQuer = new QRadioButton(QStringLiteral("Querformat"), Fmt);
    FmtHoch->setObjectName(QStringLiteral("FmtHoch"));
    FmtQuer->setObjectName(QStringLiteral("FmtQuer"));
    FmtLayout->addWidget(FmtHoch);
    FmtLayout->addWidget(FmtQuer);
    Unten->addWidget(Fmt);
    auto *GBKopien = new QGroupBox(QStringLiteral("Exe&mplare"), this);
    auto *KopienLayout = new QFormLayout(GBKopien);
    eCopies = new QSpinBox(GBKopien);
    eCopies->setObjectName(QStringLiteral("eCopies"));
    eCopies->setRange(0, 99);
    KopienLayout->addRow(QStringLiteral("Anzahl:"), eCopies);
    Unten->addWidget(GBKopien);
    GBExport = new QGroupBox(QStringLiteral("Exportforma&t"), this);
    auto *ExportLayout = new QVBoxLayout(GBExport);
    CBExportFields = new QComboBox(GBExport);
    CBExportFields->setObjectName(QStringLiteral("CBExportFields"));
    CBExportFields->addItems({QStringLiteral("Export nach MS-Winword"), QStringLiteral("Export nach MS-Excel/MS-Works")});
    CBExportFields->setToolTip(QStringLiteral("Exportformat wählen"));
    ExportLayout->addWidget(CBExportFields);
    GBExport->setVisible(false);
    Unten->addWidget(GBExport);
    Haupt->addLayout(Unten);

    auto *Knoepfe = new QHBoxLayout;
    BtExport = new QPushButton(QStringLiteral("E&xport"), this);
    BtExport->setObjectName(QStringLiteral("BtExport"));
    BtExport->setVisible(false);
    BtOk = new QPushButton(QStringLiteral("&Drucken"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setDefault(true);
    BtPreview = new QPushButton(QStringLiteral("&Vorschau"), this);
    BtPreview->setObjectName(QStringLiteral("BtPreview"));
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    Knoepfe->addWidget(BtExport);
    Knoepfe->addStretch(1);
    Knoepfe->addWidget(BtOk);
    Knoepfe->addWidget(BtPreview);
    Knoepfe->addWidget(BtAbbruch);
    Haupt->addLayout(Knoepfe);

    // Esc cancels like the button (the menu's hidden item "abbruch").
    auto *Abbruch = new QAction(QStringLiteral("abbruch"), this);
    Abbruch->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Abbruch);
    connect(Abbruch, &QAction::triggered, this, [this] { BtAbbruchClick(); });

    // The clicked signal comes from a click and not from setChecked, so the slots can set their
    // own button without calling themselves again.
    connect(RBFolgende, &QRadioButton::clicked, this, [this] { RBFolgendeClick(); });
    connect(RBVorlage, &QRadioButton::clicked, this, [this] { RBVorlageClick(); });
    // The activated signal reports a choice by the user only. Druckerinformation sets the row
    // itself and would otherwise call this slot again.
    connect(CBDruckerliste, &QComboBox::activated, this, [this] { CBDruckerlisteChange(); });
    // While Execute clears and fills the list the index can change several times; m_fuellt holds
    // back the loading of a description for these steps.
    connect(CBVorlagen, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fuellt)
            CBVorlagenChange();
    });
    connect(FmtHoch, &QRadioButton::clicked, this, [this] { FmtClick(); });
    connect(FmtQuer, &QRadioButton::clicked, this, [this] { FmtClick(); });
    connect(eCopies, &QSpinBox::valueChanged, this, [this] { eCopiesChange(); });
    connect(LBForms, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *Item) {
        Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(BtOk); });
    connect(BtPreview, &QPushButton::clicked, this, [this] { BtOkClick(BtPreview); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
    connect(BtExport, &QPushButton::clicked, this, [this] { BtExportClick(); });
    connect(BtEigenschaften, &QPushButton::clicked, this, [this] {
        // The system's printer setup for a printer of the system; the PDF file has none.
        if (!m_printer || IstPdfDrucker(m_printer->PrinterIndex) || SystemPrinters().Printers().isEmpty())
            return;
        QPrinter P;
        // The default printer is kept as a negative number, so its real name is looked up here;
        // DruckerName would only give the general word for it.
        P.setPrinterName(DruckerName(m_printer->PrinterIndex < 0 ? SystemPrinters().IndexOf(SystemPrinters().DefaultName())
                                                                  : m_printer->PrinterIndex));
        P.setPageOrientation(m_printer->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        P.setCopyCount(std::max(1, m_printer->Copies));
        QPrintDialog D(&P, this);
        if (D.exec() == QDialog::Accepted) {
            m_printer->Landscape = P.pageLayout().orientation() == QPageLayout::Landscape;
            m_printer->Copies = P.copyCount();
            Druckerinformation();
        }
    });
}

// Execute must call this before it picks the mode, because RBVorlageClick reads m_options to
// enable the export group.
void TOB5DruckDlg::SetOptions(int Options)
{
    m_options = Options;
    BtExport->setVisible(Options & doExport);
    GBExport->setVisible(Options & doExport);
    GBExport->setEnabled(Options & doExport);
}

void TOB5DruckDlg::LockTemplates(bool Locked)
{
    m_locked = Locked;
    CBVorlagen->setEnabled(!Locked && RBVorlage->isChecked());
}

// Lists, options and result are set anew on each run, since the dialog object is reused. Returns
// true for print (1) and export (6); a preview (4) returns false like a cancel (2), and only
// ModalResult tells these two apart. The printer object must live until the call returns; changes
// of printer, orientation and copies go into it at once, also when the user cancels afterwards.
bool TOB5DruckDlg::Execute(TDruckerZustand *Printer, const QString &CaptionSuffix, int Options,
                           const QString &Vorlagen, const QString &Ordner)
{
    m_fuellt = true;
    CBVorlagen->clear();
    CBDruckerliste->clear();
    LBForms->clear();
    SetOptions(Options);
    setWindowTitle(CaptionSuffix.trimmed().isEmpty() ? QStringLiteral("Drucken")
                                                      : QStringLiteral("Drucken : ") + CaptionSuffix);
    m_printer = Printer ? Printer : &GlobalerDrucker();
    m_auswahl = TDruckAuswahl();
    m_auswahl.Vorlagen = Vorlagen;

    m_ordner = Ordner;
    if (!m_ordner.isEmpty() && !m_ordner.endsWith(QLatin1Char('/')) && !m_ordner.endsWith(QLatin1Char('\\')))
        m_ordner += QLatin1Char('/');
    // Only the folder itself: own templates below it are offered through the sheet lists.
    const QStringList Dateien =
        QDir(m_ordner).entryList({QStringLiteral("*.OBV")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &D : Dateien)
        CBVorlagen->addItem(VorlagenName(D));

    const TBlattliste Liste = LiesBlattliste(Vorlagen);
    for (const TDruckBlatt &B : Liste.Blaetter) {
        // BtOkClick reads the file name back from the parentheses of this text, as in "Liste
        // (B.OBV)", so both places must change together.
        auto *Item = new QListWidgetItem(B.Caption + QStringLiteral(" (") + B.Anzeige + QLatin1Char(')'), LBForms);
        Item->setToolTip(Item->text());
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Checked);
    }
    // MatchFixedString compares whole names without regard to case. An unknown template falls back
    // to the first entry, an empty list to -1.
    const int Gewaehlt = CBVorlagen->findText(Liste.Vorlage, Qt::MatchFixedString);
    CBVorlagen->setCurrentIndex(Gewaehlt >= 0 ? Gewaehlt : (CBVorlagen->count() ? 0 : -1));
    if (LBForms->count() == 0) {
        RBVorlage->setChecked(true);
        RBFolgende->setEnabled(false);
        RBVorlageClick();
    } else {
        RBFolgende->setEnabled(true);
        RBFolgende->setChecked(true);
        RBFolgendeClick();
    }

    // The rows must be in before Druckerinformation runs: with an empty list it would find any
    // stored number out of range and reset it to -1. Adding the PDF file last makes its row equal
    // to PdfDruckerIndex.
    CBDruckerliste->addItems(SystemPrinters().Names());
    CBDruckerliste->addItem(PdfDruckerName());
    Druckerinformation();
    m_fuellt = false;
    CBVorlagenChange();
    m_auswahl.ExportDatei.clear();
    CBExportFields->setCurrentIndex(0);
    CBZusammenfassen->setChecked(false);

    adjustSize();
    if (QScreen *S = screen())
        move(S->availableGeometry().center() - rect().center());
    m_auswahl.ModalResult = exec();
    // Closing by reject gives 0; it is turned into 2 so that callers meet a single code for
    // cancel.
    if (m_auswahl.ModalResult == QDialog::Rejected)
        m_auswahl.ModalResult = 2;
    m_auswahl.Zusammenfassen = CBZusammenfassen->isChecked();
    m_auswahl.ExportFormat = CBExportFields->currentIndex();
    m_auswahl.Copies = m_printer->Copies;
    m_auswahl.Landscape = m_printer->Landscape;
    m_auswahl.PrinterIndex = m_printer->PrinterIndex;
    const TPrinterEntry E = Eintrag(m_printer->PrinterIndex);
    m_auswahl.PaperCode = E.PaperCode;
    // Paper sizes are passed on as a tenth of the stored value, rounded: 2794 becomes 279.
    m_auswahl.PaperLength = int(std::lround(E.PaperLength / 10.0));
    m_auswahl.PaperWidth = int(std::lround(E.PaperWidth / 10.0));
    m_auswahl.BinIndex = E.BinName.isEmpty() ? -1 : 0;
    return m_auswahl.ModalResult == 1 || m_auswahl.ModalResult == 6;
}

// Export belongs to a single template, so it is switched off here along with the template fields.
// Execute and CBDruckerlisteChange call this too, to bring the controls in line with the mode.
void TOB5DruckDlg::RBFolgendeClick()
{
    RBFolgende->setChecked(true);
    Label8->setEnabled(true);
    LBForms->setEnabled(true);
    GBFormListe->setEnabled(true);
    Label5->setEnabled(false);
    CBVorlagen->setEnabled(false);
    VorlagenBeschr->setEnabled(false);
    BtExport->setEnabled(false);
    GBExport->setEnabled(false);
    BtPreview->setEnabled(true);
}

// The counterpart of RBFolgendeClick; each must set the same controls, or one would keep the state
// of the other mode. Two of them depend on more than the mode: the template list on the lock, the
// export group on the options.
void TOB5DruckDlg::RBVorlageClick()
{
    RBVorlage->setChecked(true);
    Label8->setEnabled(false);
    LBForms->setEnabled(false);
    GBFormListe->setEnabled(false);
    Label5->setEnabled(true);
    CBVorlagen->setEnabled(!m_locked);
    VorlagenBeschr->setEnabled(true);
    BtExport->setEnabled(true);
    GBExport->setEnabled(m_options & doExport);
    BtPreview->setEnabled(true);
}

void TOB5DruckDlg::Druckerinformation()
{
    if (!m_printer)
        return;
    const QStringList Namen = SystemPrinters().Names();
    int Zeile = m_printer->PrinterIndex;
    // A number without a row, such as 5 when the list has three rows, falls back to the default
    // printer. The state then keeps -1, while Zeile becomes the row to show: that of the default
    // printer, the first one if no default is named, or the PDF row if the system has no printer
    // either.
    if (Zeile < 0 || Zeile >= CBDruckerliste->count()) {
        m_printer->PrinterIndex = -1;
        const QString Standard = SystemPrinters().DefaultName();
        Zeile = Standard.isEmpty() ? (Namen.isEmpty() ? CBDruckerliste->count() - 1 : 0) : int(Namen.indexOf(Standard));
    }
    CBDruckerliste->setCurrentIndex(Zeile);
    const TPrinterEntry E = Eintrag(m_printer->PrinterIndex < 0 ? Zeile : m_printer->PrinterIndex);
    LStatus->setText(CBDruckerliste->currentText() + QLatin1Char(' ')
                     + (m_printer->Printing ? QStringLiteral("druckt") : QStringLiteral("bereit")));
    LTyp->setText(E.MakeAndModel.isEmpty() ? E.Name : E.MakeAndModel);
    LOrt->setText(E.Location);
    const QString Papier = E.PaperName.trimmed().isEmpty() ? QStringLiteral("Standard") : E.PaperName.trimmed();
    const QString Quelle = E.BinName.isEmpty() ? QStringLiteral("Standard") : E.BinName;
    LInfo->setText(QStringLiteral("Papier \"") + Papier + QStringLiteral("\" aus Quelle [") + Quelle + QLatin1Char(']'));
    FmtHoch->setChecked(!m_printer->Landscape);
    FmtQuer->setChecked(m_printer->Landscape);
    // With signals on, setValue could run eCopiesChange and write the box's clamped value back:
    // 150 copies would become 99 merely by being shown.
    const bool Alt = eCopies->blockSignals(true);
    eCopies->setValue(m_printer->Copies);
    eCopies->blockSignals(Alt);
}

void TOB5DruckDlg::FmtClick()
{
    if (m_printer)
        m_printer->Landscape = FmtQuer->isChecked();
}

void TOB5DruckDlg::eCopiesChange()
{
    if (m_printer)
        m_printer->Copies = eCopies->value();
}

// Picking a row stores its number, so a default printer chosen by hand is kept by its row and no
// longer as -1. All four buttons are enabled again afterwards, so the slot of the current mode
// must run last to switch export off for the sheet list.
void TOB5DruckDlg::CBDruckerlisteChange()
{
    const QList<QPushButton *> Knoepfe{BtExport, BtOk, BtPreview, BtAbbruch};
    for (QPushButton *B : Knoepfe)
        B->setEnabled(false);
    try {
        const int Zeile = CBDruckerliste->currentIndex();
        if (m_printer)
            m_printer->PrinterIndex = Zeile >= 0 && Zeile < CBDruckerliste->count() ? Zeile : -1;
        Druckerinformation();
    } catch (...) {
        // The buttons come back whatever went wrong.
    }
    for (QPushButton *B : Knoepfe)
        B->setEnabled(true);
    if (RBFolgende->isChecked())
        RBFolgendeClick();
    else
        RBVorlageClick();
}

// Wait cursor and disabled window must be undone after a failure too, which is why exceptions from
// the callback end inside. Without a callback or a selected template Zeilen stays empty and the
// old description is cleared.
void TOB5DruckDlg::CBVorlagenChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    try {
        QStringList Zeilen;
        if (OnBeschreibung && CBVorlagen->currentIndex() >= 0)
            OnBeschreibung(this, CBVorlagen->currentText() + QStringLiteral(".OBV"), Zeilen);
        VorlagenBeschr->setPlainText(Zeilen.join(QLatin1Char('\n')).trimmed());
        VorlagenBeschr->moveCursor(QTextCursor::Start);
    } catch (...) {
        // A description that cannot be read never keeps the user from printing.
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Collects the templates first, then checks the copies, and closes only at the end; each refusal
// returns before done(), so the dialog stays open for a correction. In list mode the ticked sheets
// are joined in list order, for example to "Eigene/A.OBV;B.OBV".
void TOB5DruckDlg::BtOkClick(QPushButton *Sender)
{
    auto KeineVorlage = [this] {
        m_auswahl.Vorlagen.clear();
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Keine Druckvorlage ausgewählt !"), QString(),
                                  QString(), smfOk);
    };
    if (RBVorlage->isChecked()) {
        if (CBVorlagen->currentIndex() < 0) {
            KeineVorlage();
            return;
        }
        m_auswahl.Vorlagen = CBVorlagen->currentText() + QStringLiteral(".OBV");
    } else {
        QStringList Gewaehlt;
        for (int i = 0; i < LBForms->count(); ++i) {
            const QListWidgetItem *Item = LBForms->item(i);
            if (Item->checkState() != Qt::Checked)
                continue;
            const QString T = Item->text();
            const qsizetype Auf = T.indexOf(QLatin1Char('('));
            const qsizetype Zu = T.indexOf(QLatin1Char(')'), Auf + 1);
            if (Auf >= 0 && Zu > Auf)
                Gewaehlt.append(T.mid(Auf + 1, Zu - Auf - 1));
        }
        if (Gewaehlt.isEmpty()) {
            KeineVorlage();
            return;
        }
        m_auswahl.Vorlagen = Gewaehlt.join(QLatin1Char(';'));
    }
    // Printing no copy at all is no print: the user hears why instead of nothing happening.
    if (Sender == BtOk && eCopies->value() < 1) {
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Bitte geben Sie mindestens ein Exemplar an."),
                                  QStringLiteral("Mit 0 Exemplaren wird nichts gedruckt."), QString(), smfOk);
        eCopies->setFocus();
        return;
    }
    // The box may have shown a clamped number that never reached the state; storing it here makes
    // the state match what the user saw.
    if (m_printer)
        m_printer->Copies = eCopies->value();
    done(Sender == BtPreview ? 4 : 1);
}

// The callback is dropped together with the run, so the caller must set it again before the next
// one to get descriptions.
void TOB5DruckDlg::BtAbbruchClick()
{
    OnBeschreibung = nullptr;
    done(2);
}

// Starts in the personal folder if the program control offers one, else with an empty folder name.
// An empty ExportDateiWahl counts like a cancelled choice: the dialog stays open and nothing is
// stored.
void TOB5DruckDlg::BtExportClick()
{
    QString Ordner;
    if (ProgramControl() && ProgramControl()->RegistryInfo())
        Ordner = ProgramControl()->RegistryInfo()->GetPersonalFolder();
    const QString Datei = ExportDateiWahl ? ExportDateiWahl(this, Ordner) : QString();
    if (Datei.isEmpty())
        return;
    m_auswahl.ExportDatei = Datei;
    done(6);
}

namespace {
// QPointer turns null when the dialog is deleted, so DruckDlg builds a new one instead of
// returning a dead object. DruckDlgVorhanden reads the same pointer and so can ask for the dialog
// without creating it.
QPointer<TOB5DruckDlg> &DlgZeiger()
{
    static QPointer<TOB5DruckDlg> Dlg;
    return Dlg;
}
} // namespace

bool DruckDlgVorhanden()
{
    return !DlgZeiger().isNull();
}

TOB5DruckDlg &DruckDlg()
{
    // Kept for the whole run like the program's other single dialogs.
    QPointer<TOB5DruckDlg> &Dlg = DlgZeiger();
    if (!Dlg)
        Dlg = new TOB5DruckDlg;
    return *Dlg;
}
