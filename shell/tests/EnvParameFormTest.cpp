// The environment settings dialog driven as a user would: switches, OK, Übernehmen, Cancel, the
// storage location with a folder that can and one that cannot be created, and the print forms
// with their template chooser.

#include "uEventClasses.h"
#include "uOB5Cls.h"
#include "uShellFolders.h"
#include "uVTRegIniFile.h"
#include "uSelVlg.h"
#include "uStdMeldungRecorder.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"
#include "upparame.h"
#include "TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the environment settings dialog through clicks and compares its widgets with the shared
// settings object and the messages it raises. The fixture points those settings at a temporary
// folder, and each test adjusts them before Open, since the dialog shows what it finds at that
// moment. Folder dialogs are answered from a queue of presets filled beforehand, while a recorder
// collects the messages. Closing is deferred, so a test calls Settle before it expects a dialog to
// be gone.
TOB5RegistryInfo *Info() { return ProgramControl()->RegistryInfo(); }

// The settings object outlives a single test, so the fixture saves what it changes and puts it
// back afterwards. A setting that a test alters outside this set has to be restored by that test.
class TEnvParameFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TOB5RegistryInfo *s = Info();
        // TearDown reads these lists back by index, so a new entry needs the same position in both
        // places.
        m_saved = {s->ProjektPfad, s->Regenspenden, s->DruckPfad, s->DruckenEigene, s->PrjTemplate,
                   s->UsePersonalFolder};
        m_savedFlags = {s->MWindows, s->NoOB5Direkt, s->OwnResultWindow};
        m_savedMode = s->UsePersonal;
        m_savedSheets = s->Sheets;
        // Folders of the current settings: the old storage location.
        s->RelocateDataFolders(Path("alt"), false);
        // Choice 1 is the common starting point: tests of a refused or cancelled change expect the
        // dialog and the settings to return to it.
        s->UsePersonal = 1;
        s->UsePersonalFolder.clear();
        s->ProjectFolderFromCommandLine = false;
        s->SetDefaultSheets(false);
        // Presets and requests are static. An answer left over from another test would be taken by
        // the next folder dialog, and old requests would satisfy the checks on titles.
        TFileDialogPresets::Clear();
        TFileDialogPresets::Requests.clear();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with its dialog still open. It is deleted directly,
        // before the settings it works on are put back.
        if (TEnvParameForm *f = EnvParameFormInstance())
            delete f;
        TFileDialogPresets::Clear();
        TOB5RegistryInfo *s = Info();
        s->ProjektPfad = m_saved[0];
        s->Regenspenden = m_saved[1];
        s->DruckPfad = m_saved[2];
        s->DruckenEigene = m_saved[3];
        s->PrjTemplate = m_saved[4];
        s->UsePersonalFolder = m_saved[5];
        s->MWindows = m_savedFlags[0];
        s->NoOB5Direkt = m_savedFlags[1];
        s->OwnResultWindow = m_savedFlags[2];
        s->UsePersonal = m_savedMode;
        s->Sheets = m_savedSheets;
    }
    // Only builds the name below the temporary folder; nothing is created, which several tests
    // rely on for folders that must not exist yet.
    QString Path(const char *Relative) const { return m_dir.filePath(QString::fromUtf8(Relative)); }
    TEnvParameForm *Open()
    {
        TEnvParameForm *f = ShowEnvParameForm();
        EXPECT_TRUE(f);
        f->show();
        return f;
    }
    // Closes the dialog as the window's own deferred delete would.
    static void Settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Check boxes and radio buttons take clicks on their box and text only: click near the box.
    static void Click(QAbstractButton *B)
    {
        // The x position is 8 pixels from the left, or the middle of a widget narrower than 16: a
        // width of 10 gives 5.
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(std::min(8, B->width() / 2), B->height() / 2));
    }
    static void Grab(QWidget *W, const QString &Name)
    {
        // The result of save is not checked, so a picture that cannot be written does not fail the
        // test.
        W->grab().save(TestPicturePath(QStringLiteral("ombrix_") + Name + QStringLiteral(".png")));
    }

    QTemporaryDir m_dir;
    // Collects messages for the whole test, so tests call Clear right before the step whose
    // messages they examine.
    TStdMeldungRecorder m_rec;

private:
    QStringList m_saved;
    QList<bool> m_savedFlags;
    int m_savedMode = 0;
    QStringList m_savedSheets;
};

} // namespace

// Compares the freshly opened dialog with known settings, then makes changes and cancels, after
// which the settings must still hold their first values.
TEST_F(TEnvParameFormTest, ShowsTheSettingsAndCancelLeavesThemAlone)
{
    TOB5RegistryInfo *s = Info();
    s->MWindows = false;
    s->NoOB5Direkt = true;
    s->OwnResultWindow = true;
    s->PrjTemplate = Path("vorlage.OB5");
    TEnvParameForm *f = Open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Umgebungsparameter"));
    ASSERT_EQ(f->Pfade->topLevelItemCount(), 5);
    const QStringList rows{QStringLiteral("Datenbank"), QStringLiteral("Niederschlagsdaten"),
                           QStringLiteral("Druckvorlagen"), QStringLiteral("Projektdaten"),
                           QStringLiteral("Projektvorlage")};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(f->Pfade->topLevelItem(r)->text(0), rows[r]);
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektdaten), Path("alt") + QStringLiteral("/Projekte/"));
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektvorlage), Path("vorlage.OB5"));
    EXPECT_EQ(f->SelectedChoice(), 1);
    EXPECT_EQ(f->ChoiceText(3), QStringLiteral("[individuell]"));
    // The folder button belongs to choice 3 alone, and choice 1 is active here.
    EXPECT_FALSE(f->BtEigeneDokumente->isEnabled());
    EXPECT_FALSE(f->CBWindowsMSize->isChecked());
    // This box is the inverse of its setting: NoOB5Direkt is true, so the box is clear.
    EXPECT_FALSE(f->CBCallDirect->isChecked());
    EXPECT_TRUE(f->CBShowResultWindow->isChecked());
    // With nothing changed there is nothing to take over, so both buttons are off and the third
    // one offers to close. The first real change enables them and turns its caption into a cancel.
    EXPECT_FALSE(f->BtOk->isEnabled());
    EXPECT_FALSE(f->BtUebernehmen->isEnabled());
    EXPECT_EQ(f->BtAbbrechen->text(), QStringLiteral("&Schliessen"));
    EXPECT_TRUE(f->MTipps->toPlainText().startsWith(QStringLiteral("Hier geben Sie die einzelnen Suchpfade")));
    Grab(f, QStringLiteral("umgebung_pfade"));
    f->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f->MTipps->toPlainText(),
              QStringLiteral("Wählen Sie hier die Vorbelegung der Druckvorlage für den Druck der einzelnen Bereiche."));
    Grab(f, QStringLiteral("umgebung_druckformulare"));
    f->PageControl1->setCurrentIndex(2);
    Grab(f, QStringLiteral("umgebung_programm"));

    // The result-window switch alone changes nothing to take over.
    Click(f->CBShowResultWindow);
    EXPECT_FALSE(f->BtOk->isEnabled());
    Click(f->CBWindowsMSize);
    EXPECT_TRUE(f->BtOk->isEnabled());
    EXPECT_TRUE(f->BtUebernehmen->isEnabled());
    EXPECT_EQ(f->BtAbbrechen->text(), QStringLiteral("&Abbrechen"));
    Click(f->BtAbbrechen);
    // The click only schedules the deletion. Without this call the instance would still exist at
    // the next check.
    Settle();
    EXPECT_EQ(EnvParameFormInstance(), nullptr);
    EXPECT_FALSE(s->MWindows);
    // The box was toggled above although it did not enable OK, so this shows that its new state
    // was dropped as well.
    EXPECT_TRUE(s->OwnResultWindow);
    EXPECT_EQ(m_rec.Count(), 0);
}

// Takes the switches over twice, first with the button that keeps the dialog open and then with
// OK. Only the second way may announce the restart.
TEST_F(TEnvParameFormTest, OkTakesTheSwitchesOverSavesAndNamesTheRestart)
{
    TOB5RegistryInfo *s = Info();
    s->MWindows = false;
    s->NoOB5Direkt = true;
    s->OwnResultWindow = true;
    TEnvParameForm *f = Open();
    // The menu opens the one dialog again.
    EXPECT_EQ(ShowEnvParameForm(), f);
    f->PageControl1->setCurrentIndex(2);
    Click(f->CBWindowsMSize);
    Click(f->CBCallDirect);
    Click(f->CBShowResultWindow);
    // Übernehmen keeps the dialog open and says nothing about a restart.
    Click(f->BtUebernehmen);
    EXPECT_EQ(EnvParameFormInstance(), f);
    EXPECT_TRUE(s->MWindows);
    EXPECT_FALSE(s->NoOB5Direkt);
    EXPECT_FALSE(s->OwnResultWindow);
    EXPECT_FALSE(f->BtOk->isEnabled());
    // Looks for the one sentence instead of expecting no messages, so other messages at this point
    // do not fail the test.
    for (const TStdMeldungRecord &r : m_rec.Records)
        EXPECT_NE(r.Meldung, QStringLiteral("Änderungen werden erst nach Programmneustart vollständig wirksam."));
    // Choice 1 was kept: no change of the storage location, no notice about it.
    EXPECT_EQ(s->UsePersonal, 1);

    // Toggles the switch back, which makes OK available again and gives the second pass a value,
    // false, that differs from the one just stored.
    Click(f->CBWindowsMSize);
    m_rec.Clear();
    Click(f->BtOk);
    Settle();
    EXPECT_EQ(EnvParameFormInstance(), nullptr);
    EXPECT_FALSE(s->MWindows);
    // Guards the calls of Last below, which need at least one record.
    ASSERT_GE(m_rec.Count(), 1);
    EXPECT_EQ(m_rec.Last().Meldung, QStringLiteral("Änderungen werden erst nach Programmneustart vollständig wirksam."));
    EXPECT_EQ(m_rec.Last().Caption, QStringLiteral("Umgebungsparameter"));
    // The switches were written to the settings file.
    s->MWindows = true;
    // The value in memory was just set to true, so a false after loading can only come from the
    // stored settings.
    s->LoadSettings();
    EXPECT_FALSE(s->MWindows);
    EXPECT_FALSE(s->OwnResultWindow);
}

// Tries two storage folders in turn. The first cannot be created and must leave mode and paths
// alone; the second must switch the mode and bring the existing project along.
TEST_F(TEnvParameFormTest, StorageFolderModeChangesOnlyWithItsFoldersCreated)
{
    TOB5RegistryInfo *s = Info();
    // A plain file where the new folder's parent should be: nothing can be created below it.
    QFile blocker(Path("blockiert"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Closing leaves an empty file. A file cannot have subfolders, so creating "blockiert/Daten"
    // fails whatever rights the user has.
    blocker.close();
    const QString oldProjects = s->ProjektPfad;
    TEnvParameForm *f = Open();

    // Choosing "[individuell]" asks for the folder at once.
    TFileDialogPresets::Push(Path("blockiert/Daten"));
    // The answer has to be queued before this click, because the click itself opens the folder
    // dialog.
    Click(f->RGItems[3]);
    ASSERT_FALSE(TFileDialogPresets::Requests.isEmpty());
    EXPECT_EQ(TFileDialogPresets::Requests.last().Title, QStringLiteral("Eigene Projekte und Daten in..."));
    EXPECT_EQ(f->ChoiceText(3), Path("blockiert/Daten"));
    // The pending value has no trailing slash, while the project folder in the settings ends with
    // one once the change is taken over, as checked further down.
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektdaten), Path("blockiert/Daten/Projekte"));
    EXPECT_TRUE(f->BtEigeneDokumente->isEnabled());
    m_rec.Clear();
    Click(f->BtUebernehmen);
    ASSERT_GE(m_rec.Count(), 1);
    // The first record is compared because further messages may follow the refusal.
    EXPECT_EQ(m_rec.Records.first().Meldung,
              QStringLiteral("Die Pfade konnten nicht erstellt werden. Stellen Sie ausreichende Berechtigung sicher "
                             "zur Erstellung von ") + Path("blockiert/Daten"));
    EXPECT_EQ(m_rec.Records.first().Caption, QStringLiteral("Pfade und Dateien - Änderung des Speicherorts"));
    EXPECT_EQ(s->UsePersonal, 1);
    EXPECT_FALSE(s->ProjektPfad.startsWith(Path("blockiert"))) << s->ProjektPfad.toStdString();
    EXPECT_NE(oldProjects, QString());
    // After the refusal the dialog returns to the stored choice, which also lets the next click on
    // the last item count as a new selection.
    EXPECT_EQ(f->SelectedChoice(), 1);

    // A folder that can be created moves the data there and switches the mode.
    QDir().mkpath(s->ProjektPfad);
    // A project in the old folder, so that the later check for Haus.OB5 proves that files are
    // carried over and not just empty folders made.
    QFile project(s->ProjektPfad + QStringLiteral("Haus.OB5"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("TPF0");
    project.close();
    EXPECT_EQ(f->ChoiceText(3), QStringLiteral("[individuell]"));
    TFileDialogPresets::Push(Path("neu/Daten"));
    Click(f->RGItems[3]);
    EXPECT_EQ(f->SelectedChoice(), 3);
    m_rec.Clear();
    Click(f->BtOk);
    Settle();
    ASSERT_GE(m_rec.Count(), 1);
    EXPECT_EQ(m_rec.Records.first().Meldung, QStringLiteral("Die Pfade wurden geändert!"));
    EXPECT_EQ(s->UsePersonal, 3);
    // cleanPath drops a trailing slash, so the stored folder may be written with or without one.
    EXPECT_EQ(QDir::cleanPath(s->UsePersonalFolder), Path("neu/Daten"));
    EXPECT_EQ(s->ProjektPfad, Path("neu/Daten/Projekte/"));
    EXPECT_TRUE(QFile::exists(Path("neu/Daten/Projekte/Haus.OB5")));
    EXPECT_TRUE(QDir(Path("neu/Daten/Regenspenden/KOSTRA")).exists());
}

// Without a folder, choice 3 has no meaning, so a cancelled folder dialog must undo the click that
// opened it, including the button and the placeholder text.
TEST_F(TEnvParameFormTest, FolderDialogCancelledSelectsTheStoredChoiceAgain)
{
    TEnvParameForm *f = Open();
    TFileDialogPresets::PushCancel();
    Click(f->RGItems[3]);
    EXPECT_EQ(f->SelectedChoice(), 1);
    EXPECT_FALSE(f->BtEigeneDokumente->isEnabled());
    EXPECT_EQ(f->ChoiceText(3), QStringLiteral("[individuell]"));
}

// Follows one row of the print form table through the template chooser and back into the settings,
// then resets the table. Three templates and a text file are laid out so that each list of the
// chooser has a known content.
TEST_F(TEnvParameFormTest, PrintFormsAreChosenWrittenBackAndReset)
{
    TOB5RegistryInfo *s = Info();
    s->DruckPfad = Path("druck") + QLatin1Char('/');
    s->DruckenEigene = s->DruckPfad + QStringLiteral("Eigene/");
    QDir().mkpath(s->DruckenEigene);
    for (const char *name : {"druck/Pumpenauslegung.obv", "druck/Pumpe-kurz.OBV", "druck/Eigene/Meine-Pumpe.obv",
                             "druck/liesmich.txt"}) {
        QFile file(Path(name));
        // Opening for writing creates the empty file, and the QFile closes it when the loop pass
        // ends.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A caption holding "=" loses it when the table is written back.
    s->Sheets.prepend(QStringLiteral("AAA=Formel a=b;Formel.obv"));
    // The descriptions of the templates, as the print dialog reads them.
    s->DBPfad = Path("system") + QLatin1Char('/');
    QDir().mkpath(s->DBPfad);
    QFile descriptions(s->DBPfad + QStringLiteral("vorlagen.dat"));
    ASSERT_TRUE(descriptions.open(QIODevice::WriteOnly));
    // The padding around the text and the line end must not show up: the chooser is expected to
    // display the bare sentence.
    descriptions.write("Pumpenauslegung.obv=  Auslegung der Pumpe mit Druckverlusten  \r\n");
    descriptions.close();
    TEnvParameForm *f = Open();
    f->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(f->LVForms->topLevelItemCount(), s->Sheets.size());
    // The line "AAA=Formel a=b;Formel.obv" was put first, so it is row 0. Its caption reads
    // "Formel ab" here and is later written back as "AAA=Formel ab;Formel.obv".
    EXPECT_EQ(f->LVForms->topLevelItem(0)->text(0), QStringLiteral("Formel ab"));
    EXPECT_FALSE(f->BtBearForm->isEnabled());
    // Column 1 holds the file name. The row pointer is kept and used again after the chooser has
    // changed the row's texts.
    const QList<QTreeWidgetItem *> pump = f->LVForms->findItems(QStringLiteral("Pumpenauslegung.obv"), Qt::MatchExactly, 1);
    ASSERT_EQ(pump.size(), 1);
    f->LVForms->setCurrentItem(pump.first());
    EXPECT_TRUE(f->BtBearForm->isEnabled());
    Click(f->BtBearForm);
    auto *chooser = f->findChild<TSelVlgFrm *>();
    ASSERT_TRUE(chooser);
    // The click returns while the chooser is still open, so it can be driven from here; the
    // settings dialog is disabled for that time.
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(chooser->eVlgBez->text(), QStringLiteral("Pumpenauslegungsergebnisse"));
    // Only templates are listed, and the current one is selected with its description.
    ASSERT_EQ(chooser->FileListBox1->count(), 2);
    EXPECT_EQ(chooser->FileListBox1->currentItem()->text(), QStringLiteral("Pumpenauslegung.obv"));
    EXPECT_EQ(chooser->VorlagenBeschr->toPlainText(), QStringLiteral("Auslegung der Pumpe mit Druckverlusten"));
    Grab(chooser, QStringLiteral("druckformular_waehlen"));
    // Row 0 is Pumpe-kurz.OBV, which sorts before Pumpenauslegung.obv. It has no entry in
    // vorlagen.dat and therefore gets the fallback text.
    chooser->FileListBox1->setCurrentRow(0);
    EXPECT_EQ(chooser->eVlgName->text(), QStringLiteral("Pumpe-kurz.OBV"));
    EXPECT_EQ(chooser->VorlagenBeschr->toPlainText(), QStringLiteral("keine weiteren Informationen"));
    Click(chooser->BtEigene);
    ASSERT_EQ(chooser->FileListBox1->count(), 1);
    chooser->FileListBox1->setCurrentRow(0);
    EXPECT_EQ(chooser->eVlgName->text(), QStringLiteral("Meine-Pumpe.obv"));
    chooser->eVlgBez->setText(QStringLiteral("Pumpe (eigene)"));
    Click(chooser->BtOk);
    Settle();
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(pump.first()->text(0), QStringLiteral("Pumpe (eigene)"));
    // An own template is stored relative to the print folder, so its name carries the "Eigene/"
    // prefix.
    EXPECT_EQ(pump.first()->text(1), QStringLiteral("Eigene/Meine-Pumpe.obv"));
    EXPECT_TRUE(f->BtOk->isEnabled());
    Click(f->BtUebernehmen);
    EXPECT_TRUE(s->Sheets.contains(QStringLiteral("AAA=Formel ab;Formel.obv")));

    // "Standard" refills the table at once, even when the dialog is then cancelled.
    s->Sheets.append(QStringLiteral("EIGEN=Eigene Liste;eigen.obv"));
    // An extra line was just appended to the settings themselves, so comparing with the defaults
    // shows that the list was replaced and not merely left as it was.
    Click(f->BtStandard);
    EXPECT_EQ(s->Sheets, TOB5RegistryInfo::DefaultSheets());
    EXPECT_EQ(f->LVForms->topLevelItemCount(), TOB5RegistryInfo::DefaultSheets().size());
    Click(f->BtAbbrechen);
    Settle();
    EXPECT_EQ(s->Sheets, TOB5RegistryInfo::DefaultSheets());
}

// A deep template folder: the chooser shows its path shortened in the middle with the whole path
// in the tip, and still fits a small laptop screen (1366 x 768).
TEST_F(TEnvParameFormTest, ChooserShortensADeepTemplateFolderAndStillFitsTheSmallScreen)
{
    TOB5RegistryInfo *s = Info();
    QString folder = Path("druck");
    // Eight nested folders, numbered 0 to 7, make a path far too long to show. The last number is
    // what the check on the end of the shortened text looks for.
    for (int i = 0; i < 8; ++i)
        folder += QStringLiteral("/Vorlagen des Ingenieurbüros für Regenwasserbewirtschaftung %1").arg(i);
    s->DruckPfad = folder + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(s->DruckPfad));
    QFile file(s->DruckPfad + QStringLiteral("Pumpenauslegung.obv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TEnvParameForm *f = Open();
    f->PageControl1->setCurrentIndex(1);
    const QList<QTreeWidgetItem *> pump = f->LVForms->findItems(QStringLiteral("Pumpenauslegung.obv"), Qt::MatchExactly, 1);
    ASSERT_EQ(pump.size(), 1);
    f->LVForms->setCurrentItem(pump.first());
    Click(f->BtBearForm);
    auto *chooser = f->findChild<TSelVlgFrm *>();
    ASSERT_TRUE(chooser);
    // Lets pending layout and resize events run, because the label is shortened to the width it
    // really gets.
    QApplication::processEvents();
    EXPECT_LE(chooser->minimumSizeHint().width(), 1366);
    EXPECT_LE(chooser->sizeHint().width(), 1366);
    EXPECT_LE(chooser->width(), 1366);
    EXPECT_EQ(chooser->LVlgPfad->toolTip(), s->DruckPfad);
    const QString shown = chooser->LVlgPfad->text();
    // U+2026 is the ellipsis that stands for the part left out; the next check makes sure that the
    // innermost folder stays readable.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Regenwasserbewirtschaftung 7/"))) << shown.toStdString();
    // A wider window shows more of the path.
    const int before = int(shown.size());
    chooser->resize(chooser->width() + 300, chooser->height());
    QApplication::processEvents();
    // Compares character counts: 300 more pixels must leave room for more of the path, so the text
    // has to be shortened anew on each resize and not once on opening.
    EXPECT_GT(chooser->LVlgPfad->text().size(), before);
    Grab(chooser, QStringLiteral("druckformular_langer_pfad"));
    Click(chooser->BtAbbruch);
    Settle();
}

// Presses OK in the chooser without selecting a file and expects the row's template to stay
// exactly as it was, whichever list is on view.
TEST_F(TEnvParameFormTest, ChooserOkWithoutAPickKeepsTheTemplateOfTheArea)
{
    TOB5RegistryInfo *s = Info();
    s->DruckPfad = Path("druck") + QLatin1Char('/');
    s->DruckenEigene = s->DruckPfad + QStringLiteral("Eigene/");
    QDir().mkpath(s->DruckenEigene);
    for (const char *name : {"druck/Pumpenauslegung.obv", "druck/Eigene/Meine-Pumpe.obv"}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // OK pressed with a folder listed but no file picked from it, for an area with an own and
    // one with a system template.
    struct TFall
    {
        const char *Vorlage;
        bool EigeneListe;
    };
    // Own template with the own list, own template with the system list, and system template with
    // the own list. In the last two, the list on view does not match the folder of the current
    // template.
    const TFall faelle[] = {
        {"Eigene/Meine-Pumpe.obv", true},
        {"Eigene/Meine-Pumpe.obv", false},
        {"Pumpenauslegung.obv", true},
    };
    TEnvParameForm *f = Open();
    f->PageControl1->setCurrentIndex(1);
    // The lookup happens once, by the original file name. The loop overwrites column 1, so a later
    // search for that name could fail, but the item itself stays valid.
    const QList<QTreeWidgetItem *> pump = f->LVForms->findItems(QStringLiteral("Pumpenauslegung.obv"), Qt::MatchExactly, 1);
    ASSERT_EQ(pump.size(), 1);
    for (const TFall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.Vorlage) + (fall.EigeneListe ? " / Eigene" : " / System"));
        // Written straight into the row, so the chooser opens with this template without any
        // earlier pick.
        pump.first()->setText(1, QString::fromLatin1(fall.Vorlage));
        f->LVForms->setCurrentItem(pump.first());
        Click(f->BtBearForm);
        auto *chooser = f->findChild<TSelVlgFrm *>();
        ASSERT_TRUE(chooser);
        if (fall.EigeneListe) {
            Click(chooser->BtEigene);
            ASSERT_EQ(chooser->FileListBox1->count(), 1);
        }
        Click(chooser->BtOk);
        // Deletes the closed chooser; otherwise findChild could return it in the next pass instead
        // of the new one.
        Settle();
        // The folder on view must not leak into the name: with the own list open,
        // "Pumpenauslegung.obv" must not become "Eigene/Pumpenauslegung.obv".
        EXPECT_EQ(pump.first()->text(1), QString::fromLatin1(fall.Vorlage));
    }
    // A file picked from the own templates is named with their folder once.
    Click(f->BtBearForm);
    // The last case left "Pumpenauslegung.obv" in the row, so the name expected at the end can
    // only come from the pick made here.
    auto *chooser = f->findChild<TSelVlgFrm *>();
    ASSERT_TRUE(chooser);
    Click(chooser->BtEigene);
    chooser->FileListBox1->setCurrentRow(0);
    Click(chooser->BtOk);
    Settle();
    EXPECT_EQ(pump.first()->text(1), QStringLiteral("Eigene/Meine-Pumpe.obv"));
}

// Simulates a start with a project folder given as a parameter. The storage choice is locked,
// switches can still be saved, and the temporary folder must stay out of the stored settings.
TEST_F(TEnvParameFormTest, TemporaryStartSettingsKeepTheStoredFoldersAndSaySo)
{
    TOB5RegistryInfo *s = Info();
    // The fixture does not save the start parameters, so they are kept here and put back at the
    // end.
    const QStringList arguments = StartupParameters()->Parameters;
    StartupParameters()->Parameters = {QStringLiteral("ombrix2009"),
                                       QStringLiteral("projektdaten=") + Path("einmalig")};
    s->ProjektPfad = Path("einmalig/");
    s->ProjectFolderFromCommandLine = true;
    s->MWindows = false;
    TEnvParameForm *f = Open();
    EXPECT_FALSE(f->RGUseEigeneDokumente->isEnabled());
    EXPECT_FALSE(f->BtEigeneDokumente->isEnabled());
    EXPECT_EQ(f->RGUseEigeneDokumente->title(), QStringLiteral("Ombrix wurde mit Parameter \"projektdaten\" gestartet"));
    // The dialog displays choice 3 with the folder of this run, while UsePersonal in the settings
    // stays 1, as checked after the takeover.
    EXPECT_EQ(f->SelectedChoice(), 3);
    EXPECT_EQ(f->ChoiceText(3), Path("einmalig/"));

    Click(f->CBWindowsMSize);
    m_rec.Clear();
    Click(f->BtUebernehmen);
    // Exactly one message is expected: the paths were skipped, and no notice about a changed
    // storage location may join it.
    ASSERT_EQ(m_rec.Count(), 1);
    EXPECT_EQ(m_rec.Last().Meldung,
              QStringLiteral("Ombrix wurde mit temporären Umgebungsparametern gestartet, Pfade wurden nicht gespeichert."));
    EXPECT_TRUE(s->MWindows);
    EXPECT_EQ(s->UsePersonal, 1);
    EXPECT_EQ(s->ProjektPfad, Path("einmalig/"));
    // The folder of this run never reaches the settings file.
    TVTRegIniFile *reg = s->RegIniFile();
    // Reads the stored value directly, because the settings object holds the temporary folder for
    // this run and could not show the difference.
    reg->SetRootKey(HKEY_CURRENT_USER);
    reg->OpenKey(TOB5RegistryInfo::SectionKey(QStringLiteral("Path")), true);
    EXPECT_FALSE(reg->ReadString(QStringLiteral("ProjektPfad")).contains(QStringLiteral("einmalig")));
    StartupParameters()->Parameters = arguments;
    s->ProjectFolderFromCommandLine = false;
}

// The log switch differs from the others in that it works on click, on the event handler and on a
// menu entry of another window, without waiting for OK.
TEST_F(TEnvParameFormTest, ExtendedLogSwitchActsAtOnceOnLogLevelAndMenu)
{
    // The event handler is shared by the whole program, so its level is kept and restored at the
    // end.
    const quint8 level = EventHandler()->LogLevel;
    QWidget mainWindow;
    auto *menu = new QAction(QStringLiteral("Ereignis&protokoll..."), &mainWindow);
    // Nothing here hands the action to the dialog, so it has to be found through its object name
    // and its window. Renaming it would break the link.
    menu->setObjectName(QStringLiteral("Ereignisprotokoll1"));
    menu->setVisible(false);
    mainWindow.show();
    EventHandler()->SetLogLevel(LOG_DEBUG);
    TEnvParameForm *f = Open();
    // Log level 0 alone is not enough: the menu entry must be there too.
    EXPECT_FALSE(f->CBProtokoll->isChecked());
    f->PageControl1->setCurrentIndex(2);
    Click(f->CBProtokoll);
    EXPECT_EQ(EventHandler()->LogLevel, LOG_DEBUG);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    // The change is already in force, so it leaves nothing to take over and OK stays disabled.
    EXPECT_FALSE(f->BtOk->isEnabled());
    Click(f->CBProtokoll);
    // Switching off sets the notice level and hides the entry again, whatever level was set before
    // the dialog opened.
    EXPECT_EQ(EventHandler()->LogLevel, LOG_NOTICE);
    EXPECT_FALSE(menu->isVisible());
    Click(f->BtAbbrechen);
    Settle();
    EventHandler()->SetLogLevel(level);
}

// Checks which menu entries are offered for a row under choice 1 and under an own folder, then
// calls the handlers for picking a folder, resetting one row and resetting the table.
TEST_F(TEnvParameFormTest, PathMenuOffersChangesOnlyForAnOwnStorageFolder)
{
    TOB5RegistryInfo *s = Info();
    TEnvParameForm *f = Open();
    struct Case { int Row; bool OwnFolder; bool Change; int Open; }; // Open -1: not asked
    auto check = [&](const Case &c) {
        f->Pfade->setCurrentItem(f->Pfade->topLevelItem(c.Row));
        // The handler bases the entries on the current row, so the row is selected first; calling
        // it directly avoids opening a real menu.
        f->PMPfadePopup();
        EXPECT_EQ(f->Durchsuchen1->isEnabled(), c.Change) << c.Row << " " << c.OwnFolder;
        EXPECT_EQ(f->Zurcksetzen1->isEnabled(), c.Change) << c.Row;
        EXPECT_EQ(f->Standardeinstellungen1->isEnabled(), c.Change) << c.Row;
        if (c.Open >= 0) {
            EXPECT_EQ(f->ffnen1->isEnabled(), c.Open == 1) << c.Row;
        }
    };
    // Choice 1: nothing may be changed; an existing folder may be opened.
    for (const Case &c : {Case{TEnvParameForm::prNiederschlag, false, false, 1},
                          Case{TEnvParameForm::prProjektvorlage, false, false, 0}})
        check(c);
    // The folder is only named and not created, which is why the rows below expect that nothing
    // can be opened. The database row stays locked even with an own folder.
    TFileDialogPresets::Push(Path("eigen"));
    Click(f->RGItems[3]);
    ASSERT_EQ(f->SelectedChoice(), 3);
    for (const Case &c : {Case{TEnvParameForm::prDatenbank, true, false, -1},
                          Case{TEnvParameForm::prDruckvorlagen, true, true, 0},
                          Case{TEnvParameForm::prProjektvorlage, true, true, 0}})
        check(c);
    // A row picked with the folder dialog, and a row reset to its default.
    f->Pfade->setCurrentItem(f->Pfade->topLevelItem(TEnvParameForm::prDruckvorlagen));
    TFileDialogPresets::Push(Path("vorlagen"));
    f->Durchsuchen1Click();
    EXPECT_EQ(TFileDialogPresets::Requests.last().Title, QStringLiteral("Druckvorlagen suchen in..."));
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prDruckvorlagen), Path("vorlagen"));
    f->Pfade->setCurrentItem(f->Pfade->topLevelItem(TEnvParameForm::prProjektdaten));
    f->Zurcksetzen1Click();
    // The default is built from the settings object, where the folder "eigen" chosen in the dialog
    // has not been taken over.
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektdaten), s->GetPersonalFolder() + QStringLiteral("Projekte/"));
    // Resets the rows together: the template becomes empty, and the print folder picked above
    // gives way to its default.
    f->Standardeinstellungen1Click();
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektvorlage), QString());
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prDruckvorlagen), s->GetPersonalFolder() + QStringLiteral("Drucken/"));
}

// The program folder can be selected and its paths are previewed, but taking it over is refused
// and the dialog goes back to the stored choice.
TEST_F(TEnvParameFormTest, ProgramFolderIsRefusedAsStorageLocation)
{
    TOB5RegistryInfo *s = Info();
    TEnvParameForm *f = Open();
    Click(f->RGItems[0]);
    // The trailing delimiter is needed for the comparisons that follow, which append "Projekte"
    // and test the start of the stored project path.
    const QString program = IncludeTrailingPathDelimiter(TShellFolders::GetApplicationDirectory());
    EXPECT_EQ(f->PfadValue(TEnvParameForm::prProjektdaten), program + QStringLiteral("Projekte"));
    m_rec.Clear();
    Click(f->BtUebernehmen);
    ASSERT_GE(m_rec.Count(), 1);
    EXPECT_EQ(m_rec.Records.first().Caption, QStringLiteral("Pfade und Dateien - Änderung des Speicherorts"));
    EXPECT_EQ(m_rec.Records.first().Meldung,
              QStringLiteral("Die Pfade dürfen nicht auf den Programminstallationspfad geändert werden!"));
    EXPECT_EQ(s->UsePersonal, 1);
    EXPECT_FALSE(s->ProjektPfad.startsWith(program)) << s->ProjektPfad.toStdString();
    EXPECT_EQ(f->SelectedChoice(), 1);
}
