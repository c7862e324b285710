#include "uShellSettings.h"

#include "uApplicationClasses.h"
#include "uShellFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString SecPath = QStringLiteral("Path");
const QString SecSettings = QStringLiteral("Settings");

QString WithSlash(QString Folder)
{
    Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

QString DocumentsRoot()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return WithSlash(docs) + QString::fromLatin1(MakerFolder) + QStringLiteral("Ombrix/");
}

std::unique_ptr<IShellSettings> &Instance()
{
    static std::unique_ptr<IShellSettings> instance;
    return instance;
}
} // namespace

TShellConfigSettings::TShellConfigSettings() { ApplyDefaults(); }
TShellConfigSettings::~TShellConfigSettings() = default;

void TShellConfigSettings::ApplyDefaults()
{
    const QString root = DocumentsRoot();
    m_projektPfad = root + QStringLiteral("Projekte/");
    m_projektBeispiele = root + QStringLiteral("Beispiele/");
    m_projektAustausch = root + QStringLiteral("Austausch/");
    m_regenspenden = root + QStringLiteral("Regenspenden/");
    m_regenspendenEigene = root + QStringLiteral("Regenspenden/Eigene/");
    m_regenspendenKOSTRA = root + QStringLiteral("Regenspenden/KOSTRA/");
    m_regenspendenTemp = root + QStringLiteral("Regenspenden/Temp/");
    m_druckPfad = root + QStringLiteral("Druckvorlagen/");
    m_druckenEigene = root + QStringLiteral("Druckvorlagen/Eigene/");
}

QString TShellConfigSettings::ReadFolder(const QString &Key, const QString &Default)
{
    TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix"));
    const QString value = ini ? ini->ReadString(SecPath, Key, QString()).trimmed() : QString();
    if (value.isEmpty()) {
        if (ini && !ini->ValueExists(SecPath, Key))
            m_startupState = 1;
        return Default;
    }
    return WithSlash(value);
}

std::optional<QString> TShellConfigSettings::LoadSettings()
{
    TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix"));
    if (!ini)
        return QStringLiteral("Die Konfigurationsdatei des Programms kann nicht gelesen oder "
                              "geschrieben werden.");
    m_startupState = 0;
    ApplyDefaults();
    if (!ini->SectionExists(SecPath) || !ini->SectionExists(SecSettings))
        m_startupState = 1;
    m_projektPfad = ReadFolder(QStringLiteral("ProjektPfad"), m_projektPfad);
    m_projektBeispiele = ReadFolder(QStringLiteral("ProjektBeispiele"), m_projektBeispiele);
    m_projektAustausch = ReadFolder(QStringLiteral("DTAVerzeichnisPfad"), m_projektAustausch);
    m_regenspenden = ReadFolder(QStringLiteral("Regenspenden"), m_regenspenden);
    m_regenspendenEigene = ReadFolder(QStringLiteral("EigeneRegenspenden"), m_regenspendenEigene);
    m_regenspendenKOSTRA = ReadFolder(QStringLiteral("KOSTRA"), m_regenspendenKOSTRA);
    m_regenspendenTemp = ReadFolder(QStringLiteral("TempRegenspenden"), m_regenspendenTemp);
    m_druckPfad = ReadFolder(QStringLiteral("DruckPfad"), m_druckPfad);
    m_druckenEigene = ReadFolder(QStringLiteral("EigeneDruckPfad"), m_druckenEigene);
    m_savedProjektPfad = m_projektPfad;
    if (m_fromCommandLine)
        m_projektPfad = m_overridePfad;
    m_prjTemplate = ini->ReadString(SecSettings, QStringLiteral("PrjTemplate"), QString());
    m_obLeiste = ini->ReadBool(SecSettings, QStringLiteral("OBLeiste"), true);
    m_obHelfer = ini->ReadBool(SecSettings, QStringLiteral("OBHelfer"), true);
    return std::nullopt;
}

bool TShellConfigSettings::SaveSettings()
{
    TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix"));
    if (!ini)
        return false;
    // A projects folder from the command line holds for this run only.
    ini->WriteString(SecPath, QStringLiteral("ProjektPfad"),
                     m_fromCommandLine ? m_savedProjektPfad : m_projektPfad);
    ini->WriteString(SecPath, QStringLiteral("ProjektBeispiele"), m_projektBeispiele);
    ini->WriteString(SecPath, QStringLiteral("DTAVerzeichnisPfad"), m_projektAustausch);
    ini->WriteString(SecPath, QStringLiteral("Regenspenden"), m_regenspenden);
    ini->WriteString(SecPath, QStringLiteral("EigeneRegenspenden"), m_regenspendenEigene);
    ini->WriteString(SecPath, QStringLiteral("KOSTRA"), m_regenspendenKOSTRA);
    ini->WriteString(SecPath, QStringLiteral("TempRegenspenden"), m_regenspendenTemp);
    ini->WriteString(SecPath, QStringLiteral("DruckPfad"), m_druckPfad);
    ini->WriteString(SecPath, QStringLiteral("EigeneDruckPfad"), m_druckenEigene);
    ini->WriteString(SecSettings, QStringLiteral("PrjTemplate"), m_prjTemplate);
    ini->WriteBool(SecSettings, QStringLiteral("OBLeiste"), m_obLeiste);
    ini->WriteBool(SecSettings, QStringLiteral("OBHelfer"), m_obHelfer);
    return ini->UpdateFile();
}

void TShellConfigSettings::SaveSessionState(bool OBLeiste, bool OBHelfer)
{
    m_obLeiste = OBLeiste;
    m_obHelfer = OBHelfer;
    if (TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix"))) {
        ini->WriteBool(SecSettings, QStringLiteral("OBLeiste"), m_obLeiste);
        ini->WriteBool(SecSettings, QStringLiteral("OBHelfer"), m_obHelfer);
    }
}

void TShellConfigSettings::CreateSettingsSections()
{
    // Writing every value creates every section with the values in memory (defaults for
    // the missing ones).
    SaveSettings();
}

void TShellConfigSettings::SetTemporaryProjektPfad(const QString &Folder)
{
    m_fromCommandLine = true;
    m_overridePfad = WithSlash(Folder.trimmed());
    m_projektPfad = m_overridePfad;
}

QString TShellConfigSettings::GetAppDataFolder() const
{
    return ShellFolders()->GetDataDirectory(QStringLiteral("ombrix2009"));
}

QString TShellConfigSettings::FileName() const
{
    TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix"));
    return ini ? ini->FileName() : QString();
}

IShellSettings *ShellSettings()
{
    if (!Instance())
        Instance() = std::make_unique<TShellConfigSettings>();
    return Instance().get();
}

void SetShellSettings(std::unique_ptr<IShellSettings> Settings) { Instance() = std::move(Settings); }
