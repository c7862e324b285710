// The rain data editor reached from the main window, driven as a user would: nothing typed or
// opened is lost by saving, save as, taking over, cancelled save dialogs or closing the program.
#include "ShellRainEditorSupport.h"
#include "TestPictures.h"

using namespace RainEditorTest;

// New rain data live in a temporary file until they get a name: every way of saving asks for it.
TEST_F(ShellRainEditor, NewRainDataAlwaysGetTheSaveDialog)
{
    struct TCase
    {
        const char *Way;
        int Command; // 0: closing the window, answered "Ja"
    };
    const TCase cases[] = {{"Schließen mit Ja", 0}, {"Befehl Speichern", 103}, {"Befehl Verlauf", 109}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        const QStringList tempBefore = QDir(m_folders.RegenspendenTemp).entryList(QDir::Files);
        TRRForm *f = NewFromMenu();
        ASSERT_TRUE(f);
        const QString temp = f->RainTabControl()->FileName;
        ASSERT_TRUE(temp.startsWith(m_folders.RegenspendenTemp)) << temp.toStdString();
        f->ENPOrtsName->clear();
        QTest::keyClicks(f->ENPOrtsName, QStringLiteral("Neuhausen"));
        EXPECT_TRUE(f->Modified());
        const QString target = m_folders.RegenspendenEigene + QStringLiteral("Neuhausen.rn7");
        QFile::remove(target);
        TFileDialogPresets::Clear();
        TFileDialogPresets::Push(target);
        if (c.Command == 0) {
            recorder.PushAnswer(mrYes);
            EXPECT_TRUE(f->close());
            Flush();
            EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        } else {
            EditorCommand(f, c.Command);
        }
        ASSERT_EQ(TFileDialogPresets::Requests.size(), 1);
        EXPECT_TRUE(TFileDialogPresets::Requests.first().Save);
        EXPECT_EQ(QDir(TFileDialogPresets::Requests.first().InitialDir), QDir(m_folders.RegenspendenEigene));
        // The data are under the chosen name, and nothing stays behind in the temporary folder.
        EXPECT_TRUE(LinesStartingWith(target, QStringLiteral("INFO~Ort=")).contains(QStringLiteral("INFO~Ort=Neuhausen")));
        EXPECT_EQ(QDir(m_folders.RegenspendenTemp).entryList(QDir::Files), tempBefore);
        if (TRRForm *open = TRRForm::Instance()) {
            EXPECT_EQ(open->RainTabControl()->FileName, target);
            EXPECT_FALSE(open->Modified());
            open->close();
            Flush();
        }
        ASSERT_EQ(TRRForm::Instance(), nullptr);
    }
}

// Opened from the system editor, "Übernehmen" first saves what was typed, then hands the file over.
TEST_F(ShellRainEditor, TakeOverSavesTheTypedHeaderAndHandsTheFileToTheProject)
{
    TStdMeldungRecorder recorder;
    Select(m_form, 101);
    auto *project = dynamic_cast<TAnlageBear *>(m_form->CurrentEditor());
    ASSERT_TRUE(project);
    // "Niederschlagsdaten / Anlegen..." with a project open: new rain data for the project.
    m_form->Action(QStringLiteral("NDAnlegen1"))->trigger();
    TRRForm *f = TRRForm::Instance();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->TakeOverMode());
    f->ENPOrtsName->clear();
    QTest::keyClicks(f->ENPOrtsName, QStringLiteral("Projektort"));
    f->PageControl1->setCurrentIndex(3);
    QTest::keyClicks(f->ENPOrt, QStringLiteral("135"));
    const QString target = m_folders.RegenspendenEigene + QStringLiteral("Projektort.rn7");
    QFile::remove(target);

    // A cancelled save dialog keeps the window and everything typed.
    TFileDialogPresets::PushCancel();
    QTest::mouseClick(f->SpbUebernehmen, Qt::LeftButton);
    Flush();
    ASSERT_EQ(TRRForm::Instance(), f);
    EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Projektort"));
    EXPECT_TRUE(f->Modified());

    TFileDialogPresets::Push(target);
    QTest::mouseClick(f->SpbUebernehmen, Qt::LeftButton);
    Flush();
    EXPECT_EQ(TRRForm::Instance(), nullptr);
    // The project has the chosen file (its extension follows the content: ".rnv" for r15(1)).
    const QString taken = project->Projekt()->RainTabControl()->FileName;
    EXPECT_EQ(taken, m_folders.RegenspendenEigene + QStringLiteral("Projektort.rnv"));
    const QStringList info = LinesStartingWith(taken, QStringLiteral("INFO~"));
    EXPECT_TRUE(info.contains(QStringLiteral("INFO~Ort=Projektort"))) << info.join(' ').toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("INFO~RTN=135"))) << info.join(' ').toStdString();
    project->SetModified(false);
}

// New rain data for the project, closed with the window button: "Nein" leaves without a save
// dialog and the project keeps its rain data, "Abbrechen" keeps the window and what was typed.
TEST_F(ShellRainEditor, TakeOverWindowClosesWithoutSavingWhenTheUserSaysNein)
{
    TStdMeldungRecorder recorder;
    Select(m_form, 101);
    auto *project = dynamic_cast<TAnlageBear *>(m_form->CurrentEditor());
    ASSERT_TRUE(project);
    const QString before = project->Projekt()->RainTabControl()->FileName;
    m_form->Action(QStringLiteral("NDAnlegen1"))->trigger();
    TRRForm *f = TRRForm::Instance();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->TakeOverMode());
    f->ENPOrtsName->clear();
    QTest::keyClicks(f->ENPOrtsName, QStringLiteral("Projektort"));
    // A save dialog, should one come, is cancelled.
    TFileDialogPresets::Clear();
    TFileDialogPresets::PushCancel();
    TFileDialogPresets::PushCancel();

    recorder.Clear();
    recorder.PushAnswer(mrCancel);
    EXPECT_FALSE(f->close());
    Flush();
    ASSERT_EQ(TRRForm::Instance(), f);
    EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Projektort"));
    EXPECT_TRUE(f->Modified());

    recorder.PushAnswer(mrNo);
    EXPECT_TRUE(f->close());
    Flush();
    EXPECT_EQ(TRRForm::Instance(), nullptr);
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    EXPECT_TRUE(TFileDialogPresets::Requests.isEmpty());
    EXPECT_EQ(project->Projekt()->RainTabControl()->FileName, before);
    TFileDialogPresets::Clear();
    project->SetModified(false);
}

// "Speichern unter" gives the new file all the heavy-rain tables and series of the old one.
TEST_F(ShellRainEditor, SaveAsKeepsTablesAndEverySeries)
{
    TStdMeldungRecorder recorder;
    const QString source = CopyFixture(m_folders.RegenspendenEigene);
    TRRForm *f = OpenFromMenu(source);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->CBKOSTAB->count(), 1);
    QTest::keyClicks(f->ENPBezeichner, QStringLiteral(" neu"));
    const QString target = m_folders.RegenspendenEigene + QStringLiteral("Kopie.rna");
    QFile::remove(target);
    TFileDialogPresets::Push(target);
    EditorCommand(f, 104);
    ASSERT_EQ(f->RainTabControl()->FileName, target);
    EXPECT_FALSE(f->Modified());
    EXPECT_EQ(LinesStartingWith(target, QStringLiteral("SNTMuster~")).size(), 2);
    EXPECT_EQ(LinesStartingWith(target, QStringLiteral("Lange Reihe~RTN")).size(), 20);
    EXPECT_TRUE(LinesStartingWith(target, QStringLiteral("INFO~Bezeichnung=")).contains(
        QStringLiteral("INFO~Bezeichnung=Prüfdaten neu")));
    // The list shows the tables of the new file; the old file keeps its own header.
    ASSERT_EQ(f->CBKOSTAB->count(), 1);
    EXPECT_EQ(f->CBKOSTAB->currentText(), QStringLiteral("Muster"));
    EXPECT_TRUE(LinesStartingWith(source, QStringLiteral("INFO~Bezeichnung=")).contains(QStringLiteral("INFO~Bezeichnung=Prüfdaten")));
    EXPECT_EQ(LinesStartingWith(source, QStringLiteral("Lange Reihe~RTN")).size(), 20);
}

// A series of more than 18 entries shows 18 rows; saving keeps the others.
TEST_F(ShellRainEditor, SavingKeepsASeriesOfMoreThanEighteenEntries)
{
    TStdMeldungRecorder recorder;
    const QString file = CopyFixture(m_folders.RegenspendenEigene);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    f->PageControl1->setCurrentIndex(2);
    ASSERT_EQ(f->CBBez->currentText(), QStringLiteral("Lange Reihe"));
    EXPECT_EQ(f->DurationEdit[17]->text(), QStringLiteral("4320"));
    EXPECT_EQ(f->LLabel2->text(), QStringLiteral("Die örtliche Starkregenauswertung beinhaltet \"20\" Wertepaare."));

    // Only the header changed: the series stays as it is.
    QTest::keyClicks(f->ENPOrtsName, QStringLiteral("-Nord"));
    QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
    EXPECT_FALSE(f->Modified());
    QStringList series = LinesStartingWith(file, QStringLiteral("Lange Reihe~RTN"));
    ASSERT_EQ(series.size(), 20);
    EXPECT_EQ(series.at(19), QStringLiteral("Lange Reihe~RTN00019=0,20|110|7200|"));

    // A value of the series changed and the series saved: the entries beyond row 18 stay.
    f->ValueEdit[0]->clear();
    QTest::keyClicks(f->ValueEdit[0], QStringLiteral("305"));
    ASSERT_TRUE(f->BtRRSave->isEnabled());
    QTest::mouseClick(f->BtRRSave, Qt::LeftButton);
    EXPECT_FALSE(f->BtRRSave->isEnabled());
    series = LinesStartingWith(file, QStringLiteral("Lange Reihe~RTN"));
    ASSERT_EQ(series.size(), 20);
    EXPECT_EQ(series.at(0), QStringLiteral("Lange Reihe~RTN00000=0,20|305|5|"));
    EXPECT_EQ(series.at(18), QStringLiteral("Lange Reihe~RTN00018=0,20|120|5760|"));
    EXPECT_EQ(series.at(19), QStringLiteral("Lange Reihe~RTN00019=0,20|110|7200|"));
}

// A day missing in the daily table stays missing; every other value keeps its date.
TEST_F(ShellRainEditor, DailyValuesKeepTheirDatesAcrossAMissingDay)
{
    TStdMeldungRecorder recorder;
    const QString file = CopyFixture(m_folders.RegenspendenEigene);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->RaintabGrid->rowCount(), 5);
    const char *dates[] = {"01.01.2007", "02.01.2007", "03.01.2007", "04.01.2007", "05.01.2007"};
    const char *values[] = {"1,500", "0,000", "", "4,250", "2,000"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(f->RaintabGrid->item(r, 0)->text(), QString::fromLatin1(dates[r])) << r;
        EXPECT_EQ(f->RaintabGrid->item(r, 1)->text(), QString::fromLatin1(values[r])) << r;
    }
    f->grab().save(TestPicturePath(QStringLiteral("ombrix_RRForm_Tagesluecke.png")));
    f->RaintabGrid->item(0, 1)->setText(QStringLiteral("1,75"));
    QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
    EXPECT_FALSE(f->Modified());
    // 39083 = 01.01.2007.
    EXPECT_EQ(LinesStartingWith(file, QStringLiteral("DATA~")),
              (QStringList{"DATA~ND39083=1,750", "DATA~ND39084=0,000", "DATA~ND39086=4,250",
                           "DATA~ND39087=2,000"}));
}

// "Ja" to the save question and a cancelled save dialog keep the edits on show.
TEST_F(ShellRainEditor, CancelledSaveDialogKeepsTheEdits)
{
    // A shipped file (in the rain data folder, not in the own one) is saved under a new name.
    const QString shipped = CopyFixture(m_folders.Regenspenden, QStringLiteral("Geliefert.rna"));
    const QString other = CopyFixture(m_folders.RegenspendenEigene, QStringLiteral("Andere.rna"));
    struct TCase
    {
        const char *Way;
        std::function<void(TRRForm *)> Act;
    };
    const TCase cases[] = {
        {"Neue Ortsdaten", [](TRRForm *F) { QTest::mouseClick(F->BtNeueDatei, Qt::LeftButton); }},
        {"Öffnen", [](TRRForm *F) { QTest::mouseClick(F->BtDateiOeffnen, Qt::LeftButton); }},
        {"KOSTRA öffnen",
         [](TRRForm *F) {
             F->PageControl1->setCurrentIndex(1);
             QTest::mouseClick(F->BtOpenKostra, Qt::LeftButton);
         }},
        {"Schließen", [](TRRForm *F) { EXPECT_FALSE(F->close()); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        TRRForm *f = OpenFromMenu(shipped);
        ASSERT_TRUE(f);
        QTest::keyClicks(f->ENPOrtsName, QStringLiteral(" (neu)"));
        TFileDialogPresets::Clear();
        recorder.PushAnswer(mrYes);
        TFileDialogPresets::PushCancel();
        // Should the editor go on after the cancelled save, it would open this file.
        TFileDialogPresets::Push(other);
        c.Act(f);
        Flush();
        EXPECT_EQ(recorder.Records.first().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        ASSERT_EQ(TRRForm::Instance(), f);
        EXPECT_EQ(f->RainTabControl()->FileName, shipped);
        EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Lückenstadt (neu)"));
        EXPECT_TRUE(f->Modified());
        EXPECT_EQ(TFileDialogPresets::Requests.size(), 1);
        TFileDialogPresets::Clear();
        f->SetModified(false);
        f->close();
        Flush();
    }
}

// Closing the program asks for the changed data of an open rain data editor.
TEST_F(ShellRainEditor, ClosingTheProgramAsksForChangedRainData)
{
    TStdMeldungRecorder recorder;
    const QString file = CopyFixture(m_folders.RegenspendenEigene);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    QTest::keyClicks(f->ENPOrtsName, QStringLiteral("-Ost"));
    recorder.Clear();
    // Ja, then the save fails (the file became read-only and the dialog is cancelled): the
    // program keeps running with the edits.
    QFile::setPermissions(file, QFile::ReadOwner);
    recorder.PushAnswer(mrYes);
    TFileDialogPresets::PushCancel();
    EXPECT_FALSE(m_form->close());
    ASSERT_GE(recorder.Count(), 1);
    EXPECT_EQ(recorder.Records.first().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    ASSERT_EQ(TRRForm::Instance(), f);
    EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Lückenstadt-Ost"));
    // Ja with a writable file: saved, and the program ends.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    recorder.Clear();
    recorder.PushAnswer(mrYes);
    EXPECT_TRUE(m_form->close());
    EXPECT_EQ(recorder.Count(), 1);
    EXPECT_TRUE(LinesStartingWith(file, QStringLiteral("INFO~Ort=")).contains(
        QStringLiteral("INFO~Ort=Lückenstadt-Ost")));
}

// A changed local rain series counts as unsaved: closing asks, and "Ja" writes it.
TEST_F(ShellRainEditor, ClosingAfterEditingASeriesAsksAndWritesIt)
{
    TStdMeldungRecorder recorder;
    const QString file = CopyFixture(m_folders.RegenspendenEigene);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    f->PageControl1->setCurrentIndex(2);
    f->ValueEdit[1]->clear();
    QTest::keyClicks(f->ValueEdit[1], QStringLiteral("295"));
    recorder.Clear();
    recorder.PushAnswer(mrYes);
    EXPECT_TRUE(f->close());
    Flush();
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    EXPECT_EQ(TRRForm::Instance(), nullptr);
    const QStringList series = LinesStartingWith(file, QStringLiteral("Lange Reihe~RTN"));
    ASSERT_EQ(series.size(), 20);
    EXPECT_EQ(series.at(1), QStringLiteral("Lange Reihe~RTN00001=0,20|295|10|"));
}

// Ctrl+Shift+PageDown / PageUp in the daily grid move by a year.
TEST_F(ShellRainEditor, CtrlShiftPageKeysMoveTheDailyGridByAYear)
{
    TStdMeldungRecorder recorder;
    TRRForm *f = NewFromMenu();
    ASSERT_TRUE(f);
    f->show();
    QTest::mouseClick(f->BtSTndInput, Qt::LeftButton);
    TFrmNRTab *y = YearDialog();
    ASSERT_TRUE(y);
    y->EJahr->setText(QStringLiteral("2007"));
    QTest::mouseClick(y->BtOk, Qt::LeftButton);
    Flush();
    QTest::mouseClick(f->BtTAdd, Qt::LeftButton);
    y = YearDialog();
    ASSERT_TRUE(y);
    y->EJahr->setText(QStringLiteral("2008"));
    QTest::mouseClick(y->BtOk, Qt::LeftButton);
    Flush();
    // 2007 and the leap year 2008.
    ASSERT_EQ(f->RaintabGrid->rowCount(), 731);
    auto dateAt = [f] { return f->RaintabGrid->item(f->RaintabGrid->currentRow(), 0)->text(); };
    f->RaintabGrid->setFocus();
    f->RaintabGrid->setCurrentCell(40, 1);
    ASSERT_EQ(dateAt(), QStringLiteral("10.02.2007"));
    struct TStep
    {
        Qt::Key Key;
        const char *Date;
    };
    const TStep steps[] = {{Qt::Key_PageDown, "10.02.2008"}, {Qt::Key_PageDown, "31.12.2008"},
                           {Qt::Key_PageUp, "31.12.2007"},   {Qt::Key_PageUp, "01.01.2007"},
                           {Qt::Key_PageDown, "01.01.2008"}};
    for (const TStep &s : steps) {
        QTest::keyClick(f->RaintabGrid, s.Key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(dateAt(), QString::fromLatin1(s.Date));
    }
    f->SetModified(false);
}
