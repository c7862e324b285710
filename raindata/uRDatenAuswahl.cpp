/*
 * Lets the user choose the rain data for a design calculation: a heavy-rain table with return
 * periods, a local rain series or a REINHOLD intensity. TRDatenAuswahl fills its widgets from the
 * project's rain file, preselects what the variant or Rigole system holds, and writes the choice
 * back from ValidateInput once it has no errors. Widgets are filled between BeginUpdate and
 * EndUpdate; meanwhile their change handlers and SetModified do nothing, so a change that must
 * count is reported after EndUpdate. A second, smaller dialog asks where rain data shall come
 * from, and two functions preset the file open dialog.
 */
#include "uRDatenAuswahl.h"

#include "uCustomVersickerung.h"
#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uMainRoutines.h"
#include "uMuldenRigolenV.h"
#include "uRainDialogTools.h"
#include "uRainTabControl.h"
#include "uRWFormControl.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"
#include "uVersickerungItem.h"
#include "Utanlage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kHintSNT = QStringLiteral(
    "Wählen Sie die entsprechende Starkniederschlagstabelle und die gewünschten Wiederkehrzeiten aus.");
const QString kHintRR = QStringLiteral("Wählen Sie die gewünschte örtliche Regenreihe aus.");
const QString kHintReinhold = QStringLiteral(
    "Geben Sie die örtliche Regenspende nach REINHOLD ein. Verwenden Sie diese Daten stets nur "
    "zur Vorbemessung.");
// Entry 0 of the table box. Real tables start at index 1, which is why the code tests the index of
// that box against 0 and not against -1.
const QString kBitteAuswaehlen = QStringLiteral("< Bitte auswählen >");
const QColor kActive(238, 238, 238);

// Text that is no number gives 0, and the callers treat 0 as "nothing entered" or "nothing
// selected".
double ReadNumber(const QString &Text) { return TTools::StrToFloatDef(Text, 0); }

// Two decimals with a decimal comma, the notation the edit fields use: 0.2 becomes "0,20".
// ReadNumber has to be able to read these texts back.
QString Fixed2(double V) { return FloatToStrFixed(V, 2, QLatin1Char(',')); }

// Turns a non-zero result of the table reader into the text shown to the user. Codes without a
// case of their own, 5 among them, end in the default branch, the only one that names the code and
// the file.
QString KostabCodeText(int Code, const QString &File)
{
    switch (Code) {
    case 1: return QStringLiteral("Datenfehler 1. Keine gültigen Dauerstufen vorhanden.");
    case 2: return QStringLiteral("Datenfehler 2. Die Anzahl der Dauerstufen für die einzelnen Wiederkehrzeiten ist unterschiedlich.");
    case 3: return QStringLiteral("Datenfehler 3. Keine Liste mit gültigen Dauerstufen vorhanden.");
    case 4: return QStringLiteral("Datenfehler 4. Das Öffnen der Niederschlagsdatei ist fehlgeschlagen.");
    case 6: return QStringLiteral("Datenfehler 6. Keine Einträge mit Starkniederschlagsdaten in der Niederschlagsdatei vorhanden.");
    case 7: return QStringLiteral("Datenfehler 7. Allgemeines Problem bei der Berechnung der Tabelle.");
    case 8: return QStringLiteral("Datenfehler 8. Problem bei der Aufbereitung der Datenbereiche.");
    case 9: return QStringLiteral("Datenfehler 9. Tabelle konnte aufgrund fehlerhafter Daten nicht errechnet werden.");
    default:
        return QStringLiteral("Datenfehler \"%1\" in Datei [%2].").arg(Code).arg(File) +
               QStringLiteral(" Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!");
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TRDatenAuswahl

TRDatenAuswahl::TRDatenAuswahl(QWidget *Owner)
    : TRWForm(Owner), m_rain(std::make_unique<TRainTabControl>())
{
    setWindowTitle(QStringLiteral("Niederschlagsdaten auswählen..."));
    // The help topic of the rain data windows.
    setProperty("HelpContext", 1021);
    auto *root = new QVBoxLayout(this);

    CBSNT = new QRadioButton(QStringLiteral("&Starkniederschlagstabelle (KOSTRA, KOSTAB, ...):"), this);
    CBSNT->setToolTip(kHintSNT);
    root->addWidget(CBSNT);
    GBSNT = new QGroupBox(this);
    auto *ls = new QGridLayout(GBSNT);
    auto *lblTab = new QLabel(QStringLiteral("Starkniederschlagstabelle:"), GBSNT);
    CBSNTabelle = new QComboBox(GBSNT);
    CLBWiederkehr = new QListWidget(GBSNT);
    CLBWiederkehr->setToolTip(QStringLiteral("Zur Bemessung zu verwendende Wiederkehrzeiten auswählen"));
    CLBWiederkehr->setMinimumHeight(90);
    MKOSTABInfo = new QPlainTextEdit(GBSNT);
    MKOSTABInfo->setReadOnly(true);
    ls->addWidget(lblTab, 0, 0);
    ls->addWidget(CBSNTabelle, 0, 1);
    ls->addWidget(CLBWiederkehr, 1, 0, 1, 2);
    ls->addWidget(MKOSTABInfo, 0, 2, 2, 1);
    ls->setColumnStretch(1, 1);
    ls->setColumnStretch(2, 1);
    root->addWidget(GBSNT);

    CBRLinie = new QRadioButton(QStringLiteral("Örtliche Stark&regenauswertungen:"), this);
    CBRLinie->setToolTip(kHintRR);
    root->addWidget(CBRLinie);
    GBRLinie = new QGroupBox(this);
    auto *lr = new QHBoxLayout(GBRLinie);
    lr->addWidget(new QLabel(QStringLiteral("Regenreihe:"), GBRLinie));
    CBRRWahl = new QComboBox(GBRLinie);
    CBRRWahl->setToolTip(QStringLiteral("Auswahl örtlicher Regenreihen"));
    lr->addWidget(CBRRWahl, 1);
    root->addWidget(GBRLinie);

    CBReinhold = new QRadioButton(QStringLiteral("Ör&tliche Regenspende nach REINHOLD:"), this);
    CBReinhold->setToolTip(kHintReinhold);
    root->addWidget(CBReinhold);
    GBReinhold = new QGroupBox(this);
    auto *lh = new QGridLayout(GBReinhold);
    auto *l25 = new QLabel(QStringLiteral("Ortsspezifische Regenspende [r15(1)]:"), GBReinhold);
    EVsR = new TComboEdit(GBReinhold);
    EVsR->SetfmtStyle(efsFloat);
    EVsR->SetfmtDecimals(2);
    EVsR->SetfmtLength(4);
    EVsR->SetfmtEnableEmpty(true);
    EVsR->SetEditStyle(esButton);
    EVsR->setMaximumWidth(90);
    auto *l28 = new QLabel(QStringLiteral("l/(s*ha)"), GBReinhold);
    auto *l27 = new QLabel(QStringLiteral("alternativ Auswahl verschiedener Orte:"), GBReinhold);
    CVsOrt = new QComboBox(GBReinhold);
    auto *lN = new QLabel(QStringLiteral("Überschreitungshäufigkeit der Regenspende:"), GBReinhold);
    EVsn = new QComboBox(GBReinhold);
    EVsn->setEditable(true);
    EVsn->addItems({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0,5"),
                    QStringLiteral("0,2"), QStringLiteral("0,1"), QStringLiteral("0,05"),
                    QStringLiteral("0,02"), QStringLiteral("0,01")});
    // An editable box that has just been filled shows its first entry, here "2", so the default is
    // set afterwards. 0.2 per year stands for a return period of 1 / 0.2 = 5 years. The handlers
    // are connected further down, so nothing reacts yet.
    EVsn->setEditText(QStringLiteral("0,2"));
    EVsn->setMaximumWidth(90);
    lh->addWidget(l25, 0, 0);
    lh->addWidget(EVsR, 0, 1);
    lh->addWidget(l28, 0, 2);
    lh->addWidget(l27, 1, 0);
    lh->addWidget(CVsOrt, 1, 1, 1, 2);
    lh->addWidget(lN, 2, 0);
    lh->addWidget(EVsn, 2, 1);
    lh->addWidget(new QLabel(QStringLiteral("1/a"), GBReinhold), 2, 2);
    lh->setColumnStretch(3, 1);
    root->addWidget(GBReinhold);
    // Widgets that UpdateGroups keeps disabled even when their group is the selected one. The list
    // holds for a Rigole call, where the table, the r15(1) value and the place are fixed while
    // return periods and frequency stay open; SetExecParams empties it for other calls.
    m_locked = {CBSNTabelle, lblTab, l25, EVsR, l28, l27, CVsOrt};

    GBDSRange = new QGroupBox(QStringLiteral("Bemessung anhand Wiederkehrzeiten im Bereich von Dauerstufe:"), this);
    auto *ld = new QHBoxLayout(GBDSRange);
    CBVonDauerstufe = new QComboBox(GBDSRange);
    CBBisDauerstufe = new QComboBox(GBDSRange);
    ld->addWidget(new QLabel(QStringLiteral("T ="), GBDSRange));
    ld->addWidget(CBVonDauerstufe);
    ld->addWidget(new QLabel(QStringLiteral("Minuten bis T ="), GBDSRange));
    ld->addWidget(CBBisDauerstufe);
    ld->addWidget(new QLabel(QStringLiteral("Minuten durchführen."), GBDSRange));
    ld->addStretch();
    root->addWidget(GBDSRange);

    auto *gTipps = new QGroupBox(QStringLiteral("Tipps und Hinweise"), this);
    auto *lt = new QVBoxLayout(gTipps);
    MTipps = new QPlainTextEdit(gTipps);
    MTipps->setReadOnly(true);
    MTipps->setMaximumHeight(54);
    lt->addWidget(MTipps);
    root->addWidget(gTipps);

    auto *bottom = new QHBoxLayout;
    PB1 = new QProgressBar(this);
    PB1->setTextVisible(false);
    PB1->setMaximumHeight(12);
    bottom->addWidget(PB1, 1);
    BtOk = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    bottom->addWidget(BtOk);
    bottom->addWidget(BtAbbruch);
    root->addLayout(bottom);
    resize(620, 640);

    RControl = new RWFormControl(this);
    RControl->EnableSaveAs = false;

    // clicked is emitted for user actions but not for setChecked, so Preselect can check a button
    // without starting SelectNiederschlagstyp.
    for (QRadioButton *rb : {CBSNT, CBRLinie, CBReinhold})
        connect(rb, &QRadioButton::clicked, this, [this] { SelectNiederschlagstyp(); });
    // The check keeps FillTableList and Preselect from loading a table as a side effect of setting
    // the index. Whoever sets it inside an update bracket calls LoadSelectedTable itself where
    // needed.
    connect(CBSNTabelle, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating())
            LoadSelectedTable();
    });
    connect(CBRRWahl, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating())
            LoadSeriesDurations();
    });
    connect(CVsOrt, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (IsUpdating())
            return;
        // Setting the frequency below would run the handler of EVsn, so both fields are filled
        // inside a bracket. Index is the row in SLRTN because LoadPlaces adds the places in that
        // order.
        BeginUpdate();
        const double r = Index >= 0 ? SLRTN.GetFieldFloat(1, Index) : 0;
        EVsR->setText(Index >= 0 ? Fixed2(r) : QStringLiteral("0,0"));
        // ValidateInput rejects a frequency of 0, so picking a place also puts the default back if
        // the field is empty or unreadable.
        if (ReadNumber(EVsn->currentText()) == 0)
            EVsn->setEditText(QStringLiteral("0,2"));
        EndUpdate();
        // Must follow EndUpdate, as SetModified ignores calls made inside the bracket.
        SetModified(true);
    });
    connect(EVsR, &QLineEdit::textEdited, this, [this] {
        if (IsUpdating())
            return;
        SetModified(true);
        // A typed value no longer belongs to the selected place, so the place is deselected.
        // Without the bracket the handler of CVsOrt would run with index -1 and overwrite the
        // typed text with "0,0".
        BeginUpdate();
        CVsOrt->setCurrentIndex(-1);
        EndUpdate();
    });
    // The button brings back the text handed in with the parameters, the one SetExecParams puts
    // into the field before the preselection.
    EVsR->OnButtonUp = [this](TComboEdit *, TComboEditStyle) { EVsR->setText(m_params.R15Text); };
    for (QComboBox *b : {CBVonDauerstufe, CBBisDauerstufe})
        connect(b, &QComboBox::currentIndexChanged, this, [this] {
            if (!IsUpdating())
                SetModified(true);
        });
    connect(EVsn, &QComboBox::currentTextChanged, this, [this] {
        if (!IsUpdating())
            SetModified(true);
    });
    // itemChanged is also emitted when code sets a check mark, as LoadSelectedTable and Preselect
    // do, hence the check for a running update.
    connect(CLBWiederkehr, &QListWidget::itemChanged, this, [this] {
        if (!IsUpdating())
            SetModified(true);
    });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
    UpdateGroups();
}

TRDatenAuswahl::~TRDatenAuswahl() = default;

void TRDatenAuswahl::SetModified(bool Value)
{
    // The initial filling runs inside an update bracket: only user changes count.
    if (IsUpdating())
        return;
    TRWForm::SetModified(Value);
}

// Order matters here. The lists are filled first, because Preselect looks up stored names in them;
// the duration limits come after Preselect, which resets them while loading a table or series.
// Parameters of another type leave m_params at its previous content.
void TRDatenAuswahl::SetExecParams(const std::any &Params)
{
    TRWForm::SetExecParams(Params);
    BeginUpdate();
    // Set directly, since SetModified would return without effect inside the bracket opened above.
    FModified = false;
    if (const auto *p = std::any_cast<TRDatenAuswahlExecParams>(&Params))
        m_params = *p;

    // The dialog reads the project's rain file through a control of its own, so loading tables
    // here leaves the project's control and its reader alone. Without a project the file name is
    // empty.
    TRainTabControl *projectRain = m_params.Projekt ? m_params.Projekt->RainTabControl() : nullptr;
    m_rain->SetFileName(projectRain ? projectRain->FileName : QString());
    if (m_rain->ReadRainInfo()) {
        FillTableList();
        LoadSelectedTable();
        FillSeriesList();
        LoadPlaces();
    } else {
        // Errors are only collected while filling and are shown at the end of the method, after
        // EndUpdate, when the dialog is complete. With no rain data the lists stay empty, but the
        // stored kind is still preselected.
        AddFehler(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."), 3);
    }
    EVsR->setText(m_params.R15Text);

    // The stored choice comes from the Rigole system if the call is for one and System has that
    // class, otherwise from the variant. With neither, the kind stays automatic, Preselect does
    // nothing and no button gets checked.
    auto *rigole = m_params.Rigole ? dynamic_cast<TMuldenRigolenV *>(m_params.System) : nullptr;
    int kind = vrdt_Automatic;
    if (rigole)
        kind = rigole->GetRDatenTypRigole();
    else if (m_params.Variante)
        kind = m_params.Variante->GetRDatenTyp();
    // A stored REINHOLD choice that this call forbids falls back to the table.
    if (kind == vrdt_Reinhold && (m_params.Options & rdaNoReinhold))
        kind = vrdt_SNT;

    // Has to precede Preselect, which checks a button only if it is enabled.
    CBSNT->setEnabled(!(m_params.Options & rdaNoSNT));
    CBRLinie->setEnabled(!(m_params.Options & rdaNoRegenreihe));
    CBReinhold->setEnabled(!(m_params.Options & rdaNoReinhold));
    if (!m_params.Rigole)
        m_locked.clear();

    Preselect(kind);
    // Preselect has set the boxes to the limits of the table or series it loaded; the passed
    // limits now replace them. A limit that is not in a box leaves that box as it is.
    SelectDurations(m_params.LDS, m_params.UDS);
    UpdateGroups();
    EndUpdate();
    ShowFehler(windowTitle());
}

void TRDatenAuswahl::FillTableList()
{
    QStringList tables;
    m_rain->Reader->GetTablesFromRainFile(m_rain->FileName, tables);
    // u records whether the caller already holds the bracket, so that a method closes only a
    // bracket it opened itself. LoadSelectedTable also uses it to tell a change by the user from
    // the first filling.
    const bool u = IsUpdating();
    if (!u)
        BeginUpdate();
    CBSNTabelle->clear();
    CBSNTabelle->addItem(kBitteAuswaehlen);
    CBSNTabelle->addItems(tables);
    CBSNTabelle->setCurrentIndex(0);
    if (!u)
        EndUpdate();
}

// Builds the form in which return periods are stored: row index, semicolon, display text. If row 2
// holds a period of 5 years, its entry is "2;Wiederkehrzeit: 5 (1/a=0,20)". Preselect finds the
// row again by the part before the first semicolon, so the text may change but the index may not.
QStringList TRDatenAuswahl::CheckedPeriods() const
{
    QStringList r;
    for (int i = 0; i < CLBWiederkehr->count(); ++i) {
        QListWidgetItem *it = CLBWiederkehr->item(i);
        if (it->checkState() == Qt::Checked)
            r << it->data(Qt::UserRole).toString() + QLatin1Char(';') + it->text();
    }
    return r;
}

// Gives 0 when nothing is selected, which rangeCheck in ValidateInput reports as an error.
double TRDatenAuswahl::SelectedDuration(QComboBox *Box) const
{
    return Box->currentIndex() >= 0 ? ReadNumber(Box->currentText()) : 0;
}

// Reads the selected table and rebuilds the return periods, the info text and the duration boxes.
// Checked rows and duration limits are saved before anything is cleared and restored afterwards as
// far as the new table allows. For the placeholder entry the list and the info text are only
// emptied, while the duration boxes keep their content.
void TRDatenAuswahl::LoadSelectedTable()
{
    QList<int> checked;
    for (int i = 0; i < CLBWiederkehr->count(); ++i)
        if (CLBWiederkehr->item(i)->checkState() == Qt::Checked)
            checked << CLBWiederkehr->item(i)->data(Qt::UserRole).toInt();
    const double lower = SelectedDuration(CBVonDauerstufe);
    const double upper = SelectedDuration(CBBisDauerstufe);
    const QString name = CBSNTabelle->currentIndex() > 0 ? CBSNTabelle->currentText() : QString();
    const bool u = IsUpdating();
    if (!u)
        BeginUpdate();
    CLBWiederkehr->clear();
    MKOSTABInfo->clear();
    if (!name.isEmpty()) {
        TKOSTABReader *reader = m_rain->Reader.get();
        // Only the low seven bits count as the error code: 0x84 is handled as code 4 and 0x80 as
        // success.
        const int code = reader->LoadBufferFromRainFile(name, m_rain->FileName) & 0x7F;
        if (code == 0) {
            QStringList periods;
            // The second argument selects the list: 0 gives the return periods here, 1 the
            // durations further down.
            if (reader->GetColumnList(0, 0, periods)) {
                for (int i = 0; i < periods.size(); ++i) {
                    const double t = ReadNumber(periods.at(i));
                    // The yearly frequency is the reciprocal of the period: "5" gives 1 / 5, shown
                    // as 0,20. A period of 0 or an unreadable one shows 0,00 instead of dividing
                    // by zero.
                    const QString text = QStringLiteral("Wiederkehrzeit: ") + periods.at(i) +
                                         QStringLiteral(" (1/a=") +
                                         Fixed2(t > 0 ? 1.0 / t : 0) + QLatin1Char(')');
                    auto *it = new QListWidgetItem(text, CLBWiederkehr);
                    // The row number identifies the period, both for restoring check marks here
                    // and in the stored entries. A period checked before is therefore carried over
                    // by position and not by its value in years.
                    it->setData(Qt::UserRole, i);
                    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                    it->setCheckState(checked.contains(i) ? Qt::Checked : Qt::Unchecked);
                }
            } else {
                const QString t = QStringLiteral("Datenfehler 99. Die Wiederkehrzeiten können nicht zugewiesen werden.");
                MKOSTABInfo->setPlainText(t);
                EventHandler()->AddEvent(m_rain->FileName, t, LOG_WARNING);
            }
            QStringList info;
            for (const QString &s : {reader->Titel, reader->Ortsdaten, reader->Datenquelle})
                if (!s.trimmed().isEmpty())
                    info << s.trimmed();
            // Appended rather than set, so that a message about missing return periods written
            // just above stays visible.
            MKOSTABInfo->appendPlainText(info.join(QLatin1Char('\n')));
            QStringList durations;
            reader->GetColumnList(0, 1, durations);
            CBVonDauerstufe->clear();
            CBBisDauerstufe->clear();
            CBVonDauerstufe->addItems(durations);
            CBBisDauerstufe->addItems(durations);
            // The default is the whole range, first to last duration. With no durations both boxes
            // get -1, that is no selection.
            CBVonDauerstufe->setCurrentIndex(durations.isEmpty() ? -1 : 0);
            CBBisDauerstufe->setCurrentIndex(int(durations.size()) - 1);
            // Brings back the earlier limits. One that the new table lacks is not found, and its
            // box keeps the default just set.
            if (lower > 0 || upper > 0)
                SelectDurations(lower, upper);
        } else {
            const QString t = KostabCodeText(code, m_rain->FileName);
            MKOSTABInfo->setPlainText(t);
            EventHandler()->AddEvent(m_rain->FileName, t, LOG_WARNING);
        }
    }
    // Only a load started by the user counts as a modification; during the first filling the
    // caller holds the bracket.
    if (!u) {
        EndUpdate();
        SetModified(true);
    }
}

void TRDatenAuswahl::FillSeriesList()
{
    SetModified(true);
    QStringList names;
    m_rain->GetRTNListNames(names);
    const bool u = IsUpdating();
    if (!u)
        BeginUpdate();
    CBRRWahl->clear();
    CBRRWahl->addItems(names);
    // Filling an empty box selects its first entry by itself. Taking that back leaves no series
    // chosen until the user or Preselect picks one.
    CBRRWahl->setCurrentIndex(-1);
    if (!u)
        EndUpdate();
}

// Fills the same two duration boxes that LoadSelectedTable uses, this time with the durations of
// the selected series, and selects the first and last one the series reports. With no series both
// boxes end up empty.
void TRDatenAuswahl::LoadSeriesDurations()
{
    const QString name = CBRRWahl->currentText();
    QString first, last;
    QStringList list;
    if (!name.isEmpty())
        m_rain->GetSectionEntries(name, first, list, last);
    const bool u = IsUpdating();
    if (!u)
        BeginUpdate();
    CBVonDauerstufe->clear();
    CBBisDauerstufe->clear();
    CBVonDauerstufe->addItems(list);
    CBBisDauerstufe->addItems(list);
    SelectDurations(ReadNumber(first), ReadNumber(last));
    if (!u)
        EndUpdate();
}

void TRDatenAuswahl::LoadPlaces()
{
    CVsOrt->clear();
    const auto file = TryGetSystemFilePath(QStringLiteral("OB5RTN.DAT"));
    // The place list is read only while SLRTN is empty; later calls use the rows already there. If
    // the file is not found or cannot be read, an error is added and the box stays without places.
    if (SLRTN.Count() == 0) {
        if (!file || !SLRTN.LoadFromFile(*file)) {
            const QString path = file ? *file : QStringLiteral("OB5RTN.DAT");
            AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(path), 3,
                      true, QStringLiteral("Regenspende-Parameter %1").arg(QStringLiteral("nicht geladen")));
            return;
        }
    }
    // Keeps the order of SLRTN, because a box index is used directly as the row when the intensity
    // is fetched. Sorting the box would assign values to the wrong places.
    for (int i = 0; i < SLRTN.Count(); ++i)
        CVsOrt->addItem(SLRTN.GetKey(i));
    CVsOrt->setCurrentIndex(-1);
}

// Selects the entries equal to the two limits. They are compared as numbers through
// CompareFloat2Dec, whose result 1 is taken as a match, so the notation in the box does not
// matter. With no match the selection is left unchanged.
void TRDatenAuswahl::SelectDurations(double Lower, double Upper)
{
    auto pick = [](QComboBox *Box, double V) {
        for (int i = 0; i < Box->count(); ++i)
            if (CompareFloat2Dec(ReadNumber(Box->itemText(i)), V) == 1) {
                Box->setCurrentIndex(i);
                return;
            }
    };
    pick(CBVonDauerstufe, Lower);
    pick(CBBisDauerstufe, Upper);
}

// Shows the stored choice of the given kind. It runs inside the bracket of SetExecParams, where
// setting a box index triggers no handler, so each case loads the dependent fields itself.
void TRDatenAuswahl::Preselect(int Kind)
{
    auto *rigole = m_params.Rigole ? dynamic_cast<TMuldenRigolenV *>(m_params.System) : nullptr;
    TVersickerungItem *v = m_params.Variante;
    switch (Kind) {
    case vrdt_Reinhold: {
        const QString place = rigole ? rigole->OrtsnameRigole : (v ? v->GetOrtsname() : QString());
        // Numbers of the shared parameters as WriteToVariant writes them: 2 is the intensity
        // r15(1), 3 the frequency, 4 and 5 the lower and upper duration. Both methods have to
        // agree on them.
        const double n = rigole ? rigole->nRigole : (v ? v->GetSharedParam(3) : 0);
        const double r15 = rigole ? rigole->RTNRigole : (v ? v->GetSharedParam(2) : 0);
        if (CBReinhold->isEnabled())
            CBReinhold->setChecked(true);
        const int idx = place.isEmpty() ? -1 : CVsOrt->findText(place);
        // A known place wins over the stored intensity and brings the value from the place list.
        // Without one the stored value is used, unless it rounds to 0; then the text set by
        // SetExecParams stays.
        if (idx >= 0) {
            CVsOrt->setCurrentIndex(idx);
            EVsR->setText(Fixed2(SLRTN.GetFieldFloat(1, idx)));
        } else if (Round(r15) != 0) {
            EVsR->setText(Fixed2(r15));
        }
        // The test works on hundredths, the precision of the field: 0.05 gives 5 and is shown as
        // "0,05", while 0.004 gives 0.4, rounds to 0 and is replaced by the default.
        EVsn->setEditText(Round(n * 100) != 0 ? Fixed2(n) : QStringLiteral("0,2"));
        if (ReadNumber(EVsn->currentText()) == 0)
            EVsn->setEditText(QStringLiteral("0,20"));
        break;
    }
    case vrdt_RR: {
        const QString name = rigole ? rigole->RTNNameRigole : (v ? v->GetRTNLstNam() : QString());
        if (CBRLinie->isEnabled())
            CBRLinie->setChecked(true);
        const int idx = CBRRWahl->findText(name);
        if (idx >= 0) {
            CBRRWahl->setCurrentIndex(idx);
            LoadSeriesDurations();
        }
        break;
    }
    case vrdt_SNT: {
        const QString name = rigole ? rigole->SNTabellenNameRigole : (v ? v->GetSNTabellenName() : QString());
        const QStringList steps = rigole ? rigole->SNTDauerstufenRigole
                                         : (v ? v->GetSNTDauerstufen() : QStringList());
        if (CBSNT->isEnabled())
            CBSNT->setChecked(true);
        // LoadSelectedTable carries check marks over, so the list is emptied first; afterwards
        // only the stored periods are checked. If the stored table is not in the file, the list
        // stays empty.
        CLBWiederkehr->clear();
        const int idx = name.isEmpty() ? -1 : CBSNTabelle->findText(name);
        if (idx > 0) {
            CBSNTabelle->setCurrentIndex(idx);
            LoadSelectedTable();
        }
        for (int i = 0; i < CLBWiederkehr->count(); ++i) {
            QListWidgetItem *it = CLBWiederkehr->item(i);
            // Only the index before the semicolon is compared. An entry "2;..." checks the row
            // whose user data is 2, and one with an index beyond the list has no effect.
            for (const QString &s : steps)
                if (s.section(QLatin1Char(';'), 0, 0).trimmed() == it->data(Qt::UserRole).toString())
                    it->setCheckState(Qt::Checked);
        }
        break;
    }
    default:
        break;
    }
}

// Enables the widgets of the selected kind, disables those of the others and colours the selected
// box. It has to run after each change of the radio buttons or of m_locked.
void TRDatenAuswahl::UpdateGroups()
{
    const std::pair<QRadioButton *, QGroupBox *> groups[] = {
        {CBSNT, GBSNT}, {CBRLinie, GBRLinie}, {CBReinhold, GBReinhold}};
    for (const auto &[rb, gb] : groups) {
        const bool on = rb->isChecked();
        // The box itself stays enabled, since Qt does not let a child be enabled inside a disabled
        // parent. The children are switched one by one so that locked ones can be left out.
        gb->setEnabled(true);
        for (QWidget *w : gb->findChildren<QWidget *>())
            w->setEnabled(on && !m_locked.contains(w));
        QPalette p = gb->palette();
        p.setColor(QPalette::Window, on ? kActive : palette().color(QPalette::Button));
        gb->setAutoFillBackground(on);
        gb->setPalette(p);
    }
    // The duration range applies to tables and series; a REINHOLD intensity does not use it.
    const bool range = CBSNT->isChecked() || CBRLinie->isChecked();
    for (QWidget *w : GBDSRange->findChildren<QWidget *>())
        w->setEnabled(range);
}

void TRDatenAuswahl::SelectNiederschlagstyp()
{
    UpdateGroups();
    if (CBSNT->isChecked())
        MTipps->setPlainText(kHintSNT);
    else if (CBRLinie->isChecked())
        MTipps->setPlainText(kHintRR);
    else if (CBReinhold->isChecked())
        MTipps->setPlainText(kHintReinhold);
    // The box is only a few lines high, so the view is put back to the beginning of the hint.
    MTipps->moveCursor(QTextCursor::Start);
    // Tables and series share the duration boxes. Coming back from a series, the boxes may still
    // hold its durations, and loading the table again replaces them.
    if (CBSNT->isChecked())
        LoadSelectedTable();
    SetModified(true);
}

// Checks only the kind whose button is checked and, if that yields no errors, also stores the
// choice. An accepted input has therefore already changed the variant or system when this returns
// true.
bool TRDatenAuswahl::ValidateInput()
{
    // Drops the messages of an earlier attempt, which would otherwise make this one fail too.
    ClearFehler();
    auto rangeCheck = [this] {
        const double lower = SelectedDuration(CBVonDauerstufe);
        const double upper = SelectedDuration(CBBisDauerstufe);
        // Only a result of 0 is accepted as a proper range. SelectDurations takes 1 for equality,
        // so a range that begins and ends with the same duration is refused.
        if (lower == 0 || CompareFloat2Dec(lower, upper) != 0)
            AddFehler(QStringLiteral("Die Angabe \"Bemessung anhand Wiederkehrzeiten im Bereich von "
                                     "Dauerstufe, von T = \" ist falsch."), 3);
        else if (upper == 0)
            AddFehler(QStringLiteral("Die Angabe \"Bemessung anhand Wiederkehrzeiten im Bereich von "
                                     "Dauerstufe, bis T = \" ist falsch."), 3);
    };
    const QString invalid = QStringLiteral("Für \"%1\" wurde ein ungültiger Wert angegeben.");
    if (CBSNT->isChecked()) {
        const QStringList periods = CheckedPeriods();
        // The tests run from the general to the specific, so the user gets one message at a time:
        // no table, no period, then more than one period for a variant that needs a given duration
        // and can handle just one.
        if (CBSNTabelle->currentIndex() <= 0 || CBSNTabelle->currentText().isEmpty())
            AddFehler(invalid.arg(QStringLiteral("Starkniederschlagstabelle")), 3);
        else if (periods.isEmpty())
            AddFehler(QStringLiteral("Keine Wiederkehrzeiten für die Bemessung ausgewählt."), 3);
        else if (m_params.Variante && m_params.Variante->NeedsDauerVorgabe() && periods.size() > 1)
            AddFehler(QStringLiteral("Bitte wählen Sie für diesen Versickerungstyp nur eine Wiederkehrzeit aus."), 3,
                      false, QStringLiteral("Führen Sie die Bemessungen mit unterschiedlichen Wiederkehrzeiten getrennt durch."),
                      QStringLiteral("Da bei dieser Variante die Vorgabe \"Dauer des Bemessungsregens [min]\" "
                                     "erforderlich ist, kann hier nur eine Wiederkehrzeit pro Bemessung gewählt werden."));
        rangeCheck();
    } else if (CBRLinie->isChecked()) {
        if (CBRRWahl->currentText().isEmpty())
            AddFehler(invalid.arg(QStringLiteral("örtliche Regenreihe")), 3);
        rangeCheck();
    } else if (CBReinhold->isChecked()) {
        const double r = ReadNumber(EVsR->text());
        const double n = ReadNumber(EVsn->currentText());
        if (r <= 0)
            AddFehler(QStringLiteral("Es liegt eine fehlerhafte Angabe zur REINHOLDschen Regenspende vor. "
                                     "Bitte wählen Sie die korrekten Niederschlagsdaten aus."), 3);
        // Values from 0.05 to 4 pass, both ends included. Outside of that a positive value such as
        // 0.02 is reported with level 2, while 0, a negative or an unreadable value gets level 3.
        if ((n > 0 && n < 0.05) || n > 4)
            AddFehler(QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der REINHOLDschen Regenspende "
                                     "liegt nicht im Bereich 0,05 - 4."), 2);
        else if (n <= 0)
            AddFehler(QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0."), 3);
    } else {
        AddFehler(QStringLiteral("Keine Niederschlagsdaten für die Bemessung ausgewählt."), 3);
    }
    const bool ok = !Fehler().HasErrors();
    if (ok) {
        if (m_params.Rigole)
            WriteToRigole(m_params.System);
        else
            WriteToVariant();
    }
    // Called in both cases, so messages that do not count as errors are shown too, after the
    // choice has been stored.
    ShowFehler(windowTitle());
    return ok;
}

// Stores the kind and the values belonging to it. Unlike WriteToRigole, this method does not reset
// the values of the other kinds. Without a variant nothing is written.
void TRDatenAuswahl::WriteToVariant()
{
    TVersickerungItem *v = m_params.Variante;
    if (!v)
        return;
    const double lower = SelectedDuration(CBVonDauerstufe);
    const double upper = SelectedDuration(CBBisDauerstufe);
    if (CBSNT->isChecked()) {
        v->SetRDatenTyp(vrdt_SNT);
        v->SetSNTabellenName(CBSNTabelle->currentText());
        // The old periods have to go first, because the checked ones are appended to the list the
        // variant returns.
        v->ClearSNTDauerstufen();
        v->SetSharedParam(4, lower);
        v->SetSharedParam(5, upper);
        QStringList steps = v->GetSNTDauerstufen();
        steps << CheckedPeriods();
        v->SetSNTDauerstufen(steps);
    } else if (CBRLinie->isChecked()) {
        v->SetRDatenTyp(vrdt_RR);
        v->SetRTNLstNam(CBRRWahl->currentText());
        v->SetSharedParam(4, lower);
        v->SetSharedParam(5, upper);
    } else if (CBReinhold->isChecked()) {
        v->SetRDatenTyp(vrdt_Reinhold);
        v->SetSharedParam(3, ReadNumber(EVsn->currentText()));
        v->SetSharedParam(2, ReadNumber(EVsR->text()));
        v->SetOrtsname(CVsOrt->currentText());
    }
    TCustomVersickerung *active = v->GetActiveSystem();
    // Asked only if the user changed something and the variant has an active system of the
    // matching kind. On yes, the same widgets are read a second time into that system, so both get
    // identical data.
    if (Modified() && active && v->VIndex == viMR) {
        const int answer = StdMeldung()->ShowFrage(
            QStringLiteral("Anwendung der Änderung"),
            QStringLiteral("Soll die durchgeführte Änderung auch auf die Bemessungsgrundlage für "
                           "die Rigolenbemessung angewendet werden?"),
            QString(), QString(), smfJaNein);
        if (answer == mrYes)
            WriteToRigole(active);
    }
}

// Copies the choice into the Rigole fields and resets the names and figures that belong to the
// other kinds, so that no old table, series or place remains beside the new one. A null pointer or
// a system of another class is left alone.
void TRDatenAuswahl::WriteToRigole(TCustomVersickerung *System)
{
    auto *r = dynamic_cast<TMuldenRigolenV *>(System);
    if (!r)
        return;
    const double lower = SelectedDuration(CBVonDauerstufe);
    const double upper = SelectedDuration(CBBisDauerstufe);
    if (CBSNT->isChecked()) {
        r->RDatenTypRigole = vrdt_SNT;
        r->SNTabellenNameRigole = CBSNTabelle->currentText();
        r->SNTDauerstufenRigole = CheckedPeriods();
        r->LDSRigole = lower;
        r->UDSRigole = upper;
        r->RTNNameRigole.clear();
        r->OrtsnameRigole.clear();
        r->nRigole = 0;
        r->RTNRigole = 0;
    } else if (CBRLinie->isChecked()) {
        r->RDatenTypRigole = vrdt_RR;
        r->RTNNameRigole = CBRRWahl->currentText();
        r->LDSRigole = lower;
        r->UDSRigole = upper;
        r->SNTabellenNameRigole.clear();
        r->OrtsnameRigole.clear();
        r->nRigole = 0;
        r->RTNRigole = 0;
    } else if (CBReinhold->isChecked()) {
        r->RDatenTypRigole = vrdt_Reinhold;
        r->nRigole = ReadNumber(EVsn->currentText());
        r->RTNRigole = ReadNumber(EVsR->text());
        r->OrtsnameRigole = CVsOrt->currentText();
        r->SNTabellenNameRigole.clear();
        r->RTNNameRigole.clear();
    }
}

// FData1 points to a member and is valid only while this form exists. It is set before the base
// method is called and only when closing with OK. The record itself is the one passed in; the
// user's choice lies in the variant or system it points to.
void TRDatenAuswahl::FormCloseQuery(bool &CanClose)
{
    // The caller's callback receives the parameter record.
    if (FCloseMode == cmOk)
        FData1 = &m_params;
    TRWForm::FormCloseQuery(CanClose);
}

void TRDatenAuswahl::BtOkClick() { CloseOk(); }
void TRDatenAuswahl::BtAbbruchClick() { CloseCancel(); }

TRDatenAuswahl *ExecRDatenAuswahl(QWidget *Owner, const TRDatenAuswahlExecParams &Params,
                                  TRWValidateEvent OnValidate)
{
    TRWFormInit init;
    init.OnValidate = std::move(OnValidate);
    return ShowRainDialog<TRDatenAuswahl>(Owner, init, Params);
}

// ---------------------------------------------------------------------------------------------
// TSelectNDataBearForm

TSelectNDataBearForm::TSelectNDataBearForm(QWidget *Owner) : TRWForm(Owner)
{
    setWindowTitle(QStringLiteral("Niederschlagsdaten wählen"));
    auto *root = new QVBoxLayout(this);
    // Takes the member pointers by reference, because the widgets are created here and the members
    // must point to them afterwards.
    auto makePanel = [this, root](QRadioButton *&Rb, QLabel *&L1, QLabel *&L2) {
        auto *p = new QWidget(this);
        auto *l = new QVBoxLayout(p);
        Rb = new QRadioButton(p);
        L1 = new QLabel(p);
        L2 = new QLabel(p);
        L1->setWordWrap(true);
        L2->setWordWrap(true);
        L1->setContentsMargins(22, 0, 0, 0);
        L2->setContentsMargins(22, 0, 0, 0);
        l->addWidget(Rb);
        l->addWidget(L1);
        l->addWidget(L2);
        root->addWidget(p);
        return p;
    };
    PExisting = makePanel(RBExisting, LExisting, LExisting2);
    PLoad = makePanel(RBLoad, LLoad, LLoad2);
    PSNT = makePanel(RBSNT, LSNT, LSNT2);
    RBExisting->setChecked(true);
    // The three choices sit on panels of their own; one group keeps exactly one checked.
    auto *group = new QButtonGroup(this);
    group->addButton(RBExisting);
    group->addButton(RBLoad);
    group->addButton(RBSNT);
    RBSNT->setText(QStringLiteral("Möchten Sie mit einer neuen Starkregenstatistik nach KOSTRA arbeiten,"));
    root->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Button2 = new QPushButton(QStringLiteral("&Weiter"), this);
    Button2->setDefault(true);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    root->addLayout(buttons);
    resize(520, 340);
    connect(Button1, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(Button2, &QPushButton::clicked, this, [this] { CloseOk(); });
}

void TSelectNDataBearForm::SetExecParams(const std::any &Params)
{
    TRWForm::SetExecParams(Params);
    TRainTabControl *c = nullptr;
    // The cast needs exactly the type TRainTabControl *, which is what ExecSelectNDataBear passes.
    // With any other type, as with a null pointer, c is null and the dialog goes on without the
    // option for loaded data.
    if (const auto *p = std::any_cast<TRainTabControl *>(&Params))
        c = *p;
    const bool exists = c && c->RainFileExists();
    PExisting->setVisible(exists);
    QString text = QStringLiteral("Wenn Sie die geladenen Niederschlagsdaten");
    if (c && !c->Ort.trimmed().isEmpty())
        text += QStringLiteral(" von ") + c->Ort;
    RBExisting->setText(text);
    LExisting->setText(QStringLiteral("verwenden möchten, dann wählen Sie diese Option."));
    QStringList kinds;
    if (c && c->HasRTNWert())
        kinds << QStringLiteral("REINHOLDsche Regenspende");
    // Asked by the list of series sections: the header's own "RTN" key is no series.
    QStringList series;
    if (c && c->IsOpen())
        c->GetRTNListNames(series);
    if (!series.isEmpty())
        kinds << QStringLiteral("Regenreihen");
    if (c && c->HasSNTTables())
        kinds << QStringLiteral("Daten nach KOSTRA");
    // Lists what the loaded file offers: with an intensity and series but no tables it reads
    // "Diese enthält REINHOLDsche Regenspende, Regenreihen".
    LExisting2->setText(QStringLiteral("Diese enthält %1").arg(kinds.join(QStringLiteral(", "))));
    // The constructor checks the first option, whose panel is hidden in this case. Moving the
    // check mark keeps an invisible option from being the active one.
    if (!exists)
        RBLoad->setChecked(true);
    RBLoad->setText(QStringLiteral("Wenn Sie Niederschlagsdaten aus dem Ombrix-Datenbestand laden möchten,"));
    LLoad->setText(QStringLiteral("dann wählen Sie diese Option, um die Datei auszuwählen."));
    LLoad2->clear();
    RBSNT->setText(QStringLiteral("Wenn Sie eine Starkregenstatistik nach KOSTRA anlegen möchten,"));
    LSNT->setText(QStringLiteral("dann wählen Sie diese Option, um im folgenden Assistenten die Daten einzugeben"));
    LSNT2->clear();
}

TSelectNDataBearForm *ExecSelectNDataBear(QWidget *Owner, TRainTabControl *Control,
                                          TRWValidateEvent OnValidate)
{
    TRWFormInit init;
    init.OnValidate = std::move(OnValidate);
    return ShowRainDialog<TSelectNDataBearForm>(Owner, init, Control);
}

// ---------------------------------------------------------------------------------------------
// Open dialog preset

QString RainDataOpenFilter()
{
    // Pairs of description and patterns, separated by bars. FilterIndex refers to a pair by its
    // position, so a new pair put in between would shift the filters that callers select.
    return QStringLiteral(
        "für Speichersimulationen|*.RNS; *.RNA; *.RN7|"
        "für Versickerungsbemessungen|*.RNV; *.RNA; *.RN7; *.XML; *.DAT|"
        "für alle Bemessungen|*.RNS; *.RNV; *.RNA; *.RN7; *.XML; *.DAT|"
        "Ombrix-7-Niederschlagsdatei|*.RN7|"
        "Ombrix-5/6-Niederschlagsdatei|*.RN5|"
        "Alle Ombrix-Niederschlagsdateien|*.RNS; *.RNV; *.RNA; *.RN5; *.RN7; *.XML; *.DAT|"
        "KOSTRA-Datendateien|*.XML; *.DAT");
}

// Presets name, folder and filter of the open dialog. An existing FileName takes precedence and
// opens the general folder without a name. Otherwise BaseName is looked up, first in the general
// folder, then in the user's own, and the first hit is preset. With no hit the general folder is
// shown with an empty name.
void PrepareRainDataOpenDialog(const QString &FileName, const QString &BaseName, int FilterIndex,
                               TVTOpenDialog &Dialog)
{
    const TRainFolders f = TRainTabControl::Folders();
    QString ext;
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) {
        Dialog.FileName.clear();
        Dialog.SetInitialDir(f.Regenspenden);
    } else if (!BaseName.isEmpty() && GetRainFileExtension(BaseName, false, ext)) {
        // GetRainFileExtension has filled ext during the test above. No dot is added here, so ext
        // must bring its own.
        Dialog.FileName = IncludeTrailingPathDelimiter(f.Regenspenden) + BaseName + ext;
        Dialog.SetInitialDir(f.Regenspenden);
    } else if (!BaseName.isEmpty() && GetRainFileExtension(BaseName, true, ext)) {
        Dialog.FileName = IncludeTrailingPathDelimiter(f.RegenspendenEigene) + BaseName + ext;
        Dialog.SetInitialDir(f.RegenspendenEigene);
    } else {
        Dialog.FileName.clear();
        Dialog.SetInitialDir(f.Regenspenden);
    }
    Dialog.Title = QStringLiteral("Niederschlagsdaten öffnen...");
    Dialog.DefaultExt = QStringLiteral("RNA");
    // A filter the caller has already set is kept; the full list is only the default.
    if (Dialog.Filter.isEmpty())
        Dialog.Filter = RainDataOpenFilter();
    Dialog.FilterIndex = FilterIndex;
}
