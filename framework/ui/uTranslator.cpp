/*
 * Puts translated captions and tool tips on the named child widgets of a form and loads Qt's own
 * German texts. TranslateForm reads the file for the current Language and hands its lines to
 * TranslateFormFromLines, which looks up each widget by object name. A missing file or entry
 * leaves the existing text in place.
 */
#include "uTranslator.h"

#include "uShellFolders.h"
#include "uTranslatorFile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Widgets that show their text in a window of their own can carry a tool tip; labels cannot.
bool IsWindowedControl(const QWidget *W) { return !qobject_cast<const QLabel *>(W); }

// The casts find the kind of control and with it the matching setter. A combo box that is not
// editable keeps its text, as do kinds not named here.
void SetControlText(QWidget *W, const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto *l = qobject_cast<QLabel *>(W))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(W))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(W))
        g->setTitle(text);
    else if (auto *e = qobject_cast<QLineEdit *>(W))
        e->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(W))
        p->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(W))
        t->setPlainText(text);
    else if (auto *c = qobject_cast<QComboBox *>(W); c && c->isEditable())
        c->setEditText(text);
}

} // namespace

TTranslator::TTranslator(QObject *Owner) : QObject(Owner) {}

// The executable's extension stays in the name: App.exe with Language "en" gives
// App.exe_en.resources. The directory is joined as it is, so it has to end with a separator.
QString TTranslator::GetFileName() const
{
    return ShellFolders()->GetDataDirectory(QStringLiteral("OMBRIX")) +
           QFileInfo(TShellFolders::GetExeFileName()).fileName() + QLatin1Char('_') + Language +
           QStringLiteral(".resources");
}

QString TTranslator::Unescape(const QString &Text)
{
    return TTranslationFile::Unescape(Text);
}

void TTranslator::TranslateForm(QWidget *Form)
{
    QFile file(GetFileName());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    TranslateFormFromLines(Form, TTranslationFile::LinesOf(file.readAll()));
}

void TTranslator::TranslateFormFromLines(QWidget *Form, const QStringList &Lines)
{
    if (!Form)
        return;
    const TTranslationFile values(Lines);
    if (values.IsEmpty())
        return;
    const TTranslationFile dictionary(Dictionary);
    // Covers children at every depth but not the form itself, so its window title is not
    // translated.
    for (QWidget *w : Form->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        const QString caption = values.Text(name + QStringLiteral(".caption"), dictionary);
        const QString hint = values.Text(name + QStringLiteral(".hint"), dictionary);
        if (!hint.trimmed().isEmpty() && IsWindowedControl(w))
            w->setToolTip(hint);
        // A blank caption, or one that starts with a question mark, leaves the control's text
        // unchanged.
        if (!caption.trimmed().isEmpty() && !caption.startsWith(QLatin1Char('?')))
            SetControlText(w, caption);
    }
}

// The application owns the returned translator. Null means that there is no application object yet
// or that no file was found. Qt tries qtbase_de_DE first and then falls back to qtbase_de.
QTranslator *InstallGermanQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto *translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
