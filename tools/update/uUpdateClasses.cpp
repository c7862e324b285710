/*
 * Turns the text of a signed update script into elements, decides for each whether its file is
 * new, outdated, current or to be deleted, and carries the elements out with backup, checksum test
 * and rollback. The text comes from a file or a transfer and passes through setUpdatescript into
 * parseUpdatescript, which builds elements only after the frame and the signature have been
 * accepted. executeUpdatescript then works in script order: back up the target, fetch or copy into
 * a temporary file beside it, check that file, rename it into place. The engine owns the elements
 * and drops them when a new script is parsed; they call back to it for folders, backup names and
 * events. Waits and element events process the event queue, so handlers can run in the middle of a
 * run.
 */
#include "uUpdateClasses.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uHTTPGetFile.h"
#include "uPathCase.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uUpdateVariants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QRandomGenerator>
#include <QThread>

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Both lines look like comments to the element parser, since they begin with "//". The signature
// line is left out of the signed text, whereas the checksum lines stay in it, so the signature
// covers the checksums too.
const QString kSignaturPrefix = QStringLiteral("// signatur:");
const QString kShaPrefix = QStringLiteral("// sha256:");

// An empty folder stays empty instead of turning into "/", the root of the file system. The
// closing slash also matters for prefix tests: "/opt/app/" does not match "/opt/app2/x".
QString WithSlash(const QString &Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Cuts the text up to the next Sep (the whole text when there is none).
QString CutField(QString &Rest, QChar Sep)
{
    // A missing field gives an empty text and leaves Rest empty, so a short script line needs no
    // extra check by the caller. "a; b;c" returns "a" and leaves " b;c"; the blank goes when the
    // next field is cut.
    const int i = Rest.indexOf(Sep);
    QString part;
    if (i < 0) {
        part = Rest;
        Rest.clear();
    } else {
        part = Rest.left(i);
        Rest = Rest.mid(i + 1);
    }
    return part.trimmed();
}

QString ReplaceAllCaseless(QString Text, const QString &What, const QString &With)
{
    // An empty search text would be found at the same position again and again, and the loop would
    // not end.
    if (What.isEmpty())
        return Text;
    int i = 0;
    while ((i = Text.indexOf(What, i, Qt::CaseInsensitive)) >= 0) {
        Text.replace(i, What.size(), With);
        // The search goes on behind the inserted text, so a replacement that itself contains the
        // searched text is not replaced a second time.
        i += With.size();
    }
    return Text;
}

// SHA-256 of a file's content; empty when it cannot be read.
QByteArray FileSha256(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // The hash reads from the open file itself, so a large download need not be held in memory as
    // a whole. A failed read gives the same empty result as a file that cannot be opened.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QByteArray();
    return hash.result();
}

// A name with a control character is never a file's name: the system ends a name at a NUL, so
// the file reached would be another than the one checked.
bool HasControlChar(const QString &Text)
{
    // The category takes in 0x00 to 0x1F and 0x7F to 0x9F, so tabs and line breaks count as well
    // as NUL.
    for (const QChar c : Text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A text for the log with its control characters written as "<hex>".
QString Printable(const QString &Text)
{
    // A NUL becomes "<00>" and a line feed "<0a>", so text from a script cannot begin a line of
    // its own in the log.
    QString out;
    for (const QChar c : Text)
        out += c.category() == QChar::Other_Control ? QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

// The path with its links resolved: the deepest part that exists as its canonical path, the
// rest as written. Empty when a part is a link that leads nowhere (where it writes is unknown).
QString ResolvedPath(const QString &Path)
{
    // Walks upwards until a part exists and collects the missing rest in tail. For
    // "/opt/app/new/x.dll" with only "/opt/app" present, tail grows to "x.dll" and then
    // "new/x.dll", and the result is the canonical form of "/opt/app" plus "/new/x.dll".
    QString head = QDir::cleanPath(Path);
    QString tail;
    for (;;) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty())
                return QString();
            return tail.isEmpty() ? canonical : WithSlash(canonical) + tail;
        }
        // exists() follows links, so a link without a destination counts as missing there and is
        // recognised only here. Climbing past it would treat the link as an ordinary folder still
        // to be created.
        if (info.isSymLink())
            return QString();
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QString();
        tail = tail.isEmpty() ? head.mid(slash + 1) : head.mid(slash + 1) + QLatin1Char('/') + tail;
        // left(0) would give an empty text for a part directly below the root. Keeping "/" lets an
        // absolute path end at a folder that exists, while a relative path ends above, where no
        // slash is left.
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
}

// Element text of the log lines.
QString ElementText(const TUpdateClass &Engine, const TUpdateClassObjekt &O)
{
    return Engine.DownloadSource(&O) + O.Datei + QStringLiteral(" --> ") + O.Ziel + QStringLiteral(", ") +
           QString::number(O.Groesse) + QStringLiteral(" Bytes");
}

QString Quoted(const QString &Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

// The date of a script line: the program's date format with an optional time.
QDateTime ParseScriptDate(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // The local format is tried first and the first form that fits wins. An invalid result means
    // the line has no usable date; SetState then decides by the version alone.
    if (const auto d = StrToDateTimeOpt(t))
        return *d;
    // The maker's server writes the German form whatever this computer's format is.
    for (const char *format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return QDateTime();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Versions
// ---------------------------------------------------------------------------------------------

QString VersionKey(const QString &Version)
{
    // Builds a text of 20 digits that sorts like the version. "1.2.10" becomes 00001 00002 00010
    // 00001 without the blanks: the missing fourth part takes its default of 1. A part that is no
    // number is filled in the same way, and parts after the fourth are ignored.
    const QStringList parts = Version.split(QLatin1Char('.'));
    static const int defaults[4] = {1, 0, 1, 1};
    QString key;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        qint64 n = i < parts.size() ? parts.at(i).trimmed().toLongLong(&ok) : 0;
        if (!ok)
            n = defaults[i];
        // Only the low 16 bits count, so 65536 is the same as 0, and -1 the same as 65535. This
        // keeps each part within its five digits.
        const quint16 value = quint16(quint64(n) & 0xFFFF);
        // Five digits hold every 16-bit value, so the text order is the numbers' order.
        key += QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
    }
    return key;
}

int CompareVersions(const QString &A, const QString &B)
{
    const int c = QString::compare(VersionKey(A), VersionKey(B));
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// A dot counts as the start of an extension only when it stands behind the first character of the
// file name. "/a/tool.exe" with ".ex_" gives "/a/tool.ex_"; "/a.b/tool" and "/a/.conf" have no
// extension in this sense and get the new one appended.
QString ChangeFileExt(const QString &Path, const QString &Ext)
{
    const int slash = Path.lastIndexOf(QLatin1Char('/'));
    const int dot = Path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1)
        return Path.left(dot) + Ext;
    return Path + Ext;
}

// Has no scheme, so the transfer reaches it by https, and DownloadSource can put a scheme in
// front.
QString DefaultUpdateHost() { return QStringLiteral("update.vantorel-zivererivirovadidod.de"); }

// ---------------------------------------------------------------------------------------------
// TUpdateClassObjekt
// ---------------------------------------------------------------------------------------------

TUpdateClassObjekt::TUpdateClassObjekt(TUpdateClass *Engine) : m_engine(Engine) {}

// Reads a line of the form name=source;file;version;date;size;target;action;text. The first "="
// ends the name, and only the text behind the seventh ";" may contain further semicolons. The
// result is an element for every line, also for comments, empty lines and refused targets, so the
// engine's list follows the script line by line.
std::unique_ptr<TUpdateClassObjekt> TUpdateClassObjekt::CreateFromScriptLine(TUpdateClass *Engine,
                                                                             const QString &PaketVersion,
                                                                             const QString &Line,
                                                                             const QByteArray &Sha256)
{
    auto o = std::make_unique<TUpdateClassObjekt>(Engine);
    o->Zeile = Line;
    const int eq = Line.indexOf(QLatin1Char('='));
    o->Anzeigename = (eq >= 0 ? Line.left(eq) : Line).trimmed();
    const QString rest = eq >= 0 ? Line.mid(eq + 1) : QString();
    // Comments and lines without a value become finished elements without a state, which
    // executeUpdatescript skips.
    if (o->Anzeigename.startsWith(QStringLiteral("//")) || rest.trimmed().isEmpty()) {
        o->Ergebnis = erErledigt;
        o->Elementstatus = esKeiner;
        return o;
    }
    QString fields = rest;
    o->Quelle = CutField(fields, QLatin1Char(';'));
    o->Datei = CutField(fields, QLatin1Char(';'));
    o->Sollversion = CutField(fields, QLatin1Char(';'));
    o->Datum = ParseScriptDate(CutField(fields, QLatin1Char(';')));
    bool ok = false;
    // A size that is missing, unreadable or too large for an int becomes 0, meaning not given. The
    // size comparison is then skipped and the download gets the general limit MaxUnsizedDownload;
    // the checksum is still required.
    o->Groesse = CutField(fields, QLatin1Char(';')).toInt(&ok);
    if (!ok)
        o->Groesse = 0;
    const QString ziel = CutField(fields, QLatin1Char(';'));
    o->Aktion = CutField(fields, QLatin1Char(';')).toLower();
    o->Infotext = fields.trimmed();
    o->Sha256 = Sha256;
    // Tested before ResolveTarget, because that already looks up the names on disk.
    if (HasControlChar(o->Quelle) || HasControlChar(o->Datei) || HasControlChar(ziel)) {
        o->Abgelehnt = true;
        EventHandler()->AddEvent(QStringLiteral("Ziel abgelehnt"),
                                 QStringLiteral("Quelle oder Ziel enthält ein Steuerzeichen: %1").arg(Printable(Line)), LOG_ERR);
    } else {
        o->ResolveTarget(ziel);
    }
    // A refused element gets no state from SetState, but it stays in the list with its line, so
    // that the refusal can be shown and parseUpdatescript can turn down the whole script.
    if (o->Abgelehnt) {
        o->Ergebnis = erFehler;
        o->Elementstatus = esKeiner;
        o->Bestaetigt = false;
        return o;
    }
    o->SetState(PaketVersion);
    return o;
}

// Finds two paths: Ziel, the file to write, and Pruefdatei, the file whose existence and date tell
// whether the element is needed. They differ where the new file waits beside the one in use. The
// first branch that fits decides, so the rules for the tool itself come before those for names and
// folders.
void TUpdateClassObjekt::ResolveTarget(const QString &Field)
{
    const QString folder = m_engine->ProgramFolder();
    const QString own = m_engine->GetOwnExe();
    QString target = Field;
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The backslashes have to be turned before this, since the placeholder is searched with "/".
    // The folder brings its own closing slash: with "/opt/app/", "%program%\Hilfe\a.htm" becomes
    // "/opt/app/Hilfe/a.htm".
    target = ReplaceAllCaseless(target, QStringLiteral("%program%/"), folder).trimmed();
    target = TShellFolders::ExpandPlaceholders(target);
    m_referenzVersion.clear();
    const QString updateTool = folder + QFileInfo(own).fileName();
    if (target.compare(own, Qt::CaseInsensitive) == 0) {
        // The update tool never overwrites itself: the new one waits beside it.
        Pruefdatei = own;
        target = ChangeFileExt(own, QStringLiteral(".ex_"));
    } else if (ChangeFileExt(target, QStringLiteral(".ex_")).compare(ChangeFileExt(own, QStringLiteral(".ex_")),
                                                                      Qt::CaseInsensitive) == 0) {
        // The same path as the tool under another extension is also the tool: for
        // "/opt/app/tool.exe", the targets "/opt/app/tool.new" and "/opt/app/tool.ex_" both end as
        // "/opt/app/tool.ex_".
        Pruefdatei = own;
        target = ChangeFileExt(target, QStringLiteral(".ex_"));
    } else if (target.contains(QStringLiteral("vireo.exe")) || target.contains(QStringLiteral("update2.ex_"))) {
        // Here the version of the tool's file in the program folder is the reference for SetState
        // instead of the package version.
        Pruefdatei = updateTool;
        m_referenzVersion = GetFileVersionText(updateTool, 4);
    } else {
        // A file of the same name directly in the program folder keeps the target as the script
        // gives it. This has to be asked before the folder rules below, which move the target into
        // a data folder.
        const QString name = QFileInfo(target).fileName();
        const QString lower = target.toLower();
        if (!name.isEmpty() && FindPathCase(folder + name)) {
            Pruefdatei = target;
        } else if (lower.contains(QStringLiteral("/drucken/")) || lower.contains(QStringLiteral(".obv")) ||
                   lower.contains(QStringLiteral(".rtf")) || lower.contains(QStringLiteral("/m153"))) {
            // Only the program folder in front is exchanged, the rest of the path stays. With
            // "/home/u/data" as Benutzerdaten, "/opt/app/Drucken/a.txt" becomes
            // "/home/u/data/Drucken/a.txt".
            target = ReplaceAllCaseless(target, folder, WithSlash(m_engine->Benutzerdaten));
            Pruefdatei = target;
        } else if (lower.contains(QStringLiteral("/hilfe/")) || lower.contains(QStringLiteral("/system/"))) {
            target = ReplaceAllCaseless(target, folder, WithSlash(m_engine->Anwendungsdaten));
            Pruefdatei = target;
        } else if (lower.contains(QStringLiteral("/projekte/"))) {
            target = ReplaceAllCaseless(target, folder, WithSlash(m_engine->Benutzerdaten));
            Pruefdatei = target;
        } else {
            // Nothing to compare with: SetState takes an empty Pruefdatei as a new file.
            Pruefdatei.clear();
        }
    }
    // Existing folders and files are found in any spelling.
    Ziel = ResolvePathCase(target);
    if (!Pruefdatei.isEmpty())
        Pruefdatei = ResolvePathCase(Pruefdatei);
    // The test comes after the spelling has been resolved, because that path is the one written
    // later. A refused element gets no backup name, so it does not cause a backup folder to be
    // created.
    if (!TargetAllowed()) {
        Abgelehnt = true;
        Pruefdatei.clear();
        return;
    }
    Sicherungsdatei = m_engine->NextBackupName(QFileInfo(Ziel).fileName());
}

// Asked when the script is read, again just before an element is carried out, and again before a
// rollback, because links and folders on disk can change between these moments. Each refusal is
// logged with the script line.
bool TUpdateClassObjekt::TargetAllowed() const
{
    // Only inside the installation: the staged copy of the tool itself, or the program folder
    // and the two data folders.
    const QString own = m_engine->GetOwnExe();
    const QString ownFolder = WithSlash(QFileInfo(own).absolutePath());
    // The staged copy is allowed by its exact path, so the tool can renew itself even when it lies
    // outside the program and data folders.
    const bool ownStage = Ziel == ChangeFileExt(own, QStringLiteral(".ex_")) && ownFolder == WithSlash(QFileInfo(Ziel).absolutePath());
    if (ownStage || m_engine->IsAllowedTarget(Ziel))
        return true;
    EventHandler()->AddEvent(QStringLiteral("Ziel abgelehnt"),
                             QStringLiteral("Das Ziel [%1] liegt außerhalb der Programm- und Datenordner: %2")
                                 .arg(Printable(Ziel), Printable(Zeile)),
                             LOG_ERR);
    return false;
}

void TUpdateClassObjekt::SetState(const QString &PaketVersion)
{
    if (Aktion == QStringLiteral("info")) {
        Elementstatus = esInfo;
    } else if (Aktion == QStringLiteral("news")) {
        Elementstatus = esNews;
        // The handler runs while the script is still being parsed. This element is not in the
        // engine's list yet, and its result is set only afterwards.
        if (m_engine->OnNews)
            m_engine->OnNews(this);
    } else if (Aktion == QStringLiteral("delete")) {
        // A file that is gone already is deleted: there is nothing to fetch and nothing to do.
        const QFileInfo target(Ziel);
        // A link without a destination does not count as existing but still has to be deleted, so
        // it is asked for separately.
        Elementstatus = (target.exists() || target.isSymLink()) ? esLoeschen : esAktuell;
    } else if (Pruefdatei.isEmpty() || !QFileInfo::exists(Pruefdatei)) {
        Elementstatus = esNeu;
    } else {
        const QDateTime local = QFileInfo(Pruefdatei).lastModified();
        const QString reference = m_referenzVersion.isEmpty() ? PaketVersion : m_referenzVersion;
        if (Datum.isValid() && local < Datum)
            Elementstatus = esUpdate;
        else
            Elementstatus = CompareVersions(Sollversion, reference) > 0 ? esUpdate : esAktuell;
        // When the file checked is not the file written, as with the staged copy of the tool, the
        // target is a file put beside the old one, so the element counts as new.
        if (Elementstatus == esUpdate && Pruefdatei != Ziel)
            Elementstatus = esNeu;
    }
    Ergebnis = erOffen;
    // Elements start out selected, including the current ones; SetAllSelected or a handler can
    // change that before the run.
    Bestaetigt = true;
}

QString TUpdateClassObjekt::DownloadTargetName()
{
    // Beside the target, so that the finished file replaces it in one rename.
    const QString folder = WithSlash(QFileInfo(Ziel).absolutePath());
    for (int i = 0; i < 100; ++i) {
        const QString name = folder + QStringLiteral("upd%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile f(name);
        // NewOnly fails when the name is taken, so success both finds a free name and reserves it
        // with an empty file. The caller has to fill, replace or remove that file. After 100
        // failures, for example in a folder without write permission, the result is empty.
        if (f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            return name;
    }
    return QString();
}

// Moves a checked temporary file to its final name. It returns false with Source still in place,
// so the caller has to remove that file.
bool TUpdateClassObjekt::InstallFile(const QString &Source, const QString &Final)
{
    const QString text = QStringLiteral("Von ") + Quoted(Source) + QStringLiteral(" nach ") + Quoted(Final);
    const bool existed = QFileInfo::exists(Final);
    // A file is only replaced when the run holds its backup; anything else that appeared there
    // stays untouched.
    if (existed && !(Sicherung == sbGesichert && Final == Ziel)) {
        EventHandler()->AddEvent(QStringLiteral("Datei umbenennen: existiert bereits"), text, LOG_ERR);
        return false;
    }
    // Programs stay runnable: the permissions of the file replaced, or of the tool itself for
    // its staged copy and for elements that are run.
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (existed)
        perms = QFileInfo(Final).permissions();
    else if (Final == ChangeFileExt(m_engine->GetOwnExe(), QStringLiteral(".ex_")) || Aktion == QStringLiteral("execute"))
        perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Set before the rename, so that the file does not appear under its final name with the wrong
    // permissions.
    QFile::setPermissions(Source, perms);
    // The system's rename replaces an existing file, which an update needs; QFile::rename refuses
    // when the new name exists.
    if (::rename(QFile::encodeName(Source).constData(), QFile::encodeName(Final).constData()) != 0) {
        EventHandler()->AddEvent(QStringLiteral("Datei umbenennen fehlgeschlagen"), text, LOG_ERR);
        return false;
    }
    // Remembered only when nothing was there before, because Restore deletes this file. A replaced
    // file comes back from its backup instead.
    if (!existed)
        AngelegteDatei = Final;
    return true;
}

// Last step for downloads and copies: size, checksum, installation. Result is 1 when the file was
// fetched completely; another value is handed back unchanged. Each failure removes the temporary
// file, and on success the rename has already taken it away.
int TUpdateClassObjekt::FinishDownload(int Result)
{
    if (Result != 1) {
        if (!Ladedatei.isEmpty())
            QFile::remove(Ladedatei);
        return Result;
    }
    // A missing file gives -1 here and an empty hash below, so it fails one of the two tests even
    // when the script names no size.
    const qint64 size = QFileInfo(Ladedatei).exists() ? QFileInfo(Ladedatei).size() : -1;
    if (Groesse != 0 && size != Groesse) {
        EventHandler()->AddEvent(QStringLiteral("Download-Dateigröße abweichend"),
                                 QStringLiteral("Dateigröße des Downloads (%1) ungleich der Skriptvorgabe (%2)")
                                     .arg(size)
                                     .arg(Groesse),
                                 LOG_ERR);
        QFile::remove(Ladedatei);
        return 0;
    }
    const QByteArray hash = FileSha256(Ladedatei);
    // An element without a checksum is not installed. Asking for the empty value first also keeps
    // it from matching the empty hash of a file that could not be read.
    if (Sha256.isEmpty() || hash != Sha256) {
        EventHandler()->AddEvent(QStringLiteral("Download-Prüfsumme abweichend"),
                                 QStringLiteral("Prüfsumme des Downloads [%1] ungleich der Skriptvorgabe [%2]: %3")
                                     .arg(QString::fromLatin1(hash.toHex()),
                                          Sha256.isEmpty() ? QStringLiteral("keine") : QString::fromLatin1(Sha256.toHex()), Ziel),
                                 LOG_ERR);
        QFile::remove(Ladedatei);
        return 0;
    }
    if (!InstallFile(Ladedatei, Ziel)) {
        QFile::remove(Ladedatei);
        return 0;
    }
    return 1;
}

// Takes back what the run did to this element, judged by two traces: Sicherung tells whether the
// old file was saved, AngelegteDatei names a file that was not there before. Returns false when
// something could not be taken back; its path is then in NichtZurueckgesetzt.
bool TUpdateClassObjekt::Restore()
{
    // A rollback writes and deletes as the run does: only where the target really lies inside.
    if ((Sicherung == sbGesichert || !AngelegteDatei.isEmpty()) && !TargetAllowed()) {
        Ergebnis = erUnveraendert;
        m_engine->NichtZurueckgesetzt << Ziel;
        m_engine->RaiseObjektEvent(this);
        return false;
    }
    bool ok = true;
    if (Sicherung == sbGesichert) {
        const QString text = QStringLiteral("Restore fehlgeschlagen, ");
        if (!QFileInfo::exists(Sicherungsdatei)) {
            Ergebnis = erUnveraendert;
            EventHandler()->AddEvent(text + QStringLiteral("Datei [%1] nicht vorhanden").arg(Sicherungsdatei), QString(), LOG_WARNING);
            ok = false;
        } else {
            // The backup goes back through a copy beside the target and one rename.
            const QString tmp = DownloadTargetName();
            // DownloadTargetName left an empty file under this name, and QFile::copy does not
            // overwrite, so it has to go first.
            QFile::remove(tmp);
            const bool copied = !tmp.isEmpty() && QFile::copy(Sicherungsdatei, tmp) &&
                                ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(Ziel).constData()) == 0;
            if (copied) {
                Ergebnis = erWiederhergestellt;
                EventHandler()->AddEvent(QStringLiteral("Restore [%1]").arg(Ziel), QString(), LOG_NOTICE);
            } else {
                QFile::remove(tmp);
                Ergebnis = erUnveraendert;
                EventHandler()->AddEvent(text + QStringLiteral("Datei [%1] konnte nicht zurückopiert werden").arg(Sicherungsdatei),
                                         QString(), LOG_WARNING);
                ok = false;
            }
        }
        if (!ok)
            m_engine->NichtZurueckgesetzt << Ziel;
        if (!AngelegteDatei.isEmpty() && AngelegteDatei != Ziel) {
            if (QFile::remove(AngelegteDatei)) {
                AngelegteDatei.clear();
            } else {
                EventHandler()->AddEvent(QStringLiteral("Undo fehlgeschlagen [%1]").arg(AngelegteDatei), QString(), LOG_WARNING);
                m_engine->NichtZurueckgesetzt << AngelegteDatei;
                ok = false;
            }
        }
    } else if (Sicherung == sbNichts) {
        if (!AngelegteDatei.isEmpty()) {
            // Only a file that this run put there is taken away again.
            if (QFile::remove(AngelegteDatei)) {
                EventHandler()->AddEvent(QStringLiteral("Undo [%1]").arg(AngelegteDatei), QString(), LOG_NOTICE);
                // Cleared so that a second Restore does not try to delete the file again and
                // report a failure.
                AngelegteDatei.clear();
                Ergebnis = erRueckgaengig;
            } else {
                // The file stays where it was put: that is no rollback.
                EventHandler()->AddEvent(QStringLiteral("Undo fehlgeschlagen [%1]").arg(AngelegteDatei), QString(), LOG_WARNING);
                m_engine->NichtZurueckgesetzt << AngelegteDatei;
                Ergebnis = erErledigt;
                ok = false;
            }
        } else if ((Elementstatus >= esNeu && Elementstatus <= esLoeschen) || Elementstatus == esInfo ||
                   Elementstatus == esNews) {
            // Nothing was written for this element. A new element that an earlier call has already
            // rolled back keeps that result instead of being marked as unchanged.
            if (Ergebnis == erOffen || Elementstatus != esNeu || Ergebnis == erFehler)
                Ergebnis = erUnveraendert;
        }
    } else if (Elementstatus != esKeiner && Elementstatus != esAktuell && Ergebnis == erOffen) {
        // Reached when the backup failed, in which case the target was not touched. An error
        // already noted stays visible; only an open result becomes unchanged.
        Ergebnis = erUnveraendert;
    }
    m_engine->RaiseObjektEvent(this);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// TUpdateClass
// ---------------------------------------------------------------------------------------------

TUpdateClass::TUpdateClass(QObject *Parent) : QObject(Parent), PublicKey(DefaultPublicKey()) {}

TUpdateClass::~TUpdateClass() { ClearObjects(); }

// Turns the Base64 text into the raw bytes that VerifySignature expects; a key of another length
// than 32 bytes makes every check fail.
QByteArray TUpdateClass::DefaultPublicKey()
{
    return QByteArray::fromBase64("oKOdV2OPtpF7jckGTFCb99hxJHVfaqBdyUTbWMTk4uE=");
}

QString TUpdateClass::GetApplikationName() const
{
    // Without a program name the tool itself counts as the program, and ProgramFolder becomes the
    // tool's folder.
    return ApplikationName.isEmpty() ? GetOwnExe() : ApplikationName;
}

QString TUpdateClass::GetUpdateServer() const
{
    return UpdateServer.trimmed().isEmpty() ? DefaultUpdateHost() : UpdateServer;
}

QString TUpdateClass::GetUpdateinfoFile() const
{
    if (!UpdateinfoFile.isEmpty())
        return UpdateinfoFile;
    // For a tool named "Update2.exe" the name is "update2.ver". The same name serves for the
    // download, for a local script without a file name and for posting the log.
    return QFileInfo(GetOwnExe()).completeBaseName().toLower() + QStringLiteral(".ver");
}

QString TUpdateClass::GetOwnExe() const
{
    return OwnExe.isEmpty() ? TShellFolders::GetExeFileName() : OwnExe;
}

QString TUpdateClass::ProgramFolder() const
{
    return WithSlash(QFileInfo(GetApplikationName()).absolutePath());
}

QStringList TUpdateClass::TargetRoots() const
{
    QStringList roots;
    for (const QString &f : {ProgramFolder(), Anwendungsdaten, Benutzerdaten}) {
        if (f.trimmed().isEmpty())
            continue;
        QString clean = QDir::cleanPath(QString(f).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Relative folders are left out, and so is "/", which would make every path on the
        // computer an allowed target.
        if (QDir::isAbsolutePath(clean) && clean != QStringLiteral("/"))
            roots << WithSlash(clean);
    }
    return roots;
}

// Needs two agreeing answers: the path as written and the path with its links resolved must both
// lie below an allowed folder. If "/opt/app/link" leads to "/etc", then "/opt/app/link/x" passes
// the first test but resolves to "/etc/x" and is refused.
bool TUpdateClass::IsAllowedTarget(const QString &Path) const
{
    if (Path.isEmpty() || !QDir::isAbsolutePath(Path) || HasControlChar(Path))
        return false;
    // Must come before cleanPath, which would remove the ".." parts and hide them.
    for (const QString &part : Path.split(QLatin1Char('/')))
        if (part == QStringLiteral(".."))
            return false;
    const QString clean = QDir::cleanPath(Path);
    // The folder itself is no target, only something below it. Root has to end with a slash, or
    // "/opt/app2/x" would count as inside "/opt/app".
    const auto inside = [](const QString &Where, const QString &Root) {
        return Where.startsWith(Root) && Where.size() > Root.size();
    };
    const QStringList roots = TargetRoots();
    if (std::none_of(roots.begin(), roots.end(), [&](const QString &Root) { return inside(clean, Root); }))
        return false;
    // A link inside the folders may lead out of them: where the path really leads counts too.
    const QString resolved = ResolvedPath(clean);
    if (resolved.isEmpty())
        return false;
    for (const QString &root : roots) {
        // The folders are resolved as well, since one of them may itself be reached through a
        // link. Any of them may match here, so a link from the program folder into a data folder
        // is accepted.
        const QString resolvedRoot = ResolvedPath(root);
        if (!resolvedRoot.isEmpty() && inside(resolved, WithSlash(resolvedRoot)))
            return true;
    }
    return false;
}

QString TUpdateClass::BackupFolder()
{
    // Created on first use, and again under a new name when the folder has disappeared since.
    if (m_backupFolder.isEmpty() || !QFileInfo(m_backupFolder).isDir()) {
        // One private folder per engine: nobody else can put a file under a backup's name.
        QString base = ShellFolders()->TempDirectory();
        if (base.isEmpty())
            base = WithSlash(QDir::tempPath());
        for (int i = 0; i < 100; ++i) {
            const QString name = base + QStringLiteral("kelvo-sicherung-%1/").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            // mkdir fails when the name exists, so a folder made by someone else is not taken
            // over, and only the owner gets access. If no attempt succeeds the result is empty,
            // and BackupItem then reports a failure for an existing file.
            if (QDir().mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                m_backupFolder = name;
                break;
            }
        }
    }
    return m_backupFolder;
}

QString TUpdateClass::NextBackupName(const QString &FileName)
{
    // The counter keeps files of the same name from different folders apart, such as "1_a.dll" and
    // "2_a.dll".
    return BackupFolder() + QString::number(++m_backupCounter) + QLatin1Char('_') + FileName;
}

void TUpdateClass::ClearObjects()
{
    m_objects.clear();
}

TUpdateClassObjekt *TUpdateClass::GetObjekt(int Index) const
{
    if (Index < 0 || Index >= int(m_objects.size()))
        return nullptr;
    return m_objects[size_t(Index)].get();
}

void TUpdateClass::RaiseObjektEvent(TUpdateClassObjekt *Objekt)
{
    // Pending events are handled right after the handler, so the window stays alive during a run.
    // Callers must expect that the user or a timer has changed state when this returns.
    if (OnUpdateClassObjektEvent) {
        OnUpdateClassObjektEvent(Objekt);
        QCoreApplication::processEvents();
    }
}

// Transfers move forward only while events are processed, so a plain sleep would wait for ever.
// Each round handles events for at most about 20 ms, and the pause of 1 ms keeps the loop from
// using a full processor core.
void TUpdateClass::WaitWhile(const std::function<bool()> &Busy)
{
    while (Busy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// Brings the script into the one form that is signed: no carriage returns, no signature line, no
// empty lines at the end, UTF-8 with a line feed after each line. "a\r\nb\r\n// signatur: x" and
// "a\nb\n" both give "a\nb\n". Changing any of these steps makes existing signatures invalid.
QByteArray TUpdateClass::SignedContent(const QString &Script)
{
    QStringList lines = Script.split(QLatin1Char('\n'));
    QStringList kept;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().startsWith(kSignaturPrefix, Qt::CaseInsensitive))
            continue;
        kept << line;
    }
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    QByteArray out;
    for (const QString &line : kept)
        out += line.toUtf8() + '\n';
    return out;
}

QByteArray TUpdateClass::ScriptSignature(const QString &Script)
{
    // The first signature line counts. Without one the result is empty, and VerifySignature
    // refuses it by its length.
    for (const QString &line : Script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(kSignaturPrefix, Qt::CaseInsensitive))
            return QByteArray::fromBase64(t.mid(kSignaturPrefix.size()).trimmed().toLatin1());
    }
    return QByteArray();
}

bool TUpdateClass::VerifySignature(const QByteArray &Content, const QByteArray &Signature,
                                   const QByteArray &PublicKey)
{
    // Ed25519 has fixed lengths, 32 bytes for the raw public key and 64 for a signature, and the
    // key is read below with exactly that length.
    if (PublicKey.size() != 32 || Signature.size() != 64)
        return false;
    EVP_PKEY *key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char *>(PublicKey.constData()), 32);
    if (!key)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // No digest is named, because Ed25519 does its own hashing and takes the whole message in one
    // call. The comparison with 1 matters: OpenSSL reports errors with other values, some of them
    // negative, which would count as true.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(Signature.constData()), size_t(Signature.size()),
                               reinterpret_cast<const unsigned char *>(Content.constData()), size_t(Content.size())) == 1;
    // Both are released on success and failure alike; the free function accepts a null context.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

// Text is the script itself or, with FromFile, the name of its file. Both ways end in the same
// list of lines without carriage returns, which parseUpdatescript then reads. A handler of
// OnGotUpdateInformations therefore finds the elements already built.
bool TUpdateClass::setUpdatescript(const QString &Text, bool FromFile)
{
    if (FromFile) {
        QFile f(Text);
        if (!f.open(QIODevice::ReadOnly)) {
            // The exception is not thrown; it only carries the error text of the file into the
            // common log routine.
            const std::runtime_error e(f.errorString().toStdString());
            EventHandler()->HandleException(&e, nullptr, LOG_ERR, QStringLiteral("setUpdatescript(") + Text + QLatin1Char(')'));
            // A file that cannot be read is no script, not the previous one again.
            m_lines.clear();
        } else {
            m_lines = DecodeTextFileBytes(f.readAll()).split(QLatin1Char('\n'));
        }
    } else {
        m_lines = Text.split(QLatin1Char('\n'));
    }
    for (QString &l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A text that ends with a line break has no further line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    parseUpdatescript();
    if (m_resultCode != 0 && OnGotUpdateInformations)
        OnGotUpdateInformations();
    return m_resultCode != 0;
}

// Accepts a script only with at least two lines, the frame of "// {" and "// }" and a valid
// signature; otherwise there are no elements afterwards. The old elements are gone from the first
// lines on, so pointers to them must not be kept across this call.
int TUpdateClass::parseUpdatescript()
{
    m_resultCode = urKeinSkript;
    ClearObjects();
    if (m_lines.size() < 2) {
        EventHandler()->AddEvent(QStringLiteral("Skript leer"), QString(), LOG_ERR);
        return m_resultCode;
    }
    const QString script = m_lines.join(QLatin1Char('\n'));
    EventHandler()->AddEvent(QStringLiteral("Inhalt UpdateScript"), script, LOG_DEBUG);
    m_resultCode = urAktuell;
    const bool first = m_lines.first().trimmed() == QStringLiteral("// {");
    // The closing line may be the last but one, which leaves room for one line after it, such as
    // the signature. The test for two lines above keeps this index valid.
    const bool last = m_lines.last().trimmed() == QStringLiteral("// }") ||
                      m_lines.at(m_lines.size() - 2).trimmed() == QStringLiteral("// }");
    if (!first || !last) {
        QString text;
        if (!first)
            text += QStringLiteral(" Einleitung ([// {])");
        if (!last)
            text += QStringLiteral(" Ausleitung ([// {])");
        text += QStringLiteral(" fehlerhaft\n") + script;
        EventHandler()->AddEvent(QStringLiteral("UpdateScript"), text, LOG_ERR);
        m_resultCode = urUnvollstaendig;
        m_lines.clear();
        return m_resultCode;
    }
    // Nothing of a script is believed that its maker did not sign.
    if (!VerifySignature(SignedContent(script), ScriptSignature(script), PublicKey)) {
        EventHandler()->AddEvent(QStringLiteral("UpdateScript"),
                                 QStringLiteral("Die Signatur des Updateskripts fehlt oder ist ungültig; das Skript wird verworfen."),
                                 LOG_ERR);
        m_resultCode = urUnvollstaendig;
        m_lines.clear();
        return m_resultCode;
    }
    try {
        const QString paket = GetLokalePaketVersionText();
        QByteArray sha; // named by the comment line just before an element
        bool refused = false;
        for (const QString &line : m_lines) {
            const QString t = line.trimmed();
            QByteArray forThis;
            if (t.startsWith(kShaPrefix, Qt::CaseInsensitive)) {
                // fromHex skips characters that are no hex digits, so the length is what tells a
                // usable checksum: 64 digits give 32 bytes. Anything else counts as no checksum,
                // and the element then fails in FinishDownload.
                sha = QByteArray::fromHex(t.mid(kShaPrefix.size()).trimmed().toLatin1());
                if (sha.size() != 32)
                    sha.clear();
            } else if (!t.startsWith(QStringLiteral("//"))) {
                // A checksum serves one line only. Other comment lines in between keep it, but an
                // empty line uses it up, so the element has to follow without a blank line.
                forThis = sha;
                sha.clear();
            }
            auto o = TUpdateClassObjekt::CreateFromScriptLine(this, paket, line, forThis);
            TUpdateClassObjekt *objekt = o.get();
            // Put into the list before the event, so that a handler finds the element there. The
            // pointer taken above stays valid, since only the owning pointer moves, not the
            // element.
            m_objects.push_back(std::move(o));
            RaiseObjektEvent(objekt);
            refused = refused || objekt->Abgelehnt;
            if (objekt->Elementstatus >= esNeu && objekt->Elementstatus <= esLoeschen) {
                m_resultCode = urUpdatesVorhanden;
                EventHandler()->AddEvent(QStringLiteral("Prüfung"),
                                         QStringLiteral("Aktualisierung von ") + objekt->Ziel + QStringLiteral(" notwendig"),
                                         LOG_INFO);
            }
        }
        // A script that names a target outside the installation is not run at all.
        if (refused)
            m_resultCode = urFehler;
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR, QStringLiteral("TUpdateClass.parseUpdatescript"));
        m_resultCode = urFehler;
    }
    return m_resultCode;
}

int TUpdateClass::LoadScriptFromFile(const QString &FileName)
{
    m_resultCode = urKeinSkript;
    // Without a name the default one is used; it has no folder, so the file is looked for in the
    // current folder.
    setUpdatescript(FileName.trimmed().isEmpty() ? GetUpdateinfoFile() : FileName, true);
    return m_resultCode;
}

// With Async the call returns at once with urKeinSkript, and the result comes later through the
// events. Otherwise it waits, and the result code is the one parseUpdatescript set from within the
// callback.
int TUpdateClass::FetchUpdateScript(bool Async)
{
    m_resultCode = urKeinSkript;
    THTTPRequest request;
    request.Server = GetUpdateServer();
    request.RemoteFile = GetUpdateinfoFile();
    request.CustomProxySettings = CustomProxySettings;
    request.Proxyserver = Proxyserver;
    request.Proxyport = Proxyport;
    request.Stillstandzeit = Stillstandzeit;
    request.ISPUser = ISPUser;
    request.ISPPassword = ISPPassword;
    request.Mode = Async ? tmScriptAsync : tmScript;
    request.MaxSize = MaxScriptSize;
    LastTransferError.clear();
    auto callback = [this](THTTPGetFile *Sender, int Status, TUpdateClassObjekt *Objekt, int Value, int Mode) {
        TransferStatus(Status, Objekt, Value, Mode, Sender->Body, Sender->ErrorText);
    };
    if (Async) {
        // No status bytes are passed, since nobody waits here and local ones would be gone when
        // the transfer writes to them. The transfer frees itself at its end and is otherwise
        // released with this engine, its parent.
        new THTTPGetFile(request, nullptr, nullptr, callback, this);
        return m_resultCode;
    }
    quint8 running = 2, result = 2;
    new THTTPGetFile(request, &running, &result, callback, this);
    QElapsedTimer clock;
    clock.start();
    // Ends when there is a result, when the transfer has ended, or after 45 seconds.
    WaitWhile([&] { return result == 2 && running != 0 && clock.elapsed() < 45000; });
    // The transfer writes the two bytes until it has ended: stop it and wait for that.
    if (running != 0) {
        result = 0;
        WaitWhile([&] { return running != 0; });
    }
    return m_resultCode;
}

// Receives the progress and the end of each transfer. A script is parsed before OnStatusEvent is
// raised, so its handler already sees the new result code. The erErledigt set for a download is
// provisional: size, checksum and installation follow in DownloadElement, and executeUpdatescript
// sets the final result.
void TUpdateClass::TransferStatus(int Status, TUpdateClassObjekt *Objekt, int Value, int Mode,
                                  const QByteArray &Body, const QString &ErrorText)
{
    // Later calls without a reason do not wipe out an earlier one; FetchUpdateScript clears the
    // text before it starts.
    if (!ErrorText.isEmpty())
        LastTransferError = ErrorText;
    if (Status == gfsSuccess) {
        // The same text as from a file on disk, so that the signature covers the same text.
        if (Mode == tmScript || Mode == tmScriptAsync)
            setUpdatescript(DecodeTextFileBytes(Body), false);
        else if (Mode == tmDownload && Objekt)
            Objekt->Ergebnis = erErledigt;
        else if (Mode == tmLogPost)
            EventHandler()->AddEvent(QStringLiteral("Post Protokoll"), QStringLiteral("Protokoll übermittelt."), LOG_INFO);
    } else if (Status == gfsPacket && Objekt) {
        Objekt->Prozent = Value;
    }
    if (OnStatusEvent)
        OnStatusEvent(this, Objekt, Status);
    if (Objekt)
        RaiseObjektEvent(Objekt);
}

TUpdateClass::TPaketVersion TUpdateClass::getLokalePaketVersion()
{
    // Called for its side effect: it fills the numeric parts together with the text.
    GetLokalePaketVersionText();
    return m_paketVersion;
}

// Takes the version from the first source that has one: a text already set, the configuration, the
// version of the program file. The answer is kept, so later changes of these sources are not
// noticed by this engine.
QString TUpdateClass::GetLokalePaketVersionText()
{
    if (m_paketVersionRead)
        return m_paketVersionText;
    if (m_paketVersionText.trimmed().isEmpty() && Config) {
        try {
            const quint32 oldRoot = Config->RootKey;
            Config->Open(true);
            Config->RootKey = HKEY_CLASSES_ROOT; // the global scope
            m_paketVersionText = Config->ReadString(QStringLiteral("versionsinformation"),
                                                    QStringLiteral("LokalePaketVersion"), QString());
            Config->RootKey = oldRoot;
            Config->Close();
        } catch (const std::exception &e) {
            EventHandler()->HandleException(&e, nullptr, LOG_WARNING, QStringLiteral("TUpdateClass.getLokalePaketVersion"));
        }
    }
    if (m_paketVersionText.trimmed().isEmpty())
        m_paketVersionText = GetFileVersionText(GetApplikationName(), 4);
    m_paketVersionRead = true;
    const QStringList parts = m_paketVersionText.split(QLatin1Char('.'));
    static const qint16 defaults[4] = {1, 0, -1, -1};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int n = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
        // "3.2" gives 3, 2, -1, -1. Unlike in VersionKey, -1 marks the last two parts as not
        // given.
        m_paketVersion.Parts[i] = ok ? qint16(n) : defaults[i];
    }
    return m_paketVersionText;
}

// States has one bit per state: (1 << esNeu) | (1 << esUpdate) counts new and outdated elements. 0
// stands for the four file states, so comments, info and news lines are left out.
int TUpdateClass::CountByStatus(quint16 States) const
{
    if (States == 0)
        States = (1 << esNeu) | (1 << esUpdate) | (1 << esLoeschen) | (1 << esAktuell);
    int n = 0;
    for (const auto &o : m_objects)
        if (States & (1u << o->Elementstatus))
            ++n;
    return n;
}

bool TUpdateClass::HasExclusive() const
{
    // Only elements that still have work to do count. The range test goes by the numeric order of
    // the states, so reordering the enum changes this and the same tests in parseUpdatescript,
    // BackupItem and Restore.
    for (const auto &o : m_objects)
        if (o->Elementstatus >= esNeu && o->Elementstatus <= esLoeschen && o->Aktion == QStringLiteral("exclusive"))
            return true;
    return false;
}

bool TUpdateClass::HasInfo() const { return FirstInfo() != nullptr; }

TUpdateClassObjekt *TUpdateClass::FirstInfo() const
{
    for (const auto &o : m_objects)
        if (o->Aktion == QStringLiteral("info"))
            return o.get();
    return nullptr;
}

bool TUpdateClass::HasExecute() const
{
    for (const auto &o : m_objects)
        if ((o->Elementstatus == esNeu || o->Elementstatus == esUpdate) && o->Aktion == QStringLiteral("execute"))
            return true;
    return false;
}

// Counts new and outdated elements whether or not the user selected them. One without a given size
// adds 0, so the sum can be lower than what is really loaded.
qint64 TUpdateClass::DownloadSize() const
{
    qint64 sum = 0;
    for (const auto &o : m_objects)
        if (o->Elementstatus == esNeu || o->Elementstatus == esUpdate)
            sum += o->Groesse;
    return sum;
}

void TUpdateClass::SetAllSelected(bool Value)
{
    for (const auto &o : m_objects)
        o->Bestaetigt = Value;
}

QString TUpdateClass::DownloadSource(const TUpdateClassObjekt *Objekt) const
{
    if (TestMode || !Objekt)
        return GetUpdateServer();
    const QString q = Objekt->Quelle.trimmed();
    const QString server = GetUpdateServer();
    // The bare scheme means the update server, reached as it is configured: encrypted unless
    // someone named it with "http://" (the transfer chooses the scheme of a server without one).
    if (q.compare(QStringLiteral("http://"), Qt::CaseInsensitive) == 0)
        return server;
    if (q.compare(QStringLiteral("https://"), Qt::CaseInsensitive) == 0)
        return server.contains(QStringLiteral("://")) ? server : q + server;
    return Objekt->Quelle;
}

// sbNichts means there is nothing to save, because the element changes no file or no file exists
// at the target. sbFehler means there is a file that could not be saved, and the caller must then
// leave it alone.
quint8 TUpdateClass::BackupItem(TUpdateClassObjekt *O)
{
    if (O->Elementstatus < esNeu || O->Elementstatus > esLoeschen)
        return sbNichts;
    // A backup of an earlier run may lie under this name, and QFile::copy does not overwrite.
    if (QFileInfo::exists(O->Sicherungsdatei) && !QFile::remove(O->Sicherungsdatei))
        EventHandler()->AddEvent(QStringLiteral("Restore fehlgeschlagen, ") + QStringLiteral("Alte gesicherte Datei [") +
                                     O->Sicherungsdatei + QStringLiteral("] konnte nicht gelöscht werden"),
                                 QString(), LOG_WARNING);
    quint8 result = sbNichts;
    if (QFileInfo::exists(O->Ziel))
        result = (!BackupFolder().isEmpty() && QFile::copy(O->Ziel, O->Sicherungsdatei)) ? sbGesichert : sbFehler;
    const quint8 level = result == sbFehler ? LOG_WARNING : (result == sbGesichert ? LOG_NOTICE : LOG_DEBUG);
    EventHandler()->AddEvent(QStringLiteral("Backup [") + O->Ziel + QStringLiteral(" --> ") + O->Sicherungsdatei +
                                 QLatin1Char(']'),
                             QString(), level);
    return result;
}

// Fetches into a temporary file beside the target and returns only after the transfer has ended.
// Checking and installing are left to FinishDownload.
bool TUpdateClass::DownloadElement(TUpdateClassObjekt *O)
{
    const QString folder = QFileInfo(O->Ziel).absolutePath();
    if (!QDir().mkpath(folder)) {
        EventHandler()->AddEvent(QStringLiteral("forceDirecories"), folder, LOG_ERR);
        return false;
    }
    O->Ladedatei = O->DownloadTargetName();
    if (O->Ladedatei.isEmpty())
        return false;
    THTTPRequest request;
    request.Server = DownloadSource(O);
    request.RemoteFile = O->Datei;
    request.LocalFile = O->Ladedatei;
    request.CustomProxySettings = CustomProxySettings;
    request.Proxyserver = Proxyserver;
    request.Proxyport = Proxyport;
    request.Stillstandzeit = Stillstandzeit;
    // Credentials belong to the update server and go nowhere else.
    QString scheme, host, ownHost;
    int port = 0, ownPort = 0;
    THTTPGetFile::SplitServer(request.Server, scheme, host, port);
    THTTPGetFile::SplitServer(GetUpdateServer(), scheme, ownHost, ownPort);
    if (host.compare(ownHost, Qt::CaseInsensitive) == 0 && port == ownPort) {
        request.ISPUser = ISPUser;
        request.ISPPassword = ISPPassword;
    }
    request.Mode = tmDownload;
    request.Objekt = O;
    // A download stops as soon as it passes the size the signed script gives.
    request.MaxSize = O->Groesse > 0 ? qint64(O->Groesse) : MaxUnsizedDownload;
    quint8 running = 2, result = 2;
    new THTTPGetFile(request, &running, &result,
                     [this](THTTPGetFile *Sender, int Status, TUpdateClassObjekt *Objekt, int Value, int Mode) {
                         TransferStatus(Status, Objekt, Value, Mode, Sender->Body, Sender->ErrorText);
                     },
                     this);
    // The loop must not end before running is 0, because the transfer writes to these two local
    // bytes until then. A cancel is passed on only while the result is still open, so that a
    // finished transfer keeps its outcome. A transfer that receives too little is ended by
    // Stillstandzeit.
    WaitWhile([&] {
        if (m_cancel && result == 2)
            result = 0;
        return running != 0;
    });
    return O->FinishDownload(result == 1 ? 1 : 0) == 1;
}

bool TUpdateClass::CopyElement(TUpdateClassObjekt *O)
{
    // "file://" elements come the same way: a copy beside the target, checked, then renamed.
    QString source = O->Datei;
    source.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive))
        source = source.mid(7);
    const QString folder = WithSlash(QFileInfo(O->Ziel).absolutePath());
    const QString final = ResolvePathCase(folder + QFileInfo(source).fileName());
    // The file name now comes from the source and not from the target that was tested before, so
    // the test is repeated for the new path.
    if (!IsAllowedTarget(final) || !QDir().mkpath(folder))
        return false;
    if (final != O->Ziel) {
        // The copy keeps the source's name, so the file it replaces is another than the script's
        // target: from here on the element stands for that file, which is backed up first like
        // every file a run replaces, and is what a rollback brings back.
        O->Ziel = final;
        // These replace the backup name and state made for the script's target, which has not been
        // changed up to here.
        O->Sicherungsdatei = NextBackupName(QFileInfo(final).fileName());
        O->Sicherung = BackupItem(O);
        if (O->Sicherung == sbFehler) {
            EventHandler()->AddEvent(QStringLiteral("Backup fehlgeschlagen"), O->Ziel, LOG_ERR);
            return false;
        }
    }
    O->Ladedatei = O->DownloadTargetName();
    if (O->Ladedatei.isEmpty())
        return false;
    // Frees the reserved name, since QFile::copy would fail on the empty file.
    QFile::remove(O->Ladedatei);
    if (!QFile::copy(source, O->Ladedatei)) {
        EventHandler()->AddEvent(QStringLiteral("Datei kopieren fehlgeschlagen"),
                                 QStringLiteral("Von ") + Quoted(source) + QStringLiteral(" nach ") + Quoted(final), LOG_ERR);
        QFile::remove(O->Ladedatei);
        return false;
    }
    const qint32 size = O->Groesse;
    O->Groesse = 0; // the size check belongs to downloads
    // The checksum is still required here, so a local element without one is refused like a
    // download.
    const int r = O->FinishDownload(1);
    O->Groesse = size;
    return r == 1;
}

// Runs in one of two ways. With StopAtFirstFailure the first failure or a cancel rolls back the
// whole list and ends the run. Without it a failed element is restored on its own and the next one
// follows; the result then turns false through a cancel or an exception, not through a failed
// element.
bool TUpdateClass::executeUpdatescript(bool StopAtFirstFailure)
{
    m_running = true;
    m_cancel = false;
    NichtZurueckgesetzt.clear();
    bool overall = true;
    for (const auto &o : m_objects) {
        ++o->UseCount;
        o->Geladen = false;
        // Traces of an earlier run have to go, or a rollback of this run would delete files which
        // that run installed.
        o->AngelegteDatei.clear();
        o->Sicherung = sbNichts;
    }
    for (size_t i = 0; i < m_objects.size(); ++i) {
        TUpdateClassObjekt *o = m_objects[i].get();
        if (o->Elementstatus == esKeiner && !o->Abgelehnt)
            continue; // comments and empty lines
        try {
            o->Aktiv = true;
            RaiseObjektEvent(o);
            if (o->Abgelehnt) {
                o->Ergebnis = erFehler;
            } else if (!o->Bestaetigt && o->Elementstatus != esInfo) {
                EventHandler()->AddEvent(QStringLiteral("Keine Benutzerbestätigung"), ElementText(*this, *o),
                                         (o->Elementstatus == esKeiner || o->Elementstatus == esAktuell) ? LOG_DEBUG : LOG_WARNING);
                // Counts as done, so that an element the user left out does not trigger a rollback
                // of the others.
                o->Ergebnis = erErledigt;
            } else if ((o->Elementstatus == esNeu || o->Elementstatus == esUpdate || o->Elementstatus == esLoeschen ||
                        o->Elementstatus == esInfo) &&
                       !o->TargetAllowed()) {
                o->Ergebnis = erFehler; // a link put in since the script was read leads elsewhere
            } else {
                // Made before anything at the target changes. InstallFile replaces an existing
                // file only when this step has saved it.
                o->Sicherung = BackupItem(o);
                if (o->Sicherung == sbFehler) {
                    EventHandler()->AddEvent(QStringLiteral("Backup fehlgeschlagen"), o->Ziel, LOG_ERR);
                    o->Ergebnis = erFehler;
                } else {
                    switch (o->Elementstatus) {
                    case esKeiner:
                    case esAktuell:
                    case esNews: // a news line only shows a page; the elements after it still run
                        o->Ergebnis = erErledigt;
                        break;
                    case esLoeschen: {
                        // Gone since the script was read: deleted all the same.
                        const QFileInfo target(o->Ziel);
                        // remove is called only when something is there, and for a link it deletes
                        // the link and not the file behind it.
                        o->Ergebnis = (!target.exists() && !target.isSymLink()) || QFile::remove(o->Ziel) ? erErledigt : erFehler;
                        break;
                    }
                    case esNeu:
                    case esUpdate:
                    case esInfo: {
                        const QString q = o->Quelle.trimmed().toLower();
                        // In test mode each element is downloaded whatever its source says,
                        // because DownloadSource then names the update server.
                        if (TestMode || q.startsWith(QStringLiteral("http://")) || q.startsWith(QStringLiteral("https://")))
                            o->Ergebnis = DownloadElement(o) ? erErledigt : erFehler;
                        else if (q.startsWith(QStringLiteral("file://")))
                            o->Ergebnis = CopyElement(o) ? erErledigt : erFehler;
                        // Taken before an info element is set to done below, so it still tells
                        // whether the text was really fetched.
                        o->Geladen = o->Ergebnis == erErledigt;
                        if (o->Ergebnis == erFehler)
                            EventHandler()->AddEvent(QStringLiteral("Dateidownload fehlgeschlagen"), ElementText(*this, *o), LOG_ERR);
                        else if (o->Ergebnis == erErledigt)
                            EventHandler()->AddEvent(QStringLiteral("Dateidownload ok"), ElementText(*this, *o), LOG_INFO);
                        // An info text that cannot be loaded is no reason to fail or roll back the
                        // update.
                        if (o->Elementstatus == esInfo)
                            o->Ergebnis = erErledigt;
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
            o->Aktiv = false;
            if (StopAtFirstFailure) {
                // A cancel counts as a failure here, even when this element itself went well.
                overall = overall && o->Ergebnis == erErledigt && !m_cancel;
                if (!overall) {
                    RestoreAll();
                    RaiseObjektEvent(o);
                    break;
                }
            } else {
                overall = overall && !m_cancel;
                if (!overall || o->Ergebnis != erErledigt)
                    o->Restore();
            }
            RaiseObjektEvent(o);
        } catch (const std::exception &e) {
            // The normal reset was skipped by the exception, and the element would go on being
            // shown as active.
            o->Aktiv = false;
            o->Ergebnis = erFehler;
            EventHandler()->HandleException(&e, nullptr, LOG_WARNING, QStringLiteral("TUpdateClass.executeUpdatescript"));
            overall = false;
            if (StopAtFirstFailure) {
                RestoreAll();
                break;
            }
        }
    }
    // The log goes to the maker only when the user asks for it (menu of the window).
    for (const auto &o : m_objects)
        --o->UseCount;
    m_running = false;
    // Asked once more, because a cancel can come in with the events raised after the last element
    // was judged.
    return overall && !m_cancel;
}

bool TUpdateClass::RestoreAll()
{
    // Restore adds its failures to this list, so it has to be empty first to describe this
    // rollback alone.
    NichtZurueckgesetzt.clear();
    bool ok = true;
    // Restore() stands before ok in the condition on purpose: the other way round, the first
    // failure would keep the remaining elements from being restored.
    for (const auto &o : m_objects)
        if (o->Elementstatus != esKeiner)
            ok = o->Restore() && ok;
    return ok;
}

// Starts the transfer and returns at once, without status bytes. The outcome arrives in
// TransferStatus, which writes the success to the log.
void TUpdateClass::PostProtokoll()
{
    try {
        THTTPRequest request;
        request.Server = GetUpdateServer();
        request.RemoteFile = GetUpdateinfoFile();
        request.IsPost = true;
        request.PostData = EventHandler()->LogFileName;
        request.CustomProxySettings = CustomProxySettings;
        request.Proxyserver = Proxyserver;
        request.Proxyport = Proxyport;
        request.Stillstandzeit = Stillstandzeit;
        request.ISPUser = ISPUser;
        request.ISPPassword = ISPPassword;
        request.Mode = tmLogPost;
        request.MaxSize = MaxScriptSize;
        // The transfer takes PostData as a file or as the text itself, so the name of a missing
        // file could be posted as text. The exception goes no further than the handler below,
        // which logs it.
        if (request.PostData.isEmpty() || !QFileInfo(request.PostData).isFile())
            throw std::runtime_error("Keine Protokolldatei vorhanden");
        new THTTPGetFile(request, nullptr, nullptr,
                         [this](THTTPGetFile *Sender, int Status, TUpdateClassObjekt *Objekt, int Value, int Mode) {
                             TransferStatus(Status, Objekt, Value, Mode, Sender->Body, Sender->ErrorText);
                         },
                         this);
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR, QStringLiteral("Post Protokoll"));
    }
}
