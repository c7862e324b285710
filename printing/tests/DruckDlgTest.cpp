// The print dialog and the printing wait window, driven as a user would: the sheet list of a
// request, the template list of the folder, the printer list, copies and the three buttons.

#include "PrintTestSupport.h"

#include "Utanlage.h"
#include "uDruckDlg.h"
#include "uDruckWait.h"
#include "uOBPrinter.h"
#include "uStdMeldungRecorder.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRPrinterList.h"
#include "TestPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Checks LiesBlattliste on bare request texts, then opens the print dialog and works it like a
// user. The DruckDialog fixture lays out a template folder and two printers and installs both in
// shared settings, which TearDown resets. A dialog test hands Zeige a request text and a callback;
// the callback clicks and checks while the dialog is open, and the returned TDruckAuswahl is
// checked after it has closed. The last test shows the wait window with different printer indexes
// and needs no fixture.
TEST(Blattliste, RequestTextsAsTheDialogListsThem)
{
    struct TFall
    {
        QString Text;
        QStringList Zeilen; // caption (file) as the list shows them
        QString Vorlage;
    };
    // The expected template name is the file name without its folder and cut at the first dot, so
    // "Rigole.v2.OBV" gives "Rigole". Entries are split at semicolons, and a trailing semicolon or
    // a blank entry adds no line. Backslash paths count as well, and the own folder is recognised
    // in any letter case: "EIGENE\Alt.obv" is shown as "Eigene/Alt.obv".
    const TFall Faelle[] = {
        // One template: nothing to tick, the template is chosen in the template list.
        {"/home/x/Drucken/Mulde.OBV", {}, "Mulde"},
        {"Rigole.v2.OBV", {}, "Rigole"},
        {"Mulde|/d/Drucken/Mulde.OBV;Rigole|/d/Drucken/Rigole.OBV",
         {"Mulde (Mulde.OBV)", "Rigole (Rigole.OBV)"}, "Mulde"},
        // Own templates show with their folder; the first sheet decides the template choice.
        {"Eigenes Blatt|/d/Drucken/Eigene/Hof.OBV;Mulde|/d/Drucken/Mulde.OBV;",
         {"Eigenes Blatt (Eigene/Hof.OBV)", "Mulde (Mulde.OBV)"}, "Hof"},
        {"Alt|C:\\Daten\\EIGENE\\Alt.obv;  ", {"Alt (Eigene/Alt.obv)"}, "Alt"},
        // A sheet key without a value names the folder only: no line.
        {"|/d/Drucken/;Mulde|/d/Drucken/Mulde.OBV", {"Mulde (Mulde.OBV)"}, "Mulde"},
        {";", {}, ""},
    };
    for (const TFall &F : Faelle) {
        const TBlattliste L = LiesBlattliste(F.Text);
        QStringList Zeilen;
        // Rebuilding the visible lines lets one comparison cover the number, the order, the
        // caption and the shown file of the sheets.
        for (const TDruckBlatt &B : L.Blaetter)
            Zeilen.append(B.Caption + QStringLiteral(" (") + B.Anzeige + QLatin1Char(')'));
        EXPECT_EQ(Zeilen, F.Zeilen) << F.Text.toStdString();
        EXPECT_EQ(L.Vorlage, F.Vorlage) << F.Text.toStdString();
    }
}

TPrinterEntry Drucker(const QString &Name, bool Standard, const QString &Papier = QStringLiteral("A4"))
{
    TPrinterEntry E;
    E.Name = Name;
    E.Location = QStringLiteral("lpd://") + Name.toLower();
    E.MakeAndModel = Name + QStringLiteral(" Laser");
    E.IsDefault = Standard;
    E.PaperName = Papier;
    // Entry sizes are ten times those in the dialog's answer: 4200 by 2970 here comes back as 420
    // by 297 in PaperLength and PaperWidth.
    if (Papier == QStringLiteral("A3")) {
        E.PaperCode = 8;
        E.PaperLength = 4200;
        E.PaperWidth = 2970;
    }
    return E;
}

class DruckDialog : public ::testing::Test
{
protected:
    // The folder, the printer list and the global printer state must be in place before Zeige
    // opens the dialog, which fills its lists from them.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The subfolder has to exist first, since opening a file for writing does not create
        // folders and "Eigene/Hof.OBV" would fail the assertion below.
        QDir(Dir.path()).mkdir(QStringLiteral("Eigene"));
        // The mix tests the filter of the template list: "Schacht.obv" belongs in it despite its
        // lower-case ending, while the text file and the file in the subfolder must stay out.
        for (const char *Name : {"Mulde.OBV", "Rigole.OBV", "Schacht.obv", "Eigene/Hof.OBV", "liesmich.txt"}) {
            QFile F(Dir.filePath(QString::fromLatin1(Name)));
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        }
        QFile V(Dir.filePath(QStringLiteral("vorlagen.dat")));
        ASSERT_TRUE(V.open(QIODevice::WriteOnly));
        // Only Rigole gets a description. Mulde is left without one so that a test can watch the
        // default text being added to this file.
        V.write("Rigole.OBV=Rigolenbemessung nach DWA-A 138\r\n");
        V.close();
        // The order fixes the indexes the tests use: 0 is the default printer, 1 the A3 plotter,
        // and the dialog adds its PDF entry behind them as 2.
        SetSystemPrinters(std::make_unique<TFixedPrinterList>(
            QList<TPrinterEntry>{Drucker(QString::fromUtf8("Büro"), true), Drucker(QStringLiteral("Plotter"), false, "A3")}));
        TOBPrinter::SystemOrdnerGesetzt = Dir.path();
        TOBPrinter::VorlagenOrdnerGesetzt = Dir.path();
        // The landscape button writes into this global state, so without the reset here and in
        // TearDown one test's orientation would carry over to the next.
        GlobalerDrucker() = TDruckerZustand();
    }
    void TearDown() override
    {
        SetSystemPrinters(nullptr);
        TOBPrinter::SystemOrdnerGesetzt.clear();
        TOBPrinter::VorlagenOrdnerGesetzt.clear();
        GlobalerDrucker() = TDruckerZustand();
    }
    // Runs the dialog with the request text; Bedienung acts as the user while it is open.
    TDruckAuswahl Zeige(const QString &Text, const std::function<void(TOB5DruckDlg &)> &Bedienung)
    {
        // The dialog comes back as a reference and outlives this call, so whatever is attached to
        // it here has to be detached again.
        TOB5DruckDlg &D = DruckDlg();
        TOBPrinter Treiber;
        D.OnBeschreibung = [&Treiber](TOB5DruckDlg *S, const QString &N, QStringList &L) {
            Treiber.GetVorlageInfo(S, N, L);
        };
        bool Bedient = false;
        // The timer is queued before Execute because Execute returns only once the dialog is
        // closed; the callback then runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            Bedient = true;
            Bedienung(D);
            // Closes the dialog if the callback left it open, for instance because a failed ASSERT
            // returned early from the lambda. Otherwise Execute would wait forever.
            if (D.isVisible())
                D.done(2);
        });
        D.Execute(nullptr, QString(), 0, Text, Dir.path());
        // The callback holds a reference to the local Treiber and must not stay attached after
        // this function returns.
        D.OnBeschreibung = nullptr;
        EXPECT_TRUE(Bedient);
        return D.Auswahl();
    }
    // Clicks near the left edge: check and radio boxes take clicks on their box and text only.
    static void Klick(QWidget *W) { QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(8, W->height() / 2)); }
    // One arg call replaces every %1, so the three sheets share the test folder. The third has a
    // caption unlike its file name and lies in the own subfolder.
    QString Blaetter() const
    {
        return QStringLiteral("Muldenversickerung|%1/Mulde.OBV;Rigole|%1/Rigole.OBV;Hofblatt|%1/Eigene/Hof.OBV")
            .arg(Dir.path());
    }

    QTemporaryDir Dir;
    // Collects the messages raised during a test in order, so the tests can check both their
    // number and their wording.
    TStdMeldungRecorder Meldungen;
};

TEST_F(DruckDialog, OneSheetChoosesItsTemplate)
{
    const TDruckAuswahl A = Zeige(Dir.filePath("Rigole.OBV"), [](TOB5DruckDlg &D) {
        EXPECT_EQ(D.windowTitle(), "Drucken");
        EXPECT_TRUE(D.RBVorlage->isChecked());
        EXPECT_FALSE(D.RBFolgende->isEnabled());
        EXPECT_EQ(D.LBForms->count(), 0);
        // The folder's templates, without subfolders and other files.
        QStringList Namen;
        for (int i = 0; i < D.CBVorlagen->count(); ++i)
            Namen.append(D.CBVorlagen->itemText(i));
        EXPECT_EQ(Namen, (QStringList{"Mulde", "Rigole", "Schacht"}));
        EXPECT_EQ(D.CBVorlagen->currentText(), "Rigole");
        EXPECT_EQ(D.VorlagenBeschr->toPlainText(), "Rigolenbemessung nach DWA-A 138");
        // Another template: its description, newly written as unknown.
        D.CBVorlagen->setCurrentIndex(0);
        EXPECT_EQ(D.VorlagenBeschr->toPlainText(), "keine weiteren Informationen");
        // Preview closes the dialog with result 4, so the fallback result 2 in Zeige does not come
        // into play.
        Klick(D.BtPreview);
    });
    EXPECT_EQ(A.ModalResult, 4);
    // The answer follows the template last chosen in the list, not the Rigole sheet of the
    // request.
    EXPECT_EQ(A.Vorlagen, "Mulde.OBV");
    QFile V(Dir.filePath("vorlagen.dat"));
    ASSERT_TRUE(V.open(QIODevice::ReadOnly));
    EXPECT_TRUE(V.readAll().contains("Mulde.OBV=keine weiteren Informationen"));
}

TEST_F(DruckDialog, SeveralSheetsAreTickedAndChecked)
{
    const TDruckAuswahl A = Zeige(Blaetter(), [this](TOB5DruckDlg &D) {
        EXPECT_TRUE(D.RBFolgende->isChecked());
        EXPECT_TRUE(D.LBForms->isEnabled());
        EXPECT_FALSE(D.CBVorlagen->isEnabled());
        ASSERT_EQ(D.LBForms->count(), 3);
        EXPECT_EQ(D.LBForms->item(2)->text(), "Hofblatt (Eigene/Hof.OBV)");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(D.LBForms->item(i)->checkState(), Qt::Checked);
        // Gives the event loop a turn so that pending layout and paint events are handled before
        // the picture is taken.
        QTest::qWait(1);
        D.grab().save(TestPicturePath(QStringLiteral("p26_druckdlg.png")));

        // Nothing ticked: the message, and the dialog stays.
        for (int i = 0; i < 3; ++i)
            D.LBForms->item(i)->setCheckState(Qt::Unchecked);
        Klick(D.BtOk);
        EXPECT_TRUE(D.isVisible());
        // An ASSERT, because the next line reads the first record and must not run on an empty
        // list.
        ASSERT_EQ(Meldungen.Records.size(), 1);
        EXPECT_EQ(Meldungen.Records[0].Meldung, "Keine Druckvorlage ausgewählt !");

        // A double click ticks a line again.
        const QRect R = D.LBForms->visualItemRect(D.LBForms->item(1));
        // A real double click begins with an ordinary click, so both are sent. They go to the
        // viewport, which is where an item view receives its mouse events.
        QTest::mouseClick(D.LBForms->viewport(), Qt::LeftButton, {}, R.center());
        QTest::mouseDClick(D.LBForms->viewport(), Qt::LeftButton, {}, R.center());
        EXPECT_EQ(D.LBForms->item(1)->checkState(), Qt::Checked);
        D.LBForms->item(2)->setCheckState(Qt::Checked);

        // No copies: refused with a message.
        D.eCopies->setValue(0);
        Klick(D.BtOk);
        EXPECT_TRUE(D.isVisible());
        ASSERT_EQ(Meldungen.Records.size(), 2);
        EXPECT_EQ(Meldungen.Records[1].Meldung, "Bitte geben Sie mindestens ein Exemplar an.");

        // The plotter in landscape, two copies, combined.
        D.CBDruckerliste->setCurrentIndex(1);
        // Setting the index from code does not emit the activated signal that a user's choice
        // would, so the handler is called directly.
        D.CBDruckerlisteChange();
        EXPECT_EQ(D.LTyp->text(), "Plotter Laser");
        EXPECT_EQ(D.LOrt->text(), "lpd://plotter");
        EXPECT_EQ(D.LStatus->text(), "Plotter bereit");
        EXPECT_EQ(D.LInfo->text(), "Papier \"A3\" aus Quelle [Standard]");
        Klick(D.FmtQuer);
        EXPECT_TRUE(D.FmtQuer->isChecked());
        // The orientation reaches the global state with the click itself, before OK is pressed.
        EXPECT_TRUE(GlobalerDrucker().Landscape);
        D.eCopies->setValue(2);
        Klick(D.CBZusammenfassen);
        Klick(D.BtOk);
    });
    EXPECT_EQ(A.ModalResult, 1);
    EXPECT_EQ(A.Vorlagen, "Rigole.OBV;Eigene/Hof.OBV");
    EXPECT_EQ(A.PrinterIndex, 1);
    EXPECT_TRUE(A.Landscape);
    EXPECT_EQ(A.Copies, 2);
    EXPECT_TRUE(A.Zusammenfassen);
    EXPECT_EQ(A.PaperCode, 8);
    EXPECT_EQ(A.PaperLength, 420);
    EXPECT_EQ(A.PaperWidth, 297);
}

// A sheet with a long name (an own template deep in its folder) leaves the list as wide as the
// dialog: the line is cut short and shows its whole text as its tip, nothing scrolls sideways.
TEST_F(DruckDialog, ALongSheetNameIsCutShortWithItsWholeTextAsTip)
{
    const QString Lang = QStringLiteral("Nachweis der Versickerungsanlage fuer das Gewerbegrundstueck mit "
                                        "Hofzufahrt, Stellplaetzen und Dachflaechen der Halle");
    const QString Text = QStringLiteral("%1|%2/Eigene/Projekte/Gewerbe/Nachweise/Versickerung/Hof.OBV;Rigole|%2/Rigole.OBV")
                             .arg(Lang, Dir.path());
    Zeige(Text, [&](TOB5DruckDlg &D) {
        ASSERT_EQ(D.LBForms->count(), 2);
        // The first width is read once, before any resizing, so the list is checked at its opening
        // width and then at 420.
        for (const int Breite : {D.width(), 420}) {
            D.resize(Breite, D.height());
            QTest::qWait(1);
            QApplication::processEvents();
            // A scroll bar maximum of 0 means there is nothing to scroll to.
            EXPECT_EQ(D.LBForms->horizontalScrollBar()->maximum(), 0) << Breite;
            const QListWidgetItem *Item = D.LBForms->item(0);
            // The item keeps its whole text; the shortening happens only when the line is drawn.
            EXPECT_TRUE(Item->text().startsWith(Lang));
            EXPECT_EQ(Item->toolTip(), Item->text());
            EXPECT_LE(D.LBForms->visualItemRect(Item).right(), D.LBForms->viewport()->width()) << Breite;
        }
        D.grab().save(QDir(Dir.path()).filePath(QStringLiteral("druckdlg_lang.png")));
    });
}

TEST_F(DruckDialog, EscCancelsAndTheDefaultPrinterIsChosen)
{
    const TDruckAuswahl A = Zeige(Blaetter(), [](TOB5DruckDlg &D) {
        // The two installed printers plus the PDF entry at the end.
        EXPECT_EQ(D.CBDruckerliste->count(), 3);
        EXPECT_EQ(D.CBDruckerliste->itemText(2), "PDF-Datei");
        EXPECT_EQ(D.CBDruckerliste->currentText(), QString::fromUtf8("Büro"));
        EXPECT_FALSE(D.BtExport->isVisible());
        QTest::keyClick(&D, Qt::Key_Escape);
    });
    EXPECT_EQ(A.ModalResult, 2);
    // Büro was preselected, yet a cancelled dialog reports no printer: the index is -1.
    EXPECT_EQ(A.PrinterIndex, -1);
}

TEST(DruckWarten, ShowsTemplateAndPrinter)
{
    SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{Drucker(QStringLiteral("Plotter"), false)}));
    TOB5DruckWarten &W = DruckWarten();
    // The index picks the name: -1 stands for the default printer, 0 for the single installed
    // entry, and 1, just past the list, for the PDF file.
    W.ShowPrinting(QStringLiteral("Muldenversickerung.OBV"), -1);
    EXPECT_TRUE(W.isVisible());
    EXPECT_EQ(W.Dokument->text(), "Muldenversickerung.OBV");
    EXPECT_EQ(W.Drucker->text(), "Standarddrucker");
    W.ShowPrinting(QStringLiteral("Rigole.OBV"), 0);
    EXPECT_EQ(W.Drucker->text(), "Plotter");
    W.ShowPrinting(QStringLiteral("Rigole.OBV"), 1);
    EXPECT_EQ(W.Drucker->text(), "PDF-Datei");
    W.grab().save(TestPicturePath(QStringLiteral("p26_druckwarten.png")));
    W.hide();
    // No fixture cleans up here, so the test itself removes the shared printer list.
    SetSystemPrinters(nullptr);
}

} // namespace
