/*
 * Shows the object selected in the print template designer on a matching page of input widgets and
 * writes the inputs back into it. ShowControl remembers the object in m_control and fills the page
 * while IsUpdating holds, so the signals raised by filling are ignored. An edit by the user passes
 * through Changed or AutoApply to BtGetDataClick, which takes over the whole visible page at once,
 * provided automatic take-over is ticked. Colours, the font and the picture wait in panels,
 * m_sampleFont and m_picture until then. The designer window is told of changes through private
 * messages, and the page index decides which widgets and which object type are meant.
 */
#include "uFrmEditProps.h"

#include "Uerrmsg.h"
#include "uEventClasses.h"
#include "uFormEditFrm.h"
#include "uOB5Cls.h"
#include "uOB5PrintFields.h"
#include "uSysTools.h"
#include "uVTRDesign.h"
#include "uVTRRichText.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Indexed by the page number of Notebook1, so the order has to match the addWidget calls in Build.
// The empty text belongs to the empty page with index 4.
const char *const PageCaptions[] = {"Formular", "Feld", "Druckteil", "Zeichnungsobjekt", "", "Bild", "RTF-Element"};
// The row number matters to ShowControl and CBFormularChange, the text to BtGetDataClick. The
// texts are compared there as Latin-1 but put into the combo box from UTF-8, so they must stay
// plain ASCII; an umlaut would match no branch and end up as the last type.
const char *const FormTypes[] = {"Einseitig", "Einseitig mit Auflistung", "Liste", "Liste mit Summenteil"};
// The row number is stored in the band as GruppenTag. New list types belong at the end, because
// moving a row would give existing bands another list.
const char *const ListTypes[] = {"kein Listentyp", "Verbraucher", "Auffangflächen", "Stränge und Entnahmestellen",
                                 "Auffangflächen zur Versickerung", "örtliche Regenreihen",
                                 "zweite örtliche Regenreihen", "Abflussberechnungen"};

// Numbers are shown and read with a decimal comma whatever locale the system uses.
QLocale German()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// The colour is kept twice: the property is the value that PanelColor reads back, the palette is
// what the user sees. Without autoFillBackground the child frame would not paint its own
// background.
void SetPanelColor(QFrame *Panel, const QColor &C)
{
    Panel->setProperty("color", C);
    QPalette P = Panel->palette();
    P.setColor(QPalette::Window, C);
    Panel->setPalette(P);
    Panel->setAutoFillBackground(true);
}

// The panel itself is the store for a colour that is chosen but not yet taken over. A frame
// without the property would give an invalid colour, which is why ColorPanel sets black at once.
QColor PanelColor(const QFrame *Panel)
{
    return Panel->property("color").value<QColor>();
}

// Packs red into the lowest byte, then green, then blue; alpha is dropped. Red 255, green 128,
// blue 0 gives 255 + 128 * 256 = 33023.
TVTRColor ToVTR(const QColor &C)
{
    return TVTRColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

// Name becomes the object name. FrameGroup passes an empty one, and its callers name the panel
// after the group is built.
QFrame *ColorPanel(QWidget *Parent, const char *Name)
{
    auto *F = new QFrame(Parent);
    F->setObjectName(QString::fromLatin1(Name));
    F->setFrameShape(QFrame::Panel);
    F->setFrameShadow(QFrame::Sunken);
    F->setFixedSize(40, 22);
    SetPanelColor(F, Qt::black);
    return F;
}

// Reads a number in German or plain notation; nothing for an unreadable text.
std::optional<double> ReadNumber(const QString &Text)
{
    bool Ok = false;
    // German is tried first and so decides ambiguous texts: "2,5" gives 2.5, and "1.234" gives
    // 1234 because the point is the German group separator.
    const double V = German().toDouble(Text.trimmed(), &Ok);
    if (Ok)
        return V;
    // Catches texts such as "2.5", which the German locale rejects because a group separator needs
    // three digits after it.
    const double W = QLocale::c().toDouble(Text.trimmed(), &Ok);
    if (Ok)
        return W;
    // Both callers then fall back to the value the report already has, so a typing error never
    // turns into a margin of zero.
    return std::nullopt;
}

// Rounds to the last digit: 2.54 becomes "2,5" and 2.57 becomes "2,6". A caller that wants digits
// cut off has to do that beforehand, as ValidateMargin does.
QString OneDecimal(double V)
{
    return German().toString(V, 'f', 1);
}

// The order left, right, top, bottom is shared with TakeFrame and with the captions in FrameGroup.
// setChecked raises toggled, so this must run between BeginUpdate and EndUpdate, or a half-filled
// page would be written back.
void SetFrameBoxes(QCheckBox *B[4], const TVTRFrame &F)
{
    B[0]->setChecked(F.DrawLeft);
    B[1]->setChecked(F.DrawRight);
    B[2]->setChecked(F.DrawTop);
    B[3]->setChecked(F.DrawBottom);
}

// The way back from SetFrameBoxes. It touches the four sides and the colour; whatever else the
// frame holds stays as it was.
void TakeFrame(QCheckBox *B[4], const QFrame *Panel, TVTRFrame &F)
{
    F.DrawLeft = B[0]->isChecked();
    F.DrawRight = B[1]->isChecked();
    F.DrawTop = B[2]->isChecked();
    F.DrawBottom = B[3]->isChecked();
    F.Color = ToVTR(PanelColor(Panel));
}

// Gets the unit out of a field caption: in "Höhe [cm]" the brackets are at 5 and 8, so two
// characters from position 6 give "cm". Without a complete pair of brackets the result is empty.
QString Bracketed(const QString &Text)
{
    const qsizetype A = Text.indexOf(QLatin1Char('['));
    const qsizetype B = Text.indexOf(QLatin1Char(']'), A + 1);
    if (A < 0 || B < 0)
        return {};
    return Text.mid(A + 1, B - A - 1);
}

// Empty when there is no program control or no registry info. Callers append the file name
// directly, so DruckPfad has to bring its closing separator along.
QString TemplateFolder()
{
    const TOB5ProgramControl *C = ProgramControl();
    const TOB5RegistryInfo *I = C ? C->RegistryInfo() : nullptr;
    return I ? I->DruckPfad : QString();
}

// The scroll area takes ownership of the page and is itself returned without a parent; the caller
// hands it to a stacked or tab widget, which then owns it.
QScrollArea *Scrolled(QWidget *Page)
{
    auto *S = new QScrollArea;
    S->setWidget(Page);
    S->setWidgetResizable(true);
    S->setFrameShape(QFrame::NoFrame);
    return S;
}

// Alignment groups of shapes and pictures: left, right, centre, none.
int AlignIndex(const TVTRPrintable &E)
{
    // An element not aligned to its band may still carry an Alignment value; it does not count
    // here and the group shows "keine".
    if (!E.AlignToBand)
        return 3;
    return E.Alignment == taLeftJustify ? 0 : E.Alignment == taRightJustify ? 1 : 2;
}

// Counterpart of AlignIndex. Index 3, and also -1 when no button is checked, just switches the
// alignment to the band off and leaves the stored Alignment alone.
void TakeAlign(TVTRPrintable &E, int Index)
{
    if (Index >= 0 && Index <= 2) {
        E.SetAlignment(Index == 0 ? taLeftJustify : Index == 1 ? taRightJustify : taCenter);
        E.SetAlignToBand(true);
    } else {
        E.SetAlignToBand(false);
    }
}
} // namespace

// Kept in a replaceable function so that the question can be answered without a dialog.
// CBFormularChange goes on only if the answer is mrYes.
std::function<int(const QString &, const QString &)> TFrmEditProps::AskQuestion = [](const QString &T,
                                                                                      const QString &Q) {
    return MessageboxQuestion(T, Q);
};

// An empty result means that the user cancelled. The filters merely narrow the dialog; whether a
// file is usable is decided when SelectPicture loads it.
std::function<QString(QWidget *)> TFrmEditProps::ChoosePicture = [](QWidget *Parent) {
    return QFileDialog::getOpenFileName(
        Parent, QStringLiteral("Bild auswählen"), QString(),
        QStringLiteral("Bitmap-Dateien (*.BMP *.bmp);;Icon-Dateien (*.ICO *.ico);;Metafile-Dateien (*.WMF *.EMF *.wmf *.emf);;"
                       "jpg-Dateien (*.jpg *.jpeg *.JPG *.JPEG)"));
};

// Build runs here and not in FormCreate, because FormCreate already fills CBDatenfeld and needs
// the widgets to exist.
TFrmEditProps::TFrmEditProps(TFormEditFrm *Designer) : TRWForm(nullptr), m_designer(Designer)
{
    setObjectName(QStringLiteral("FrmEditProps"));
    setWindowTitle(QStringLiteral("Eigenschaften"));
    m_sampleFont.Name = QStringLiteral("MS Sans Serif");
    m_sampleFont.SetSize(8);
    Build();
    // Wide and high enough for the field page without a horizontal scroll.
    resize(std::max(380, sizeHint().width()), 700);
}

TFrmEditProps::~TFrmEditProps() = default;

// Runs the start-up steps of the form by hand, in this order: FormCreate fills the field list,
// which ShowControl then searches for the label's tag. The window is shown last, so it appears
// filled and in its place.
TFrmEditProps *TFrmEditProps::Create(TFormEditFrm *Designer, TComponent *Control)
{
    auto *F = new TFrmEditProps(Designer);
    F->FormCreate();
    F->Loaded();
    F->InitDialog(TRWFormInit{nullptr, nullptr, {}, 0, false, {}});
    // A tool window beside the designer, never in front of other programs.
    F->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    F->ShowControl(Control);
    if (Designer && Designer->isVisible()) {
        // Puts the window inside the right edge of the designer with a gap of 8 pixels: with a
        // designer 1000 wide and this window 380 wide, x is 612 in the designer's coordinates.
        const QPoint At = Designer->mapToGlobal(QPoint(Designer->width() - F->width() - 8, 8));
        F->move(At);
    }
    F->show();
    return F;
}

void TFrmEditProps::FormCreate()
{
    TRWForm::FormCreate();
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Clearing and filling the combo box changes its current row. Without the lock each such
    // change would run UpdateFieldChoice on a half-built list.
    BeginUpdate();
    m_fields.clear();
    for (const TPrintFieldListItem &I : GetFieldList(false))
        m_fields.append({I.Caption, I.Id});
    // The free text field leads the list.
    for (int I = 0; I < m_fields.size(); ++I)
        if (m_fields[I].second == PrintFieldFirst && I > 0) {
            // Row 0 has a special meaning: UpdateFieldChoice and BtGetDataClick treat it as text
            // without unit and following text. move keeps the other fields in their order.
            m_fields.move(I, 0);
            break;
        }
    CBDatenfeld->clear();
    // Rows of the combo box and entries of m_fields must stay in step, since BtGetDataClick uses
    // the row number as index into m_fields.
    for (const auto &F : std::as_const(m_fields))
        CBDatenfeld->addItem(F.first, F.second);
    PC->setCurrentIndex(0);
    EndUpdate();
}

// The base class decides first; the designer hears of the closing only if it agreed. The address
// of this window travels as a number in the message.
void TFrmEditProps::FormCloseQuery(bool &CanClose)
{
    TRWForm::FormCloseQuery(CanClose);
    if (CanClose && m_designer)
        TMainWindowChannel::SendTo(m_designer, OBMessage::PrivateRequest, 11, qint64(quintptr(this)));
}

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

QGroupBox *TFrmEditProps::FrameGroup(QWidget *Parent, QCheckBox *Boxes[4], QFrame *&Panel, const char *ButtonName)
{
    auto *G = new QGroupBox(QStringLiteral("Rahmeneigenschaften"), Parent);
    auto *L = new QGridLayout(G);
    // Same order as the indexes in SetFrameBoxes and TakeFrame; changing it here alone would swap
    // the sides of the frame.
    const char *Texts[] = {"Linker Rahmen", "Rechter Rahmen", "Oberer Rahmen", "Unterer Rahmen"};
    for (int I = 0; I < 4; ++I) {
        Boxes[I] = new QCheckBox(QString::fromUtf8(Texts[I]), G);
        L->addWidget(Boxes[I], I / 2, I % 2);
        // toggled also fires when ShowControl sets a box from code. Changed filters that out
        // through IsUpdating.
        connect(Boxes[I], &QCheckBox::toggled, this, [this] { Changed(); });
    }
    auto *Btn = new QPushButton(QStringLiteral("Farbe..."), G);
    Btn->setObjectName(QString::fromLatin1(ButtonName));
    // The colour buttons of the pages share one handler, which finds its panel through the visible
    // page.
    connect(Btn, &QPushButton::clicked, this, [this] { ChooseColor(); });
    // Panel and Boxes are references to the caller's members, filled here. The caller may use the
    // panel, for instance to name it, once this call has returned.
    Panel = ColorPanel(G, "");
    auto *Row = new QHBoxLayout;
    Row->addWidget(Btn);
    Row->addWidget(Panel);
    Row->addStretch();
    L->addLayout(Row, 2, 0, 1, 2);
    return G;
}

QWidget *TFrmEditProps::BuildFormularPage()
{
    auto *Page = new QWidget;
    auto *V = new QVBoxLayout(Page);
    V->setContentsMargins(0, 0, 0, 0);
    PC = new QTabWidget(Page);
    PC->setObjectName(QStringLiteral("PC"));
    auto *Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TSPage"));
    auto *L = new QVBoxLayout(Sheet);
    auto *Form = new QFormLayout;
    CBFormular = new QComboBox(Sheet);
    CBFormular->setObjectName(QStringLiteral("CBFormular"));
    for (const char *T : FormTypes)
        CBFormular->addItem(QString::fromUtf8(T));
    // activated is raised by a choice of the user and not by setCurrentIndex, so showing a report
    // cannot trigger the question about the summary part.
    connect(CBFormular, &QComboBox::activated, this, [this] { CBFormularChange(); });
    Form->addRow(QStringLiteral("Formulartyp:"), CBFormular);
    L->addLayout(Form);
    auto *Margins = new QGroupBox(QStringLiteral("Seitenränder (cm)"), Sheet);
    auto *MF = new QFormLayout(Margins);
    const auto Margin = [&](QLineEdit *&E, const char *Name, const char *Text, int Index) {
        E = new QLineEdit(Margins);
        E->setObjectName(QString::fromLatin1(Name));
        E->setMaximumWidth(70);
        MF->addRow(QString::fromUtf8(Text), E);
        // The slot runs long after this method has returned, so it copies the pointer E and the
        // index; only the enclosing helper may work with references to locals.
        connect(E, &QLineEdit::editingFinished, this, [this, E, Index] {
            // First the text is brought into its final form, then it is taken over; the report
            // thus gets the number that the user sees.
            ValidateMargin(E, Index);
            Changed();
        });
    };
    Margin(eLeft, "eLeft", "Linker Rand:", TVTRPage::dLeftMargin);
    Margin(eRight, "eRight", "Rechter Rand:", TVTRPage::dRightMargin);
    Margin(eTop, "eTop", "Oberer Rand:", TVTRPage::dTopMargin);
    Margin(eBottom, "eBottom", "Unterer Rand:", TVTRPage::dBottomMargin);
    L->addWidget(Margins);
    auto *Orient = new QGroupBox(QStringLiteral("Ausrichtung"), Sheet);
    Orient->setObjectName(QStringLiteral("RGOrientation"));
    auto *OL = new QHBoxLayout(Orient);
    RBHoch = new QRadioButton(QStringLiteral("Hochformat"), Orient);
    RBQuer = new QRadioButton(QStringLiteral("Querformat"), Orient);
    OL->addWidget(RBHoch);
    OL->addWidget(RBQuer);
    for (QRadioButton *R : {RBHoch, RBQuer})
        connect(R, &QRadioButton::toggled, this, [this](bool On) {
            // Changing the orientation toggles both buttons, one off and one on. Reacting to the
            // one switched on takes the page over once.
            if (On)
                Changed();
        });
    L->addWidget(Orient);
    L->addWidget(FrameGroup(Sheet, RepFrame, PRepColor, "Button3"));
    PRepColor->setObjectName(QStringLiteral("PRepColor"));
    L->addWidget(new QLabel(QStringLiteral("Formularbeschreibung:"), Sheet));
    BeschrMemo = new QPlainTextEdit(Sheet);
    BeschrMemo->setObjectName(QStringLiteral("BeschrMemo"));
    BeschrMemo->setMinimumHeight(50);
    connect(BeschrMemo, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    L->addWidget(BeschrMemo);
    PC->addTab(Scrolled(Sheet), QStringLiteral("Formulareinstellungen"));
    V->addWidget(PC);
    return Page;
}

QWidget *TFrmEditProps::BuildFeldPage()
{
    auto *Page = new QWidget;
    auto *L = new QVBoxLayout(Page);
    Label4 = new QLabel(QStringLiteral("Feldtyp:"), Page);
    Label4->setObjectName(QStringLiteral("Label4"));
    // Keeps a right click on this label from opening the window's context menu; the mouse press
    // reaches eventFilter instead, which writes the field list.
    Label4->setContextMenuPolicy(Qt::PreventContextMenu);
    Label4->installEventFilter(this);
    L->addWidget(Label4);
    CBDatenfeld = new QComboBox(Page);
    CBDatenfeld->setObjectName(QStringLiteral("CBDatenfeld"));
    CBDatenfeld->setToolTip(QStringLiteral("Feldtyp auswählen"));
    CBDatenfeld->setMaxVisibleItems(16);
    CBDatenfeld->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBDatenfeld->setMinimumContentsLength(20);
    // currentIndexChanged also fires for changes from code. While updating it is ignored, and
    // ShowControl calls UpdateFieldChoice itself with the flag for initialising.
    connect(CBDatenfeld, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating())
            UpdateFieldChoice(false);
    });
    L->addWidget(CBDatenfeld);
    MFeldbezeichner = new QPlainTextEdit(Page);
    MFeldbezeichner->setObjectName(QStringLiteral("MFeldbezeichner"));
    MFeldbezeichner->setReadOnly(true);
    MFeldbezeichner->setFixedHeight(40);
    L->addWidget(MFeldbezeichner);
    auto *Form = new QFormLayout;
    eText = new QLineEdit(Page);
    eText->setObjectName(QStringLiteral("eText"));
    Form->addRow(QStringLiteral("(führender) Text:"), eText);
    eFText = new QLineEdit(Page);
    eFText->setObjectName(QStringLiteral("eFText"));
    Label3 = new QLabel(QStringLiteral("folgender Text:"), Page);
    Label3->setObjectName(QStringLiteral("Label3"));
    Form->addRow(Label3, eFText);
    eEinheit = new QLineEdit(Page);
    eEinheit->setObjectName(QStringLiteral("eEinheit"));
    LEinheit = new QLabel(QStringLiteral("Einheit:"), Page);
    LEinheit->setObjectName(QStringLiteral("LEinheit"));
    Form->addRow(LEinheit, eEinheit);
    // textEdited reports typing but not setText, so filling in a unit from code does not start a
    // second take-over.
    for (QLineEdit *E : {eText, eFText, eEinheit})
        connect(E, &QLineEdit::textEdited, this, [this] { Changed(); });
    L->addLayout(Form);
    CBEinheitAutomatisch = new QCheckBox(QStringLiteral("automatisch darstellen"), Page);
    CBEinheitAutomatisch->setObjectName(QStringLiteral("CBEinheitAutomatisch"));
    CBEinheitAutomatisch->setChecked(true);
    // Ticking the box fetches the unit from the field caption at once. Unticking it leaves the
    // present text, which the user can then change freely.
    connect(CBEinheitAutomatisch, &QCheckBox::clicked, this, [this] {
        if (eEinheit->isEnabled() && CBEinheitAutomatisch->isChecked())
            eEinheit->setText(Bracketed(CBDatenfeld->currentText()));
        Changed();
    });
    L->addWidget(CBEinheitAutomatisch);
    auto *FontRow = new QHBoxLayout;
    BtFont = new QPushButton(QStringLiteral("Schriftart..."), Page);
    BtFont->setObjectName(QStringLiteral("BtFont"));
    connect(BtFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
    LFontname = new QLabel(Page);
    LFontname->setObjectName(QStringLiteral("LFontname"));
    FontRow->addWidget(BtFont);
    FontRow->addWidget(LFontname, 1);
    L->addLayout(FontRow);
    FeldFontBsp = new QLineEdit(QStringLiteral("Beispiel"), Page);
    FeldFontBsp->setObjectName(QStringLiteral("FeldFontBsp"));
    FeldFontBsp->setReadOnly(true);
    L->addWidget(FeldFontBsp);
    QGroupBox *G = FrameGroup(Page, LabelFrame, PLabelColor, "Button2");
    G->setObjectName(QStringLiteral("GBFieldFrame"));
    PLabelColor->setObjectName(QStringLiteral("PLabelColor"));
    L->addWidget(G);
    auto *Align = new QGroupBox(QStringLiteral("Ausrichtung"), Page);
    Align->setObjectName(QStringLiteral("RGAlign"));
    auto *AL = new QHBoxLayout(Align);
    // The ids 0, 1 and 2 are cast to TAlignment when taken over and compared with it when shown,
    // so the order of the buttons must follow that type.
    RGAlign = new QButtonGroup(this);
    int Id = 0;
    for (const char *T : {"Linksbündig", "Rechtsbündig", "Zentriert"}) {
        auto *R = new QRadioButton(QString::fromUtf8(T), Align);
        RGAlign->addButton(R, Id++);
        AL->addWidget(R);
    }
    connect(RGAlign, &QButtonGroup::idClicked, this, [this] { AlignClicked(); });
    L->addWidget(Align);
    CBAlignToBand = new QCheckBox(QStringLiteral("am Druckteil ausrichten"), Page);
    CBAlignToBand->setObjectName(QStringLiteral("CBAlignToBand"));
    CBDynaHigh = new QCheckBox(QStringLiteral("Mehrzeilig/var. Höhe"), Page);
    CBDynaHigh->setObjectName(QStringLiteral("CBDynaHigh"));
    for (QCheckBox *B : {CBAlignToBand, CBDynaHigh})
        connect(B, &QCheckBox::clicked, this, [this] { Changed(); });
    L->addWidget(CBAlignToBand);
    L->addWidget(CBDynaHigh);
    BtCalcWidth = new QPushButton(QStringLiteral("Breite neu berechnen"), Page);
    BtCalcWidth->setObjectName(QStringLiteral("BtCalcWidth"));
    // Works directly on the label and not through the page, so it takes effect even if automatic
    // take-over is off. The designer is therefore told here both of the change and of the need to
    // refresh.
    connect(BtCalcWidth, &QPushButton::clicked, this, [this] {
        if (auto *Lb = dynamic_cast<TVTRCustomLabel *>(m_control)) {
            AdjustWidthToDesignText(*Lb);
            ReportModified();
            RequestRefresh();
        }
    });
    L->addWidget(BtCalcWidth);
    L->addStretch();
    return Page;
}

QWidget *TFrmEditProps::BuildDruckteilPage()
{
    auto *Page = new QWidget;
    auto *L = new QVBoxLayout(Page);
    L->addWidget(FrameGroup(Page, BandFrame, PBandColor, "Button1"));
    PBandColor->setObjectName(QStringLiteral("PBandColor"));
    // Label and combo box are shown by ShowControl just for detail bands that head or close a
    // group.
    Label12 = new QLabel(QStringLiteral("Auflistung:"), Page);
    Label12->setObjectName(QStringLiteral("Label12"));
    CBBandListTyp = new QComboBox(Page);
    CBBandListTyp->setObjectName(QStringLiteral("CBBandListTyp"));
    for (const char *T : ListTypes)
        CBBandListTyp->addItem(QString::fromUtf8(T));
    connect(CBBandListTyp, &QComboBox::activated, this, [this] { Changed(); });
    L->addWidget(Label12);
    L->addWidget(CBBandListTyp);
    Memo1 = new QPlainTextEdit(Page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    L->addWidget(Memo1, 1);
    return Page;
}

QWidget *TFrmEditProps::BuildZeichnungPage()
{
    auto *Page = new QWidget;
    auto *L = new QVBoxLayout(Page);
    auto *Form = new QFormLayout;
    CBShapeType = new QComboBox(Page);
    CBShapeType->setObjectName(QStringLiteral("CBShapeType"));
    // The row number is cast to TVTRShapeType, so the order of the texts is fixed by that type.
    for (const char *T : {"Rechteck", "Kreis", "vertikale Linie", "horizontale Linie", "oben und unten", "rechts und links"})
        CBShapeType->addItem(QString::fromUtf8(T));
    connect(CBShapeType, &QComboBox::activated, this, [this] { Changed(); });
    Form->addRow(QStringLiteral("Zeichungstyp:"), CBShapeType);
    eShapeLine = new QSpinBox(Page);
    eShapeLine->setObjectName(QStringLiteral("eShapeLine"));
    // The range holds the single value 1. The user cannot change the width, and no signal needs to
    // be connected.
    eShapeLine->setRange(1, 1);
    Form->addRow(QStringLiteral("Linienbreite:"), eShapeLine);
    L->addLayout(Form);
    auto *Row = new QHBoxLayout;
    auto *Btn = new QPushButton(QStringLiteral("Farbe..."), Page);
    Btn->setObjectName(QStringLiteral("BtShapeColor"));
    connect(Btn, &QPushButton::clicked, this, [this] { ChooseColor(); });
    PShapeColor = ColorPanel(Page, "PShapeColor");
    Row->addWidget(Btn);
    Row->addWidget(PShapeColor);
    Row->addStretch();
    L->addLayout(Row);
    auto *Align = new QGroupBox(QStringLiteral("Ausrichtung"), Page);
    Align->setObjectName(QStringLiteral("RGShapeAlign"));
    auto *AL = new QGridLayout(Align);
    RGShapeAlign = new QButtonGroup(this);
    int Id = 0;
    // Ids 0 to 3 are those of AlignIndex and TakeAlign; the last, "keine", stands for an element
    // that is not aligned to its band.
    for (const char *T : {"Linksbündig", "Rechtsbündig", "Zentriert", "keine"}) {
        auto *R = new QRadioButton(QString::fromUtf8(T), Align);
        RGShapeAlign->addButton(R, Id);
        AL->addWidget(R, Id / 2, Id % 2);
        ++Id;
    }
    connect(RGShapeAlign, &QButtonGroup::idClicked, this, [this] { AlignClicked(); });
    L->addWidget(Align);
    L->addStretch();
    return Page;
}

QWidget *TFrmEditProps::BuildBildPage()
{
    auto *Page = new QWidget;
    auto *L = new QVBoxLayout(Page);
    auto *G = new QGroupBox(QStringLiteral("Bildausrichtung"), Page);
    auto *GL = new QVBoxLayout(G);
    CBStretch = new QCheckBox(QStringLiteral("Automatisch dehnen/stauchen"), G);
    CBStretch->setObjectName(QStringLiteral("CBStretch"));
    CBAutoSize = new QCheckBox(QStringLiteral("Größe an Original anpassen"), G);
    CBAutoSize->setObjectName(QStringLiteral("CBAutoSize"));
    CBCenter = new QCheckBox(QStringLiteral("Grafik zentrieren"), G);
    CBCenter->setObjectName(QStringLiteral("CBCenter"));
    for (QCheckBox *B : {CBStretch, CBAutoSize, CBCenter}) {
        GL->addWidget(B);
        connect(B, &QCheckBox::clicked, this, [this] { PictureSettingChanged(); });
    }
    L->addWidget(G);
    L->addWidget(FrameGroup(Page, ImgFrame, PImgColor, "Button5"));
    PImgColor->setObjectName(QStringLiteral("PImgColor"));
    auto *Align = new QGroupBox(QStringLiteral("Ausrichtung"), Page);
    Align->setObjectName(QStringLiteral("RGImgAlign"));
    auto *AL = new QGridLayout(Align);
    RGImgAlign = new QButtonGroup(this);
    int Id = 0;
    for (const char *T : {"Linksbündig", "Rechtsbündig", "Zentriert", "keine"}) {
        auto *R = new QRadioButton(QString::fromUtf8(T), Align);
        RGImgAlign->addButton(R, Id);
        AL->addWidget(R, Id / 2, Id % 2);
        ++Id;
    }
    connect(RGImgAlign, &QButtonGroup::idClicked, this, [this] { AlignClicked(); });
    L->addWidget(Align);
    auto *Btn = new QPushButton(QStringLiteral("Bild auswählen"), Page);
    Btn->setObjectName(QStringLiteral("BtSelectImg"));
    connect(Btn, &QPushButton::clicked, this, [this] { SelectPicture(); });
    L->addWidget(Btn);
    Image = new QLabel(Page);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setMinimumHeight(60);
    Image->setScaledContents(true);
    Image->setFrameShape(QFrame::Box);
    L->addWidget(Image, 1);
    return Page;
}

QWidget *TFrmEditProps::BuildRTFPage()
{
    auto *Page = new QWidget;
    auto *L = new QVBoxLayout(Page);
    // The text of this label is more than display: BtGetDataClick stores it as the file name of
    // the element. Selecting a row in the list changes nothing until the assign button copies it
    // here.
    LRTFFile = new QLabel(Page);
    LRTFFile->setObjectName(QStringLiteral("LRTFFile"));
    LRTFFile->setWordWrap(true);
    L->addWidget(LRTFFile);
    BtRTFApply = new QPushButton(QStringLiteral("RTF-Vorlagendatei zuweisen"), Page);
    BtRTFApply->setObjectName(QStringLiteral("BtRTFApply"));
    connect(BtRTFApply, &QPushButton::clicked, this, [this] { RTFApply(); });
    L->addWidget(BtRTFApply);
    FLB = new QListWidget(Page);
    FLB->setObjectName(QStringLiteral("FLB"));
    L->addWidget(FLB, 1);
    BtRTFBear = new QPushButton(QStringLiteral("RTF-Vorlagendatei bearbeiten"), Page);
    BtRTFBear->setObjectName(QStringLiteral("BtRTFBear"));
    connect(BtRTFBear, &QPushButton::clicked, this, [this] { RTFEdit(); });
    L->addWidget(BtRTFBear);
    return Page;
}

void TFrmEditProps::Build()
{
    auto *Root = new QVBoxLayout(this);
    Root->setContentsMargins(4, 4, 4, 4);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // The order gives the pages their numbers and has to match the pg constants and PageCaptions.
    // This page is added without a scroll area because it wraps its own sheet in one inside the
    // tab.
    Notebook1->addWidget(BuildFormularPage());
    Notebook1->addWidget(Scrolled(BuildFeldPage()));
    Notebook1->addWidget(Scrolled(BuildDruckteilPage()));
    Notebook1->addWidget(Scrolled(BuildZeichnungPage()));
    // A placeholder that keeps the picture page at index 5 and the rich-text page at index 6.
    Notebook1->addWidget(new QWidget);
    Notebook1->addWidget(Scrolled(BuildBildPage()));
    Notebook1->addWidget(Scrolled(BuildRTFPage()));
    Notebook1->setMinimumHeight(372);
    Root->addWidget(Notebook1, 1);
    auto *Panel2 = new QHBoxLayout;
    CBAutoGet = new QCheckBox(QStringLiteral("Änderung automatisch übernehmen"), this);
    CBAutoGet->setObjectName(QStringLiteral("CBAutoGet"));
    CBAutoGet->setChecked(true);
    BtGetData = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtGetData->setObjectName(QStringLiteral("BtGetData"));
    BtGetData->setEnabled(false);
    // With automatic take-over the button is not needed and is disabled. F5 and the context menu
    // call BtGetDataClick directly and work in both states.
    connect(CBAutoGet, &QCheckBox::toggled, this, [this](bool On) { BtGetData->setEnabled(!On); });
    connect(BtGetData, &QPushButton::clicked, this, [this] { BtGetDataClick(); });
    Panel2->addWidget(CBAutoGet, 1);
    Panel2->addWidget(BtGetData);
    Root->addLayout(Panel2);
    auto *Tipps = new QGroupBox(QStringLiteral("Tipps und Hinweise"), this);
    Tipps->setObjectName(QStringLiteral("GroupBox11"));
    auto *TL = new QVBoxLayout(Tipps);
    MTipps = new QPlainTextEdit(Tipps);
    MTipps->setObjectName(QStringLiteral("MTipps"));
    MTipps->setReadOnly(true);
    MTipps->setPlainText(QStringLiteral("Hinweise: Die Seitengrösse ist auf DIN A4 eingerichtet. Um eine Druckvorlage zu "
                                        "öffnen, zu speichern oder unter einem anderen Namen zu speichern, drücken Sie "
                                        "bitte die rechte Maustaste oder verwenden das Ombrix-Hauptmenü."));
    // Fixes the height at about five text lines plus room for the border, so that the pages above
    // get the remaining space.
    MTipps->setFixedHeight(MTipps->fontMetrics().lineSpacing() * 5 + 14);
    TL->addWidget(MTipps);
    Root->addWidget(Tipps);
    // The action is added to the window itself and shows up nowhere; it exists so that F5 works
    // from any input of the window.
    auto *Take = new QAction(QStringLiteral("Werte übernehmen"), this);
    Take->setShortcut(QKeySequence(Qt::Key_F5));
    connect(Take, &QAction::triggered, this, [this] { BtGetDataClick(); });
    addAction(Take);
}

bool TFrmEditProps::eventFilter(QObject *Watched, QEvent *Event)
{
    // A right click on "Feldtyp:" writes the list of print fields for word processors.
    if (Watched == Label4 && Event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(Event)->button() == Qt::RightButton) {
        const TOB5ProgramControl *C = ProgramControl();
        if (TOB5RegistryInfo *I = C ? C->RegistryInfo() : nullptr)
            if (!WriteFieldList(I->GetAppDataFolder()))
                EventHandler()->AddEvent(QStringLiteral("Feldliste"),
                                         QStringLiteral("Die Datei \"Feldliste.txt\" konnte nicht geschrieben werden."), 3);
        // The press is consumed whether or not the list could be written, so the label never
        // handles it.
        return true;
    }
    return TRWForm::eventFilter(Watched, Event);
}

void TFrmEditProps::contextMenuEvent(QContextMenuEvent *Event)
{
    QMenu Menu(this);
    QAction *A = Menu.addAction(QStringLiteral("Werte übernehmen"));
    A->setShortcut(QKeySequence(Qt::Key_F5));
    // Opening the menu takes the values over as well.
    BtGetDataClick();
    // exec returns null when the menu is closed without a choice. The values have then been taken
    // over once, by the call above.
    if (Menu.exec(Event->globalPos()) == A)
        BtGetDataClick();
}

// ---------------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------------

TVTRRep *TFrmEditProps::Report() const
{
    // Asked for afresh on each use and not remembered, because the editor may hold another report
    // after a template is opened. A designer that is set must already have its DruckVlgEdit.
    return m_designer ? m_designer->DruckVlgEdit->Report() : nullptr;
}

int TFrmEditProps::PageIndex() const
{
    return Notebook1->currentIndex();
}

void TFrmEditProps::SelectControl(TComponent *Control)
{
    ShowControl(Control);
}

// An empty result means there is no text for this kind of band; ShowControl then leaves Memo1
// untouched.
QString TFrmEditProps::BandHelp(const TVTRCustomBand &B)
{
    switch (B.BandType()) {
    case rbTitle:
        return QStringLiteral("Dieses Druckteil nimmt die \"Titel\"-Daten des Ausdrucks auf. Beim Formulartyp \"Listen\" "
                              "werden hier z.B. die Empfängeranschrift untergebracht. Dieses Druckteil wird nur "
                              "einmal auf der ersten Seite gedruckt.");
    case rbPageHeader:
        return QStringLiteral("Dieses Druckteil stellt die sog. Kopfzeile dar. Es wird auf jeder gedruckten Seite ganz "
                              "oben plaziert.");
    case rbDetail:
        // Group headers and footers are detail bands too; DetailBandType tells them apart from the
        // band with the actual data.
        if (B.DetailBandType == rbGruppenHeader)
            return QStringLiteral("Dies ist die Überschrift der folgenden Datenauflistung.");
        if (B.DetailBandType == rbGruppenFooter)
            return QStringLiteral("Dies ist der Abschluss der Datenauflistung");
        return QStringLiteral("In diesem Druckteil werden sämtliche Datenfelder untergebracht, die ausgedruckt werden "
                              "sollen.");
    case rbPageFooter:
        return QStringLiteral("Dieses Druckteil stellt die sog. Fußzeile dar. Es wird auf jeder gedruckten Seite ganz "
                              "unten plaziert.");
    case rbSummary:
        return QStringLiteral("Dieses Druckteil nimmt die Datenfelder zur Summenanzeige von Listen auf.");
    case rbColumnHeader:
        return QStringLiteral("Dieses Druckteil ist der sogenannte Spaltenkopf, der bei Listen die Überschriften der "
                              "tabellarisch ausgegebenen Daten darstellt.");
    default:
        return {};
    }
}

void TFrmEditProps::ShowControl(TComponent *Control)
{
    m_control = Control;
    // Everything up to EndUpdate sets widgets from code. Without this lock the first signal would
    // write the page back while it still shows values of the previously selected object.
    BeginUpdate();
    // With nothing selected the pages and the take-over button disappear; none of the branches
    // below matches and the page index stays.
    Notebook1->setVisible(Control != nullptr);
    BtGetData->setVisible(Control != nullptr);
    if (auto *R = dynamic_cast<TVTRRep *>(Control)) {
        Notebook1->setCurrentIndex(pgFormular);
        const bool Listen = R->Options & ListenReport;
        const bool Summary = R->Bands.GetHasBand(TVTRRepBands::bSummary);
        const bool Gruppe = R->Bands.GetHasBand(TVTRRepBands::bGruppe);
        // A list with summary is type 3, a list with group 1, a plain list 2. Without the list
        // option a group gives 1 and anything else 0; a summary band alone does not count there.
        int Type = Listen ? (Summary ? 3 : Gruppe ? 1 : 2) : (Gruppe ? 1 : 0);
        CBFormular->setCurrentIndex(Type);
        // Remembered so that CBFormularChange can go back to it if the user refuses to delete the
        // summary part.
        m_shownFormType = CBFormular->currentText();
        BeschrMemo->setPlainText(R->Description.join(QLatin1Char('\n')));
        // The page stores tenths of a millimetre, the inputs show centimetres: 254 becomes 2.54
        // and is shown as "2,5".
        const auto Cm = [R](int I) { return OneDecimal(R->Page.NativeValue(I) / 100.0); };
        eLeft->setText(Cm(TVTRPage::dLeftMargin));
        eRight->setText(Cm(TVTRPage::dRightMargin));
        eTop->setText(Cm(TVTRPage::dTopMargin));
        eBottom->setText(Cm(TVTRPage::dBottomMargin));
        (R->Page.Orientation() == poLandscape ? RBQuer : RBHoch)->setChecked(true);
        SetFrameBoxes(RepFrame, R->Frame);
        SetPanelColor(PRepColor, VTRQColor(R->Frame.Color));
    } else if (auto *L = dynamic_cast<TVTRLabel *>(Control)) {
        Notebook1->setCurrentIndex(pgFeld);
        // A tag that is not in the field list is shown as row 0, the free text.
        int Index = 0;
        for (int I = 0; I < m_fields.size(); ++I)
            if (m_fields[I].second == L->Tag()) {
                Index = I;
                break;
            }
        CBDatenfeld->setCurrentIndex(Index);
        eText->setText(L->FuehrenderText());
        eFText->setText(L->FolgenderText());
        eEinheit->setText(L->Einheit());
        CBAlignToBand->setChecked(L->AlignToBand);
        CBDynaHigh->setChecked(L->AutoStretch);
        if (QAbstractButton *B = RGAlign->button(int(L->Alignment)))
            B->setChecked(true);
        // The row may be the same as for the label before, in which case no signal would come, and
        // signals are ignored here anyway. The direct call sets the enabled states; its AutoApply
        // does nothing during the update.
        UpdateFieldChoice(true);
        // The stored unit stays what the label has (the choice above may have emptied it).
        if (eEinheit->isEnabled())
            eEinheit->setText(L->Einheit());
        // The effective font is shown, which need not be one set on the label itself. The
        // alignment buttons must already be set, because ShowSampleFont reads them.
        m_sampleFont = L->EffectiveFont();
        ShowSampleFont();
        SetFrameBoxes(LabelFrame, L->Frame);
        SetPanelColor(PLabelColor, VTRQColor(L->Frame.Color));
    } else if (auto *B = dynamic_cast<TVTRCustomBand *>(Control)) {
        Label12->setVisible(false);
        CBBandListTyp->setVisible(false);
        const QString Help = BandHelp(*B);
        if (!Help.isEmpty())
            Memo1->setPlainText(Help);
        // Ordinary bands have no list type, so the combo box stays hidden for them; BtGetDataClick
        // later uses exactly this visibility as its sign.
        if (B->BandType() == rbDetail && B->DetailBandType != rbNoneDetail) {
            Label12->setVisible(true);
            CBBandListTyp->setVisible(true);
            // A stored number outside the list shows "kein Listentyp" instead of leaving the combo
            // box empty.
            CBBandListTyp->setCurrentIndex(B->GruppenTag >= 0 && B->GruppenTag < CBBandListTyp->count() ? B->GruppenTag : 0);
        }
        Notebook1->setCurrentIndex(pgDruckteil);
        SetFrameBoxes(BandFrame, B->Frame);
        SetPanelColor(PBandColor, VTRQColor(B->Frame.Color));
    } else if (auto *S = dynamic_cast<TVTRShape *>(Control)) {
        Notebook1->setCurrentIndex(pgZeichnung);
        if (QAbstractButton *Btn = RGShapeAlign->button(AlignIndex(*S)))
            Btn->setChecked(true);
        CBShapeType->setCurrentIndex(int(S->Shape));
        SetPanelColor(PShapeColor, VTRQColor(S->Pen.Color));
        eShapeLine->setValue(S->Pen.Width);
    } else if (auto *I = dynamic_cast<TVTRImage *>(Control)) {
        Notebook1->setCurrentIndex(pgBild);
        SetPanelColor(PImgColor, VTRQColor(I->Frame.Color));
        if (QAbstractButton *Btn = RGImgAlign->button(AlignIndex(*I)))
            Btn->setChecked(true);
        SetFrameBoxes(ImgFrame, I->Frame);
        CBAutoSize->setChecked(I->AutoSize);
        CBCenter->setChecked(I->Center);
        CBStretch->setChecked(I->Stretch);
        // Held beside the preview because BtGetDataClick hands it back to the element on every
        // take-over, also when just a tick box has changed.
        m_picture = I->Picture();
        Image->setPixmap(QPixmap::fromImage(m_picture.Image));
    } else if (auto *T = dynamic_cast<TVTRCustomRichText *>(Control)) {
        Notebook1->setCurrentIndex(pgRTF);
        // Of the stored path just the file name counts; the folder is always that of the
        // templates. This also makes the name comparable with the entries of the list.
        const QString Name = QFileInfo(T->GetFilename()).fileName();
        LRTFFile->setText(TemplateFolder() + Name);
        FillRtfList();
        const QList<QListWidgetItem *> Found = FLB->findItems(Name, Qt::MatchFixedString);
        if (!Found.isEmpty())
            FLB->setCurrentItem(Found.first());
    }
    // Comes after the branches, since the title depends on the page they have selected.
    UpdateCaption();
    EndUpdate();
}

// Clearing the list deletes its items and the selection, so callers have to select the wanted file
// again by its name.
void TFrmEditProps::FillRtfList()
{
    FLB->clear();
    const QDir Dir(TemplateFolder());
    for (const QString &F : Dir.entryList(QDir::Files, QDir::Name))
        if (F.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            FLB->addItem(F);
}

void TFrmEditProps::UpdateCaption()
{
    // The clamp keeps the index within the seven captions. An empty caption leaves a space at the
    // end, which trimmed removes.
    QString Caption = QStringLiteral("Eigenschaften ") + QString::fromUtf8(PageCaptions[std::clamp(PageIndex(), 0, 6)]);
    if (auto *L = dynamic_cast<TVTRLabel *>(m_control))
        Caption += QStringLiteral(" Id: ") + QString::number(L->Tag());
    setWindowTitle(Caption.trimmed());
}

// Adjusts the unit and following text to the chosen field. Initialising is true while a label is
// being shown; the unit from the caption must not replace the stored one then.
void TFrmEditProps::UpdateFieldChoice(bool Initialising)
{
    const int Index = CBDatenfeld->currentIndex();
    // Row 0, the free text, and -1, no selection, have neither unit nor following text.
    const bool Field = Index > 0;
    for (QWidget *W : {static_cast<QWidget *>(eFText), static_cast<QWidget *>(Label3),
                       static_cast<QWidget *>(eEinheit), static_cast<QWidget *>(LEinheit)})
        W->setEnabled(Field);
    if (!eEinheit->isEnabled())
        eEinheit->clear();
    // For a data field the unit follows the caption as long as the automatic box is ticked:
    // choosing "Höhe [cm]" puts "cm" into the input.
    if (!Initialising && eEinheit->isEnabled() && CBEinheitAutomatisch->isChecked())
        eEinheit->setText(Bracketed(CBDatenfeld->currentText()));
    MFeldbezeichner->setPlainText(CBDatenfeld->currentText());
    AutoApply();
    UpdateCaption();
}

void TFrmEditProps::ShowSampleFont()
{
    FeldFontBsp->setFont(VTRScreenFont(m_sampleFont, 100));
    FeldFontBsp->setAlignment(RGAlign->checkedId() == 1 ? Qt::AlignRight
                              : RGAlign->checkedId() == 2 ? Qt::AlignHCenter
                                                          : Qt::AlignLeft);
    // A font size may be negative; the sign is left out of the display.
    LFontname->setText(m_sampleFont.Name + QLatin1Char(' ') + QString::number(std::abs(m_sampleFont.Size())));
}

// ---------------------------------------------------------------------------------------------
// Taking the values over
// ---------------------------------------------------------------------------------------------

void TFrmEditProps::Changed()
{
    if (!IsUpdating())
        AutoApply();
}

void TFrmEditProps::AutoApply()
{
    // Stops both the signals raised while a page is filled and edits made with automatic take-over
    // switched off. The latter stay in the widgets until the user takes them over.
    if (IsUpdating() || !CBAutoGet->isChecked())
        return;
    ReportModified();
    BtGetDataClick();
}

// Silent during an update, so that merely showing an object does not mark the template as changed.
void TFrmEditProps::ReportModified()
{
    if (m_designer && !IsUpdating())
        TMainWindowChannel::SendTo(m_designer, OBMessage::PrivateRequest, 18);
}

// Unlike ReportModified this does not look at IsUpdating; callers send it after they have written
// something.
void TFrmEditProps::RequestRefresh()
{
    if (m_designer)
        TMainWindowChannel::SendTo(m_designer, OBMessage::PrivateRequest, 14);
}

QString TFrmEditProps::FormType() const
{
    return CBFormular->currentText();
}

void TFrmEditProps::BtGetDataClick()
{
    if (IsUpdating() || !m_control)
        return;
    // The report or element may have gone with a change of the template meanwhile.
    TVTRRep *Rep = Report();
    if (!Rep)
        return;
    // m_control is only compared here and not used, since it may point to an object that no longer
    // exists. It must be the report, one of its bands or one of its elements before anything below
    // touches it.
    bool Known = m_control == Rep;
    if (!Known)
        for (TVTRCustomBand *B : Rep->BandList())
            Known = Known || B == m_control;
    if (!Known)
        for (TVTRPrintable *E : VTRReportElements(*Rep))
            Known = Known || E == m_control;
    if (!Known)
        return;
    switch (PageIndex()) {
    case pgFormular: {
        auto *R = static_cast<TVTRRep *>(m_control);
        // Gives whole millimetres: "2,5" centimetres becomes 25. An unreadable text falls back to
        // the report, where 254 tenths also give 25.
        const auto Read = [R](QLineEdit *E, int Index) {
            const std::optional<double> V = ReadNumber(E->text());
            return V ? int(std::trunc(*V * 10.0)) : int(std::trunc(R->Page.NativeValue(Index) / 10.0));
        };
        const int L = Read(eLeft, TVTRPage::dLeftMargin), Ri = Read(eRight, TVTRPage::dRightMargin);
        const int T = Read(eTop, TVTRPage::dTopMargin), B = Read(eBottom, TVTRPage::dBottomMargin);
        const TPrinterOrientation O = RBQuer->isChecked() ? poLandscape : poPortrait;
        // Width and length as they will be in the chosen orientation.
        double PW = R->Page.NativeValue(TVTRPage::dWidth) / 10.0, PL = R->Page.NativeValue(TVTRPage::dLength) / 10.0;
        // Example for A4: 210 by 297 millimetres upright become 297 by 210, so left and right
        // margins are tested against 297 when landscape is chosen.
        if (O != R->Page.Orientation())
            std::swap(PW, PL);
        // Equality is refused as well: margins of 100 and 110 on a width of 210 would leave no
        // printable column. The break also skips the description, form type and frame further
        // down.
        if (L + Ri >= PW || T + B >= PL)
            break; // no room on the page: nothing of the page is written
        // Back from millimetres to the tenths of the page, 25 to 250. Margins therefore end up on
        // whole millimetres after a take-over.
        R->Page.SetNativeValue(TVTRPage::dLeftMargin, L * 10.0);
        R->Page.SetNativeValue(TVTRPage::dRightMargin, Ri * 10.0);
        R->Page.SetNativeValue(TVTRPage::dTopMargin, T * 10.0);
        R->Page.SetNativeValue(TVTRPage::dBottomMargin, B * 10.0);
        R->Description = BeschrMemo->toPlainText().split(QLatin1Char('\n'));
        // Splitting an empty text yields a list with one empty line, which would look like a
        // description; it is turned into an empty list.
        if (R->Description == QStringList{QString()})
            R->Description.clear();
        if (O != R->Page.Orientation())
            R->Page.SetOrientation(O);
        const QString Type = FormType();
        const auto Set = [R](int Index, bool On) { R->Bands.SetHasBand(Index, On); };
        // A form type is nothing but the list option plus three optional bands. Each branch sets
        // all four, so that nothing of the previous type remains and ShowControl finds the same
        // type again.
        if (Type == QLatin1String(FormTypes[0])) {
            R->Options &= ~ListenReport;
            Set(TVTRRepBands::bColumnHeader, false);
            Set(TVTRRepBands::bSummary, false);
            Set(TVTRRepBands::bGruppe, false);
        } else if (Type == QLatin1String(FormTypes[1])) {
            R->Options &= ~ListenReport;
            Set(TVTRRepBands::bColumnHeader, false);
            Set(TVTRRepBands::bSummary, false);
            Set(TVTRRepBands::bGruppe, true);
        } else if (Type == QLatin1String(FormTypes[2])) {
            // A list without a summary part: it reads back as "Liste".
            R->Options |= ListenReport;
            Set(TVTRRepBands::bColumnHeader, true);
            Set(TVTRRepBands::bSummary, false);
            Set(TVTRRepBands::bGruppe, false);
        } else {
            R->Options |= ListenReport;
            Set(TVTRRepBands::bColumnHeader, true);
            Set(TVTRRepBands::bSummary, true);
            Set(TVTRRepBands::bGruppe, false);
        }
        m_shownFormType = Type;
        TakeFrame(RepFrame, PRepColor, R->Frame);
        // Margins, orientation and the set of bands may all have changed, so the bands are laid
        // out anew before the designer is asked to refresh.
        R->LayoutBands();
        RequestRefresh();
        break;
    }
    case pgFeld: {
        auto *L = dynamic_cast<TVTRLabel *>(m_control);
        if (!L)
            break;
        const int Index = CBDatenfeld->currentIndex();
        // Without a selected row there is no entry in m_fields to read, so the label loses
        // caption, unit and tag.
        if (Index < 0) {
            L->SetEinheit(QString());
            L->SetCaption(QString());
            L->SetTag(0);
        } else {
            // The caption is derived from the field's id, not copied from the text of the combo
            // box.
            L->SetCaption(PrintFieldLabelCaption(m_fields[Index].second));
            L->SetTag(m_fields[Index].second);
            L->SetEinheit(eEinheit->text());
        }
        if (eText->text() != L->FuehrenderText() || eFText->text() != L->FolgenderText()) {
            L->SetFuehrenderText(eText->text());
            // The free text has no following text; a remainder from a previously chosen data field
            // is dropped before it can be stored.
            if (Index == 0)
                eFText->clear();
            L->SetFolgenderText(eFText->text());
        }
        // The sample font started as the label's effective font. From here on the label carries it
        // as its own, even if the user changed something else on the page.
        L->ParentFont = false;
        L->Font = m_sampleFont;
        TakeFrame(LabelFrame, PLabelColor, L->Frame);
        // checkedId is -1 if no button is checked; that counts as left-aligned.
        L->SetAlignment(TAlignment(std::max(0, RGAlign->checkedId())));
        L->SetAlignToBand(CBAlignToBand->isChecked());
        L->AutoStretch = CBDynaHigh->isChecked();
        // Must follow the assignments above, since the line breaks depend on text, font and the
        // multi-line setting.
        L->FormatLines();
        UpdateCaption();
        RequestRefresh();
        break;
    }
    case pgDruckteil: {
        auto *B = dynamic_cast<TVTRCustomBand *>(m_control);
        if (!B)
            break;
        TakeFrame(BandFrame, PBandColor, B->Frame);
        // isVisible is false for bands without a list type, whose GruppenTag must not be
        // overwritten with the row left over from another band. It is also false as long as the
        // window itself is not shown.
        if (CBBandListTyp->isVisible() && CBBandListTyp->currentIndex() >= 0)
            B->GruppenTag = CBBandListTyp->currentIndex();
        RequestRefresh();
        break;
    }
    case pgZeichnung: {
        auto *S = dynamic_cast<TVTRShape *>(m_control);
        if (!S)
            break;
        TakeAlign(*S, RGShapeAlign->checkedId());
        // Without a selected row, -1 becomes the first shape type instead of an invalid value.
        S->Shape = TVTRShapeType(std::max(0, CBShapeType->currentIndex()));
        S->Pen.Color = ToVTR(PanelColor(PShapeColor));
        S->Pen.Width = eShapeLine->value();
        RequestRefresh();
        break;
    }
    case pgBild: {
        auto *I = dynamic_cast<TVTRImage *>(m_control);
        if (!I)
            break;
        TakeAlign(*I, RGImgAlign->checkedId());
        if (I->AutoSize != CBAutoSize->isChecked())
            I->AutoSize = CBAutoSize->isChecked();
        if (I->Center != CBCenter->isChecked())
            I->Center = CBCenter->isChecked();
        if (I->Stretch != CBStretch->isChecked())
            I->Stretch = CBStretch->isChecked();
        TakeFrame(ImgFrame, PImgColor, I->Frame);
        I->SetPicture(m_picture);
        I->Transparent = true;
        RequestRefresh();
        break;
    }
    case pgRTF: {
        auto *T = dynamic_cast<TVTRCustomRichText *>(m_control);
        if (!T)
            break;
        // Stores the complete path from the label, that is the template folder plus the file name.
        T->SetFilename(LRTFFile->text());
        RequestRefresh();
        break;
    }
    default:
        break;
    }
    // Reached from every case, also from one left early by break, for example when the margins did
    // not fit.
    ReportModified();
}

void TFrmEditProps::CBFormularChange()
{
    if (IsUpdating())
        return;
    TVTRRep *R = dynamic_cast<TVTRRep *>(m_control);
    if (!R)
        return;
    const int Type = CBFormular->currentIndex();
    // The types 0 to 2 have no summary part, so an existing one has to go. The question comes only
    // if it holds elements; an empty part is removed without asking.
    if (Type <= 2) {
        TVTRCustomBand *Summary = R->Bands.GetBand(TVTRRepBands::bSummary);
        if (Summary && !VTRBandElements(*Summary).empty()) {
            const int Answer = AskQuestion(QString(), QStringLiteral("Durch das Entfernen des Summenteils werden alle "
                                                                     "darauf befindlichen Elemente gelöscht ! Weiter ?"));
            if (Answer != mrYes) {
                // "Nein" keeps the summary part and its elements: the form type stays as it was.
                BeginUpdate();
                CBFormular->setCurrentText(m_shownFormType);
                EndUpdate();
                return;
            }
        }
        R->Bands.SetHasBand(TVTRRepBands::bSummary, false);
    } else {
        R->Bands.SetHasBand(TVTRRepBands::bSummary, true);
    }
    RequestRefresh();
    // The chosen type is taken over whether or not automatic take-over is on.
    BtGetDataClick();
}

void TFrmEditProps::ValidateMargin(QLineEdit *E, int Index)
{
    TVTRRep *R = dynamic_cast<TVTRRep *>(m_control);
    if (!R)
        return;
    const std::optional<double> V = ReadNumber(E->text());
    const double Cm = V ? *V : R->Page.NativeValue(Index) / 100.0;
    // Cuts off instead of rounding, in line with BtGetDataClick: 2.57 gives 25.7, cut to 25, and
    // "2,5" is shown. An unreadable text is replaced by the margin the report has.
    E->setText(OneDecimal(std::trunc(Cm * 10.0) / 10.0));
}

// The visible page decides which panel is meant; pages without a colour return at once. With
// automatic take-over off, the new colour waits in the panel.
void TFrmEditProps::ChooseColor()
{
    QFrame *Panel = nullptr;
    switch (PageIndex()) {
    case pgFormular: Panel = PRepColor; break;
    case pgFeld: Panel = PLabelColor; break;
    case pgDruckteil: Panel = PBandColor; break;
    case pgZeichnung: Panel = PShapeColor; break;
    case pgBild: Panel = PImgColor; break;
    default: return;
    }
    QColor C = PanelColor(Panel);
    // The dialog starts with the present colour. A missing choice function is treated like a
    // cancelled dialog.
    if (!TFormEditFrm::ChooseColor || !TFormEditFrm::ChooseColor(this, C))
        return;
    SetPanelColor(Panel, C);
    AutoApply();
}

void TFrmEditProps::ChooseFont()
{
    // The dialog works on a copy, so cancelling leaves the sample font unchanged.
    TVTRFont F = m_sampleFont;
    if (!TFormEditFrm::ChooseFont || !TFormEditFrm::ChooseFont(this, F))
        return;
    m_sampleFont = F;
    ShowSampleFont();
    AutoApply();
}

void TFrmEditProps::AlignClicked()
{
    // Shared by the alignment groups of three pages. The sample text follows the group of the
    // field page; for the other two this repaints it unchanged.
    if (!IsUpdating())
        ShowSampleFont();
    AutoApply();
}

void TFrmEditProps::RTFApply()
{
    if (QListWidgetItem *I = FLB->currentItem()) {
        LRTFFile->setText(TemplateFolder() + I->text());
        Changed();
    }
    // The name is copied as text because FillRtfList deletes the item it comes from. Reading the
    // folder again brings in files added since the page was shown.
    const QString Keep = FLB->currentItem() ? FLB->currentItem()->text() : QString();
    FillRtfList();
    const QList<QListWidgetItem *> Found = FLB->findItems(Keep, Qt::MatchFixedString);
    if (!Found.isEmpty())
        FLB->setCurrentItem(Found.first());
}

void TFrmEditProps::RTFEdit()
{
    const QString Path = LRTFFile->text();
    // Only a rich-text template is handed to the program that opens such files: the label
    // could name anything else (a program among them).
    if (!Path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) || !QFileInfo(Path).isFile()) {
        EventHandler()->AddEvent(QStringLiteral("RTF-Element [") + Path + QStringLiteral("] bearbeiten"),
                                 QStringLiteral("Nur vorhandene RTF-Dateien (.rtf) werden zum Bearbeiten geöffnet."), 3);
        return;
    }
    const int R = TTools::RunShellExecute(this, QString(), Path, QString(), QString());
    // Follows the convention of the Windows ShellExecute call, where results above 32 mean success
    // and smaller ones are error numbers.
    if (R <= 32)
        EventHandler()->AddEvent(QStringLiteral("RTF-Element [") + Path + QStringLiteral("] bearbeiten"),
                                 QStringLiteral("Windows-Fehler %1").arg(R), 3);
}

void TFrmEditProps::SelectPicture()
{
    const QString File = ChoosePicture ? ChoosePicture(this) : QString();
    if (File.isEmpty())
        return;
    QFile F(File);
    TVTRPicture P;
    // The file is read into the local P. If opening, loading or the resulting image fails,
    // m_picture and the preview keep the previous picture.
    if (!F.open(QIODevice::ReadOnly) || !P.LoadFromData(F.readAll()) || P.Image.isNull()) {
        MessageboxWarning(QStringLiteral("Bild auswählen"),
                          QStringLiteral("Das Bild \"%1\" kann nicht geladen werden.").arg(QDir::toNativeSeparators(File)));
        return;
    }
    m_picture = P;
    Image->setPixmap(QPixmap::fromImage(P.Image));
    AutoApply();
}

void TFrmEditProps::PictureSettingChanged()
{
    if (IsUpdating())
        return;
    BeginUpdate();
    // Affects just the preview label here; the element gets the three settings through the
    // take-over below.
    Image->setScaledContents(CBStretch->isChecked());
    Image->setAlignment(CBCenter->isChecked() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    EndUpdate();
    // Has to come after EndUpdate, because AutoApply does nothing while an update is running.
    AutoApply();
}

// QSaveFile writes to a temporary file and replaces the old list on commit, so a failure leaves
// the previous file intact.
bool TFrmEditProps::WriteFieldList(const QString &Folder)
{
    QSaveFile F(QDir(Folder).filePath(QStringLiteral("Feldliste.txt")));
    if (!F.open(QIODevice::WriteOnly))
        return false;
    QString Text;
    for (const TPrintFieldListItem &I : GetFieldList(false)) {
        QString Caption = I.Caption;
        const QString Unit = Bracketed(Caption);
        const qsizetype A = Caption.indexOf(QLatin1Char('['));
        const qsizetype B = Caption.indexOf(QLatin1Char(']'), A + 1);
        // Cuts the unit out together with its brackets: "Höhe [cm]" loses four characters from
        // position 5 and becomes "Höhe " with the space kept.
        if (A >= 0 && B >= 0)
            Caption.remove(A, B - A + 1);
        // One line per field, separated by tabs. The field "Höhe [cm]" with id 12 would end in the
        // unit "cm" and the placeholder <%12%>.
        Text += Caption + QStringLiteral("\t\t???\t") + Unit + QStringLiteral("\t<%") + QString::number(I.Id)
                + QStringLiteral("%>\r\n");
    }
    F.write(Text.toUtf8());
    // commit also returns false if an earlier write failed, so the result of write needs no check
    // of its own.
    return F.commit();
}
