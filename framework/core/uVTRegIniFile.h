#pragma once
// Registry-style settings over the XML configuration file.
//
// A root key picks the scope of the configuration file, a key path its section, a value name a
// key of that section. No operation raises: reads fall back to empty text or 0, writes report
// success whatever happened (the configuration file logs its own failures).

#include "uApplicationClasses.h"

#include <QString>
#include <QStringList>

class TVTRegIniFile
{
public:
    // Takes the configuration file of ProgramName (the first caller's name fixes the data folder);
    // Access and Folder are not read.
    explicit TVTRegIniFile(const QString &ProgramName, quint32 Access = 0,
                           const QString &Folder = QString());
    // Works on the given configuration file, which stays owned by the caller.
    explicit TVTRegIniFile(TApplicationIniFile *IniFile);
    // Frees the program's configuration file (saving changed values) when this object took it from
    // its accessor and was the last one to use it.
    ~TVTRegIniFile();

    TVTRegIniFile(const TVTRegIniFile &) = delete;
    TVTRegIniFile &operator=(const TVTRegIniFile &) = delete;

    void SetRootKey(quint32 Key);
    quint32 RootKey() const { return m_rootKey; }
    void PushRootKey(quint32 Key);
    void RestoreRootKey();

    bool OpenKey(const QString &KeyPath, bool CanCreate);
    bool CloseKey();
    QString CurrentKey() const { return m_currentKey; }

    QString ReadString(const QString &Name);
    bool WriteString(const QString &Name, const QString &Value);
    // The date of Name in the program's short date format; 0 when missing or no date.
    double ReadDate(const QString &Name);
    bool WriteDate(const QString &Name, double Date);
    bool GetValueNames(QStringList &List);
    bool DeleteValue(const QString &Name);
    // Erases the whole section of KeyPath (taken whole, not relative to the current key).
    bool DeleteKey(const QString &KeyPath);
    // Writes the configuration file and reads it back; false when that failed.
    bool UpdateFile();

    TApplicationIniFile *GetIniFile() const { return m_iniFile; }

private:
    TApplicationIniFile *Ini();

    TApplicationIniFile *m_iniFile = nullptr;
    bool m_ownsShared = false;
    quint32 m_rootKey = HKEY_CURRENT_USER;
    quint32 m_savedRootKey = HKEY_CURRENT_USER;
    QString m_currentKey;
};
