/*
 * Maps registry-like calls onto the sections and keys of a configuration file object. Reads,
 * writes and deletes fetch that object through Ini(), which first stamps this object's root key on
 * it, because several instances can share one file and each may work under another root key.
 * OpenKey sets the section that the later value calls use. A count of the instances that took the
 * file from its accessor decides when it is freed.
 */
#include "uVTRegIniFile.h"

#include "uSysTools.h"

#include <QLocale>

namespace {
// Settings objects that use the program's configuration file; the last one frees it.
int g_sharedUsers = 0;
} // namespace

TVTRegIniFile::TVTRegIniFile(const QString &ProgramName, quint32, const QString &)
    : m_iniFile(ApplicationIniFile(ProgramName)), m_ownsShared(true)
{
    ++g_sharedUsers;
    SetRootKey(HKEY_CURRENT_USER);
}

TVTRegIniFile::TVTRegIniFile(TApplicationIniFile *IniFile) : m_iniFile(IniFile)
{
    // m_ownsShared keeps its default false here, so the destructor neither counts this object nor
    // frees the file.
    SetRootKey(HKEY_CURRENT_USER);
}

TVTRegIniFile::~TVTRegIniFile()
{
    if (m_ownsShared && --g_sharedUsers == 0)
        FreeApplicationIniFile();
}

TApplicationIniFile *TVTRegIniFile::Ini()
{
    if (m_iniFile)
        m_iniFile->RootKey = m_rootKey;
    return m_iniFile;
}

void TVTRegIniFile::SetRootKey(quint32 Key)
{
    m_rootKey = Key;
    Ini();
}

void TVTRegIniFile::PushRootKey(quint32 Key)
{
    // Remembers the key that was current, so that RestoreRootKey returns to it.
    m_savedRootKey = m_rootKey;
    // There is one saved key, not a stack: a second push before a restore overwrites the first.
    SetRootKey(Key);
}

void TVTRegIniFile::RestoreRootKey()
{
    SetRootKey(m_savedRootKey);
}

bool TVTRegIniFile::OpenKey(const QString &KeyPath, bool)
{
    // Nothing is looked up or created; a section that does not exist shows later as empty reads.
    m_currentKey = KeyPath;
    return true;
}

bool TVTRegIniFile::CloseKey()
{
    return true;
}

QString TVTRegIniFile::ReadString(const QString &Name)
{
    TApplicationIniFile *ini = Ini();
    return ini ? ini->ReadString(m_currentKey, Name, QString()) : QString();
}

bool TVTRegIniFile::WriteString(const QString &Name, const QString &Value)
{
    if (TApplicationIniFile *ini = Ini())
        ini->WriteString(m_currentKey, Name, Value);
    return true;
}

double TVTRegIniFile::ReadDate(const QString &Name)
{
    const QString text = ReadString(Name).trimmed();
    if (text.isEmpty())
        return 0;
    std::optional<QDate> d = StrToDateOpt(text);
    if (!d || !d->isValid()) {
        // The short date format of some locales (month names) is read back by Qt itself.
        const QDate q = QLocale().toDate(text, ShortDateFormat());
        if (q.isValid())
            d = q;
    }
    return d && d->isValid() ? DateToDayNumber(*d) : 0;
}

bool TVTRegIniFile::WriteDate(const QString &Name, double Date)
{
    const QDate d = DayNumberToDate(Date);
    return WriteString(Name, d.isValid() ? DateToStr(d) : QString());
}

bool TVTRegIniFile::GetValueNames(QStringList &List)
{
    if (TApplicationIniFile *ini = Ini()) {
        QStringList names;
        ini->ReadSection(m_currentKey, names);
        // The caller's list is replaced, not extended; without a configuration file it stays as it
        // was.
        List = names;
    }
    return true;
}

bool TVTRegIniFile::DeleteValue(const QString &Name)
{
    if (TApplicationIniFile *ini = Ini())
        ini->DeleteKey(m_currentKey, Name);
    return true;
}

bool TVTRegIniFile::DeleteKey(const QString &KeyPath)
{
    if (TApplicationIniFile *ini = Ini())
        ini->EraseSection(KeyPath);
    return true;
}

bool TVTRegIniFile::UpdateFile()
{
    TApplicationIniFile *ini = Ini();
    return ini && ini->UpdateFile();
}
