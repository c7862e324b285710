/*
 * Tests the dialog that assigns rain data to a project variant: a heavy rain table, a rain series
 * or a Reinhold value. Tests set its controls and call ValidateInput, which both checks the
 * entries and stores them, then read the variant and the messages recorded in m_rec. In trench
 * mode the result goes into the trench part instead of the variant. The last tests cover the
 * question form for existing or new rain data and the preparation of the open dialog.
 */
#include "RainDialogTestSupport.h"

#include "uMuldenRigolenV.h"
#include "uRDatenAuswahl.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"
#include "uVersickerungItem.h"
#include "Utanlage.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class RDatenAuswahlTest : public TRainDialogTest
{
protected:
    // The base class has to run first, as MakeRainFile and m_rec come from it. The project then
    // gets the file before a dialog is opened, and the variant starts as type viMV; tests for
    // other types change VIndex before they call Open.
    void SetUp() override
    {
        TRainDialogTest::SetUp();
        m_file = MakeRainFile();
        m_projekt = std::make_unique<TProjekt>();
        m_projekt->RainTabControl()->SetFileName(m_file);
        m_variante = m_projekt->AktiveVariante();
        m_variante->VIndex = viMV;
    }
    // The dialog goes before the project, because it was opened with pointers to the project and
    // its variant. The base fixture is taken down last.
    void TearDown() override
    {
        if (m_form)
            delete m_form.data();
        m_projekt.reset();
        TRainDialogTest::TearDown();
    }
    // Fills in the fixture's project and variant where the caller gave none, so a test only states
    // what differs. m_form holds one dialog at a time; a test that opens several has to delete the
    // previous one first.
    TRDatenAuswahl *Open(TRDatenAuswahlExecParams P = {}, TRWValidateEvent Cb = {})
    {
        if (!P.Projekt)
            P.Projekt = m_projekt.get();
        if (!P.Variante)
            P.Variante = m_variante;
        // The places table is not shipped with the tests: two places of our own.
        m_form = ExecRDatenAuswahl(nullptr, P, std::move(Cb));
        // Drops messages shown while opening, so that Messages() only sees those of the test's own
        // steps. A test interested in the opening messages has to call ExecRDatenAuswahl itself.
        m_rec->Clear();
        return m_form;
    }
    // Selects the table and checks the return periods given by their index.
    void PickTable(TRDatenAuswahl *F, QList<int> Periods)
    {
        // The kind is clicked before the table is picked, as a user would do it. The periods come
        // last, since their list belongs to the chosen table.
        F->CBSNT->click();
        F->CBSNTabelle->setCurrentIndex(F->CBSNTabelle->findText("Muster"));
        for (int i : Periods)
            F->CLBWiederkehr->item(i)->setCheckState(Qt::Checked);
    }
    // The messages of the last shown list.
    QStringList Messages() const
    {
        // Without this check Last() would be asked for a record that does not exist. An empty
        // result means that nothing was shown.
        if (m_rec->Count() == 0)
            return {};
        // A list of one entry is shown as a single message.
        if (m_rec->Last().Liste.Count() == 0)
            return {m_rec->Last().Meldung};
        return m_rec->Last().Liste.Lines();
    }

    QString m_file;
    std::unique_ptr<TProjekt> m_projekt;
    // Points to the project's active variant and is not deleted here.
    TVersickerungItem *m_variante = nullptr;
    QPointer<TRDatenAuswahl> m_form;
};

TEST_F(RDatenAuswahlTest, FitsASmallLaptopScreen)
{
    TRDatenAuswahl *f = Open();
    ASSERT_TRUE(f);
    EXPECT_LE(f->minimumSizeHint().width(), 1366);
    EXPECT_LE(f->minimumSizeHint().height(), 768 - 32);
}

TEST_F(RDatenAuswahlTest, ListsTablesPeriodsAndDurations)
{
    TRDatenAuswahl *f = Open();
    // The placeholder in row 0 counts as an entry, so the file's only table "Muster" makes two.
    ASSERT_EQ(f->CBSNTabelle->count(), 2);
    EXPECT_EQ(f->CBSNTabelle->itemText(0), QString::fromUtf8("< Bitte auswählen >"));
    PickTable(f, {});
    ASSERT_EQ(f->CLBWiederkehr->count(), 8);
    // The number in brackets is the reciprocal of the return period: 1 / 2,0 gives 0,50 in the
    // next row.
    EXPECT_EQ(f->CLBWiederkehr->item(1)->text(), "Wiederkehrzeit: 1,0 (1/a=1,00)");
    EXPECT_EQ(f->CLBWiederkehr->item(2)->text(), "Wiederkehrzeit: 2,0 (1/a=0,50)");
    EXPECT_EQ(f->CBVonDauerstufe->count(), 18);
    // By default the range spans the whole table, from the first duration to the last of 18, at
    // index 17.
    EXPECT_EQ(f->CBVonDauerstufe->currentIndex(), 0);
    EXPECT_EQ(f->CBBisDauerstufe->currentIndex(), 17);
    EXPECT_EQ(f->CBRRWahl->count(), 1);
    Grab(f, "RDatenAuswahl");
}

TEST_F(RDatenAuswahlTest, HeavyRainTableBranches)
{
    TRDatenAuswahl *f = Open();
    f->CBSNT->click();
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_EQ(Messages().first(),
              QString::fromUtf8("Für \"Starkniederschlagstabelle\" wurde ein ungültiger Wert angegeben."));
    // The table is now valid but no period is checked, so validation fails on the next rule.
    PickTable(f, {});
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_TRUE(Messages().contains(QString::fromUtf8("Keine Wiederkehrzeiten für die Bemessung ausgewählt.")));
    // Lower duration equal to the upper one.
    f->CLBWiederkehr->item(2)->setCheckState(Qt::Checked);
    // The lower duration still stands at index 0, so both ends are equal, which is refused just
    // like a reversed range.
    f->CBBisDauerstufe->setCurrentIndex(0);
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(
                              "Die Angabe \"Bemessung anhand Wiederkehrzeiten im Bereich von "
                              "Dauerstufe, von T = \" ist falsch.")});
    // A lower duration above the upper one.
    f->CBVonDauerstufe->setCurrentIndex(5);
    f->CBBisDauerstufe->setCurrentIndex(3);
    EXPECT_FALSE(f->ValidateInput());
    f->CBVonDauerstufe->setCurrentIndex(2);
    f->CBBisDauerstufe->setCurrentIndex(9);
    EXPECT_TRUE(f->ValidateInput());
    EXPECT_EQ(m_variante->GetRDatenTyp(), vrdt_SNT);
    EXPECT_EQ(m_variante->GetSNTabellenName(), "Muster");
    // A checked period is stored as its list index, a semicolon and the shown text. The index is
    // what finds the entry again when the dialog is reopened.
    EXPECT_EQ(m_variante->GetSNTDauerstufen(), QStringList{"2;Wiederkehrzeit: 2,0 (1/a=0,50)"});
    // The durations themselves are stored, not their list positions: index 2 gives 15 and index 9
    // gives 180.
    EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(4), 15);
    EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(5), 180);
}

TEST_F(RDatenAuswahlTest, ATypeThatNeedsAGivenDurationTakesOneReturnPeriod)
{
    m_variante->VIndex = viFV;
    TRDatenAuswahl *f = Open();
    // Two checked periods are one too many for type viFV. Unchecking index 1 below leaves only
    // index 3, and the same input passes.
    PickTable(f, {1, 3});
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_EQ(Messages().first(),
              QString::fromUtf8("Bitte wählen Sie für diesen Versickerungstyp nur eine Wiederkehrzeit aus."));
    f->CLBWiederkehr->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(f->ValidateInput());
}

TEST_F(RDatenAuswahlTest, RainSeriesBranches)
{
    TRDatenAuswahl *f = Open();
    f->CBRLinie->click();
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_TRUE(Messages().contains(QString::fromUtf8(
        "Für \"örtliche Regenreihe\" wurde ein ungültiger Wert angegeben.")));
    // Choosing the series refills the duration lists from it: four entries from 5 to 30, again
    // with the full range preselected.
    f->CBRRWahl->setCurrentIndex(0);
    EXPECT_EQ(f->CBVonDauerstufe->count(), 4);
    EXPECT_EQ(f->CBVonDauerstufe->currentText(), "5");
    EXPECT_EQ(f->CBBisDauerstufe->currentText(), "30");
    EXPECT_TRUE(f->ValidateInput());
    EXPECT_EQ(m_variante->GetRDatenTyp(), vrdt_RR);
    EXPECT_EQ(m_variante->GetRTNLstNam(), "Reihe1");
    EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(4), 5);
    EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(5), 30);
}

TEST_F(RDatenAuswahlTest, ReinholdBranches)
{
    // Level 3 goes with a refusal, level 2 with a warning that lets the input pass, and 0 stands
    // for no message. The frequency 0,02 lies below the range and 5 above it, yet both are
    // accepted, while 0 is an error of its own.
    struct TCase
    {
        const char *R;
        const char *N;
        bool Ok;
        const char *Message;
        int Level;
    };
    const TCase cases[] = {
        {"0", "0,2", false,
         "Es liegt eine fehlerhafte Angabe zur REINHOLDschen Regenspende vor. Bitte wählen Sie "
         "die korrekten Niederschlagsdaten aus.",
         3},
        {"120", "0,02", true,
         "Die Angabe zur Überschreitungshäufigkeit der REINHOLDschen Regenspende liegt nicht im "
         "Bereich 0,05 - 4.",
         2},
        {"120", "5", true,
         "Die Angabe zur Überschreitungshäufigkeit der REINHOLDschen Regenspende liegt nicht im "
         "Bereich 0,05 - 4.",
         2},
        {"120", "0", false, "Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0.", 3},
        {"120", "0,5", true, "", 0},
    };
    for (const TCase &c : cases) {
        TRDatenAuswahl *f = Open();
        f->CBReinhold->click();
        f->EVsR->setText(c.R);
        f->EVsn->setEditText(c.N);
        EXPECT_EQ(f->ValidateInput(), c.Ok) << c.R << " " << c.N;
        if (*c.Message) {
            ASSERT_FALSE(Messages().isEmpty()) << c.N;
            EXPECT_EQ(Messages().last(), QString::fromUtf8(c.Message));
            // A message shown singly has no list entries, so its level can only be compared when a
            // list was recorded.
            if (m_rec->Last().Liste.Count() > 0) {
                EXPECT_EQ(m_rec->Last().Liste.Entries().last().Level, c.Level);
            }
        } else {
            EXPECT_TRUE(Messages().isEmpty());
        }
        if (c.Ok) {
            // The warning for n = 0,02 does not stop the take-over.
            EXPECT_EQ(m_variante->GetRDatenTyp(), vrdt_Reinhold);
            EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(2), 120);
            EXPECT_DOUBLE_EQ(m_variante->GetSharedParam(3), TTools::StrToFloatDef(c.N));
        }
        // Each case gets a fresh dialog. Open overwrites m_form, so without this delete the
        // earlier form would be lost to TearDown.
        delete m_form.data();
        m_rec->Clear();
    }
}

TEST_F(RDatenAuswahlTest, NoKindChosen)
{
    TRDatenAuswahl *f = Open();
    // A variant that has not chosen yet starts on the Reinhold kind of its first system.
    f->CBReinhold->setAutoExclusive(false);
    // A checked radio button in an exclusive group cannot be unchecked on its own, which is why
    // auto-exclusion is switched off first.
    f->CBReinhold->setChecked(false);
    EXPECT_FALSE(f->ValidateInput());
    EXPECT_EQ(Messages(), QStringList{QString::fromUtf8("Keine Niederschlagsdaten für die Bemessung ausgewählt.")});
}

TEST_F(RDatenAuswahlTest, ReinholdExcludedPreselectsTheTable)
{
    m_variante->SetRDatenTyp(vrdt_Reinhold);
    m_variante->SetSNTabellenName("Muster");
    // The part before the semicolon selects the row. The text "x" matches no entry, and row 3 is
    // checked all the same.
    m_variante->SetSNTDauerstufen({"3;x"});
    TRDatenAuswahlExecParams p;
    p.Options = rdaNoReinhold;
    // The variant is stored as Reinhold, but that kind is excluded here, so the dialog falls back
    // to the stored table. This preselection does not count as a change by the user.
    TRDatenAuswahl *f = Open(p);
    EXPECT_TRUE(f->CBSNT->isChecked());
    EXPECT_FALSE(f->CBReinhold->isEnabled());
    EXPECT_EQ(f->CBSNTabelle->currentText(), "Muster");
    EXPECT_EQ(f->CLBWiederkehr->item(3)->checkState(), Qt::Checked);
    EXPECT_FALSE(f->Modified());
}

TEST_F(RDatenAuswahlTest, PlacesFillTheReinholdValueAndTypingClearsThePlace)
{
    TRDatenAuswahl *f = Open();
    // Each entry joins place and value with an at sign. The second value is no number on purpose.
    f->SLRTN.SetStringlist(QStringList{"Musterstadt@125", "Beispielort@abc"});
    f->CVsOrt->addItems({"Musterstadt", "Beispielort"});
    // A combo box may select its first item when it is filled. Without the reset, choosing index 0
    // below could be no change and would emit no signal.
    f->CVsOrt->setCurrentIndex(-1);
    f->CBReinhold->click();
    f->EVsn->setEditText("0");
    f->CVsOrt->setCurrentIndex(0);
    EXPECT_EQ(f->EVsR->text(), "125,00");
    // Picking a place also replaces the frequency 0 entered before with 0,2.
    EXPECT_EQ(f->EVsn->currentText(), "0,2");
    f->CVsOrt->setCurrentIndex(1);
    // "abc" cannot be converted and gives 0,00 instead of leaving the 125,00 of the previous
    // place.
    EXPECT_EQ(f->EVsR->text(), "0,00");
    // Key events stand for a user's edit; setText would not emit textEdited. The typed value no
    // longer belongs to a listed place, so the choice is cleared.
    QTest::keyClicks(f->EVsR, "1");
    EXPECT_EQ(f->CVsOrt->currentIndex(), -1);
    EXPECT_TRUE(f->Modified());
}

TEST_F(RDatenAuswahlTest, WritesIntoTheTrenchPart)
{
    m_variante->VIndex = viMR;
    auto *mr = m_variante->SystemAs<TMuldenRigolenV>(viMR);
    ASSERT_TRUE(mr);
    // An old series name is planted so that the test can see it removed once a table takes its
    // place.
    mr->RTNNameRigole = "alt";
    const auto before = m_variante->GetRDatenTyp();
    TRDatenAuswahlExecParams p;
    p.Rigole = true;
    p.System = mr;
    TRDatenAuswahl *f = Open(p);
    EXPECT_FALSE(f->CBSNTabelle->isEnabled());
    // The locked combo box can still be set from code, as disabling it only blocks the user.
    PickTable(f, {4});
    EXPECT_FALSE(f->CBSNTabelle->isEnabled()); // stays locked in trench mode
    EXPECT_TRUE(f->ValidateInput());
    EXPECT_EQ(mr->RDatenTypRigole, vrdt_SNT);
    EXPECT_EQ(mr->SNTDauerstufenRigole, QStringList{"4;Wiederkehrzeit: 10,0 (1/a=0,10)"});
    EXPECT_TRUE(mr->RTNNameRigole.isEmpty());
    EXPECT_EQ(m_variante->GetRDatenTyp(), before); // the variant itself is left alone
}

TEST_F(RDatenAuswahlTest, ChangeOnTheSwaleTrenchVariantAsksAboutTheTrench)
{
    m_variante->VIndex = viMR;
    auto *mr = m_variante->SystemAs<TMuldenRigolenV>(viMR);
    TRDatenAuswahl *f = Open();
    f->CBRLinie->click();
    f->CBRRWahl->setCurrentIndex(0);
    // The answer has to be queued before ValidateInput, because the question comes up during that
    // call. Yes carries the series over to the trench part as well.
    m_rec->PushAnswer(mrYes);
    EXPECT_TRUE(f->ValidateInput());
    ASSERT_GE(m_rec->Count(), 1);
    EXPECT_EQ(m_rec->Records.first().Caption, QString::fromUtf8("Anwendung der Änderung"));
    EXPECT_EQ(mr->RDatenTypRigole, vrdt_RR);
    EXPECT_EQ(mr->RTNNameRigole, "Reihe1");
}

TEST_F(RDatenAuswahlTest, TakeOverHandsTheRecordToTheCallback)
{
    TRDatenAuswahlExecParams *got = nullptr;
    TRDatenAuswahl *f = Open({}, [&](TRWForm *, void *D1, void *, qint32, bool &) {
        got = static_cast<TRDatenAuswahlExecParams *>(D1);
    });
    f->show();
    f->CBRLinie->click();
    f->CBRRWahl->setCurrentIndex(0);
    // The click takes the whole path of the OK button, with validation, storing and callback,
    // while other tests call ValidateInput directly. D1 then carries the parameter record with the
    // variant it was opened for.
    QTest::mouseClick(f->BtOk, Qt::LeftButton);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Variante, m_variante);
    EXPECT_EQ(m_variante->GetRTNLstNam(), "Reihe1");
}

TEST_F(RDatenAuswahlTest, WithoutRainDataTheListsStayEmpty)
{
    m_projekt->RainTabControl()->SetFileName(m_root + "fehlt.rnv");
    TRDatenAuswahlExecParams p;
    p.Projekt = m_projekt.get();
    p.Variante = m_variante;
    // Opened without the helper, which would clear the very message that is looked for.
    m_form = ExecRDatenAuswahl(nullptr, p, {});
    bool found = false;
    // The message may be shown singly or as an entry of a list, so both forms are searched in all
    // records.
    for (const auto &r : m_rec->Records)
        found = found || r.Liste.Lines().contains(QString::fromUtf8("Es wurden keine Niederschlagsdaten geöffnet.")) ||
                r.Meldung == QString::fromUtf8("Es wurden keine Niederschlagsdaten geöffnet.");
    EXPECT_TRUE(found);
    EXPECT_EQ(m_form->CBRRWahl->count(), 0);
}

// ---- assistant question and open dialog ----

TEST_F(RDatenAuswahlTest, SelectNDataBearNamesThePresentKinds)
{
    // The second argument leaves the rain series out of the file, so the text below names only the
    // Reinhold value and the KOSTRA data.
    const QString noSeries = MakeRainFile("OhneReihe.rnv", false);
    TRainTabControl c;
    c.SetFileName(noSeries);
    ASSERT_TRUE(c.ReadRainInfo());
    QStringList tables;
    c.Reader->GetTablesFromRainFile(c.FileName, tables);
    // -1 shows that the callback has not run; it sets 0 for the existing data, 1 for loading and 2
    // for the remaining choice.
    int choice = -1;
    QPointer<TSelectNDataBearForm> f = ExecSelectNDataBear(
        nullptr, &c, [&](TRWForm *S, void *, void *, qint32, bool &) {
            auto *d = static_cast<TSelectNDataBearForm *>(S);
            choice = d->RBExisting->isChecked() ? 0 : d->RBLoad->isChecked() ? 1 : 2;
        });
    EXPECT_TRUE(f->PExisting->isVisible());
    EXPECT_EQ(f->RBExisting->text(), "Wenn Sie die geladenen Niederschlagsdaten von Musterstadt");
    EXPECT_EQ(f->LExisting2->text(),
              QString::fromUtf8("Diese enthält REINHOLDsche Regenspende, Daten nach KOSTRA"));
    Grab(f, "SelectNDataBear");
    f->RBSNT->click();
    EXPECT_FALSE(f->RBExisting->isChecked());
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_EQ(choice, 2);
}

TEST_F(RDatenAuswahlTest, SelectNDataBearWithoutFileOffersLoading)
{
    TRainTabControl c;
    c.SetFileName(m_root + "fehlt.rnv");
    QPointer<TSelectNDataBearForm> f = ExecSelectNDataBear(nullptr, &c, {});
    EXPECT_FALSE(f->PExisting->isVisible());
    // With no file to keep, the panel for existing data is hidden and loading becomes the default.
    // The list of kinds ends after its introductory words.
    EXPECT_TRUE(f->RBLoad->isChecked());
    EXPECT_EQ(f->LExisting2->text(), QString::fromUtf8("Diese enthält "));
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    // A deferred delete waits for the event loop, which does not run here, so the pending deletion
    // is carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_F(RDatenAuswahlTest, OpenDialogPreparation)
{
    TVTOpenDialog d;
    // A leftover name is set to prove that the preparation clears it. For a known rain file only
    // its folder is passed on.
    d.FileName = "x";
    PrepareRainDataOpenDialog(m_file, QString(), 3, d);
    EXPECT_TRUE(d.FileName.isEmpty());
    // Comparing QDir objects instead of strings makes a trailing slash irrelevant.
    EXPECT_EQ(QDir(d.InitialDir()), QDir(m_root));
    EXPECT_EQ(d.Title, QString::fromUtf8("Niederschlagsdaten öffnen..."));
    EXPECT_EQ(d.DefaultExt, "RNA");
    EXPECT_EQ(d.FilterIndex, 3);

    TVTOpenDialog e;
    // Without a current file the short name "Muster" leads to a proposed file in the folder
    // Eigene. The unknown name below gives no proposal and falls back to the root folder.
    PrepareRainDataOpenDialog(QString(), "Muster", 7, e);
    EXPECT_EQ(e.FileName, m_root + "Eigene/Muster.rnv");
    EXPECT_EQ(QDir(e.InitialDir()), QDir(m_root + "Eigene/"));

    TVTOpenDialog g;
    PrepareRainDataOpenDialog(QString(), "Unbekannt", 1, g);
    EXPECT_TRUE(g.FileName.isEmpty());
    EXPECT_EQ(QDir(g.InitialDir()), QDir(m_root));
}

} // namespace
