/*
 * Shows open, save and message dialogs through Qt behind a component-like interface. Both Execute
 * methods go to Run, which logs the request, then takes a queued preset answer or shows a file
 * dialog. Either way TakeResult stores files and filter in the component. The preset queue and the
 * request log are shared by all dialogs in the process, so they should be cleared between
 * independent uses. The message form stands apart from this and only reports that it was closed.
 */
#include "uVTWinDialogs.h"

#include "uEventClasses.h"
#include "uPathCase.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Grows by one entry with each Run, answered or not, until Clear() empties it.
QList<TFileDialogRequest> TFileDialogPresets::Requests;

namespace {

// A local static is built on first use, so answers can be queued even during the start-up of other
// static objects. Answers leave in the order they were pushed.
QList<TFileDialogPresets::TAnswer> &Answers()
{
    static QList<TFileDialogPresets::TAnswer> answers;
    return answers;
}

// The file dialog itself: it asks OnCanClose before it lets a choice go.
class TVTFileDialogWindow : public QFileDialog
{
public:
    // The owner is only referred to, not owned, and must outlive the window; Run guarantees this
    // by keeping the window on its stack.
    TVTFileDialogWindow(QWidget *Parent, TVTOpenDialog *Owner) : QFileDialog(Parent), m_owner(Owner) {}

    void accept() override
    {
        if (m_owner->OnCanClose) {
            // The handler finds the first chosen file in FileName for the length of the call. The
            // old value returns afterwards even if closing is allowed, since the choice becomes
            // final only in TakeResult.
            const QStringList chosen = selectedFiles();
            const QString before = m_owner->FileName;
            m_owner->FileName = chosen.value(0);
            bool canClose = true;
            m_owner->OnCanClose(m_owner, canClose);
            m_owner->FileName = before;
            if (!canClose)
                return;
        }
        // The dialog's own checks, such as the overwrite question, come after the handler and can
        // still keep it open.
        QFileDialog::accept();
    }

private:
    TVTOpenDialog *m_owner;
};

// Centred horizontally, at one third of the free height, on the monitor of the active window.
void PlaceDialog(QWidget *Dialog)
{
    QScreen *screen = nullptr;
    if (QWidget *active = QApplication::activeWindow())
        screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // On a free area of 1920 x 1040, a dialog of 620 x 440 goes to x = 650 and y = 200. Adding
    // left and top keeps it on the right monitor when the area doesn't start at zero.
    const QRect area = screen->availableGeometry();
    const QSize size = Dialog->frameGeometry().size();
    Dialog->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 3);
}

QString ApplicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

void TFileDialogPresets::Push(const QStringList &Files, int FilterIndex)
{
    Answers().append({Files, FilterIndex});
}

// An answer without files is what Run takes for a cancelled dialog.
void TFileDialogPresets::PushCancel() { Answers().append(TAnswer()); }

void TFileDialogPresets::Clear()
{
    Answers().clear();
    Requests.clear();
}

bool TFileDialogPresets::HasAnswer() { return !Answers().isEmpty(); }

// Requires a queued answer: taking from an empty list is not allowed, so ask HasAnswer() first, as
// Run does.
TFileDialogPresets::TAnswer TFileDialogPresets::Take() { return Answers().takeFirst(); }

// Removes one trailing separator: "C:\Data\" becomes "C:\Data", while "D:\" and "/" stay whole.
void TVTOpenDialog::SetInitialDir(const QString &Folder)
{
    QString f = Folder;
    const auto endsInSeparator = [](const QString &s) {
        return s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/'));
    };
    // A drive root ("D:\") and the file system root keep their separator.
    const bool root = f.size() == 1 || (f.size() == 3 && f[1] == QLatin1Char(':'));
    if (endsInSeparator(f) && !root)
        f.chop(1);
    m_initialDir = f;
}

// Turns each letter into a set of both cases, so "*.txt" becomes "*.[tT][xX][tT]" and matches on
// case-sensitive file systems too. "*.*" becomes "*", because it should also match names without a
// dot.
QString TVTOpenDialog::CaseInsensitiveMask(const QString &Mask)
{
    QString mask = Mask.trimmed();
    if (mask == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString result;
    for (const QChar c : mask) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper)
            result += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

QStringList TVTOpenDialog::FilterDescriptions(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList result;
    // The filter alternates description and masks: "Text|*.txt|All|*.*" gives "Text" and "All". A
    // last part without a partner is dropped, so an empty filter gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}

QStringList TVTOpenDialog::NameFilters(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList result;
    // Walks the same pairs as FilterDescriptions, so position i means the same filter in both
    // lists.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString &m : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            masks << CaseInsensitiveMask(m);
        // The description is shown as written; the patterns follow in the last brackets.
        result << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

void TVTOpenDialog::TakeResult(const QStringList &Chosen, int ChosenFilter)
{
    Files = Chosen;
    FileName = Files.value(0);
    // Zero or less means the filter is unknown, and the previous index stays.
    if (ChosenFilter > 0)
        FilterIndex = ChosenFilter;
    const QString suffix = QFileInfo(FileName).suffix();
    if (!DefaultExt.isEmpty() && suffix.compare(DefaultExt, Qt::CaseInsensitive) != 0)
        Options |= ofExtensionDifferent;
    else
        Options &= ~TOpenOptions(ofExtensionDifferent);
}

bool TVTOpenDialog::Run(bool Save)
{
    // Cleared at once, so a cancelled run leaves no files, while FileName and FilterIndex keep
    // their values.
    Files.clear();
    TFileDialogPresets::Requests.append(
        {Save, Title, Filter, FilterIndex, m_initialDir, FileName, DefaultExt, Options});
    // A preset answer replaces the window entirely; none of the event handlers run.
    if (TFileDialogPresets::HasAnswer()) {
        const TFileDialogPresets::TAnswer answer = TFileDialogPresets::Take();
        if (answer.Files.isEmpty())
            return false;
        TakeResult(answer.Files, answer.FilterIndex);
        return true;
    }

    TVTFileDialogWindow dialog(QApplication::activeWindow(), this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides the bracketed patterns, which are hard to read after CaseInsensitiveMask.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (Options & ofAllowMultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (Options & ofFileMustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option has the opposite sense, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    if (Options & ofForceShowHidden)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    QString folder = m_initialDir.isEmpty() ? QDir::currentPath() : m_initialDir;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    dialog.setDirectory(ResolvePathCase(folder));
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; outside the list, the dialog keeps its own selection.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    QString ext = DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (!FileName.isEmpty()) {
        QString name = FileName;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        dialog.selectFile(name);
    }
    // Stays 0 until the user switches filters. The handlers are connected after the set-up above,
    // so its changes raise no events.
    int chosenFilter = 0;
    QObject::connect(&dialog, &QFileDialog::directoryEntered, this, [this] {
        if (OnFolderChange)
            OnFolderChange(this);
    });
    QObject::connect(&dialog, &QFileDialog::currentChanged, this, [this] {
        if (OnSelectionChange)
            OnSelectionChange(this);
    });
    QObject::connect(&dialog, &QFileDialog::filterSelected, this,
                     [this, &chosenFilter, filters](const QString &f) {
                         chosenFilter = int(filters.indexOf(f)) + 1;
                         if (OnTypeChange)
                             OnTypeChange(this);
                     });
    dialog.adjustSize();
    PlaceDialog(&dialog);
    // exec() blocks, so the call is queued and runs once the dialog's event loop is active.
    if (OnShow)
        QMetaObject::invokeMethod(this, [this] { OnShow(this); }, Qt::QueuedConnection);
    // The window may be destroyed while the dialog runs; the guarded pointer then becomes null.
    QPointer<QWidget> active = QApplication::activeWindow();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Runs after cancelling too, and before the results are stored.
    if (OnClose)
        OnClose(this);
    if (active)
        active->activateWindow();
    if (!accepted)
        return false;
    // A filter that isn't found gives -1 + 1 = 0, which leaves FilterIndex unchanged.
    const int selected = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    TakeResult(dialog.selectedFiles(), chosenFilter > 0 ? chosenFilter : selected);
    return !Files.isEmpty();
}

bool TVTOpenDialog::Execute() { return Run(false); }

bool TVTSaveDialog::Execute() { return Run(true); }

// Lays out caption, text and button as blocks between lines of dashes, with Windows line ends.
QString MessageFormClipboardText(const QString &Caption, const QString &Text)
{
    const QString dashes = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
    return dashes + Caption + QStringLiteral("\r\n") + dashes + Text + QStringLiteral("\r\n") +
           dashes + QStringLiteral("OK   ") + QStringLiteral("\r\n") + dashes;
}

namespace {
class TMessageForm : public QDialog
{
public:
    TMessageForm(QWidget *Parent, const QString &Text) : QDialog(Parent), m_text(Text)
    {
        setWindowTitle(ApplicationTitle());
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(Text, this);
        label->setObjectName(QStringLiteral("Message"));
        label->setWordWrap(true);
        // Limits the label to half the screen, so long text wraps: 960 pixels on a width of 1920.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            label->setMaximumWidth(screen->availableGeometry().width() / 2);
        layout->addWidget(label);
        auto *row = new QHBoxLayout;
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OK"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
        row->addStretch();
        row->addWidget(ok);
        row->addStretch();
        layout->addLayout(row);
    }

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        // The copy shortcut puts the whole message on the clipboard and is not passed on to the
        // dialog.
        if (Event->matches(QKeySequence::Copy)) {
            QApplication::beep();
            QApplication::clipboard()->setText(MessageFormClipboardText(windowTitle(), m_text));
            return;
        }
        QDialog::keyPressEvent(Event);
    }
    // OK is also the cancel button.
    void reject() override { done(mrOk); }

private:
    QString m_text;
};
} // namespace

// Blocks until the form is closed. Escape and the close box go through reject(), so they return
// mrOk just like the button.
int ShowMessageForm(const QString &Text)
{
    TMessageForm form(QApplication::activeWindow(), Text);
    form.adjustSize();
    // Needs the size from adjustSize(). Unlike PlaceDialog, this centres the form fully and on the
    // primary screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
    }
    return form.exec();
}
