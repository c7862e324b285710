#include "uTranslator.h"

#include "uShellFolders.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextEdit>
#include <QWidget>

#include <map>

namespace {

// Reads UTF-8 when the bytes are valid UTF-8, else windows-1252 as the files of old were written.
QString DecodeText(const QByteArray &Bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(Bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252(Bytes);
}

// The value of a name in name=value lines, matched in any case; the first line of a name wins.
using TValueMap = std::map<QString, QString>;
TValueMap ToValueMap(const QStringList &Lines)
{
    TValueMap map;
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        map.emplace(line.left(eq).trimmed().toLower(), line.mid(eq + 1));
    }
    return map;
}

QString Lookup(const TValueMap &Map, const QString &Name)
{
    const auto it = Map.find(Name.toLower());
    return it == Map.end() ? QString() : it->second;
}

// Widgets that show their text in a window of their own can carry a tool tip; labels cannot.
bool IsWindowedControl(const QWidget *W) { return !qobject_cast<const QLabel *>(W); }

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

QString TTranslator::GetFileName() const
{
    return ShellFolders()->GetDataDirectory(QStringLiteral("OMBRIX")) +
           QFileInfo(TShellFolders::GetExeFileName()).fileName() + QLatin1Char('_') + Language +
           QStringLiteral(".resources");
}

QString TTranslator::Unescape(const QString &Text)
{
    QString result = Text;
    result.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("\\e"), QStringLiteral("="), Qt::CaseInsensitive);
    return result;
}

QString TTranslator::DictionaryValue(const QString &Name) const
{
    return Lookup(ToValueMap(Dictionary), Name);
}

void TTranslator::TranslateForm(QWidget *Form)
{
    QFile file(GetFileName());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeText(file.readAll());
    TranslateFormFromLines(Form, text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")),
                                            Qt::SkipEmptyParts));
}

void TTranslator::TranslateFormFromLines(QWidget *Form, const QStringList &Lines)
{
    if (!Form)
        return;
    const TValueMap values = ToValueMap(Lines);
    if (values.empty())
        return;
    const auto resolve = [this](const QString &Raw) {
        QString t = Unescape(Raw);
        if (t.startsWith(QLatin1Char('%')))
            t = Unescape(DictionaryValue(t.mid(1)));
        return t;
    };
    for (QWidget *w : Form->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        const QString caption = resolve(Lookup(values, name + QStringLiteral(".caption")));
        const QString hint = resolve(Lookup(values, name + QStringLiteral(".hint")));
        if (!hint.trimmed().isEmpty() && IsWindowedControl(w))
            w->setToolTip(hint);
        if (!caption.trimmed().isEmpty() && !caption.startsWith(QLatin1Char('?')))
            SetControlText(w, caption);
    }
}
