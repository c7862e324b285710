// Services of the main window around the start: the program-control handlers, start checks,
// start profiles and the recent-file entries of the project menu.

#include "uHauptform.h"

#include "uEventClasses.h"
#include "uFolderProfile.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uPathCase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <exception>

namespace {

const QString kCheckSettingsHelp = QStringLiteral(
    "Bitte prüfen und korrigieren Sie diese Einstellungen über den Menüpunkt "
    "\"Einstellungen-Umgebungsparameter\"");
const QString kCheckSettingsEffect =
    QStringLiteral("Ohne passende Einstellungen kann Ombrix nicht korrekt arbeiten.");
const QString kFileMissingHelp = QStringLiteral(
    "Bitte prüfen Sie, ob die Datei existiert, und ob die Pfadangabe zu dieser Datei korrekt ist.");

QString FileNotFoundText(const QString &File)
{
    return QStringLiteral("Datei \"%1\" nicht gefunden.").arg(File);
}

// A profile key and the setting it overrides.
struct TProfileKey
{
    const char *Key;
    QString TOB5RegistryInfo::*Setting;
};

const TProfileKey kProfileKeys[] = {
    {"System", &TOB5RegistryInfo::DBPfad},
    {"Projekte", &TOB5RegistryInfo::ProjektPfad},
    {"EigeneProjekte", &TOB5RegistryInfo::ProjektBeispiele},
    {"Hilfe", &TOB5RegistryInfo::HilfePfad},
    {"Druckdateien", &TOB5RegistryInfo::DruckPfad},
    {"EigeneDruckdateien", &TOB5RegistryInfo::DruckenEigene},
};

// The display name and the path of a recent-file entry ("name|path" or a path alone).
std::pair<QString, QString> SplitRecentEntry(const QString &Entry)
{
    const qsizetype bar = Entry.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {Entry, QString()};
    return {Entry.left(bar), Entry.mid(bar + 1)};
}

} // namespace

QString ProfileFileName(const QString &Name)
{
    QString name = Name.trimmed();
    QString computer, user;
    if (name == QLatin1String("~") || name == QLatin1String("*")) {
        GetComputerAndUserName(computer, user);
        name = name == QLatin1String("~") ? user : computer;
    }
    name = name.toUpper();
    static const QRegularExpression notAllowed(QStringLiteral("[^0-9A-Z_]"));
    name.remove(notAllowed);
    TOB5RegistryInfo *info = ProgramSettings();
    const QString folder = info ? info->GetAppDataFolder() : QString();
    return ResolvePathCase(folder + QStringLiteral("System/")) + name + QStringLiteral(".pro");
}

QString ResolveProjectFile(const QString &FileName)
{
    if (QFileInfo::exists(FileName))
        return FileName;
    if (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')))
        return QString();
    const TOB5RegistryInfo *info = ProgramSettings();
    if (!info)
        return QString();
    const QString inProjects = info->ProjektPfad + FileName;
    return QFileInfo::exists(inProjects) ? inProjects : info->ProjektBeispiele + FileName;
}

void THauptform::InstallProgramControlHandlers()
{
    TOB5ProgramControl *control = ProgramControl();
    if (!control)
        return;
    QPointer<THauptform> self = this;
    control->OnStartup = [self](TOB5ProgramControl *) {
        if (self)
            self->ProgramControlStartup();
    };
    control->OnUpdateMenu = [self](TOB5ProgramControl *) {
        if (self)
            self->BuildRecentFileMenu();
    };
    control->OnError = [self](TOB5RegistryInfo *, const QString &Text) {
        if (self)
            self->AddStartError(Text);
    };
}

void THauptform::RemoveProgramControlHandlers()
{
    if (TOB5ProgramControl *control = ProgramControl()) {
        control->OnStartup = nullptr;
        control->OnUpdateMenu = nullptr;
        control->OnError = nullptr;
    }
}

void THauptform::AddStartError(const QString &Text) { m_startMessages.Add(Text, 3); }

void THauptform::RunStartChecks()
{
    EventHandler()->AddEvent(QStringLiteral("Zugriff auf Druckerinformationen des Computers"), QString(), 1);
    try {
        const QStringList printers = PrinterNames ? PrinterNames() : QPrinterInfo::availablePrinterNames();
        if (!printers.isEmpty())
            EventHandler()->AddEvent(QStringLiteral("Eingerichtete Drucker:"), printers.join(QLatin1Char('\n')), 1);
        else
            // The print dialog always offers "PDF-Datei", so a machine without a system printer can
            // still print: no message at start, only a note in the event log.
            EventHandler()->AddEvent(QStringLiteral("Es konnte kein installierter Drucker gefunden werden."),
                                     QStringLiteral("Ausdrucke sind als \"PDF-Datei\" möglich. Wenn Sie bereits "
                                                    "einen Drucker für Ihr System haben, installieren Sie diesen am "
                                                    "besten."),
                                     2);
        EventHandler()->AddEvent(QStringLiteral("Zugriff auf Druckerinformationen des Computers abgeschlossen."),
                                 QString(), 1);
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("Problem beim Zugriff auf Druckerinformationen des Computers"),
                                 QString::fromUtf8(e.what()), 2);
    }

    const TOB5RegistryInfo *info = ProgramSettings();
    if (!info)
        return;
    const auto folderText = [](const char *Name) {
        return QStringLiteral("Die Einstellung des Umgebungsparameters \"%1\" ist fehlerhaft.")
            .arg(QString::fromUtf8(Name));
    };
    const std::pair<QString, QString> folders[] = {
        {info->DBPfad, folderText("Pfad zu Projektdaten")},
        {info->Regenspenden, folderText("Pfad zu Niederschlagsdaten")},
        {info->DruckPfad, folderText("Pfad zu Druckvorlagen")},
        {info->ProjektPfad, folderText("Pfad zu Projektdaten")},
    };
    for (const auto &[folder, text] : folders)
        if (!CanChangeToDirectory(folder))
            m_startMessages.Add(text, 2, kCheckSettingsHelp, kCheckSettingsEffect);

    if (!info->PrjTemplate.trimmed().isEmpty() && !QFileInfo::exists(info->PrjTemplate))
        m_startMessages.Add(FileNotFoundText(info->PrjTemplate), 1, kFileMissingHelp);
    const QString vorlage = info->DruckPfad + info->VlgTemplate;
    if (!QFileInfo::exists(vorlage))
        m_startMessages.Add(FileNotFoundText(vorlage), 1, kFileMissingHelp);
    for (const char *table : {"OB5RTN.DAT", "OB5BED.DAT", "OB5RET.DAT", "OB5FIL.DAT", "OB5QH.DAT"}) {
        const QString name = QString::fromLatin1(table);
        const QString path = TryGetSystemFilePath(name).value_or(name);
        if (!QFileInfo::exists(path))
            m_startMessages.Add(FileNotFoundText(path), 1, kFileMissingHelp);
    }
}

void THauptform::LoadProfil(const QString &Name)
{
    if (Name.trimmed().isEmpty())
        return;
    EventHandler()->AddEvent(QStringLiteral("Profil wird geladen"), Name, 1);
    const QString file = ProfileFileName(Name);
    const QString upper = QFileInfo(file).completeBaseName();
    TOB5RegistryInfo *info = ProgramSettings();
    if (!info)
        return;
    try {
        if (QFileInfo::exists(file)) {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                throw std::runtime_error(
                    (QStringLiteral("Die Datei kann nicht gelesen werden: ") + in.errorString()).toStdString());
            const QString text = QString::fromUtf8(in.readAll());
            EventHandler()->AddEvent(QStringLiteral("Use profile"),
                                     QStringLiteral("Verwenden des Profils (") + upper +
                                         QStringLiteral(") in Datei ") + file + QLatin1Char('\n') + text,
                                     1);
            for (const auto &[key, folder] : ReadFolderProfile(text))
                for (const TProfileKey &k : kProfileKeys)
                    if (key == QLatin1String(k.Key))
                        info->*(k.Setting) = folder;
            info->ProjectFolderFromCommandLine = true;
            return;
        }
        QString text;
        for (const TProfileKey &k : kProfileKeys)
            text += QString::fromLatin1(k.Key) + QLatin1Char('=') + info->*(k.Setting) + QStringLiteral("\r\n");
        QDir().mkpath(QFileInfo(file).path());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
            throw std::runtime_error(
                (QStringLiteral("Die Datei kann nicht geschrieben werden: ") + out.errorString()).toStdString());
        EventHandler()->AddEvent(QStringLiteral("Save profile"),
                                 QStringLiteral("Anlegen des Profils (") + upper + QStringLiteral(") in Datei ") +
                                     file + QLatin1Char('\n') + text,
                                 2);
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, 4,
                                        QStringLiteral("THauptForm.LoadProfil(") + upper +
                                            QStringLiteral(") von Datei ") + file);
    }
}

void THauptform::BuildRecentFileMenu()
{
    for (QAction *a : std::as_const(m_recentActions)) {
        m_projekt1->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    TOB5RegistryInfo *info = ProgramSettings();
    if (!info || info->RecentFileCount() == 0)
        return;
    for (int i = 0; i < info->RecentFileCount(); ++i) {
        const auto [display, path] = SplitRecentEntry(info->GetRecentFile(i));
        if (display.trimmed().isEmpty())
            continue;
        if (m_recentActions.isEmpty())
            m_recentActions.append(m_projekt1->addSeparator());
        QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(display);
        if (!path.trimmed().isEmpty() && QFileInfo::exists(path))
            caption += QStringLiteral(" (") + QFileInfo(path).fileName() + QLatin1Char(')');
        QAction *entry = m_projekt1->addAction(caption);
        SetTag(entry, i + 1);
        connect(entry, &QAction::triggered, this, [this, entry] { OpenRecentFile(entry); });
        info->SetRecentFileMenu(i, entry);
        m_recentActions.append(entry);
    }
}

void THauptform::OpenRecentFile(QAction *Entry)
{
    TOB5RegistryInfo *info = ProgramSettings();
    if (!info || !Entry)
        return;
    const auto [display, path] = SplitRecentEntry(info->GetRecentFile(TagOf(Entry) - 1));
    if (CloseEditor() == 0)
        return;
    for (const QString &candidate : {display, path}) {
        if (candidate.trimmed().isEmpty())
            continue;
        const QString resolved = ResolveProjectFile(candidate);
        if (!resolved.isEmpty() && QFileInfo::exists(resolved)) {
            info->ForgetRecentFileMenu(Entry);
            OpenEditor(resolved, 102);
            return;
        }
    }
    // An entry without "|" is a path alone: name that one.
    StdMeldung()->ShowHinweis(windowTitle(), FileNotFoundText(path.isEmpty() ? display : path), QString(),
                              QString(), smfOk);
}
