// Print jobs through the job driver: templates written by the engine's own template writer,
// filled by the print data filler and printed to PDF files that pdftotext reads back; the
// template descriptions and the data-field export.

#include "PrintTestSupport.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uDruckDlg.h"
#include "uEventClasses.h"
#include "uOB5PrintFields.h"
#include "uOBPrinter.h"
#include "uStdMeldungRecorder.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRPrinterList.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Prints real jobs to PDF and reads them back with external tools, so the tests judge pages and
// text rather than internal state. SchreibeVorlage writes a small template into the fixture's
// temporary folder, SetupDruckauftrag binds the project to a driver, and Ausfuehren runs it with a
// ready-made TDruckAuswahl in place of the dialog. The fixture answers the question for a PDF name
// itself and records each suggestion, which also numbers the output files. The remaining tests
// cover the template description file and the data-field export, which need no PDF tools.
QString Werkzeug(const QString &Tool, const QStringList &Args)
{
    QProcess P;
    P.start(Tool, Args);
    // Waits at most 30 seconds. A tool that cannot be started yields an empty string, which then
    // fails the text checks of the caller.
    P.waitForFinished(30000);
    return QString::fromUtf8(P.readAllStandardOutput());
}

// Takes the number from the "Pages:" line of pdfinfo. Without such a line, as for a missing file,
// the result is -1, which matches no expected page count.
int Seiten(const QString &Pdf)
{
    const QRegularExpressionMatch M = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(Werkzeug(QStringLiteral("pdfinfo"), {Pdf}));
    return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// Both tools are needed to read results back; the printing tests skip themselves if either is
// absent.
bool PdfWerkzeugeDa()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// A template: a title with the client's name (30018) and a free caption, and a detail band of
// the consumers (group tag 1) with each consumer's name (30148).
void SchreibeVorlage(const QString &Datei, const QString &Titel, bool Verbraucher = true)
{
    // Runs for each template written, so a test with two templates calls it twice in one process.
    RegisterReportClasses();
    THiddenform Form;
    auto Rep = std::make_unique<TVTRRep>(&Form);
    Rep->SetComponentName(QStringLiteral("VTRRep1"));
    // Counts on across both bands, which keeps the component names unique within the form: Label1,
    // Label2, Label3.
    int Nr = 0;
    auto Label = [&](TVTRBand *B, int Tag, int Top, const QString &Fuehrend = QString()) {
        auto L = std::make_unique<TVTRLabel>(&Form);
        L->SetComponentName(QStringLiteral("Label%1").arg(++Nr));
        L->SetTag(Tag);
        L->SetFuehrenderText(Fuehrend);
        L->Size.SetNativeValue(TVTRPrintableSize::dLeft, 0);
        L->Size.SetNativeValue(TVTRPrintableSize::dTop, Top);
        L->Size.SetNativeValue(TVTRPrintableSize::dWidth, 1500);
        L->Size.SetNativeValue(TVTRPrintableSize::dHeight, 60);
        // Ownership of the label passes on here, so its properties have to be set before this
        // line; L is empty afterwards.
        VTRPlaceElement(*Rep, B, std::move(L));
    };
    TVTRBand *Kopf = Rep->CreateBand(rbTitle);
    Kopf->SetComponentName(QStringLiteral("TitleBand1"));
    Kopf->Size.SetNativeValue(TVTRBandSize::dHeight, 200);
    // Tag 0 marks a label without a data field, so only its leading text is printed. The two title
    // labels take 0 to 60 and 100 to 160 of the band's height of 200 and do not overlap.
    Label(Kopf, 0, 0, Titel);
    // The leading text is joined to the field's value by a blank, giving "Bauherr: Herr Muster"
    // with the fixture's client.
    Label(Kopf, 30018, 100, QStringLiteral("Bauherr:"));
    if (Verbraucher) {
        TVTRBand *Zeile = Rep->CreateBand(rbDetail);
        Zeile->SetComponentName(QStringLiteral("DetailBand1"));
        Zeile->Size.SetNativeValue(TVTRBandSize::dHeight, 80);
        Zeile->DetailBandType = rbGruppenDetail;
        Zeile->GruppenTag = 1;
        Label(Zeile, 30148, 0, QStringLiteral("Verbraucher:"));
    }
    // The form takes over the report. The band pointers above are used only before this move.
    Form.AddReport(std::move(Rep));
    // ASSERT leaves only this function and needs it to return void; the calling test carries on
    // after a failure.
    ASSERT_TRUE(VTRWriteTemplate(Datei, Form));
}

TPrinterEntry Drucker(const QString &Name, bool Standard)
{
    TPrinterEntry E;
    E.Name = Name;
    E.Location = QStringLiteral("lpd://") + Name;
    E.MakeAndModel = QStringLiteral("Laser");
    E.IsDefault = Standard;
    return E;
}

class Druckauftrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SetSystemPrinters(std::make_unique<TFixedPrinterList>(
            QList<TPrinterEntry>{Drucker(QString::fromUtf8("Büro"), true), Drucker(QStringLiteral("Plotter"), false)}));
        // Removes the pause after printing, which would otherwise add up over the many jobs;
        // TearDown sets it to 2000 again.
        TOBPrinter::WarteNachDruckMs = 0;
        TOBPrinter::SystemOrdnerGesetzt = Dir.path();
        TOBPrinter::VorlagenOrdnerGesetzt = Dir.path();
        // Has to be saved before the next statement replaces it, or TearDown would have nothing to
        // restore.
        m_dateiWahl = TOBPrinter::PdfDateiWahl;
        TOBPrinter::PdfDateiWahl = [this](QWidget *, const QString &Vorschlag) {
            // Appending first makes the count start at 1: the first question of a test is answered
            // with ausgabe1.pdf, the second with ausgabe2.pdf.
            Gefragt.append(Vorschlag);
            return Dir.filePath(QStringLiteral("ausgabe%1.pdf").arg(Gefragt.size()));
        };
        p.Klient()->SetName(QStringLiteral("Muster"));
        p.Klient()->Anrede = QStringLiteral("Herr");
        // The order of these two calls is the order in which the printed consumer lines are
        // expected.
        p.AddVerbraucher()->UserBezeich = QStringLiteral("Zisterne Nord");
        p.AddVerbraucher()->UserBezeich = QString::fromUtf8("Garten Süd");
    }
    void TearDown() override
    {
        SetSystemPrinters(nullptr);
        TOBPrinter::WarteNachDruckMs = 2000;
        TOBPrinter::SystemOrdnerGesetzt.clear();
        TOBPrinter::VorlagenOrdnerGesetzt.clear();
        // The answer above points into this test; a later test gets the dialog again.
        TOBPrinter::PdfDateiWahl = m_dateiWahl;
    }
    QString Pfad(const QString &Name) const { return Dir.filePath(Name); }
    // The request of the editor's page 2 for the given sheets.
    QString Blaetter(const QStringList &Namen) const
    {
        // Each name becomes "caption|path", so "Erstes" turns into "Erstes|<folder>/Erstes.OBV";
        // the entries are joined by semicolons.
        QStringList E;
        for (const QString &N : Namen)
            E.append(N + QLatin1Char('|') + Pfad(N + QStringLiteral(".OBV")));
        return E.join(QLatin1Char(';'));
    }
    // Builds the answer the dialog would give after OK, with the PDF entry as printer, so that a
    // job runs without any window for the user to close.
    TDruckAuswahl Drucken(const QString &Vorlagen, int Kopien, bool Zusammen) const
    {
        TDruckAuswahl A;
        A.ModalResult = 1;
        A.Vorlagen = Vorlagen;
        A.Copies = Kopien;
        A.Zusammenfassen = Zusammen;
        A.PrinterIndex = PdfDruckerIndex();
        A.PaperLength = 297;
        A.PaperWidth = 210;
        return A;
    }

    QTemporaryDir Dir;
    TStdMeldungRecorder Meldungen;
    TDeutscheZahlen de;
    // Declared ahead of the TOB5PrintControl that is given its address. Members are destroyed in
    // reverse order, so the project is still there when the control goes, even in tests that do
    // not call FreePrinter.
    TProjekt p;
    TOB5PrintControl c;
    QStringList Gefragt;
    std::function<QString(QWidget *, const QString &)> m_dateiWahl;
};

TEST_F(Druckauftrag, ReportFilledByTheFillerPrintsToPdf)
{
    if (!PdfWerkzeugeDa())
        GTEST_SKIP() << "pdftotext oder pdfinfo fehlt";
    SchreibeVorlage(Pfad("Verbraucher.OBV"), QStringLiteral("Verbraucherliste"));
    c.SetupDruckauftrag(Blaetter({QStringLiteral("Verbraucher")}), &p, 2, nullptr, nullptr, 0);
    ASSERT_NE(c.Printer(), nullptr);
    c.Printer()->Ausfuehren(Drucken(QStringLiteral("Verbraucher.OBV"), 1, false), Dir.path());
    // The suggested name is the template's name with the ending replaced by .pdf.
    ASSERT_EQ(Gefragt, QStringList{"Verbraucher.pdf"});
    // The "-" makes pdftotext write to standard output, which is what Werkzeug reads.
    const QString Text = Werkzeug(QStringLiteral("pdftotext"), {Pfad("ausgabe1.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(Text.contains(QStringLiteral("Verbraucherliste"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Bauherr: Herr Muster"))) << Text.toStdString();
    // The consumer band repeats once per consumer, in the project's order.
    const qsizetype Nord = Text.indexOf(QStringLiteral("Verbraucher: Zisterne Nord"));
    const qsizetype Sued = Text.indexOf(QString::fromUtf8("Verbraucher: Garten Süd"));
    // indexOf gives -1 for a missing text, so this check has to stand beside the next one: any hit
    // for the second name would be greater than -1.
    EXPECT_GE(Nord, 0) << Text.toStdString();
    EXPECT_GT(Sued, Nord) << Text.toStdString();
    c.FreePrinter();
    EXPECT_EQ(c.Printer(), nullptr);
}

TEST_F(Druckauftrag, CopiesAndCombiningDecideFilesAndPages)
{
    if (!PdfWerkzeugeDa())
        GTEST_SKIP() << "pdftotext oder pdfinfo fehlt";
    SchreibeVorlage(Pfad("Erstes.OBV"), QStringLiteral("Blatt Eins"), false);
    SchreibeVorlage(Pfad("Zweites.OBV"), QStringLiteral("Blatt Zwei"), false);
    struct TFall
    {
        bool Zusammen;
        int Kopien;
        int Dateien;
        int SeitenJeDatei;
    };
    // One page per template; combined, all copies go into the one file.
    const TFall Faelle[] = {{false, 1, 2, 1}, {false, 2, 4, 1}, {true, 1, 1, 2}, {true, 3, 1, 6}, {false, 0, 0, 0},
                            {true, 0, 0, 0}};
    // With two templates of one page, separate printing gives templates times copies as files, so
    // 2 copies make 4 files of 1 page. Combined printing gives one file with 2 times copies pages,
    // so 3 copies make 6. With 0 copies no file name is even asked for.
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(testing::Message() << "zusammen " << F.Zusammen << ", Kopien " << F.Kopien);
        // Restarts the numbering, so every case begins again with ausgabe1.pdf.
        Gefragt.clear();
        c.SetupDruckauftrag(Blaetter({QStringLiteral("Erstes"), QStringLiteral("Zweites")}), &p, 0, nullptr, nullptr, 0);
        c.Printer()->Ausfuehren(Drucken(QStringLiteral("Erstes.OBV;Zweites.OBV"), F.Kopien, F.Zusammen), Dir.path());
        c.FreePrinter();
        ASSERT_EQ(Gefragt.size(), F.Dateien);
        for (int i = 1; i <= F.Dateien; ++i) {
            const QString Datei = Pfad(QStringLiteral("ausgabe%1.pdf").arg(i));
            EXPECT_EQ(Seiten(Datei), F.SeitenJeDatei) << Datei.toStdString();
            // The names repeat from case to case; a file left behind could otherwise pass for the
            // result of the next one.
            QFile::remove(Datei);
        }
    }
    // Combined copies: each copy starts again with the first template.
    Gefragt.clear();
    // An empty request is enough here, since the templates to print come from the answer passed to
    // Ausfuehren.
    c.SetupDruckauftrag(QString(), &p, 0, nullptr, nullptr, 0);
    c.Printer()->Ausfuehren(Drucken(QStringLiteral("Erstes.OBV;Zweites.OBV"), 2, true), Dir.path());
    // pdftotext ends each page with a form feed, so splitting there gives one part per page and an
    // empty one at the end. Two copies of two templates fill at least the four parts read below.
    const QStringList Blaetter = Werkzeug(QStringLiteral("pdftotext"), {Pfad("ausgabe1.pdf"), QStringLiteral("-")})
                                     .split(QLatin1Char('\f'));
    ASSERT_GE(Blaetter.size(), 4);
    EXPECT_TRUE(Blaetter[0].contains(QStringLiteral("Blatt Eins")));
    EXPECT_TRUE(Blaetter[1].contains(QStringLiteral("Blatt Zwei")));
    EXPECT_TRUE(Blaetter[2].contains(QStringLiteral("Blatt Eins")));
    EXPECT_TRUE(Blaetter[3].contains(QStringLiteral("Blatt Zwei")));
}

TEST_F(Druckauftrag, MissingTemplateIsLoggedAndTheOthersStillPrint)
{
    if (!PdfWerkzeugeDa())
        GTEST_SKIP() << "pdftotext oder pdfinfo fehlt";
    SchreibeVorlage(Pfad("Da.OBV"), QStringLiteral("Vorhanden"), false);
    c.SetupDruckauftrag(QString(), &p, 0, nullptr, nullptr, 0);
    c.Printer()->Ausfuehren(Drucken(QStringLiteral("Fehlt.OBV;Da.OBV"), 1, false), Dir.path());
    // The missing template does not ask for a file name, so the present one is the first question
    // and lands in ausgabe1.pdf.
    ASSERT_EQ(Gefragt, QStringList{"Da.pdf"});
    EXPECT_TRUE(Werkzeug(QStringLiteral("pdftotext"), {Pfad("ausgabe1.pdf"), QStringLiteral("-")})
                    .contains(QStringLiteral("Vorhanden")));
}

TEST_F(Druckauftrag, TemplateDescriptions)
{
    const QString Datei = Pfad("vorlagen.dat");
    TOBPrinter D;
    QStringList Zeilen;
    // A missing file is created with the template's line.
    D.GetVorlageInfo(nullptr, QStringLiteral("Mulde.OBV"), Zeilen);
    EXPECT_EQ(Zeilen, QStringList{"keine weiteren Informationen"});
    QFile F(Datei);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), QByteArray("Mulde.OBV=keine weiteren Informationen\r\n"));
    F.close();

    // Opening with WriteOnly alone empties the file, so the line created above is gone before the
    // new content is written.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QString::fromUtf8("Rigole.OBV=Bemessung einer Rigole nach DWA-A 138\r\nLeer.OBV=  \r\n").toUtf8());
    F.close();
    struct TFall
    {
        const char *Name;
        const char *Text;
    };
    const TFall Faelle[] = {{"RIGOLE.obv", "Bemessung einer Rigole nach DWA-A 138"}, // letter case ignored
                            {"Leer.OBV", "keine weiteren Informationen"},
                            {"Neu.OBV", "keine weiteren Informationen"}};
    for (const TFall &Fall : Faelle) {
        // Zeilen is reused without clearing, so the call has to replace its content, not add to
        // it.
        D.GetVorlageInfo(nullptr, QString::fromUtf8(Fall.Name), Zeilen);
        EXPECT_EQ(Zeilen, QStringList{QString::fromUtf8(Fall.Text)}) << Fall.Name;
    }
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // RIGOLE.obv found the existing line and added none, the blank text of Leer.OBV was filled in
    // at its place, and Neu.OBV was appended at the end.
    EXPECT_EQ(QString::fromUtf8(F.readAll()),
              QString::fromUtf8("Rigole.OBV=Bemessung einer Rigole nach DWA-A 138\r\n"
                                "Leer.OBV=keine weiteren Informationen\r\n"
                                "Neu.OBV=keine weiteren Informationen\r\n"));
}

TEST_F(Druckauftrag, DataFieldExportEscapesAndNeverRepeatsColumns)
{
    // The first caption holds a colon and a blank; each becomes an underscore in the header,
    // giving "Projekt__Datum".
    const QList<TDatenfeld> Felder{{QStringLiteral("Projekt: Datum"), 1}, {QStringLiteral("Bemerkung"), 2},
                                   {QStringLiteral("Wert"), 3}};
    struct TFall
    {
        QString Datum, Bemerkung, Wert;
        // Format 0 puts every value in quotes. Format 1 quotes only where a value holds a quote or
        // a semicolon. Quotes inside a quoted value are doubled in both.
        int Format;
        QByteArray Erwartet;
    };
    // A plain number such as "-3,50" stays as it is, while "-2+3" gets the apostrophe in format 1
    // but not in format 0. A line break inside a value, whether one or two characters long,
    // becomes a single blank so that the record stays on one line.
    const TFall Faelle[] = {
        {"01.02.2026", "Sag \"Hallo\"; ja", "-3,50", 0,
         "\"Projekt__Datum\";\"Bemerkung\";\"Wert\"\r\n\"01.02.2026\";\"Sag \"\"Hallo\"\"; ja\";\"-3,50\"\r\n"},
        {"01.02.2026", "Sag \"Hallo\"; ja", "-3,50", 1,
         "Projekt__Datum;Bemerkung;Wert\r\n01.02.2026;\"Sag \"\"Hallo\"\"; ja\";-3,50\r\n"},
        // Anything a spreadsheet would run as a formula starts with an apostrophe.
        {"=HYPERLINK(\"x\")", "+1+2", "@SUMME(A1)", 1,
         "Projekt__Datum;Bemerkung;Wert\r\n\"'=HYPERLINK(\"\"x\"\")\";'+1+2;'@SUMME(A1)\r\n"},
        {"-2+3", "zwei\r\nZeilen", "", 1, "Projekt__Datum;Bemerkung;Wert\r\n'-2+3;zwei Zeilen;\r\n"},
        {"-2+3", "zwei\nZeilen", "", 0,
         "\"Projekt__Datum\";\"Bemerkung\";\"Wert\"\r\n\"-2+3\";\"zwei Zeilen\";\"\"\r\n"},
    };
    for (const TFall &F : Faelle) {
        const QByteArray Text = DatenfeldExport(Felder, F.Format, [&](int Id, QString &V, int &N, int) {
            // -1 says that the field does not repeat, which leads to one value line. The callback
            // below answers 2 and gets two lines.
            N = -1;
            V = Id == 1 ? F.Datum : Id == 2 ? F.Bemerkung : F.Wert;
        });
        EXPECT_EQ(Text, F.Erwartet) << F.Datum.toStdString();
    }
    // Several records: one header, one value line per record.
    int Gefragt = 0;
    const QByteArray Text = DatenfeldExport(Felder, 1, [&](int Id, QString &V, int &N, int I) {
        ++Gefragt;
        N = 2;
        V = QStringLiteral("%1.%2").arg(I).arg(Id);
    });
    EXPECT_EQ(Text, QByteArray("Projekt__Datum;Bemerkung;Wert\r\n0.1;0.2;0.3\r\n1.1;1.2;1.3\r\n"));
    // Three fields times two records: each value is fetched once, and the header fetches none.
    EXPECT_EQ(Gefragt, 6);
}

TEST_F(Druckauftrag, ExportAsksEveryValueGroup)
{
    c.SetupDruckauftrag(QString(), &p, 0, nullptr, nullptr, 0);
    ASSERT_NE(p.Ueberflutungsnachweis(), nullptr);
    QString V;
    int N = 0;
    c.GetExportValue(30414, V, N, 0); // the flooding proof's equation (its own value group)
    EXPECT_EQ(V, "18");
    // The value is not part of a repeating group, so the count comes back as -1.
    EXPECT_EQ(N, -1);

    // Through the driver: the export file of the user's choice.
    TDruckAuswahl A;
    // Result 6 makes the driver export instead of print; format and target file are taken from the
    // answer.
    A.ModalResult = 6;
    A.ExportFormat = 1;
    A.ExportDatei = Pfad("export.txt");
    c.Printer()->Ausfuehren(A, Dir.path());
    QFile F(A.ExportDatei);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QStringList Zeilen = QString::fromUtf8(F.readAll()).split(QStringLiteral("\r\n"));
    // Header, one value line, and the empty rest behind the final line break.
    ASSERT_EQ(Zeilen.size(), 3);
    EXPECT_EQ(Zeilen[2], "");
    QStringList Kopf = Zeilen[0].split(QLatin1Char(';'));
    EXPECT_EQ(Kopf.size(), int(GetFieldList(true).size()));
    // removeDuplicates returns how many entries it removed, so 0 means that no column name occurs
    // twice.
    EXPECT_EQ(Kopf.removeDuplicates(), 0);
    // Counting separators compares the columns only as long as no exported value contains a
    // semicolon itself, which holds for the fixture's project.
    EXPECT_EQ(Zeilen[1].count(QLatin1Char(';')), Zeilen[0].count(QLatin1Char(';')));
    ASSERT_FALSE(Meldungen.Records.isEmpty());
    EXPECT_EQ(Meldungen.Records.last().Meldung, "Export wurde durchgeführt.");
}

} // namespace
