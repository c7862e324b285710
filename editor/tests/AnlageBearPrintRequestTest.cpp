// The editor's print and preview commands as the main window receives them: the request record
// at the message channel (0x511, 7) with its sheets, print class, preview flag and callbacks.
#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uRWFormControl.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QComboBox>
#include <QPointer>
#include <QTabWidget>

namespace {
class TPrintRequestTest : public TEditorTest
{
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        s->DruckPfad = QStringLiteral("/d/");
        s->SetDefaultSheets(false);
        RecordPrintRequests();
        m_editor = CreateAnlageBear(QString(), 2);
        m_editor->show();
    }
    void TearDown() override
    {
        CloseEditor(m_editor);
        m_window.reset();
        TEditorTest::TearDown();
    }
    void Page(int Page) { m_editor->TabbedNotebook1->setCurrentIndex(Page); }
    // The user's print (105) or preview (115) as the main window forwards it.
    void Command(int N) { m_editor->Control()->ExecuteCommand(nullptr, N); }
    // A surface infiltration on Reinhold data that can be calculated.
    void PrepareSurfaceDesign(bool WithArea)
    {
        ReinholdDesign(m_editor->Projekt(), viFV, 5e-4, WithArea);
        m_editor->LoadVersickerungPage();
    }

    QPointer<TAnlageBear> m_editor;
};

const QString SurfaceSheets = QStringLiteral(
    "Projektinformation|/d/Projektinformation.obv;Flächenversickerung|/d/Flaechenversickerung.obv;"
    "Versickerung/Auffangflächenliste|/d/Vers-Auffangfl.obv;Schaubild|/d/sbFV.obv");
} // namespace

TEST_F(TPrintRequestTest, PrintAndPreviewOfTheCatchmentPageTravelAsTheyWereAsked)
{
    ASSERT_TRUE(m_editor->IsPageShown(pgDacher));
    Page(pgDacher);
    struct Case { int Command; bool Preview; };
    for (const Case c : {Case{105, false}, Case{115, true}}) {
        m_requests.clear();
        Command(c.Command);
        ASSERT_EQ(m_requests.size(), 1) << c.Command;
        const TPrintInfoRecord &r = m_requests.first();
        EXPECT_EQ(r.Sheets, QStringLiteral("Auffangflächenliste|/d/Auffangflaechen.obv"));
        EXPECT_EQ(r.Projekt, m_editor->Projekt());
        EXPECT_EQ(r.PrintClass, int(pgDacher));
        EXPECT_EQ(r.Preview, c.Preview) << c.Command;
        EXPECT_EQ(r.RecordCount, 0);
        EXPECT_FALSE(r.OnPrintField);
        EXPECT_FALSE(r.OnNeedData);
    }
    EXPECT_EQ(m_rec->Count(), 0);
}

TEST_F(TPrintRequestTest, UncalculatedDesignIsCalculatedOnceThenPreviewed)
{
    Page(pgVersickerung);
    PrepareSurfaceDesign(true);
    ASSERT_FALSE(m_editor->Projekt()->VersickerungBerechnet);
    Command(115);
    EXPECT_TRUE(m_editor->Projekt()->VersickerungBerechnet);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].Sheets, SurfaceSheets);
    EXPECT_EQ(m_requests[0].PrintClass, int(pgVersickerung));
    EXPECT_TRUE(m_requests[0].Preview);

    // The command script of the main window's work steps prints, never previews.
    m_requests.clear();
    m_editor->RunEditorCommands(QStringLiteral("69"));
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_FALSE(m_requests[0].Preview);
    EXPECT_EQ(m_requests[0].Sheets, SurfaceSheets);
}

TEST_F(TPrintRequestTest, DesignThatCannotBeCalculatedAsksForTheCalculationInsteadOfPrinting)
{
    Page(pgVersickerung);
    PrepareSurfaceDesign(false);
    m_rec->Clear();
    Command(105);
    EXPECT_TRUE(m_requests.isEmpty());
    ASSERT_GE(m_rec->Count(), 1);
    EXPECT_EQ(m_rec->Last().Caption, QStringLiteral("Drucken"));
    EXPECT_EQ(m_rec->Last().Meldung, QStringLiteral("Bitte führen Sie vor dem Drucken die Berechnung durch."));

    // With results in a window of their own the attempt ends with the calculation's own report.
    ProgramControl()->RegistryInfo()->OwnResultWindow = true;
    m_rec->Clear();
    Command(105);
    EXPECT_TRUE(m_requests.isEmpty());
    for (const TStdMeldungRecord &r : m_rec->Records)
        EXPECT_NE(r.Meldung, QStringLiteral("Bitte führen Sie vor dem Drucken die Berechnung durch."));
}

TEST_F(TPrintRequestTest, OptionsOfThePageChooseTheSheets)
{
    Page(pgVersickerung);
    PrepareSurfaceDesign(true);
    m_editor->Projekt()->VersickerungBerechnet = true;
    QComboBox *box = m_editor->VersUi()->CBAnlage;
    box->setCurrentIndex(box->findData(int(viSV)));
    emit box->activated(box->currentIndex());
    m_editor->VersUi()->CBSchachtTypB->setCurrentIndex(1);
    m_editor->Projekt()->VersickerungBerechnet = true;
    Command(105);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].Sheets,
              QStringLiteral("Projektinformation|/d/Projektinformation.obv;"
                             "Schachtversickerung Typ B|/d/SchachtversickerungB.obv;"
                             "Versickerung/Auffangflächenliste|/d/Vers-Auffangfl.obv;Schaubild|/d/sbSVB.obv"));
}
