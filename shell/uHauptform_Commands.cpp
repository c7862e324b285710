// Command dispatch, editor bookkeeping, menu state and the messages of the children.
#include "uHauptform.h"
#include "upparame.h"

#include "Udalmek.h"
#include "Uparame.h"
#include "uFormEditFrm.h"
#include "uKOSTRAForm.h"
#include "uRRForm.h"

#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uOBAdressClass.h"
#include "uRWFormControl.h"
#include "uShellSettings.h"
#include "uVTRPreview.h"
#include "uWindowMessages.h"
#include "Uinfowin.h"
#include "Urwform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {
// The catch blocks below report here, so a failed command ends in the event handler's log and the
// main window goes on running.
void LogException(const std::exception *E, const QString &Text)
{
    EventHandler()->HandleException(E, nullptr, 4, Text);
}

// Gives the caption for a notice without its mnemonic mark, so "&Projekt" becomes "Projekt". A
// sender that is no action marked obMenuEntry, such as a toolbar button, yields an empty string.
QString MenuCaption(QObject *Sender)
{
    auto *a = qobject_cast<QAction *>(Sender);
    if (!a || !a->property("obMenuEntry").toBool())
        return QString();
    return a->text().remove(QLatin1Char('&'));
}
} // namespace

// Runs a menu or toolbar command by the tag of its sender. Tags 10 to 99 go to the open editor as
// a script, the others are handled here or forwarded to the active command control. Exceptions are
// caught and logged, so the restoring lines at the end are reached after a failed command too.
void THauptform::MenuSelection(QObject *Sender)
{
    auto *menuEntry = qobject_cast<QAction *>(Sender);
    const bool isMenu = menuEntry && menuEntry->property("obMenuEntry").toBool();
    if (isMenu)
        m_rwFormControl1->SetActionText(menuEntry->statusTip() + QStringLiteral(" wird ausgeführt"));
    // A command can open a dialog or window that triggers another command before this one returns.
    // The outer sender is kept in a local and put back at the end, so ExecuteStdCommand works with
    // the right m_menuSender afterwards.
    QObject *previousSender = m_menuSender;
    m_menuSender = Sender;
    const int tag = TagOf(Sender);
    // The control is looked up at the moment of forwarding, because GetActiveCommandControl
    // depends on which window is in front. The number is passed separately from the sender because
    // it can differ from the sender's tag, as with 125, which runs as 105.
    auto forward = [this, Sender](int n) {
        if (RWFormControl *c = GetActiveCommandControl())
            c->ExecuteCommand(Sender, n);
    };
    try {
        // The editor understands these numbers as text: tag 15 is sent as the script "15". Without
        // an editor, 12 is the one command of the range that still runs; the rest end in a notice.
        if (tag >= 10 && tag <= 99) {
            if (m_editor)
                SendEditorCommands(m_editor, QString::number(tag));
            else if (tag == 12) {
                // Without a project the KOSTRA wizard chooses its target file itself.
                TKOSTRAFormExecParams params;
                params.ChooseTarget = true;
                ExecKOSTRAForm(this, params, {});
            }
            else
                StdMeldung()->ShowHinweis(
                    MenuCaption(Sender),
                    QStringLiteral("Bitte öffnen Sie zunächst ein neues oder bestehendes Projekt."),
                    QString(), QString(), smfOk);
        } else {
            switch (tag) {
            case 101: {
                // The selected work-step group gives the kind of the new project.
                int kind = GetSelectedGroupTag();
                if (kind <= 0)
                    kind = 1011;
                // True here means that no exception reached ExecuteStdCommand. A project window
                // that could not be created gives true as well, because OpenEditor deals with that
                // itself.
                if (ExecuteStdCommand(kind))
                    SelectGroupByTag(kind);
                break;
            }
            case 102:
            case 1021:
                ShowAssistantPage(QStringLiteral("_hl_dialog"));
                ExecuteStdCommand(tag);
                break;
            case 103: case 104: case 107: case 108: case 109: case 110: case 111: case 195:
                forward(tag);
                break;
            case 105: case 125:
                forward(105);
                break;
            case 115:
                // Preview stays preview: the window tells the two apart by the number.
                forward(115);
                break;
            case 106:
                PrinterSetup();
                break;
            case 113:
                ShowProgParameter(this);
                break;
            case 114:
                ShowEnvParameForm(this);
                break;
            case 120: case 121: case 122:
                // While the template designer exists, it takes cut, copy and paste before the
                // focused text field is considered.
                if (TFormEditFrm *designer = DruckformularDesigner())
                    designer->ExecuteClipboardCommand(tag);
                else
                    ClipboardCommand(tag);
                break;
            case 123: {
                QAction *symb = Action(QStringLiteral("Symbolleiste1"));
                // The new state is the opposite of the panel's present visibility, not of the
                // entry's check mark, so the two agree again even if they had drifted apart. Tag
                // 1123 goes the other way and sets the mark from the panel.
                const bool checked = symb && !m_symbPanel->isVisible();
                if (symb)
                    symb->setChecked(checked);
                m_symbPanel->setVisible(checked);
                break;
            }
            case 130: case 567:
                AuslegungimInternet1Click();
                break;
            case 172:
                resetProjektvorlage();
                break;
            case 135:
                OpenDruckformularDesigner(this);
                break;
            case 196:
                OpenHelp();
                break;
            case 198:
                ShowInfoForm(this);
                break;
            case 199:
                close();
                break;
            case 1011: case 1012: case 1013: case 1014: case 1015:
                if (ExecuteStdCommand(tag))
                    SelectGroupByTag(tag);
                break;
            case 1123:
                if (QAction *symb = Action(QStringLiteral("Symbolleiste1")))
                    symb->setChecked(m_symbPanel->isVisible());
                break;
            default:
                if (tag >= 201 && tag <= 219)
                    forward(tag);
                else
                    ShowNoFunctionNote();
            }
        }
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("MenuSelection"));
    }
    m_menuSender = previousSender;
    m_rwFormControl1->SetActionText(QString());
}

// Connects the main window with the system editor through function hooks. The callers know the
// editor as a plain QWidget; the casts to TAnlageBear are confined to these lambdas, and a widget
// of another class is passed over without an error.
void THauptform::InstallSystemEditor()
{
    EditorHooks.Create = [](QWidget *, const QString &FileName, int Kind) -> QWidget * {
        return CreateAnlageBear(FileName, Kind);
    };
    EditorHooks.SetProjectMode = [](QWidget *Editor, int Kind) {
        if (auto *e = dynamic_cast<TAnlageBear *>(Editor))
            e->SetProjectMode(Kind);
    };
    EditorHooks.RunEditorCommands = [](QWidget *Editor, const QString &Script) {
        if (auto *e = dynamic_cast<TAnlageBear *>(Editor))
            e->RunEditorCommands(Script);
    };
    EditorHooks.CommandControl = [](QWidget *Editor) -> RWFormControl * {
        auto *e = dynamic_cast<TAnlageBear *>(Editor);
        return e ? e->Control() : nullptr;
    };
    // A widget that is no TAnlageBear has nothing to ask about and may close, so the answer is
    // true for it.
    EditorHooks.CloseQuery = [](QWidget *Editor) {
        auto *e = dynamic_cast<TAnlageBear *>(Editor);
        return !e || e->CloseQuery();
    };
}

// Finds the control that should receive a command: first that of an active TRWForm window, then
// that of another child window in front, then that of the editor, and otherwise the main window's
// own. This is more than a query: it can bring the editor's window to the front, and it stores its
// result.
RWFormControl *THauptform::GetActiveCommandControl()
{
    RWFormControl *result = m_rwFormControl1;
    if (auto *form = dynamic_cast<TRWForm *>(QApplication::activeWindow())) {
        if (form->FormControl())
            result = form->FormControl();
    } else if (auto *child = m_mdiArea->currentSubWindow() ? dynamic_cast<TRWForm *>(m_mdiArea->currentSubWindow()->widget())
                                                          : nullptr;
               child && child != m_editor && child->FormControl()) {
        // Another child window of the main window (the template designer) is in front.
        result = child->FormControl();
    } else if (m_editor) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget()))
            m_mdiArea->setActiveSubWindow(sub);
        // Both the hook and its answer may be null; the main window's control then stays the
        // result.
        if (EditorHooks.CommandControl)
            if (RWFormControl *c = EditorHooks.CommandControl(m_editor))
                result = c;
    }
    // HandlePrintRequest uses this stored control after a print to enable command 105 again.
    m_currentCommandControl = result;
    return result;
}

// Carries out new and open, whether they come from the menu through ExecuteStdCommand or from a
// child through rqExecuteCommand. Numbers other than 101, 102, 1011 to 1015 and 1021 have no
// effect unless the designer takes them.
void THauptform::RWFormControl1Execute(QObject *Sender, int Command)
{
    // The template designer takes new and open for its templates while it is the active window.
    if (TFormEditFrm *designer = DruckformularDesigner(); designer && GetActiveCommandControl() == designer->Control) {
        // The designer gets the sender's own tag where there is one. Menu entry 101 reaches this
        // point as Command 1011 when no group is selected, but the designer still receives 101.
        // With no sender or a tag of zero or less, Command is used.
        const int tag = Sender ? TagOf(Sender) : 0;
        designer->Control->ExecuteCommand(Sender, tag > 0 ? tag : Command);
        return;
    }
    if (Command == 101 || (Command >= 1011 && Command <= 1015))
        NewProjectCommand(Command);
    else if (Command == 102 || Command == 1021)
        OpenProjectCommand(Command);
}

// Runs new or open on behalf of the current menu sender and turns an exception into false.
// Cancelling the file dialog is no failure and also returns true.
bool THauptform::ExecuteStdCommand(int Command)
{
    try {
        RWFormControl1Execute(m_menuSender, Command);
        return true;
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("StdNewOpen"));
        return false;
    }
}

// Starts a project from the template file. If a project is already open, OpenEditor does not load
// the template: 1011 to 1015 then change the kind of the open project, and 101 just brings it to
// the front.
void THauptform::NewProjectCommand(int Command)
{
    QAction *neu = Action(QStringLiteral("NeuesProjekt1"));
    m_rwFormControl1->SetActionText((neu ? neu->statusTip() : QString()) + QStringLiteral(" wird ausgeführt"));
    OpenEditor(ShellSettings()->PrjTemplate(), Command);
    m_rwFormControl1->SetActionText(QString());
}

// Asks for a file, closes the open project and opens the chosen one, in this order, so cancelling
// the file dialog leaves the open project untouched.
void THauptform::OpenProjectCommand(int Command)
{
    IShellSettings *s = ShellSettings();
    const QString start = Command == 1021 ? s->ProjektBeispiele() : s->ProjektPfad();
    QString file;
    // A set ChooseProjectFile replaces the file dialog. It must return an empty string for a
    // cancelled choice, as the dialog does.
    if (ChooseProjectFile)
        file = ChooseProjectFile(start, Command);
    else
        file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Projektdatei öffnen"), start,
            QStringLiteral("Ombrix-Projektdatei (*.OB5 *.ob5);;Ombrix-Projekt 4.0 (*.OB4 *.ob4);;"
                           "Ombrix-Projekt 3.0 (*.OBJ *.obj);;Alle Dateien (*)"));
    if (file.isEmpty())
        return;
    // Only 0 stops the opening, since it means that the old project stays open. The result -1, no
    // project was open, goes on just like 1. Without this step OpenEditor would find the old
    // editor, bring it to the front and ignore the new file.
    if (CloseEditor() == 0) {
        StdMeldung()->ShowHinweis(QStringLiteral("Projekt öffnen"),
                                  QStringLiteral("Der Öffnen-Vorgang wurde abgebrochen."), QString(),
                                  QString(), smfOk);
        return;
    }
    QAction *oeffnen = Action(QStringLiteral("Projektffnen1"));
    m_rwFormControl1->SetActionText((oeffnen ? oeffnen->statusTip() : QString()) + QStringLiteral(" wird ausgeführt"));
    OpenEditor(file, Command);
    m_rwFormControl1->SetActionText(QString());
}

// Creates the editor for a file, or reuses the one that is open. The main window works with one
// current editor, so FileName counts only when m_editor is empty; a caller who wants another file
// must call CloseEditor first.
void THauptform::OpenEditor(const QString &FileName, int Command)
{
    const bool kindCommand = Command >= 1011 && Command <= 1015;
    try {
        if (m_editor) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget()))
                m_mdiArea->setActiveSubWindow(sub);
            // The project kind is the command less 1010, so 1011 to 1015 give 1 to 5. Commands
            // outside that range leave the kind of an open project alone and create a new editor
            // with kind 1.
            if (kindCommand && EditorHooks.SetProjectMode)
                EditorHooks.SetProjectMode(m_editor, Command - 1010);
            return;
        }
        if (!EditorHooks.Create) {
            ShowNotAvailableNote(QStringLiteral("Systemeditor"));
            return;
        }
        // Counted before the editor exists and taken back below if the hook returns null. After a
        // successful creation, EditorDestroyed takes it back.
        ++m_editorCount;
        if (IsNavigationOn())
            ShowWorkSteps(true);
        QWidget *editor = EditorHooks.Create(m_mdiArea, FileName, kindCommand ? Command - 1010 : 1);
        if (!editor) {
            m_editorCount = std::max(0, m_editorCount - 1);
            return;
        }
        // This must come before InitEditorWindow, which works on m_editor and returns at once when
        // it is empty.
        SetEditor(editor);
        InitEditorWindow();
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("Initialisierung des Projekts."));
    }
}

// Puts the editor into a child window if it has none yet, and connects what its closing needs: the
// notice of its destruction and the event filter that holds back a close during a print.
void THauptform::InitEditorWindow()
{
    if (!m_editor)
        return;
    try {
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget());
        if (!sub) {
            sub = m_mdiArea->addSubWindow(m_editor);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Queued: the window tree is in the middle of destruction when the editor goes.
        connect(m_editor, &QObject::destroyed, this, [this] { EditorDestroyed(); },
                Qt::QueuedConnection);
        // Its closing waits for a print of its project (eventFilter).
        sub->installEventFilter(this);
        sub->move(0, 0);
        sub->show();
        UpdateMenuItems();
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("Initialisierung des Projekts."));
    }
}

// Changes the current editor and keeps the close entry in step with it; nullptr means that no
// project is open. It neither closes nor deletes the previous editor.
void THauptform::SetEditor(QWidget *Editor)
{
    m_editor = Editor;
    if (QAction *a = Action(QStringLiteral("Schliessen1")))
        a->setEnabled(Editor != nullptr);
}

// Closes the current project and returns -1 if none is open, 0 if it stays open because of a print
// or a refused query, and 1 if it was closed. Callers must tell -1 from 0, since only 0 means that
// a project is still there.
int THauptform::CloseEditor()
{
    if (!m_editor)
        return -1;
    // A print of the project still works in it: the preview closes, the project stays open.
    if (PrintRunning()) {
        VTRClosePreviews();
        return 0;
    }
    if (EditorHooks.CloseQuery && !EditorHooks.CloseQuery(m_editor))
        return 0;
    QWidget *editor = m_editor;
    // The reference is cleared before the window closes, so code that runs during the closing no
    // longer takes this editor for the open project. The local pointer carries it through the
    // remaining steps.
    SetEditor(nullptr);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        sub->close();
    else
        editor->close();
    // The deletion waits for the event loop, so the editor outlives the calls that are still
    // running in it. m_editorCount drops only after that, in EditorDestroyed.
    editor->deleteLater();
    return 1;
}

// Closes the project, waiting for a running print if need be. PostponeWhilePrinting calls this
// method again after 50 ms, and it tests afresh each time until the print has ended.
void THauptform::CloseEditorCommand()
{
    if (!PostponeWhilePrinting([this] { CloseEditorCommand(); }))
        CloseEditor();
}

bool THauptform::eventFilter(QObject *Watched, QEvent *Event)
{
    // The project window closed (Ctrl+F4, its close button) while a print of its project runs:
    // the print ends first and returns into the window, which closes after it.
    if (Event->type() == QEvent::Close && qobject_cast<QMdiSubWindow *>(Watched)) {
        // The window may be gone by the time the delayed call comes, so the lambda holds a
        // QPointer and tests it. The repeated close passes through this filter again and is put
        // off once more if the print is still running.
        QPointer<QWidget> window = static_cast<QWidget *>(Watched);
        if (PostponeWhilePrinting([window] {
                if (window)
                    window->close();
            })) {
            // Returning true keeps the event from the window, and ignoring it makes close() report
            // false, so CloseAllChildren stops there.
            Event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

// Runs after an editor has been destroyed. When project B replaces project A, the count goes from
// 1 to 2 as B opens and back to 1 when the queued notice for A arrives, so the work steps stay
// visible.
void THauptform::EditorDestroyed()
{
    m_editorCount = std::max(0, m_editorCount - 1);
    // The notice comes queued: when a project was opened while another was open, the old editor
    // goes after the new one came, and the main window keeps the new one.
    if (!m_editor)
        SetEditor(nullptr);
    if (!m_destroying) {
        ShowWorkSteps(m_editorCount > 0);
        UpdateMenuItems();
    }
}

void THauptform::SendEditorCommands(QWidget *Editor, const QString &Script)
{
    if (Editor && EditorHooks.RunEditorCommands)
        EditorHooks.RunEditorCommands(Editor, Script);
}

// Closes the child windows one after another and stops at the first that refuses, so the remaining
// ones stay open. Windows closed before it are not brought back.
void THauptform::CloseAllChildren()
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (!sub->close())
            break;
    }
}

void THauptform::OpenRainDataEditor(const QString &Script)
{
    if (m_editor) {
        SendEditorCommands(m_editor, Script);
        return;
    }
    // Without a project the rain data editor opens on its own: open (1022, daily values),
    // create (101, rain series), heavy-rain table (126, tables).
    const int command = Script == QLatin1String("15") ? 101 : Script == QLatin1String("16") ? 126 : 1022;
    const int page = Script == QLatin1String("15") ? 2 : Script == QLatin1String("16") ? 1 : 0;
    ExecRRForm(this, QString(), command, false, QString(), page, {});
}

void THauptform::ClipboardCommand(int Command)
{
    QWidget *w = QApplication::focusWidget();
    // The three text classes have cut, copy and paste but no common base class that declares them,
    // hence a generic lambda. 120 cuts, 121 copies, and any other number pastes. With the focus
    // elsewhere, or nowhere, nothing happens.
    auto apply = [Command](auto *edit) {
        if (Command == 120) edit->cut();
        else if (Command == 121) edit->copy();
        else edit->paste();
    };
    if (auto *e = qobject_cast<QLineEdit *>(w))
        apply(e);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        apply(e);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        apply(e);
}

void THauptform::PrinterSetup()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.exec();
}

// ------------------------------------------------------------------------------------------
// Menu state

void THauptform::EnableMainMenus()
{
    for (QMenu *m : m_mainMenus)
        m->menuAction()->setEnabled(true);
}

// Switches the direct entries of one menu together. Tags 12 and 172 are left out because they work
// without a project, which HandleCommandState also respects. A null menu is accepted.
void THauptform::EnableMenuGroup(QMenu *Menu, bool Enabled)
{
    if (!Menu)
        return;
    for (QAction *a : Menu->actions()) {
        const int tag = TagOf(a);
        if (tag == 12 || tag == 172 || a->isSeparator())
            continue;
        a->setEnabled(Enabled);
    }
}

// Copies the enabled state from toolbar buttons to the matching menu entries, never the other way,
// so a change must be made at the button to last. SPB_Save governs both save entries. A pair with
// a missing partner is skipped.
void THauptform::SyncMenuWithToolbar()
{
    auto take = [this](const QString &Menu, const QString &Button) {
        QAction *m = Action(Menu);
        QAction *b = Action(Button);
        if (m && b)
            m->setEnabled(b->isEnabled());
    };
    take(QStringLiteral("Projektspeichern1"), QStringLiteral("SPB_Save"));
    take(QStringLiteral("Projektspeichernuntern1"), QStringLiteral("SPB_Save"));
    take(QStringLiteral("Drucken1"), QStringLiteral("SPB_Print"));
    take(QStringLiteral("Anteilediagramm1"), QStringLiteral("SPB_Graph"));
    take(QStringLiteral("Verlaufsdiagramm1"), QStringLiteral("SPB_Verlauf"));
    take(QStringLiteral("Berechnungdurchfhren1"), QStringLiteral("SPB_Berechne"));
    take(QStringLiteral("SchaubilderInformationen1"), QStringLiteral("SPB_Schaubild"));
    const bool children = !m_mdiArea->subWindowList().isEmpty();
    for (const char *name : {"berlappend1", "Nebeneinander1", "AlleSchlieen1"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(children);
}

// Brings menus, toolbar and work steps up to date with the active window. The active control is
// updated first, because SyncMenuWithToolbar then copies whatever state the buttons have. Once
// destruction has begun, the call does nothing.
void THauptform::UpdateMenuItems()
{
    if (m_destroying)
        return;
    try {
        if (RWFormControl *c = GetActiveCommandControl())
            c->UpdateMainForm();
        SyncMenuWithToolbar();
        UpdateWorkStepPanel();
        if (QAction *a = Action(QStringLiteral("Schliessen1")))
            a->setEnabled(m_editor != nullptr);
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("UpdateMenuItems()"));
    }
}

// Adapts the table and clipboard entries to the widget that has the focus. A table with tag 999 is
// excluded from the row commands. For the clipboard, a selected element in the designer counts
// like a text field.
void THauptform::ControlChanged()
{
    if (m_destroying)
        return;
    QWidget *w = QApplication::focusWidget();
    auto *grid = qobject_cast<QTableWidget *>(w);
    const bool gridFocus = grid && TagOf(grid) != 999;
    for (const char *name : {"EditPanel1", "EditPanel2"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setVisible(gridFocus);
    for (const char *name : {"Eintraghinzufgen1", "Eintraglschen1"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(gridFocus);
    const TFormEditFrm *designer = DruckformularDesigner();
    const bool edit = qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) ||
                      qobject_cast<QPlainTextEdit *>(w) || (designer && designer->SelectedElement());
    for (const char *name : {"Ausschneiden1", "Kopieren1", "Einfgen1"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(edit);
}

// Tells which entries HandleCommandState must not switch: the one with tag 199, which closes the
// main window, and those directly in the four listed menus. Entries of their submenus are not
// covered, as only the menu's own actions are searched.
bool THauptform::IsMenuEntryLeftAlone(QAction *A) const
{
    if (TagOf(A) == 199)
        return true;
    for (QMenu *m : {m_parameter1, m_extras1, m_fenster1, m_hilfe1})
        if (m && m->actions().contains(A))
            return true;
    return false;
}

// Applies a command's state to the actions and widgets below the main window that carry its tag.
// Several can share one tag, so the search does not stop at the first match.
void THauptform::HandleCommandState(int Command, bool Enabled)
{
    for (QAction *a : findChildren<QAction *>()) {
        if (TagOf(a) != Command)
            continue;
        if (a->property("obMenuEntry").toBool()) {
            // The KOSTRA wizard and the template reset need no project: their entries stay
            // enabled whatever the active window offers.
            if (Command == 12 || Command == 172)
                a->setEnabled(true);
            else if (!IsMenuEntryLeftAlone(a))
                a->setEnabled(Enabled);
        } else {
            a->setEnabled(Enabled);
        }
    }
    for (QWidget *w : findChildren<QWidget *>()) {
        if (TagOf(w) != Command)
            continue;
        // Buttons and line edits follow the state both ways. Other widgets with the tag are only
        // disabled here and not enabled again, and PHelferlein is spared even that.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w))
            w->setEnabled(Enabled);
        else if (!Enabled && w->objectName() != QStringLiteral("PHelferlein"))
            w->setEnabled(false);
    }
    if (Command == 130)
        UpdateWebDesignEntry();
    // This runs after the loops, so for the paired menu entries the state of the toolbar button
    // wins over the one just set.
    if (Command != 104)
        SyncMenuWithToolbar();
}

// ------------------------------------------------------------------------------------------
// Messages of the children

bool THauptform::event(QEvent *Event)
{
    if (Event->type() == TWindowMessage::MessageEventType()) {
        auto &message = static_cast<TWindowMessage &>(*Event);
        message.Handled = true;
        if (!m_destroying)
            HandleMessage(message);
        return true;
    }
    return QMainWindow::event(Event);
}

// Carries out one message. The type behind M.Data depends on Msg and WParam and is cast without a
// check, so sender and case must agree on it. Answers go back through M.Result and M.ResultData.
void THauptform::HandleMessage(TWindowMessage &M)
{
    switch (M.Msg) {
    case OBMessage::CommandState:
        HandleCommandState(int(M.WParam), M.LParam != 0);
        break;
    case OBMessage::StatusText: {
        auto *control = static_cast<RWFormControl *>(M.Data);
        // WParam is the number of the status panel. Panels 1 to 3 take their text from the sending
        // control and become empty without one; panel 0 is just cleared.
        switch (M.WParam) {
        case 0: m_panels[0]->clear(); break;
        case 1: m_panels[1]->setText(control ? control->ActionText() : QString()); break;
        case 2: m_panels[2]->setText(control ? control->PositionText() : QString()); break;
        case 3: m_panels[3]->setText(control ? control->ModifiedText() : QString()); break;
        default: break;
        }
        break;
    }
    case OBMessage::FrameButtonState:
        for (QToolButton *b : findChildren<QToolButton *>())
            if (TagOf(b) == M.WParam && b->isCheckable())
                b->setChecked(M.LParam != 0);
        break;
    case OBMessage::PrivateRequest:
        switch (M.WParam) {
        case OBMessage::rqClientText:
        case OBMessage::rqNoOp19:
            M.Result = 0;
            break;
        case OBMessage::rqRecordError:
            EventHandler()->AddEvent(QStringLiteral("Deprecated call"),
                                     QStringLiteral("Unerwarteter Aufruf von RM_RECORDERROR: ") +
                                         (M.Data ? *static_cast<QString *>(M.Data) : QString()), 3);
            break;
        case OBMessage::rqPlannerAddress:
            if (auto *klient = static_cast<TKlient *>(M.Data)) {
                const TOB5ProgramControl *control = ProgramControl();
                const TOB5RegistryInfo *info = control ? control->RegistryInfo() : nullptr;
                if (info && info->Planer())
                    klient->SetName(info->Planer()->GetName());
            }
            break;
        case OBMessage::rqImageListBitmap:
        case OBMessage::rqToolbarBitmap:
            CopyImageToSharedBitmap(M.WParam == OBMessage::rqToolbarBitmap ? m_toolbarImages : ProgramImages(),
                                    M.LParam);
            // The sender gets a pointer to a member, not an image of its own. The next image
            // request overwrites it, so the content has to be used or copied before then.
            M.ResultData = &m_sharedBitmap;
            break;
        case OBMessage::rqNavigate:
            SelectGroupByTag(int(M.LParam));
            break;
        case OBMessage::rqActiveControl:
            ControlChanged();
            break;
        case OBMessage::rqPrint:
            if (const auto *request = static_cast<const TPrintInfoRecord *>(M.Data))
                HandlePrintRequest(*request);
            break;
        case OBMessage::rqExecuteCommand:
            // The main window itself stands as the sender, because no menu entry is involved; the
            // command comes from LParam.
            RWFormControl1Execute(this, int(M.LParam));
            break;
        case OBMessage::rqDesignerPanelShow:
        case OBMessage::rqDesignerPanelHide:
            if (QWidget *bar = findChild<QToolBar *>(QStringLiteral("VTDToolBar")))
                bar->setVisible(M.WParam == OBMessage::rqDesignerPanelShow);
            // The panel is returned for both show and hide, even if the toolbar was not found.
            M.ResultData = m_vtdPanel;
            break;
        case OBMessage::rqLabelPanelEnable:
            m_labelOptsPanel->setEnabled(M.LParam != 0);
            break;
        case OBMessage::rqFramePanelEnable:
            m_framePanel->setEnabled(M.LParam != 0);
            break;
        case OBMessage::rqReportPanelEnable:
            m_reportPropsLabel->setEnabled(M.LParam != 0);
            break;
        case OBMessage::rqDesignOnline:
            AuslegungimInternet1Click();
            break;
        case OBMessage::rqUserRequestMail:
            M.Result = SendUserRequest(M.Data ? *static_cast<QString *>(M.Data) : QString());
            break;
        case OBMessage::rqLink221:
        case OBMessage::rqLink222:
            M.Result = 1;
            break;
        default:
            break;
        }
        break;
    case OBMessage::ShowMessage:
        // Only the low 16 bits choose the message, so 0x10002 is treated like 2; higher bits are
        // ignored here.
        switch (M.WParam & 0xFFFF) {
        case OBMessage::smFehlerListe:
            if (auto *list = static_cast<TFehler *>(M.Data))
                StdMeldung()->ShowHinweisListe(list->Caption, list->Heading, *list, smfOk);
            break;
        case OBMessage::smFehlerText:
            EventHandler()->AddEvent(QStringLiteral("Deprecated call"),
                                     QStringLiteral("Unerwarteter Aufruf von nscFehlerStr: ") +
                                         (M.Data ? *static_cast<QString *>(M.Data) : QString()), 3);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Places one image of the list, at 16 by 16 pixels, in the shared bitmap. For an index outside the
// list the bitmap is emptied, so the requester does not receive the image of an earlier request.
// With nine images, 8 is the last valid index.
bool THauptform::CopyImageToSharedBitmap(const QList<QIcon> &Images, qint64 Index)
{
    if (Index < 0 || Index >= Images.size()) {
        m_sharedBitmap = QPixmap();
        return false;
    }
    m_sharedBitmap = Images[Index].pixmap(QSize(16, 16));
    return true;
}

QList<QIcon> THauptform::ProgramImages() const
{
    // Project, folder, calculation, chart, illustration, notice, warning, error, help.
    QList<QIcon> images;
    // The position in this list is the index that children send with rqImageListBitmap: 0 is the
    // file icon, 6 the warning, 8 the help button. New icons therefore belong at the end, or the
    // existing numbers shift.
    for (QStyle::StandardPixmap p : {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_MediaPlay,
                                     QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
                                     QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                     QStyle::SP_MessageBoxCritical, QStyle::SP_DialogHelpButton})
        images.append(style()->standardIcon(p));
    return images;
}
