// The system editor keeps what the user typed and what a run found: a changed reference number
// is asked about on closing, saving and printing leave a finished storage simulation on its
// page, a type switch leaves the frequency and the throttle of the other types alone, the
// retention check asks before it changes the infiltration design, a typed area without linked
// catchment areas stops the run, large tank contents are kept, and a stopped storage run counts
// once toward the help offer.
#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "Udalmek_Flaechen.h"
#include "Udalmek_Speicher.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

class TEditorKeepsInputTest : public TEditorTest
{
protected:
    void TearDown() override
    {
        CloseEditor(m_editor);
        QApplication::processEvents();
        TEditorTest::TearDown();
    }
    TAnlageBear *Open(const QString &File, int Kind)
    {
        m_editor = CreateAnlageBear(File, Kind);
        m_editor->show();
        return m_editor.data();
    }
    // Saves a project built by Build under Name in the projects folder.
    QString SavedProject(const char *Name, const std::function<void(TProjekt &)> &Build)
    {
        TProjekt p;
        Build(p);
        const QString file = Path("Projekte/") + QString::fromLatin1(Name);
        EXPECT_TRUE(p.SaveProjektAs(file));
        return file;
    }
    // One consumer drawing 96 l every day and one roof of 100 m² for the storage simulation.
    static void Harvesting(TProjekt &P)
    {
        P.LastOpenedItem = 1;
        TVerbraucher *v = P.AddVerbraucher();
        v->Anschluss = true;
        v->Personen = 4;
        v->Bezeichner = QStringLiteral("WC-Spülung");
        for (int d = 0; d < 7; ++d)
            v->SetWochentag(d, 24);
        TDach *d = P.AddDach();
        d->Bezeichner = QStringLiteral("Dach");
        d->Anschluss = true;
        d->Flache = 100;
    }
    // Daily rain of the years 2000 to 2002 in the rain data folder: 1 mm a day, 10 mm every
    // seventh day.
    QString DailyRainFile()
    {
        const QString file = Path("Regenspenden/Tage.rns");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int d = 1; d <= 1096; ++d)
            f.write(QStringLiteral("DATA~ND%1=%2\r\n").arg(d, 5, 10, QLatin1Char('0')).arg(d % 7 == 0 ? 10 : 1).toLatin1());
        f.write("INFO~Bis=31122002\r\nINFO~Ort=Musterstadt\r\nINFO~RTN=120\r\nINFO~Von=01012000\r\n");
        return file;
    }
    // Opens rain data as the user does: the editor's "open rain data" and the file dialog.
    void OpenRainData(const QString &File)
    {
        TFileDialogPresets::Push(File);
        m_editor->RunEditorCommands(QStringLiteral("11"));
        ASSERT_TRUE(m_editor->Projekt()->RainTabControl()->HasDailyData());
    }
    void ShowPage(int Page)
    {
        m_editor->TabbedNotebook1->setCurrentIndex(Page);
        m_editor->TabbedNotebook1Change();
    }
    void Command(int Tag) { m_editor->Control()->ExecuteCommand(nullptr, Tag); }
    // A storage run (command 107) whose day table is not exported.
    void RunStorage()
    {
        TFileDialogPresets::PushCancel();
        Command(107);
    }
    QStringList Rows(QTreeWidget *List) const
    {
        QStringList rows;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < List->columnCount(); ++c)
                cells << List->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Picks a type in the type box of the infiltration page as the user does.
    void Pick(int Typ)
    {
        QComboBox *box = m_editor->VersUi()->CBAnlage;
        const int index = box->findData(Typ);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Types into a value cell of the parameter grid (row 1 to 8).
    void TypeCell(int Row, const QString &Text) { m_editor->VersUi()->APGrid->item(Row - 1, 1)->setText(Text); }
    QString Cell(int Row) const { return m_editor->VersUi()->APGrid->item(Row - 1, 1)->text(); }

    QPointer<TAnlageBear> m_editor;
};

} // namespace

TEST_F(TEditorKeepsInputTest, ReferenceNumberTypedIntoASavedProjectIsAskedAboutAndSaved)
{
    const QString file = SavedProject("Aktenzeichen.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 1;
        P.Aktenzeichen = QStringLiteral("AZ 1");
    });
    TAnlageBear *e = Open(file, 1);
    ASSERT_FALSE(e->Modified());
    e->eAZ->selectAll();
    QTest::keyClicks(e->eAZ, QStringLiteral("AZ 2026/17"));
    EXPECT_TRUE(e->Modified());
    EXPECT_TRUE(e->Control()->IsCommandEnabled(103));
    m_rec->Clear();
    m_rec->PushAnswer(mrYes);
    EXPECT_TRUE(e->CloseQuery());
    ASSERT_EQ(m_rec->Count(), 1);
    EXPECT_EQ(m_rec->Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    TProjekt saved;
    QString message;
    ASSERT_TRUE(saved.LoadProjekt(file, message)) << message.toStdString();
    EXPECT_EQ(saved.Aktenzeichen, QStringLiteral("AZ 2026/17"));
}

TEST_F(TEditorKeepsInputTest, FinishedStorageRunStaysOnThePageWhenSavedAndPrinted)
{
    const QString file = SavedProject("Speicher.OB5", Harvesting);
    TAnlageBear *e = Open(file, 1);
    OpenRainData(DailyRainFile());
    ShowPage(pgSpeicher);
    TSpeicherPage *s = e->Speicher;
    s->ESpg->setValue(3000);
    RunStorage();
    ASSERT_TRUE(e->Projekt()->SimulationFinished) << AllMessages().join(QLatin1Char('\n')).toStdString();
    const QStringList results = Rows(s->LVSpeicher);
    const QStringList sizes = Rows(s->LVVergl);
    ASSERT_GT(results.size(), 10);
    // Row 2 is the chosen volume with its results.
    ASSERT_TRUE(sizes.value(2).startsWith(QStringLiteral("3000|")));
    EXPECT_FALSE(sizes.value(2).contains(QStringLiteral("---")));

    Command(103);
    EXPECT_FALSE(e->Modified());
    EXPECT_EQ(Rows(s->LVSpeicher), results);
    EXPECT_EQ(Rows(s->LVVergl), sizes);
    EXPECT_TRUE(e->Projekt()->SimulationFinished);

    RecordPrintRequests();
    Command(105);
    EXPECT_EQ(m_requests.size(), 1);
    EXPECT_EQ(Rows(s->LVSpeicher), results);
    EXPECT_EQ(Rows(s->LVVergl), sizes);
    EXPECT_TRUE(e->Projekt()->SimulationFinished);

    // A new chosen volume is no longer the simulated one: its row loses the results.
    s->ESpg->setValue(4000);
    EXPECT_TRUE(Rows(s->LVVergl).value(2).startsWith(QStringLiteral("4000|---")));
}

TEST_F(TEditorKeepsInputTest, InitialContentAsLargeAsTheTankIsShownAndSavedUnclamped)
{
    const QString file = SavedProject("Grosstank.OB5", [](TProjekt &P) {
        Harvesting(P);
        P.Grosse = 5000000;
        P.Inhalt = 2000000;
    });
    TAnlageBear *e = Open(file, 1);
    ShowPage(pgSpeicher);
    TSpeicherPage *s = e->Speicher;
    EXPECT_EQ(s->ESpg->value(), 5000000);
    EXPECT_EQ(s->ESPI->value(), 2000000);
    s->ESPI->selectAll();
    QTest::keyClicks(s->ESPI, QStringLiteral("4500000"));
    EXPECT_EQ(s->ESPI->value(), 4500000);
    Command(103);
    TProjekt saved;
    QString message;
    ASSERT_TRUE(saved.LoadProjekt(file, message)) << message.toStdString();
    EXPECT_EQ(saved.Grosse, 5000000);
    EXPECT_EQ(saved.Inhalt, 4500000);
}

TEST_F(TEditorKeepsInputTest, StoppedStorageRunCountsOnceTowardTheHelpOffer)
{
    const QString file = SavedProject("Abbruch.OB5", Harvesting);
    TAnlageBear *e = Open(file, 1);
    OpenRainData(DailyRainFile());
    ShowPage(pgSpeicher);
    e->Speicher->ESpg->setValue(3000);
    // The user gives the storage command a second time while the simulation runs.
    bool stopped = false;
    QTimer::singleShot(0, e, [this, &stopped] {
        stopped = m_editor->Projekt()->SimulationRunning;
        Command(107);
    });
    RunStorage();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(e->Projekt()->SimulationFinished);
    EXPECT_EQ(e->HelpOfferCount(), 1);
    // A finished run starts the count afresh.
    RunStorage();
    ASSERT_TRUE(e->Projekt()->SimulationFinished) << AllMessages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(e->HelpOfferCount(), 0);
}

TEST_F(TEditorKeepsInputTest, RetentionBasinLeavesTheFrequencyOfTheOtherTypesAlone)
{
    const QString file = SavedProject("Frequenz.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 2;
        ReinholdDesign(&P, viMV);
    });
    TAnlageBear *e = Open(file, 2);
    ShowPage(pgVersickerung);
    Pick(viMV);
    const QString swale = QStringLiteral("R15(1): 120,00 l/(s*ha); N: 0,20 1/a");
    ASSERT_EQ(e->VersUi()->MNDDaten->toPlainText(), swale);
    // The basin shown, stored by a save, shown and stored once more by the switch back.
    Pick(viRH);
    Command(103);
    Pick(viMV);
    EXPECT_EQ(e->VersUi()->MNDDaten->toPlainText(), swale);
    Pick(viRH);
    Pick(viMV);
    EXPECT_EQ(e->VersUi()->MNDDaten->toPlainText(), swale);
    for (TCustomVersickerung *s : e->Projekt()->AktiveVariante()->Systeme())
        EXPECT_DOUBLE_EQ(s->n, 0.2);
}

TEST_F(TEditorKeepsInputTest, ThrottleOfRetentionTypesSurvivesASwitchToAnotherType)
{
    // Row 1 of the retention storage (8) and the retention basin (11) is their own throttle;
    // the trench (2) writes the design's throttle, the surface (0) has none.
    struct TFall
    {
        int Eigene;
        int Andere;
        const char *Getippt;
        const char *Gezeigt;
    };
    const TFall faelle[] = {
        {viRS, viRV, "5", "5,00"},
        {viRS, viFV, "5", "5,00"},
        {viRH, viRV, "12,5", "12,500"},
        {viRH, viFV, "12,5", "12,500"},
    };
    const QString file = SavedProject("Drossel.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 2;
        ReinholdDesign(&P, viRV);
    });
    TAnlageBear *e = Open(file, 2);
    ShowPage(pgVersickerung);
    for (const TFall &f : faelle) {
        SCOPED_TRACE(std::to_string(f.Eigene) + " -> " + std::to_string(f.Andere));
        Pick(f.Eigene);
        TypeCell(1, QString::fromLatin1(f.Getippt));
        Pick(f.Andere);
        Pick(f.Eigene);
        EXPECT_EQ(Cell(1), QString::fromLatin1(f.Gezeigt));
    }
    // And the other way round: the trench keeps the design's throttle the retention types passed.
    Pick(viRV);
    QLineEdit *qdr = e->VersUi()->eMRVQDR;
    ASSERT_TRUE(qdr->isVisible());
    const QString trench = qdr->text();
    Pick(viRS);
    Pick(viRH);
    Pick(viRV);
    EXPECT_EQ(qdr->text(), trench);
    // Saved and opened again, the retention storage shows its own throttle.
    Pick(viRS);
    Command(103);
    CloseEditor(m_editor);
    e = Open(file, 2);
    ShowPage(pgVersickerung);
    Pick(viRS);
    EXPECT_EQ(Cell(1), QStringLiteral("5,00"));
}

TEST_F(TEditorKeepsInputTest, AreaTypedWithoutAssignedCatchmentAreasStopsTheRun)
{
    const QString file = SavedProject("OhneFlaechen.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 2;
        ReinholdDesign(&P, viFV, 5e-4, false);
    });
    TAnlageBear *e = Open(file, 2);
    ShowPage(pgVersickerung);
    Pick(viFV);
    QLineEdit *au = e->VersUi()->EVsAred;
    au->selectAll();
    QTest::keyClicks(au, QStringLiteral("400"));
    m_rec->Clear();
    Command(107);
    EXPECT_FALSE(e->Projekt()->VersickerungBerechnet);
    EXPECT_EQ(e->VersUi()->LVersStatus->text(), QStringLiteral("Keine Bemessung möglich."));
    EXPECT_TRUE(AllMessages().contains(QStringLiteral(
        "Der Bemessung sind keine Auffangflächen zugeordnet. Die angegebene \"Angeschlossene befestigte Fläche Au "
        "[m²]\" von 400,00 m² kann ohne zugeordnete Auffangflächen nicht berücksichtigt werden.")))
        << AllMessages().join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < e->VersUi()->LVVersickerung->topLevelItemCount(); ++i)
        EXPECT_FALSE(e->VersUi()->LVVersickerung->topLevelItem(i)->text(1).startsWith(QStringLiteral("0,000")));
}

TEST_F(TEditorKeepsInputTest, RetentionCheckAsksBeforeItChangesTheInfiltrationDesign)
{
    const auto build = [](bool Gepruefte) {
        return [Gepruefte](TProjekt &P) {
            Harvesting(P);
            P.LastOpenedItem = 0;
            P.PruefeAlsRRS = Gepruefte;
            ReinholdDesign(&P, viFV, 5e-4, false);
            P.AktiveVariante()->LinkDach(P.Daecher().front().get());
        };
    };
    const QString file = SavedProject("Rueckhaltung.OB5", build(false));
    TAnlageBear *e = Open(file, 0);
    ShowPage(pgSpeicher);
    TSpeicherPage *s = e->Speicher;
    ASSERT_EQ(e->GetAnlagentyp(), int(viFV));

    // Ticking the check and declining the question: the design and the box stay as they were.
    m_rec->Clear();
    m_rec->PushAnswer(mrNo);
    QTest::mouseClick(s->CBRWNCheckRRS, Qt::LeftButton, {}, QPoint(8, s->CBRWNCheckRRS->height() / 2));
    ASSERT_EQ(m_rec->Count(), 1);
    EXPECT_EQ(m_rec->Last().Kind, QStringLiteral("JN"));
    EXPECT_TRUE(m_rec->Last().Meldung.contains(QStringLiteral("Anlagentyp \"Regenrückhaltespeicher\" statt "
                                                              "\"Flächenversickerung\"")))
        << m_rec->Last().Meldung.toStdString();
    EXPECT_FALSE(s->CBRWNCheckRRS->isChecked());
    EXPECT_FALSE(s->seRWNRRSDrossel->isEnabled());
    EXPECT_EQ(e->GetAnlagentyp(), int(viFV));

    // A project saved with the tick, and a storage run: asked again; declined, the surface design
    // stays with its duration and the run says the check was not made.
    CloseEditor(m_editor);
    e = Open(SavedProject("RueckhaltungGeprueft.OB5", build(true)), 0);
    ShowPage(pgSpeicher);
    s = e->Speicher;
    ASSERT_TRUE(s->CBRWNCheckRRS->isChecked());
    ASSERT_EQ(e->GetAnlagentyp(), int(viFV));
    OpenRainData(DailyRainFile());
    s->ESpg->setValue(3000);
    ShowPage(pgVersickerung);
    const QString dauer = Cell(1);
    ShowPage(pgSpeicher);
    m_rec->Clear();
    m_rec->PushAnswer(mrNo);
    RunStorage();
    ASSERT_TRUE(e->Projekt()->SimulationFinished) << AllMessages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_rec->Records.value(0).Kind, QStringLiteral("JN"));
    EXPECT_EQ(e->GetAnlagentyp(), int(viFV));
    EXPECT_EQ(e->Projekt()->AktiveVariante()->VIndex, int(viFV));
    EXPECT_EQ(Cell(1), dauer);
    EXPECT_TRUE(AllMessages().contains(QStringLiteral("Die Überprüfung der Verwendbarkeit als Regenrückhaltespeicher "
                                                      "wurde nicht durchgeführt, da die aktive Bemessung unverändert "
                                                      "bleiben soll.")))
        << AllMessages().join(QLatin1Char('\n')).toStdString();

    // Agreed: the design becomes retention storage of any form with the check's throttle, and
    // the next run finds nothing left to change and asks nothing.
    s->seRWNRRSDrossel->setValue(2.5);
    m_rec->Clear();
    m_rec->PushAnswer(mrYes);
    RunStorage();
    EXPECT_EQ(m_rec->Records.value(0).Kind, QStringLiteral("JN"));
    EXPECT_EQ(e->GetAnlagentyp(), int(viRS));
    EXPECT_TRUE(e->VersUi()->CBEDRSArt[4]->isChecked());
    EXPECT_EQ(Cell(1), QStringLiteral("2,50"));
    m_rec->Clear();
    RunStorage();
    for (const TStdMeldungRecord &r : m_rec->Records)
        EXPECT_NE(r.Kind, QStringLiteral("JN")) << r.Meldung.toStdString();
}

TEST_F(TEditorKeepsInputTest, AreaEditsKeepTheRunoffCoefficientThatOnlyAChosenSurfaceTypeSets)
{
    // An area of 80 % without a surface type from the table, as in the shipped examples.
    const QString file = SavedProject("Beiwert.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 1;
        TDach *d = P.AddDach();
        d->Bezeichner = QStringLiteral("Satteldach");
        d->Anschluss = true;
        d->Flache = 150;
        d->Beiwert = 80;
    });
    TAnlageBear *e = Open(file, 1);
    ShowPage(pgDacher);
    TFlaechenPage *f = e->Flaechen;
    ASSERT_EQ(f->LVDacher->topLevelItemCount(), 1);
    f->LVDacher->setCurrentItem(f->LVDacher->topLevelItem(0));
    TDach *d = e->Projekt()->Daecher().front().get();
    const auto choose = [](QComboBox *Box, int Index) {
        ASSERT_LT(Index, Box->count());
        Box->setCurrentIndex(Index);
        emit Box->activated(Index);
    };
    const struct
    {
        const char *Eingabe;
        std::function<void()> Tippen;
    } eingaben[] = {
        {"Größe", [&] {
             f->AF1F->setFocus();
             f->AF1F->selectAll();
             QTest::keyClicks(f->AF1F, QStringLiteral("175"));
         }},
        {"Anschluss", [&] { QTest::mouseClick(f->AF1A, Qt::LeftButton, {}, QPoint(8, f->AF1A->height() / 2)); }},
        {"Art", [&] { choose(f->CBDachArt, 1); }},
        {"Bemessung", [&] { choose(f->CBAFVSystem, f->CBAFVSystem->count() - 1); }},
        {"Filter", [&] { choose(f->AF1FT, f->AF1FT->findText(QStringLiteral("Filtersammler"))); }},
    };
    for (const auto &eingabe : eingaben) {
        SCOPED_TRACE(eingabe.Eingabe);
        eingabe.Tippen();
        EXPECT_EQ(d->Beiwert, 80);
        EXPECT_EQ(d->Retention, 0);
        EXPECT_TRUE(d->cRetention.isEmpty());
    }
    EXPECT_EQ(d->Flache, 175);
    EXPECT_TRUE(e->Modified());
    Command(103);
    {
        TProjekt saved;
        QString message;
        ASSERT_TRUE(saved.LoadProjekt(file, message)) << message.toStdString();
        ASSERT_EQ(saved.Daecher().size(), 1u);
        EXPECT_EQ(saved.Daecher().front()->Flache, 175);
        EXPECT_EQ(saved.Daecher().front()->Beiwert, 80);
    }
    // A chosen surface type brings its coefficient: "Ziegeldach" 0,3 mm and 90 %.
    choose(f->AF1R, f->AF1R->findText(QStringLiteral("Ziegeldach")));
    EXPECT_EQ(d->cRetention, QStringLiteral("Ziegeldach"));
    EXPECT_EQ(d->Retention, 0.3);
    EXPECT_EQ(d->Beiwert, 90);
    EXPECT_EQ(d->Flache, 175);
}

TEST_F(TEditorKeepsInputTest, RainSurchargeIsShownAfterOpeningAndKeptByTheNextSave)
{
    const QString rain = DailyRainFile();
    const QString file = SavedProject("Zuschlag.OB5", [&rain](TProjekt &P) {
        Harvesting(P);
        P.Regenfilename = rain;
        P.SetZuschlag(15);
    });
    TAnlageBear *e = Open(file, 1);
    ASSERT_TRUE(e->Projekt()->RainTabControl()->HasDailyData());
    ShowPage(pgSpeicher);
    EXPECT_EQ(e->Speicher->SBRain->value(), 15);
    EXPECT_EQ(e->Projekt()->Zuschlag, 15);
    EXPECT_TRUE(e->Speicher->LRain->text().startsWith(QStringLiteral("15% Zuschlag"))) << e->Speicher->LRain->text().toStdString();
    EXPECT_FALSE(e->Modified());
    Command(103);
    TProjekt saved;
    QString message;
    ASSERT_TRUE(saved.LoadProjekt(file, message)) << message.toStdString();
    EXPECT_EQ(saved.Zuschlag, 15);
    // Moved by the user, the slider's position is what the project keeps.
    QTest::keyClick(e->Speicher->SBRain, Qt::Key_Left);
    EXPECT_EQ(e->Projekt()->Zuschlag, 10);
    EXPECT_TRUE(e->Modified());
}

TEST_F(TEditorKeepsInputTest, LookingAtATypeWithoutAThrottleKeepsTheDesignsThrottle)
{
    // The swale (1) and the trench (2) share the design's throttle of 2,5 l/s; the surface (0),
    // the green roof (7) and the road swale (15) have none.
    const QString file = SavedProject("Drossel.OB5", [](TProjekt &P) {
        P.LastOpenedItem = 2;
        ReinholdDesign(&P, viMV)->SetQdr(2.5);
    });
    TAnlageBear *e = Open(file, 2);
    ShowPage(pgVersickerung);
    QLineEdit *qdr = e->VersUi()->eMRVQDR;
    for (const int mit : {int(viMV), int(viRV)})
        for (const int ohne : {int(viFV), int(viGD), int(viMS)}) {
            SCOPED_TRACE(std::to_string(mit) + " -> " + std::to_string(ohne));
            Pick(mit);
            ASSERT_TRUE(qdr->isVisible());
            EXPECT_DOUBLE_EQ(StrToFloatSafe(qdr->text(), 0), 2.5);
            Pick(ohne);
            Pick(mit);
            EXPECT_DOUBLE_EQ(StrToFloatSafe(qdr->text(), 0), 2.5);
            EXPECT_DOUBLE_EQ(e->Projekt()->AktiveVariante()->GetQdr(), 2.5);
        }
    // Saved while a type without a throttle is shown, the file keeps it too.
    Pick(viFV);
    Command(103);
    TProjekt saved;
    QString message;
    ASSERT_TRUE(saved.LoadProjekt(file, message)) << message.toStdString();
    EXPECT_DOUBLE_EQ(saved.AktiveVariante()->GetQdr(), 2.5);
}
