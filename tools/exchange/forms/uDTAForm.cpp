/*
 * Leads the user page by page through packing a project into an exchange file or unpacking a
 * received one. The first page's choice fixes the page list m_pages, and m_step is the position in
 * it; BtWeiterClick checks the current page, runs Export or Import when the description page is
 * left, and then shows the next. The one exchange object m_dta carries the data between the steps:
 * a file picked on the second page is loaded into it, and the later steps read from it, so loading
 * has to come before Export or Import. File choice and time go through replaceable function
 * members.
 */
#include "uDTAForm.h"

#include "Utanlage.h"
#include "uAppTemplateEventLog.h"
#include "uEventClasses.h"
#include "uOBDTAClasses.h"
#include "uOBAdressClass.h"
#include "uSchaubild.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uVersionConstants.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both spellings of each suffix are listed because file name patterns can be case-sensitive. The
// filter serves saving as well as opening an exchange file.
const QString kExportFilter = QStringLiteral(
    "Ombrix-Projektdatenaustauschdatei (*.PDA *.pda);;Alle Dateien (*)");
const QString kProjectFilter = QStringLiteral(
    "Ombrix-Projektdatei (*.OB5 *.ob5);;Ombrix-Projekt 4.0 (*.OB4 *.ob4);;"
    "Ombrix-Projekt 3.0 (*.OBJ *.obj);;Alle Dateien (*)");
const QString kOeffnenHint = QStringLiteral("Öffnen einer Projektdatei");

// Gives a folder the form the rest of the code relies on when it appends names directly: forward
// slashes and one at the end. "C:\Daten" becomes "C:/Daten/"; a folder that already ends in a
// slash gets no second one. An empty text becomes "/", the root.
QString WithSlash(QString Folder)
{
    Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

QLabel *Explanation(const QString &Text)
{
    // Created without a parent; the page's layout takes it over when the label is added.
    auto *l = new QLabel(Text);
    l->setWordWrap(true);
    l->setIndent(22);
    return l;
}

} // namespace

QString ExchangeVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(OBVersion::Major).arg(OBVersion::Minor).arg(OBVersion::Release);
}

void SetupExchangeEventLog()
{
    TEventHandlerClass *log = EventHandler();
    log->SetRunMode(0);
    log->SetLogLevel(LOG_INFO);
    // Clears just the system log bit and leaves the other targets as they are set; the cast
    // narrows the int that the bit operation yields. The next line does the same for the
    // notifications.
    log->LogTypes = quint8(log->LogTypes & ~ltSysLog);
    log->NotifyTypes = quint16(log->NotifyTypes & ~ntSysLog);
}

TDTAFolders TDTAFolders::Default()
{
    TDTAFolders f;
    // The projects of the main program live in its folder in the user's documents.
    f.Projekte = WithSlash(ShellFolders()->GetPersonalDirectory(QStringLiteral("Ombrix"))) + QStringLiteral("Projekte/");
    // The folders are nested, Projekte/Austausch/Export/, and each ends in a slash because the
    // next name is simply appended. Received projects go into Austausch, next to Export.
    f.ImportRoot = f.Projekte + QStringLiteral("Austausch/");
    f.Export = f.ImportRoot + QStringLiteral("Export/");
    f.Personal = WithSlash(ShellFolders()->Personal);
    return f;
}

// The captions serve twice: as the title above the page and as the caption of the notices
// ValidatePage, Export and Import show. An unknown page gives an empty text.
QString TForm1::PageCaption(int Page)
{
    switch (Page) {
    case pgAufgabe: return QStringLiteral("Aufgabe auswählen");
    case pgProjekt: return QStringLiteral("Projekt zum Export zusammenstellen");
    case pgBeschreibung: return QStringLiteral("Projektbeschreibung");
    case pgVersenden: return QStringLiteral("Projekt versenden");
    case pgFertig: return QStringLiteral("Import fertiggestellt");
    case pgImport: return QStringLiteral("Projekt zum Import einlesen");
    default: return QString();
    }
}

TForm1::TForm1(const QString &Mode, const TDTAFolders &Folders, QWidget *Parent)
    : QWidget(Parent), m_folders(Folders)
{
    setObjectName(QStringLiteral("Form1"));
    auto *root = new QVBoxLayout(this);
    PTitel = new QLabel(QStringLiteral("Datenträgeraustausch"));
    PTitel->setObjectName(QStringLiteral("PTitel"));
    QFont f = PTitel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    PTitel->setFont(f);
    PTitel->setMargin(8);
    PTitel->setAutoFillBackground(true);
    PTitel->setBackgroundRole(QPalette::Base);
    root->addWidget(PTitel);

    NB = new QStackedWidget;
    NB->setObjectName(QStringLiteral("NB"));
    // The pages are added in the order of their constants, so a page constant is also its index in
    // the stack and can be passed to setCurrentIndex. The loop ends at pgImport, so a page with a
    // higher constant would not be built.
    for (int p = 0; p <= pgImport; ++p)
        NB->addWidget(BuildPage(p));
    root->addWidget(NB, 1);

    auto *bar = new QHBoxLayout;
    SpBHilfe = new QToolButton;
    SpBHilfe->setObjectName(QStringLiteral("SpBHilfe"));
    SpBHilfe->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SpBHilfe->setToolTip(QStringLiteral("Hilfe"));
    SpBProtokoll = new QToolButton;
    SpBProtokoll->setObjectName(QStringLiteral("SpBProtokoll"));
    SpBProtokoll->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpBProtokoll->setToolTip(QStringLiteral("Ereignisprotokoll"));
    BtZurueck = new QPushButton(QStringLiteral("&Zurück"));
    BtZurueck->setObjectName(QStringLiteral("BtZurueck"));
    BtWeiter = new QPushButton(QStringLiteral("&Weiter"));
    BtWeiter->setObjectName(QStringLiteral("BtWeiter"));
    BtWeiter->setDefault(true);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"));
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    bar->addWidget(SpBHilfe);
    bar->addWidget(SpBProtokoll);
    bar->addStretch(1);
    bar->addWidget(BtZurueck);
    bar->addWidget(BtWeiter);
    bar->addSpacing(12);
    bar->addWidget(BtAbbruch);
    root->addLayout(bar);

    // Connected after the loop above, because BuildPage creates BtOeffnen, BtOpenPDA,
    // BtOpenDTAFolder and MPDAFilename; before it these pointers refer to no widget.
    connect(BtWeiter, &QPushButton::clicked, this, [this] { BtWeiterClick(); });
    connect(BtZurueck, &QPushButton::clicked, this, [this] { BtZurueckClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { close(); });
    connect(BtOeffnen, &QPushButton::clicked, this, [this] { BtOeffnenClick(); });
    connect(BtOpenPDA, &QPushButton::clicked, this, [this] { BtOpenPDAClick(); });
    connect(BtOpenDTAFolder, &QPushButton::clicked, this, [this] { BtOpenDTAFolderClick(); });
    // The file name on the last export page is a link that does the same as the button below it.
    connect(MPDAFilename, &QLabel::linkActivated, this, [this] { BtOpenDTAFolderClick(); });
    connect(SpBHilfe, &QToolButton::clicked, this, [this] { SpBHilfeClick(); });
    // ShowProtokoll is an optional replacement; while it is not set, the event log of this program
    // is shown.
    connect(SpBProtokoll, &QToolButton::clicked, this, [this] {
        if (ShowProtokoll)
            ShowProtokoll();
        else
            ShowEventLog(TShellFolders::GetExeBaseName(), this);
    });

    // The three choosers are members so that a caller can put other functions in place of the
    // dialogs. Their contract is a path, or an empty text when the user cancels; the callers treat
    // an unset chooser like a cancel.
    ChooseProjectFile = [this](const QString &Start) {
        QFileDialog d(this, QStringLiteral("Ombrix-Projektdatei öffnen"), Start, kProjectFilter);
        d.setDefaultSuffix(QStringLiteral("OB5"));
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    ChooseSaveFile = [this](const QString &Start) {
        QFileDialog d(this, QStringLiteral("Projektdatenaustauschdatei speichern unter"), Start, kExportFilter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without a suffix gets this one: "Haus" is returned as "Haus.PDA".
        d.setDefaultSuffix(QStringLiteral("PDA"));
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    ChooseExchangeFile = [this](const QString &Start) {
        QFileDialog d(this, QStringLiteral("Ombrix-Projektdatenaustauschdatei öffnen"), Start, kExportFilter);
        d.setDefaultSuffix(QStringLiteral("PDA"));
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    // Gives the date proposed for an export and the time in the name of an import folder.
    Clock = [] { return QDateTime::currentDateTime(); };

    // Comes last because it selects a page, checks a radio button and sets button texts, all of
    // which must exist by then.
    FormCreate(Mode);
}

TForm1::~TForm1() = default;

// Builds one page and, as a side effect, sets the member pointers to its fields. Meant to run once
// per page: a second call would point the members at new widgets while the first ones stay in the
// stack.
QWidget *TForm1::BuildPage(int Page)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(Page));
    auto *v = new QVBoxLayout(page);
    switch (Page) {
    case pgAufgabe: {
        RBExport = new QRadioButton(QStringLiteral("Projekt zusammenstellen und zum Versand vorbereiten"));
        RBExport->setObjectName(QStringLiteral("RBExport"));
        RBImport = new QRadioButton(QStringLiteral("Empfangenes Projekt entpacken und einspielen"));
        RBImport->setObjectName(QStringLiteral("RBImport"));
        // The default task; FormCreate changes it when the start mode asks for an import.
        RBExport->setChecked(true);
        auto *group = new QButtonGroup(page);
        group->addButton(RBExport);
        group->addButton(RBImport);
        v->addWidget(RBExport);
        v->addWidget(Explanation(QStringLiteral(
            "Ein Projekt wird mit seinen Niederschlagsdaten und einer Beschreibung in eine "
            "Projektaustauschdatei (*.PDA) gepackt, die Sie per E-Mail oder auf einem Datenträger "
            "weitergeben können.")));
        v->addSpacing(12);
        v->addWidget(RBImport);
        v->addWidget(Explanation(QStringLiteral(
            "Eine empfangene Projektaustauschdatei wird in einen neuen Projektordner entpackt; "
            "das Projekt kann danach in Ombrix geöffnet werden.")));
        break;
    }
    case pgProjekt: {
        auto *form = new QFormLayout;
        eProjektdatei = new QLineEdit;
        eProjektdatei->setObjectName(QStringLiteral("eProjektdatei"));
        // Read-only, since the path is the result of loading: BtOeffnenClick fills it after the
        // project has been read. Typing a path here would load nothing.
        eProjektdatei->setReadOnly(true);
        BtOeffnen = new QPushButton(QStringLiteral("Ö&ffnen"));
        BtOeffnen->setObjectName(QStringLiteral("BtOeffnen"));
        BtOeffnen->setToolTip(kOeffnenHint);
        auto *row = new QHBoxLayout;
        row->addWidget(eProjektdatei, 1);
        row->addWidget(BtOeffnen);
        form->addRow(QStringLiteral("Projektdatei:"), row);
        eRAINTAB = new QLineEdit;
        eRAINTAB->setObjectName(QStringLiteral("eRAINTAB"));
        eRAINTAB->setReadOnly(true);
        form->addRow(QStringLiteral("Niederschlagsdatei:"), eRAINTAB);
        v->addWidget(Explanation(QStringLiteral(
            "Wählen Sie das Projekt aus, das Sie versenden möchten. Die Niederschlagsdatei des "
            "Projekts wird automatisch hinzugefügt.")));
        v->addLayout(form);
        break;
    }
    // Used on both ways: an export has its description entered here, an import shows the received
    // one. BuildPageList switches the fields between the two.
    case pgBeschreibung: {
        auto *form = new QFormLayout;
        eExportTitel = new QLineEdit;
        eExportTitel->setObjectName(QStringLiteral("eExportTitel"));
        eExportAktenzeichen = new QLineEdit;
        eExportAktenzeichen->setObjectName(QStringLiteral("eExportAktenzeichen"));
        eExportTechniker = new QLineEdit;
        eExportTechniker->setObjectName(QStringLiteral("eExportTechniker"));
        eExportDatum = new QDateEdit(QDate::currentDate());
        eExportDatum->setObjectName(QStringLiteral("eExportDatum"));
        eExportDatum->setCalendarPopup(true);
        eExportDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        eExportBemerkung = new QPlainTextEdit;
        eExportBemerkung->setObjectName(QStringLiteral("eExportBemerkung"));
        // The buddy makes the letter after "&" in the label jump to its field, for example Alt+D
        // to the date.
        auto label = [page](const QString &Text, QWidget *Buddy) {
            auto *l = new QLabel(Text, page);
            l->setBuddy(Buddy);
            return l;
        };
        form->addRow(label(QStringLiteral("&Bezeichnung:"), eExportTitel), eExportTitel);
        form->addRow(label(QStringLiteral("&Aktenzeichen:"), eExportAktenzeichen), eExportAktenzeichen);
        form->addRow(label(QStringLiteral("&Techniker:"), eExportTechniker), eExportTechniker);
        form->addRow(label(QStringLiteral("&Datum:"), eExportDatum), eExportDatum);
        form->addRow(label(QStringLiteral("Be&merkung:"), eExportBemerkung), eExportBemerkung);
        v->addLayout(form);
        break;
    }
    case pgVersenden: {
        v->addWidget(Explanation(QStringLiteral(
            "Die Projektaustauschdatei wurde erstellt. Sie können sie jetzt per E-Mail oder auf "
            "einem Datenträger versenden:")));
        MPDAFilename = new QLabel;
        MPDAFilename->setObjectName(QStringLiteral("MPDAFilename"));
        MPDAFilename->setWordWrap(true);
        // Needed for the link Export puts in. As rich text the label reads markup, so any path set
        // here has to be escaped first.
        MPDAFilename->setTextFormat(Qt::RichText);
        MPDAFilename->setIndent(22);
        v->addWidget(MPDAFilename);
        BtOpenDTAFolder = new QPushButton(QStringLiteral("Ordner ö&ffnen"));
        BtOpenDTAFolder->setObjectName(QStringLiteral("BtOpenDTAFolder"));
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(BtOpenDTAFolder);
        v->addLayout(row);
        break;
    }
    case pgFertig: {
        v->addWidget(Explanation(QStringLiteral(
            "Das Projekt wurde entpackt. Sie finden es mit seiner Niederschlagsdatei im Ordner:")));
        MImportFolder = new QLabel;
        MImportFolder->setObjectName(QStringLiteral("MImportFolder"));
        MImportFolder->setWordWrap(true);
        MImportFolder->setIndent(22);
        // Lets the user mark and copy the path of the unpacked project.
        MImportFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(MImportFolder);
        break;
    }
    case pgImport: {
        v->addWidget(Explanation(QStringLiteral(
            "Wählen Sie die empfangene Projektaustauschdatei (*.PDA) aus.")));
        auto *form = new QFormLayout;
        eDTADatei = new QLineEdit;
        eDTADatei->setObjectName(QStringLiteral("eDTADatei"));
        eDTADatei->setReadOnly(true);
        BtOpenPDA = new QPushButton(QStringLiteral("Ö&ffnen"));
        BtOpenPDA->setObjectName(QStringLiteral("BtOpenPDA"));
        auto *row = new QHBoxLayout;
        row->addWidget(eDTADatei, 1);
        row->addWidget(BtOpenPDA);
        form->addRow(QStringLiteral("Austauschdatei:"), row);
        v->addLayout(form);
        break;
    }
    default:
        break;
    }
    v->addStretch(1);
    return page;
}

void TForm1::FormCreate(const QString &Mode)
{
    setWindowTitle(QStringLiteral("Ombrix® Tessaro - Version ") + ExchangeVersionText());
    m_dta = std::make_unique<TDTAFile>();
    NB->setCurrentIndex(pgAufgabe);
    // The folders are made now, so that the dialogs start in them.
    QDir().mkpath(m_folders.Export);
    QDir().mkpath(m_folders.ImportRoot);
    // Blanks and case do not matter, so " Import" works too. Any other text, including an empty
    // one, leaves the export selected.
    const QString mode = Mode.trimmed().toLower();
    if (mode == QLatin1String("export"))
        RBExport->setChecked(true);
    else if (mode == QLatin1String("import"))
        RBImport->setChecked(true);
    // Until the task is chosen, the list holds just the first page; BuildPageList puts in the full
    // path when the user moves on.
    m_pages = {pgAufgabe};
    m_step = 0;
    UpdateButtons();
    // At least 560 by 400 pixels, more if the contents ask for it.
    resize(qMax(sizeHint().width(), 560), qMax(sizeHint().height(), 400));
}

// Runs each time the first page is left forwards, so a user who goes back and picks the other task
// gets that task's pages and field settings. Both lists have four entries with the description
// third, which is where BtWeiterClick does the work.
void TForm1::BuildPageList()
{
    const bool import = RBImport->isChecked();
    m_pages = import ? QList<int>{pgAufgabe, pgImport, pgBeschreibung, pgFertig}
                     : QList<int>{pgAufgabe, pgProjekt, pgBeschreibung, pgVersenden};
    // The description is written only on the way out; a received one is shown as it came.
    for (QWidget *w : {static_cast<QWidget *>(eExportTitel), static_cast<QWidget *>(eExportAktenzeichen),
                       static_cast<QWidget *>(eExportTechniker)})
        static_cast<QLineEdit *>(w)->setReadOnly(import);
    eExportBemerkung->setReadOnly(import);
    eExportDatum->setReadOnly(import);
}

void TForm1::UpdateButtons()
{
    // The fallback to the first page covers a step outside the list.
    const int page = m_pages.value(m_step, pgAufgabe);
    const int count = int(m_pages.size());
    QString title = PageCaption(page);
    // The first page carries no count, as the length of the path is not settled there. Step 1 of
    // four pages adds " 2 / 4".
    if (m_step >= 1)
        title += QStringLiteral(" ") + QString::number(m_step + 1) + QStringLiteral(" / ") + QString::number(count);
    PTitel->setText(title);
    // With the single entry of the start, step 0 would also be the last one; requiring more than
    // one page keeps "Weiter" usable there.
    const bool last = m_step == count - 1 && count > 1;
    BtZurueck->setEnabled(m_step >= 1);
    BtWeiter->setEnabled(!last);
    // The button closes the window on every page; just its text changes once the work is done.
    BtAbbruch->setText(last ? QStringLiteral("&Schliessen") : QStringLiteral("&Abbruch"));
    // Names the step that does the work: with four pages that is step 2, the description. On step
    // 3 the text stays, but the button is disabled.
    BtWeiter->setText(count > 1 && m_step >= count - 2 ? QStringLiteral("&Fertigstellen")
                                                       : QStringLiteral("&Weiter"));
}

// The single place where the step changes after the start, so that page, title and buttons stay in
// agreement.
void TForm1::ShowStep(int Step)
{
    m_step = Step;
    NB->setCurrentIndex(m_pages.value(m_step, pgAufgabe));
    UpdateButtons();
}

void TForm1::Notice(const QString &Caption, const QString &Text, const QString &Auswirkung, const QString &Hilfe)
{
    StdMeldung()->ShowHinweis(Caption, Text, Auswirkung, Hilfe, smfOk);
}

// Decides whether a page may be left forwards and, where a choice or entry is missing, tells the
// user what. For the first page it is more than a check: it also sets up the list of pages that
// follow.
bool TForm1::ValidatePage(int Page)
{
    const QString caption = PageCaption(Page);
    switch (Page) {
    case pgAufgabe:
        BuildPageList();
        return true;
    case pgProjekt:
        if (!m_dta->LoadedFromProjekt()) {
            Notice(caption, QStringLiteral("Bitte wählen Sie das gewünschte Projekt aus."));
            return false;
        }
        return true;
    case pgBeschreibung:
        // Required for an export only; the fields of an import are read-only, so the user could
        // not fill in a title the sender left out.
        if (RBExport->isChecked() && eExportTitel->text().trimmed().isEmpty()) {
            Notice(caption, QStringLiteral("Bitte geben Sie die Bezeichnung ein."));
            return false;
        }
        return true;
    // Stands at the end of the export path, where "Weiter" is disabled and BtWeiterClick returns
    // before asking.
    case pgVersenden:
        return m_written;
    case pgImport:
        if (!m_dta->ReadFromExchangeFile()) {
            Notice(caption, QStringLiteral("Bitte wählen Sie die zu importierende Projektaustauschdatei aus."));
            return false;
        }
        return true;
    default:
        return true;
    }
}

void TForm1::BtWeiterClick()
{
    // Holds for direct calls too, which do not pass through the disabled button.
    if (!BtWeiter->isEnabled())
        return;
    const int page = m_pages.value(m_step, pgAufgabe);
    // Has to come before the list's length is read below: on the first page m_pages grows here
    // from one entry to four, and without that there would be no next step.
    if (!ValidatePage(page))
        return;
    // The export or import happens on leaving the description. A failure or a cancelled file
    // dialog keeps the page, so the user can try again with the entries intact.
    if (page == pgBeschreibung) {
        const bool done = RBImport->isChecked() ? Import() : Export();
        if (!done)
            return;
    }
    if (m_step + 1 < m_pages.size())
        ShowStep(m_step + 1);
}

// Changes the page and nothing else: loaded data and entries stay. Moving forward from the
// description again repeats the export or import.
void TForm1::BtZurueckClick()
{
    if (m_step > 0)
        ShowStep(m_step - 1);
}

void TForm1::BtOeffnenClick()
{
    const QString file = ChooseProjectFile ? ChooseProjectFile(m_folders.Projekte) : QString();
    if (file.isEmpty())
        return;
    // 0 means loaded, 2 that the project file cannot be read, 3 that its precipitation file
    // cannot; other codes get a general notice. For 3, LastError holds the name of that file and
    // goes into the text itself.
    const int r = m_dta->LoadFromProjekt(file);
    switch (r) {
    case 0: {
        TProjekt *p = m_dta->Projekt();
        eRAINTAB->setText(QDir::toNativeSeparators(m_dta->OrgRegenFile));
        const TKlient *k = p->Klient();
        // The outer trim removes the joining blank when one of the two names is missing.
        const QString person = (k->Vorname.trimmed() + QLatin1Char(' ') + k->GetName().trimmed()).trimmed();
        const QString ort = k->Ort.trimmed();
        // Proposes a title from what is known of the client: "A B" in "C" gives "A B, C", no place
        // gives "A B", and no name gives "C". If all are missing the title stays empty, and
        // ValidatePage asks for one.
        QString titel = person;
        if (!person.isEmpty() && !ort.isEmpty())
            titel += QStringLiteral(", ") + ort;
        else if (person.isEmpty())
            titel = ort;
        eExportTitel->setText(titel);
        eProjektdatei->setText(QDir::toNativeSeparators(file));
        eExportAktenzeichen->setText(p->Aktenzeichen);
        QString techniker = p->Planung()->Techniker.trimmed();
        // A project without a technician proposes the name of the logged-in user; it can be
        // changed on the next page.
        if (techniker.isEmpty())
            techniker = TStartupParameters::GetUserName();
        eExportTechniker->setText(techniker);
        eExportDatum->setDate(Clock().date());
        break;
    }
    case 2:
        Notice(kOeffnenHint, QStringLiteral("Auf die angegebene Datei ") + Quoted(file) +
                                 QStringLiteral(" kann nicht zugegriffen werden."),
               m_dta->LastError());
        break;
    case 3:
        Notice(kOeffnenHint, QStringLiteral("Auf die Niederschlagsdatei ") + Quoted(m_dta->LastError()) +
                                 QStringLiteral(" des Projekts kann nicht zugegriffen werden."));
        break;
    default:
        Notice(kOeffnenHint, QStringLiteral("Problem beim Öffnen des Projekts."));
        break;
    }
}

bool TForm1::Export()
{
    // A cancelled dialog ends here without a notice, and the wizard stays on the description.
    const QString file = ChooseSaveFile ? ChooseSaveFile(m_folders.Export) : QString();
    if (file.isEmpty())
        return false;
    // The fields were filled from the project but may have been edited since, so their texts are
    // taken over just before writing.
    m_dta->Titel = eExportTitel->text();
    m_dta->Aktenzeichen = eExportAktenzeichen->text();
    m_dta->Techniker = eExportTechniker->text();
    m_dta->Bemerkung = eExportBemerkung->toPlainText();
    if (m_dta->SaveToExchangeFile(file) != 0) {
        Notice(PageCaption(pgBeschreibung), QStringLiteral("Die Projektaustauschdatei ") + Quoted(file) +
                                                QStringLiteral(" konnte nicht erzeugt werden."),
               m_dta->LastError());
        return false;
    }
    // Set after a successful write only; m_writtenFile is what BtOpenDTAFolderClick later finds
    // the folder by.
    m_written = true;
    m_writtenFile = file;
    // Escaped because the label reads rich text: an "&" in a folder name could otherwise be taken
    // for the start of a character code. The link target is a mere placeholder; a click is handled
    // through linkActivated.
    MPDAFilename->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QDir::toNativeSeparators(file).toHtmlEscaped()));
    return true;
}

void TForm1::BtOpenPDAClick()
{
    const QString file = ChooseExchangeFile ? ChooseExchangeFile(m_folders.Personal) : QString();
    if (file.isEmpty())
        return;
    // Reads the file at once, so a damaged or wrong one is reported here and not at the end.
    // ValidatePage later asks m_dta whether this succeeded.
    if (m_dta->LoadFromExchangeFile(file) != 0) {
        Notice(PageCaption(pgImport), QStringLiteral("Problem beim Öffnen des Projektaustauschdatei."),
               QStringLiteral("Möglicherweise liegt ein Datenübertragungsfehler vor wenn Sie die Datei per Email "
                              "erhalten haben.\nOder es liegt Datenträgerfehler vor wenn Sie die Datei per "
                              "Diskette/CD/etc. erhalten haben.\nOder Sie haben eine falsche Datei ausgewählt."),
               m_dta->LastError());
        // Nothing of a file picked before stays: the fields are emptied as the exchange file is.
        eDTADatei->clear();
        eExportTitel->clear();
        eExportAktenzeichen->clear();
        eExportTechniker->clear();
        eExportBemerkung->clear();
        return;
    }
    eExportTitel->setText(m_dta->Titel);
    eExportAktenzeichen->setText(m_dta->Aktenzeichen);
    eExportTechniker->setText(m_dta->Techniker);
    const QDateTime datum = DayNumberToDateTime(m_dta->Datum);
    // A day number that gives no valid date leaves the date field as it was.
    if (datum.isValid())
        eExportDatum->setDate(datum.date());
    eExportBemerkung->setPlainText(m_dta->Bemerkung);
    eDTADatei->setText(QDir::toNativeSeparators(file));
}

// Makes a new folder for one import and returns it with a slash at the end, or an empty text on
// failure. Shown receives the last name tried in either case, so that Import can name it in its
// notice.
QString TForm1::CreateImportFolder(QString &Shown)
{
    // The name comes out of the received file, so it goes through SafeFileName before it becomes
    // part of a path. Only the last suffix is dropped: "Haus.Nord.OB5" gives "Haus.Nord".
    const QString projekt = QFileInfo(TDTAFile::SafeFileName(m_dta->OrgProjektFile)).completeBaseName();
    const QString base = projekt + QStringLiteral(" vom ") +
                         Clock().toString(QStringLiteral("dd-MM-yyyy - hh-mm")) + QStringLiteral(" Uhr");
    const QDir root(m_folders.ImportRoot);
    // Repeated here because the folder may have been deleted since the start, and mkdir below
    // creates a single level only.
    QDir().mkpath(m_folders.ImportRoot);
    // A second import within the same minute takes the next free name instead of mixing its
    // files with the first one's.
    for (int n = 1; n < 1000; ++n) {
        // The first try has no number, the second ends in " (2)". The number is put into the
        // suffix alone, so a "%1" in the project name is left as it is.
        const QString name = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
        Shown = name;
        if (root.exists(name))
            continue;
        if (root.mkdir(name))
            return WithSlash(root.filePath(name));
        // The name was free and still could not be created, so the cause lies elsewhere, such as
        // missing write permission, and further numbers would not help.
        break;
    }
    return QString();
}

bool TForm1::Import()
{
    QString shown;
    const QString folder = CreateImportFolder(shown);
    if (folder.isEmpty()) {
        Notice(PageCaption(pgBeschreibung),
               QStringLiteral("Die Daten konnten nicht extrahiert werden, kein Zugriff auf das Verzeichnis ") +
                   Quoted(QDir::toNativeSeparators(m_folders.ImportRoot + shown)) + QStringLiteral("."));
        return false;
    }
    const int r = m_dta->ExtractTo(folder);
    // rmdir removes a folder only when it is empty, so it cannot delete files. Code 3 stands for
    // the precipitation file, any other for the project file.
    if (r != 0) {
        // Nothing was unpacked: the new folder goes again.
        QDir().rmdir(folder);
        const QString text = r == 3 ? QStringLiteral("Die Niederschlagsdatei konnte nicht extrahiert werden.")
                                    : QStringLiteral("Die Projektdatei konnte nicht extrahiert werden.");
        Notice(PageCaption(pgBeschreibung), text, m_dta->LastError());
        return false;
    }
    m_importFolder = folder;
    // cleanPath takes off the slash at the end that CreateImportFolder added, for display.
    MImportFolder->setText(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    return true;
}

void TForm1::SpBHilfeClick()
{
    // The help page lies beside the program, in a folder named after the executable:
    // Hilfe/<name>/index.htm.
    const QString file = WithSlash(TShellFolders::GetApplicationDirectory()) + QStringLiteral("Hilfe/") +
                         TShellFolders::GetExeBaseName() + QStringLiteral("/index.htm");
    const int code = TTools::RunShellExecute(this, QStringLiteral("open"), file, QString(), QString());
    // Follows the convention of the Windows ShellExecute call: values above 32 mean success, lower
    // ones are error codes.
    if (code > 32)
        return;
    const QString caption =
        QStringLiteral("Aufruf der ") + QApplication::applicationDisplayName() + QStringLiteral(" - Hilfe");
    // 2 and 3: the page or its folder is missing.
    if (code == 2 || code == 3) {
        Notice(caption,
               QStringLiteral("Die Hilfedatei ") + Quoted(QDir::toNativeSeparators(file)) +
                   QStringLiteral(" wurde nicht gefunden."),
               QStringLiteral("Möglicherweise hat sich der Standort der Hilfedatei geändert."),
               QStringLiteral("Suchen Sie im Ombrix-Verzeichnis unter Hilfe die Datei index.htm und öffnen Sie diese."));
        return;
    }
    // The page is there but could not be opened: the true reason, and a page that no program of
    // the system opens shows in the own viewer.
    const bool page = IsExistingHtmlPage(file);
    // The window may go while the notice is open.
    const QPointer<TForm1> self(this);
    Notice(caption,
           QStringLiteral("Die Hilfedatei ") + Quoted(QDir::toNativeSeparators(file)) +
               QStringLiteral(" konnte nicht geöffnet werden: ") + FormatShellMessage(code),
           page ? OwnViewerEffectText() : QString(), page ? OwnViewerHelpText() : QString());
    // self turns null when the form is destroyed during the notice; this must not be used after
    // that. For a target that is no existing HTML page, the notice is all the user gets.
    if (page && self)
        ShowPageInOwnViewer(this, file, QApplication::applicationDisplayName() + QStringLiteral(" - Hilfe"));
}

void TForm1::BtOpenDTAFolderClick()
{
    // Empty until an export has succeeded, so there is no folder to show yet.
    if (m_writtenFile.isEmpty())
        return;
    // Opens the folder, not the exchange file, so that the user can attach or copy the file from
    // there.
    const QString folder = QFileInfo(m_writtenFile).absolutePath();
    if (TTools::RunShellExecute(this, QStringLiteral("open"), folder, QString(), QString()) > 32)
        return;
    Notice(QStringLiteral("Öffnen des Ordners mit der PDA-Datei"),
           QStringLiteral("Der Ordner ") + Quoted(QDir::toNativeSeparators(folder)) +
               QStringLiteral(" konnte nicht geöffnet werden"));
}
