#include "uMainRoutines.h"

#include "uEventClasses.h"
#include "uMainRoutinesSettings.h"
#include "uPathCase.h"
#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <cmath>

std::optional<QString> SystemDataFolder()
{
    QString folder = ProgramSettingDBPfad();
    if (folder.isEmpty())
        return std::nullopt;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The language folder follows the folder text directly, as the settings store the folder
    // with its closing separator.
    folder += ProgramSettingSprache();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

std::optional<QString> TryGetSystemFilePath(const QString &Name)
{
    const std::optional<QString> folder = SystemDataFolder();
    if (!folder)
        return std::nullopt;
    QString name = Name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return ResolvePathCase(*folder + name);
}

QString GetSystemFilePath(const QString &Name)
{
    const std::optional<QString> path = TryGetSystemFilePath(Name);
    if (!path)
        throw EDBPfadError();
    return *path;
}

bool CheckBusy(bool Busy)
{
    if (Busy)
        StdMeldung()->ShowHinweis(
            QString(),
            QStringLiteral("Es wird bereits eine Berechnung bzw. Druckvorschau durchgeführt. Um "
                           "fortzufahren schließen Sie die Druckvorschau oder warten bitte auf das "
                           "Berechnungsergebnis!"),
            QString(), QString(), 3);
    return Busy;
}

void ShowNoFunctionNote()
{
    StdMeldung()->ShowHinweis(QString(),
                              QStringLiteral("Für diesen Menüpunkt ist keine Funktion verfügbar."),
                              QString(), QString(), 3);
}

bool IsDeveloperMode() { return false; }

QString CurrencyToStr(int Digits, const QString &CurrencyName, double Value)
{
    if (!std::isfinite(Value) || Digits < 0 || Digits > 18)
        return QStringLiteral("??????????");
    // Rounded to four decimals first, as amounts are kept to four places.
    const double rounded = std::round(Value * 10000.0) / 10000.0;
    const QLocale locale;
    QString text = locale.toString(std::fabs(rounded), 'f', Digits);
    const bool negative = rounded < 0 && text != locale.toString(0.0, 'f', Digits);
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text + QLatin1Char(' ') + CurrencyName;
}

double ToEuro(const QString &CurrencyName, double Value)
{
    return CurrencyName.toUpper() == QLatin1String("EUR") ? Value : DMToEuro(Value);
}

double ToDM(const QString &CurrencyName, double Value)
{
    return CurrencyName.toUpper() == QLatin1String("DM") ? Value : EuroToDM(Value);
}

bool LoadSLComponentFile(TSLComponent &Component, const QString &FileName, bool ShowError)
{
    const std::optional<QString> found = FindPathCase(FileName);
    if (!found || !QFileInfo(*found).isFile())
        return false;
    if (Component.LoadFromFile(*found))
        return true;
    if (ShowError)
        StdMeldung()->ShowHinweis(
            QString(), QStringLiteral("Fehler beim Lesen der Datei %1").arg(FileName), QString(),
            QStringLiteral("Bitte prüfen Sie, ob die Datei existiert, und ob die Pfadangabe zu "
                           "dieser Datei korrekt ist."),
            3);
    return false;
}

namespace HotlineMail {

QString SubjectText(const QString &Subject)
{
    QString s = QStringLiteral("OMBRIX-Bericht:");
    if (Subject.size() > 40)
        return s + Subject.left(40) + QStringLiteral("...");
    return s + Subject;
}

QString Address(const QString &Configured, const QString &Default)
{
    QString address = Configured.trimmed().isEmpty() ? Default : Configured;
    address = address.trimmed();
    if (address.toUpper().contains(QLatin1String("MAILTO:")))
        address.remove(0, 7);
    return address;
}

QString FillTemplate(const QString &Template, const QString &Subject, const QString &UserName,
                     const QString &Company, const QString &Usage, const QString &Version,
                     const QString &Messages)
{
    QString text = Template;
    const std::pair<const char *, const QString *> placeholders[] = {
        {"<%SUBJECT%>", &Subject}, {"<%USERNAME%>", &UserName}, {"<%COMPANY%>", &Company},
        {"<%USAGE%>", &Usage},     {"<%VERSION%>", &Version},   {"<%MESSAGES%>", &Messages}};
    // One pass from left to right, so that replaced text is never searched again.
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        if (text[pos] == QLatin1Char('<')) {
            for (const auto &[name, value] : placeholders) {
                const QLatin1String key(name);
                if (text.mid(pos, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
                    result += *value;
                    pos += key.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += text[pos++];
    }
    return result;
}

QString UsageText(quint32 SB, quint32 PB, quint32 VB)
{
    const auto hex = [](quint32 v) {
        return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
    };
    return hex(SB) + hex(PB) + hex(VB);
}

QString Link(const QString &Address, const QString &SubjectText, const QString &Body)
{
    // Everything but letters and digits is encoded (UTF-8), "%" included, so any text gives a
    // valid link; line breaks travel as a blank, CR LF and a blank, tabs as blanks, as mail
    // programs have always received them from here.
    QString body = Body;
    body.replace(QLatin1Char('\t'), QLatin1Char(' '));
    body.replace(QStringLiteral("\r\n"), QStringLiteral(" \r\n "));
    const QByteArray alsoEncode("-._~");
    return QStringLiteral("mailto:") + Address + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(SubjectText, QByteArray(), alsoEncode)) +
           QStringLiteral("&body=") +
           QString::fromLatin1(QUrl::toPercentEncoding(body, QByteArray(), alsoEncode));
}

} // namespace HotlineMail
