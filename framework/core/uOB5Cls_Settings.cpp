// Loading, saving and folder layout of the program settings.

#include "uOB5Cls.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uOBAdressClass.h"
#include "uShellFolders.h"
#include "uVTRegIniFile.h"
#include "uVersionConstants.h"

#include "uInstallationHelper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace {

const QString kProgramName = QStringLiteral("Ombrix");

QString InitFailureText(const QString &URL)
{
    return QStringLiteral("Software kann nicht initialisiert werden. Bitte wenden Sie sich an die "
                          "Hotline: ") +
           URL;
}

// Copies the content of one folder into another, replacing files of the same name.
bool CopyFolderContent(const QString &From, const QString &To)
{
    const QDir source(From);
    if (!source.exists())
        return true;
    bool ok = true;
    QDirIterator it(From, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(To).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            ok = QDir().mkpath(target) && ok;
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (QFileInfo::exists(target))
                QFile::remove(target);
            if (!QFile::copy(path, target)) {
                ok = false;
                EventHandler()->AddEvent(QStringLiteral("RelocateDataFolders"),
                                         QStringLiteral("\"%1\" konnte nicht nach \"%2\" kopiert werden.")
                                             .arg(path, target),
                                         LOG_WARNING);
            }
        }
    }
    return ok;
}

QString Slash(const QString &Folder)
{
    return Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}

} // namespace

TOB5RegistryInfo::TOB5RegistryInfo()
    : TOB5RegistryInfo(std::make_unique<TVTRegIniFile>(QStringLiteral("ombrix2009")))
{
}

TOB5RegistryInfo::TOB5RegistryInfo(std::unique_ptr<TVTRegIniFile> RegIniFile)
    : m_regIniFile(std::move(RegIniFile)), m_planer(std::make_unique<TFachFirma>())
{
    for (int i = 0; i < 3; ++i)
        m_recent.append(TRecentEntry{});
    STDBewVon = DateToDayNumber(QDate(1998, 5, 1));
    STDBewBis = DateToDayNumber(QDate(1998, 8, 31));
}

TOB5RegistryInfo::~TOB5RegistryInfo() = default;

QString TOB5RegistryInfo::SettingsVersion()
{
    return QString::number(OBVersion::Major) + QStringLiteral(".0");
}

QString TOB5RegistryInfo::SectionKey(const QString &Section)
{
    return QString::fromLatin1(OB5SettingsKeyRoot) + SettingsVersion() + QLatin1Char('\\') + Section;
}

QString TOB5RegistryInfo::GetAppDataFolder()
{
    // The same folder that the installer fills and the event log writes into.
    return IncludeTrailingPathDelimiter(ShellFolders()->GetDataDirectory(kProgramName));
}

QString TOB5RegistryInfo::GetPersonalFolder()
{
    return IncludeTrailingPathDelimiter(ShellFolders()->GetPersonalDirectory(kProgramName));
}

void TOB5RegistryInfo::SetUsePersonal(int Mode)
{
    if (Mode == 0 && !ProjectFolderFromCommandLine)
        ProjektPfad = GetPersonalFolder() + QStringLiteral("Projekte/");
    UsePersonal = Mode;
}

void TOB5RegistryInfo::ApplyDefaultFolders()
{
    const auto unusable = [](const QString &Folder) {
        return Folder.trimmed().isEmpty() || !CanChangeToDirectory(Folder);
    };
    if (unusable(ProjektPfad))
        ProjektPfad = GetPersonalFolder() + QStringLiteral("Projekte/");
    ProjektBeispiele = ProjektPfad + QStringLiteral("Beispiele/");
    ProjektAustausch = ProjektPfad + QStringLiteral("Austausch/");
    if (unusable(Regenspenden))
        Regenspenden = GetPersonalFolder() + QStringLiteral("Regenspenden/");
    RegenspendenEigene = Regenspenden + QStringLiteral("Eigene/");
    RegenspendenKOSTRA = Regenspenden + QStringLiteral("KOSTRA/");
    RegenspendenTemp = Regenspenden + QStringLiteral("Temp/");
    if (unusable(DruckPfad))
        DruckPfad = GetPersonalFolder() + QStringLiteral("Drucken/");
    DruckenEigene = DruckPfad + QStringLiteral("Eigene/");
    if (unusable(DBPfad))
        DBPfad = GetAppDataFolder() + QStringLiteral("System/");
    if (unusable(HilfePfad))
        HilfePfad = GetAppDataFolder() + QStringLiteral("Hilfe/");
    SetDefaultSheets(!Sheets.isEmpty());
    if (URLVEL.trimmed().isEmpty())
        URLVEL = QString::fromLatin1(OB5DefaultURLVEL);
    if (URLVAN.trimmed().isEmpty())
        URLVAN = QString::fromLatin1(OB5DefaultURLVAN);
    if (HMMailTo.trimmed().isEmpty())
        HMMailTo = QString::fromLatin1(OB5DefaultHMMailTo);
    if (TCalc.trimmed().isEmpty())
        TCalc = QStringLiteral("calc.exe");
    SetDefaultSheetsRef(true);
}

bool TOB5RegistryInfo::RelocateDataFolders(const QString &Root, bool CopyContent, QObject *)
{
    const QStringList old{ProjektPfad,        ProjektBeispiele, ProjektAustausch,
                          Regenspenden,       RegenspendenEigene, RegenspendenKOSTRA,
                          RegenspendenTemp,   DruckPfad,        DruckenEigene};
    const QString root = IncludeTrailingPathDelimiter(Root);
    ProjektPfad = root + QStringLiteral("Projekte/");
    ProjektBeispiele = root + QStringLiteral("Projekte/Beispiele/");
    ProjektAustausch = root + QStringLiteral("Projekte/Austausch/");
    Regenspenden = root + QStringLiteral("Regenspenden/");
    RegenspendenEigene = root + QStringLiteral("Regenspenden/Eigene/");
    RegenspendenKOSTRA = root + QStringLiteral("Regenspenden/KOSTRA/");
    RegenspendenTemp = root + QStringLiteral("Regenspenden/Temp/");
    DruckPfad = root + QStringLiteral("Drucken/");
    DruckenEigene = root + QStringLiteral("Drucken/Eigene/");
    const QStringList now{ProjektPfad,      ProjektBeispiele,   ProjektAustausch,
                          Regenspenden,     RegenspendenEigene, RegenspendenKOSTRA,
                          RegenspendenTemp, DruckPfad,          DruckenEigene};
    bool ok = true;
    for (const QString &f : now)
        ok = QDir().mkpath(f) && QFileInfo(f).isDir() && ok;
    if (CopyContent && ok) {
        for (int i = 0; i < now.size(); ++i) {
            if (old[i].isEmpty() || QDir(old[i]).canonicalPath() == QDir(now[i]).canonicalPath())
                continue;
            CopyFolderContent(old[i], now[i]);
        }
    }
    return ok;
}

void TOB5RegistryInfo::WriteFolderKeys()
{
    TVTRegIniFile *reg = m_regIniFile.get();
    reg->WriteString(QStringLiteral("UsePersonal"), QString::number(UsePersonal));
    reg->WriteString(QStringLiteral("UsePersonalFolder"), Slash(UsePersonalFolder));
    reg->WriteString(QStringLiteral("ProjektPfad"), Slash(ProjektPfad));
    reg->WriteString(QStringLiteral("DBPfad"), Slash(DBPfad));
    reg->WriteString(QStringLiteral("HilfePfad"), Slash(HilfePfad));
    reg->WriteString(QStringLiteral("DruckPfad"), Slash(DruckPfad));
    reg->WriteString(QStringLiteral("Regenspenden"), Slash(Regenspenden));
}

std::optional<int> TOB5RegistryInfo::LoadSettings(QString *Error)
{
    TVTRegIniFile *reg = m_regIniFile.get();
    // Without a configuration file that can be written every setting of the run would be lost
    // silently: the start ends with the reason.
    TApplicationIniFile *ini = reg ? reg->GetIniFile() : nullptr;
    if (!ini) {
        if (Error)
            *Error = ApplicationIniFileFailure().isEmpty()
                         ? QStringLiteral("Die Konfigurationsdatei kann nicht geöffnet werden.")
                         : ApplicationIniFileFailure();
        return std::nullopt;
    }
    // A section that was never written (a first start) is repaired by the main window.
    bool complete = true;
    for (const char *section : {"Path", "Settings", "Printing\\Sheets", "Printing\\SheetsRef"})
        if (!ini->GetSectionList(TApplicationIniFile::scUser, SectionKey(QString::fromLatin1(section)), true))
            complete = false;
    ApplyDefaultFolders();
    bool writeBack = false;

    // 1. The application data folder.
    try {
        TAppDataInstallation install(kProgramName);
        if (install.Install() == 1) {
            const QString folder = IncludeTrailingPathDelimiter(install.GetDataFolder());
            EventHandler()->AddEvent(QStringLiteral("Struktur"),
                                     QStringLiteral("Umstrukturierung durchgeführt nach ") + folder,
                                     LOG_NOTICE);
            DBPfad = folder + QStringLiteral("System/");
            HilfePfad = folder + QStringLiteral("Hilfe/");
            writeBack = true;
        }
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR, QStringLiteral("Lade Strukturinformationen"));
        if (Error)
            *Error = InitFailureText(URLVAN);
        return std::nullopt;
    }

    // 2. Section "Path".
    reg->SetRootKey(HKEY_CURRENT_USER);
    reg->OpenKey(SectionKey(QStringLiteral("Path")), true);
    const QString storedProjekte = ExpandProgramPath(reg->ReadString(QStringLiteral("ProjektPfad")).trimmed());
    const QString commandLine = GetParamValue(QStringLiteral("projektdaten")).trimmed();
    if (!commandLine.isEmpty()) {
        ProjektPfad = IncludeTrailingPathDelimiter(commandLine);
        ProjectFolderFromCommandLine = true;
    } else {
        ProjektPfad = storedProjekte;
        ProjectFolderFromCommandLine = false;
    }
    ProjektBeispiele = storedProjekte + QStringLiteral("Beispiele/");
    DruckPfad = ExpandProgramPath(reg->ReadString(QStringLiteral("DruckPfad")).trimmed());
    Regenspenden = ExpandProgramPath(reg->ReadString(QStringLiteral("Regenspenden")).trimmed());

    SetUsePersonal(StrToIntDef(reg->ReadString(QStringLiteral("UsePersonal")).trimmed(), 0));
    UsePersonalFolder = reg->ReadString(QStringLiteral("UsePersonalFolder")).trimmed();
    if (UsePersonal == 0) {
        try {
            TPersonalDataInstallation install(kProgramName);
            install.Install();
            UsePersonal = 1;
            writeBack = true;
        } catch (const std::exception &e) {
            EventHandler()->HandleException(&e, nullptr, LOG_ERR,
                                            QStringLiteral("Lade Laufzeitinformationen"));
            if (Error)
                *Error = InitFailureText(URLVAN);
            return std::nullopt;
        }
    }
    switch (UsePersonal) {
    case 1:
        RelocateDataFolders(GetPersonalFolder(), false);
        break;
    case 2:
        RelocateDataFolders(IncludeTrailingPathDelimiter(ShellFolders()->CommonDocuments) +
                                QString::fromLatin1(MakerFolder) + kProgramName + QLatin1Char('/'),
                            false);
        break;
    case 3:
        RelocateDataFolders(UsePersonalFolder, false);
        break;
    default:
        break;
    }
    if (writeBack)
        WriteFolderKeys();

    for (int i = 0; i < 3; ++i)
        SetRecentFile(i, reg->ReadString(QStringLiteral("Letzte%1").arg(i + 1)).trimmed());
    OBLeiste = reg->ReadString(QStringLiteral("OBLeiste")).trimmed() != QLatin1String("-");
    OBHelfer = reg->ReadString(QStringLiteral("OBHelfer")).trimmed() != QLatin1String("-");
    RunCountVB = RunCountPB = RunCountSB = 0;

    // 3. Section "Settings".
    ReadSettingsSection();

    // 4. The print sheet tables: built-in rows first, so that they win over stored ones.
    const auto readTable = [&](const QString &Key, QStringList &Table) {
        reg->OpenKey(SectionKey(Key), true);
        QStringList names;
        reg->GetValueNames(names);
        for (const QString &n : std::as_const(names))
            Table.append(n + QLatin1Char('=') + reg->ReadString(n).trimmed());
    };
    readTable(QStringLiteral("Printing\\Sheets"), Sheets);
    readTable(QStringLiteral("Printing\\SheetsRef"), SheetsRef);
    SetDefaultSheets(true);
    SetDefaultSheetsRef(true);
    return complete ? 0 : 2;
}

void TOB5RegistryInfo::ReadSettingsSection()
{
    TVTRegIniFile *reg = m_regIniFile.get();
    reg->OpenKey(SectionKey(QStringLiteral("Settings")), true);
    const auto text = [&](const char *Key) { return reg->ReadString(QString::fromLatin1(Key)).trimmed(); };

    const auto date = [&](const char *Key, const QDate &Default) {
        // Only eight digits make a date; other text would read as some day of the year 1.
        static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
        const QString t = text(Key);
        const std::optional<QDate> d =
            eightDigits.match(t).hasMatch() ? DDMMYYYYToDate(t) : std::nullopt;
        return DateToDayNumber(d && d->isValid() ? *d : Default);
    };
    STDBewVon = date("STDBewVon", QDate(1998, 5, 1));
    STDBewBis = date("STDBewBis", QDate(1998, 8, 31));
    Waehrung = text("Waehrung");
    Digits = StrToIntDef(text("Digits"), 2);
    AllInclusive = TextIsX(text("AllInclusive"), false);
    MwStSatz = StrToFloatSafe(text("MwStSatz"), 0);
    MWindows = TextIsX(text("MWindows"), false);
    const QString techniker = reg->ReadString(QStringLiteral("Techniker"));
    for (QString line : techniker.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty() && !Techniker.contains(line))
            Techniker.append(line);
    }
    URLVEL = text("URLVEL");
    if (URLVEL.isEmpty())
        URLVEL = QString::fromLatin1(OB5DefaultURLVEL);
    URLVAN = text("URLVAN");
    if (URLVAN.isEmpty())
        URLVAN = QString::fromLatin1(OB5DefaultURLVAN);
    URLASS = text("URLASS");
    HMMailTo = text("HMMailTo");
    if (HMMailTo.isEmpty())
        HMMailTo = QString::fromLatin1(OB5DefaultHMMailTo);
    TCalc = text("TCalc");
    if (TCalc.isEmpty())
        TCalc = QStringLiteral("calc.exe");
    OwnResultWindow = TextIsX(text("OwnResultWindow"), true);

    const QString log = text("Log");
    const int semi = int(log.indexOf(QLatin1Char(';')));
    LogName = (semi < 0 ? log : log.left(semi));
    if (LogName.trimmed().compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        LogName = QStringLiteral("Velmaro");
    LogFlag = semi >= 0 && log.mid(semi + 1).trimmed().toUpper() == QLatin1String("X");

    Zuschlagsfaktor = StrToFloatSafe(text("Zuschlagsfaktor"), 1.15);
    if (Zuschlagsfaktor < 1)
        Zuschlagsfaktor = 1.15;
    Abminderungsfaktor = StrToFloatSafe(text("Abminderungsfaktor"), 1.0);
    if (Abminderungsfaktor < 1)
        Abminderungsfaktor = 1.0;
    PrjTemplate = text("PrjTemplate");
    VlgTemplate = text("VlgTemplate");
    if (VlgTemplate.isEmpty())
        VlgTemplate = QStringLiteral("VORLAGE.OBV");
    NoOB5Direkt = TextIsX(text("NoOB5Direkt"), true);
    LastDirektCall = reg->ReadDate(QStringLiteral("LastDirektCall"));

    QString anschrift = reg->ReadString(QStringLiteral("PLAnschrift"));
    if (!anschrift.trimmed().isEmpty())
        m_planer->SetName(anschrift);
    if (m_planer->GetName().trimmed().isEmpty()) {
        // Older settings kept the planner in single fields.
        m_planer->Anrede = text("PLAnrede");
        m_planer->Vorname = text("PLVorname");
        m_planer->SetName(text("PLName"));
        m_planer->Zusatz = text("PLZusatz");
        m_planer->Strasse = text("PLStrasse");
        m_planer->PLZ = text("PLPLZ");
        m_planer->Ort = text("PLOrt");
        m_planer->Telefon = text("PLTelefon");
        m_planer->Telefax = text("PLTelefax");
        m_planer->ComposeAddressText();
    }
}

bool TOB5RegistryInfo::SaveSettings()
{
    TVTRegIniFile *reg = m_regIniFile.get();
    reg->SetRootKey(HKEY_CURRENT_USER);
    reg->OpenKey(SectionKey(QStringLiteral("Path")), true);
    // A projects folder from the command line is for this run only.
    if (!ProjectFolderFromCommandLine)
        WriteFolderKeys();
    for (int i = 0; i < 3; ++i)
        reg->WriteString(QStringLiteral("Letzte%1").arg(i + 1), GetRecentFile(i));

    reg->OpenKey(SectionKey(QStringLiteral("Settings")), true);
    const auto put = [&](const char *Key, const QString &Value) {
        reg->WriteString(QString::fromLatin1(Key), Value);
    };
    put("STDBewVon", DateToDDMMYYYY(DayNumberToDate(STDBewVon)));
    put("STDBewBis", DateToDDMMYYYY(DayNumberToDate(STDBewBis)));
    put("Waehrung", Waehrung);
    put("Digits", QString::number(Digits));
    put("AllInclusive", BoolToX(AllInclusive));
    put("MwStSatz", FloatToStrFixed(MwStSatz, 3));
    put("MWindows", BoolToX(MWindows));
    put("Techniker", Techniker.isEmpty() ? QString() : Techniker.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (URLVEL.trimmed().isEmpty())
        URLVEL = QString::fromLatin1(OB5DefaultURLVEL);
    put("URLVEL", URLVEL);
    if (URLVAN.trimmed().isEmpty())
        URLVAN = QString::fromLatin1(OB5DefaultURLVAN);
    put("URLVAN", URLVAN);
    put("URLASS", URLASS);
    if (HMMailTo.trimmed().isEmpty())
        HMMailTo = QString::fromLatin1(OB5DefaultHMMailTo);
    put("HMMailTo", HMMailTo);
    put("TCalc", TCalc);
    put("OwnResultWindow", BoolToX(OwnResultWindow));
    put("Zuschlagsfaktor", FloatToStr(Zuschlagsfaktor));
    put("Abminderungsfaktor", FloatToStr(Abminderungsfaktor));
    put("PrjTemplate", PrjTemplate);
    put("VlgTemplate", VlgTemplate);
    put("NoOB5Direkt", BoolToX(NoOB5Direkt));
    reg->WriteDate(QStringLiteral("LastDirektCall"), LastDirektCall);
    put("PLAnschrift", m_planer->GetName());

    const auto writeTable = [&](const QString &Key, const QStringList &Table) {
        reg->OpenKey(SectionKey(Key), true);
        QStringList written;
        for (const QString &line : Table) {
            const int eq = int(line.indexOf(QLatin1Char('=')));
            const QString name = eq < 0 ? line : line.left(eq);
            bool seen = false;
            for (const QString &w : std::as_const(written))
                if (SameTextAscii(w, name))
                    seen = true;
            if (seen || name.trimmed().isEmpty())
                continue;
            written.append(name);
            // The first line of a name counts, as in every look-up.
            reg->WriteString(name, eq < 0 ? QString() : line.mid(eq + 1));
        }
    };
    writeTable(QStringLiteral("Printing\\Sheets"), Sheets);
    writeTable(QStringLiteral("Printing\\SheetsRef"), SheetsRef);
    return reg->UpdateFile();
}

void TOB5RegistryInfo::GetUsageCounters(int &SB, int &PB, int &VB, bool OpenSection)
{
    TVTRegIniFile *reg = m_regIniFile.get();
    if (OpenSection)
        reg->OpenKey(SectionKey(QStringLiteral("Path")), true);
    reg->PushRootKey(HKEY_CLASSES_ROOT);
    VB = StrToIntDef(reg->ReadString(QStringLiteral("VB")).trimmed(), 0) + RunCountVB;
    PB = StrToIntDef(reg->ReadString(QStringLiteral("PB")).trimmed(), 0) + RunCountPB;
    SB = StrToIntDef(reg->ReadString(QStringLiteral("SB")).trimmed(), 0) + RunCountSB;
    reg->RestoreRootKey();
}

int TOB5RegistryInfo::CreateSettingsSections()
{
    TVTRegIniFile *reg = m_regIniFile.get();
    reg->SetRootKey(HKEY_CURRENT_USER);
    if (!reg->OpenKey(QString::fromLatin1(OB5SettingsKeyRoot) + SettingsVersion(), true))
        return 1;
    for (const char *section : {"Path", "Settings", "Printing\\Sheets", "Printing\\SheetsRef"})
        reg->OpenKey(SectionKey(QString::fromLatin1(section)), true);
    return 0;
}

void TOB5RegistryInfo::SaveSessionState()
{
    TVTRegIniFile *reg = m_regIniFile.get();
    reg->SetRootKey(HKEY_CURRENT_USER);
    reg->OpenKey(SectionKey(QStringLiteral("Path")), true);
    for (int i = 0; i < 3; ++i)
        reg->WriteString(QStringLiteral("Letzte%1").arg(i + 1), GetRecentFile(i));
    reg->WriteString(QStringLiteral("OBLeiste"), BoolToX(OBLeiste));
    reg->WriteString(QStringLiteral("OBHelfer"), BoolToX(OBHelfer));
    int sb = 0, pb = 0, vb = 0;
    GetUsageCounters(sb, pb, vb, false);
    reg->PushRootKey(HKEY_CLASSES_ROOT);
    reg->WriteString(QStringLiteral("VB"), QString::number(vb));
    reg->WriteString(QStringLiteral("PB"), QString::number(pb));
    reg->WriteString(QStringLiteral("SB"), QString::number(sb));
    reg->RestoreRootKey();
    // The counts of this run are in the stored values now; a second call must not add them again.
    RunCountVB = RunCountPB = RunCountSB = 0;
}
