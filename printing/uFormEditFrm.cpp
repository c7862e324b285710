/*
 * Edits print templates in an embedded report editor and turns menu entries, toolbar command
 * numbers and keys into changes of the selected element. Commands arrive in RWFormControlExecute
 * or straight from the menu actions, act on the designer's selection, and then refresh the handles
 * and set the modified flag. In the other direction the editor's callbacks report selections,
 * moves and loads, from which the form updates the property editor, the position text, the main
 * window's buttons and the menu states. The modified flag decides whether closing or replacing a
 * template asks first. OpenDruckformularDesigner creates the one instance and must run FormCreate,
 * Loaded and InitDialog before showing it.
 */
#include "uFormEditFrm.h"

#include "uEventClasses.h"
#include "uFrmEditProps.h"
#include "uOB5Cls.h"
#include "uPathCase.h"
#include "uRWFormControl.h"
#include "uVTRRichText.h"
#include "uVTRShapes.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Set when a designer is opened and cleared by FormClose or the destructor. As a QPointer it also
// turns null by itself when the form is deleted.
QPointer<TFormEditFrm> TheDesigner;

// Empty while the program control or its settings are absent. File names are appended without a
// separator, so the configured path has to end with one.
QString TemplateFolder()
{
    const TOB5ProgramControl *C = ProgramControl();
    const TOB5RegistryInfo *I = C ? C->RegistryInfo() : nullptr;
    return I ? I->DruckPfad : QString();
}

// A setting that is missing or holds nothing but blanks falls back to the fixed name.
QString DefaultTemplateName()
{
    const TOB5ProgramControl *C = ProgramControl();
    const TOB5RegistryInfo *I = C ? C->RegistryInfo() : nullptr;
    const QString Name = I ? I->VlgTemplate.trimmed() : QString();
    return Name.isEmpty() ? QStringLiteral("VORLAGE.OBV") : Name;
}

// A null sender, or one without a "checked" property, counts as released. A toggle command sent
// without its button therefore switches the attribute off.
bool IsDown(QObject *Sender)
{
    return Sender && Sender->property("checked").toBool();
}

QColor FromVTR(TVTRColor C)
{
    return VTRQColor(C);
}

// Red goes into the lowest byte, green into the second, blue into the third; alpha is dropped. Red
// 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
TVTRColor ToVTR(const QColor &C)
{
    return TVTRColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

// The pointer leads into the component itself, so writing through it changes the element at once,
// and it must not be kept beyond the component's life. Null means that the component, or a null
// selection, has no frame.
TVTRFrame *FrameOf(TComponent *C)
{
    if (auto *E = dynamic_cast<TVTRPrintable *>(C))
        return &E->Frame;
    if (auto *B = dynamic_cast<TVTRCustomBand *>(C))
        return &B->Frame;
    return nullptr;
}

// Takes millimetres and returns centimetres with a decimal comma and two places: 125.0 becomes
// "12,50".
QString Cm(double Millimetres)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(Millimetres / 10.0, 'f', 2);
}
} // namespace

// A replaceable function, so another chooser can stand in for the dialog. On cancel the dialog
// returns an invalid colour; Color then keeps its value and the result is false.
std::function<bool(QWidget *, QColor &)> TFormEditFrm::ChooseColor = [](QWidget *Parent, QColor &Color) {
    const QColor C = QColorDialog::getColor(Color, Parent, QStringLiteral("Farbe"));
    if (!C.isValid())
        return false;
    Color = C;
    return true;
};

// Offers the current font at 100 percent zoom and writes to Font only after the user confirms.
std::function<bool(QWidget *, TVTRFont &)> TFormEditFrm::ChooseFont = [](QWidget *Parent, TVTRFont &Font) {
    bool Ok = false;
    const QFont Chosen = QFontDialog::getFont(&Ok, VTRScreenFont(Font, 100), Parent, QStringLiteral("Schriftart"));
    if (!Ok)
        return false;
    Font.Name = Chosen.family();
    // Sizes are whole points of at least 1: 8.5 becomes 9, and 0.3 would round to 0 and is raised
    // to 1. Qt reports -1 for a font sized in pixels, which also ends up as 1.
    Font.SetSize(std::max(1, int(std::lround(Chosen.pointSizeF()))));
    Font.Style = (Chosen.bold() ? TVTRFont::fsBold : 0) | (Chosen.italic() ? TVTRFont::fsItalic : 0)
                 | (Chosen.underline() ? TVTRFont::fsUnderline : 0) | (Chosen.strikeOut() ? TVTRFont::fsStrikeOut : 0);
    return true;
};

QString TFormEditFrm::SaveQuestionText()
{
    return QStringLiteral("Veränderte Daten speichern?");
}

TFormEditFrm::TFormEditFrm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("FormEditFrm"));
    setWindowTitle(QStringLiteral("Druckformular-Designer"));
    // The bare title is kept because AfterSaveReport builds each new title from it; appending to
    // the current title would pile up file names.
    m_caption = windowTitle();
    resize(774, 527);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 4, 4, 4);
    DruckVlgEdit = new TVTREditor(this);
    DruckVlgEdit->setObjectName(QStringLiteral("DruckVlgEdit"));
    Layout->addWidget(DruckVlgEdit);
    Control = new RWFormControl(this);
    Control->setObjectName(QStringLiteral("RWFormControl"));
    Control->setProperty("Tag", 1);
    Control->EnableSaveAs = true;
    // The font for the next new field. SelectComponent replaces it with the font of the last label
    // selected, and ChooseLabelFont with the font chosen there.
    m_fieldFont.Name = QStringLiteral("MS Sans Serif");
    m_fieldFont.SetSize(8);
    // The menus come first: the editor's callbacks end in PopupMenu1Popup, which looks up actions
    // in both menus.
    BuildMenus();
    WireEditor();
}

// The cast relies on ShowPropertyEditor being the place that fills m_props, with a TFrmEditProps.
// The result is null when no property editor is open, so callers check m_props first.
TFrmEditProps *TFormEditFrm::PropertyEditor() const
{
    return static_cast<TFrmEditProps *>(m_props.data());
}

// The property editor works on this form's selection and must not outlive it. After a normal close
// FormClose has already deleted it and the pointer is null here.
TFormEditFrm::~TFormEditFrm()
{
    if (m_props)
        delete m_props.data();
    if (TheDesigner == this)
        TheDesigner.clear();
}

// Searches by object name through both menus including their submenus, and returns the first
// match. The names given in BuildMenus are thus keys: a renamed action is silently no longer
// enabled or checked.
QAction *TFormEditFrm::MenuAction(const QString &Name) const
{
    for (QMenu *M : {PopupMenu1, PopupMenu2})
        for (QAction *A : M->findChildren<QAction *>())
            if (A->objectName() == Name)
                return A;
    return nullptr;
}

void TFormEditFrm::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates an action owned by its menu and connects it to Run. The form is the receiver of the
    // connection, so the callback cannot run once the form is gone.
    const auto Add = [this](QMenu *M, const char *Name, const QString &Text, const QKeySequence &Key,
                            std::function<void()> Run) {
        QAction *A = new QAction(Text, M);
        A->setObjectName(QString::fromLatin1(Name));
        if (!Key.isEmpty())
            A->setShortcut(Key);
        M->addAction(A);
        connect(A, &QAction::triggered, this, [Run] { Run(); });
        return A;
    };
    QMenu *M = PopupMenu1;
    Add(M, "BtNeuesFeld", QStringLiteral("&Neues Feld einfügen"), QKeySequence(QStringLiteral("Ctrl+Shift+N")),
        [this] { BeginInsert(0); });
    Add(M, "Zeichnungsobjekteinfgen1", QStringLiteral("&Zeichnungsobjekt einfügen"), {}, [this] { BeginInsert(1); });
    Add(M, "Bildeinfgen1", QStringLiteral("&Bild einfügen"), QKeySequence(QStringLiteral("Ctrl+Shift+B")),
        [this] { BeginInsert(2); });
    Add(M, "RTFVorlagenobjekteinfgen1", QStringLiteral("RTF-Vorlagenobjekt einfügen"),
        QKeySequence(QStringLiteral("Ctrl+Shift+R")), [this] { BeginInsert(3); });
    M->addSeparator();
    Add(M, "Ausschneiden1", QStringLiteral("&Ausschneiden"), QKeySequence(QStringLiteral("Ctrl+X")),
        [this] { ExecuteClipboardCommand(120); });
    Add(M, "Kopieren1", QStringLiteral("&Kopieren"), QKeySequence(QStringLiteral("Ctrl+C")),
        [this] { ExecuteClipboardCommand(121); });
    Add(M, "Einfgen1", QStringLiteral("&Einfügen"), QKeySequence(QStringLiteral("Ctrl+V")),
        [this] { ExecuteClipboardCommand(122); });
    Add(M, "Lschen1", QStringLiteral("&Löschen"), QKeySequence(QStringLiteral("Ctrl+Del")), [this] { DeleteSelected(); });
    M->addSeparator();
    Add(M, "BtSchrift", QStringLiteral("S&tandard-Schriftart auswählen"), {}, [this] { ChooseLabelFont(); });
    Add(M, "BtFarbe", QStringLiteral("&Rahmenfarbe auswählen"), {}, [this] { ChooseFrameColor(); });
    M->addSeparator();
    QMenu *Ansicht = M->addMenu(QStringLiteral("Ansicht"));
    Ansicht->setObjectName(QStringLiteral("Ansicht1"));
    // A submenu is a QMenu with an action of its own. MenuAction searches for actions, so this one
    // needs the name too for PopupMenu1Popup to enable or disable the whole submenu.
    Ansicht->menuAction()->setObjectName(QStringLiteral("Ansicht1"));
    for (const auto &[Name, Text, Cmd] : {std::tuple{"GanzeSeite1", "Ganze Seite", 209},
                                          std::tuple{"Seitenananpassung1", "Seitenananpassung", 210},
                                          std::tuple{"Standard1001", "Standard (100%)", 211}}) {
        // The number goes into a plain variable because a lambda cannot capture a structured
        // binding in every C++ standard.
        const int C = Cmd;
        QAction *A = Add(Ansicht, Name, QString::fromUtf8(Text), {}, [this, C] { Zoom(C); });
        // These three are in no action group; Zoom sets all their check marks itself, also when
        // the zoom comes from a toolbar button or from loading.
        A->setCheckable(true);
    }
    M->addSeparator();
    QMenu *Bemassung = M->addMenu(QStringLiteral("Bemassung"));
    Bemassung->setObjectName(QStringLiteral("Bemassung1"));
    // An action group is exclusive by default, so one unit stays checked at a time.
    auto *Group = new QActionGroup(Bemassung);
    QAction *Mm = Add(Bemassung, "Millimeter1", QStringLiteral("Millimeter"), {}, [this] { SetMillimeterMode(true); });
    QAction *Px = Add(Bemassung, "Pixel1", QStringLiteral("Pixel"), {}, [this] { SetMillimeterMode(false); });
    for (QAction *A : {Mm, Px}) {
        A->setCheckable(true);
        Group->addAction(A);
    }
    // Checking an action in code emits toggled but not triggered, so SetMillimeterMode does not
    // run here, while the form is still being built.
    Mm->setChecked(true);
    M->addSeparator();
    Add(M, "Eigenschaftseditor1", QStringLiteral("E&igenschaftseditor..."), QKeySequence(QStringLiteral("Alt+Return")),
        [this] { ShowPropertyEditor(); });
    M->addSeparator();
    Add(M, "Vorschau1", QStringLiteral("&Vorschau"), {}, [this] { Preview(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    // The shortcuts work while the window has the focus, the menu need not be open.
    for (QAction *A : PopupMenu1->findChildren<QAction *>())
        if (!A->shortcut().isEmpty()) {
            // With this context the shortcut fires while the focus is on a widget holding the
            // action or on one of its children. That is why the form receives the action as well
            // as the menu.
            A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(A);
        }

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The file commands take the same path as the toolbar; with the number given, no sender is
    // needed.
    Add(PopupMenu2, "Neu1", QStringLiteral("Neu..."), {}, [this] { RWFormControlExecute(nullptr, 101); });
    PopupMenu2->addSeparator();
    Add(PopupMenu2, "ffnen1", QStringLiteral("Öffnen..."), {}, [this] { RWFormControlExecute(nullptr, 102); });
    Add(PopupMenu2, "Speichern1", QStringLiteral("Speichern..."), {}, [this] { RWFormControlExecute(nullptr, 103); });
    Add(PopupMenu2, "Speichernunter1", QStringLiteral("Speichern unter..."), {},
        [this] { RWFormControlExecute(nullptr, 104); });
    PopupMenu2->addSeparator();
    Add(PopupMenu2, "Schlieen1", QStringLiteral("Schließen"), {}, [this] { close(); });
}

void TFormEditFrm::WireEditor()
{
    TVTREditor *E = DruckVlgEdit;
    // A template just opened is in the same state as one just saved: its name in the title, open
    // and unmodified. Both callbacks therefore share one handler.
    E->OnOpenReport = [this](TVTREditor *) { AfterSaveReport(); };
    E->AfterSaveReport = [this](TVTREditor *) { AfterSaveReport(); };
    // A new report counts as modified from the start, so closing asks before it is lost.
    E->OnNewReport = [this](TVTREditor *) {
        SetModified(true);
        SetTemplateOpen(true);
    };
    E->OnSelectComponent = [this](TComponent *C) { SelectComponent(C); };
    E->OnMoveComponent = [this](TComponent *) {
        SetModified(true);
        ShowPosition();
    };
    E->OnSetNewComponent = [this](TVTRPrintable *) {
        // A new element is a change of the template: closing must ask before it is lost.
        SetModified(true);
        ShowPosition();
    };
    E->OnResizeComponent = [this](TVTRDesigner *, TComponent *, int, int, int &, int &, bool &) {
        SetModified(true);
        ShowPosition();
    };
    E->OnComponentKeyDown = [this](TComponent *C, int &Key, Qt::KeyboardModifiers Shift) {
        ComponentKeyDown(C, Key, Shift);
    };
    // Handled keys are set to 0. Tab passes true to SelectNeighbourControl and Ctrl+Tab passes
    // false; Alt+Tab is left alone. Plain Escape ends a pending insertion or paste, and the menu
    // states are then renewed because the insert entries were disabled meanwhile. Without a
    // pending insertion Escape is still consumed.
    E->OnKeyDown = [this](int &Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Delete && SelectedElement()) {
            // The element goes as with "Löschen": the template is changed.
            DeleteSelected();
            Key = 0;
        } else if (Key == Qt::Key_Tab && !(Shift & Qt::AltModifier)) {
            DruckVlgEdit->SelectNeighbourControl(!(Shift & Qt::ControlModifier));
            Key = 0;
        } else if (Key == Qt::Key_Escape && !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            TVTRDesigner *D = DruckVlgEdit->Designer();
            if (D->Inserting()) {
                D->SetInsertMode(false);
                D->SetPasteMode(false);
                PopupMenu1Popup();
            }
            Key = 0;
        }
    };
}

void TFormEditFrm::FormCreate()
{
    TRWForm::FormCreate();
    // The reply comes back through the last argument of Send and is read right after the call. It
    // stays null if nobody fills it.
    void *Panel = nullptr;
    MainWindowChannel()->Send(OBMessage::PrivateRequest, OBMessage::rqDesignerPanelShow, 0, nullptr, &Panel);
    m_designerPanel = static_cast<QWidget *>(Panel);
    Control->SetCommandHandler(103, [this](QObject *S, int C) { RWFormControlExecute(S, C); });
    Control->SetCommandHandler(104, [this](QObject *S, int C) { RWFormControlExecute(S, C); });
    Control->OnExecute = [this](QObject *S, int C) { RWFormControlExecute(S, C); };
    Control->SetCommandEnabled(101, true);
    Control->SetCommandEnabled(102, true);
    // Saving under a new name has to wait for a template; SetTemplateOpen enables it.
    Control->SetCommandEnabled(104, false);
    SetFormControl(Control);
    EnablePanel(OBMessage::rqReportPanelEnable, false);
    EnablePanel(OBMessage::rqLabelPanelEnable, false);
    EnablePanel(OBMessage::rqFramePanelEnable, false);
    // Selecting nothing brings the position text, the menu entries and the label and frame panels
    // to their idle state.
    SelectComponent(nullptr);
}

void TFormEditFrm::SetButtonDown(int Command, bool Down)
{
    MainWindowChannel()->Send(OBMessage::FrameButtonState, Command, Down ? 1 : 0);
}

void TFormEditFrm::EnablePanel(qint64 Which, bool Enable)
{
    MainWindowChannel()->Send(OBMessage::PrivateRequest, Which, Enable ? 1 : 0);
}

TVTRPrintable *TFormEditFrm::SelectedElement() const
{
    return DruckVlgEdit->Designer()->SelectedElement();
}

// ---------------------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------------------

void TFormEditFrm::RWFormControlExecute(QObject *Sender, int Command)
{
    // A command number of 0 means that the sender carries the number in its Tag property. A
    // missing property reads as 0 too, which matches no case and does nothing.
    if (Command == 0 && Sender)
        Command = Sender->property("Tag").toInt();
    TVTRDesigner *D = DruckVlgEdit->Designer();
    TComponent *Sel = D->Selection();
    switch (Command) {
    // A new template starts from the default template file in the template folder. The question
    // comes before loading, since loading replaces the edited report.
    case 101:
        if (!QuerySaveChanges())
            return;
        OpenTemplate(TemplateFolder() + DefaultTemplateName(), false);
        break;
    case 102: {
        if (!QuerySaveChanges())
            return;
        // An empty name or an absent report skips AfterLoad, so zoom and bands stay as they are.
        const QString Name = DruckVlgEdit->OpenReport(TemplateFolder());
        if (!Name.isEmpty() && DruckVlgEdit->Report())
            AfterLoad();
        break;
    }
    case 103:
        SaveCommand(false);
        break;
    case 104:
        SaveCommand(true);
        break;
    case 105:
    case 115:
        Preview();
        break;
    case 201:
        ChooseLabelFont();
        break;
    case 202: case 203: case 204:
        AlignLabel(Command, IsDown(Sender));
        break;
    case 205: case 206: case 207:
        StyleLabel(Command, IsDown(Sender));
        break;
    case 208:
        break;
    case 209: case 210: case 211:
        Zoom(Command);
        break;
    case 212:
        ShowPropertyEditor();
        break;
    case 213:
        BeginInsert(0);
        break;
    case 214: case 215: case 216: case 217:
        SetFrameSide(Command, IsDown(Sender));
        break;
    case 218:
        ChooseFrameColor();
        break;
    default:
        break;
    }
    Q_UNUSED(Sel);
}

void TFormEditFrm::OpenTemplate(const QString &FileName, bool)
{
    // The name is matched to the spelling on disk first, which matters on file systems that
    // distinguish case. The message below still shows the name as requested.
    const QString Found = ResolvePathCase(FileName);
    if (!QFileInfo(Found).isFile()) {
        StdMeldung()->ShowHinweis(QString(), QStringLiteral("Datei \"%1\" nicht gefunden.").arg(FileName),
                                  QStringLiteral("Bitte prüfen Sie, ob die Datei existiert, und ob die Pfadangabe "
                                                 "zu dieser Datei korrekt ist."),
                                  QString(), smfOk);
        return;
    }
    if (DruckVlgEdit->LoadReport(Found))
        AfterLoad();
}

// Runs after each successful load, from the default template or from the file dialog. It fits the
// page to the editor's width and makes sure the four standard bands exist.
void TFormEditFrm::AfterLoad()
{
    // The template keeps its own paper: a custom size is a size the user chose.
    Zoom(210);
    EnsureStandardBands();
    DruckVlgEdit->Designer()->RefreshHandles();
}

// The result tells whether the template was written; QuerySaveChanges passes it on as permission
// to go ahead. Without a report nothing is written and the result is false.
bool TFormEditFrm::SaveCommand(bool As)
{
    if (!DruckVlgEdit->Report())
        return false;
    QString Name;
    // The template keeps its own paper; saving writes it as it is.
    return As ? DruckVlgEdit->SaveReportAs(TemplateFolder(), Name) : DruckVlgEdit->SaveReport(TemplateFolder(), Name);
}

// Page header, title, detail and page footer are switched on even if the template came without
// them. The layout must follow, as the set of bands may have changed, and the handles come last
// because they mark the positions after that layout.
void TFormEditFrm::EnsureStandardBands()
{
    TVTRRep *R = DruckVlgEdit->Report();
    if (!R)
        return;
    R->Bands.SetHasBand(TVTRRepBands::bPageHeader, true);
    R->Bands.SetHasBand(TVTRRepBands::bTitle, true);
    R->Bands.SetHasBand(TVTRRepBands::bDetail, true);
    R->Bands.SetHasBand(TVTRRepBands::bPageFooter, true);
    R->LayoutBands();
    DruckVlgEdit->Designer()->RefreshHandles();
}

// True means that the caller may drop the current template: it is unmodified, was saved, or the
// user answered no. Cancelling the question, or a save that fails after yes, gives false and keeps
// the template.
bool TFormEditFrm::QuerySaveChanges()
{
    if (!Modified())
        return true;
    const int Answer = StdMeldung()->ShowBestaetigung(QString(), SaveQuestionText(), QString(), QString(), 0);
    if (Answer == mrYes)
        // Closing or replacing the template is right only when it was written.
        return SaveCommand(false);
    return Answer == mrNo;
}

// Runs after opening as well as after saving. With VORLAGE.OBV loaded the title reads
// "Druckformular-Designer [VORLAGE.OBV]"; without a file name it is the bare caption.
void TFormEditFrm::AfterSaveReport()
{
    const QString Name = QFileInfo(DruckVlgEdit->FileName()).fileName();
    setWindowTitle(Name.isEmpty() ? m_caption : m_caption + QStringLiteral(" [") + Name + QLatin1Char(']'));
    SetTemplateOpen(true);
    // Comes last, so that a change flagged while SetTemplateOpen brings up the property editor
    // does not leave the template marked as modified.
    SetModified(false);
}

// Keeps the editor's context menu, the report panel and the save and preview commands in step with
// whether a template is open. m_templateOpen is set first because PopupMenu1Popup, called at the
// end, reads it for the view and preview entries.
void TFormEditFrm::SetTemplateOpen(bool Open)
{
    m_templateOpen = Open;
    DruckVlgEdit->PopUpMenu = Open ? PopupMenu1 : nullptr;
    EnablePanel(OBMessage::rqReportPanelEnable, Open);
    if (Open)
        ShowPropertyEditor();
    Control->SetCommandEnabled(103, Open);
    Control->SetCommandEnabled(104, Open);
    Control->SetCommandEnabled(115, Open);
    PopupMenu1Popup();
}

void TFormEditFrm::ShowPropertyEditor()
{
    // A null pointer means that no editor exists and one is created for the current selection. An
    // existing one is brought to the front and pointed at the selection again.
    if (!m_props) {
        m_props = TFrmEditProps::Create(this, DruckVlgEdit->Designer()->Selection());
    } else {
        m_props->show();
        m_props->raise();
        PropertyEditor()->SelectControl(DruckVlgEdit->Designer()->Selection());
    }
}

// ---------------------------------------------------------------------------------------------
// Selection, position, keys
// ---------------------------------------------------------------------------------------------

void TFormEditFrm::SelectComponent(TComponent *Selected)
{
    // An open property editor follows the selection, also to null. This and the position text come
    // before the early return below, so they apply to an empty selection too.
    if (m_props)
        PropertyEditor()->SelectControl(Selected);
    ShowPosition();
    // The menu's shortcuts work without the menu: its states follow the selection.
    PopupMenu1Popup();
    // With nothing or the report itself selected there is neither a label nor a frame to format,
    // so both panels go off.
    if (!Selected || dynamic_cast<TVTRRep *>(Selected)) {
        EnablePanel(OBMessage::rqLabelPanelEnable, false);
        EnablePanel(OBMessage::rqFramePanelEnable, false);
        return;
    }
    EnablePanel(OBMessage::rqFramePanelEnable, true);
    const auto ShowFrame = [this](const TVTRFrame &F) {
        SetButtonDown(214, F.DrawLeft);
        SetButtonDown(215, F.DrawRight);
        SetButtonDown(216, F.DrawTop);
        SetButtonDown(217, F.DrawBottom);
    };
    if (auto *L = dynamic_cast<TVTRLabel *>(Selected)) {
        // A label being inserted gets its starting look: black frame colour, fixed size and the
        // remembered font. A width of 0 is replaced by the height, so a label 17 high becomes 17
        // wide and can be seen and grabbed. Selecting an existing label works the other way and
        // remembers its font for the next new one.
        if (DruckVlgEdit->Designer()->BeingInserted()) {
            if (L->Width() == 0)
                L->SetWidth(L->Height());
            L->Frame.Color = clBlack;
            L->AutoSize = false;
            L->ParentFont = false;
            L->Font = m_fieldFont;
        } else {
            m_fieldFont = L->EffectiveFont();
        }
        // All three alignment buttons are raised first; one goes down again only if the label is
        // aligned to its band. A centred label without band alignment shows none pressed.
        for (int C : {202, 203, 204})
            SetButtonDown(C, false);
        const int Style = L->EffectiveFont().Style;
        SetButtonDown(205, Style & TVTRFont::fsBold);
        SetButtonDown(206, Style & TVTRFont::fsItalic);
        SetButtonDown(207, Style & TVTRFont::fsUnderline);
        if (L->AlignToBand)
            SetButtonDown(L->Alignment == taLeftJustify ? 202 : L->Alignment == taRightJustify ? 204 : 203, true);
        ShowFrame(L->Frame);
        EnablePanel(OBMessage::rqLabelPanelEnable, true);
    } else if (auto *B = dynamic_cast<TVTRCustomBand *>(Selected)) {
        ShowFrame(B->Frame);
        EnablePanel(OBMessage::rqLabelPanelEnable, false);
    } else if (auto *S = dynamic_cast<TVTRShape *>(Selected)) {
        ShowFrame(S->Frame);
        EnablePanel(OBMessage::rqLabelPanelEnable, false);
    } else if (auto *R = dynamic_cast<TVTRCustomRichText *>(Selected)) {
        ShowFrame(R->Frame);
        EnablePanel(OBMessage::rqLabelPanelEnable, false);
    }
}

void TFormEditFrm::ShowPosition()
{
    TComponent *Sel = DruckVlgEdit->Designer()->Selection();
    auto *E = dynamic_cast<TVTRPrintable *>(Sel);
    // A selected band leaves the text as it was; an empty selection or another component that is
    // not printable clears it.
    if (!E) {
        if (!dynamic_cast<TVTRBand *>(Sel))
            Control->SetPositionText(QString());
        return;
    }
    TVTRRep *R = DruckVlgEdit->Report();
    // Native values are tenths of a millimetre. The page margins are added to the position: 20 mm
    // plus a left margin of 100 native units, 10 mm, shows as x:3,00cm. A native width of 500 is
    // 50 mm and shows as b:5,00cm.
    if (m_millimeter) {
        const double L = E->Size.FromNative(MM, true, E->NLeft());
        const double T = E->Size.FromNative(MM, false, E->NTop());
        const double LM = R ? R->Page.NativeValue(TVTRPage::dLeftMargin) / 10.0 : 0.0;
        const double TM = R ? R->Page.NativeValue(TVTRPage::dTopMargin) / 10.0 : 0.0;
        Control->SetPositionText(QStringLiteral("x:%1cm,y:%2cm (b:%3cm/h:%4cm)")
                                     .arg(Cm(L + LM), Cm(T + TM), Cm(E->NWidth() / 10.0), Cm(E->NHeight() / 10.0)));
    } else {
        // Pixels on the sheet at the design zoom.
        const QPoint O = DruckVlgEdit->Designer()->ParentOffset(E);
        Control->SetPositionText(QStringLiteral("x:%1,y:%2 (b:%3/h:%4)")
                                     .arg(O.x() + E->Left())
                                     .arg(O.y() + E->Top())
                                     .arg(E->Width())
                                     .arg(E->Height()));
    }
}

// Sets both check marks itself, so it also works when called from code. setChecked does not
// trigger the actions, so the method is not entered again.
void TFormEditFrm::SetMillimeterMode(bool Millimeter)
{
    m_millimeter = Millimeter;
    if (QAction *A = MenuAction(QStringLiteral("Millimeter1")))
        A->setChecked(Millimeter);
    if (QAction *A = MenuAction(QStringLiteral("Pixel1")))
        A->setChecked(!Millimeter);
    ShowPosition();
}

void TFormEditFrm::ComponentKeyDown(TComponent *C, int Key, Qt::KeyboardModifiers Shift)
{
    auto *E = dynamic_cast<TVTRPrintable *>(C);
    if (!E)
        return;
    const TVTRCustomBand *Band = E->ParentBand();
    // The limits for moving are the size of the band holding the element, or of the report when it
    // lies in no band. Without either they are 0, which blocks moves to the right and down.
    const int PW = Band ? Band->Width() : (DruckVlgEdit->Report() ? DruckVlgEdit->Report()->Width() : 0);
    const int PH = Band ? Band->Height() : (DruckVlgEdit->Report() ? DruckVlgEdit->Report()->Height() : 0);
    // Shift changes the size by one pixel per key press, never below 0 and with no upper limit.
    // Other keys return early and leave the modified flag alone.
    if (Shift & Qt::ShiftModifier) {
        switch (Key) {
        case Qt::Key_Left: E->SetWidth(std::max(0, E->Width() - 1)); break;
        case Qt::Key_Up: E->SetHeight(std::max(0, E->Height() - 1)); break;
        case Qt::Key_Right: E->SetWidth(E->Width() + 1); break;
        case Qt::Key_Down: E->SetHeight(E->Height() + 1); break;
        default: return;
        }
    } else {
        switch (Key) {
        case Qt::Key_Left:
            if (E->Left() > 0)
                E->SetLeft(E->Left() - 1);
            break;
        case Qt::Key_Up:
            if (E->Top() > 0)
                E->SetTop(E->Top() - 1);
            break;
        case Qt::Key_Right:
            // The right edge may touch the limit but not pass it. With a band width of 700 and an
            // element width of 100, left 599 still moves to 600, and there it stops.
            if (E->Left() + E->Width() + 1 <= PW)
                E->SetLeft(E->Left() + 1);
            break;
        case Qt::Key_Down:
            if (E->Top() + E->Height() + 1 <= PH)
                E->SetTop(E->Top() + 1);
            break;
        default: return;
        }
    }
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
    ShowPosition();
}

// ---------------------------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------------------------

void TFormEditFrm::ChooseLabelFont()
{
    auto *L = dynamic_cast<TVTRLabel *>(DruckVlgEdit->Designer()->Selection());
    if (!L)
        return;
    // Works on a copy of the font in effect, so cancelling leaves the label untouched.
    TVTRFont F = L->EffectiveFont();
    if (!ChooseFont || !ChooseFont(this, F))
        return;
    // The label stops taking its parent's font and gets the chosen one. Its lines are then
    // formatted again, since another font changes how the text fits.
    L->ParentFont = false;
    L->Font = F;
    L->FormatLines();
    m_fieldFont = F;
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
    // Selecting the same label again lets an open property editor pick up the new font.
    if (m_props)
        PropertyEditor()->SelectControl(L);
}

void TFormEditFrm::AlignLabel(int Command, bool Down)
{
    auto *L = dynamic_cast<TVTRLabel *>(DruckVlgEdit->Designer()->Selection());
    if (!L)
        return;
    // Pressing a button sets the text alignment and ties the label to its band. Releasing it only
    // undoes the tie; the text alignment stays.
    if (Down) {
        L->SetAlignment(Command == 202 ? taLeftJustify : Command == 203 ? taCenter : taRightJustify);
        L->SetAlignToBand(true);
    } else {
        L->SetAlignToBand(false);
    }
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
}

void TFormEditFrm::StyleLabel(int Command, bool Down)
{
    auto *L = dynamic_cast<TVTRLabel *>(DruckVlgEdit->Designer()->Selection());
    if (!L)
        return;
    // Only the bit of the command is set or cleared: releasing 206 removes italic while bold and
    // underline remain. The starting point is the font in effect, so an inherited name and size
    // are carried into the label's own font.
    const int Bit = Command == 205 ? TVTRFont::fsBold : Command == 206 ? TVTRFont::fsItalic : TVTRFont::fsUnderline;
    TVTRFont F = L->EffectiveFont();
    F.Style = Down ? (F.Style | Bit) : (F.Style & ~Bit);
    L->ParentFont = false;
    L->Font = F;
    L->FormatLines();
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
}

void TFormEditFrm::SetFrameSide(int Command, bool Down)
{
    TComponent *Sel = DruckVlgEdit->Designer()->Selection();
    // FrameOf alone accepts every printable element; this check narrows the side buttons to
    // labels, bands, shapes and rich text, the kinds whose sides SelectComponent shows on the
    // buttons.
    const bool Kind = dynamic_cast<TVTRLabel *>(Sel) || dynamic_cast<TVTRCustomBand *>(Sel)
                      || dynamic_cast<TVTRShape *>(Sel) || dynamic_cast<TVTRCustomRichText *>(Sel);
    TVTRFrame *F = Kind ? FrameOf(Sel) : nullptr;
    if (!F)
        return;
    switch (Command) {
    case 214: F->DrawLeft = Down; break;
    case 215: F->DrawRight = Down; break;
    case 216: F->DrawTop = Down; break;
    case 217: F->DrawBottom = Down; break;
    default: break;
    }
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
}

void TFormEditFrm::ChooseFrameColor()
{
    TVTRFrame *F = FrameOf(DruckVlgEdit->Designer()->Selection());
    if (!F)
        return;
    // The dialog edits a Qt colour, so the frame colour is converted both ways. It is written back
    // only after a confirmed choice.
    QColor C = FromVTR(F->Color);
    if (!ChooseColor || !ChooseColor(this, C))
        return;
    F->Color = ToVTR(C);
    DruckVlgEdit->Designer()->RefreshHandles();
    SetModified(true);
}

void TFormEditFrm::Zoom(int Command)
{
    TVTRRep *R = DruckVlgEdit->Report();
    if (R) {
        // The report is measured at 100 percent, so the result does not depend on the zoom before.
        // The factor 95 leaves a small border. An editor 800 wide and a page 1000 wide give 76; a
        // scroll box 600 high and a page 1400 high give 41. Command 209 then takes the smaller,
        // 41, command 210 takes 76, and 211 stays at 100. A width or height of 0 also stays at
        // 100, which avoids a division by zero.
        R->SetZoom(100);
        if (Command != 211 && R->Width() > 0 && R->Height() > 0) {
            const int ByWidth = int(std::lround(double(DruckVlgEdit->width()) / R->Width() * 95.0));
            const int ByHeight = int(std::lround(double(DruckVlgEdit->ScrollBox()->height()) / R->Height() * 95.0));
            R->SetZoom(Command == 209 ? std::min(ByWidth, ByHeight) : ByWidth);
        }
    }
    for (const int C : {209, 210, 211})
        SetButtonDown(C, C == Command);
    // The order must match the commands 209 to 211, as the index is added to 209 to find the entry
    // to check.
    const char *Items[] = {"GanzeSeite1", "Seitenananpassung1", "Standard1001"};
    for (int I = 0; I < 3; ++I)
        if (QAction *A = MenuAction(QString::fromLatin1(Items[I])))
            A->setChecked(209 + I == Command);
    DruckVlgEdit->Designer()->RefreshHandles();
}

void TFormEditFrm::BeginInsert(int Kind)
{
    TVTRDesigner *D = DruckVlgEdit->Designer();
    // A second insertion cannot start while one is pending, nor can one start in an inactive
    // designer.
    if (D->Inserting() || !D->Active())
        return;
    // The designer receives a function that makes the element for a given owner, not a finished
    // element. Numbers other than 0 to 2 give a rich text object.
    switch (Kind) {
    case 0: D->BeginInsert([](TComponent *O) { return std::make_unique<TVTRLabel>(O); }); break;
    case 1: D->BeginInsert([](TComponent *O) { return std::make_unique<TVTRShape>(O); }); break;
    case 2: D->BeginInsert([](TComponent *O) { return std::make_unique<TVTRImage>(O); }); break;
    default: D->BeginInsert([](TComponent *O) { return std::make_unique<TVTRRichText>(O); }); break;
    }
    // The insert and clipboard entries are disabled while the insertion is pending; their
    // shortcuts rest with them.
    PopupMenu1Popup();
}

void TFormEditFrm::ExecuteClipboardCommand(int Command)
{
    // An edit field of another window (the property editor) keeps its own clipboard commands.
    QWidget *Focus = QApplication::focusWidget();
    // Focus inside this form means that the command is for the template, so the edit field check
    // below is skipped.
    if (Focus && Focus->window() == window())
        Focus = nullptr;
    // The three Qt edit classes share no base class with cut, copy and paste, so a generic lambda
    // serves them all. A null focus fails each cast and falls through to the template.
    const auto Apply = [Command](auto *Edit) {
        if (Command == 120)
            Edit->cut();
        else if (Command == 121)
            Edit->copy();
        else
            Edit->paste();
    };
    if (auto *E = qobject_cast<QLineEdit *>(Focus))
        return Apply(E);
    if (auto *E = qobject_cast<QTextEdit *>(Focus))
        return Apply(E);
    if (auto *E = qobject_cast<QPlainTextEdit *>(Focus))
        return Apply(E);
    TComponent *Sel = DruckVlgEdit->Designer()->Selection();
    // A printable element takes all three commands, a band only paste. With anything else selected
    // nothing happens.
    if (dynamic_cast<TVTRPrintable *>(Sel)) {
        if (Command == 120) {
            DruckVlgEdit->CutToClipboard();
            SetModified(true);
        } else if (Command == 121) {
            DruckVlgEdit->CopyToClipboard();
        } else {
            DruckVlgEdit->PasteFromClipboard();
        }
    } else if (dynamic_cast<TVTRCustomBand *>(Sel) && Command == 122) {
        DruckVlgEdit->PasteFromClipboard();
    }
}

void TFormEditFrm::DeleteSelected()
{
    if (!SelectedElement())
        return;
    DruckVlgEdit->Designer()->DeleteSelected();
    SetModified(true);
}

// Runs not only when the menu opens but also after changes of selection, insert mode and open
// state, because a disabled action also ignores its shortcut.
void TFormEditFrm::PopupMenu1Popup()
{
    TVTRDesigner *D = DruckVlgEdit->Designer();
    const bool Element = SelectedElement() != nullptr;
    const bool Inserting = D->Inserting();
    const auto Enable = [this](const char *Name, bool On) {
        if (QAction *A = MenuAction(QString::fromLatin1(Name)))
            A->setEnabled(On);
    };
    for (const char *N : {"Ausschneiden1", "Kopieren1", "Lschen1", "BtSchrift"})
        Enable(N, Element && !Inserting);
    // Paste needs a clipboard holding a report element and no selected element. The clipboard is
    // read at the moment of this call, so a later change shows at the next one.
    Enable("Einfgen1", !Element && !Inserting && VTRMimeDataHasElement(QGuiApplication::clipboard()->mimeData()));
    for (const char *N : {"BtNeuesFeld", "Zeichnungsobjekteinfgen1", "Bildeinfgen1"})
        Enable(N, !Inserting);
    // A selected band is enough for the frame colour, whereas an element also needs that no
    // insertion is pending.
    Enable("BtFarbe", D->SelectedBand() || (Element && !Inserting));
    for (const char *N : {"GanzeSeite1", "Ansicht1", "Seitenananpassung1", "Standard1001", "Vorschau1"})
        Enable(N, m_templateOpen);
}

void TFormEditFrm::Preview()
{
    TVTRRep *R = DruckVlgEdit->Report();
    if (!R)
        return;
    // The preview is modal, so the line after it runs once the preview has been closed.
    R->PreviewModal(this);
    DruckVlgEdit->Designer()->RefreshHandles();
}

// ---------------------------------------------------------------------------------------------
// Messages, menus, closing
// ---------------------------------------------------------------------------------------------

void TFormEditFrm::WMPropertyEditor(qint64 WParam, qint64 LParam)
{
    // The property editor reports back here. 11 says that the window whose address is in LParam is
    // going; only a match with the current editor clears the pointer, so a late message from an
    // earlier one does no harm. 14 asks for fresh handles, and 18 reports a change of the
    // template.
    switch (WParam) {
    case 11:
        if (m_props && LParam == qint64(quintptr(m_props.data())))
            m_props.clear();
        break;
    case 14:
        DruckVlgEdit->Designer()->RefreshHandles();
        break;
    case 18:
        SetModified(true);
        break;
    default:
        break;
    }
}

bool TFormEditFrm::event(QEvent *Event)
{
    // Private requests end here and are marked as handled; all other events and messages go on to
    // the base class.
    if (Event->type() == TWindowMessage::MessageEventType()) {
        auto *M = static_cast<TWindowMessage *>(Event);
        if (M->Msg == OBMessage::PrivateRequest) {
            WMPropertyEditor(M->WParam, M->LParam);
            M->Handled = true;
            return true;
        }
    }
    return TRWForm::event(Event);
}

// Offers the file commands for right clicks that reach the form; the editing menu is handed to the
// editor by SetTemplateOpen.
void TFormEditFrm::contextMenuEvent(QContextMenuEvent *Event)
{
    PopupMenu2->popup(Event->globalPos());
}

void TFormEditFrm::FormCloseQuery(bool &CanClose)
{
    // The save question comes first, and a refusal ends the closing before the base class is
    // asked.
    if (!QuerySaveChanges()) {
        CanClose = false;
        return;
    }
    TRWForm::FormCloseQuery(CanClose);
    // The base class can still refuse, so the position text is cleared only once closing is
    // certain.
    if (CanClose)
        Control->SetPositionText(QString());
}

void TFormEditFrm::FormClose()
{
    TRWForm::FormClose();
    // Forgetting the form here lets a new designer be opened even if this object is deleted
    // somewhat later.
    if (TheDesigner == this)
        TheDesigner.clear();
    // The pointer turns null with the deletion, so the destructor does not delete the editor
    // twice.
    if (m_props)
        delete m_props.data();
    MainWindowChannel()->Send(OBMessage::PrivateRequest, OBMessage::rqDesignerPanelHide, 0);
}

// ---------------------------------------------------------------------------------------------

TFormEditFrm *DruckformularDesigner()
{
    // Null before the first designer is opened and again once it has closed.
    return TheDesigner.data();
}

TFormEditFrm *OpenDruckformularDesigner(QWidget *Owner)
{
    // An open designer is reused with its template. Inside an MDI area its parent is the
    // sub-window, which has to be restored and activated in its place.
    if (TFormEditFrm *F = TheDesigner.data()) {
        if (auto *Sub = qobject_cast<QMdiSubWindow *>(F->parentWidget())) {
            Sub->showNormal();
            if (QMdiArea *Area = Sub->mdiArea())
                Area->setActiveSubWindow(Sub);
        } else {
            F->show();
            F->raise();
        }
        return F;
    }
    QMdiArea *Area = Owner ? Owner->findChild<QMdiArea *>() : nullptr;
    auto *F = new TFormEditFrm(nullptr);
    // Registered before FormCreate, so code running during the set-up already finds the designer.
    TheDesigner = F;
    F->FormCreate();
    F->Loaded();
    F->InitDialog(TRWFormInit{nullptr, nullptr, {}, 0, false, {}});
    if (Area) {
        QMdiSubWindow *Sub = Area->addSubWindow(F);
        // Closing the frame deletes it and, as its child, the form. The connection below covers
        // the other direction, and with the frame as its context it ends when the frame goes.
        Sub->setAttribute(Qt::WA_DeleteOnClose);
        Sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        // The window closing itself takes its frame along.
        QObject::connect(F, &QObject::destroyed, Sub, [Sub] { Sub->close(); });
        // The frame is 8 wider and 30 higher than the form, leaving room for border and title bar:
        // 774 by 527 becomes 782 by 557.
        Sub->resize(F->size() + QSize(8, 30));
        Sub->show();
        Area->setActiveSubWindow(Sub);
    } else {
        // Passing the flags keeps the form a window of its own; setParent without them would turn
        // it into an embedded child. Changing the parent also hides a widget, so show must come
        // afterwards.
        F->setParent(Owner, F->windowFlags());
        F->show();
    }
    return F;
}
