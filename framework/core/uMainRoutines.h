#pragma once
// Free routines of the main program that several subsystems share: the path of a file in the
// system data folder, the busy note, the note for menu items without function, the developer
// mode, the hotline mail text, currency texts and DM/EUR, and loading a keyed record list.

#include <QString>

#include <optional>
#include <stdexcept>

class TSLComponent;

// Raised by GetSystemFilePath when the system data folder is not configured.
class EDBPfadError : public std::runtime_error
{
public:
    EDBPfadError() : std::runtime_error("Der DBPfad konnte nicht geladen werden") {}
};

// The system data folder of the current language: setting DBPfad followed by the language code
// ("de" by default), with "/"; nothing when DBPfad is empty.
std::optional<QString> SystemDataFolder();
// The path of Name in the system data folder of the current language, the spelling on disk
// when the file exists in another case. Raises EDBPfadError when DBPfad is empty.
QString GetSystemFilePath(const QString &Name);
// The same without raising: nothing when DBPfad is empty.
std::optional<QString> TryGetSystemFilePath(const QString &Name);

// Shows the busy note when Busy is set; returns Busy.
bool CheckBusy(bool Busy);
void ShowNoFunctionNote();
// True while the development environment of the program runs. There is none on this platform,
// so the developer functions stay off.
bool IsDeveloperMode();

// Value as currency text with Digits decimals and the system's separators, a blank and
// CurrencyName; "??????????" when it cannot be formatted.
QString CurrencyToStr(int Digits, const QString &CurrencyName, double Value);
// Value in EUR (divided by 1.95583) unless CurrencyName is "EUR".
double ToEuro(const QString &CurrencyName, double Value);
// Value in DM (multiplied by 1.95583) unless CurrencyName is "DM".
double ToDM(const QString &CurrencyName, double Value);

// Loads FileName into the component when it exists; false when it does not exist or cannot be
// read (with ShowError, the read failure is shown as a notice).
bool LoadSLComponentFile(TSLComponent &Component, const QString &FileName, bool ShowError);

// The parts of the hotline mail.
namespace HotlineMail {
// "OMBRIX-Bericht:" + Subject, cut to 40 characters followed by "..." when longer.
QString SubjectText(const QString &Subject);
// The address without a leading "mailto:" (any case); the default address when blank.
QString Address(const QString &Configured, const QString &Default);
// The template with its placeholders replaced (any case).
QString FillTemplate(const QString &Template, const QString &Subject, const QString &UserName,
                     const QString &Company, const QString &Usage, const QString &Version,
                     const QString &Messages);
// The usage counters SB, PB, VB, each as four upper-case hexadecimal digits.
QString UsageText(quint32 SB, quint32 PB, quint32 VB);
// The mailto link; subject and body are percent-encoded, so any text gives a valid link.
QString Link(const QString &Address, const QString &SubjectText, const QString &Body);
} // namespace HotlineMail
