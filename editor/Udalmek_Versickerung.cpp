// The system editor's infiltration page and local-conditions sheet: building the controls,
// showing a system type, storing the page, the rain-data and catchment choices and the
// calculation run. The logic lives in TVersickerungPage and TVersickerungRun; this file moves
// values between them and the controls.
#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Udalmek_M153.h"

#include "Utanlage.h"
#include "uControlTools.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uMainRoutines.h"
#include "uMuldenRigolenV.h"
#include "uOB5Cls.h"
#include "uRDatenAuswahl.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uSchachtV.h"
#include "uSysTools.h"
#include "uVGraphForm.h"
#include "uVCLTools.h"
#include "uVersickerungItem.h"
#include "uVersickerungRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Returns the widget it was given with its own type, so creating, naming and assigning a control
// fit into one expression. The name is converted as Latin-1, so plain ASCII names are what it is
// meant for.
template <class W> W *Named(W *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

QCheckBox *Check(QWidget *Parent, const char *Name, const QString &Caption)
{
    return Named(new QCheckBox(Caption, Parent), Name);
}

// The width is capped at 110 pixels, so an edit in a stretching grid column stays narrow while its
// caption takes the space. Without a hint the tool tip is the empty string, and Qt then shows
// none.
QLineEdit *Edit(QWidget *Parent, const char *Name, const QString &Hint = QString())
{
    auto *e = Named(new QLineEdit(Parent), Name);
    e->setToolTip(Hint);
    e->setMaximumWidth(110);
    return e;
}

// The height cap is the font's line spacing times Lines plus 12 pixels for frame and margins: with
// a spacing of 16 and four lines it is 76. It is a maximum, not a fixed height, and a caller that
// wants the memo to fill its page lifts it again with QWIDGETSIZE_MAX. Tab moves on to the next
// control instead of being swallowed by the text.
QPlainTextEdit *Memo(QWidget *Parent, const char *Name, int Lines)
{
    auto *m = Named(new QPlainTextEdit(Parent), Name);
    m->setReadOnly(true);
    m->setTabChangesFocus(true);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setMaximumHeight(m->fontMetrics().lineSpacing() * Lines + 12);
    return m;
}

// The tool tip repeats the caption without its mnemonic mark, so "Aus&wahl..." is shown as
// "Auswahl...". A doubled ampersand would vanish from the tip altogether, since each one is
// removed.
QToolButton *ToolBtn(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = Named(new QToolButton(Parent), Name);
    b->setText(Caption);
    b->setToolTip(QString(Caption).remove(QLatin1Char('&')));
    return b;
}

QLabel *Text(QWidget *Parent, const QString &Caption)
{
    auto *l = new QLabel(Caption, Parent);
    l->setWordWrap(true);
    return l;
}

// An unchanged text is not written again, because QLineEdit::setText moves the cursor to the end
// and drops the undo history. VersSyncFromPage writes the edits after each option change, so the
// user would otherwise lose the place in a field whose value did not change.
void SetText(QLineEdit *E, const QString &T)
{
    if (E->text() != T)
        E->setText(T);
}

// Radio buttons are passed here with true for the chosen one. In an exclusive group Qt unchecks
// the others itself, and it refuses to uncheck the checked button directly, so choosing by passing
// false does not work.
void SetChecked(QAbstractButton *B, bool V)
{
    if (B->isChecked() != V)
        B->setChecked(V);
}

// An empty text and a text the list does not hold both end at index -1, that is, no selection;
// findText returns -1 when nothing matches. The match is exact and case-sensitive. VersSyncToPage
// writes an empty name for index -1, so "nothing chosen" survives the way to the page data and
// back.
void SelectByText(QComboBox *Box, const QString &Text)
{
    Box->setCurrentIndex(Text.isEmpty() ? -1 : Box->findText(Text));
}

// The option pages in the order of the notebook; page index = type code (type 6 uses "DG").
const char *const OptionPages[] = {"FV", "MV", "RV", "RR", "SV", "PS", "DR", "GD", "ED",
                                   "MR", "VB", "RRR", "DK", "DT", "DG", "MS", "BS"};
} // namespace

// ------------------------------------------------------------------------------------------
// Building

void TAnlageBear::BuildVersickerungPages()
{
    // Has to come first: the methods below reach the controls and the page data through m_vers,
    // and the handlers connected further down keep a pointer to its Page member. Replacing m_vers
    // after that would leave those handlers with a dangling pointer.
    m_vers = std::make_unique<TVersickerungUi>(m_projekt.get());
    TVersickerungUi &u = *m_vers;
    // In a debug run the two labels beside the type list and the choice of calculation kind on
    // page DT become visible. They are built in either case, so the code that fills or reads them
    // needs no check.
    const bool debug = IsDebugRun();

    // ---- infiltration page
    // The sheet is a notebook: the design shown, and the list of the project's designs.
    auto *outer = new QVBoxLayout(Pages[pgVersickerung]);
    outer->setContentsMargins(0, 0, 0, 0);
    u.NBVersHaupt = Named(new QTabWidget(Pages[pgVersickerung]), "NBVersHaupt");
    outer->addWidget(u.NBVersHaupt);
    // Built without a parent on purpose of ownership: addTab puts the page under the notebook,
    // which deletes it later. The option pages below get their owner in the same way from
    // addWidget of the stack.
    QWidget *page = Named(new QWidget, "PArtVersickerung");
    u.NBVersHaupt->addTab(page, QStringLiteral("Art der Versickerung"));
    auto *grid = new QGridLayout(page);
    u.Anlapara = Named(new QGroupBox(QStringLiteral("Anlagenabhängige Parameter:"), page), "Anlapara");
    auto *al = new QVBoxLayout(u.Anlapara);
    u.CBAnlage = Named(new QComboBox(u.Anlapara), "CBAnlage");
    u.CBAnlage->setToolTip(QStringLiteral("Wählen Sie den gewünschten Versickerungstyp aus"));
    u.Label67 = Named(new QLabel(u.Anlapara), "Label67");
    u.Label68 = Named(new QLabel(u.Anlapara), "Label68");
    auto *typRow = new QHBoxLayout;
    typRow->addWidget(u.CBAnlage, 1);
    typRow->addWidget(u.Label67);
    typRow->addWidget(u.Label68);
    u.Label67->setVisible(debug);
    u.Label68->setVisible(debug);
    al->addLayout(typRow);
    u.APGrid = Named(new QTableWidget(ParamGridRows, 2, u.Anlapara), "APGrid");
    u.APGrid->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Wert")});
    u.APGrid->verticalHeader()->hide();
    u.APGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    u.APGrid->setColumnWidth(1, 90);
    u.APGrid->verticalHeader()->setDefaultSectionSize(u.APGrid->fontMetrics().height() + 6);
    u.APGrid->setMinimumWidth(340);
    u.APGrid->setWordWrap(true);
    // Each cell gets its item here, because VersSyncToPage, VersSyncFromPage and VersGridEdited
    // use item(row, column) without a null check. Grid rows count from 0 and the page's arrays
    // from 1, so grid row r belongs to Cells[r + 1], Captions[r + 1] and Codes[r + 1].
    for (int r = 0; r < ParamGridRows; ++r) {
        auto *cap = new QTableWidgetItem;
        // Enabled as its only flag makes the caption cell neither editable nor selectable. The
        // value cell keeps the default flags and can be edited.
        cap->setFlags(Qt::ItemIsEnabled);
        u.APGrid->setItem(r, 0, cap);
        auto *val = new QTableWidgetItem;
        val->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        u.APGrid->setItem(r, 1, val);
    }
    al->addWidget(u.APGrid, 1);
    grid->addWidget(u.Anlapara, 0, 0);

    u.GBVersBesonderheiten = Named(new QGroupBox(QStringLiteral("Besonderheiten der gewählten Versickerungsanlage:"), page),
                                   "GBVersBesonderheiten");
    auto *bl = new QVBoxLayout(u.GBVersBesonderheiten);
    u.NBAP = Named(new QStackedWidget(u.GBVersBesonderheiten), "NBAP");
    // The array length, the loop bound and the length of OptionPages must agree, and the blocks
    // below address a page by its type code. Codes 6, 11 and 12 get an empty page here. For viCI
    // the type switch shows page 14 in place of the page with its own number.
    std::array<QWidget *, 17> op{};
    for (int i = 0; i < 17; ++i) {
        op[size_t(i)] = new QWidget;
        op[size_t(i)]->setObjectName(QString::fromLatin1(OptionPages[i]));
        u.NBAP->addWidget(op[size_t(i)]);
    }
    auto vbox = [](QWidget *W) {
        auto *l = new QVBoxLayout(W);
        l->setContentsMargins(0, 0, 0, 0);
        return l;
    };
    {   // FV
        auto *l = vbox(op[0]);
        l->addWidget(Text(op[0], QStringLiteral("Gesonderte Parameter der Flächenversickerung:")));
        u.CBFVASVorhanden = Check(op[0], "CBFVASVorhanden", QStringLiteral("Prüfung  einer vorgegebenen Versickerungsfläche"));
        l->addWidget(u.CBFVASVorhanden);
        l->addWidget(Text(op[0], QStringLiteral("anstatt Bemessung der notwendigen Versickerungsfläche")));
        l->addStretch();
    }
    {   // MV
        auto *l = vbox(op[1]);
        u.CBMVAlternativ = Check(op[1], "CBMVAlternativ", QStringLiteral("Ermittlung der Versickerungsfläche"));
        l->addWidget(u.CBMVAlternativ);
        l->addWidget(Text(op[1], QStringLiteral("anhand vorgegebener Muldentiefe")));
        l->addStretch();
    }
    {   // RV
        auto *l = vbox(op[2]);
        u.CBRV_RVHoehe = Check(op[2], "CBRV_RVHoehe", QStringLiteral("Rigolenlänge vorgeben und Höhe statt Länge berechnen"));
        l->addWidget(u.CBRV_RVHoehe);
        l->addStretch();
    }
    {   // RR
        auto *l = vbox(op[3]);
        auto *g = Named(new QGroupBox(QStringLiteral("Form des Rohrquerschnitts:"), op[3]), "RGRRQuerschnittsform");
        auto *gl = new QVBoxLayout(g);
        u.RGRRQuerschnittsform[0] = new QRadioButton(QStringLiteral("&Kreisrundes Rohr"), g);
        u.RGRRQuerschnittsform[1] = new QRadioButton(QStringLiteral("&Sonstige Bauform mit defin. Querschnitt"), g);
        gl->addWidget(u.RGRRQuerschnittsform[0]);
        gl->addWidget(u.RGRRQuerschnittsform[1]);
        // Set before the handlers are connected, so this default does not run VersOptionChanged
        // while the sheet is still half built. The other defaults set in this function rely on the
        // same order.
        u.RGRRQuerschnittsform[0]->setChecked(true);
        l->addWidget(g);
        u.CBRR_RVHoehe = Check(op[3], "CBRR_RVHoehe", QStringLiteral("Rigolenlänge vorgeben und Höhe statt Länge berechnen"));
        l->addWidget(u.CBRR_RVHoehe);
        l->addStretch();
    }
    {   // SV
        auto *l = vbox(op[4]);
        u.CBSchachtTypB = Named(new QComboBox(op[4]), "CBSchachtTypB");
        u.CBSchachtTypB->addItems({QStringLiteral("Schachttyp A - Versickerung über Seiten- und Sohlfläche"),
                                   QStringLiteral("Schachttyp B - Versickerung über Sohlfläche")});
        l->addWidget(u.CBSchachtTypB);
        u.SVPanel = Named(new QWidget(op[4]), "SVPanel");
        auto *sl = new QGridLayout(u.SVPanel);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->addWidget(Text(u.SVPanel, QStringLiteral("Gesonderte Parameter der Filterschicht:")), 0, 0, 1, 3);
        u.EkfSVFilterschicht = Edit(u.SVPanel, "EkfSVFilterschicht");
        sl->addWidget(new QLabel(QStringLiteral("kf [m/s]:"), u.SVPanel), 1, 0);
        sl->addWidget(u.EkfSVFilterschicht, 1, 1);
        // This list exists before the sheet is built and is only moved into the panel. Qt hides a
        // widget when its parent changes, so without the show() call it would stay invisible even
        // with the page open. The soil and roughness lists further down are moved in the same way.
        CBKiesFilterschicht->setParent(u.SVPanel);
        CBKiesFilterschicht->show();
        sl->addWidget(CBKiesFilterschicht, 1, 2);
        l->addWidget(u.SVPanel);
        u.SVPanelGWA = Named(new QWidget(op[4]), "SVPanelGWA");
        auto *gl = new QGridLayout(u.SVPanelGWA);
        gl->setContentsMargins(0, 0, 0, 0);
        u.LSVHGW = Named(new QLabel(QStringLiteral("Vorhandene Grundwassertiefe ab Flurebene:"), u.SVPanelGWA), "LSVHGW");
        u.eSVHGW = Edit(u.SVPanelGWA, "eSVHGW", QStringLiteral("Grundwasserabstand ab Flurebene"));
        gl->addWidget(u.LSVHGW, 0, 0);
        gl->addWidget(u.eSVHGW, 0, 1);
        gl->addWidget(new QLabel(QStringLiteral("m"), u.SVPanelGWA), 0, 2);
        u.RBGWT2SVAlternativGW = Check(u.SVPanelGWA, "RBGWT2SVAlternativGW",
                                       QStringLiteral("Alternative Berechnung mit Vorgabe einer Grundwassertiefe"));
        u.RBGWT1SohleGW = Check(u.SVPanelGWA, "RBGWT1SohleGW",
                                QStringLiteral("Abstand Schachtsohle Grundwasser nicht berücksichtigen"));
        gl->addWidget(u.RBGWT2SVAlternativGW, 1, 0, 1, 3);
        gl->addWidget(u.RBGWT1SohleGW, 2, 0, 1, 3);
        l->addWidget(u.SVPanelGWA);
        l->addStretch();
    }
    {   // PS
        auto *l = vbox(op[5]);
        u.MPSText = Memo(op[5], "MPSText", 7);
        // Lifts the height cap that Memo has just set, so the text can use the whole page; the
        // number of lines passed above then no longer limits it.
        u.MPSText->setMaximumHeight(QWIDGETSIZE_MAX);
        l->addWidget(u.MPSText);
    }
    {   // GD
        auto *l = vbox(op[7]);
        l->addWidget(Text(op[7], QStringLiteral("Die Substrat-Wasserrückhaltekapazität entnehmen Sie bitte den "
                                                "Produktbeschreibungen der Substrat-Anbieter.")));
        l->addStretch();
    }
    {   // ED
        auto *l = vbox(op[8]);
        auto *g = Named(new QGroupBox(QStringLiteral("Art/Bauform des Regenrückhaltespeichers:"), op[8]), "CBEDRSArt");
        auto *gl = new QVBoxLayout(g);
        const QStringList forms{QStringLiteral("&Einstaudach (offen)"),
                                QStringLiteral("&Rechteckspeicher (offen oder geschlossen)"),
                                QStringLiteral("&Kreisrunder Speicher (geschlossen)"),
                                QStringLiteral("&Sonstiger Speicher mit Grundfläche (offen o. geschlossen)"),
                                QStringLiteral("&Beliebig (nur Volumenberechnung, geschlossen)"),
                                QStringLiteral("Regenrückhaltespeicher nach DIN1986, Gleichung 20"),
                                QStringLiteral("Regenrückhaltespeicher nach DWA-&A117, Gleichung 2")};
        // The button's position is the stored storage form: VersSyncToPage writes the index of the
        // checked button to EDRSArt, and VersSyncFromPage checks the button with that index.
        // Moving or inserting a caption would therefore change the meaning of stored designs.
        for (int i = 0; i < 7; ++i) {
            u.CBEDRSArt[size_t(i)] = new QRadioButton(forms[i], g);
            gl->addWidget(u.CBEDRSArt[size_t(i)]);
        }
        u.CBEDRSArt[2]->setChecked(true);
        l->addWidget(g);
        u.CBEDTyp = Named(new QComboBox(op[8]), "CBEDTyp");
        u.CBEDTyp->addItems({QStringLiteral("stehend / Schacht"), QStringLiteral("liegend / Rohr")});
        l->addWidget(u.CBEDTyp);
        u.CBEDUseAs = Check(op[8], "CBEDUseAs", QStringLiteral("Grundfläche als wirksame Auffangfläche berücksichtigen"));
        l->addWidget(u.CBEDUseAs);
        l->addStretch();
    }
    {   // MR
        auto *l = vbox(op[9]);
        auto *row = new QHBoxLayout;
        row->addWidget(Text(op[9], QStringLiteral("Für die Rigolenversickerung können gesonderte Niederschlags-"
                                                  "daten, Wiederkehrzeiten und kf-Beiwerte herangezogen werden.")),
                       1);
        u.SpeedButton3 = ToolBtn(op[9], "SpeedButton3", QStringLiteral("Auswahl..."));
        row->addWidget(u.SpeedButton3);
        l->addLayout(row);
        u.CBMRAlternativ = Check(op[9], "CBMRAlternativ",
                                 QStringLiteral("Ermittlung der Versickerungsfläche anhand vorgegebener Muldentiefe"));
        l->addWidget(u.CBMRAlternativ);
        auto *zrow = new QHBoxLayout;
        // The box has no caption because QCheckBox does not wrap its text. The long explanation
        // stands in the word-wrapped Label79 beside it, and both are enabled and disabled together
        // in VersSyncFromPage.
        u.CBzAnhandAAsVorgabe = Check(op[9], "CBzAnhandAAsVorgabe", QString());
        u.Label79 = Named(Text(op[9], QStringLiteral("Ermittlung der Muldentiefe anhand der verfügbaren "
                                                     "Mulden-Versickerungsfläche [As,m²] anstatt errechneter "
                                                     "erforderlicher Muldenfläche (A.11)")),
                          "Label79");
        zrow->addWidget(u.CBzAnhandAAsVorgabe);
        zrow->addWidget(u.Label79, 1);
        l->addLayout(zrow);
        u.CBMRVBauform = Check(op[9], "CBMRVBauform", QStringLiteral("Bemessung als Rohr-Rigole, mit bestimmter Bauform:"));
        l->addWidget(u.CBMRVBauform);
        auto *rrow = new QHBoxLayout;
        // These two buttons exclude each other because they share the page as parent and no other
        // radio button sits directly on it. A further radio button placed on this page without a
        // group box of its own would join the same choice.
        u.RBMRVKreisrund = Named(new QRadioButton(QStringLiteral("&Kreisrundes Rohr"), op[9]), "RBMRVKreisrund");
        u.RBMRVSonstig = Named(new QRadioButton(QStringLiteral("&Sonstige Bauform mit definiertem Querschnitt"), op[9]),
                               "RBMRVSonstig");
        u.RBMRVKreisrund->setChecked(true);
        rrow->addSpacing(20);
        rrow->addWidget(u.RBMRVKreisrund);
        rrow->addWidget(u.RBMRVSonstig);
        rrow->addStretch();
        l->addLayout(rrow);
        u.CBMRV_RVHoehe = Check(op[9], "CBMRV_RVHoehe", QStringLiteral("Rigolenlänge vorgeben und Höhe statt Länge berechnen"));
        l->addWidget(u.CBMRV_RVHoehe);
        l->addStretch();
    }
    {   // VB
        auto *l = vbox(op[10]);
        l->addWidget(Memo(op[10], "MVBMemo", 4));
    }
    {   // DT
        auto *l = vbox(op[13]);
        u.MDTText = Memo(op[13], "MDTText", 9);
        u.MDTText->setMaximumHeight(QWIDGETSIZE_MAX);
        l->addWidget(u.MDTText, 1);
        u.Panel16 = Named(new QWidget(op[13]), "Panel16");
        auto *pl = new QHBoxLayout(u.Panel16);
        pl->setContentsMargins(0, 0, 0, 0);
        u.CBDTBerechTyp = Named(new QComboBox(u.Panel16), "CBDTBerechTyp");
        u.CBDTBerechTyp->addItems({QStringLiteral("Volumenabhängige Berechnung"),
                                   QStringLiteral("Rigolenlängenabhängige Berechnung")});
        pl->addWidget(u.CBDTBerechTyp);
        u.Panel16->setVisible(debug);
        l->addWidget(u.Panel16);
        u.CBDTKiesbett = Check(op[13], "CBDTKiesbett", QStringLiteral("Unter Berücksichtigung eines umgebenden Kiesbetts"));
        l->addWidget(u.CBDTKiesbett);
    }
    {   // DG
        auto *l = new QGridLayout(op[14]);
        l->setContentsMargins(0, 0, 0, 0);
        u.CBDGindabmess = Named(new QComboBox(op[14]), "CBDGindabmess");
        u.CBDGindabmess->addItem(QStringLiteral("- Standard -"));
        l->addWidget(u.CBDGindabmess, 0, 0, 1, 3);
        u.eDGTanklaenge = Edit(op[14], "eDGTanklaenge", QStringLiteral("Tankbreite"));
        u.eDGTankbreite = Edit(op[14], "eDGTankbreite");
        u.eDGTankhoehe = Edit(op[14], "eDGTankhoehe");
        u.eDGs_bauelement = Edit(op[14], "eDGs_bauelement");
        u.Label88 = Named(Text(op[14], QStringLiteral("...Tanklänge:")), "Label88");
        u.Label9 = Named(Text(op[14], QStringLiteral("...Länge:")), "Label9");
        u.Label89 = Named(Text(op[14], QStringLiteral("...Breite:")), "Label89");
        u.Label90 = Named(Text(op[14], QStringLiteral("...Höhe:")), "Label90");
        u.Label91 = Named(Text(op[14], QStringLiteral("...Porenanteil (Speicherkoeffizient) in Prozent:")), "Label91");
        const QStringList units{QStringLiteral("m"), QStringLiteral("m"), QStringLiteral("m"), QStringLiteral("%")};
        QLineEdit *edits[] = {u.eDGTanklaenge, u.eDGTankbreite, u.eDGTankhoehe, u.eDGs_bauelement};
        QLabel *labels[] = {u.Label88, u.Label89, u.Label90, u.Label91};
        // Label9 and Label88 occupy the same grid cell, row 1 and column 0, because the loop below
        // also starts at row 1. They are alternatives for the caption of the first edit; shown
        // together they would overlap.
        l->addWidget(u.Label9, 1, 0);
        // The three arrays run in step and index i fills grid row i + 1. For i = 3 that is
        // Label91, the edit eDGs_bauelement and the unit "%" in row 4. Row 5 is left for the memo.
        for (int i = 0; i < 4; ++i) {
            l->addWidget(labels[i], i + 1, 0);
            l->addWidget(edits[i], i + 1, 1);
            l->addWidget(new QLabel(units[i], op[14]), i + 1, 2);
        }
        u.DGMemo = Memo(op[14], "DGMemo", 2);
        l->addWidget(u.DGMemo, 5, 0, 1, 3);
        l->setColumnStretch(0, 1);
        l->setRowStretch(6, 1);
    }
    // Builds the two roughness pages from one pattern. Kind and E are references to the pointers
    // in m_vers, so the controls created inside become reachable for the rest of the class. The
    // order of Kinds matters, since the list index 0 or 1 is the value stored for the page.
    auto roughness = [&](QWidget *P, QComboBox *&Kind, const char *KindName, const QStringList &Kinds, QLineEdit *&E,
                         const char *EName, TExtComboBox *Box) {
        auto *l = new QGridLayout(P);
        l->setContentsMargins(0, 0, 0, 0);
        Kind = Named(new QComboBox(P), KindName);
        Kind->addItems(Kinds);
        l->addWidget(Kind, 0, 0, 1, 2);
        E = Edit(P, EName, QStringLiteral("Rauheit nach Strickler"));
        l->addWidget(new QLabel(QStringLiteral("Rauheit nach Strickler [(m^1/3)/s]:"), P), 1, 0);
        l->addWidget(E, 1, 1);
        Box->setParent(P);
        Box->show();
        l->addWidget(new QLabel(QStringLiteral("oder vordef. Beiwerte:"), P), 2, 0);
        l->addWidget(Box, 2, 1);
        l->setRowStretch(3, 1);
    };
    roughness(op[15], u.CBMSAlsStrassenmulde, "CBMSAlsStrassenmulde",
              {QStringLiteral("Berechnung als Muldenrinne"), QStringLiteral("Berechnung als Strassenmulde")},
              u.eRauheitMS, "eRauheitMS", CBRauheitMS);
    roughness(op[16], u.CBMSSpitzrinne, "CBMSSpitzrinne",
              {QStringLiteral("Berechnung als Bordrinne"), QStringLiteral("Berechnung als Spitzrinne")}, u.eRauheitBS,
              "eRauheitBS", CBRauheitBS);
    bl->addWidget(u.NBAP, 1);

    // Throttle outflow.
    auto *dl = new QHBoxLayout;
    u.LDrAbfluss2 = Named(new QLabel(QStringLiteral("Mit Drosselabfluss:"), u.GBVersBesonderheiten), "LDrAbfluss2");
    // This box and the label before it stand in the same row but are never shown together:
    // VersSyncFromPage shows the box for viMR and the label for the other types, and neither when
    // the type has no throttle.
    u.CBMRUeberlauf = Check(u.GBVersBesonderheiten, "CBMRUeberlauf", QStringLiteral("Mit Überlauf und Drosselabfluss:"));
    u.eMRVQDR = Edit(u.GBVersBesonderheiten, "eMRVQDR", QStringLiteral("Nicht bei Verwendung der Reinholdschen Regenspende"));
    u.CBMRVQDR = Named(new QComboBox(u.GBVersBesonderheiten), "CBMRVQDR");
    // The list index is stored as QdrUnit: 0 for l/s, 1 for l/s*ha and 2 for m³/s. The order must
    // stay as it is, and a new unit also needs the upper limit 2 in VersSyncFromPage raised.
    u.CBMRVQDR->addItems({QStringLiteral("l/s"), QStringLiteral("l/s*ha"), QStringLiteral("m³/s")});
    u.LMRVDRAbflVisible = Named(new QLabel(QStringLiteral("l/s"), u.GBVersBesonderheiten), "LMRVDRAbflVisible");
    dl->addWidget(u.LDrAbfluss2);
    dl->addWidget(u.CBMRUeberlauf);
    dl->addWidget(u.eMRVQDR);
    dl->addWidget(u.CBMRVQDR);
    dl->addWidget(u.LMRVDRAbflVisible);
    dl->addStretch();
    bl->addLayout(dl);

    // Factors.
    u.PFaktoren = Named(new QWidget(u.GBVersBesonderheiten), "PFaktoren");
    auto *fl = new QHBoxLayout(u.PFaktoren);
    fl->setContentsMargins(0, 0, 0, 0);
    // The two labels and their edits exist already and are taken over into this panel. No show()
    // follows, because VersSyncFromPage sets the visibility of each pair from ZuschlagShown and
    // AbminderungShown when a type is displayed.
    Label49->setParent(u.PFaktoren);
    Label49->setText(QStringLiteral("Zuschlagsfaktor:"));
    Label77->setParent(u.PFaktoren);
    Label77->setText(QStringLiteral("Abminderungsfaktor:"));
    eVsZF->setParent(u.PFaktoren);
    eVsAF->setParent(u.PFaktoren);
    eVsZF->setMaximumWidth(70);
    eVsAF->setMaximumWidth(70);
    u.SpeedButton4 = ToolBtn(u.PFaktoren, "SpeedButton4", QStringLiteral("Vorgabewerte..."));
    for (QWidget *w : std::initializer_list<QWidget *>{Label49, eVsZF, Label77, eVsAF})
        fl->addWidget(w);
    fl->addStretch();
    fl->addWidget(u.SpeedButton4);
    bl->addWidget(u.PFaktoren);
    grid->addWidget(u.GBVersBesonderheiten, 0, 1);

    u.Respara = Named(new QGroupBox(QStringLiteral("Berechnungsergebnisse:"), page), "Respara");
    auto *rl = new QVBoxLayout(u.Respara);
    u.LVVersickerung = Named(new QTreeWidget(u.Respara), "LVVersickerung");
    u.LVVersickerung->setColumnCount(2);
    u.LVVersickerung->setHeaderHidden(true);
    u.LVVersickerung->setRootIsDecorated(false);
    u.LVVersickerung->setColumnWidth(0, 420);
    u.LVVersickerung->setColumnWidth(1, 160);
    u.LVVersickerung->setSelectionBehavior(QAbstractItemView::SelectRows);
    u.LVVersickerung->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rl->addWidget(u.LVVersickerung, 1);
    auto *runRow = new QHBoxLayout;
    u.LVersStatus = Named(new QLabel(u.Respara), "LVersStatus");
    u.BtVersAbbrechen = Named(new QPushButton(QStringLiteral("Berechnung abbrechen"), u.Respara), "BtVersAbbrechen");
    // Stays disabled outside a run. CalculateVersickerung enables it at the start and disables it
    // at the end, so CancelRequested is set by a click while there is something to stop.
    u.BtVersAbbrechen->setEnabled(false);
    runRow->addWidget(u.LVersStatus, 1);
    runRow->addWidget(u.BtVersAbbrechen);
    rl->addLayout(runRow);
    grid->addWidget(u.Respara, 1, 0);
    u.GroupBox8 = Named(new QGroupBox(QStringLiteral("Schaubild."), page), "GroupBox8");
    grid->addWidget(u.GroupBox8, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 1);

    // ---- local-conditions sheet
    QWidget *ort = Pages[pgOertlich];
    auto *og = new QGridLayout(ort);
    u.GBUntergrund = Named(new QGroupBox(QStringLiteral("Eigenschaften des versickerungsfähigen Untergrundes:"), ort),
                           "GBUntergrund");
    auto *ul = new QGridLayout(u.GBUntergrund);
    u.Label31 = Named(Text(u.GBUntergrund, QString()), "Label31");
    u.EVsKf = Edit(u.GBUntergrund, "EVsKf", QStringLiteral("Durchlässigkeitsbeiwert der gesättigten Bodenzone."));
    CBKies->setParent(u.GBUntergrund);
    CBKies->setToolTip(QStringLiteral("Auswahl verschiedener Bodenarten mit hinterlegtem kf-Wert"));
    CBKies->show();
    ul->addWidget(u.Label31, 0, 0);
    ul->addWidget(u.EVsKf, 0, 1);
    ul->addWidget(new QLabel(QStringLiteral("oder Boden-Art:"), u.GBUntergrund), 1, 0);
    ul->addWidget(CBKies, 1, 1);
    u.PkfSeitenflaechen = Named(new QWidget(u.GBUntergrund), "PkfSeitenflaechen");
    auto *sl = new QGridLayout(u.PkfSeitenflaechen);
    sl->setContentsMargins(0, 0, 0, 0);
    u.Label54 = Named(Text(u.PkfSeitenflaechen, QString()), "Label54");
    u.ekfSeitenflaechen = Edit(u.PkfSeitenflaechen, "ekfSeitenflaechen", QStringLiteral("Durchlässigkeitsbeiwert der Seitenflächen."));
    CBkfSeitenflaechen->setParent(u.PkfSeitenflaechen);
    CBkfSeitenflaechen->show();
    sl->addWidget(u.Label54, 0, 0);
    sl->addWidget(u.ekfSeitenflaechen, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("oder Boden-Art:"), u.PkfSeitenflaechen), 1, 0);
    sl->addWidget(CBkfSeitenflaechen, 1, 1);
    ul->addWidget(u.PkfSeitenflaechen, 2, 0, 1, 2);
    // Page 0 is empty and page 1 holds the trench's own kf value. VersSyncFromPage picks page 1
    // when KfPage is "MR" and page 0 for any other text, so the order of the two addWidget calls
    // below must stay.
    u.NBKF = Named(new QStackedWidget(u.GBUntergrund), "NBKF");
    auto *leer = new QWidget;
    leer->setObjectName(QStringLiteral("LEER"));
    auto *mr = new QWidget;
    mr->setObjectName(QStringLiteral("MR"));
    auto *ml = new QGridLayout(mr);
    ml->setContentsMargins(0, 0, 0, 0);
    u.Label40 = Named(Text(mr, QString()), "Label40");
    u.EVskfRigole = Edit(mr, "EVskfRigole", QStringLiteral("Durchlässigkeitsbeiwert des Untergrunds."));
    CBKiesRigole->setParent(mr);
    CBKiesRigole->show();
    // The warning texts are fixed here; whether they are seen is decided by VersKfEdited, which
    // compares the kf values as they are typed.
    u.MkfsWarnung = Memo(mr, "MkfsWarnung", 3);
    u.MkfsWarnung->setPlainText(QStringLiteral("kf-Beiwert der Rigolen-Seitenfläche ist höher als der kf-Beiwert des "
                                               "darüberliegenden Muldenbetts. Sehen Sie ggf. einen Drosselabfluss vor."));
    ml->addWidget(u.Label40, 0, 0);
    ml->addWidget(u.EVskfRigole, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("oder Boden-Art:"), mr), 1, 0);
    ml->addWidget(CBKiesRigole, 1, 1);
    ml->addWidget(u.MkfsWarnung, 2, 0, 1, 2);
    u.NBKF->addWidget(leer);
    u.NBKF->addWidget(mr);
    ul->addWidget(u.NBKF, 3, 0, 1, 2);
    u.MkfuWarnung = Memo(u.GBUntergrund, "MkfuWarnung", 3);
    u.MkfuWarnung->setPlainText(QStringLiteral("kf-Beiwert des Rigolenuntergrunds ist höher als der kf-Beiwert des "
                                               "darüberliegenden Muldenbetts. Sehen Sie ggf. einen Drosselabfluss vor."));
    ul->addWidget(u.MkfuWarnung, 4, 0, 1, 2);
    ul->setRowStretch(5, 1);
    ul->setColumnStretch(0, 1);
    og->addWidget(u.GBUntergrund, 0, 0, 2, 1);

    u.RTNPara = Named(new QGroupBox(QStringLiteral("Niederschlagsdaten zur Bemessung:"), ort), "RTNPara");
    auto *nl = new QGridLayout(u.RTNPara);
    u.ENDTypName = Named(new QLineEdit(u.RTNPara), "ENDTypName");
    u.ENDTypName->setReadOnly(true);
    u.BtRRWahl = ToolBtn(u.RTNPara, "BtRRWahl", QStringLiteral("Aus&wahl..."));
    u.BtRRComfortSelect2 = ToolBtn(u.RTNPara, "BtRRComfortSelect2", QStringLiteral("Assis&tent..."));
    u.MNDDaten = Memo(u.RTNPara, "MNDDaten", 4);
    nl->addWidget(u.ENDTypName, 0, 0);
    nl->addWidget(u.BtRRWahl, 0, 1);
    nl->addWidget(u.BtRRComfortSelect2, 0, 2);
    nl->addWidget(u.MNDDaten, 1, 0, 1, 3);
    og->addWidget(u.RTNPara, 0, 1);

    u.GBDNRigolenbemessung = Named(new QGroupBox(QStringLiteral("Gesonderte Niederschlagsdaten zur Rigolenbemessung:"), ort),
                                   "GBDNRigolenbemessung");
    auto *gr = new QGridLayout(u.GBDNRigolenbemessung);
    u.BtRRRigoleWahl = ToolBtn(u.GBDNRigolenbemessung, "BtRRRigoleWahl", QStringLiteral("Auswahl..."));
    u.MRNDDaten = Memo(u.GBDNRigolenbemessung, "MRNDDaten", 3);
    gr->addWidget(u.MRNDDaten, 0, 0);
    gr->addWidget(u.BtRRRigoleWahl, 0, 1, Qt::AlignTop);
    og->addWidget(u.GBDNRigolenbemessung, 1, 1);

    u.PAnlage = Named(new QGroupBox(QStringLiteral("Auffangflächen, Zuflüsse:"), ort), "PAnlage");
    auto *pa = new QGridLayout(u.PAnlage);
    u.Label30 = Named(new QLabel(QStringLiteral("Angeschlossene befestigte Fläche Au [m²]:"), u.PAnlage), "Label30");
    u.EVsAred = Edit(u.PAnlage, "EVsAred");
    u.BtARedSelect = ToolBtn(u.PAnlage, "BtARedSelect", QStringLiteral("A&uswahl..."));
    u.LBAred = Named(new QListWidget(u.PAnlage), "LBAred");
    u.LBAred->setMaximumHeight(90);
    u.LVernetzungszufluss = Named(new QLabel(u.PAnlage), "LVernetzungszufluss");
    u.eVernetzungszufluss = Edit(u.PAnlage, "eVernetzungszufluss");
    pa->addWidget(u.Label30, 0, 0);
    pa->addWidget(u.EVsAred, 0, 1);
    pa->addWidget(u.BtARedSelect, 0, 2);
    pa->addWidget(new QLabel(QStringLiteral("Liste der angeschlossenen Auffangflächen:"), u.PAnlage), 1, 0, 1, 3);
    pa->addWidget(u.LBAred, 2, 0, 1, 3);
    pa->addWidget(u.LVernetzungszufluss, 3, 0);
    pa->addWidget(u.eVernetzungszufluss, 3, 1);
    og->addWidget(u.PAnlage, 2, 0, 1, 2);
    og->setColumnStretch(0, 1);
    og->setColumnStretch(1, 1);
    og->setRowStretch(3, 1);

    // Both sheets are built in this one function, so both are marked. The two share the page data
    // and are stored together, which is why neither can be built without the other.
    m_pageBuilt[pgVersickerung] = true;
    m_pageBuilt[pgOertlich] = true;
    // The catchment selection reports through this callback, so a new assignment of areas
    // refreshes the area edit and the list without this sheet knowing the selection window.
    OnConnectedAreaChanged = [this] { ShowConnectedArea(); };

    // ---- handlers
    connect(u.CBAnlage, qOverload<int>(&QComboBox::activated), this, [this] { Anlagentypwechsel(); });
    // Unlike the signals of the lists, cellChanged also fires when the program writes a cell. Code
    // that fills the grid therefore blocks its signals or sets Syncing first.
    connect(u.APGrid, &QTableWidget::cellChanged, this, [this](int R, int C) { VersGridEdited(R, C); });
    connect(u.APGrid, &QTableWidget::currentCellChanged, this, [this](int R) {
        if (QTableWidgetItem *cap = m_vers->APGrid->item(R, 0))
            m_vers->APGrid->setToolTip(cap->text().trimmed());
    });
    // The signal toggled also fires when the program sets a button. That is harmless during a
    // refresh, because VersOptionChanged returns at once while Syncing is set.
    auto option = [this](QAbstractButton *B, std::function<void()> H) {
        connect(B, &QAbstractButton::toggled, this, [this, H] { VersOptionChanged(H); });
    };
    TVersickerungPage *pg = &u.Page;
    option(u.CBFVASVorhanden, [this, pg] { pg->FVOptionChanged(); VersUpdateCommands(); });
    option(u.CBMVAlternativ, [this, pg] { pg->AlternativChanged(viMV); ShowDesignRainData(); });
    option(u.CBMRAlternativ, [this, pg] { pg->AlternativChanged(viMR); ShowDesignRainData(); });
    option(u.CBRV_RVHoehe, [pg] { pg->HoeheChanged(viRV); });
    option(u.CBRR_RVHoehe, [pg] { pg->HoeheChanged(viRR); });
    option(u.CBMRV_RVHoehe, [pg] { pg->HoeheChanged(viMR); });
    // Connecting the second of the two buttons is enough: they exclude each other, so it toggles
    // on either choice, once to checked and once to unchecked. Connecting both would run the
    // handler twice for one click.
    option(u.RGRRQuerschnittsform[1], [pg] { pg->SetQuerschnittRows(pg->Data.RRQuerschnitt, 4, 7, 5); });
    option(u.CBMRVBauform, [pg] { pg->MRVBauformChanged(); });
    option(u.RBMRVSonstig, [pg] { pg->MRVBauformChanged(); });
    // An empty handler still has an effect, since VersOptionChanged reads the controls, shows them
    // again and marks the project as modified. Ticking this box sets SVAlternativGW in the page
    // data, and the refresh then enables the edit eSVHGW, provided the panel itself is enabled.
    option(u.RBGWT2SVAlternativGW, [] {});
    option(u.RBGWT1SohleGW, [] {});
    option(u.CBMRUeberlauf, [pg] { pg->ApplyDrossel(viMR); });
    option(u.CBzAnhandAAsVorgabe, [] {});
    option(u.CBEDUseAs, [] {});
    option(u.CBDTKiesbett, [this, pg] { pg->KiesbettChanged(); VersUpdateCommands(); });
    // One choice toggles two buttons, the old one off and the new one on. Reacting to the one
    // switched on keeps StorageFormChanged at one call for each choice, made when the new button
    // is already checked.
    for (QRadioButton *b : u.CBEDRSArt)
        connect(b, &QRadioButton::toggled, this, [this, pg](bool On) {
            if (On)
                VersOptionChanged([pg] { pg->StorageFormChanged(); });
        });
    connect(u.CBSchachtTypB, qOverload<int>(&QComboBox::activated), this, [this, pg] {
        VersOptionChanged([this, pg] {
            pg->SchachtTypChanged();
            ShowDesignRainData();
        });
    });
    for (QComboBox *b : {u.CBEDTyp, u.CBMSAlsStrassenmulde, u.CBMSSpitzrinne, u.CBMRVQDR, u.CBDTBerechTyp})
        connect(b, qOverload<int>(&QComboBox::activated), this, [this] { VersOptionChanged([] {}); });
    connect(u.Label79, &QLabel::linkActivated, this, [this] { m_vers->CBzAnhandAAsVorgabe->toggle(); });
    connect(u.SpeedButton3, &QToolButton::clicked, this, [this] { ActivatePage(pgOertlich); });
    connect(u.SpeedButton4, &QToolButton::clicked, this, [this] { OpenDefaultsDialog(3); });
    // textEdited comes from typing and not from setText, so filling these edits from the page data
    // does not mark the project as modified.
    for (QLineEdit *e : {u.eMRVQDR, u.eSVHGW, u.EkfSVFilterschicht, u.eDGTanklaenge, u.eDGTankbreite, u.eDGTankhoehe,
                         u.eDGs_bauelement, u.EVsAred, u.eVernetzungszufluss, eVsZF, eVsAF})
        connect(e, &QLineEdit::textEdited, this, [this] { OnModify(); });
    connect(u.EkfSVFilterschicht, &QLineEdit::textEdited, this, [this] { CBKiesFilterschicht->setCurrentIndex(-1); });

    // Soil and roughness lists fill their edits; typing into an edit drops the list's choice.
    auto pair = [this](TExtComboBox *Box, QLineEdit *E) {
        connect(Box, qOverload<int>(&QComboBox::activated), this, [this, Box, E](int Index) {
            if (Index >= 0 && Index < Box->Values.size()) {
                E->setText(Box->Values.value(Index));
                OnModify();
                VersKfEdited();
            }
        });
    };
    pair(CBKies, u.EVsKf);
    pair(CBKiesRigole, u.EVskfRigole);
    pair(CBkfSeitenflaechen, u.ekfSeitenflaechen);
    pair(CBKiesFilterschicht, u.EkfSVFilterschicht);
    pair(CBRauheitMS, u.eRauheitMS);
    pair(CBRauheitBS, u.eRauheitBS);
    connect(u.EVsKf, &QLineEdit::textEdited, this, [this] {
        CBKies->setCurrentIndex(-1);
        OnModify();
        VersKfEdited();
    });
    connect(u.EVskfRigole, &QLineEdit::textEdited, this, [this] {
        CBKiesRigole->setCurrentIndex(-1);
        OnModify();
        VersKfEdited();
    });
    connect(u.ekfSeitenflaechen, &QLineEdit::textEdited, this, [this] {
        CBkfSeitenflaechen->setCurrentIndex(-1);
        OnModify();
        VersKfEdited();
    });
    for (QLineEdit *e : {u.eRauheitMS, u.eRauheitBS})
        connect(e, &QLineEdit::textEdited, this, [this] { OnModify(); });
    // The flag tells the two buttons apart: false chooses rain data for the design, true for the
    // trench of the swale-trench.
    connect(u.BtRRWahl, &QToolButton::clicked, this, [this] { BtRRWahlClick(false); });
    connect(u.BtRRRigoleWahl, &QToolButton::clicked, this, [this] { BtRRWahlClick(true); });
    connect(u.BtRRComfortSelect2, &QToolButton::clicked, this, [this] { BtRRComfortSelectClick(); });
    connect(u.BtARedSelect, &QToolButton::clicked, this, [this] { BtARedSelectClick(); });
    connect(u.LBAred, &QListWidget::itemDoubleClicked, this, [this] { BtARedSelectClick(); });
    // A click just leaves a request. The run looks at it in its progress callbacks, so the
    // calculation ends at such a point and not in the middle of a step.
    connect(u.BtVersAbbrechen, &QPushButton::clicked, this, [this] { m_vers->CancelRequested = true; });
    BuildElementControls();
    BuildVariantenPage(new QWidget);
}

// ------------------------------------------------------------------------------------------
// Type list and type switch

void TAnlageBear::LoadAnlagentypen()
{
    TVersickerungUi &u = *m_vers;
    // List and codes are emptied before the file is read. If reading fails, the list stays empty,
    // the error is reported, and GetAnlagentyp then returns 0.
    u.CBAnlage->clear();
    u.TypCodes.clear();
    const QString file = GetSystemFilePath(QStringLiteral("Anlagen.dat"));
    const TAnlagentypenListe liste = LoadAnlagentypenFile(file);
    if (!liste.Ok) {
        AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(file), 3, true, liste.Detail);
        return;
    }
    for (const TAnlagentyp &t : liste.Typen) {
        // The type code travels as item data, so the file may list the types in any order and
        // leave some out. Codes must be read with itemData or found with findData; the position in
        // the list says nothing about the type.
        u.CBAnlage->addItem(t.Caption, t.Code);
        u.TypCodes.append(t.Code);
    }
}

// Returns the type code of the selected entry, or 0 when nothing is selected. Since 0 is also a
// valid code, the one of option page "FV", the result alone does not tell the two cases apart.
int TAnlageBear::GetAnlagentyp() const
{
    const int i = m_vers->CBAnlage->currentIndex();
    return i >= 0 ? m_vers->CBAnlage->itemData(i).toInt() : 0;
}

// A code the list does not hold makes findData return -1, which clears the selection. No type
// switch follows, because setCurrentIndex does not raise activated.
void TAnlageBear::SelectAnlagentyp(int Typ)
{
    m_vers->CBAnlage->setCurrentIndex(m_vers->CBAnlage->findData(Typ));
}

// Hands the project to the page again before the lookup, so the system comes from the project held
// now and not from one the page was given earlier. The method is const for the editor but does
// change the page. The result can be null, and callers check it.
TCustomVersickerung *TAnlageBear::GetActiveVersickerung() const
{
    m_vers->Page.SetProjekt(m_projekt.get());
    return m_vers->Page.System(GetAnlagentyp());
}

// Selects the type of the active design, or code 0 without one, and falls back to the first entry
// when the list lacks that code. The call at the end is needed because selecting an entry from
// code does not start the switch.
void TAnlageBear::LoadVersickerungPage()
{
    TVersickerungItem *item = m_projekt->AktiveVariante();
    SelectAnlagentyp(item ? item->VIndex : 0);
    if (m_vers->CBAnlage->currentIndex() < 0 && m_vers->CBAnlage->count() > 0)
        m_vers->CBAnlage->setCurrentIndex(0);
    // -1 tells Anlagentypwechsel that there is no previous type. Otherwise it would store what the
    // controls still show from the design before into the design just loaded.
    m_vers->LastTyp = -1;
    Anlagentypwechsel();
}

// Runs in a fixed order: store the values of the old type, settle the new type, let the page fill
// its data for it, then copy that data to the controls and refresh what depends on it. The old
// values must be read first, because the later steps overwrite both the page data and the
// controls.
void TAnlageBear::Anlagentypwechsel()
{
    TVersickerungUi &u = *m_vers;
    TVersickerungPage &page = u.Page;
    page.SetProjekt(m_projekt.get());
    page.Loading = m_state.Test(asLoading);
    TStateGuard switching(m_state, asSwitchingType);
    // Values typed for the previous type survive the switch; they are checked at the run.
    if (!IsUpdating() && u.LastTyp >= 0 && u.LastTyp < VerfuegInfosCount && !m_state.Test(asLoading)) {
        VersSyncToPage();
        // Stored under LastTyp, since the list already shows the new type. The store is silent and
        // has no receiver for messages, so half-finished input does not hold up the switch.
        page.Store(u.LastTyp, true, nullptr);
        // The DWA-M 153 choice shown is the previous type's own.
        if (TCustomVersickerung *previous = page.System(u.LastTyp))
            previous->BemessungM153 = M153Page->CBM153Bemessung->isChecked();
    }
    // A code outside 0 to VerfuegInfosCount - 1 leads back to the first entry of the list. With an
    // empty list GetAnlagentyp gives 0.
    int typ = GetAnlagentyp();
    if (typ < 0 || typ >= VerfuegInfosCount) {
        if (u.CBAnlage->count() > 0)
            u.CBAnlage->setCurrentIndex(0);
        typ = GetAnlagentyp();
    }
    // Must be set before VersSyncFromPage is called: that method chooses between throttle label
    // and overflow box by LastTyp, and VersKfEdited decides by it whether the kf warnings apply.
    u.LastTyp = typ;
    // The lines and the status belong to a calculation of the type before and would otherwise
    // stand beside the parameters of the new one.
    u.LVVersickerung->clear();
    u.LVersStatus->clear();
    // Gives each type a help topic of its own: code 0 leads to 1013, code 9 to 1022.
    u.Anlapara->setProperty("HelpContext", 1013 + typ);
    if (!m_state.Test(asLoading))
        m_projekt->SetVersickerungsTyp(typ);
    // The default factors have to be in place before Show prepares the page for the type. Without
    // program settings the page keeps the defaults it has.
    if (TOB5RegistryInfo *s = ProgramSettings()) {
        page.Defaults.Zuschlagsfaktor = s->Zuschlagsfaktor;
        page.Defaults.Abminderungsfaktor = s->Abminderungsfaktor;
    }
    // Prepares the page data for the type; the controls still show the old content until
    // VersSyncFromPage runs below. Code placed between the two must therefore not read the
    // controls into the page.
    page.Show(typ);
    TCustomVersickerung *sys = page.System(typ);
    if (sys) {
        // The design's rain-data kind follows the system shown.
        if (TVersickerungItem *item = m_projekt->AktiveVariante())
            item->SetRDatenTyp(sys->GetRDatenTyp());
        // Eingabegruppen is a bit field: bit 1 stands for the soil group, bit 2 for the rain data.
        // A value of 2 disables the soil group and enables the rain data, 3 enables both. This
        // comes before VersSyncFromPage, which then sets the state of single controls inside the
        // soil group, such as EVsKf.
        EnableControlTree(u.GBUntergrund, (sys->Eingabegruppen & 1) != 0);
        EnableControlTree(u.RTNPara, (sys->Eingabegruppen & 2) != 0);
        u.Label67->setText(sys->RDatenTypenText() + QStringLiteral("   ") + sys->EingabegruppenText());
        u.Label68->setText(sys->ZuflussartenText());
        // The DWA-M 153 box shows the choice of the type shown.
        M153Page->CBM153Bemessung->setChecked(sys->BemessungM153);
        // Called explicitly, because setChecked raises no signal when the box already has the
        // wanted state. The dependent controls are thus brought into line in that case as well.
        M153Page->CBM153BemessungClick();
    }
    u.GBDNRigolenbemessung->setVisible(typ == viMR);
    u.NBAP->setCurrentIndex(typ == viCI ? 14 : typ);
    VersSyncFromPage();
    ShowElementDimensions(typ);
    SelectSchaubild();
    UpdateVariantCommands(); // the details of the design name its new type
    ShowConnectedArea();
    ShowDesignRainData();
    VersUpdateCommands();
}

// ------------------------------------------------------------------------------------------
// Page data and controls

void TAnlageBear::VersSyncToPage()
{
    // Reads the controls into the page data, where Store and the option handlers work on them.
    // Texts are taken as typed, without conversion or check. It must run before a handler or
    // Store, or these would act on values from the last synchronisation.
    TVersickerungUi &u = *m_vers;
    TVersickerungPageData &d = u.Page.Data;
    for (int r = 1; r <= ParamGridRows; ++r)
        d.Cells[size_t(r)] = u.APGrid->item(r - 1, 1)->text();
    d.Kf = u.EVsKf->text();
    // No selection is stored as an empty name, which SelectByText turns back into index -1. The kf
    // text is kept beside the name, so a typed value without a soil type is preserved.
    d.Bodenart = CBKies->currentIndex() >= 0 ? CBKies->currentText() : QString();
    d.KfSeiten = u.ekfSeitenflaechen->text();
    d.BodenSeiten = CBkfSeitenflaechen->currentIndex() >= 0 ? CBkfSeitenflaechen->currentText() : QString();
    d.KfRigole = u.EVskfRigole->text();
    d.BodenRigole = CBKiesRigole->currentIndex() >= 0 ? CBKiesRigole->currentText() : QString();
    d.Au = u.EVsAred->text();
    d.Vernetzung = u.eVernetzungszufluss->text();
    d.Zuschlag = eVsZF->text();
    d.Abminderung = eVsAF->text();
    d.Qdr = u.eMRVQDR->text();
    // An index of -1, when nothing is selected, becomes 0, so the page data carries a usable unit.
    d.QdrUnit = std::max(0, u.CBMRVQDR->currentIndex());
    d.MRUeberlauf = u.CBMRUeberlauf->isChecked();
    d.FVASVorhanden = u.CBFVASVorhanden->isChecked();
    d.MVAlternativ = u.CBMVAlternativ->isChecked();
    d.RVHoehe = u.CBRV_RVHoehe->isChecked();
    // The enabled state is read along with the tick, because ShowDesignRainData switches it
    // directly on the control when the kind of rain data changes. If it were not taken over, the
    // next VersSyncFromPage would put the old state back.
    d.RVHoeheEnabled = u.CBRV_RVHoehe->isEnabled();
    d.RRQuerschnitt = u.RGRRQuerschnittsform[1]->isChecked() ? 1 : 0;
    d.RRHoehe = u.CBRR_RVHoehe->isChecked();
    d.RRHoeheEnabled = u.CBRR_RVHoehe->isEnabled();
    d.SchachtTypB = std::max(0, u.CBSchachtTypB->currentIndex());
    d.SVAlternativGW = u.RBGWT2SVAlternativGW->isChecked();
    d.SVGWNichtBeruecksichtigen = u.RBGWT1SohleGW->isChecked();
    d.SVHGW = u.eSVHGW->text();
    d.KfFilterschicht = u.EkfSVFilterschicht->text();
    d.BodenFilterschicht = CBKiesFilterschicht->currentIndex() >= 0 ? CBKiesFilterschicht->currentText() : QString();
    // The position of the checked button becomes the stored form. If none is checked, EDRSArt
    // keeps the value it had.
    for (int i = 0; i < 7; ++i)
        if (u.CBEDRSArt[size_t(i)]->isChecked())
            d.EDRSArt = i;
    d.EDTyp = u.CBEDTyp->currentIndex();
    d.EDUseAs = u.CBEDUseAs->isChecked();
    d.MRAlternativ = u.CBMRAlternativ->isChecked();
    d.zAnhandAAsVorgabe = u.CBzAnhandAAsVorgabe->isChecked();
    d.MRVBauform = u.CBMRVBauform->isChecked();
    d.MRVQuerschnitt = u.RBMRVSonstig->isChecked() ? 1 : 0;
    d.MRVHoehe = u.CBMRV_RVHoehe->isChecked();
    d.MRVHoeheEnabled = u.CBMRV_RVHoehe->isEnabled();
    d.DTKiesbett = u.CBDTKiesbett->isChecked();
    d.DTBerechTyp = std::max(0, u.CBDTBerechTyp->currentIndex());
    d.RauheitMS = u.eRauheitMS->text();
    d.RauheitMaterialMS = CBRauheitMS->currentIndex() >= 0 ? CBRauheitMS->currentText() : QString();
    d.RauheitBS = u.eRauheitBS->text();
    d.RauheitMaterialBS = CBRauheitBS->currentIndex() >= 0 ? CBRauheitBS->currentText() : QString();
    d.MSAlsStrassenmulde = std::max(0, u.CBMSAlsStrassenmulde->currentIndex());
    d.MSSpitzrinne = std::max(0, u.CBMSSpitzrinne->currentIndex());
    d.ElementCaption = u.CBDGindabmess->currentText();
    const int element = u.CBDGindabmess->currentIndex();
    // DGElements runs parallel to the list of elements. An index without a counterpart, including
    // -1 for no selection, gives the id 0.
    d.ElementId = element >= 0 && element < int(u.DGElements.size()) ? u.DGElements[size_t(element)].Id : 0;
    d.TankLaenge = u.eDGTanklaenge->text();
    d.TankBreite = u.eDGTankbreite->text();
    d.TankHoehe = u.eDGTankhoehe->text();
    d.SBauelement = u.eDGs_bauelement->text();
}

// The way back: shows the page data in the controls, including captions, visibility and enabled
// states. A change made directly to a control that has a field here lasts until the next call, so
// handlers change the data and leave the controls to this method.
void TAnlageBear::VersSyncFromPage()
{
    TVersickerungUi &u = *m_vers;
    const TVersickerungPageData &d = u.Page.Data;
    // While Syncing is set, toggled signals raised below end at once in VersOptionChanged. Without
    // it the first changed box would read the half-updated controls back and overwrite data not
    // yet shown. The former value is kept and restored, so a nested call does not end the
    // protection of the outer one.
    const bool syncing = u.Syncing;
    u.Syncing = true;
    {
        // Writing captions and values would otherwise raise cellChanged for the cells and run
        // VersGridEdited on the way. The block ends with this scope, before the remaining controls
        // are filled.
        const QSignalBlocker block(u.APGrid);
        for (int r = 1; r <= ParamGridRows; ++r) {
            u.APGrid->item(r - 1, 0)->setText(d.Captions[size_t(r)]);
            u.APGrid->item(r - 1, 0)->setToolTip(d.Captions[size_t(r)]);
            u.APGrid->item(r - 1, 1)->setText(d.Cells[size_t(r)]);
            // RowCount includes the unused row 0 of the page's arrays: with RowCount 6 the data
            // rows 1 to 5 can appear, which are grid rows 0 to 4. A row with a blank caption is
            // hidden as well. Hidden rows still get their text, so VersSyncToPage reads their
            // values back unchanged.
            u.APGrid->setRowHidden(r - 1, r >= d.RowCount || d.Captions[size_t(r)].trimmed().isEmpty());
        }
        u.APGrid->setEnabled(d.GridEnabled);
        // Long captions wrap instead of being cut.
        u.APGrid->resizeRowsToContents();
    }
    u.Label31->setText(d.KfCaption);
    SetText(u.EVsKf, d.Kf);
    // Selecting the soil type here does not replace the kf value just written, because the list
    // fills the edit on activated and setCurrentIndex does not raise that signal. A stored value
    // that differs from the soil type's own is thus kept.
    SelectByText(CBKies, d.Bodenart);
    u.EVsKf->setEnabled(d.KfEnabled);
    CBKies->setEnabled(d.KfEnabled);
    u.Label54->setText(d.KfSeitenCaption);
    u.PkfSeitenflaechen->setVisible(d.KfSeitenShown);
    SetText(u.ekfSeitenflaechen, d.KfSeiten);
    SelectByText(CBkfSeitenflaechen, d.BodenSeiten);
    u.Label40->setText(d.KfRigoleCaption);
    u.NBKF->setCurrentIndex(d.KfPage == QLatin1String("MR") ? 1 : 0);
    SetText(u.EVskfRigole, d.KfRigole);
    SelectByText(CBKiesRigole, d.BodenRigole);
    u.LVernetzungszufluss->setText(d.VernetzungCaption);
    u.eVernetzungszufluss->setEnabled(d.VernetzungEnabled);
    u.LVernetzungszufluss->setEnabled(d.VernetzungEnabled);
    SetText(u.eVernetzungszufluss, d.Vernetzung);
    SetText(eVsZF, d.Zuschlag);
    SetText(eVsAF, d.Abminderung);
    // The panel also holds the button for the default values, so that button goes when neither
    // factor applies to the type. With one factor left, the other's label and edit are hidden by
    // themselves.
    u.PFaktoren->setVisible(d.ZuschlagShown || d.AbminderungShown);
    Label49->setVisible(d.ZuschlagShown);
    eVsZF->setVisible(d.ZuschlagShown);
    Label77->setVisible(d.AbminderungShown);
    eVsAF->setVisible(d.AbminderungShown);

    // Throttle: the swale-trench has its overflow box instead of the label.
    const int typ = u.LastTyp;
    u.CBMRUeberlauf->setVisible(d.DrosselVisible && typ == viMR);
    u.LDrAbfluss2->setVisible(d.DrosselVisible && typ != viMR);
    for (QWidget *w : std::initializer_list<QWidget *>{u.eMRVQDR, u.CBMRVQDR, u.LMRVDRAbflVisible})
        w->setVisible(d.DrosselVisible);
    SetChecked(u.CBMRUeberlauf, d.MRUeberlauf);
    u.CBMRUeberlauf->setEnabled(d.MRUeberlaufEnabled);
    u.LDrAbfluss2->setEnabled(d.DrosselEnabled);
    SetText(u.eMRVQDR, d.Qdr);
    u.eMRVQDR->setEnabled(d.QdrEnabled);
    // A stored unit outside the list is drawn to the nearest end: 5 shows entry 2, -1 shows entry
    // 0. The other clamps below protect list and array indexes in the same way.
    u.CBMRVQDR->setCurrentIndex(std::clamp(d.QdrUnit, 0, 2));
    u.CBMRVQDR->setEnabled(d.QdrUnitEnabled);
    u.LMRVDRAbflVisible->setEnabled(d.DrosselEnabled);

    SetChecked(u.CBFVASVorhanden, d.FVASVorhanden);
    SetChecked(u.CBMVAlternativ, d.MVAlternativ);
    SetChecked(u.CBRV_RVHoehe, d.RVHoehe);
    u.CBRV_RVHoehe->setEnabled(d.RVHoeheEnabled);
    // The chosen button is checked instead of the other being unchecked, as Qt asks for in an
    // exclusive pair. The clamp keeps a stored value other than 0 or 1 from reaching past the
    // array.
    SetChecked(u.RGRRQuerschnittsform[size_t(std::clamp(d.RRQuerschnitt, 0, 1))], true);
    SetChecked(u.CBRR_RVHoehe, d.RRHoehe);
    u.CBRR_RVHoehe->setEnabled(d.RRHoeheEnabled);
    u.CBSchachtTypB->setCurrentIndex(std::clamp(d.SchachtTypB, 0, 1));
    SetChecked(u.RBGWT2SVAlternativGW, d.SVAlternativGW);
    SetChecked(u.RBGWT1SohleGW, d.SVGWNichtBeruecksichtigen);
    SetText(u.eSVHGW, d.SVHGW);
    SetText(u.EkfSVFilterschicht, d.KfFilterschicht);
    SelectByText(CBKiesFilterschicht, d.BodenFilterschicht);
    EnableControlTree(u.SVPanel, d.SVPanelEnabled);
    EnableControlTree(u.SVPanelGWA, d.SVPanelGWAEnabled);
    // Narrows what the panel call above has set: the groundwater depth and its label are usable
    // when the alternative calculation is ticked too. With the panel disabled nothing is done
    // here, so the two are not switched on again.
    if (d.SVPanelGWAEnabled)
        for (QWidget *w : std::initializer_list<QWidget *>{u.LSVHGW, u.eSVHGW})
            w->setEnabled(d.SVAlternativGW);
    u.MPSText->setPlainText(d.PSText);
    SetChecked(u.CBEDRSArt[size_t(std::clamp(d.EDRSArt, 0, 6))], true);
    u.CBEDTyp->setCurrentIndex(std::clamp(d.EDTyp, 0, 1));
    u.CBEDTyp->setVisible(d.EDTypShown);
    SetChecked(u.CBEDUseAs, d.EDUseAs);
    u.CBEDUseAs->setVisible(d.EDUseAsShown);
    SetChecked(u.CBMRAlternativ, d.MRAlternativ);
    SetChecked(u.CBzAnhandAAsVorgabe, d.zAnhandAAsVorgabe);
    u.CBzAnhandAAsVorgabe->setEnabled(d.zAnhandAAsEnabled);
    u.Label79->setEnabled(d.zAnhandAAsEnabled);
    SetChecked(u.CBMRVBauform, d.MRVBauform);
    SetChecked(d.MRVQuerschnitt == 1 ? u.RBMRVSonstig : u.RBMRVKreisrund, true);
    // The choice of pipe form has a meaning only when the trench is designed with a pipe, so both
    // buttons follow that box. The chosen form itself is kept while they are disabled.
    u.RBMRVKreisrund->setEnabled(d.MRVBauform);
    u.RBMRVSonstig->setEnabled(d.MRVBauform);
    SetChecked(u.CBMRV_RVHoehe, d.MRVHoehe);
    u.CBMRV_RVHoehe->setEnabled(d.MRVHoeheEnabled);
    SetChecked(u.CBDTKiesbett, d.DTKiesbett);
    u.CBDTBerechTyp->setCurrentIndex(std::clamp(d.DTBerechTyp, 0, 1));
    u.MDTText->setPlainText(d.DTText);
    SetText(u.eRauheitMS, d.RauheitMS);
    SelectByText(CBRauheitMS, d.RauheitMaterialMS);
    SetText(u.eRauheitBS, d.RauheitBS);
    SelectByText(CBRauheitBS, d.RauheitMaterialBS);
    u.CBMSAlsStrassenmulde->setCurrentIndex(std::clamp(d.MSAlsStrassenmulde, 0, 1));
    u.CBMSSpitzrinne->setCurrentIndex(std::clamp(d.MSSpitzrinne, 0, 1));
    SetText(u.eDGTanklaenge, d.TankLaenge);
    SetText(u.eDGTankbreite, d.TankBreite);
    SetText(u.eDGTankhoehe, d.TankHoehe);
    SetText(u.eDGs_bauelement, d.SBauelement);
    u.Syncing = syncing;
    // setText does not raise textEdited, so the kf values shown above have not updated the
    // warnings. This call does it for the type in LastTyp.
    VersKfEdited();
}

// The common path for options: read the controls, let Handler work on the page data, show the
// result, mark the project as modified. Ticking CBMRVBauform, for example, puts true into
// MRVBauform, runs MRVBauformChanged, and the refresh then enables the two pipe form buttons.
// Handler should change the data, since what it sets on a synchronised control is overwritten
// right after it.
void TAnlageBear::VersOptionChanged(const std::function<void()> &Handler)
{
    TVersickerungUi &u = *m_vers;
    if (u.Syncing)
        return;
    u.Page.SetProjekt(m_projekt.get());
    VersSyncToPage();
    Handler();
    VersSyncFromPage();
    OnModify();
}

// Brings a typed value into the format of its row and keeps the page data in step. Column 0 holds
// captions and is ignored, as are changes made during a refresh.
void TAnlageBear::VersGridEdited(int Row, int Column)
{
    TVersickerungUi &u = *m_vers;
    if (u.Syncing || Column != 1)
        return;
    if (!IsUpdating())
        OnModify();
    QTableWidgetItem *cell = u.APGrid->item(Row, 1);
    // The code that decides the format is looked up with Row + 1, because the page's arrays start
    // at 1: an edit in grid row 0 uses Codes[1].
    const QString text = FormatGridValue(cell->text(), u.Page.Data.Codes[size_t(Row + 1)]);
    // Writing the formatted text back would raise cellChanged again and call this method from
    // within itself.
    const QSignalBlocker block(u.APGrid);
    cell->setText(text);
    u.Page.Data.Cells[size_t(Row + 1)] = text;
    ShowRequiredTrenchSize(GetAnlagentyp());
}

// For the swale-trench, each of the two trench kf values is compared with the swale's kf. A
// warning appears when the trench value is greater: 0.0001 against 0.00001 shows it, equal values
// do not. Text that is not a number counts as 0, so an empty trench field gives no warning, while
// an empty swale field gives one for any positive trench value. Other types show neither.
void TAnlageBear::VersKfEdited()
{
    TVersickerungUi &u = *m_vers;
    if (u.LastTyp == viMR) {
        const double mulde = StrToFloatSafe(u.EVsKf->text(), 0);
        u.MkfuWarnung->setVisible(StrToFloatSafe(u.ekfSeitenflaechen->text(), 0) > mulde);
        u.MkfsWarnung->setVisible(StrToFloatSafe(u.EVskfRigole->text(), 0) > mulde);
    } else {
        u.MkfuWarnung->setVisible(false);
        u.MkfsWarnung->setVisible(false);
    }
}

// Command 109 is bound and enabled anew for the system shown, but only while one of the two
// infiltration sheets is active; on other pages the binding is left as it is. It therefore has to
// be called again after a change of type or rain data.
void TAnlageBear::VersUpdateCommands()
{
    if (!FFormControl)
        return;
    const int page = ActivePage();
    if (page != pgVersickerung && page != pgOertlich)
        return;
    // The graph over kf exists for designs by the Reinhold formula only.
    TCustomVersickerung *sys = GetActiveVersickerung();
    if (sys && sys->GetRDatenTyp() == vrdt_Reinhold)
        BindCommand(109, [this](QObject *, int) { ShowKfGraph(); });
    else
        BindCommand(109, [](QObject *, int) { ShowNoFunctionNote(); });
    // Whether the command is enabled depends on the type, while the binding above depends on the
    // kind of rain data. A type with a graph but other rain data thus keeps the command enabled
    // and answers with the note.
    FFormControl->SetCommandEnabled(109, m_vers->Page.IsDesignGraphAvailable(GetAnlagentyp()));
    FFormControl->UpdateMainForm();
}

// Calculates first, so the graph starts from a valid design of the values now on the page. Command
// 109 instead of 107 keeps that run from opening the results window or changing the page. A type
// that is not in the table, or a run without a result, ends the function without a graph.
void TAnlageBear::ShowKfGraph()
{
    CalculateVersickerung(109);
    struct TArt
    {
        int Typ;
        const char *Suffix;
        const char *Einheit;
        const char *Keys;
        bool RainWithGraph;
    };
    // One row for each type that has a curve: the caption suffix, the unit of the plotted
    // quantity, the settings keys of the sheets to print and whether the rain data sections take
    // the graph along. A type that is to get a graph needs a row here.
    static const TArt arten[] = {
        {viFV, " - Fläche : kf-Wert", "[m²]", "FlaechenVG;Vers-Auffangflachen", false},
        {viMV, " - Muldenvolumen : kf-Wert", "[m³]", "MuldenVD;Vers-Auffangflachen", true},
        {viRV, " - Länge : kf-Wert", "[m]", "RigolenVG;Vers-Auffangflachen", true},
        {viRR, " - Länge : kf-Wert", "[m]", "RRigolenVG;Vers-Auffangflachen", true},
    };
    const int typ = GetAnlagentyp();
    const TArt *art = nullptr;
    for (const TArt &a : arten)
        if (a.Typ == typ)
            art = &a;
    if (!art || !m_projekt->VersickerungBerechnet)
        return;
    StoreAllPages();
    TCustomVersickerung *sys = GetActiveVersickerung();
    if (!sys)
        return;
    TVGraphExecParams p;
    p.Projekt = m_projekt.get();
    p.System = sys;
    p.UsesTableRainData = sys->GetRDatenTyp() == vrdt_RR || sys->GetRDatenTyp() == vrdt_SNT;
    // The rain values are copied for the two table-based kinds. For other kinds the parameters
    // keep what they were created with.
    if (p.UsesTableRainData) {
        p.r151 = sys->r151;
        p.n = sys->n;
        p.t = sys->t;
    }
    // Decoded as UTF-8 because the units and suffixes hold characters beyond ASCII, such as "²"
    // and "ä". The keys are plain ASCII and can be read as Latin-1.
    p.Einheit = QString::fromUtf8(art->Einheit);
    p.Caption = m_vers->CBAnlage->currentText() + QString::fromUtf8(art->Suffix);
    QString sheets;
    if (TOB5RegistryInfo *s = ProgramSettings())
        sheets = s->GetSheets(QString::fromLatin1(art->Keys));
    sheets += GetRainDataSections(art->RainWithGraph);
    ExecVGraphForm(this, p, sheets);
    // The curve left the design with the results of its last evaluation.
    CalculateVersickerung(109);
}

// Reads the controls and stores them into the system of type Typ, which the caller names because
// the list may already show another. The result of Store is returned and reaches the run as
// pageOk. With Silent false, messages are collected through AddFehler.
bool TAnlageBear::StoreVersickerungPage(int Typ, bool Silent)
{
    TVersickerungUi &u = *m_vers;
    TStateGuard storing(m_state, asStoringPages);
    u.Page.SetProjekt(m_projekt.get());
    u.Page.Loading = m_state.Test(asLoading);
    // Cleared before Store, so the check further down reacts to a change made by this call and not
    // to one left over from an earlier store.
    u.Page.ChangedByStore = false;
    VersSyncToPage();
    const bool ok = u.Page.Store(Typ, Silent, [this](const QString &M, quint8 L, const QString &H, const QString &A) {
        AddFehler(M, L, true, H, A);
    });
    // The DWA-M 153 inputs belong to the design being stored; while a project or design is
    // being loaded, the page still shows what was there before.
    if (!m_state.Test(asLoading)) {
        M153Page->StorePoints();
        M153Page->StoreM153Page();
    }
    // Store may correct the data it is given. The controls are then refreshed, since they still
    // show the values as typed and would bring them back with the next VersSyncToPage.
    if (u.Page.ChangedByStore) {
        VersSyncFromPage();
        // Taken back before the two calls below, so that they already find the editor outside a
        // store.
        m_state.Set(asStoringPages, false);
        OnModify();
        ShowDesignRainData();
    }
    return ok;
}

// ------------------------------------------------------------------------------------------
// Rain data and connected area

void TAnlageBear::ShowDesignRainData()
{
    // Describes the rain data of the active design as one line joined by "; " and adjusts the
    // options that depend on its kind. It runs after a type switch, a new choice of rain data and
    // some option changes. Without a design or system both fields stay empty and nothing else is
    // touched.
    TVersickerungUi &u = *m_vers;
    u.Page.SetProjekt(m_projekt.get());
    TVersickerungItem *item = m_projekt->AktiveVariante();
    const int typ = GetAnlagentyp();
    TCustomVersickerung *sys = u.Page.System(typ);
    u.MNDDaten->clear();
    u.ENDTypName->clear();
    if (!item || !sys)
        return;
    // German number format, as the return periods of the same line carry it.
    auto dauer = [](const QString &Format, double Minutes) {
        return Format.arg(FloatToStrF(Minutes, 7, 1, QLatin1Char(',')),
                          FloatToStrF(Minutes / 60.0, 7, 1, QLatin1Char(',')));
    };
    QStringList t;
    // The kind is taken from the design, not from the system; Anlagentypwechsel has copied the
    // system's kind there. The numbers passed to GetSharedParam choose the value: 2 and 3 for
    // R15(1) and N, 4 and 5 for the lower and upper duration.
    switch (item->GetRDatenTyp()) {
    case vrdt_Reinhold:
        u.ENDTypName->setText(QStringLiteral("Regenspende (REINHOLD)"));
        if (!item->GetOrtsname().trimmed().isEmpty())
            t << item->GetOrtsname();
        t << QStringLiteral("R15(1): ") + FloatToStrF(item->GetSharedParam(2), 6, 2) + QStringLiteral(" l/(s*ha)");
        t << QStringLiteral("N: ") + FloatToStrF(item->GetSharedParam(3), 4, 2) + QStringLiteral(" 1/a");
        break;
    case vrdt_RR:
        u.ENDTypName->setText(QStringLiteral("Örtliche Regenreihe"));
        t << QStringLiteral("Name: ") + item->GetRTNLstNam();
        t << dauer(QStringLiteral("von Dauerstufe %1min (%2h)"), item->GetSharedParam(4));
        t << dauer(QStringLiteral("bis Dauerstufe %1min (%2h)"), item->GetSharedParam(5));
        break;
    case vrdt_SNT: {
        u.ENDTypName->setText(QStringLiteral("Starkniederschlagstabelle"));
        // The return periods follow their caption in the same text; a text of their own would
        // leave the caption standing alone before a "; ".
        QStringList stufen;
        // Keeps what follows the first ";" and from that what follows the first ":". An entry
        // "a;b: 5" is cut to "b: 5" and then to "5". An entry without a ";" gives an empty string
        // and still takes its place in the joined list.
        for (const QString &s : item->GetSNTDauerstufen())
            stufen << s.section(QLatin1Char(';'), 1).section(QLatin1Char(':'), 1).trimmed();
        t << QStringLiteral("Name: ") + item->GetSNTabellenName() + QStringLiteral(", Wiederkehrzeit: ") +
                 stufen.join(QStringLiteral("; "));
        t << dauer(QStringLiteral("von Dauerstufe %1min (%2h)"), item->GetSharedParam(4));
        t << dauer(QStringLiteral("bis Dauerstufe %1min (%2h)"), item->GetSharedParam(5));
        break;
    }
    default:
        break;
    }
    u.MNDDaten->setPlainText(t.join(QStringLiteral("; ")));
    QPalette pal = u.MNDDaten->palette();
    // Red marks a kind of rain data the system does not accept; otherwise the text takes the
    // highlight colour. The data is displayed in both cases, so the user sees what has to be
    // changed.
    pal.setColor(QPalette::Text, sys->IsRDatenTypAllowed() ? palette().color(QPalette::Highlight) : QColor(Qt::red));
    u.MNDDaten->setPalette(pal);
    if (typ == viSV) {
        u.Page.Data.SchachtTypB = u.CBSchachtTypB->currentIndex();
        // The controls are read before the shaft rows are rebuilt. The refresh two lines below
        // writes the page data to the sheet and would otherwise replace values typed since the
        // last synchronisation.
        VersSyncToPage();
        u.Page.ShowSchachtRows();
        VersSyncFromPage();
    }
    if (typ == viRV || typ == viRR) {
        QCheckBox *box = typ == viRV ? u.CBRV_RVHoehe : u.CBRR_RVHoehe;
        const bool enable = TVersickerungPage::HoeheOptionEnabledFor(item->GetRDatenTyp());
        // Acts on a real change alone, because VersOptionChanged marks the project as modified and
        // this method runs often. The new state is set on the box first: VersOptionChanged reads
        // it into the page data, HoeheChanged works with it, and the refresh then shows the
        // matching rows.
        if (box->isEnabled() != enable) {
            box->setEnabled(enable);
            VersOptionChanged([&u, typ] { u.Page.HoeheChanged(typ); });
        }
    }
    // The trench of the swale-trench has rain data of its own.
    u.MRNDDaten->clear();
    // The system is looked up for viMR whatever type is shown, and the text is written when that
    // type is also the one selected. For other types the field stays empty, as cleared above.
    if (auto *mr = dynamic_cast<TMuldenRigolenV *>(item->System(viMR)); mr && typ == viMR) {
        QStringList r;
        switch (mr->GetRDatenTypRigole()) {
        case vrdt_Reinhold:
            r << QStringLiteral("Regenspende (REINHOLD)");
            if (!mr->OrtsnameRigole.trimmed().isEmpty())
                r << mr->OrtsnameRigole;
            r << QStringLiteral("R15(1): ") + FloatToStrF(mr->RTNRigole, 6, 2) + QStringLiteral(" l/(s*ha)");
            r << QStringLiteral("N: ") + FloatToStrF(mr->nRigole, 4, 2) + QStringLiteral(" 1/a");
            break;
        case vrdt_RR:
            r << QStringLiteral("Örtliche Regenreihe") << QStringLiteral("Name: ") + mr->RTNNameRigole;
            r << dauer(QStringLiteral("von Dauerstufe %1min (%2h)"), mr->LDSRigole);
            r << dauer(QStringLiteral("bis Dauerstufe %1min (%2h)"), mr->UDSRigole);
            break;
        case vrdt_SNT:
            r << QStringLiteral("Starkniederschlagstabelle") << QStringLiteral("Name: ") + mr->SNTabellenNameRigole;
            // Each entry contributes the part after its first ":", trimmed. Unlike the design's
            // list above, nothing is cut at a ";".
            for (const QString &s : mr->SNTDauerstufenRigole)
                r << s.section(QLatin1Char(':'), 1).trimmed();
            r << dauer(QStringLiteral("von Dauerstufe %1min (%2h)"), mr->LDSRigole);
            r << dauer(QStringLiteral("bis Dauerstufe %1min (%2h)"), mr->UDSRigole);
            break;
        default:
            break;
        }
        u.MRNDDaten->setPlainText(r.join(QStringLiteral("; ")));
        QPalette rp = u.MRNDDaten->palette();
        // Red here means that the trench does not use its own table. The question is put to the
        // trench system, independently of the colour of the design's text above.
        rp.setColor(QPalette::Text, mr->UsesRigoleTabelle() ? palette().color(QPalette::Highlight) : QColor(Qt::red));
        u.MRNDDaten->setPalette(rp);
        const bool enable = TVersickerungPage::HoeheOptionEnabledFor(mr->GetRDatenTypRigole());
        // The same rule as for the other two trench types, but decided by the trench's own kind of
        // rain data, which can differ from the design's.
        if (u.CBMRV_RVHoehe->isEnabled() != enable) {
            u.CBMRV_RVHoehe->setEnabled(enable);
            VersOptionChanged([&u] { u.Page.HoeheChanged(viMR); });
        }
    }
    VersUpdateCommands();
}

// Shows the area total of the active design and the catchments assigned to it. Outside loading it
// also marks the project as modified, so a mere refresh, such as the one in a type switch, counts
// as a change too. Without a design the list is left empty and the area edit keeps its text.
void TAnlageBear::ShowConnectedArea()
{
    TVersickerungUi &u = *m_vers;
    if (!m_state.Test(asLoading))
        OnModify();
    TVersickerungItem *item = m_projekt->AktiveVariante();
    u.LBAred->clear();
    if (!item)
        return;
    const bool syncing = u.Syncing;
    u.Syncing = true;
    u.EVsAred->setText(ConnectedAreaText(item));
    u.Syncing = syncing;
    const int nummer = item->GetNummer();
    // A catchment belongs to the design when its VSystem equals the design's number. The list is
    // rebuilt from the project each time and holds no reference to the catchments, just their
    // names.
    for (const auto &d : m_projekt->Daecher())
        if (d->VSystem == nummer)
            u.LBAred->addItem(d->Bezeichner);
}

void TAnlageBear::BtARedSelectClick()
{
    // The selection window belongs to the catchment side; it calls back through
    // OnConnectedAreaChanged.
    OpenCatchmentSelection();
}

// Lets RepairRainDataSelections adapt selections in the project and reports the names it returns.
// The change flag and the names are handled apart: a change marks the project as modified even
// while loading, whereas the message waits for a non-empty list and a finished load.
void TAnlageBear::CheckRainDataSelections()
{
    bool changed = false;
    const QStringList names = RepairRainDataSelections(m_projekt.get(), changed);
    if (changed)
        OnModify();
    if (!names.isEmpty() && !m_state.Test(asLoading)) {
        AddFehler(QStringLiteral("Die Auswahl der Niederschlagsdaten wurde geändert.\\nDie Auswahlen örtlicher "
                                 "Starkregenauswertungen und Starkniederschlagstabellen"),
                  1);
        for (const QString &n : names)
            AddFehler(n, 0);
        AddFehler(QStringLiteral("der Versickerungsbemessungen wurden angepasst."), 0);
        // The check can run before the sheet has been built or the editor is complete, and
        // ShowDesignRainData would then reach for controls that do not exist.
        if (m_vers && m_created)
            ShowDesignRainData();
    }
}

// Opens the choice of rain data, for the trench when Rigole is set and for the design otherwise.
// It needs an open rain database, a design and a system, and returns without a change when one of
// them is missing.
void TAnlageBear::BtRRWahlClick(bool Rigole)
{
    // Moving the focus to the page closes a grid cell still being edited, and its value is
    // committed. StoreVersickerungPage below would otherwise store the text from before the edit.
    if (QWidget *p = TabbedNotebook1->currentWidget())
        p->setFocus();
    TRainTabControl *rain = m_projekt->RainTabControl();
    if (!rain->IsOpen() && !OpenRainDataDialog())
        return;
    // Asked again because the dialog can end without a database being open, whatever it returned.
    if (!rain->IsOpen())
        return;
    const int typ = GetAnlagentyp();
    TVersickerungItem *item = m_projekt->AktiveVariante();
    TCustomVersickerung *sys = GetActiveVersickerung();
    if (!item || !sys)
        return;
    TRDatenAuswahlExecParams params;
    params.Rigole = Rigole;
    params.Projekt = m_projekt.get();
    params.Variante = item;
    params.R15Text = ENPOrt->text();
    // Stores the page before the selection starts, so the dialog works on a system that holds the
    // current input. Findings are reported but do not stop the selection.
    StoreVersickerungPage(typ, false);
    auto *mr = dynamic_cast<TMuldenRigolenV *>(item->System(viMR));
    if (Rigole && mr) {
        params.System = mr;
        const auto k = mr->GetRDatenTypRigole();
        // The Reinhold formula is ruled out for the trench in either case. A trench that already
        // uses a local rain series is not offered the heavy rain tables either.
        params.Options = k == vrdt_RR ? rdaNoReinhold | rdaNoSNT : rdaNoReinhold;
        params.LDS = mr->LDSRigole;
        params.UDS = mr->UDSRigole;
    } else {
        int options = 0;
        // Shafts of type B and the swale-trench exclude the Reinhold formula. The shaft's cast
        // relies on the system for viSV being a TSchachtV. For the remaining types the options
        // follow from the system's RDatenTypen.
        if (typ == viSV) {
            if (static_cast<TSchachtV *>(sys)->SchachtTypB)
                options = rdaNoReinhold;
        } else if (typ == viMR) {
            options = rdaNoReinhold;
        } else {
            // A kind is allowed when its own bit or the bit for automatic choice is set. A system
            // with just the Reinhold bit therefore gets rdaNoRegenreihe and rdaNoSNT; with the
            // automatic bit nothing is excluded.
            auto allowed = [sys](TVersickerungRDatenTyp K) {
                return (sys->RDatenTypen & (RDatenTypBit(K) | RDatenTypBit(vrdt_Automatic))) != 0;
            };
            if (!allowed(vrdt_Reinhold))
                options |= rdaNoReinhold;
            if (!allowed(vrdt_RR))
                options |= rdaNoRegenreihe;
            if (!allowed(vrdt_SNT))
                options |= rdaNoSNT;
        }
        params.Options = options;
        params.LDS = sys->LDS;
        params.UDS = sys->UDS;
    }
    ExecRDatenAuswahl(this, params, [this](TRWForm *, void *, void *, qint32, bool &) {
        OnModify();
        // The last result was calculated with the rain data chosen before, so it must no longer
        // count as valid.
        m_projekt->VersickerungBerechnet = false;
        // The throttle edit follows the new kind of rain data.
        VersSyncToPage();
        // Runs between the two synchronisations: the controls are read first so that typed values
        // are not lost, and the new state of the throttle becomes visible with the refresh after
        // it.
        m_vers->Page.ApplyDrossel(GetAnlagentyp());
        VersSyncFromPage();
        ShowDesignRainData();
    });
    VersUpdateCommands();
}

// ------------------------------------------------------------------------------------------
// Calculation run

void TAnlageBear::CalculateVersickerung(int Command)
{
    TVersickerungUi &u = *m_vers;
    // A second run while one is in progress is refused before anything of the first is touched.
    if (m_state.Test(asInfiltrationRun)) {
        CheckBusy(true);
        return;
    }
    ClearFehler();
    if (TOB5RegistryInfo *s = ProgramSettings())
        ++s->RunCountVB;
    // Cleared at the start, so a run that is cancelled or fails early does not leave the success
    // of an earlier one standing. The status text, the treatment assessment and the results window
    // below all depend on this flag.
    m_projekt->VersickerungBerechnet = false;
    u.LVVersickerung->clear();
    u.LVersStatus->clear();
    // Has to be set before events are processed for the first time. The progress callbacks let the
    // user click during the run, and this state is what turns a second start away.
    m_state.Set(asInfiltrationRun);
    BeginRun();
    // Drops a request left from an earlier run; otherwise the first progress report would stop
    // this one.
    u.CancelRequested = false;
    u.BtVersAbbrechen->setEnabled(true);
    // Type and caption are read once and used to the end, so storing, calculation and title refer
    // to the same type although events are processed in between.
    const int typ = GetAnlagentyp();
    const QString caption = u.CBAnlage->currentText();

    BiGauge->setRange(0, TVersickerungRun::StepCount);
    BiGauge->setValue(0);
    // Looked up whatever type is being calculated. If there is no shaft system the pointer is null
    // and the simulation callback ignores a cancel request.
    auto *shaft = dynamic_cast<TSchachtV *>(u.Page.System(viSV));
    // The shaft simulation reports its progress here and can be stopped from the cancel button.
    m_projekt->SetOnSimulationStep([this, shaft](TProjekt *, int) {
        // Lets the click on the cancel button be delivered. The calculation runs in the user
        // interface thread, so without this call CancelRequested would not change while the
        // simulation works.
        QApplication::processEvents();
        if (m_vers->CancelRequested && shaft)
            shaft->CancelCalculation();
    });

    // The run is started even if the page was not stored cleanly; it receives the outcome as
    // pageOk and deals with it there.
    const bool pageOk = StoreVersickerungPage(typ, false);
    TVersickerungRun run(m_projekt.get(), &u.Page);
    run.Meldung = [this](const QString &M, quint8 L, const QString &H, const QString &A) { AddFehler(M, L, true, H, A); };
    // Reads the editor's own list of findings, which was cleared at the start of this method.
    // Errors from storing the page are still in it and count for the run.
    run.HasError = [this] { return !IsFehlerfrei(); };
    // Returning false asks the run to stop. As in the simulation callback, events have to be
    // processed before the request is read, or a click just made would be missed until the next
    // step.
    run.OnProgress = [this](int Step, int Steps) {
        BiGauge->setRange(0, Steps);
        BiGauge->setValue(Step);
        QApplication::processEvents();
        return !m_vers->CancelRequested;
    };
    run.OnOpenAssistant = [this] { BtRRComfortSelectClick(); };
    run.TypCaption = caption;
    run.VernetzungEnabled = u.eVernetzungszufluss->isEnabled();
    run.VernetzungCaption = u.LVernetzungszufluss->text();
    run.VernetzungText = u.eVernetzungszufluss->text();
    TVersickerungRunResult result;
    // An exception becomes a finding and result keeps its initial state without lines. The code
    // after it still runs, so the button, the gauge and the running state are reset as after a
    // normal end.
    try {
        result = run.Run(typ, pageOk);
    } catch (const std::exception &e) {
        AddFehler(QString::fromLocal8Bit(e.what()), 3);
    }
    for (const QString &line : result.Lines) {
        auto *item = new QTreeWidgetItem(u.LVVersickerung);
        const int eq = line.indexOf(QLatin1Char('='));
        // A line is split at its first "=" when that stands at index 5 or later: "Länge = 4 m" has
        // it at 6 and becomes "Länge" and "4 m". In "As = 12" it stands at 3, so the line stays
        // whole in the first column, as does one without "=".
        if (eq >= 5) {
            item->setText(0, line.left(eq).trimmed());
            item->setText(1, line.mid(eq + 1).trimmed());
        } else {
            item->setText(0, line);
        }
    }
    // The treatment assessment follows a successful design when it is asked for.
    if (m_projekt->VersickerungBerechnet && M153Page->CBM153Bemessung->isChecked())
        EvaluateM153(false, QString());
    // Cancelling is tested first, so a stopped run is reported as such even if a result had
    // already been marked as calculated.
    u.LVersStatus->setText(result.Cancelled ? QStringLiteral("Berechnung abgebrochen.")
                           : m_projekt->VersickerungBerechnet ? QStringLiteral("Berechnung erfolgreich.")
                                                              : QStringLiteral("Keine Bemessung möglich."));
    // Replaces the callback that holds the shaft pointer, which should not outlive this run. From
    // here on a simulation step moves the gauge to the day and can no longer be cancelled through
    // the button.
    m_projekt->SetOnSimulationStep([this](TProjekt *, int Day) {
        BiGauge->setValue(Day);
        QApplication::processEvents();
    });
    BiGauge->setValue(0);
    u.BtVersAbbrechen->setEnabled(false);

    // The outcome is taken before ShowFehler presents the findings, and the branch below relies on
    // this copy. LastFindings keeps the findings of this run for later use.
    const bool fehlerfrei = IsFehlerfrei();
    u.LastFindings.Assign(Fehler());
    ShowFehler(TabbedNotebook1->tabText(ActivePage()) + QLatin1Char(' ') + caption);
    if (fehlerfrei) {
        if (Command == 107 && ActivePage() != pgVersickerung)
            ActivatePage(pgVersickerung);
    } else if (!result.KindAllowed) {
        BtRRWahlClick(false);
    }
    EndRun();
    m_state.Set(asInfiltrationRun, false);
    // The run is over before its results window opens: a print asked for there must not find
    // the editor busy.
    if (Command == 107) {
        if (m_projekt->VersickerungBerechnet)
            ShowResultsWindow(u.LVVersickerung, caption, true, true);
        else
            CountCalculationResult(false);
    }
}

