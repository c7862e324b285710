/*
 * Packs a project together with its rain data into one exchange record and unpacks such a record
 * into a folder. The sending path is LoadFromProjekt, then SaveToExchangeFile; the receiving path
 * is LoadFromExchangeFile or LoadFromExchangeData, then ExtractTo. The project is held twice, as
 * the live m_projekt and as its serialized bytes m_projektDaten, and it is the bytes that enter
 * the record. Both load paths fill temporary objects first and take them over only after the last
 * check. CheckStoredNames is applied on saving, reading and unpacking alike.
 */
#include "uOBDTAClasses.h"

#include "Utanlage.h"
#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uNiederschlagsdatenDatei.h"
#include "uRainTabControl.h"
#include "uSysTools.h"
#include "uVersionConstants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QString kClassName = QStringLiteral("TDTAFile");
const QString kProjektDaten = QStringLiteral("ProjektDaten");
// Set when the packed rain data file was UTF-8 (left out for Windows-1252, the rain data files'
// own code page, which is what files without it carry).
const QString kRegenUTF8 = QStringLiteral("RegenUTF8");

// True when the bytes are valid UTF-8 and hold more than ASCII.
bool IsUtf8Text(const QByteArray &Bytes)
{
    bool ascii = true;
    for (const char c : Bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII has the same bytes in both encodings, so it needs no flag.
    if (ascii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() is lazy: the conversion to QString does the work, so hasError() means something
    // only after this line. "Köln" as 4B F6 6C 6E fails here, as 4B C3 B6 6C 6E it passes.
    const QString text = utf8.decode(Bytes);
    return !utf8.hasError();
}

bool HasSuffix(const QString &Name, std::initializer_list<const char *> Suffixes)
{
    // Only the part after the last dot counts, so "plan.ob5.sh" has the suffix "sh" and does not
    // match "ob5".
    const QString suffix = QFileInfo(Name).suffix();
    for (const char *s : Suffixes)
        if (suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString VersionText3()
{
    return QStringLiteral("%1.%2.%3").arg(OBVersion::Major).arg(OBVersion::Minor).arg(OBVersion::Release);
}

// The lines of a rain data file as the ini container reads them.
QStringList SplitLines(const QString &Text)
{
    QStringList lines = Text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break leaves one empty entry behind: "a\r\nb\r\n" splits into "a", "b" and "",
    // and must give two lines. Only that one entry goes, so blank lines before it survive; empty
    // text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The class named by a record that starts at the beginning of Bytes; empty when the bytes hold
// no record or the record's root carries flags that no exchange file has.
QString RecordClassName(const QByteArray &Bytes)
{
    // Six bytes are the signature, the length byte and at least one character, so at(4) below is
    // within range.
    if (!Bytes.startsWith("TPF0") || Bytes.size() < 6)
        return QString();
    // The byte after the signature is either the length of the class name or, with all four high
    // bits set, a flags prefix. For this class it is 8, so the name takes bytes 5 to 12 and at
    // least 13 bytes must be there.
    const quint8 first = quint8(Bytes.at(4));
    if ((first & 0xF0) == 0xF0)
        return QString();
    const int length = first;
    if (Bytes.size() < 5 + length)
        return QString();
    return QString::fromLatin1(Bytes.mid(5, length));
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

} // namespace

const TClassInfo &TDTAFile::StaticClassInfo()
{
    using C = TDTAFile;
    using P = TProps<C>;
    // Version is read-only: the writer leaves it out and a record that carries it is refused.
    // The project is no published value of the record; its records travel in "ProjektDaten".
    static const TClassInfo info("TDTAFile", &TComponent::StaticClassInfo(), {
        P::String("Version", &C::Version, nullptr),
        P::String("Titel", &C::Titel),
        P::String("Aktenzeichen", &C::Aktenzeichen),
        P::String("Techniker", &C::Techniker),
        P::Float("Datum", &C::Datum),
        P::String("Bemerkung", &C::Bemerkung),
        P::String("OrgProjektFile", &C::OrgProjektFile),
        P::String("OrgRegenFile", &C::OrgRegenFile),
        P::Strings("Niederschlagsdaten", &C::Niederschlagsdaten),
    });
    return info;
}

TDTAFile::TDTAFile(TComponent *Owner) : TComponent(Owner), m_projekt(std::make_unique<TProjekt>())
{
}

TDTAFile::~TDTAFile() = default;

// Keeps the reason for LastError() and logs it under Title. It does not choose a return code; each
// caller returns its own.
void TDTAFile::Fail(const QString &Title, const QString &Text, int Level)
{
    m_lastError = Text;
    EventHandler()->AddEvent(Title, Text, quint8(Level));
}

// Both entries are left out at their defaults (no project bytes, not UTF-8), and the reading side
// then keeps the defaults of a new object. Each name must be followed directly by its value.
void TDTAFile::WriteDefinedProperties(TComponentWriter &Writer) const
{
    TComponent::WriteDefinedProperties(Writer);
    if (!m_projektDaten.isEmpty()) {
        Writer.WritePropName(kProjektDaten);
        Writer.WriteBinary(m_projektDaten);
    }
    if (m_regenUtf8) {
        Writer.WritePropName(kRegenUTF8);
        Writer.WriteBoolean(true);
    }
}

// Counterpart of WriteDefinedProperties. A branch that returns true has consumed exactly the value
// behind the name, with the Read call that matches the Write call there; other names go to the
// base class.
bool TDTAFile::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    if (Name.compare(kProjektDaten, Qt::CaseInsensitive) == 0) {
        m_projektDaten = Reader.ReadBinary();
        return true;
    }
    if (Name.compare(kRegenUTF8, Qt::CaseInsensitive) == 0) {
        m_regenUtf8 = Reader.ReadBoolean();
        return true;
    }
    return TComponent::ReadDefinedProperty(Name, Reader);
}

// The parameter owns the child and nothing takes it over, so the child is destroyed when the call
// ends.
TComponent *TDTAFile::InsertStreamChild(std::unique_ptr<TComponent>)
{
    return nullptr;
}

// ---- packing ------------------------------------------------------------------------------------

int TDTAFile::LoadFromProjekt(const QString &ProjectFile)
{
    m_lastError.clear();
    // Declared outside the try block so that the handler can name the rain file in the log.
    QString regen;
    try {
        auto projekt = std::make_unique<TProjekt>();
        QString message;
        if (!projekt->LoadProjekt(ProjectFile, message)) {
            m_lastError = message;
            return 2;
        }
        regen = projekt->Regenfilename;
        const TRainFolders folders = TRainTabControl::Folders();
        QString found;
        if (!regen.trimmed().isEmpty()) {
            // The first folder wins: a file of the same name in RegenspendenEigene is used only
            // when Regenspenden has none.
            found = projekt->RainTabControl()->FindRainFile(regen, folders.Regenspenden);
            if (found.isEmpty())
                found = projekt->RainTabControl()->FindRainFile(regen, folders.RegenspendenEigene);
        }
        QFile file(found);
        // The file is opened last, after it is known to be a regular file within the size limit,
        // because readAll() below takes it whole into memory.
        if (found.isEmpty() || !QFileInfo(found).isFile() || QFileInfo(found).size() > MaxFileSize ||
            !file.open(QIODevice::ReadOnly)) {
            // For code 3 LastError() is just the rain file name as the project states it, not a
            // sentence, and nothing is logged here.
            m_lastError = regen;
            return 3;
        }
        // The raw bytes are kept beside the decoded lines because IsUtf8Text can judge the
        // encoding only from them.
        const QByteArray rainBytes = file.readAll();
        const QStringList lines = SplitLines(DecodeTextFileBytes(rainBytes));
        QBuffer records;
        records.open(QIODevice::WriteOnly);
        const TStreamResult r = projekt->WriteRecords(records);
        if (!r) {
            Fail(QStringLiteral("TDTAFile.LoadFromProjekt"), r.Error, LOG_ERR);
            return -1;
        }
        // Nothing can return early from here on. Every failure above leaves the object's earlier
        // project, rain data and state in place, unlike a failed read of an exchange file, which
        // clears them. Titel, Aktenzeichen, Techniker and Bemerkung keep what they hold.
        m_projekt = std::move(projekt);
        m_projektDaten = records.data();
        Niederschlagsdaten = lines;
        m_regenUtf8 = IsUtf8Text(rainBytes);
        OrgRegenFile = found;
        OrgProjektFile = QFileInfo(ProjectFile).absoluteFilePath();
        m_state = 1;
        return 0;
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR,
                                        QStringLiteral("TDTAFile.LoadFromProjekt: ") + regen);
        return -1;
    }
}

int TDTAFile::SaveToExchangeFile(const QString &FileName)
{
    m_lastError.clear();
    // What a receiver would refuse is not sent.
    const QString names = CheckStoredNames();
    if (!names.isEmpty()) {
        Fail(QStringLiteral("TDTAFile.SaveToExchangeFile: ") + FileName, names, LOG_ERR);
        return 2;
    }
    // Set before the record is written, since Datum is one of its published values.
    Datum = NowAsDayNumber();
    m_version = VersionText3();
    // The project as it stands now travels with the file.
    QBuffer records;
    records.open(QIODevice::WriteOnly);
    TStreamResult r = m_projekt->WriteRecords(records);
    if (r) {
        // WriteDefinedProperties sends m_projektDaten, not m_projekt. Without this refresh the
        // record would carry the project as it was when loaded, without later changes.
        m_projektDaten = records.data();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        r = WriteComponentRecord(out, *this);
        // Exactly MaxFileSize still passes, as it does on reading. The size in the message is
        // rounded up, so a record one byte over 64 MB is reported as 65 MB and not as a puzzling
        // 64.
        if (r && out.data().size() > MaxFileSize)
            r = TStreamResult::Failure(
                QStringLiteral("Die Projektaustauschdatei wäre %1 MB groß; eine Projektaustauschdatei darf höchstens "
                               "%2 MB groß sein, sonst kann der Empfänger sie nicht einlesen. Sie wurde nicht "
                               "geschrieben.")
                    .arg((out.data().size() + 1024 * 1024 - 1) / (1024 * 1024))
                    .arg(MaxFileSize / (1024 * 1024)));
        if (r) {
            // QSaveFile writes to a temporary file and replaces the target only in commit(). After
            // a failed or short write commit() is not reached, and an existing file under this
            // name stays as it was.
            QSaveFile file(FileName);
            if (!file.open(QIODevice::WriteOnly) || file.write(out.data()) != out.data().size() ||
                !file.commit())
                r = TStreamResult::Failure(file.errorString());
        }
    }
    // Common exit for failures of serializing, of the size limit and of writing; m_state changes
    // only on success.
    if (!r) {
        Fail(QStringLiteral("TDTAFile.SaveToExchangeFile: ") + FileName, r.Error, LOG_ERR);
        return 2;
    }
    m_state = 2;
    return 0;
}

// ---- unpacking ----------------------------------------------------------------------------------

void TDTAFile::Clear()
{
    // m_lastError is deliberately not among the fields reset here: LoadFromExchangeData calls
    // Clear after the failure was recorded, and the reason must outlive it.
    Titel.clear();
    Aktenzeichen.clear();
    Techniker.clear();
    Datum = 0;
    Bemerkung.clear();
    OrgProjektFile.clear();
    OrgRegenFile.clear();
    Niederschlagsdaten.clear();
    // A new project instead of null, because SaveToExchangeFile and ExtractTo use m_projekt
    // without a null check.
    m_projekt = std::make_unique<TProjekt>();
    m_projektDaten.clear();
    m_version.clear();
    m_regenUtf8 = false;
    m_state = 0;
}

int TDTAFile::LoadFromExchangeFile(const QString &FileName)
{
    m_lastError.clear();
    const QString title = QStringLiteral("OpenDTA:") + FileName;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        Fail(title, QStringLiteral("Die Datei kann nicht gelesen werden: ") + file.errorString(), LOG_ERR);
        return -1;
    }
    if (file.size() > MaxFileSize) {
        Clear();
        Fail(title, QStringLiteral("Die Datei ist zu groß für eine Projektaustauschdatei."), LOG_ERR);
        return -1;
    }
    // size() is only a snapshot, and the file may grow before it is read. Asking for one byte more
    // than allowed bounds the memory used and still reveals a file that is too large.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        Clear();
        Fail(title, QStringLiteral("Die Datei ist zu groß für eine Projektaustauschdatei."), LOG_ERR);
        return -1;
    }
    return LoadFromExchangeData(bytes, FileName);
}

int TDTAFile::LoadFromExchangeData(const QByteArray &Bytes, const QString &FileName)
{
    m_lastError.clear();
    const int r = ReadExchangeData(Bytes, FileName);
    // A damaged pick must not leave the file picked before ready for unpacking.
    if (r != 0)
        Clear();
    return r;
}

// Does the reading for LoadFromExchangeData, which clears the object when the result is not 0. The
// steps go from cheap to costly: size, class name, outer record, project records, stored names.
int TDTAFile::ReadExchangeData(const QByteArray &Bytes, const QString &FileName)
{
    const QString title = QStringLiteral("OpenDTA:") + FileName;
    try {
        // Repeated here because LoadFromExchangeData can be called directly with bytes that never
        // went through the file check.
        if (Bytes.size() > MaxFileSize) {
            Fail(title, QStringLiteral("Die Datei ist zu groß für eine Projektaustauschdatei."), LOG_ERR);
            return -1;
        }
        if (RecordClassName(Bytes).compare(kClassName, Qt::CaseInsensitive) != 0) {
            Fail(title, QStringLiteral("Die Datei ist keine Projektaustauschdatei."), LOG_ERR);
            return -1;
        }
        // Every read starts from a fresh object: nothing of an earlier file or of a failed read
        // stays behind.
        auto fresh = std::make_unique<TDTAFile>();
        // QBuffer wants a pointer to a non-const array. The copy shares its data with Bytes, so it
        // costs next to nothing.
        QByteArray data = Bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const TStreamResult r = ReadComponentRecord(buffer, *fresh);
        if (!r) {
            Fail(title, QStringLiteral("Die Projektaustauschdatei ist beschädigt: ") + r.Error, LOG_ERR);
            return -1;
        }
        // Without project bytes the new project made by the constructor of fresh stays in use.
        if (!fresh->m_projektDaten.isEmpty()) {
            QBuffer records(&fresh->m_projektDaten);
            records.open(QIODevice::ReadOnly);
            const TStreamResult p = fresh->m_projekt->ReadRecords(records);
            if (!p) {
                Fail(title, QStringLiteral("Die Projektdaten der Austauschdatei sind beschädigt: ") + p.Error,
                     LOG_ERR);
                return -1;
            }
        }
        const QString names = fresh->CheckStoredNames();
        if (!names.isEmpty()) {
            Fail(title, names, LOG_ERR);
            return -1;
        }
        // First change to this object; all checks have passed by now.
        Titel = fresh->Titel;
        Aktenzeichen = fresh->Aktenzeichen;
        Techniker = fresh->Techniker;
        Datum = fresh->Datum;
        Bemerkung = fresh->Bemerkung;
        OrgProjektFile = fresh->OrgProjektFile;
        OrgRegenFile = fresh->OrgRegenFile;
        Niederschlagsdaten = fresh->Niederschlagsdaten;
        // Moved, not copied, so Projekt() pointers obtained before this read are no longer valid.
        m_projekt = std::move(fresh->m_projekt);
        m_projektDaten = fresh->m_projektDaten;
        m_version = fresh->m_version;
        m_regenUtf8 = fresh->m_regenUtf8;
        m_state = 3;
        return 0;
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR, title);
        m_lastError = QStringLiteral("Die Projektaustauschdatei ist beschädigt.");
        return -1;
    }
}

// Backslashes are turned first because a path stored on Windows must split on other systems too:
// "C:\Projekte\Nord.ob5" gives "Nord.ob5". Without a separator lastIndexOf gives -1 and the whole
// text is the name; a trailing separator gives an empty one. Control characters make the name
// unusable.
QString TDTAFile::SafeFileName(const QString &StoredPath)
{
    QString path = StoredPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QChar(0x7F))
            return QString();
    return name;
}

QString TDTAFile::CheckStoredNames() const
{
    const QString projekt = SafeFileName(OrgProjektFile);
    const QString regen = SafeFileName(OrgRegenFile);
    if (projekt.isEmpty())
        return QStringLiteral("Die Projektaustauschdatei nennt keinen gültigen Namen der Projektdatei (%1).")
            .arg(Quoted(OrgProjektFile));
    if (regen.isEmpty())
        return QStringLiteral("Die Projektaustauschdatei nennt keinen gültigen Namen der Niederschlagsdatei (%1).")
            .arg(Quoted(OrgRegenFile));
    // Only the two kinds of file the program reads are ever written: a sender cannot place a
    // file of his choice (a desktop entry, a script) in the import folder.
    if (!HasSuffix(projekt, {"ob5", "ob4", "obj"}))
        return QStringLiteral("Die Projektdatei %1 der Projektaustauschdatei ist keine Ombrix-Projektdatei "
                              "(*.OB5, *.OB4, *.OBJ) und wird nicht entpackt.")
            .arg(Quoted(projekt));
    if (!TNiederschlagsdatenDatei::IsRainDataFile(regen))
        return QStringLiteral("Die Niederschlagsdatei %1 der Projektaustauschdatei ist keine Niederschlagsdatei "
                              "(*.rn7, *.rna, *.rnv, *.rns, *.rn5) und wird nicht entpackt.")
            .arg(Quoted(regen));
    // Case is ignored because many file systems take names that differ only in case for one file.
    if (projekt.compare(regen, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Projektdatei und Niederschlagsdatei tragen in der Projektaustauschdatei denselben "
                              "Namen (%1).")
            .arg(Quoted(projekt));
    return QString();
}

int TDTAFile::ExtractTo(const QString &Folder)
{
    m_lastError.clear();
    QString folderText = Folder;
    folderText.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(folderText);
    const QString title = QStringLiteral("TDTAFile.ExtractTo: ") + folderText;
    if (folderText.trimmed().isEmpty() || !dir.exists()) {
        Fail(title, QStringLiteral("Der Ordner %1 existiert nicht.").arg(Quoted(folderText)), LOG_ERR);
        return 2;
    }
    // Checked again although reading did so: the name fields are public and may have changed
    // since, or come from LoadFromProjekt.
    const QString names = CheckStoredNames();
    if (!names.isEmpty()) {
        Fail(title, names, LOG_ERR);
        return 4;
    }
    // The canonical path has links resolved, which gives the comparison with absolutePath() below
    // a fixed form.
    const QString root = dir.canonicalPath();
    const QString projektFile = root + QLatin1Char('/') + SafeFileName(OrgProjektFile);
    const QString regenFile = root + QLatin1Char('/') + SafeFileName(OrgRegenFile);
    // Both targets are checked before either is written, so an existing rain data file stops the
    // call while the folder is still untouched.
    for (const QString &target : {projektFile, regenFile}) {
        // isSymLink() is asked as well because exists() follows a link and is false for one whose
        // target is missing.
        const QFileInfo info(target);
        // The names hold no separator, so both lie directly in the folder; an entry that is
        // there already (a link among them) is never written through.
        if (info.absolutePath() != root || info.exists() || info.isSymLink()) {
            Fail(title, QStringLiteral("Die Datei %1 besteht bereits.").arg(Quoted(target)), LOG_ERR);
            return 4;
        }
    }
    // Must come before SaveProjektAs, so that the saved project refers to the unpacked rain file
    // and not to the sender's path.
    m_projekt->Regenfilename = regenFile;
    m_projekt->RainTabControl()->FileName = regenFile;
    if (!m_projekt->SaveProjektAs(projektFile)) {
        m_lastError = QStringLiteral("Die Projektdatei %1 konnte nicht geschrieben werden.").arg(Quoted(projektFile));
        // The loop above found no such file, so this removes only a partial result of this call.
        QFile::remove(projektFile);
        return 2;
    }
    // Written in the code page it was packed from: Windows-1252, the rain data files' own, unless
    // the packed file was UTF-8 (or holds characters that the code page cannot).
    QString text;
    // Reverses SplitLines. Every line gets a CR LF, so a file packed without a final line break
    // has one afterwards.
    for (const QString &l : std::as_const(Niederschlagsdaten))
        text += l + QStringLiteral("\r\n");
    bool lossy = false;
    // lossy reports characters that have no place in Windows-1252, such as a Greek omega; the
    // whole text is then written as UTF-8 instead.
    QByteArray data = m_regenUtf8 ? QByteArray() : EncodeWindows1252(text, &lossy);
    if (m_regenUtf8 || lossy)
        data = text.toUtf8();
    QSaveFile rain(regenFile);
    if (!rain.open(QIODevice::WriteOnly) || rain.write(data) != data.size() || !rain.commit()) {
        Fail(QStringLiteral("OpenDTA:") + regenFile,
             QStringLiteral("Die Niederschlagsdatei %1 konnte nicht geschrieben werden: %2")
                 .arg(Quoted(regenFile), rain.errorString()),
             LOG_ERR);
        // A project without its rain data is no usable import: nothing is left behind.
        QFile::remove(projektFile);
        return 3;
    }
    return 0;
}
