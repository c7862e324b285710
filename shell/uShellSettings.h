#pragma once
// The program settings as the main window uses them during start and shutdown.
//
// The main window needs only a few things of the settings: load them (a failure ends the
// program), save them, the data folders it creates at start, the project template and the
// projects folder that the command line may replace for one run. They are reached through this
// interface so that the start can run against prepared settings in tests.

#include <QString>

#include <memory>
#include <optional>

class IShellSettings
{
public:
    virtual ~IShellSettings() = default;

    // Loads every setting; the German reason when that failed (the program must then end).
    virtual std::optional<QString> LoadSettings() = 0;
    // Writes every setting; false when the file could not be written.
    virtual bool SaveSettings() = 0;
    // At program end: the session state (switches of the bars).
    virtual void SaveSessionState(bool OBLeiste, bool OBHelfer) = 0;
    // 0 when every section was present when loading, else the settings need a repair.
    virtual int StartupState() const = 0;
    // Creates the missing sections with their default values.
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

// Settings kept in the program's configuration file "ombrix2009" (section "Path" for the
// folders, "Settings" for the rest), with folders below the documents folder by default.
class TShellConfigSettings : public IShellSettings
{
public:
    TShellConfigSettings();
    ~TShellConfigSettings() override;

    std::optional<QString> LoadSettings() override;
    bool SaveSettings() override;
    void SaveSessionState(bool OBLeiste, bool OBHelfer) override;
    int StartupState() const override { return m_startupState; }
    void CreateSettingsSections() override;

    QString ProjektPfad() const override { return m_projektPfad; }
    QString ProjektBeispiele() const override { return m_projektBeispiele; }
    QString ProjektAustausch() const override { return m_projektAustausch; }
    QString Regenspenden() const override { return m_regenspenden; }
    QString RegenspendenEigene() const override { return m_regenspendenEigene; }
    QString RegenspendenKOSTRA() const override { return m_regenspendenKOSTRA; }
    QString RegenspendenTemp() const override { return m_regenspendenTemp; }
    QString DruckPfad() const override { return m_druckPfad; }
    QString DruckenEigene() const override { return m_druckenEigene; }
    QString PrjTemplate() const override { return m_prjTemplate; }
    void SetTemporaryProjektPfad(const QString &Folder) override;
    bool ProjectFolderFromCommandLine() const override { return m_fromCommandLine; }
    QString GetAppDataFolder() const override;

    // The file the settings live in (empty before the first load).
    QString FileName() const;

private:
    QString ReadFolder(const QString &Key, const QString &Default);
    void ApplyDefaults();

    int m_startupState = 0;
    bool m_fromCommandLine = false;
    QString m_savedProjektPfad;
    QString m_overridePfad;
    QString m_projektPfad;
    QString m_projektBeispiele;
    QString m_projektAustausch;
    QString m_regenspenden;
    QString m_regenspendenEigene;
    QString m_regenspendenKOSTRA;
    QString m_regenspendenTemp;
    QString m_druckPfad;
    QString m_druckenEigene;
    QString m_prjTemplate;
    bool m_obLeiste = true;
    bool m_obHelfer = true;
};

// The settings of the running program (created on first use) and its replacement (tests).
IShellSettings *ShellSettings();
void SetShellSettings(std::unique_ptr<IShellSettings> Settings);
