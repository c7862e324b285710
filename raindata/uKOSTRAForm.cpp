/*
 * Runs a five-page wizard that takes a heavy-rain table from a file, the clipboard or twelve typed
 * values and stores it under a short name in a rain file. BtWeiterClick checks the current page,
 * has the data loaded or calculated and moves on through SetPage; UpdatePage then sets title, tips
 * and buttons. The data live in m_control->Reader, and ShowGrid copies them into the widgets.
 * SetExecParams has to run before any navigation, as it sets m_control and the first page. The
 * target file is created and written only in Finish.
 */
#include "uKOSTRAForm.h"

#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uRainDialogTools.h"
#include "uRainTabControl.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

// When set, this function supplies the text for LoadFromClipboardData in place of the system
// clipboard.
std::function<QString()> TKOSTRAForm::ClipboardText;

namespace {
// Indexed by the current page of NB, so order and length must follow the NB->addWidget calls in
// the constructor.
const char *const kPageNames[] = {"Niederschlagsdatei wählen", "Einstieg", "Ansicht der Daten",
                                  "Ansicht der Tabelle", "Speichern und Übernahme der Daten"};
const QString kDataRights = QStringLiteral(
    "Bitte beachten Sie die rechtlichen Bestimmungen und Lizenzüberlassungs- bedingungen des "
    "Softwareherstellers/ Distributors,aus dessen Software die Daten stammen, die Sie hier "
    "importieren und zur Bemessung weiterverwenden möchten. Bestätigen Sie durch Abhaken, daß "
    "Ihnen die Bestimmungen bekannt sind.");
const QString kHotline = QStringLiteral(
    "Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit der Hotline in "
    "Verbindung (siehe auch Menüpunkt \"Hilfe\").");
// Six values for T = 1 a, then six for T = 100 a, each half in the order of kCornerLabels. Entry 5
// ("45") is the 72 h value for 1 a, entry 6 ("29") the 15 min value for 100 a. CreateFromInput
// counts on this layout.
const char *const kCornerDefaults[12] = {"9,8", "15,5", "29", "32,5", "37,5", "45",
                                         "29",  "56",   "85", "110",  "120",  "110"};
const char *const kCornerLabels[6] = {"Dauerstufe 15 min:", "Dauerstufe 60 min:",
                                      "Dauerstufe 720 min / 12h:", "Dauerstufe 1440 min / 24h:",
                                      "Dauerstufe 2880 min / 48h:", "Dauerstufe 4320 min / 72h:"};
} // namespace

// Keeps digits, the letters A to Z in both cases, umlauts, ß, "-" and "_" and drops the rest, so
// "Bad Ems (Süd)" becomes "BadEmsSüd". Dots, colons and slashes go too, which lets the callers put
// a folder in front and an extension behind. Text without a permitted character gives an empty
// string.
QString KostraFileNameText(const QString &Text)
{
    QString r;
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('-') || c == QLatin1Char('_') || (u >= '0' && u <= '9') ||
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
            QStringLiteral("ÄÖÜßäöü").contains(c))
            r += c;
    }
    return r;
}

// Counts the names that begin with Ort, whatever their case, and appends that count plus one. For
// "Ulm" and the names "Ulm", "ulm 2", "Bonn" the count is 2 and the result "Ulm 3"; with no match
// Ort is returned as it is. It is a proposal only, Finish still checks the final name.
QString ProposeKostraShortName(const QString &Ort, const QStringList &Names)
{
    int count = 0;
    for (const QString &n : Names)
        if (n.startsWith(Ort, Qt::CaseInsensitive))
            ++count;
    return count == 0 ? Ort : Ort + QLatin1Char(' ') + QString::number(count + 1);
}

// Outer blanks and case do not make a name different: " ulm " counts as used when "Ulm" is listed.
bool KostraShortNameUsed(const QString &Name, const QStringList &Names)
{
    const QString n = Name.trimmed();
    for (const QString &x : Names)
        if (x.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TKOSTRAForm::TKOSTRAForm(QWidget *Owner) : TRWForm(Owner)
{
    setWindowTitle(QStringLiteral("Starkniederschlagstabelle importieren oder erzeugen..."));
    auto *root = new QVBoxLayout(this);
    PTitel = new QLabel(this);
    QFont hf = PTitel->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    PTitel->setFont(hf);
    root->addWidget(PTitel);
    // SetPage and kPageNames address the pages by position, so they must be added in wizard order;
    // the one added last becomes the finishing page.
    NB = new QStackedWidget(this);
    root->addWidget(NB, 1);

    // Page 0: target file
    auto *p0 = new QWidget;
    auto *l0 = new QVBoxLayout(p0);
    RBNeueTabelle = new QRadioButton(QStringLiteral("&Neue Niederschlagsdatei für den Import erstellen"), p0);
    GBNeu = new QGroupBox(p0);
    auto *gn = new QGridLayout(GBNeu);
    eTitel = new QLineEdit(QStringLiteral("<beliebig, z.B. Daten Musterstadt>"), GBNeu);
    eOrtsname = new QLineEdit(GBNeu);
    eNewFilename = new QLineEdit(GBNeu);
    BtSaveAs = new QPushButton(QStringLiteral("&Speichern unter..."), GBNeu);
    gn->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), GBNeu), 0, 0);
    gn->addWidget(eTitel, 0, 1, 1, 2);
    gn->addWidget(new QLabel(QStringLiteral("Ortsname:"), GBNeu), 1, 0);
    gn->addWidget(eOrtsname, 1, 1, 1, 2);
    gn->addWidget(new QLabel(QStringLiteral("Dateiname:"), GBNeu), 2, 0);
    gn->addWidget(eNewFilename, 2, 1);
    gn->addWidget(BtSaveAs, 2, 2);
    // Both radio buttons have p0 as parent, which makes Qt treat them as one exclusive pair. Moved
    // into their group boxes they could be checked together, and EnableTargetGroups could disable
    // the very button needed to switch.
    RBBestehendeOeffnen = new QRadioButton(QStringLiteral("&Bestehende Niederschlagsdatei für den Import öffnen"), p0);
    GBBestehend = new QGroupBox(p0);
    auto *gb = new QGridLayout(GBBestehend);
    eFilename = new QLineEdit(GBBestehend);
    BtSearchNData = new QPushButton(QStringLiteral("&Durchsuchen..."), GBBestehend);
    gb->addWidget(new QLabel(QStringLiteral("Dateiname:"), GBBestehend), 0, 0);
    gb->addWidget(eFilename, 0, 1);
    gb->addWidget(BtSearchNData, 0, 2);
    l0->addWidget(RBNeueTabelle);
    l0->addWidget(GBNeu);
    l0->addWidget(RBBestehendeOeffnen);
    l0->addWidget(GBBestehend);
    l0->addStretch();
    NB->addWidget(p0);

    // Page 1: source
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    RBXMLFile = new QRadioButton(QStringLiteral("Daten aus einer Datei im XML-Format einlesen"), p1);
    auto *fileRow = new QHBoxLayout;
    eXMLFilename = new QLineEdit(p1);
    BtLoadFromFile = new QPushButton(QStringLiteral("&Datei auswählen"), p1);
    fileRow->addSpacing(22);
    fileRow->addWidget(eXMLFilename, 1);
    fileRow->addWidget(BtLoadFromFile);
    RBClipboard = new QRadioButton(QStringLiteral("Daten aus der Zwischenablage lesen"), p1);
    RBCreate = new QRadioButton(QStringLiteral("Tabelle durch Dateneingabe berechnen und erzeugen"), p1);
    l1->addWidget(RBXMLFile);
    l1->addLayout(fileRow);
    l1->addWidget(RBClipboard);
    l1->addWidget(RBCreate);
    l1->addStretch();
    NB->addWidget(p1);

    // Page 2: data
    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    l2->setContentsMargins(0, 0, 0, 0);
    // The pages go in as read data, input fields and blank page. pgDataBear, pgDataInput and
    // pgEmpty are used as indexes into this stack and have to match that order.
    NBDisplayData = new QStackedWidget(p2);
    auto *pBear = new QWidget;
    auto *lb = new QVBoxLayout(pBear);
    MDatenansicht = new QPlainTextEdit(pBear);
    MDatenansicht->setReadOnly(true);
    MDatenansicht->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1 = new QPlainTextEdit(pBear);
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    CBAcknowledgeDataRights = new QCheckBox(QStringLiteral("&Bestätigung"), pBear);
    lb->addWidget(MDatenansicht, 1);
    lb->addWidget(Memo1);
    lb->addWidget(CBAcknowledgeDataRights);
    NBDisplayData->addWidget(pBear);
    auto *pInput = new QWidget;
    auto *li = new QGridLayout(pInput);
    li->addWidget(new QLabel(QStringLiteral("hN in mm"), pInput), 0, 0);
    li->addWidget(new QLabel(QStringLiteral("T = 1 a"), pInput), 0, 1);
    li->addWidget(new QLabel(QStringLiteral("T = 100 a"), pInput), 0, 2);
    for (int i = 0; i < 6; ++i) {
        li->addWidget(new QLabel(QString::fromUtf8(kCornerLabels[i]), pInput), i + 1, 0);
        for (int k = 0; k < 2; ++k) {
            // e is a reference to the array slot, so the assignment below fills Edit itself. For i
            // = 2 and k = 1 the index is 8: default "85", object name "Edit9", grid row 3, column
            // 2.
            QLineEdit *&e = Edit[k * 6 + i];
            e = new QLineEdit(QString::fromUtf8(kCornerDefaults[k * 6 + i]), pInput);
            e->setObjectName(QStringLiteral("Edit%1").arg(k * 6 + i + 1));
            e->setMaximumWidth(90);
            li->addWidget(e, i + 1, k + 1);
        }
    }
    li->setColumnStretch(3, 1);
    li->setRowStretch(7, 1);
    NBDisplayData->addWidget(pInput);
    NBDisplayData->addWidget(new QWidget);
    l2->addWidget(NBDisplayData);
    NB->addWidget(p2);

    // Page 3: table
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    Grid = new QTableWidget(p3);
    // Cells are for display only; nothing carries a changed cell back to the reader, whose data
    // Finish saves.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setVisible(false);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setDefaultSectionSize(50);
    EName = new QLineEdit(p3);
    l3->addWidget(Grid, 1);
    l3->addWidget(EName);
    NB->addWidget(p3);

    // Page 4: short name
    auto *p4 = new QWidget;
    auto *l4 = new QHBoxLayout(p4);
    l4->addWidget(new QLabel(QStringLiteral("Kurzname:"), p4));
    eKurzname = new QComboBox(p4);
    eKurzname->setEditable(true);
    eKurzname->setMinimumWidth(240);
    // The line edit also cuts text set by code, so a longer proposal is shortened to 40
    // characters.
    eKurzname->lineEdit()->setMaxLength(40);
    // Without NoInsert, Return would add the typed name to the list, and Finish would then reject
    // it as already used.
    eKurzname->setInsertPolicy(QComboBox::NoInsert);
    l4->addWidget(eKurzname);
    l4->addStretch();
    auto *w4 = new QWidget;
    auto *v4 = new QVBoxLayout(w4);
    v4->addWidget(p4);
    v4->addStretch();
    NB->addWidget(w4);

    GroupBox11 = new QGroupBox(QStringLiteral("Tipps und Hinweise"), this);
    auto *lt = new QVBoxLayout(GroupBox11);
    MTipps = new QPlainTextEdit(GroupBox11);
    MTipps->setReadOnly(true);
    MTipps->setMaximumHeight(70);
    lt->addWidget(MTipps);
    root->addWidget(GroupBox11);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtWeiter = new QPushButton(QStringLiteral("&Weiter >>>"), this);
    BtWeiter->setDefault(true);
    buttons->addWidget(BtZurueck);
    buttons->addWidget(BtAbbruch);
    buttons->addWidget(BtWeiter);
    root->addLayout(buttons);
    resize(640, 520);

    // Each connection names this as its context object, which is what lets the destructor cut them
    // with disconnect(this). A connection made without it would survive that call.
    connect(BtWeiter, &QPushButton::clicked, this, [this] { BtWeiterClick(); });
    connect(BtZurueck, &QPushButton::clicked, this, [this] { BtZurueckClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    // clicked is not emitted by setChecked, so SetExecParams has to call EnableTargetGroups itself
    // after checking the button.
    connect(RBNeueTabelle, &QRadioButton::clicked, this, [this] {
        EnableTargetGroups();
        eTitel->setFocus();
    });
    connect(RBBestehendeOeffnen, &QRadioButton::clicked, this, [this] {
        EnableTargetGroups();
        BtSearchNData->setFocus();
    });
    // editingFinished comes on Return and on loss of focus but not from setText, so the two exit
    // handlers do not set each other off.
    connect(eTitel, &QLineEdit::editingFinished, this, [this] { ETitelExit(); });
    connect(eOrtsname, &QLineEdit::editingFinished, this, [this] { EOrtsnameExit(); });
    connect(BtSaveAs, &QPushButton::clicked, this, [this] { SaveAsDialog(eOrtsname->text()); });
    connect(BtSearchNData, &QPushButton::clicked, this, [this] {
        TVTOpenDialog d(this);
        d.FileName = QStringLiteral("*.RN7;*.RNV;*.RNA;*.RNS");
        d.SetInitialDir(TRainTabControl::Folders().RegenspendenEigene);
        d.Title = QStringLiteral("Niederschlagsdaten öffnen...");
        d.DefaultExt = QStringLiteral("RN7");
        d.Filter = QStringLiteral(
            "für Speichersimulationen|*.RNS; *.RNA; *.RN7|"
            "für Versickerungsbemessungen|*.RNV; *.RNA; *.RN7|"
            "für alle Bemessungen|*.RNS; *.RNV; *.RNA; *.RN7|"
            "Ombrix-7-Niederschlagsdatei|*.RN7|Ombrix-5/6-Niederschlagsdatei|*.RN5|"
            "Alle Ombrix-Niederschlagsdateien|*.RNS; *.RNV; *.RNA; *.RN5; *.RN7");
        d.FilterIndex = 2;
        d.Options |= ofFileMustExist | ofPathMustExist;
        if (d.Execute())
            eFilename->setText(d.FileName);
    });
    connect(BtLoadFromFile, &QPushButton::clicked, this, [this] {
        TVTOpenDialog d(this);
        d.Title = QStringLiteral("Datei mit KOSTRA-Daten öffnen");
        d.Filter = QStringLiteral("Textdateien|*.txt|Datendateien|*.dat|XML-Dateien|*.xml|Alle Dateien|*.*");
        d.FilterIndex = 3;
        d.DefaultExt = QStringLiteral("XML");
        d.FileName = eXMLFilename->text();
        d.Options |= ofFileMustExist | ofPathMustExist;
        hide();
        const bool ok = d.Execute();
        show();
        if (ok)
            eXMLFilename->setText(d.FileName);
    });
}

// The base class deletes the child widgets after this class's members, an owned control in m_own
// among them, are gone. A line edit losing focus at that point could still emit editingFinished
// into a lambda that uses this object.
TKOSTRAForm::~TKOSTRAForm()
{
    // Children leaving (focus, edits ending) must not call back into this half-destroyed form.
    for (QObject *c : findChildren<QObject *>())
        c->disconnect(this);
}

void TKOSTRAForm::FormCreate()
{
    TRWForm::FormCreate();
    NB->setCurrentIndex(0);
    NBDisplayData->setCurrentIndex(pgEmpty);
    Memo1->setPlainText(kDataRights);
}

void TKOSTRAForm::SetExecParams(const std::any &Params)
{
    TRWForm::SetExecParams(Params);
    // The pointer form of any_cast yields nullptr for another type instead of throwing; m_params
    // then keeps its present values.
    if (const auto *p = std::any_cast<TKOSTRAFormExecParams>(&Params))
        m_params = *p;
    // A control passed in is only borrowed and must outlive its use here; otherwise m_own keeps
    // one for the form. The other methods go through m_control, whoever owns the object.
    if (m_params.RainTabControl) {
        m_control = m_params.RainTabControl;
    } else {
        m_own = std::make_unique<TRainTabControl>();
        m_control = m_own.get();
        m_control->SetFileName(m_params.RainFileName);
    }
    if (m_params.TableNames)
        eKurzname->addItems(*m_params.TableNames);
    // Filling an empty combo box selects its first item. Index and text are reset so that the page
    // does not open with an existing table's name, which Finish would reject.
    eKurzname->setCurrentIndex(-1);
    eKurzname->setEditText(QString());
    if (m_params.ChooseTarget) {
        // All three values must be more than blanks. A file name and Ort with an empty Bezeichnung
        // still start at page 0; with all three given, that page is skipped and Finish creates the
        // file if it does not exist.
        m_targetComplete = !m_params.RainFileName.trimmed().isEmpty() &&
                           !m_params.Ort.trimmed().isEmpty() &&
                           !m_params.Bezeichnung.trimmed().isEmpty();
        m_control->SetFileName(m_params.RainFileName);
        m_control->Ort = m_params.Ort;
        m_control->Bezeichnung = m_params.Bezeichnung;
        if (m_targetComplete) {
            SetPage(1);
        } else {
            RBNeueTabelle->setChecked(true);
            EnableTargetGroups();
            SetPage(0);
        }
    } else {
        SetPage(1);
    }
}

void TKOSTRAForm::EnableTargetGroups()
{
    GBNeu->setEnabled(RBNeueTabelle->isChecked());
    GBBestehend->setEnabled(RBBestehendeOeffnen->isChecked());
}

void TKOSTRAForm::SetPage(int Page)
{
    // Requests outside the range are pulled to the nearest page: -1 gives 0, 9 gives 4.
    NB->setCurrentIndex(std::clamp(Page, 0, NB->count() - 1));
    // UpdatePage has to follow each page change, since the click handler of BtWeiter goes by the
    // property set there.
    UpdatePage();
}

void TKOSTRAForm::UpdatePage()
{
    const int page = NB->currentIndex();
    PTitel->setText(QString::fromUtf8(kPageNames[page]));
    const bool last = page == NB->count() - 1;
    switch (page) {
    case 0:
        BtZurueck->setEnabled(false);
        BtWeiter->setEnabled(true);
        break;
    case 1:
        // Page 0 can be reached again only if the user was asked for a target; a complete target
        // from the caller, or a call without ChooseTarget, keeps it out of reach.
        BtZurueck->setEnabled(m_params.ChooseTarget && !m_targetComplete);
        m_tips = QStringLiteral("Mit dieser Option können Sie die Niederschlagsdaten aus einer "
                                "Datei z.B. einer XML-Datei oder aus der Zwischenablage auslesen "
                                "und in Ombrix importieren.") +
                 QStringLiteral("\r\n") +
                 QStringLiteral("Datenquelle hierfür kann z. B. ein Datenexport von "
                                "Niederschlagsdaten aus dem digitalen KOSTRA-Atlas des Deutschen "
                                "Wetterdienstes sein.");
        break;
    case 2:
        BtZurueck->setEnabled(true);
        // The tip depends on the inner stack, so the page of NBDisplayData must be chosen before
        // SetPage(2), as BtWeiterClick does.
        if (NBDisplayData->currentIndex() == pgDataBear)
            m_tips = QStringLiteral("Wählen Sie hier, aus welcher Quelle die Daten gelesen werden "
                                    "sollen: Entweder aus der Zwischenablage oder aus einer Datei.") +
                     QStringLiteral(" Einige Programme untersützen die Option, die Werte der "
                                    "Starkniederschlagstabellen in die Zwischenablage zu kopieren, "
                                    "andere") +
                     QStringLiteral(" stellen die Daten in einer Datei zur Verfügung. Genaueres "
                                    "entnehmen Sie den Anleitungen dieser Programme.");
        else
            m_tips.clear();
        break;
    case 3:
        BtZurueck->setEnabled(true);
        BtWeiter->setEnabled(true);
        m_tips.clear();
        break;
    case 4:
        eKurzname->setFocus();
        BtZurueck->setEnabled(true);
        BtWeiter->setEnabled(true);
        m_tips.clear();
        break;
    default:
        break;
    }
    BtWeiter->setText(last ? QStringLiteral("&Fertigstellen") : QStringLiteral("&Weiter >>>"));
    // The property, not the button text, tells BtWeiterClick whether to call Finish: 1 on the last
    // page, 0 elsewhere.
    BtWeiter->setProperty("Tag", last ? 1 : 0);
    MTipps->setPlainText(m_tips);
    GroupBox11->setVisible(!m_tips.trimmed().isEmpty());
}

void TKOSTRAForm::Message(const QString &Text, const QString &Hint, const QString &Caption)
{
    StdMeldung()->ShowHinweis(Caption.isEmpty() ? PTitel->text() : Caption, Text, QString(), Hint,
                              smfOk);
}

void TKOSTRAForm::ETitelExit()
{
    // Copied only into an empty field, so a place name already typed is kept.
    if (eOrtsname->text().trimmed().isEmpty())
        eOrtsname->setText(eTitel->text());
}

void TKOSTRAForm::EOrtsnameExit()
{
    // "Bad Ems" becomes BadEms.RN7 in the RegenspendenEigene folder. A file name already entered
    // or chosen stays, so a later change of the place name does not alter it.
    if (eNewFilename->text().trimmed().isEmpty())
        eNewFilename->setText(IncludeTrailingPathDelimiter(TRainTabControl::Folders().RegenspendenEigene) +
                              KostraFileNameText(eOrtsname->text()) + QStringLiteral(".RN7"));
}

// The chosen path goes to eNewFilename, where Finish picks it up, and a cancelled dialog leaves
// that field as it was. Name may hold any text, as KostraFileNameText filters it for the suggested
// file name.
void TKOSTRAForm::SaveAsDialog(const QString &Name)
{
    TVTSaveDialog d(this);
    d.FileName = KostraFileNameText(Name) + QStringLiteral(".RN7");
    d.SetInitialDir(TRainTabControl::Folders().RegenspendenEigene);
    d.Title = QStringLiteral("Niederschlagsdaten speichern...");
    d.DefaultExt = QStringLiteral("RN?");
    d.Filter = QStringLiteral("Ombrix 7 - Niederschlagsdatei|*.RN7");
    d.Options |= ofOverwritePrompt | ofPathMustExist;
    hide();
    const bool ok = d.Execute();
    show();
    if (ok)
        eNewFilename->setText(d.FileName);
}

void TKOSTRAForm::ShowGrid()
{
    TKostraGrid g;
    m_control->Reader->LoadBufferIntoGrid(g);
    Grid->clear();
    // The table must get its size first, because QTableWidget accepts items only inside its
    // current rows and columns.
    Grid->setColumnCount(g.ColCount);
    Grid->setRowCount(g.RowCount);
    // The key holds the column first and the row second, while setItem expects the row first;
    // hence the swap. Grid takes ownership of the items.
    for (auto it = g.Cells.cbegin(); it != g.Cells.cend(); ++it)
        Grid->setItem(it.key().second, it.key().first, new QTableWidgetItem(it.value()));
    MDatenansicht->setPlainText(m_control->Reader->Buffer.join(QLatin1Char('\n')));
    EName->setText(m_control->Reader->Titel);
}

// The buttons are locked during the read, and both the error code and the caught exception run on
// to the lines that unlock them; an early return would leave the wizard stuck. False keeps the
// caller on page 1.
bool TKOSTRAForm::LoadFromXMLFile()
{
    BtWeiter->setEnabled(false);
    BtZurueck->setEnabled(false);
    BtAbbruch->setEnabled(false);
    NBDisplayData->setCurrentIndex(pgDataBear);
    bool ok = false;
    try {
        const int code = m_control->Reader->LoadFromFile(eXMLFilename->text().trimmed());
        if (code != 0) {
            StdMeldung()->ShowHinweis(QStringLiteral("KOSTRA-Daten lesen"),
                                      QStringLiteral("Die Daten konnten nicht gelesen werden."),
                                      GetKOSTABResultText(code),
                                      QStringLiteral("Prüfen Sie den Inhalt der Datei. Senden Sie die Datei ggf. zur "
                                                     "Prüfung an die Hotline") +
                                          QStringLiteral(" oder speichern oder drucken Sie die Daten und erfassen Sie manuell."),
                                      smfOk);
        } else {
            ShowGrid();
            // The combo box lists the tables known for the target, so the proposal gets a number
            // when the place is already present. A short name entered earlier is replaced.
            QStringList items;
            for (int i = 0; i < eKurzname->count(); ++i)
                items << eKurzname->itemText(i);
            eKurzname->setEditText(ProposeKostraShortName(m_control->Reader->Ortsdaten, items));
            ok = true;
        }
    } catch (const std::exception &e) {
        StdMeldung()->ShowHinweis(QStringLiteral("KOSTRA-Daten lesen"),
                                  QStringLiteral("Die Daten konnten nicht gelesen werden."),
                                  QString::fromLocal8Bit(e.what()), kHotline, smfOk);
    }
    BtWeiter->setEnabled(true);
    BtAbbruch->setEnabled(true);
    BtZurueck->setEnabled(m_params.ChooseTarget);
    return ok;
}

// A code other than 0 and a std::exception both end in a message and false, which keeps page 1.
// Unlike the file path, this one leaves the short name alone.
bool TKOSTRAForm::LoadFromClipboardData()
{
    NBDisplayData->setCurrentIndex(pgDataBear);
    try {
        const QString text = ClipboardText ? ClipboardText() : QApplication::clipboard()->text();
        const int code = m_control->Reader->LoadFromClipboard(text);
        if (code != 0) {
            StdMeldung()->ShowHinweis(QStringLiteral("KOSTRA-Daten lesen"),
                                      QStringLiteral("Die Daten konnten nicht gelesen werden."),
                                      GetKOSTABResultText(code),
                                      QStringLiteral("Kopieren Sie die Daten erneut in die Zwischenablage oder "
                                                     "senden Sie die Daten an die Hotline.") +
                                          QStringLiteral(" oder speichern oder drucken Sie die Daten und erfassen Sie manuell."),
                                      smfOk);
            return false;
        }
        ShowGrid();
        return true;
    } catch (const std::exception &e) {
        StdMeldung()->ShowHinweis(QStringLiteral("KOSTRA-Daten lesen"),
                                  QStringLiteral("Die Daten konnten nicht gelesen werden."),
                                  QString::fromLocal8Bit(e.what()), kHotline, smfOk);
        NBDisplayData->setCurrentIndex(pgEmpty);
        return false;
    }
}

// Text is filled on failure only: for the first field that does not convert, or from the reader's
// result code.
bool TKOSTRAForm::CreateFromInput(QString &Text)
{
    TCornerValues corner{};
    const QChar dec = LocaleDecimalSeparator();
    for (int i = 0; i < 12; ++i) {
        const auto v = ConvertFloatText(Edit[i]->text().trimmed(), dec);
        if (!v) {
            Text = QStringLiteral("Eine oder mehrere ungültige Eingaben!");
            return false;
        }
        // The edits list the six durations for 1 a, then for 100 a; the corner values pair
        // them per duration.
        const int duration = i % 6;
        // i = 8 is the third duration for 100 a: duration 2, period 1, hence corner[5]. The array
        // thus runs 15 min for 1 a, 15 min for 100 a, 60 min for 1 a and so on.
        const int period = i / 6;
        corner[size_t(duration * 2 + period)] = *v;
    }
    // Cleared before the calculation, so a failure does not leave the text of an earlier import in
    // the view; ShowGrid fills it again on success.
    MDatenansicht->clear();
    QStringList lines;
    QString msg;
    const int code = m_control->Reader->CreateFromBuffer(corner, lines, msg);
    if (code != 0) {
        Text = GetKOSTABResultText(code);
        return false;
    }
    ShowGrid();
    return true;
}

// The checks of a page run before SetPage, and a failed one returns with the page unchanged. The
// last page has no case of its own, as the Tag property sends it to Finish first.
void TKOSTRAForm::BtWeiterClick()
{
    const int page = NB->currentIndex();
    if (BtWeiter->property("Tag").toInt() == 1) {
        Finish();
        return;
    }
    switch (page) {
    case 0:
        // Only checks that the entries are there; the new file is not created until Finish, so
        // cancelling before that leaves none behind.
        if (RBNeueTabelle->isChecked()) {
            if (eTitel->text().trimmed().isEmpty() || eOrtsname->text().trimmed().isEmpty()) {
                Message(QStringLiteral("Unvollständige Eingaben für eine Neuanlage!"));
                return;
            }
            if (eNewFilename->text().trimmed().isEmpty()) {
                Message(QStringLiteral("Ungültiger Dateiname zum Speichern der Datei!"));
                return;
            }
            SetPage(1);
            // With no known tables the place name can serve as the short name unchanged.
            // LoadFromXMLFile may replace it later with its own proposal.
            if (eKurzname->count() == 0)
                eKurzname->setEditText(eOrtsname->text());
        } else if (RBBestehendeOeffnen->isChecked()) {
            const QString file = eFilename->text().trimmed();
            if (file.isEmpty() || !QFileInfo(file).isFile()) {
                Message(QStringLiteral("Ungültiger Dateiname für eine bestehende Datei!"));
                return;
            }
            // The table names already in the file go into the combo box, because Finish compares
            // the new short name with that list. clear() removes names left from a file chosen
            // earlier.
            QStringList tables;
            m_control->Reader->GetTablesFromRainFile(file, tables);
            eKurzname->clear();
            eKurzname->addItems(tables);
            eKurzname->setCurrentIndex(-1);
            m_control->SetFileName(file);
            SetPage(1);
        }
        return;
    case 1:
        if (RBXMLFile->isChecked()) {
            NBDisplayData->setCurrentIndex(pgDataBear);
            if (!QFileInfo(eXMLFilename->text().trimmed()).isFile()) {
                Message(QStringLiteral("Die gewählte Datei existiert nicht, bitte überprüfen Sie Ihre Auswahl!"));
                return;
            }
            if (LoadFromXMLFile())
                SetPage(2);
        } else if (RBClipboard->isChecked()) {
            NBDisplayData->setCurrentIndex(pgDataBear);
            if (LoadFromClipboardData())
                SetPage(2);
        } else if (RBCreate->isChecked()) {
            // Nothing is calculated yet; CreateFromInput runs when page 2 is left.
            NBDisplayData->setCurrentIndex(pgDataInput);
            SetPage(2);
            Edit[0]->setFocus();
        } else {
            Message(QStringLiteral("Bitte treffen Sie eine Auswahl für die Datenquelle!"));
        }
        return;
    case 2:
        if (NBDisplayData->currentIndex() == pgDataInput) {
            QString text;
            if (CreateFromInput(text))
                SetPage(3);
            else
                Message(text);
        } else if (NBDisplayData->currentIndex() == pgDataBear) {
            // The confirmation concerns imported data only; typed values take the branch above
            // without it.
            if (!CBAcknowledgeDataRights->isChecked()) {
                QPalette p = Memo1->palette();
                p.setColor(QPalette::Text, Qt::red);
                Memo1->setPalette(p);
                Message(QStringLiteral("Bitte bestätigen Sie durch Abhaken, daß Ihnen die Bestimmungen "
                                       "zu den zu importierenden Daten bekannt sind."),
                        kDataRights);
                return;
            }
            SetPage(3);
        }
        return;
    case 3:
        SetPage(4);
        return;
    default:
        return;
    }
}

void TKOSTRAForm::BtZurueckClick()
{
    // Going back only changes the page: reader data and field texts stay until a later step
    // forward replaces them.
    SetPage(std::max(0, NB->currentIndex() - 1));
}

// Works in a fixed order: short name, target file, creation of the file if needed, results for the
// caller, then saving. A rejected entry or a failed write shows a message and returns false with
// the form still open, so the user can correct and try again.
bool TKOSTRAForm::Finish()
{
    const QString caption = PTitel->text();
    const QString name = eKurzname->currentText().trimmed();
    QStringList items;
    for (int i = 0; i < eKurzname->count(); ++i)
        items << eKurzname->itemText(i);
    if (name.isEmpty()) {
        Message(QStringLiteral("Bitte geben Sie einen Kurznamen an."), QString(), caption);
        return false;
    }
    if (KostraShortNameUsed(name, items)) {
        Message(QStringLiteral("Eine Starkniederschlagstabelle mit diesem Kurznamen existiert bereits. "
                               "Bitte wählen Sie einen anderen Namen."),
                QString(), caption);
        return false;
    }
    // True only if page 0 was in use and a new file is chosen there. m_control receives that name
    // further down, so target has to be read from eNewFilename.
    const bool chooseNew = m_params.ChooseTarget && !m_targetComplete && RBNeueTabelle->isChecked();
    // A target named on the first page (or by the caller) needs no second save dialog.
    const bool named = (chooseNew && !eNewFilename->text().trimmed().isEmpty()) ||
                       (m_params.ChooseTarget && m_targetComplete);
    // The dialog is the fallback when the control's file does not exist and no target was named,
    // for instance without ChooseTarget and with an empty RainFileName. If it is cancelled while
    // eNewFilename is empty, the check on target stops the saving.
    if (!m_control->RainFileExists() && !named) {
        SaveAsDialog(name);
        m_control->SetFileName(eNewFilename->text().trimmed());
    }
    const QString target = chooseNew ? eNewFilename->text().trimmed() : m_control->FileName;
    if (target.trimmed().isEmpty()) {
        Message(QStringLiteral("Bitte wählen Sie unter welchem Ortsdatenbestand/Dateinamen die "
                               "Tabelle gespeichert werden soll."),
                QString(), caption);
        return false;
    }
    bool ok = true;
    // For a new file the control's name, Ort and Bezeichnung are set before CreateRainFile is
    // called on it, with the short name standing in for a blank place. An existing file needs only
    // its name.
    if (m_params.ChooseTarget && !m_targetComplete) {
        if (RBNeueTabelle->isChecked()) {
            m_control->SetFileName(eNewFilename->text().trimmed());
            m_control->Ort = eOrtsname->text().trimmed().isEmpty() ? name : eOrtsname->text();
            m_control->Bezeichnung = eTitel->text();
            ok = m_control->CreateRainFile(nullptr);
        } else if (RBBestehendeOeffnen->isChecked()) {
            m_control->SetFileName(eFilename->text().trimmed());
        }
    } else if (m_params.ChooseTarget && m_targetComplete && !m_control->RainFileExists()) {
        // The caller named a complete target whose file does not exist yet; Ort and Bezeichnung
        // were already set in SetExecParams.
        ok = m_control->CreateRainFile(nullptr);
    }
    // The results are kept in members because FData1 and FData2 point at them and locals such as
    // name end with this call. The first is the file name with ChooseTarget and the short name
    // otherwise; the second is the file name in both cases.
    m_data1 = m_params.ChooseTarget ? m_control->FileName : name;
    m_data2 = m_control->FileName;
    FData1 = &m_data1;
    FData2 = &m_data2;
    // Skipped if CreateRainFile failed, so the message below covers both failures.
    if (ok)
        ok = m_control->Reader->SaveToRainFile(name, m_control->FileName);
    if (ok) {
        CloseOk();
        return true;
    }
    StdMeldung()->ShowHinweis(
        windowTitle(), QStringLiteral("Tabelle \"%1\" kann nicht geschrieben werden.").arg(name),
        QStringLiteral("Aufgrund eines internen Fehlers konnte die Tabelle \"%1\" nicht in Datei "
                       "\"%2\" gespeichert werden.")
            .arg(name, m_control->FileName),
        kHotline, smfOk);
    return false;
}

TKOSTRAForm *ExecKOSTRAForm(QWidget *Owner, const TKOSTRAFormExecParams &Params,
                            TRWValidateEvent OnValidate, std::function<void()> EditorEvent)
{
    TRWFormInit init;
    init.OnValidate = std::move(OnValidate);
    init.EditorEvent = std::move(EditorEvent);
    // SetExecParams casts to exactly TKOSTRAFormExecParams, so Params is handed on as that type; a
    // pointer or a derived type would not match.
    return ShowRainDialog<TKOSTRAForm>(Owner, init, Params);
}
