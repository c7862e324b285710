// The system editor's project file and rain data: save, save as, open, the project template, and
// binding, opening, editing and showing the project's rain data file.
#include "Udalmek.h"

#include "Utanlage.h"
#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uKOSTRAForm.h"
#include "uMainRoutines.h"
#include "uNiederschlagsdatenDatei.h"
#include "uOB5Cls.h"
#include "uRDatenAuswahl.h"
#include "uRRForm.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// Counts a loop that lets window messages run, so the window is not closed under it.
class TRunScope
{
public:
    // The count goes up here and down in the destructor, so an early return or an exception still
    // leaves it balanced. The editor pointer is borrowed and has to outlive the scope.
    explicit TRunScope(TAnlageBear *Editor) : m_editor(Editor) { m_editor->BeginRun(); }
    ~TRunScope() { m_editor->EndRun(); }

private:
    TAnlageBear *m_editor;
};

// The last save was cancelled by the user (the template question or the file dialog). Saves run
// one at a time in the window thread; the template command reads it right after its own save.
bool g_saveCancelled = false;
} // namespace

// ------------------------------------------------------------------------------------------
// Project file

bool TAnlageBear::SaveProjekt()
{
    // The flag describes the latest save alone, so it is cleared before any decision. The way
    // through SaveProjektAs sets it again when the file dialog is dismissed.
    g_saveCancelled = false;
    TOB5RegistryInfo *s = ProgramSettings();
    // Missing settings are passed on as empty strings, so the decision then rests on the project's
    // own name without a known template or examples folder.
    switch (DecideSave(m_projekt->FileName, s ? s->PrjTemplate : QString(),
                       s ? s->ProjektBeispiele : QString())) {
    case TSaveDecision::SaveAs:
        return SaveProjektAs();
    case TSaveDecision::AskTemplate: {
        // Yes writes over the template file, No leads on to a new name. Any other answer counts as
        // a cancel: nothing is written and the flag tells BtSetAsVorlageClick to stay silent.
        const int answer = StdMeldung()->ShowBestaetigung(
            QString(),
            QStringLiteral("Dieses Projekt wird beim Erstellen neuer Projekte als Vorlage verwendet.") +
                QLatin1Char(' ') + QStringLiteral("Sollen die Daten überschrieben werden?"),
            QString(), QString(), smfJaNeinAbbrechen);
        if (answer == mrYes)
            return WriteProjekt(m_projekt->FileName);
        if (answer == mrNo)
            return SaveProjektAs();
        g_saveCancelled = true;
        return false;
    }
    case TSaveDecision::Write:
        break;
    }
    return WriteProjekt(m_projekt->FileName);
}

// Asks for a name and hands it to WriteProjekt. The project's own name is left alone here, so a
// dismissed dialog changes nothing but the cancel flag.
bool TAnlageBear::SaveProjektAs()
{
    TOB5RegistryInfo *s = ProgramSettings();
    DlgSave->FileName = QFileInfo(m_projekt->FileName).fileName();
    DlgSave->SetInitialDir(s ? s->ProjektPfad : QString());
    DlgSave->Title = QStringLiteral("Projekt speichern unter...");
    DlgSave->Filter = QStringLiteral("Ombrix - Projektdatei|*.OB5|Alle Dateien|*.*");
    DlgSave->FilterIndex = 1;
    DlgSave->DefaultExt = QStringLiteral("OB5");
    DlgSave->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing;
    // Cleared here as well, because a direct call does not pass through SaveProjekt.
    g_saveCancelled = false;
    if (!DlgSave->Execute()) {
        g_saveCancelled = true;
        return false;
    }
    return WriteProjekt(DlgSave->GetFileName());
}

// Both ways of saving end here. The result is true when the project reported a complete write;
// problems are collected during the work and shown once at the end.
bool TAnlageBear::WriteProjekt(const QString &FileName)
{
    bool result = false;
    ClearFehler();
    // Set by hand and reset after ShowFehler, so the state still holds while messages are on
    // screen. A return added in between would leave the editor in the saving state.
    m_state.Set(asSaving);
    try {
        // The type of the selected design travels with the design (infiltration page).
        StoreAllPages();
        FFormControl->SetActionText(QStringLiteral("Speichern wird ausgeführt..."));
        const QString previous = m_projekt->FileName;
        if (!m_projekt->SaveProjektAs(FileName)) {
            // A name that could not be written must not become the name the next save uses.
            m_projekt->FileName = previous;
        } else {
            // The modified mark, the current file and the caption follow a successful write only,
            // so after a failed one the project still counts as changed.
            TRWForm::SetModified(false);
            result = true;
            m_currentFile = m_projekt->FileName;
            UpdateCaption();
        }
    } catch (const std::exception &e) {
        // The doubled backslash puts the two characters backslash and n into the text, not a line
        // break. Keep that form when adding lines to the message.
        AddFehler(QStringLiteral("Projekt konnte nicht fehlerfrei gespeichert werden") + QStringLiteral("\\n") +
                      QStringLiteral("nicht gespeichert") + QStringLiteral("\\n") +
                      QStringLiteral("Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit "
                                     "der Hotline in Verbindung (siehe auch Menüpunkt \"Hilfe\").") +
                      QStringLiteral("\\n>> ") + QString::fromLocal8Bit(e.what()),
                  3);
        // The result can already be true at this point, for example when UpdateCaption throws
        // after the write, so it is taken back.
        result = false;
    }
    FFormControl->SetActionText(QString());
    ShowFehler(QStringLiteral("Projekt speichern unter..."));
    m_state.Set(asSaving, false);
    return result;
}

void TAnlageBear::OpenProjekt(const QString &FileName, bool ShowErrors)
{
    // The state covers the whole method, including the nested rain data load and the mode change.
    // TFlaechenPage::ShowFilterEfficiency, for one, does nothing while it is set.
    TStateGuard loading(m_state, asLoading);
    FFormControl->SetActionText(QStringLiteral("Öffnen wird ausgeführt..."));
    // A blank name ends quietly; a name without a file on disk adds an error.
    if (FileName.trimmed().isEmpty() || !QFileInfo::exists(FileName)) {
        if (!FileName.trimmed().isEmpty())
            AddFehler(QStringLiteral("Datei \"%1\" nicht gefunden.").arg(FileName), 3);
    } else {
        QString problems;
        if (m_projekt->LoadProjekt(FileName, problems)) {
            m_currentFile = m_projekt->FileName;
            // The project has to be loaded first, since it supplies the rain file name. The result
            // is not checked: a project without rain data, or with an unreadable rain file, still
            // opens, and errors of the load join the list.
            LoadRainData(m_projekt->Regenfilename);
            const int kind = KindOfStoredProject(m_projekt->LastOpenedItem);
            // Clamped to fit the one-byte field. A stored kind of 2 gives m_kind 2 here and the
            // navigation command 1012 below.
            m_kind = quint8(std::clamp(kind, 0, 255));
            if (m_created)
                SetProjectMode(m_kind);
            MainWindowChannel()->Send(OBMessage::PrivateRequest, OBMessage::rqNavigate, kind + 1010);
            // Cleared last, so that whatever the rain data load and the mode change marked does
            // not make a freshly opened project look edited.
            TRWForm::SetModified(false);
        } else if (!problems.isEmpty()) {
            // A text supplied by LoadProjekt takes precedence; the general message below is for a
            // load that failed without giving a reason.
            AddFehler(problems, 3, true, QStringLiteral("Bitte püfen Sie die geöffneten Daten auf fehlende Werte."),
                      QStringLiteral("Die Daten wurden nur unvollständig geladen."));
        } else {
            AddFehler(QStringLiteral("Beim Öffnen des Projekts ist ein Problem aufgetreten."), 3, true,
                      QStringLiteral("Die Daten wurden nur unvollständig geladen.") + QLatin1Char(' ') +
                          QStringLiteral("Senden Sie einen Problembericht"),
                      QStringLiteral("Bitte püfen Sie die geöffneten Daten auf fehlende Werte.") + QLatin1Char(' ') +
                          QStringLiteral("Die Datei [%1] ist möglicherweise keine gültige Ombrix-Datei.")
                              .arg(m_projekt->FileName));
        }
    }
    // With ShowErrors off the messages stay in the list, where the caller can show them later.
    if (ShowErrors)
        ShowFehler(QString());
    FFormControl->SetActionText(QString());
}

void TAnlageBear::BtSetAsVorlageClick()
{
    // Only a project that was just written becomes the template: a save the user cancelled marks
    // nothing and says nothing, a failed one leaves the old template too.
    const bool saved = SaveProjekt();
    if (!saved && g_saveCancelled)
        return;
    TOB5RegistryInfo *s = ProgramSettings();
    if (saved && s && !m_projekt->FileName.isEmpty() && QFileInfo::exists(m_projekt->FileName)) {
        // The absolute path keeps the entry independent of the current directory.
        s->PrjTemplate = QFileInfo(m_projekt->FileName).absoluteFilePath();
        s->SaveSettings();
        StdMeldung()->ShowHinweis(QString(), QStringLiteral("Projektdatei %1 wurde als Vorlage vermerkt.").arg(s->PrjTemplate),
                                  QString(),
                                  QStringLiteral("Dieses Projekt wird beim Erstellen neuer Projekte als Vorlage verwendet."),
                                  smfOk);
    } else {
        StdMeldung()->ShowHinweis(QString(), QStringLiteral("Projektdatei konnte nicht als Vorlage vermerkt werden."),
                                  QString(), QString(), smfOk);
    }
}

void TAnlageBear::BtDelVorlageClick()
{
    TOB5RegistryInfo *s = ProgramSettings();
    if (!s || s->PrjTemplate.isEmpty())
        return;
    // Clears just the settings entry; the project file itself stays on disk. Without an entry the
    // method has already returned without a message.
    s->PrjTemplate.clear();
    s->SaveSettings();
    StdMeldung()->ShowHinweis(QString(), QStringLiteral("Projektvorlage zurückgesetzt."), QString(),
                              QStringLiteral("Die Projektdatei wird nicht mehr als Vorlage für neu zu erstellende "
                                             "Projekte verwendet."),
                              smfOk);
}

// ------------------------------------------------------------------------------------------
// Rain data

bool TAnlageBear::LoadRainData(const QString &FileName)
{
    // A blank name is no error: the method returns false with the shown data and lists unchanged.
    if (FileName.trimmed().isEmpty())
        return false;
    // Needed because processEvents below lets a close request through in the middle of the load.
    TRunScope run(this);
    try {
        QString name = FileName;
        TOB5RegistryInfo *s = ProgramSettings();
        // The converted file replaces the given one only when the status is 0 and a name came
        // back; otherwise loading goes on with the file as it was passed in.
        const TNiederschlagsdatenDatei converted(FileName, s ? s->RegenspendenTemp : QDir::tempPath());
        if (converted.Status == 0 && !converted.FileName.isEmpty())
            name = converted.FileName;
        // Both lists are emptied before the read, so a failed load does not leave the names of the
        // previous file on offer.
        RRTABS->clear();
        SNTS->clear();
        ShowWaitForm(QString(), QStringLiteral("Niederschlagsdaten öffnen..."), -1);
        QApplication::processEvents();
        m_projekt->Regenfilename = name;
        TRainTabControl *rain = m_projekt->RainTabControl();
        // ReadRainInfo takes no file name, so the control has to be given the name before the
        // read.
        rain->SetFileName(name);
        const bool read = rain->ReadRainInfo();
        CloseWaitForm();
        // A failed read adds no error text of its own; OpenRainDataDialog fills in a general
        // message when the list is still empty.
        if (!read) {
            ShowRainDataInfo(false);
            return false;
        }
        ResetSpeicherVergleichsliste(true);
        // The statistics run first, as the argument. If another statistics run is already active
        // they return false, and the fields are shown as for missing data.
        ShowRainDataInfo(UpdateRainStatistics());
        ShowRainLists();
        CheckRainDataSelections();
        return true;
    } catch (const std::exception &e) {
        // The exception may have skipped the call above, so the wait window is closed here too.
        // The error is then both logged and put in the list, which the caller shows.
        CloseWaitForm();
        EventHandler()->HandleException(&e, nullptr, 4,
                                        QStringLiteral("TAnlageBear.LoadRainData(") + FileName + QLatin1Char(')'));
        AddFehler(QString::fromLocal8Bit(e.what()), 3);
        return false;
    }
}

// The two lists have different sources: SNTS is read from the file by the table reader, RRTABS
// comes from the rain control. ImportHeavyRainTable later takes its table names from SNTS.
void TAnlageBear::ShowRainLists()
{
    TRainTabControl *rain = m_projekt->RainTabControl();
    QStringList tables;
    TKOSTABReader reader;
    reader.GetTablesFromRainFile(rain->FileName, tables);
    SNTS->clear();
    SNTS->addItems(tables);
    QStringList series;
    rain->GetRTNListNames(series);
    RRTABS->clear();
    RRTABS->addItems(series);
}

bool TAnlageBear::OpenRainDataDialog()
{
    // Takes the focus out of an input field, so that the field finishes its edit before the dialog
    // opens.
    if (QWidget *page = TabbedNotebook1->currentWidget())
        page->setFocus();
    ClearFehler();
    TRainTabControl *rain = m_projekt->RainTabControl();
    // Kind 1 gives filter 1, kinds 2 and 6 give filter 2, and the rest, such as 0 or 4, give
    // filter 3.
    const int filter = m_kind == 1 ? 1 : (m_kind == 2 || m_kind == 6) ? 2 : 3;
    PrepareRainDataOpenDialog(rain->FileName, QFileInfo(rain->FileName).fileName(), filter, *DlgOpen);
    bool ok = false;
    if (DlgOpen->Execute()) {
        const QString chosen = DlgOpen->GetFileName();
        ok = LoadRainData(chosen);
        if (ok)
            OnModify();
        // LoadRainData can fail without a message, so this general one is added when the list is
        // empty. A cancelled dialog does not get here.
        if (!ok && Fehler().IsEmpty())
            AddFehler(QStringLiteral("Es ist ein Problem aufgetreten, zu dem es keine weiteren Informationen gibt."), 3,
                      true, QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!"), chosen);
    }
    ShowFehler(QStringLiteral("Niederschlagsdaten öffnen..."));
    return ok;
}

void TAnlageBear::OpenRainEditor(int Page, bool NewFile, const QString &Name)
{
    if (QWidget *page = TabbedNotebook1->currentWidget())
        page->setFocus();
    // The rain editor reports back through this callback with itself as sender. A sender of
    // another type is ignored.
    auto callback = [this](TRWForm *Sender, void *, void *, qint32, bool &) {
        if (auto *form = dynamic_cast<TRRForm *>(Sender))
            RainEditorClosed(form->RainTabControl());
    };
    if (NewFile) {
        // A new file starts with an empty name and without a look at the project's current rain
        // data; the callback brings the result into the project.
        ExecRRForm(this, QString(), 101, true, QString(), Page, callback);
        return;
    }
    TRainTabControl *rain = m_projekt->RainTabControl();
    if (!rain->FileName.isEmpty() && QFileInfo::exists(rain->FileName)) {
        // A write-protected file is no obstacle: after the hint the editor opens all the same, so
        // the data can still be viewed.
        if (!QFileInfo(rain->FileName).isWritable())
            StdMeldung()->ShowHinweis(QString(),
                                      QStringLiteral("Die Niederschlagsdaten sind schreibgeschützt. Wenn "
                                                     "Datenänderungen vorgenommen werden, können diese nicht "
                                                     "gespeichert werden."),
                                      QString(), QString(), smfOk);
        ExecRRForm(this, rain->FileName, 102, true, Name, Page, callback);
        return;
    }
    if (StdMeldung()->ShowFrage(QString(), QStringLiteral("Es wurden noch keine Niederschlagsdaten geöffnet. Jetzt öffnen?"),
                                QString(), QString(), smfJaNein) != mrYes)
        return;
    OpenRainDataDialog();
    // Checked again because the user may have cancelled the dialog or the load may have failed.
    // The pointer still serves, since LoadRainData renames the same control.
    if (!rain->FileName.isEmpty() && QFileInfo::exists(rain->FileName))
        ExecRRForm(this, rain->FileName, 102, true, Name, Page, callback);
    else
        StdMeldung()->ShowHinweis(QString(), QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."), QString(),
                                  QString(), smfOk);
}

// The editor form works on a control of its own. Its file name is all that is taken over; the
// contents are read again from disk.
void TAnlageBear::RainEditorClosed(TRainTabControl *Control)
{
    OnModify();
    m_rainDataChanged = true;
    ShowRainDataInfo(m_rainDataLoaded);
    TRainTabControl *rain = m_projekt->RainTabControl();
    // The comparison ignores case, so a name that differs in upper and lower case alone counts as
    // the same file.
    if (Control && Control->FileName.compare(rain->FileName, Qt::CaseInsensitive) != 0) {
        rain->SetFileName(Control->FileName);
        rain->ReadRainInfo();
    }
    m_projekt->Regenfilename = rain->FileName;
    // Loaded again even when the name is unchanged, because the contents may have been edited.
    if (LoadRainData(rain->FileName)) {
        if (!UpdateRainStatistics())
            ShowFehler(QStringLiteral("Niederschlagsberechnung"));
    } else {
        ShowFehler(QString());
    }
}

void TAnlageBear::BtRRComfortSelectClick()
{
    ExecSelectNDataBear(this, m_projekt->RainTabControl(), [this](TRWForm *Sender, void *, void *, qint32, bool &) {
        auto *form = dynamic_cast<TSelectNDataBearForm *>(Sender);
        if (!form)
            return;
        // Hidden first, so the selection form does not stand in the way of the dialog that opens
        // next.
        form->hide();
        // The choice of the design rain follows only when a file was really loaded.
        if (form->RBLoad && form->RBLoad->isChecked()) {
            if (OpenRainDataDialog())
                BtRRWahlClick(false);
        } else if (form->RBSNT && form->RBSNT->isChecked()) {
            TOB5RegistryInfo *s = ProgramSettings();
            // The temporary file serves for its unique name and is removed at once. A base name of
            // RN7A1 gives the target RN7A1.RN7 in the rain data folder.
            const QString temp = ShellFolders()->CreateTempFileName(QStringLiteral("RN7"));
            QFile::remove(temp);
            // The configured folder is joined without a separator, so the setting has to end with
            // one; the fallback adds its own.
            const QString target =
                (s ? s->Regenspenden : QDir::tempPath() + QLatin1Char('/')) + QFileInfo(temp).completeBaseName() +
                QStringLiteral(".RN7");
            TKOSTRAFormExecParams params;
            params.TableName = QStringLiteral("-");
            params.RainFileName = target;
            params.Bezeichnung = QStringLiteral("-");
            // The target is captured by value, as the callback may run after this method has
            // returned.
            ExecKOSTRAForm(this, params, [this, target](TRWForm *, void *, void *, qint32, bool &) {
                LoadRainData(target);
                OnModify();
            });
        } else if (form->RBExisting && form->RBExisting->isChecked()) {
            // The rain data already open: on to the choice of the design rain.
            BtRRWahlClick(false);
        }
    });
}

void TAnlageBear::ImportHeavyRainTable()
{
    if (QWidget *page = TabbedNotebook1->currentWidget())
        page->setFocus();
    TKOSTRAFormExecParams params;
    QStringList names;
    for (int i = 0; i < SNTS->count(); ++i)
        names.append(SNTS->item(i)->text());
    params.TableNames = names;
    // An existing rain file takes the new table. Without one the form is told to ask for a target.
    TRainTabControl *rain = m_projekt->RainTabControl();
    if (!rain->FileName.isEmpty() && QFileInfo::exists(rain->FileName))
        params.RainFileName = rain->FileName;
    else
        params.ChooseTarget = true;
    ExecKOSTRAForm(this, params, [this](TRWForm *Sender, void *, void *, qint32, bool &) {
        auto *form = dynamic_cast<TKOSTRAForm *>(Sender);
        // An empty result means that no table was created. That case and a failed load both end in
        // ShowFehler.
        const QString file = form ? form->ResultFile() : QString();
        if (!file.isEmpty() && LoadRainData(file)) {
            OnModify();
            StdMeldung()->ShowHinweis(QStringLiteral("Starkniederschlagstabelle"),
                                      QStringLiteral("Die Tabelle wurde angelegt und steht nun zur Verfügung."),
                                      QString(), QString(), smfOk);
        } else {
            ShowFehler(QString());
        }
    });
}

void TAnlageBear::ShowRainDataInfo(bool Loaded)
{
    // Remembered because RainEditorClosed shows the fields again with the last state before it
    // reloads.
    m_rainDataLoaded = Loaded;
    FFormControl->SetCommandEnabled(109, true);
    ENPOrt->setEnabled(Loaded);
    TRainTabControl *rain = m_projekt->RainTabControl();
    if (Loaded) {
        Raintabtitle->setText(rain->Bezeichnung);
        ENPOrtsname->setText(rain->Ort);
        ENPOrt->setText(FloatToStrFixed(rain->RTN, 1));
        // A series shorter than a year gives no annual figures: the day count shows 0 as the
        // rain statistics do.
        const int days = rain->GetDayCount();
        // A series of 364 days shows 0, one of 365 days shows 365. UpdateRainStatistics uses the
        // same limit, and both places have to agree.
        LNTage->setText(QString::number(days < 365 ? 0 : days));
    } else {
        Raintabtitle->clear();
        ENPOrtsname->clear();
        ENPOrt->clear();
        LNTage->clear();
        NSum->setText(QStringLiteral("0 mm"));
    }
    SpeicherRainDataShown(Loaded);
    MainWindowChannel()->Send(OBMessage::PrivateRequest, OBMessage::rqActiveControl, 0);
}

bool TAnlageBear::UpdateRainStatistics()
{
    // A second call during a running calculation is turned away; the false result makes
    // LoadRainData show the fields as empty.
    if (m_state.Test(asRainStatistics)) {
        CheckBusy(true);
        return false;
    }
    TStateGuard statistics(m_state, asRainStatistics);
    BeginUpdate();
    TRainTabControl *rain = m_projekt->RainTabControl();
    rain->UpdateStatistics(nullptr);
    int days = 0;
    double sum = 0;
    rain->GetStatistics(days, sum);
    // Below 365 days both fields show 0. From 365 days on the average appears without decimals, so
    // 812.4 reads as 812 mm.
    if (rain->GetDayCount() < 365) {
        NSum->setText(QStringLiteral("0"));
        LNTage->setText(QStringLiteral("0"));
    } else {
        NSum->setText(FloatToStrFixed(rain->Avg, 0) + QStringLiteral(" mm"));
        LNTage->setText(QString::number(rain->GetDayCount()));
    }
    EndUpdate();
    return true;
}
