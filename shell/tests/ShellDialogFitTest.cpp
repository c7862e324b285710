// Every dialog that the main window's menus and the system editor open fits a small laptop screen
// (1366 x 768): its smallest size fits, and at that screen size nothing scrolls sideways. The
// dialogs that need rain data or results are reached as a user reaches them: the shipped example
// project opened through "Öffnen...", its page clicked, the command picked from the menu.
#include "ShellTestSupport.h"
#include "WindowFit.h"
#include "Udalmek.h"
#include "Urwform.h"
#include "uAnlageBearRules.h"
#include "uDruckDlg.h"
#include "uFormEditFrm.h"
#include "uFrmEditProps.h"
#include "uFrmNRTab.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uRDatenAuswahl.h"
#include "uRRForm.h"
#include "uRainTabControl.h"
#include "uShellSettings.h"
#include "uVCLTools.h"
#include "uVTRDesign.h"
#include "uVTREditor.h"
#include "uVTRRep.h"
#include "uiintro2007.h"
#include "upparame.h"
#include "uStdMeldungDialogs.h"
#include "uStdMeldungRecorder.h"
#include "uUpdateLauncher.h"
#include "Utanlage.h"
#include "uMuldenV.h"
#include "uVGraphForm.h"
#include "uVersickerungItem.h"
#include "TestPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

using namespace ShellTest;
using namespace WindowFit;

namespace {

// Wait windows close themselves when their work is done; the check only looks at them.
// So does the start window, after its second.
bool IsWaitWindow(const QString &Klasse)
{
    return Klasse.contains(QStringLiteral("Warten")) || Klasse.endsWith(QStringLiteral("TOB5Intro2007"));
}

// A dialog that refuses to close loses its changes, so that neither the test nor the program's
// end waits for it.
void AenderungenVerwerfen(QDialog *D)
{
    if (auto *rw = dynamic_cast<TRWForm *>(D))
        rw->SetModified(false);
}

// Watches every dialog window that comes up: measures it at the small screen size, saves a
// picture "ombrix_dialog_<Name>_<class>" and closes it again as the user would, also from a modal
// run; wait windows it looks at while they show.
class TShellWatcher : public TDialogFitWatcher
{
public:
    explicit TShellWatcher(const QString &Name) : TDialogFitWatcher(QStringLiteral("ombrix_dialog_") + Name)
    {
        Nummeriert = false;
        SchliesstSelbst = IsWaitWindow;
        Verwerfen = AenderungenVerwerfen;
    }
};

struct TDialogCase
{
    const char *Name;
    int Projektart = 0;             // new project of that kind first (0: none)
    const char *Beispiel = nullptr; // or this shipped example project, opened through "Öffnen..."
    int Seite = -1;                 // the editor page the user clicks first
    std::vector<int> Befehle = {};  // menu commands as the user picks them, in order
    const char *Menue = nullptr;    // or the menu entry of this name
    const char *Knopf = nullptr;    // or the editor's button of this name, clicked
    const char *Dialog = "";        // the window that must come up
    int Antwort = 0;                // the answer to the question that closing the window asks
    bool Meldungsfenster = false;   // the messages come up as the program's message windows
    bool PdfDrucken = false;        // the print dialog prints to "PDF-Datei"
    const char *Fragt = nullptr;    // the window whose closing asks that question (default: Dialog)
    // What the user does next in the program's windows (the answers for file dialogs go to Dateien).
    void (*Tun)(THauptform *, QStringList &Dateien) = nullptr;
    // How the user works in a dialog that comes up: true when it is done with for now.
    bool (*Bedienen)(QDialog *) = nullptr;
    bool Programmstart = false;     // started as the user starts it, with its start window
};

// A row reads as its name in the test's messages.
void PrintTo(const TDialogCase &C, std::ostream *Os) { *Os << C.Name; }

const char *const kEfh = "Beispiel Einfamilienhaus.OB5";
const char *const kGewerbe = "Beispiel Gewerbegrundstueck.OB5";

// ---- what the user does in the windows, for the rows below

TAnlageBear *Editor(THauptform *F) { return dynamic_cast<TAnlageBear *>(F->CurrentEditor()); }

// The visible widget of that name below In (a page may carry a hidden twin).
template <class T>
T *Named(QWidget *In, const char *Name)
{
    if (In)
        for (T *w : In->findChildren<T *>(QString::fromLatin1(Name)))
            if (w->isVisible())
                return w;
    ADD_FAILURE() << "nicht zu sehen: " << Name;
    return nullptr;
}

void Click(QAbstractButton *B)
{
    if (!B)
        return;
    EXPECT_TRUE(B->isEnabled()) << B->objectName().toStdString();
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(std::min(8, B->width() / 2), B->height() / 2));
}

void TypeInto(QLineEdit *E, const QString &Text)
{
    E->setFocus();
    E->selectAll();
    QTest::keyClicks(E, Text);
}

// The user picks an entry of a drop-down list.
void Choose(QComboBox *Box, const QString &Text)
{
    const int index = Box ? Box->findText(Text) : -1;
    if (index < 0) {
        ADD_FAILURE() << "nicht in der Liste: " << Text.toStdString();
        return;
    }
    Box->setCurrentIndex(index);
    emit Box->activated(index);
}

// A consumer added on the demand page, made one of that kind, then its details asked for.
void VerbraucherDetails(THauptform *F, const QString &Art)
{
    TAnlageBear *e = Editor(F);
    Click(Named<QAbstractButton>(e, "BtVAdd"));
    Choose(Named<QComboBox>(e, "VTT1"), Art);
    Click(Named<QAbstractButton>(e, "BtVDetails"));
}

// The button in the kf edit of the local conditions page.
void KfUebersicht(THauptform *F, QStringList &)
{
    QLineEdit *kf = Named<QLineEdit>(Editor(F), "EVsKf");
    QAction *a = kf ? kf->findChild<QAction *>(QStringLiteral("EVsKfKF")) : nullptr;
    if (!a) {
        ADD_FAILURE() << "kein kf-Knopf";
        return;
    }
    for (QToolButton *b : kf->findChildren<QToolButton *>())
        if (b->defaultAction() == a)
            return Click(b);
    a->trigger();
}

// The page's run dialog, its run named at length, opens its fitting dialog.
bool ArmaturHinzufuegen(QDialog *D)
{
    if (ShortName(TypeName(D)) != QLatin1String("TFrmAddStrang"))
        return false;
    if (auto *name = Named<QLineEdit>(D, "eBezeich"))
        name->setText(QStringLiteral("Strang zu den Außenzapfstellen an der Westseite des Wohnhauses, der Terrasse, "
                                      "der Garage, dem Gewächshaus und dem Gemüsegarten sowie zur Waschmaschine im "
                                      "Hauswirtschaftsraum des Untergeschosses"));
    Click(Named<QAbstractButton>(D, "BtHinz"));
    return true;
}

// Design rain after REINHOLD instead of the heavy-rain table: r15(1) = 120 l/(s*ha), n = 0,2.
bool Reinhold(QDialog *D)
{
    auto *r = dynamic_cast<TRDatenAuswahl *>(D);
    if (!r)
        return false;
    EXPECT_TRUE(r->CBReinhold->isEnabled());
    r->CBReinhold->click();
    TypeInto(r->EVsR, QStringLiteral("120"));
    Click(r->BtOk);
    return true;
}

// A swale designed by REINHOLD's formula (the area found by the swale volume, not the alternative
// way), calculated, then its graph over kf.
void ReinholdBemessung(THauptform *F, QStringList &)
{
    Choose(Named<QComboBox>(Editor(F), "CBAnlage"), QStringLiteral("Muldenversickerung"));
    if (auto *alternativ = Named<QAbstractButton>(Editor(F), "CBMVAlternativ"); alternativ && alternativ->isChecked())
        Click(alternativ);
    // The available infiltration area typed into the parameter table.
    if (auto *grid = Named<QTableWidget>(Editor(F), "APGrid"))
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 1) && grid->item(r, 0)->text().contains(QStringLiteral("As")))
                grid->item(r, 1)->setText(QStringLiteral("300"));
    for (int befehl : {14, 107, 109}) {
        Select(F, befehl);
        Settle();
    }
}

// The environment settings: a print area on the page of the print templates, then its template.
bool DruckformularWaehlen(QDialog *D)
{
    auto *f = dynamic_cast<TEnvParameForm *>(D);
    if (!f)
        return false;
    f->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    if (f->LVForms->topLevelItemCount() == 0) {
        ADD_FAILURE() << "keine Druckbereiche";
        return false;
    }
    f->LVForms->setCurrentItem(f->LVForms->topLevelItem(0));
    Click(f->BtBearForm);
    return true;
}

// New rain data: daily depths entered, year 2007; then the button Knopf of the daily values.
bool Tageswerte(QDialog *D, QPushButton *TRRForm::*Knopf)
{
    if (auto *r = dynamic_cast<TRRForm *>(D)) {
        Click(r->BtSTndInput);
        return true;
    }
    auto *y = dynamic_cast<TFrmNRTab *>(D);
    if (!y || !Knopf)
        return false;
    TypeInto(y->EJahr, QStringLiteral("2007"));
    Click(y->BtOk);
    QApplication::processEvents();
    if (TRRForm *r = TRRForm::Instance())
        Click(r->*Knopf);
    return true;
}

// A picture element placed in the new template, and a file chosen for it that is no picture.
void BildEinfuegen(THauptform *, QStringList &Dateien)
{
    TFormEditFrm *F = DruckformularDesigner();
    if (!F || !F->DruckVlgEdit->Report()) {
        ADD_FAILURE() << "kein Formulardesigner";
        return;
    }
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    F->MenuAction(QStringLiteral("Bildeinfgen1"))->trigger();
    QWidget *band = nullptr;
    for (int b : {TVTRRepBands::bPageFooter, TVTRRepBands::bTitle, TVTRRepBands::bPageHeader, TVTRRepBands::bDetail})
        if (TVTRCustomBand *c = Rep->Bands.GetBand(b); c && !band)
            band = F->DruckVlgEdit->ReportView()->ViewOf(c);
    if (!band) {
        ADD_FAILURE() << "kein Band";
        return;
    }
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(50, 4));
    TFrmEditProps *P = F->PropertyEditor();
    if (!P || P->PageIndex() != TFrmEditProps::pgBild) {
        ADD_FAILURE() << "kein Bildelement gewählt";
        return;
    }
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kein Bild.bmp"));
    QFile text(file);
    if (text.open(QIODevice::WriteOnly))
        text.write("Dies ist kein Bild.\n");
    text.close();
    Dateien << file;
    Click(P->findChild<QPushButton *>(QStringLiteral("BtSelectImg")));
}

// The property window of the designer stays open while the user works in the template.
bool Eigenschaften(QDialog *D) { return dynamic_cast<TFrmEditProps *>(D) != nullptr; }

const TDialogCase kCases[] = {
    {.Name = "Programmparameter", .Befehle = {113}, .Dialog = "TProgParameter"},
    {.Name = "Umgebungsparameter", .Befehle = {114}, .Dialog = "TEnvParameForm"},
    {.Name = "Info", .Befehle = {198}, .Dialog = "TInfoform"},
    {.Name = "StarkregenOhneProjekt", .Befehle = {12}, .Dialog = "TKOSTRAForm"},
    {.Name = "Ereignisprotokoll", .Menue = "Ereignisprotokoll1", .Dialog = "TEventLogFrm"},
    {.Name = "Aktualisieren", .Menue = "OmbrixUpdate1", .Dialog = "TSelectUpdateForm"},
    {.Name = "Formulardesigner", .Befehle = {135, 101}, .Dialog = "TFrmEditProps"},
    {.Name = "RegenEditorAusDemMenue", .Menue = "NDAnlegen1", .Dialog = "TRRForm", .Antwort = mrNo},
    {.Name = "Niederschlagsdaten", .Projektart = 1, .Befehle = {11}, .Dialog = "TVTFileDialogWindow"},
    {.Name = "Starkregentabelle", .Projektart = 1, .Befehle = {12}, .Dialog = "TKOSTRAForm"},
    {.Name = "Regenreihe", .Projektart = 1, .Befehle = {13}, .Dialog = "TSelectNDataBearForm"},
    {.Name = "RegenEditorNeu", .Projektart = 1, .Befehle = {15}, .Dialog = "TRRForm", .Antwort = mrNo},
    {.Name = "RegenEditorOeffnen", .Projektart = 1, .Befehle = {16}, .Dialog = "TVTFileDialogWindow"},
    {.Name = "Schaubild", .Projektart = 1, .Befehle = {73}, .Dialog = "TSchaubildFrm"},
    {.Name = "Meldungsfenster", .Projektart = 1, .Befehle = {31}, .Dialog = "TStdMeldungJNA", .Meldungsfenster = true},
    {.Name = "Meldungsliste", .Projektart = 1, .Seite = pgSpeicher, .Befehle = {107}, .Dialog = "TStdMeldungLog",
     .Meldungsfenster = true},
    {.Name = "BeispielOeffnen", .Beispiel = kEfh, .Dialog = "TWartenForm"},
    {.Name = "Niederschlagsverlauf", .Beispiel = kEfh, .Seite = pgAllgemein, .Befehle = {109}, .Dialog = "TVerlaufform"},
    {.Name = "Dachanteile", .Beispiel = kEfh, .Seite = pgDacher, .Befehle = {108}, .Dialog = "TAnteileform"},
    {.Name = "Speicherergebnisse", .Beispiel = kEfh, .Seite = pgSpeicher, .Befehle = {107},
     .Dialog = "TDalmekResultsFrm"},
    {.Name = "Speichervergleich", .Beispiel = kEfh, .Seite = pgSpeicher, .Befehle = {108}, .Dialog = "TFrmSpV"},
    {.Name = "Versickerungsergebnisse", .Beispiel = kGewerbe, .Seite = pgVersickerung, .Befehle = {107},
     .Dialog = "TDalmekResultsFrm"},
    {.Name = "Ueberflutungsnachweis", .Beispiel = kGewerbe, .Befehle = {74}, .Dialog = "TUeberflutnachweisForm"},
    {.Name = "Abflussrechner", .Beispiel = kGewerbe, .Befehle = {75}, .Dialog = "TAbflussberechnungForm"},
    {.Name = "Auffangflaechenauswahl", .Beispiel = kGewerbe, .Befehle = {31}, .Dialog = "TVADacherForm"},
    {.Name = "Regendatenauswahl", .Beispiel = kGewerbe, .Seite = pgVersickerung, .Befehle = {14},
     .Dialog = "TRDatenAuswahl"},
    {.Name = "Wochenprogramm", .Beispiel = kEfh, .Seite = pgBedarf, .Knopf = "BtVWProg", .Dialog = "TProgrammForm"},
    {.Name = "Strang", .Beispiel = kEfh, .Seite = pgPumpe, .Knopf = "BtAddStrang", .Dialog = "TFrmAddStrang"},
    {.Name = "Gartenbewaesserung", .Projektart = 1, .Seite = pgBedarf, .Dialog = "TGBWForm",
     .Tun = [](THauptform *F, QStringList &) { VerbraucherDetails(F, QStringLiteral("Gartenbewässerung")); }},
    {.Name = "SonstigerVerbraucher", .Projektart = 1, .Seite = pgBedarf, .Dialog = "TSonstForm",
     .Tun = [](THauptform *F, QStringList &) { VerbraucherDetails(F, QStringLiteral("Sonstiges")); }},
    {.Name = "Bedarfszeitraeume", .Projektart = 1, .Seite = pgBedarf, .Dialog = "TZeitraum",
     .Tun = [](THauptform *F, QStringList &) {
         Click(Named<QAbstractButton>(Editor(F), "BtVAdd"));
         Click(Named<QAbstractButton>(Editor(F), "VTB1"));
     }},
    {.Name = "Durchlaessigkeitsbeiwerte", .Projektart = 2, .Seite = pgOertlich, .Dialog = "TKFForm",
     .Tun = KfUebersicht},
    {.Name = "Tankoptionen", .Projektart = 1, .Seite = pgSpeicher, .Dialog = "TTunnelInputFrm",
     .Tun = [](THauptform *F, QStringList &) {
         if (auto *b = Named<QAbstractButton>(Editor(F), "CBRWNTankoptionen"))
             b->click();
     }},
    {.Name = "Armatur", .Beispiel = kEfh, .Seite = pgPumpe, .Knopf = "BtAddStrang", .Dialog = "TFrmAddArmatur",
     .Bedienen = ArmaturHinzufuegen},
    {.Name = "Systemgrafik", .Beispiel = kGewerbe, .Seite = pgVersickerung, .Dialog = "TVGraphForm",
     .Tun = ReinholdBemessung, .Bedienen = Reinhold},
    {.Name = "Druckformularwahl", .Befehle = {114}, .Dialog = "TSelVlgFrm", .Bedienen = DruckformularWaehlen},
    {.Name = "RegenJahr", .Menue = "NDAnlegen1", .Dialog = "TFrmNRTab", .Antwort = mrNo, .Fragt = "TRRForm",
     .Bedienen = [](QDialog *D) { return Tageswerte(D, nullptr); }},
    {.Name = "RegenUmrechnen", .Menue = "NDAnlegen1", .Dialog = "TFormTakefrom", .Antwort = mrNo,
     .Fragt = "TRRForm", .Bedienen = [](QDialog *D) { return Tageswerte(D, &TRRForm::BtTUmrech); }},
    {.Name = "RegenImport", .Menue = "NDAnlegen1", .Dialog = "TImportForm", .Antwort = mrNo, .Fragt = "TRRForm",
     .Bedienen = [](QDialog *D) { return Tageswerte(D, &TRRForm::BtTNImport); }},
    {.Name = "Warnung", .Befehle = {135, 101}, .Dialog = "TErrorMessagebox", .Tun = BildEinfuegen,
     .Bedienen = Eigenschaften},
    {.Name = "Programmstart", .Dialog = "TOB5Intro2007", .Programmstart = true},
    {.Name = "Drucken", .Beispiel = kEfh, .Seite = pgSpeicher, .Befehle = {107, 105}, .Dialog = "TOB5DruckDlg"},
    {.Name = "DruckenWarten", .Beispiel = kEfh, .Seite = pgSpeicher, .Befehle = {107, 105},
     .Dialog = "TOB5DruckWarten", .PdfDrucken = true},
};

// Numbers as a German user's system writes them, for the time of one row.
struct TGermanLocale
{
    QLocale Previous;
    TGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(Previous); }
};

// The messages come up in the program's own message windows, as the program installs them for
// its user, for the time of one row.
struct TMeldungsfenster
{
    IStdMeldungView *Previous = StdMeldung()->View();
    TMeldungsfenster() { InstallStdMeldungDialogs(); }
    ~TMeldungsfenster() { StdMeldung()->SetView(Previous); }
};

// The program started as its user starts it: the start window, then the main window and its
// event loop. Once the main window has run its start steps the user closes it again.
std::unique_ptr<TStartedMain> StartAsTheUser()
{
    WireOmbrix2009(TOmbrixDesktop::AsInstalled);
    TAppMainOptions options;
    options.Arguments = {QStringLiteral("ombrix2009")};
    options.Settings = std::make_unique<TProgramControlSettings>();
    options.BeforeStart = [](THauptform *F) {
        F->PrinterNames = [] { return QStringList{QStringLiteral("Testdrucker")}; };
        F->resize(kScreenWidth, kScreenHeight);
    };
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&ready] {
        if (IntroForm() || QApplication::activeModalWidget())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *h = dynamic_cast<THauptform *>(w);
            auto *timer = h ? h->findChild<QTimer *>(QStringLiteral("AppTimer")) : nullptr;
            if (!h || !h->isVisible() || !timer || timer->isActive() || THauptform::TagOf(timer) == 0)
                continue;
            ready.stop();
            h->close();
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
    });
    ready.start(20);
    auto started = std::make_unique<TStartedMain>();
    started->Result = appMain(std::move(options));
    return started;
}

class ShellDialogFit : public testing::TestWithParam<TDialogCase>
{};

TEST_P(ShellDialogFit, FitsTheSmallScreenWithoutHorizontalScrolling)
{
    const TDialogCase &c = GetParam();
    TGermanLocale german;
    std::unique_ptr<TStdMeldungRecorder> recorder;
    std::unique_ptr<TMeldungsfenster> fenster;
    if (c.Meldungsfenster)
        fenster = std::make_unique<TMeldungsfenster>();
    else
        recorder = std::make_unique<TStdMeldungRecorder>();
    // Watches from the start to the program's end, so that no window of the row waits unanswered.
    TShellWatcher watcher(QString::fromLatin1(c.Name));
    // Closing this window asks a question; the user gives the row's answer.
    const QString fragender = QString::fromLatin1(c.Fragt ? c.Fragt : c.Dialog);
    if (recorder && c.Antwort)
        watcher.VorDemSchliessen = [&recorder, &c, fragender](QDialog *D) {
            if (ShortName(TypeName(D)) == fragender)
                recorder->PushAnswer(c.Antwort);
        };
    QTemporaryDir pdfDir;
    const QString pdf = pdfDir.filePath(QStringLiteral("druck.pdf"));
    if (c.Bedienen) {
        watcher.Bedienen = c.Bedienen;
    } else if (c.PdfDrucken) {
        watcher.Bedienen = [](QDialog *D) {
            auto *d = dynamic_cast<TOB5DruckDlg *>(D);
            if (!d)
                return false;
            const int index = d->CBDruckerliste->findText(QStringLiteral("PDF-Datei"));
            if (index < 0)
                return false;
            d->CBDruckerliste->setCurrentIndex(index);
            d->CBZusammenfassen->setChecked(true);
            QTest::mouseClick(d->BtOk, Qt::LeftButton);
            return true;
        };
        watcher.Dateien << pdf;
    }

    std::unique_ptr<TStartedMain> started;
    if (c.Programmstart) {
        started = StartAsTheUser();
    } else {
        started = StartMain();
        THauptform *form = started->Result.Hauptform;
        ASSERT_TRUE(form);
        // A user who looked for updates today: the reminder does not come up in the middle of the row.
        if (TUpdateLauncher *launcher = UpdateLauncherOf(form))
            setLDC(launcher->LdcFile(), QDateTime::currentDateTime());
        ProgramControl()->RegistryInfo()->PrjTemplate.clear();
        form->resize(kScreenWidth, kScreenHeight);
        form->show();
        QApplication::processEvents();

        if (c.Beispiel) {
            watcher.Dateien.prepend(InstallExample(QString::fromLatin1(c.Beispiel)));
            Select(form, 102);
            Settle();
            ASSERT_TRUE(dynamic_cast<TAnlageBear *>(form->CurrentEditor())) << c.Beispiel;
        } else if (c.Projektart > 0) {
            Select(form, 1010 + c.Projektart);
            ASSERT_TRUE(dynamic_cast<TAnlageBear *>(form->CurrentEditor()));
        }
        if (auto *e = dynamic_cast<TAnlageBear *>(form->CurrentEditor())) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(e->parentWidget()))
                sub->showMaximized();
            if (c.Seite >= 0)
                e->TabbedNotebook1->setCurrentIndex(c.Seite);
            QApplication::processEvents();
        }
        for (int befehl : c.Befehle) {
            Select(form, befehl);
            Settle();
        }
        if (c.Menue) {
            QAction *a = form->Action(QString::fromLatin1(c.Menue));
            ASSERT_TRUE(a) << c.Menue;
            a->trigger();
            Settle();
        }
        if (c.Knopf) {
            auto *e = dynamic_cast<TAnlageBear *>(form->CurrentEditor());
            ASSERT_TRUE(e);
            auto *b = e->findChild<QAbstractButton *>(QString::fromLatin1(c.Knopf));
            ASSERT_TRUE(b && b->isEnabled()) << c.Knopf;
            QTest::mouseClick(b, Qt::LeftButton);
            Settle();
        }
        if (c.Tun) {
            c.Tun(form, watcher.Dateien);
            Settle();
        }
        if (c.PdfDrucken) {
            for (int i = 0; i < 500 && !QFileInfo::exists(pdf); ++i)
                QTest::qWait(20);
            EXPECT_TRUE(QFileInfo::exists(pdf));
        }
        Settle();
        watcher.CloseKept();
        Settle();
    }

    // Nothing may stay open that the user closed.
    watcher.ExpectNoneLeftOpen();
    const QStringList seen = watcher.Classes();
    for (const TMeasure &m : watcher.Seen) {
        EXPECT_FALSE(m.Offen) << m.Klasse.toStdString() << " ließ sich nicht schließen";
        if (m.Klasse.startsWith(QLatin1Char('Q')))
            continue; // Qt's own file and printer dialogs
        EXPECT_LE(m.Kleinste.width(), kScreenWidth) << m.Klasse.toStdString() << "\n"
                                                    << m.Breit.join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(m.Kleinste.height(), kScreenHeight - kFrameHeight) << m.Klasse.toStdString();
        EXPECT_EQ(m.Seitlich, 0) << m.Klasse.toStdString();
    }
    std::cout << c.Name << ": " << seen.join(QStringLiteral(", ")).toStdString() << " / Meldungen "
              << (recorder ? recorder->Count() : -1) << std::endl;
    if (recorder)
        for (const TStdMeldungRecord &r : recorder->Records)
        {
            std::cout << "  Meldung: " << r.Meldung.toStdString() << std::endl;
            for (const QString &zeile : r.Liste.Lines())
                std::cout << "    " << zeile.toStdString() << std::endl;
        }
    if (*c.Dialog) {
        const QString name = QString::fromLatin1(c.Dialog);
        EXPECT_TRUE(seen.contains(name)) << seen.join(QStringLiteral(", ")).toStdString();
    }
}

// The main window at the small screen's size, the commercial example opened through "Öffnen..."
// (the watcher answers the file dialog), its infiltration page clicked and the yard retention, the
// last design of its list, clicked there, as the user does (the example opens on its trench).
TAnlageBear *OpenCommercialExampleOnItsInfiltrationPage(THauptform *Form, TShellWatcher &Watcher)
{
    if (TUpdateLauncher *launcher = UpdateLauncherOf(Form))
        setLDC(launcher->LdcFile(), QDateTime::currentDateTime());
    Form->resize(kScreenWidth, kScreenHeight);
    Form->show();
    QApplication::processEvents();
    Watcher.Dateien.prepend(InstallExample(QString::fromLatin1(kGewerbe)));
    Select(Form, 102);
    Settle();
    TAnlageBear *e = Editor(Form);
    if (e) {
        e->TabbedNotebook1->setCurrentIndex(pgVersickerung);
        QApplication::processEvents();
        // The design list is on the tab "Mehrere Anlagen verwalten".
        if (auto *tabs = Named<QTabWidget>(e, "NBVersHaupt")) {
            tabs->setCurrentIndex(1);
            Settle();
            if (auto *liste = Named<QTreeWidget>(e, "TVSAnlage"); liste && liste->topLevelItemCount() > 0) {
                liste->setCurrentItem(liste->topLevelItem(liste->topLevelItemCount() - 1));
                Settle();
            }
            tabs->setCurrentIndex(0);
            Settle();
        }
    }
    return e;
}

// The swale of the commercial example designed by REINHOLD as the user does it (the row
// "Systemgrafik" above), then its graph over kf. The example's design: Au = 1700 m², kf = 1E-6 m/s
// and a throttle outflow of 15 l/s entered for the heavy-rain table; As = 300 m², r15(1) = 120,
// n = 0,2. The closed-form design has no throttle (the editor offers none with REINHOLD data):
// phi(n) = 0,2^-0,25 - 0,369 = 1,126349, A = Au + As = 2000 m².
//   kf = 1E-6: Qs = 300 * 1E-6 / 2 = 1,5E-4 m³/s,
//     t = sqrt(2000 * 1,126349 * 3,42E-5 * 120 / 1,5E-4) - 9 = sqrt(61634,2) - 9 = 239,262 min,
//     r = 120 * 38 / 248,262 * 1,126349 = 20,6886 l/(s*ha), Qz = 2000 * 20,6886E-7 = 4,13772E-3,
//     V = (4,13772E-3 - 1,5E-4) * 239,262 * 60 = 57,246 m³.
//   (With the throttle subtracted: Qz = 4,13772E-3 - 0,015 < 0 and V = -158,1 m³, no curve.)
//   kf = 5E-6: Qs = 7,5E-4, t = sqrt(12326,8) - 9 = 102,026, r = 46,258, Qz = 9,2516E-3,
//     V = 8,5016E-3 * 6121,6 = 52,046 m³, the largest value of the curve.
//   kf = 1E-4: Qs = 0,015, t = 15,826, r = 206,82, Qz = 0,041364, V = 0,026364 * 949,57 = 25,047 m³.
//   From kf = 761E-6 on, Qs = 0,11415 exceeds 2000 * 1,126349 * 3,42E-5 * 120 / 81 = 0,11414:
//     t <= 0, the swale takes every rain as it falls, V = 0 (239 points of the 995).
//   All 995 values lie in [0, 4 * 57,246): 995 points; y labels: sixths of 52,046 rounded.
TEST(ShellSystemgrafik, ReinholdSwaleOfTheCommercialExampleDrawsItsVolumeOverKf)
{
    TGermanLocale german;
    TStdMeldungRecorder recorder;
    TShellWatcher watcher(QStringLiteral("SystemgrafikMulde"));
    TVGraphKurve kurve;
    QString hinweis, titel;
    bool hinweisSichtbar = true, grafik = false;
    double volumen = 0;
    const QString png = TestPicturePath(QStringLiteral("ombrix_systemgrafik_mulde.png"));
    watcher.Bedienen = [&](QDialog *D) {
        if (auto *g = dynamic_cast<TVGraphForm *>(D)) {
            grafik = true;
            kurve = g->Kurve();
            hinweis = g->LHinweis->text();
            hinweisSichtbar = g->LHinweis->isVisible();
            titel = g->windowTitle();
            g->grab().save(png);
            return true;
        }
        return Reinhold(D);
    };
    std::unique_ptr<TStartedMain> started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    TAnlageBear *e = OpenCommercialExampleOnItsInfiltrationPage(form, watcher);
    ASSERT_TRUE(e);
    QStringList dateien;
    ReinholdBemessung(form, dateien);
    Settle();
    if (TVersickerungItem *v = e->Projekt()->AktiveVariante())
        if (auto *m = dynamic_cast<TMuldenV *>(v->System(viMV)))
            volumen = m->VMulde;
    watcher.CloseKept();
    Settle();
    e->SetModified(false);

    ASSERT_TRUE(grafik);
    EXPECT_EQ(titel, QStringLiteral("Muldenversickerung - Muldenvolumen : kf-Wert"));
    ASSERT_TRUE(kurve.HasArbeitsPunkt);
    EXPECT_DOUBLE_EQ(kurve.ArbeitsPunktKf, 1e-6);
    EXPECT_NEAR(kurve.ArbeitsPunktWert, 57.246, 5e-3);
    EXPECT_NEAR(volumen, 57.246, 5e-3);
    EXPECT_EQ(kurve.Auswertungen, 995);
    ASSERT_EQ(kurve.Punkte.size(), 995);
    EXPECT_NEAR(kurve.Punkte.first().x(), 5e-6, 1e-12);
    EXPECT_NEAR(kurve.Punkte.first().y(), 52.046, 5e-3);
    EXPECT_NEAR(kurve.Maximum, 52.046, 5e-3);
    int nullen = 0;
    for (const QPointF &p : kurve.Punkte) {
        if (std::abs(p.x() - 1e-4) < 1e-10) {
            EXPECT_NEAR(p.y(), 25.047, 5e-3);
        }
        nullen += p.y() == 0 ? 1 : 0;
    }
    EXPECT_EQ(nullen, 239);
    EXPECT_EQ(VGraphYLabels(kurve.Maximum),
              (QStringList{QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("17"), QStringLiteral("26"),
                           QStringLiteral("35"), QStringLiteral("43")}));
    // A curve to show: no note below it.
    EXPECT_TRUE(hinweis.isEmpty()) << hinweis.toStdString();
    EXPECT_FALSE(hinweisSichtbar);
    // The stored throttle is said to be left out.
    bool gesagt = false;
    if (TVersickerungItem *v = e->Projekt()->AktiveVariante())
        for (const TMeldung &m : v->System(viMV)->Meldungen)
            gesagt = gesagt || m.Text.startsWith(QStringLiteral("Die Drosselabflussmenge (15,00 l/s) wird"));
    EXPECT_TRUE(gesagt);
}

// The commercial example's active design switched to each trench type, then its rain data
// choice (command 14) and F5 as the user does. The trench and the pipe trench have a design by
// REINHOLD and offer it; the swale-trench designs only with a table or series. The design's
// trench was never dimensioned (b, h and s are 0 in the file), so the calculation asks for them.
TEST(ShellSystemgrafik, TrenchTypesOfTheCommercialExampleOfferReinholdWhereTheyHaveADesign)
{
    struct TFall
    {
        const char *Typ;
        bool Reinhold;
    };
    const TFall faelle[] = {{"Rigolenversickerung", true}, {"Rohr-Rigolen-Versickerung", true},
                            {"Mulden-Rigolen-Versickerung", false}};
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Typ);
        TGermanLocale german;
        TStdMeldungRecorder recorder;
        TShellWatcher watcher(QStringLiteral("RigolenReinhold"));
        int auswahl = 0;
        bool angeboten = false;
        watcher.Bedienen = [&](QDialog *D) {
            if (auto *r = dynamic_cast<TRDatenAuswahl *>(D)) {
                ++auswahl;
                angeboten = r->CBReinhold->isEnabled();
            }
            return false;
        };
        std::unique_ptr<TStartedMain> started = StartMain();
        THauptform *form = started->Result.Hauptform;
        ASSERT_TRUE(form);
        TAnlageBear *e = OpenCommercialExampleOnItsInfiltrationPage(form, watcher);
        ASSERT_TRUE(e);
        Choose(Named<QComboBox>(e, "CBAnlage"), QString::fromUtf8(f.Typ));
        Settle();
        // The trench as the file has it: not dimensioned.
        bool breite = false;
        if (auto *grid = Named<QTableWidget>(e, "APGrid"))
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, 0) && grid->item(r, 1) &&
                    grid->item(r, 0)->text().startsWith(QStringLiteral("Sohlbreite der Rigole"))) {
                    breite = true;
                    EXPECT_EQ(grid->item(r, 1)->text(), QStringLiteral("0,000"));
                }
        EXPECT_TRUE(breite);
        Select(form, 14);
        Settle();
        EXPECT_EQ(auswahl, 1);
        EXPECT_EQ(angeboten, f.Reinhold);
        recorder.Clear();
        Select(form, 107);
        Settle();
        watcher.CloseKept();
        Settle();
        QStringList zeilen;
        for (const TStdMeldungRecord &r : recorder.Records)
            zeilen << r.Liste.Lines();
        EXPECT_TRUE(zeilen.contains(QStringLiteral("Der für \"Sohlbreite der Rigole [m]\" angegebene Wert ist ungültig.")))
            << zeilen.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(zeilen.contains(QStringLiteral("Der für \"Nutzbare Höhe der Rigole [m]\" angegebene Wert ist ungültig.")));
        EXPECT_TRUE(zeilen.contains(QStringLiteral("Der für \"Porenanteil s des Füllmaterials [%]\" angegebene Wert ist ungültig.")));
        e->SetModified(false);
    }
}

// The print dialog is one the program keeps and shows again for the next print: the watcher of
// each row looks at it and closes it, so that no row waits for it unanswered.
TEST(DialogFitWatcher, LooksAgainAtAKeptDialogUnderTheNextWatcher)
{
    QDialog kept;
    kept.setWindowTitle(QStringLiteral("Drucken"));
    for (int row = 0; row < 2; ++row) {
        TDialogFitWatcher watcher(QStringLiteral("ombrix_watcher"));
        kept.show();
        Settle();
        EXPECT_EQ(watcher.Classes(), QStringList{QStringLiteral("QDialog")}) << row;
        EXPECT_FALSE(kept.isVisible()) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Menues, ShellDialogFit, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDialogCase> &I) { return std::string(I.param.Name); });

} // namespace
