#pragma once
// The program settings as the main window uses them during start and shutdown.
//
// The main window needs only a few things of the settings: load them (a failure ends the
// program), the program-control start-up, save them, the data folders it creates at start, the
// project template and the projects folder that the command line may replace for one run. They
// are reached through this interface so that the start can run against prepared settings in
// tests; the running program uses the settings of the program control.

#include <QString>

#include <memory>
#include <optional>

class TOB5RegistryInfo;

class IShellSettings
{
public:
    virtual ~IShellSettings() = default;

    // Loads every setting; the German reason when that failed (the program must then end).
    virtual std::optional<QString> LoadSettings() = 0;
    // The program-control start-up: loads again and calls its OnStartup; false when it failed.
    virtual bool Startup() = 0;
    // Writes every setting; false when the file could not be written.
    virtual bool SaveSettings() = 0;
    // At program end: recent files, the switches of the bars and the usage counters.
    virtual void SaveSessionState(bool OBLeiste, bool OBHelfer) = 0;
    // 0 when the settings were loaded completely, else they need a repair.
    virtual int StartupState() const = 0;
    // The repair: creates the sections and refills the print sheet table with its built-in rows.
    virtual void CreateSettingsSections() = 0;

    // Folders, each ending in "/".
    virtual QString ProjektPfad() const = 0;
    virtual QString ProjektBeispiele() const = 0;
    virtual QString ProjektAustausch() const = 0;
    virtual QString Regenspenden() const = 0;
    virtual QString RegenspendenEigene() const = 0;
    virtual QString RegenspendenKOSTRA() const = 0;
    virtual QString RegenspendenTemp() const = 0;
    virtual QString DruckPfad() const = 0;
    virtual QString DruckenEigene() const = 0;
    virtual QString PrjTemplate() const = 0;

    // The projects folder for this run only (command line "projektdaten="); never saved.
    virtual void SetTemporaryProjektPfad(const QString &Folder) = 0;
    virtual bool ProjectFolderFromCommandLine() const = 0;
    // The program's folder in the user's application data.
    virtual QString GetAppDataFolder() const = 0;
};

// The settings of the program control (TOB5RegistryInfo in the configuration file).
class TProgramControlSettings : public IShellSettings
{
public:
    std::optional<QString> LoadSettings() override;
    bool Startup() override;
    bool SaveSettings() override;
    void SaveSessionState(bool OBLeiste, bool OBHelfer) override;
    int StartupState() const override;
    void CreateSettingsSections() override;

    QString ProjektPfad() const override;
    QString ProjektBeispiele() const override;
    QString ProjektAustausch() const override;
    QString Regenspenden() const override;
    QString RegenspendenEigene() const override;
    QString RegenspendenKOSTRA() const override;
    QString RegenspendenTemp() const override;
    QString DruckPfad() const override;
    QString DruckenEigene() const override;
    QString PrjTemplate() const override;
    void SetTemporaryProjektPfad(const QString &Folder) override;
    bool ProjectFolderFromCommandLine() const override;
    QString GetAppDataFolder() const override;

    // The file the settings live in.
    QString FileName() const;

private:
    static TOB5RegistryInfo *Info();
    static QString Field(QString TOB5RegistryInfo::*Member);
};

// The settings of the running program (created on first use) and its replacement (tests).
IShellSettings *ShellSettings();
void SetShellSettings(std::unique_ptr<IShellSettings> Settings);
