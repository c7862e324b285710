#pragma once
// Update engine of the update tool: the update script of one application, its elements with
// their local targets and states, the version comparison, the run with backup, download, size
// and checksum test and restore, and the log upload.
//
// A script is only believed when its signature checks out against the maker's public key, and
// an element is only installed when its file has the checksum that the signed script names:
// a script line "// signatur: <base64>" signs the script without that line, and a line
// "// sha256: <hex>" gives the checksum of the element line that follows it. Both are comment
// lines of the script grammar, so older readers pass over them.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TToolIniFile;
class TUpdateClass;

// Status of a transfer as it reports it.
using THTTPGetFileStatus = int;
enum : int {
    gfsConnecting = 1,
    gfsSuccess = 2,
    gfsConnectionFailed = 3,
    gfsFailure = 4,
    gfsInvalidHost = 5,
    gfsPacket = 6,
};

// Transfer modes handed back with every status report.
enum : int {
    tmProxyScript = 0,
    tmScript = 1,      // script fetch with wait
    tmScriptAsync = 2, // script fetch without wait
    tmDownload = 3,    // element download
    tmLogPost = 4,     // log upload: its answer is never taken for a script
};

// Result codes of a script check.
enum : int {
    urKeinSkript = 0,
    urUpdatesVorhanden = 2,
    urAktuell = 4,
    urUnvollstaendig = 5,
    urFehler = 8,
};

// Element states.
enum : quint8 {
    esKeiner = 0,
    esNeu = 1,
    esUpdate = 2,
    esLoeschen = 3,
    esAktuell = 4,
    esInfo = 6,
    esNews = 7,
};

// Element outcomes.
enum : quint8 {
    erFehler = 0,
    erErledigt = 1,
    erOffen = 2,
    erWiederhergestellt = 3,
    erUnveraendert = 4,
    erRueckgaengig = 5,
};

// Backup outcomes.
enum : quint8 { sbFehler = 0, sbGesichert = 1, sbNichts = 2 };

// The 20-character key of a version text: four parts, each a 16-bit number (defaults 1, 0, 1, 1),
// written with five digits so that every part compares as a number.
QString VersionKey(const QString &Version);
// 1 when A is newer than B, -1 when older, 0 when equal.
int CompareVersions(const QString &A, const QString &B);

// A file name with its extension replaced by Ext (".ex_"), or Ext appended when it has none.
QString ChangeFileExt(const QString &Path, const QString &Ext);

class TUpdateClassObjekt
{
public:
    explicit TUpdateClassObjekt(TUpdateClass *Engine);

    // Parses one script line; Sha256 is the checksum that the line before named (may be empty).
    static std::unique_ptr<TUpdateClassObjekt> CreateFromScriptLine(TUpdateClass *Engine,
                                                                    const QString &PaketVersion,
                                                                    const QString &Line,
                                                                    const QByteArray &Sha256);

    QString Zeile;
    QString Aktion;
    QString Ladedatei;
    QString Anzeigename;
    QString Quelle;
    QString Datei;
    QString Sollversion;
    QDateTime Datum;
    qint32 Groesse = 0;
    qint32 Prozent = 0;
    quint8 Ergebnis = erFehler;
    quint8 Elementstatus = esKeiner;
    bool Aktiv = false;
    bool Bestaetigt = false;
    QString Ziel;
    QString Sicherungsdatei;
    QString Infotext;

    quint8 Sicherung = sbNichts; // backup outcome of the last run
    int UseCount = 0;
    QByteArray Sha256;   // checksum named by the signed script (32 bytes), empty when none
    QString Pruefdatei;  // file checked for presence and date
    bool Abgelehnt = false; // the target lies outside the installation's folders
    // The file that the run put where none was; only this one is removed on undo.
    QString AngelegteDatei;
    // The last run fetched and installed this element's file (only such a file is ever started).
    bool Geladen = false;

    // The temporary file beside the target that receives a download.
    QString DownloadTargetName();
    // Turns a transfer result (1 success) into the final one: size and checksum checked on the
    // received file, which then replaces the target in one rename; a failure removes it.
    int FinishDownload(int Result);
    // Restores the file as it was before the run; false (and the file named in the engine's
    // NichtZurueckgesetzt) when that failed.
    bool Restore();
    // The target lies inside the installation (logged when not); asked again before the run
    // writes or deletes, as links may have changed since the script was read.
    bool TargetAllowed() const;

    TUpdateClass *Engine() const { return m_engine; }

private:
    void ResolveTarget(const QString &Field);
    void SetState(const QString &PaketVersion);
    // Moves Source (beside the target) onto Final; false (logged) when that is not allowed or fails.
    bool InstallFile(const QString &Source, const QString &Final);

    TUpdateClass *m_engine;
    QString m_referenzVersion; // version compared with, when not the package version
};

class TUpdateClass : public QObject
{
public:
    explicit TUpdateClass(QObject *Parent = nullptr);
    ~TUpdateClass() override;

    // --- properties
    QString ApplikationName;
    QString UpdateServer;
    QString UpdateinfoFile;
    std::function<void()> OnGotUpdateInformations;
    std::function<void(TUpdateClass *Sender, TUpdateClassObjekt *Objekt, THTTPGetFileStatus Status)> OnStatusEvent;
    std::function<void(TUpdateClassObjekt *Sender)> OnUpdateClassObjektEvent;
    bool CustomProxySettings = false;
    QString Proxyserver;
    int Proxyport = 0;
    QString ISPUser;
    QString ISPPassword;
    std::function<void(TUpdateClassObjekt *Sender)> OnNews;
    QString Anwendungsdaten;
    QString Benutzerdaten;

    // The maker's public key (32 bytes of an Ed25519 key) that a script must be signed with:
    // the built-in one. No setting or file changes it.
    QByteArray PublicKey;
    // No real script comes near this size; a larger answer is refused.
    static constexpr qint64 MaxScriptSize = 1024 * 1024;
    // The most an element without a size in its script line may download.
    static constexpr qint64 MaxUnsizedDownload = 1024LL * 1024 * 1024;
    // Milliseconds after which a transfer that receives (next to) nothing is stopped; the
    // program takes it from its settings ("update", "Stillstandzeit" in seconds).
    int Stillstandzeit = DefaultStillstandzeit;
    static constexpr int DefaultStillstandzeit = 60000;
    // The German reason of the last transfer that failed on its own findings (too large, no
    // data), empty when none.
    QString LastTransferError;
    // The configuration that holds the local package version (may be none).
    TToolIniFile *Config = nullptr;
    // The update tool's own program file (the running program unless set).
    QString OwnExe;
    // Test mode: every element comes from UpdateServer.
    bool TestMode = false;

    QString GetApplikationName() const;
    QString GetUpdateServer() const;
    QString GetUpdateinfoFile() const;
    QString GetOwnExe() const;
    // Folder of the application with "/".
    QString ProgramFolder() const;

    // --- script
    bool setUpdatescript(const QString &Text, bool FromFile);
    int parseUpdatescript();
    int LoadScriptFromFile(const QString &FileName);
    int FetchUpdateScript(bool Async);
    int ResultCode() const { return m_resultCode; }
    QStringList ScriptLines() const { return m_lines; }

    struct TPaketVersion
    {
        qint16 Parts[4] = {1, 0, -1, -1};
    };
    TPaketVersion getLokalePaketVersion();
    QString GetLokalePaketVersionText();

    int Count() const { return int(m_objects.size()); }
    TUpdateClassObjekt *GetObjekt(int Index) const;
    // Number of elements whose state is in the set (bit n = state n); 0 counts states 1 to 4.
    int CountByStatus(quint16 States) const;
    bool HasExclusive() const;
    bool HasInfo() const;
    TUpdateClassObjekt *FirstInfo() const;
    bool HasExecute() const;
    qint64 DownloadSize() const;
    void SetAllSelected(bool Value);
    void Cancel(bool Value) { m_cancel = Value; }
    bool Cancelled() const { return m_cancel; }
    bool Running() const { return m_running; }

    // --- run
    bool executeUpdatescript(bool StopAtFirstFailure);
    // False when a file could not be put back; NichtZurueckgesetzt then names the files left.
    bool RestoreAll();
    QStringList NichtZurueckgesetzt;
    // Sends the current event log file to the update server; its answer is only logged.
    void PostProtokoll();
    QString DownloadSource(const TUpdateClassObjekt *Objekt) const;
    quint8 BackupItem(TUpdateClassObjekt *Objekt);
    // The private folder of this engine's backups (created on first use, kept for a rollback).
    QString BackupFolder();
    // A name in the backup folder that no other element of this engine uses.
    QString NextBackupName(const QString &FileName);

    // The script text that its signature covers: every line but the signature lines, with CR
    // removed, each ended by a line feed; trailing empty lines do not count.
    static QByteArray SignedContent(const QString &Script);
    // The signature that the script carries (decoded), empty when none.
    static QByteArray ScriptSignature(const QString &Script);
    // True when Signature is a valid Ed25519 signature of Content under the 32-byte PublicKey.
    static bool VerifySignature(const QByteArray &Content, const QByteArray &Signature,
                                const QByteArray &PublicKey);
    // The built-in public key of the maker.
    static QByteArray DefaultPublicKey();
    // The folder roots a target may lie in: the program folder and the two data folders.
    QStringList TargetRoots() const;
    // True when Path (absolute, no ".." part) lies inside one of TargetRoots().
    bool IsAllowedTarget(const QString &Path) const;

    void RaiseObjektEvent(TUpdateClassObjekt *Objekt);
    // Processes pending events until Done answers true (GUI thread).
    static void WaitWhile(const std::function<bool()> &Busy);

private:
    void ClearObjects();
    void TransferStatus(int Status, TUpdateClassObjekt *Objekt, int Value, int Mode,
                        const QByteArray &Body, const QString &ErrorText);
    bool DownloadElement(TUpdateClassObjekt *Objekt);
    bool CopyElement(TUpdateClassObjekt *Objekt);

    QStringList m_lines;
    std::vector<std::unique_ptr<TUpdateClassObjekt>> m_objects;
    bool m_running = false;
    bool m_cancel = false;
    int m_resultCode = urKeinSkript;
    QString m_paketVersionText;
    TPaketVersion m_paketVersion;
    bool m_paketVersionRead = false;
    QString m_backupFolder;
    int m_backupCounter = 0;
};

// The default update host and the product's web host; settings of the program with these
// built-in values.
QString DefaultUpdateHost();
