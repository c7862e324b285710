#pragma once
// What the update tool (and the exchange tool) do differently from the main program: where the
// configuration file lies, the event log's settings from it, and the answer to the links of the
// standard messages.

#include "uApplicationClasses.h"
#include "uEventClasses.h"

#include <QString>

#include <stdexcept>

class TApplicationIniFileReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class TApplicationIniFileWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The configuration file as the tools use it: they share it with other running programs, so
// every read needs an opened file or an access level and every write an access level (else
// TApplicationIniFileReadError / TApplicationIniFileWriteError); the outermost BeginUpdate loads
// the file (a missing file counts as loaded, empty), the matching EndUpdate saves it, inner
// levels only count. UpdateFile does nothing.
class TToolIniFile : public TApplicationIniFile
{
public:
    using TApplicationIniFile::TApplicationIniFile;

    bool BeginUpdate();
    bool EndUpdate();
    // With Reload the file is loaded and the opened flag is the result; else the flag is set.
    bool Open(bool Reload);
    void Close() { m_opened = false; }
    int AccessLevel() const { return m_accessLevel; }
    bool IsOpened() const { return m_opened; }
    // Suppresses the logging of load and save errors.
    bool Quiet = false;

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    void ReadSection(const QString &Section, QStringList &Strings) override;
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    bool UpdateFile() override { return true; }

private:
    void CheckRead() const;
    void CheckWrite() const;
    bool Load();
    bool Save();

    int m_accessLevel = 0;
    bool m_opened = false;
};

// The configuration file of a tool: in the main program's data folder D when that can be
// written and the file there is not write-protected (a file of that name in the program folder
// is copied there first, when only its owner can write it); else in the program folder (when no
// other user can have written a file there); else in a new private folder of this run in the
// temporary folder. A file in the shared temporary folder is never read. Each choice is logged.
QString ToolConfigFileName(const QString &DataFolder, const QString &ProgramFolder,
                           const QString &TempFolder, const QString &FileName);

// Reads the event log's settings from the section "eventhandler" of the user's scope, each key
// with the run mode's prefix ("Service.", "Application.", "Default."); errors are ignored.
void ReadEventHandlerConfig(TToolIniFile &Config);

// The link handler of the tools' messages: the main window may answer the link itself (message
// 0x511 with 220 or 222); otherwise 222 opens the maker's support page and 220 prepares a mail to
// the support address with the event log and the configuration file.
TStdMeldungLinkEvent ToolLinkHandler(const QString &ConfigFile);

// The maker's support web address and mail address (settings with these built-in values).
QString SupportWebAddress();
QString SupportMailAddress();
