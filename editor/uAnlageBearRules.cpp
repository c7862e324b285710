#include "uAnlageBearRules.h"

#include <QMimeDatabase>

#include "Utanlage.h"
#include "uSysTools.h"

#include <QDir>
#include <QFileInfo>

void TAnlageBearState::Set(int Bit, bool On)
{
    if (Bit < 0 || Bit > 15)
        return;
    if (On)
        m_bits = quint16(m_bits | (1u << Bit));
    else
        m_bits = quint16(m_bits & ~(1u << Bit));
}

QString EditorPageName(int Page)
{
    static const char *names[EditorPageCount] = {"PAllgemein", "PBedarf",  "PDacher", "PSpeicher",
                                                 "PPumpe",     "POertlich", "PM153",  "PVersickerung"};
    return Page >= 0 && Page < EditorPageCount ? QString::fromLatin1(names[Page]) : QString();
}

QString EditorPageCaption(int Page)
{
    switch (Page) {
    case pgAllgemein: return QStringLiteral("Allgemein");
    case pgBedarf: return QStringLiteral("Bedarfswerte");
    case pgDacher: return QStringLiteral("Auffangflächen");
    case pgSpeicher: return QStringLiteral("Speichersimulation");
    case pgPumpe: return QStringLiteral("Pumpenauslegung");
    case pgOertlich: return QStringLiteral("Örtliche Bedingungen");
    case pgM153: return QStringLiteral("DWA-M 153");
    case pgVersickerung: return QStringLiteral("Versickerung/Rückhaltung");
    default: return QString();
    }
}

TProjectKindLayout ProjectKindLayout(int Kind)
{
    TProjectKindLayout l;
    l.Pages = {pgAllgemein};
    switch (Kind) {
    case 0:
        l.Pages << pgBedarf << pgDacher << pgSpeicher << pgPumpe << pgOertlich << pgM153 << pgVersickerung;
        l.RainGroupEnabled = true;
        l.RainSubPage = QStringLiteral("TN");
        break;
    case 1:
        l.Pages << pgBedarf << pgDacher << pgSpeicher;
        l.RainGroupEnabled = true;
        l.RainSubPage = QStringLiteral("TN");
        break;
    case 2:
    case 6:
        l.Pages << pgDacher << pgOertlich << pgM153 << pgVersickerung;
        l.RainGroupEnabled = true;
        l.RainSubPage = QStringLiteral("RS");
        break;
    case 3:
        l.Pages << pgPumpe;
        l.RainSubPage = QStringLiteral("LEER");
        break;
    case 4:
        l.Pages << pgDacher << pgM153;
        l.RainSubPage = QStringLiteral("RS");
        break;
    case 5:
        l.Pages << pgDacher;
        l.RainGroupEnabled = true;
        l.RainSubPage = QStringLiteral("RS");
        break;
    default:
        l.RainSubPage = QStringLiteral("LEER");
        break;
    }
    return l;
}

int KindOfStoredProject(int LastOpenedItem)
{
    return LastOpenedItem <= 0 ? 1 : LastOpenedItem;
}

void ClearResultsOfPage(int Page, TProjekt &Projekt, TEditorResultFlags &Flags)
{
    switch (Page) {
    case pgBedarf:
        Flags.DemandPresent = false;
        Projekt.SimulationFinished = false;
        break;
    case pgDacher:
        Flags.AreasPresent = false;
        Projekt.SimulationFinished = false;
        break;
    case pgSpeicher:
        Projekt.SimulationFinished = false;
        break;
    case pgPumpe:
        Projekt.PumpeBerechnet = false;
        break;
    case pgOertlich:
    case pgM153:
    case pgVersickerung:
        Projekt.VersickerungBerechnet = false;
        break;
    default:
        break;
    }
}

void ClearAllResults(TProjekt &Projekt, TEditorResultFlags &Flags)
{
    Projekt.SimulationFinished = false;
    Projekt.PumpeBerechnet = false;
    Projekt.VersickerungBerechnet = false;
    Flags = TEditorResultFlags();
}

bool EditorScriptCodeHasAction(int Code)
{
    if (Code >= 10 && Code <= 20)
        return true;
    if ((Code >= 60 && Code <= 69) || (Code >= 71 && Code <= 79))
        return true;
    switch (Code) {
    case 30: case 31: case 40: case 48: case 49: case 50: case 58: case 59:
        return true;
    default:
        return false;
    }
}

QList<int> ParseEditorScript(const QString &Script)
{
    QList<int> codes;
    QString rest = Script;
    while (!rest.trimmed().isEmpty()) {
        const QString token = CutToken(rest, QStringLiteral(";"), 1);
        const int code = StrToIntDef(token.trimmed(), 0);
        if (EditorScriptCodeHasAction(code))
            codes.append(code);
    }
    return codes;
}

TSaveDecision DecideSave(const QString &FileName, const QString &TemplateFile,
                         const QString &ExamplesFolder)
{
    if (FileName.trimmed().isEmpty())
        return TSaveDecision::SaveAs;
    const QString full = QFileInfo(FileName).absoluteFilePath();
    if (!TemplateFile.trimmed().isEmpty() &&
        full.compare(QFileInfo(TemplateFile).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return TSaveDecision::AskTemplate;
    // A blank examples folder would be contained in every name.
    QString examples = ExamplesFolder.trimmed();
    examples.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!examples.isEmpty() && full.toLower().contains(QDir::cleanPath(examples).toLower() + QLatin1Char('/')))
        return TSaveDecision::SaveAs;
    return TSaveDecision::Write;
}

QString EditorTitle(const QString &Aktenzeichen, const QString &Bauherr)
{
    const QString az = Aktenzeichen.trimmed();
    const QString bauherr = Bauherr.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!az.isEmpty() && !bauherr.isEmpty())
        return az + QStringLiteral(" / ") + bauherr;
    return az.isEmpty() ? bauherr : az;
}

QString EditorCaption(const QString &FileName, const QString &Title)
{
    if (FileName.trimmed().isEmpty())
        return QStringLiteral("[neu] ") + Title;
    return QLatin1Char('[') + QFileInfo(FileName).fileName() + QStringLiteral("] ") + Title;
}

QString RecentFileEntry(const QString &Title, const QString &FileName)
{
    if (!Title.isEmpty())
        return Title.left(20) + QStringLiteral("...") + QLatin1Char('|') + FileName;
    const QFileInfo info(FileName);
    if (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')))
        return info.fileName() + QLatin1Char('|') + FileName;
    return FileName;
}

QString DocumentOpenRefusal(const QString &Path)
{
    const QFileInfo info(Path);
    if (Path.trimmed().isEmpty() || !info.exists())
        return QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(Path);
    if (info.isDir())
        return QString();
    // A link in a project file comes from outside: it may show a document, never run anything.
    static const QStringList programs = {
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"),
        QStringLiteral("exe"),     QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"), QStringLiteral("jar"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("py"),      QStringLiteral("pl"),  QStringLiteral("rb"),
        QStringLiteral("vbs"),     QStringLiteral("ps1"), QStringLiteral("lnk"),
        QStringLiteral("scr"),     QStringLiteral("pif"), QStringLiteral("command"),
        QStringLiteral("deb"),     QStringLiteral("rpm"), QStringLiteral("js")};
    // A link may point elsewhere under a harmless name: the target decides, by name and content.
    const QFileInfo target(info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath());
    static const QStringList programTypes = {
        QStringLiteral("application/x-desktop"),       QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),     QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-shellscript"),   QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),               QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-java-archive"),  QStringLiteral("application/vnd.debian.binary-package"),
        QStringLiteral("application/x-rpm"),           QStringLiteral("application/x-ruby"),
        QStringLiteral("application/javascript"),      QStringLiteral("text/javascript"),
        QStringLiteral("application/x-appimage")};
    const QMimeDatabase mime;
    const QMimeType byContent = mime.mimeTypeForFile(target, QMimeDatabase::MatchContent);
    const QMimeType byName = mime.mimeTypeForFile(target, QMimeDatabase::MatchExtension);
    const auto isProgram = [&](const QMimeType &Type) {
        for (const QString &p : programTypes)
            if (Type.inherits(p))
                return true;
        return false;
    };
    if (info.isExecutable() || target.isExecutable() || programs.contains(info.suffix().toLower()) ||
        programs.contains(target.suffix().toLower()) || isProgram(byContent) || isProgram(byName))
        return QStringLiteral("Die Datei \"%1\" ist ein Programm oder eine Verknüpfung zu einem "
                              "Programm und wird aus Sicherheitsgründen nicht geöffnet.")
            .arg(Path);
    return QString();
}

QString DocumentOutsideNote(const QString &Path, const QStringList &ProjectFolders)
{
    const QFileInfo info(Path);
    const QString target = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    for (const QString &folder : ProjectFolders) {
        if (folder.trimmed().isEmpty())
            continue;
        const QFileInfo f(folder);
        QString root = f.canonicalFilePath().isEmpty() ? f.absoluteFilePath() : f.canonicalFilePath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        if (target.startsWith(root))
            return QString();
    }
    return QStringLiteral("Die Verknüpfung zeigt auf eine Datei außerhalb der Projektordner:\\n%1").arg(target);
}

QList<TDocumentFolder> ParseDocumentTree(const QStringList &Lines)
{
    QList<TDocumentFolder> folders;
    for (const QString &line : Lines) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('\t'))) {
            if (folders.isEmpty())
                folders.append({QStringLiteral("Neuer Dokumentenordner"), {}});
            folders.last().Files.append(line.trimmed());
        } else {
            folders.append({line.trimmed(), {}});
        }
    }
    return folders;
}

QStringList DocumentTreeLines(const QList<TDocumentFolder> &Folders)
{
    QStringList lines;
    for (const TDocumentFolder &f : Folders) {
        lines.append(f.Caption);
        for (const QString &file : f.Files)
            lines.append(QLatin1Char('\t') + file);
    }
    return lines;
}

QList<TDocumentFolder> DefaultDocumentFolders()
{
    return {{QStringLiteral("Entwürfe & Notizen"), {}},
            {QStringLiteral("Dateien & Dokumente"), {}},
            {QStringLiteral("Pläne und Skizzen"), {}}};
}
