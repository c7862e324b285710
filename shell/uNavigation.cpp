#include "uNavigation.h"

#include "uSysTools.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

std::optional<int> ToNumber(const QString &Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The entries of a line from the left, until the rest of the line is blank.
QStringList Entries(QString Line)
{
    QStringList result;
    while (!Line.trimmed().isEmpty())
        result.append(CutToken(Line, QStringLiteral(";")));
    return result;
}

} // namespace

QString NavigationCaption(const QString &Text)
{
    QString result = Text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}

TNavigationData ParseNavigation(const QString &Text)
{
    TNavigationData data;
    const QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.isEmpty())
        return data;
    for (const QString &entry : Entries(lines.first())) {
        TNavigationGroup group;
        if (entry.startsWith(QLatin1Char('*'))) {
            const int colon = entry.indexOf(QLatin1Char(':'));
            const QString tag = colon < 0 ? entry.mid(1) : entry.mid(1, colon - 1);
            group.Tag = ToNumber(tag).value_or(0);
            group.Caption = NavigationCaption(colon < 0 ? QString() : entry.mid(colon + 1));
        } else {
            group.Caption = NavigationCaption(entry);
        }
        data.Groups.append(group);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        for (const QString &entry : Entries(lines[i])) {
            QStringList fields = entry.split(QLatin1Char('|'));
            for (QString &f : fields)
                f = f.trimmed();
            while (fields.size() < 5)
                fields.append(QString());
            const std::optional<int> group = ToNumber(fields[0]);
            const std::optional<int> tag = ToNumber(fields[3]);
            if (tag && *tag > 0)
                data.HelpPages.append({fields[4], *tag});
            if (!group || *group < 0 || *group >= data.Groups.size() || !tag || *tag < 1)
                continue;
            TNavigationItem item;
            item.Group = *group;
            item.Caption = NavigationCaption(fields[1]);
            item.ImageIndex = ToNumber(fields[2]).value_or(-1);
            item.Tag = *tag;
            item.HelpPage = fields[4];
            data.Items.append(item);
        }
    }
    return data;
}

int WorkStepNumber(int Tag)
{
    const QString text = QString::number(Tag);
    return text.right(2).toInt();
}

QString WorkStepScript(int Tag)
{
    const QString text = QString::number(Tag);
    QStringList parts;
    for (int i = 0; i < 8; i += 2)
        parts.append(text.mid(i, 2));
    return parts.join(QLatin1Char(';'));
}

QString WorkStepHelpPage(const QList<THelpPageEntry> &HelpPages, int Tag)
{
    const int n = WorkStepNumber(Tag);
    for (const THelpPageEntry &e : HelpPages)
        if (e.Tag == n && !e.Page.trimmed().isEmpty())
            return e.Page;
    return QStringLiteral("_ht_") + QString::number(n);
}

bool IsSafeAssistantPageName(const QString &Name)
{
    const QString name = Name.trimmed();
    if (name.isEmpty() || name != Name)
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

QList<TFastAccessEntry> ParseFastAccess(const QString &Text, const QString &ProgramFolder)
{
    QList<TFastAccessEntry> result;
    QHash<QString, QString> first;
    static const QRegularExpression placeholder(QStringLiteral("%program%"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.trimmed().isEmpty())
            continue;
        const QString caption = line.left(eq);
        QString target = line.mid(eq + 1);
        target.replace(placeholder, ProgramFolder);
        // The target is looked up by caption, so a repeated caption shows its first target.
        if (!first.contains(caption))
            first.insert(caption, target);
        result.append({caption, first.value(caption)});
    }
    return result;
}

std::optional<TCommandLink> ParseCommandLink(const QString &Address)
{
    const qsizetype first = Address.indexOf(QLatin1Char('#'));
    if (first < 0)
        return std::nullopt;
    TCommandLink link;
    const qsizetype second = Address.indexOf(QLatin1Char('#'), first + 1);
    if (second < 0) {
        link.Rest = QStringLiteral("#");
        return link;
    }
    link.Command = ToNumber(Address.mid(first + 1, second - first - 1)).value_or(0);
    link.Rest = Address.mid(second + 1);
    if (link.Rest.trimmed().isEmpty())
        link.Rest = QStringLiteral("#");
    return link;
}
