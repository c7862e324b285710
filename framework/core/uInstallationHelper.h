#pragma once
// Installation of the shipped data folders into the user's data folders.
//
// The program folder holds the shipped folders (help, system tables, print templates, example
// projects, rain data, resources). The first start copies them into the user's application data
// and documents folders and leaves a marker file "<program>.lck" there, so that later starts do
// not copy again and the user's changes survive.

#include <QString>
#include <QStringList>

// Copies one shipped folder with all its content into TargetFolder, replacing files of the same
// name (in any case). A missing SourceFolder is logged and skipped. Raises std::runtime_error
// with a German text when the target cannot be created or a file cannot be copied.
void InstallFolder(const QString &SourceFolder, const QString &TargetFolder);

class TDataInstallation
{
public:
    explicit TDataInstallation(const QString &ProgramName) : ProgramName(ProgramName) {}
    virtual ~TDataInstallation() = default;

    QString ProgramName;

    // 1 when the installation ran, 0 when the marker file already existed. Raises
    // std::runtime_error (German text) on failure; the marker is then not written.
    int Install();
    virtual QString GetDataFolder() const = 0;
    // The folder of the shipped data: "data/" in the running program's folder (or the folder set
    // by SetProgramFolder), with "/".
    QString GetProgramFolder() const;
    // Data folder + the running program's base name + ".lck".
    QString GetMarkerFileName() const;
    // Takes the shipped folders from Folder instead of the program folder.
    void SetProgramFolder(const QString &Folder) { m_programFolder = Folder; }

protected:
    virtual QStringList ShippedFolders() const = 0;
    virtual bool CreatesDataFolder() const { return false; }

private:
    QString m_programFolder;
};

// Into the application data folder: "Hilfe", "Log", "System".
class TAppDataInstallation : public TDataInstallation
{
public:
    using TDataInstallation::TDataInstallation;
    QString GetDataFolder() const override;

protected:
    QStringList ShippedFolders() const override;
};

// Into the documents folder: "Drucken", "Projekte", "Regenspenden", "Resource".
class TPersonalDataInstallation : public TDataInstallation
{
public:
    using TDataInstallation::TDataInstallation;
    QString GetDataFolder() const override;

protected:
    QStringList ShippedFolders() const override;
    bool CreatesDataFolder() const override { return true; }
};
