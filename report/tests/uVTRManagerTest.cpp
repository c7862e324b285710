// Print template files and the template manager: the file frame, a written template read back,
// properties a template may carry that the classes do not know, missing and damaged templates,
// and fitting a template to a print job.

#include "uVTRManager.h"

#include "uStdMeldungRecorder.h"
#include "uVTRComposite.h"
#include "uVTRPrintable.h"
#include "uVTRRichText.h"
#include "uVTRShapes.h"
#include "uWindowMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks that print templates survive the way from form to file and back, and that the manager
// loads them, fits them to a job and reports failures. BuildTemplate fills a form,
// VTRWriteTemplate puts it into the test's temporary folder, and VTRReadTemplate or a
// TReportManager loads it into another form for comparison. Damaged or newer files are made from
// raw bytes instead, by cutting up a good file or by driving TComponentWriter directly. The
// fixture registers the report classes before each test body, and the manager tests derive from it
// to add a recorder for user messages.
class Templates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterReportClasses();
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a path
        // below a folder that was not created.
        ASSERT_TRUE(Dir.isValid());
    }
    QString Path(const QString &Name) const { return Dir.filePath(Name); }

    // A report with a title, a detail band with a child and a page footer, on a form.
    static void BuildTemplate(THiddenform &Form, TVTRPaperSize Paper = A4)
    {
        Form.SetComponentName(QStringLiteral("Hiddenform"));
        Form.Caption = QStringLiteral("Vorlage");
        // The form is given to the constructor as owner, but the report stays in the unique_ptr
        // until AddReport takes it over at the end. The band pointers below are borrowed and not
        // deleted here.
        auto Rep = std::make_unique<TVTRRep>(&Form);
        Rep->SetComponentName(QStringLiteral("VTRRep1"));
        Rep->ReportTitle = QStringLiteral("Regenwassernutzung");
        Rep->Page.SetPaperSize(Paper);
        Rep->Page.SetDimension(TVTRPage::dLeftMargin, 25);
        TVTRBand *Title = Rep->CreateBand(rbTitle);
        Title->SetComponentName(QStringLiteral("TitleBand1"));
        TVTRBand *Detail = Rep->CreateBand(rbDetail);
        Detail->SetComponentName(QStringLiteral("DetailBand1"));
        // The unit is set before the height, so 12.5 is meant as millimetres when it is stored.
        Detail->Size.SetUnits(MM);
        Detail->Size.SetValue(TVTRBandSize::dHeight, 12.5);
        Detail->GruppenTag = 3;
        Detail->DetailBandType = rbGruppenDetail;
        Rep->CreateChildBand(Detail)->SetComponentName(QStringLiteral("ChildBand1"));
        TVTRBand *Footer = Rep->CreateBand(rbPageFooter);
        Footer->SetComponentName(QStringLiteral("PageFooterBand1"));
        Form.AddReport(std::move(Rep));
    }

    QTemporaryDir Dir;
};

// An unreadable file and an empty one both give an empty array, so a caller that needs content has
// to check the size or the preceding write itself.
QByteArray FileBytes(const QString &Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed
// when F goes out of scope, so the bytes are on disk before the caller reads them.
void WriteBytes(const QString &Name, const QByteArray &Bytes)
{
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

TEST_F(Templates, FileStartsWithTheResourceFrameOfTheContainerForm)
{
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("vorlage.OBV"), Form));
    const QByteArray B = FileBytes(Path("vorlage.OBV"));
    // Guards the fixed offsets below: 3 bytes of type, 12 of name, 2 of flags and 4 of length make
    // 21, and the signature ends at 25.
    ASSERT_GT(B.size(), 25);
    EXPECT_EQ(B.left(3), QByteArray::fromHex("FF0A00"));
    // The length 12 is given explicitly because the name's closing zero byte is part of the frame;
    // without it the array would end before that byte.
    EXPECT_EQ(B.mid(3, 12), QByteArray("THIDDENFORM\0", 12));
    EXPECT_EQ(B.mid(15, 2), QByteArray::fromHex("3010"));
    // The length is stored low byte first, so 2C 01 00 00 means 300. The quint8 casts stop bytes
    // from 0x80 up being sign-extended where char is signed, and the top byte is widened to
    // quint32 so that its shift by 24 does not run into the sign bit of an int.
    const quint32 Len = quint8(B[17]) | quint8(B[18]) << 8 | quint8(B[19]) << 16 | quint32(quint8(B[20])) << 24;
    // The length counts only what follows the 21 frame bytes, not the frame itself.
    EXPECT_EQ(Len, quint32(B.size() - 21));
    EXPECT_EQ(B.mid(21, 4), QByteArray("TPF0"));
    // The form's class name follows the signature, then the form's own name.
    EXPECT_EQ(B.mid(25, 12), QByteArray("\x0bTHiddenform"));
}

TEST_F(Templates, ATemplateWrittenByTheEngineReadsBackWhole)
{
    THiddenform Form;
    // A5 differs from the helper's default, so the paper size checked below has to come from this
    // template.
    BuildTemplate(Form, A5);
    ASSERT_TRUE(VTRWriteTemplate(Path("a.obv"), Form));

    THiddenform Read;
    const TStreamResult R = VTRReadTemplate(Path("a.obv"), Read);
    ASSERT_TRUE(R) << R.Error.toStdString();
    // Nothing skipped means that the reader knows each property the writer puts out; a property
    // added to only one side would show up here.
    EXPECT_TRUE(Read.SkippedProperties.isEmpty()) << Read.SkippedProperties.join('\n').toStdString();
    EXPECT_EQ(Read.Caption, QStringLiteral("Vorlage"));
    TVTRRep *Rep = Read.Report();
    ASSERT_NE(Rep, nullptr);
    EXPECT_EQ(Rep->ComponentName(), QStringLiteral("VTRRep1"));
    EXPECT_EQ(Rep->ReportTitle, QStringLiteral("Regenwassernutzung"));
    EXPECT_EQ(Rep->Page.PaperSize(), A5);
    EXPECT_DOUBLE_EQ(Rep->Page.LeftMargin(), 25.0);
    // Title, detail, its child and page footer: the child band counts as a band of the report too.
    ASSERT_EQ(Rep->BandList().size(), 4u);
    TVTRCustomBand *Detail = Rep->Bands.GetBand(TVTRRepBands::bDetail);
    ASSERT_NE(Detail, nullptr);
    EXPECT_DOUBLE_EQ(Detail->Size.Height(), 12.5);
    EXPECT_EQ(Detail->GruppenTag, 3);
    EXPECT_EQ(Detail->DetailBandType, rbGruppenDetail);
    ASSERT_NE(Detail->GetChildBand(), nullptr);
    // Bands and report are components of the form, so names resolve in the whole template.
    EXPECT_NE(Read.FindComponent(QStringLiteral("ChildBand1")), nullptr);

    // Written again, the template is byte for byte the same file.
    ASSERT_TRUE(VTRWriteTemplate(Path("b.obv"), Read));
    // Comparing a second generation also catches losses and changes of order that none of the
    // single checks above looks at.
    EXPECT_EQ(FileBytes(Path("b.obv")), FileBytes(Path("a.obv")));
}

TEST_F(Templates, FileNamesAreFoundWhateverTheirLetterCase)
{
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("Bericht.OBV"), Form));
    THiddenform Read;
    EXPECT_TRUE(VTRReadTemplate(Path("bericht.obv"), Read));
    EXPECT_NE(Read.Report(), nullptr);
}

// A template of a newer designer: a property on the form, one on the report and one on a band
// that the classes do not publish, and a value of the wrong kind.
QByteArray TemplateWithUnknownProperties()
{
    // Each component is written as class name, own name, properties, list end, then its children
    // and another list end. The braces follow that nesting of form, report and band. A missing
    // list end would make the reader take the next class name for a property name.
    TComponentWriter W;
    W.WriteSignature();
    W.WriteShortText(QStringLiteral("THiddenform"));
    W.WriteShortText(QStringLiteral("Hiddenform"));
    W.WritePropName(QStringLiteral("Caption"));
    W.WriteString(QStringLiteral("Neu"));
    W.WritePropName(QStringLiteral("AlphaBlend"));
    W.WriteBoolean(true);
    W.WriteListEnd();
    {
        W.WriteShortText(QStringLiteral("TVTRRep"));
        W.WriteShortText(QStringLiteral("VTRRep1"));
        W.WritePropName(QStringLiteral("ReportTitle"));
        W.WriteString(QStringLiteral("Titel"));
        W.WritePropName(QStringLiteral("Watermark"));
        W.WriteString(QStringLiteral("Entwurf"));
        // A string where the class holds a truth value. Zoom follows it, so the test also shows
        // that the reader consumed the bad value completely and still stands at the start of the
        // next property.
        W.WritePropName(QStringLiteral("SnapToGrid"));
        W.WriteString(QStringLiteral("vielleicht"));
        W.WritePropName(QStringLiteral("Zoom"));
        W.WriteInteger(150);
        W.WriteListEnd();
        {
            W.WriteShortText(QStringLiteral("TVTRBand"));
            W.WriteShortText(QStringLiteral("DetailBand1"));
            W.WritePropName(QStringLiteral("BandType"));
            W.WriteIdent(QStringLiteral("rbDetail"));
            W.WritePropName(QStringLiteral("Shadow"));
            W.WriteInteger(3);
            W.WritePropName(QStringLiteral("Align"));
            W.WriteIdent(QStringLiteral("alTop"));
            W.WritePropName(QStringLiteral("GruppenTag"));
            W.WriteInteger(5);
            // Two ends in a row: the first closes the band's properties, the second its empty list
            // of children.
            W.WriteListEnd();
            W.WriteListEnd();
        }
        W.WriteListEnd();
    }
    W.WriteListEnd();
    QByteArray Frame = QByteArray::fromHex("FF0A00") + QByteArray("THIDDENFORM\0", 12)
                       + QByteArray::fromHex("3010");
    // The length is known only once the whole stream is written, so the frame is built last and
    // put in front.
    const quint32 Len = quint32(W.Data().size());
    // Low byte first, as the frame test reads it: 300 is 0x012C and gives 2C 01 00 00.
    for (int I = 0; I < 4; ++I)
        Frame.append(char((Len >> (8 * I)) & 0xFF));
    return Frame + W.Data();
}

TEST_F(Templates, UnknownPropertiesAreSkippedAndEachReachesTheMainWindowOnce)
{
    // Created before the read, because the warnings are sent while the template loads.
    TRecordingMessageReceiver Main;
    WriteBytes(Path("neu.obv"), TemplateWithUnknownProperties());
    THiddenform Form;
    const TStreamResult R = VTRReadTemplate(Path("neu.obv"), Form);
    ASSERT_TRUE(R) << R.Error.toStdString();
    // The rest of the template loads, before and after each skipped property.
    EXPECT_EQ(Form.Caption, QStringLiteral("Neu"));
    TVTRRep *Rep = Form.Report();
    ASSERT_NE(Rep, nullptr);
    EXPECT_EQ(Rep->ReportTitle, QStringLiteral("Titel"));
    // The unreadable text must not switch the flag off.
    EXPECT_TRUE(Rep->SnapToGrid);
    EXPECT_EQ(Rep->Zoom, 150);
    TVTRCustomBand *Detail = Rep->Bands.GetBand(TVTRRepBands::bDetail);
    ASSERT_NE(Detail, nullptr);
    EXPECT_EQ(Detail->GruppenTag, 5);

    // Three unknown names and one unreadable value; the obsolete "Align" is no warning.
    const auto Sent = Main.RecordsOf(OBMessage::ShowMessage);
    ASSERT_EQ(Sent.size(), 4);
    for (const auto &M : Sent)
        EXPECT_EQ(M.WParam, OBMessage::smFehlerText);
    ASSERT_EQ(Form.SkippedProperties.size(), 4);
    // The entries come in stream order: form, then report, then band.
    EXPECT_TRUE(Form.SkippedProperties.at(0).contains(QStringLiteral("AlphaBlend")));
    EXPECT_TRUE(Form.SkippedProperties.at(1).contains(QStringLiteral("Watermark")));
    EXPECT_TRUE(Form.SkippedProperties.at(2).contains(QStringLiteral("SnapToGrid")));
    EXPECT_TRUE(Form.SkippedProperties.at(3).contains(QStringLiteral("Shadow")));
    // The entry also names the component, since the same property name could occur on several of
    // them.
    EXPECT_TRUE(Form.SkippedProperties.at(3).contains(QStringLiteral("DetailBand1")));
}

TEST_F(Templates, DamagedFilesFailWithAGermanMessageAndLeaveNothingBehind)
{
    THiddenform Good;
    BuildTemplate(Good);
    ASSERT_TRUE(VTRWriteTemplate(Path("gut.obv"), Good));
    const QByteArray Whole = FileBytes(Path("gut.obv"));

    struct Case
    {
        const char *Name;
        QByteArray Bytes;
    };
    // The cases are an empty file, the bare stream without its 21-byte frame, a changed second
    // byte in the frame, and a file cut in half, whose length field promises more than is there.
    // Whole.mid(25) drops the frame and the 4-byte signature, which is then put back in front.
    const Case Cases[] = {
        {"leer", QByteArray()},
        {"anderes Format", QByteArray("TPF0") + Whole.mid(25)},
        {"falscher Typ", QByteArray::fromHex("FF0B00") + Whole.mid(3)},
        {"abgeschnitten", Whole.left(Whole.size() / 2)},
    };
    for (const Case &C : Cases) {
        // Opening with WriteOnly truncates, so no bytes of a longer earlier case remain behind a
        // shorter one.
        WriteBytes(Path("kaputt.obv"), C.Bytes);
        THiddenform Form;
        // The form is filled before the read. A null report afterwards therefore shows that the
        // failed read cleared the form, not merely that it added nothing.
        BuildTemplate(Form);
        const TStreamResult R = VTRReadTemplate(Path("kaputt.obv"), Form);
        EXPECT_FALSE(R) << C.Name;
        EXPECT_TRUE(R.Error.startsWith(QStringLiteral("Die Druckvorlage"))) << C.Name;
        EXPECT_EQ(Form.Report(), nullptr) << C.Name;
    }
}

TEST_F(Templates, AFailedWriteKeepsTheOldTemplate)
{
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("v.obv"), Form));
    const QByteArray Before = FileBytes(Path("v.obv"));
    // A folder that cannot be written: the old file stays as it was.
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Changes the content, so a write that got through would alter the bytes compared below.
    Form.Report()->ReportTitle = QStringLiteral("geändert");
    // The permissions of v.obv itself are unchanged, so overwriting it in place would still
    // succeed. The expected failure means that writing has to create a new file in the folder. The
    // result is only stored here and judged after the permissions are restored.
    const TStreamResult R = VTRWriteTemplate(Path("v.obv"), Form);
    // Must come before the skip and the checks: the temporary folder could not delete its contents
    // at the end if it stayed read-only.
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    EXPECT_FALSE(R);
    EXPECT_EQ(FileBytes(Path("v.obv")), Before);
}

TEST(SplitOffText, CutsPartsAtTheSeparator)
{
    struct Case
    {
        QString Text;
        int Count;
        QString Part, Rest;
    };
    // Count is the number of the wanted part, starting at 1. Parts before it are dropped, and Text
    // keeps what follows the separator after it: "a;b;c" with 2 gives "b" and leaves "c". Empty
    // parts count, so "a.obv;;b.obv;" leaves ";b.obv;". Without a further separator the rest is
    // empty.
    const Case Cases[] = {
        {"a.obv;b.obv", 1, "a.obv", "b.obv"},
        {"a.obv;;b.obv;", 1, "a.obv", ";b.obv;"},
        {";b.obv", 1, "", "b.obv"},
        {"a;b;c", 2, "b", "c"},
        {"a.obv", 1, "a.obv", ""},
        {"", 1, "", ""},
    };
    for (const Case &C : Cases) {
        // SplitOff shortens the text it is given, so it works on a copy and the case stays intact
        // for the failure message.
        QString Text = C.Text, Part;
        SplitOff(Text, QStringLiteral(";"), C.Count, Part);
        EXPECT_EQ(Part, C.Part) << C.Text.toStdString();
        EXPECT_EQ(Text, C.Rest) << C.Text.toStdString();
    }
}

// Adds the recorder to the template folder. The framework builds a new fixture for each test, so
// message counts start from this test's own recorder.
class Manager : public Templates
{
protected:
    TStdMeldungRecorder Meldungen;
};

TEST_F(Manager, LoadsTheCurrentTemplateAndReplacesItWithTheNext)
{
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("eins.obv"), Form));
    // Only the title differs between the two files, so it alone tells which one is loaded.
    Form.Report()->ReportTitle = QStringLiteral("Zwei");
    ASSERT_TRUE(VTRWriteTemplate(Path("zwei.obv"), Form));

    TReportManager M;
    M.LoadVorlage(Path("eins.obv"));
    ASSERT_NE(M.CurrentReport(), nullptr);
    EXPECT_TRUE(M.Loaded());
    EXPECT_EQ(M.CurrentReport()->ReportTitle, QStringLiteral("Regenwassernutzung"));
    M.LoadVorlage(Path("zwei.obv"));
    ASSERT_NE(M.CurrentReport(), nullptr);
    EXPECT_EQ(M.CurrentReport()->ReportTitle, QStringLiteral("Zwei"));
    // The first template's components are gone from the form.
    int Reports = 0;
    // CurrentReport would look right even if the old report were still on the form, so the form's
    // components are counted as well.
    for (TComponent *C : M.HiddenForm().Components())
        Reports += dynamic_cast<TVTRRep *>(C) != nullptr;
    EXPECT_EQ(Reports, 1);
    EXPECT_EQ(Meldungen.Count(), 0);
}

TEST_F(Manager, AMissingTemplateIsReportedToTheUser)
{
    TReportManager M;
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("da.obv"), Form));
    // A good template is loaded first to show that a failed load drops it rather than leaving the
    // old report current.
    M.LoadVorlage(Path("da.obv"));
    ASSERT_NE(M.CurrentReport(), nullptr);

    M.LoadVorlage(Path("fehlt.obv"));
    EXPECT_EQ(M.CurrentReport(), nullptr);
    EXPECT_FALSE(M.Loaded());
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("fehlt.obv")));
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("nicht gefunden")));

    // A damaged file: the same way, with the reader's reason.
    WriteBytes(Path("kaputt.obv"), "kein Formular");
    M.LoadVorlage(Path("kaputt.obv"));
    EXPECT_EQ(M.CurrentReport(), nullptr);
    ASSERT_EQ(Meldungen.Count(), 2);
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("beschädigt")));
}

TEST_F(Manager, CreatingATemplateFormFromAMissingFileSaysNothing)
{
    TReportManager M;
    // The failure comes back in the result only. Telling the user is left to LoadVorlage and
    // AddVorlage, which both report a missing file.
    const auto F = M.CreateVorlageForm(Path("fehlt.obv"));
    EXPECT_FALSE(F.Ok);
    EXPECT_EQ(F.Report, nullptr);
    EXPECT_EQ(Meldungen.Count(), 0);
}

TEST_F(Manager, FitsATemplateToThePrintJob)
{
    THiddenform Form;
    BuildTemplate(Form, A4);
    // Written with no options set, so the two flags expected below can only come from fitting the
    // template to the job.
    Form.Report()->Options = 0;
    ASSERT_TRUE(VTRWriteTemplate(Path("Versickerung.obv"), Form));

    struct Case
    {
        int JobPaper;
        TPrinterOrientation Orientation;
        TVTRPaperSize Paper;
        double Width, Length;
    };
    // Job paper 9 (A4) and 10 (A4 small) keep the template's A4; A3 (8) makes it Custom with the
    // job's lengths in the template's unit (mm).
    const Case Cases[] = {
        {9, poPortrait, A4, 210, 297},
        {10, poLandscape, A4, 297, 210},
        {8, poPortrait, Custom, 297, 420},
        {8, poLandscape, Custom, 297, 420},
    };
    for (const Case &C : Cases) {
        TReportManager M;
        // The job lengths 297 and 420 are passed in the A4 cases too, where 210 by 297 shows that
        // they are ignored. Landscape swaps the sides of A4, while a Custom page takes the lengths
        // as passed in either orientation. The last two arguments, 2 and 0, are the output bin and
        // the printer index.
        ASSERT_TRUE(M.AddVorlage(Path("Versickerung.obv"), C.Orientation, 297, 420, C.JobPaper, 2, 0));
        ASSERT_EQ(M.Vorlagen().size(), 1u);
        TVTRRep *R = M.Vorlagen().front();
        EXPECT_EQ(R->Page.PaperSize(), C.Paper) << C.JobPaper;
        EXPECT_EQ(R->Page.Orientation(), C.Orientation);
        EXPECT_DOUBLE_EQ(R->Page.Width(), C.Width) << C.JobPaper;
        EXPECT_DOUBLE_EQ(R->Page.Length(), C.Length) << C.JobPaper;
        EXPECT_EQ(R->PrinterSettings.OutputBin, 2);
        EXPECT_EQ(R->PrinterSettings.PrinterIndex, 0);
        EXPECT_TRUE(R->PrintIfEmpty());
        EXPECT_EQ(R->Options, FirstPageHeader | LastPageFooter);
        // The title takes the file name without its folder.
        EXPECT_EQ(R->ReportTitle, QStringLiteral("Ombrix (Versickerung.obv)"));
        EXPECT_EQ(M.ReportList().ReportTitle, QStringLiteral("Ombrix Bemessung"));
        EXPECT_EQ(M.ReportList().PrinterSettings.OutputBin, 2);
    }
    EXPECT_EQ(Meldungen.Count(), 0);
}

TEST_F(Manager, ConnectsTheJobsDataSourceToEveryLoadedReport)
{
    THiddenform Form;
    BuildTemplate(Form);
    ASSERT_TRUE(VTRWriteTemplate(Path("v.obv"), Form));
    TReportManager M;
    int Asked = 0;
    M.OnNeedRecord = [&](TVTRRep &, bool &More, bool) {
        ++Asked;
        More = false;
    };
    ASSERT_TRUE(M.AddVorlage(Path("v.obv"), poPortrait, 210, 297, 9, 0, -1));
    // Adding the same file again gives a second entry instead of reusing the first.
    ASSERT_TRUE(M.AddVorlage(Path("v.obv"), poPortrait, 210, 297, 9, 0, -1));
    ASSERT_EQ(M.Vorlagen().size(), 2u);
    for (TVTRRep *R : M.Vorlagen()) {
        ASSERT_TRUE(R->OnNeedRecord);
        bool More = true;
        R->OnNeedRecord(*R, More, true);
    }
    EXPECT_EQ(Asked, 2);
    M.ClearVorlagen();
    EXPECT_TRUE(M.Vorlagen().empty());
    // ClearVorlagen has to empty the list used for printing together with the template list.
    EXPECT_TRUE(M.ReportList().Reports.empty());
}

TEST_F(Manager, GivesEveryLabelAndRichTextTheElementPrintHandler)
{
    THiddenform Form;
    BuildTemplate(Form);
    TVTRRep *Rep = Form.Report();
    TVTRCustomBand *Title = Rep->Bands.GetBand(TVTRRepBands::bTitle);
    VTRPlaceElement(*Rep, Title, std::make_unique<TVTRLabel>(&Form))->SetComponentName(QStringLiteral("Label1"));
    VTRPlaceElement(*Rep, Title, std::make_unique<TVTRExpr>(&Form))->SetComponentName(QStringLiteral("Expr1"));
    VTRPlaceElement(*Rep, Title, std::make_unique<TVTRRichText>(&Form))->SetComponentName(QStringLiteral("RichText1"));
    // The shape is the counterexample: it is placed like the others but must not turn up among the
    // three connected elements.
    VTRPlaceElement(*Rep, Title, std::make_unique<TVTRShape>(&Form))->SetComponentName(QStringLiteral("Shape1"));
    ASSERT_TRUE(VTRWriteTemplate(Path("elemente.obv"), Form));

    TReportManager M;
    QStringList Asked;
    M.OnElementPrint = [&](TVTRPrintable &Sender, QPainter *, const QRect &, int, int, QString &, QString &,
                           QString &, QString &, bool &) { Asked.append(Sender.ComponentName()); };
    ASSERT_TRUE(M.AddVorlage(Path("elemente.obv"), poPortrait, 210, 297, 9, 0, -1));
    // The loaded report's owner is its form, and the form's component list leads to the elements
    // on the bands.
    auto *Loaded = dynamic_cast<THiddenform *>(M.Vorlagen().front()->Owner());
    ASSERT_NE(Loaded, nullptr);
    int Connected = 0;
    for (TComponent *C : Loaded->Components()) {
        // Labels and rich texts each have their own handler field, reached through different
        // casts; the pointer lets one check serve both. It stays null for bands, the report and
        // the shape.
        TVTRLabelOnPrintEvent *Handler = nullptr;
        if (auto *L = dynamic_cast<TVTRCustomLabel *>(C))
            Handler = &L->OnPrintHandler;
        else if (auto *T = dynamic_cast<TVTRRichText *>(C))
            Handler = &T->OnPrintHandler;
        if (!Handler)
            continue;
        ASSERT_TRUE(*Handler) << C->ComponentName().toStdString();
        // The handler takes these by reference, so they must be variables. The null painter and
        // empty rectangle passed with them are harmless because the handler set above only notes
        // the sender's name.
        QString V, F1, F2, E;
        bool Allow = true;
        (*Handler)(*static_cast<TVTRPrintable *>(C), nullptr, QRect(), 0, 0, V, F1, F2, E, Allow);
        ++Connected;
    }
    EXPECT_EQ(Connected, 3);
    // The names also arrive in the order in which the elements were placed before saving.
    EXPECT_EQ(Asked, (QStringList{"Label1", "Expr1", "RichText1"}));
}

TEST_F(Manager, AMissingTemplateOfAJobIsReported)
{
    TReportManager M;
    // Unlike CreateVorlageForm, a failed AddVorlage tells the user itself, exactly once, and
    // leaves no entry behind.
    EXPECT_FALSE(M.AddVorlage(Path("fehlt.obv"), poPortrait, 210, 297, 9, 0, -1));
    EXPECT_TRUE(M.Vorlagen().empty());
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("fehlt.obv")));
}

} // namespace
