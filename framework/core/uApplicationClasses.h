#pragma once
// Configuration file of a program and the in-memory ini container of the rain data files.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Plain ASCII comparison without regard to case: only a-z are folded (to upper case), every
// other character compares by its code. The locale's collation ignores punctuation and would
// break the order of the "section~key=value" lines, so sorting and searching use this.
int AsciiCompareText(QStringView A, QStringView B);
bool AsciiSameText(QStringView A, QStringView B);

// Reads a text file: UTF-8 when the bytes are valid UTF-8, else windows-1252.
QString DecodeTextFileBytes(const QByteArray &Bytes);
// The Windows-1252 bytes of Text, for files that other programs read in that code page. A character
// the code page cannot hold becomes "?"; *Lossy (when given) is set when that happened.
QByteArray EncodeWindows1252(const QString &Text, bool *Lossy = nullptr);

// Common interface of the ini-style stores. The typed reads and writes go through ReadString and
// WriteString.
class TCustomIniFile
{
public:
    explicit TCustomIniFile(const QString &FileName);
    virtual ~TCustomIniFile();

    QString FileNameOfBase() const { return m_baseFileName; }

    virtual QString ReadString(const QString &Section, const QString &Ident,
                               const QString &Default) = 0;
    virtual void WriteString(const QString &Section, const QString &Ident, const QString &Value) = 0;
    virtual void ReadSection(const QString &Section, QStringList &Strings) = 0;
    virtual void ReadSections(QStringList &Strings) = 0;
    virtual void ReadSectionValues(const QString &Section, QStringList &Strings) = 0;
    virtual void EraseSection(const QString &Section) = 0;
    virtual void DeleteKey(const QString &Section, const QString &Ident) = 0;
    // Writes the store to disk; false when that failed.
    virtual bool UpdateFile() = 0;

    // Decimal or "0x" hexadecimal; Default when the text is no number.
    qint32 ReadInteger(const QString &Section, const QString &Ident, qint32 Default);
    void WriteInteger(const QString &Section, const QString &Ident, qint32 Value);
    // Stored as "1" or "0"; any other number is true.
    bool ReadBool(const QString &Section, const QString &Ident, bool Default);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);
    // Accepts "," or "." as decimal separator; Default when the text is no number.
    double ReadFloat(const QString &Section, const QString &Ident, double Default);
    void WriteFloat(const QString &Section, const QString &Ident, double Value);
    bool SectionExists(const QString &Section);
    bool ValueExists(const QString &Section, const QString &Ident);

private:
    QString m_baseFileName;
};

// ---------------------------------------------------------------------------------------------
// In-memory ini container: one sorted line per value, section + "~" + key + "=" + value.
//
// The file on disk is exactly the list of lines (CR LF, no section headers), sorted without
// regard to case. Every change saves the whole file unless an update bracket is open.
class TFastIniFile : public TCustomIniFile
{
public:
    // Loads FileName. With a ClassicMarker (the rain data files pass ".rn7" and "[INFO]") a file
    // in the classic ini form is converted: the new file takes the extension NewExt and FileName
    // receives its name; the classic file is kept with the extension ".bak" (an older ".bak" of that
    // name is kept too, renamed to a free name "<name>_<n>.bak"). A refused or failed
    // conversion leaves both files as they were: ConversionError() then holds the German reason,
    // FileName is unchanged and the container does not write to disk (it holds the converted
    // values in memory so that they can still be read).
    explicit TFastIniFile(QString &FileName, const QString &NewExt = QString(),
                          const QString &ClassicMarker = QString());
    explicit TFastIniFile(const QString &FileName);
    ~TFastIniFile() override;

    QString ReadString(const QString &Section, const QString &Ident,
                       const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    // Adds the keys of the section (Strings is not cleared first).
    void ReadSection(const QString &Section, QStringList &Strings) override;
    // Replaces Strings by the distinct sections, sorted.
    void ReadSections(QStringList &Strings) override;
    // Adds key=value for each line of the section (Strings is not cleared first).
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    bool UpdateFile() override;

    // Loads the file again (an empty container when it does not exist).
    void Reload();
    // Index of the first line of Section~Ident, or -1.
    int FindLine(const QString &Section, const QString &Ident);
    struct TFindKeyResult
    {
        int Position = -1; // position of Text inside the name part (1 for an exact match), or -1
        int Index = -1;    // line index, or -1
    };
    // Scans from Start for a line whose name part (section~key) equals Text, or contains it when
    // Partial is set; both without regard to case.
    TFindKeyResult FindKey(const QString &Text, bool Partial, int Start = 0);
    // With KeysOnly adds the keys and returns 0; otherwise adds the values and returns their sum
    // (unreadable values count 0).
    double ReadSectionValuesSum(const QString &Section, QStringList &Strings, bool KeysOnly);
    // Strings holds key=value lines; an empty value removes the key.
    void WriteSectionValues(const QString &Section, const QStringList &Strings);

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_updateCount > 0; }

    void SetFileName(const QString &Name) { m_fileName = Name; }
    QString GetFileName() const { return m_fileName; }

    // The lines in their sorted order.
    const QStringList &Lines();
    // The line at Index (0 <= Index < Count()) in the sorted order; valid until the next change,
    // Reload or call of Lines().
    QStringView LineAt(int Index);
    int Count() const { return int(LineCount()); }

    // Classic conversion outcome (see the constructor).
    bool Converted() const { return m_converted; }
    QString ConversionError() const { return m_conversionError; }
    // Empty when the last UpdateFile succeeded, else the German reason.
    QString LastSaveError() const { return m_lastSaveError; }

    // Parts of a line.
    static QString LineSection(const QString &Line);
    static QString LineKey(const QString &Line);
    static QString LineValue(const QString &Line);
    static QString LineName(const QString &Line);

    // The key a classic key takes in the container's form; *Renamed is false when the key keeps
    // its name because it does not match the expected pattern.
    static QString RenumberClassicKey(const QString &Section, const QString &Key, bool *Renamed);

private:
    void EnsureSorted();
    void SortLines();
    void AppendLine(const QString &Line);
    // Sets Name (section~key) to Value by name; an empty Value removes the line.
    void SetLine(const QString &Name, const QString &Value);
    // Range [first, last) of the lines that begin with Prefix (case-insensitive).
    std::pair<int, int> PrefixRange(const QString &Prefix);
    bool ConvertClassic(const QString &NewExt, const QString &ClassicMarker, QString &FileName);
    // The lines as the file holds them: Windows-1252, CR LF.
    QByteArray FileBytes();
    // Lines of either form.
    qsizetype LineCount() const { return m_packed ? qsizetype(m_views.size()) : m_lines.size(); }
    QStringView View(qsizetype Index) const
    {
        return m_packed ? m_views[size_t(Index)] : QStringView(m_lines.at(Index));
    }
    // Turns the lines read from the file into lines of their own, before the first change.
    void Unpack();
    void SetLines(const QStringList &Lines);

    QString m_fileName;
    // A file as read is kept as one decoded text and views of its lines (one string per line
    // costs more than the reading); the first change turns them into m_lines.
    QString m_text;
    std::vector<QStringView> m_views;
    bool m_packed = false;
    QStringList m_lines;
    qint32 m_updateCount = 0;
    bool m_sorted = true;
    bool m_saveBlocked = false;
    bool m_converted = false;
    bool m_lossLogged = false;
    QString m_conversionError;
    QString m_lastSaveError;
};

// ---------------------------------------------------------------------------------------------
// XML configuration file of a program.
//
// Holds every setting in memory as scoped sections of name=value pairs. A scope is global, all
// users of this computer, or the current user of this computer; RootKey selects it.

// Registry root key values; they select the scope of the configuration file.
constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr quint32 HKEY_USERS = 0x80000003u;

// The name=value pairs of one section, in the order in which the names were first written.
class TApplicationIniFileSLData
{
public:
    struct TPair
    {
        QString Name;
        QString Value;
    };
    QList<TPair> Lines;

    int IndexOfName(const QString &Name) const;
};

class TApplicationIniFile : public TCustomIniFile
{
public:
    enum TScope : int { scUser = 0, scAllUsers = 1, scGlobal = 2 };

    // Loads FileName for the given computer and user (empty: the names of this session).
    explicit TApplicationIniFile(const QString &FileName, const QString &ComputerName = QString(),
                                 const QString &UserName = QString());
    ~TApplicationIniFile() override;

    QString ReadString(const QString &Section, const QString &Ident,
                       const QString &Default) override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    void ReadSection(const QString &Section, QStringList &Strings) override;
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(const QString &Section, QStringList &Strings) override;
    void EraseSection(const QString &Section) override;
    void DeleteKey(const QString &Section, const QString &Ident) override;
    // SaveValues, then LoadValues; the result of LoadValues (false also when saving failed).
    bool UpdateFile() override;

    bool LoadValues();
    bool SaveValues();
    void ClearSections();

    quint32 RootKey = 0;
    TScope GetScopeType() const;
    static TScope ScopeOfRootKey(quint32 RootKey);
    QString MakeScopedName(TScope Scope, const QString &Section) const;
    // The section's data, created when missing unless OnlyExisting is set.
    TApplicationIniFileSLData *GetSectionList(TScope Scope, const QString &Section, bool OnlyExisting);

    QString FileName() const { return m_fileName; }
    QString ComputerName() const { return m_computer; }
    QString UserName() const { return m_user; }
    // Scoped names of all sections, in memory order.
    QStringList ScopedSectionNames() const;
    // True when values changed since the last load or save.
    bool Modified() const { return m_modified; }
    // Empty after a successful save, else the German reason.
    QString LastError() const { return m_lastError; }
    // The text that SaveValues writes.
    QByteArray BuildFileText();

    // Section names keep only 0-9, "_" and a-z (after lower-casing).
    static QString CleanSectionName(const QString &Section);
    // The element tag of a computer or user name: the lower-cased name when it is a plain XML name
    // that is no tag of the file's own, else "_x" and the hexadecimal UTF-8 bytes of it, so that
    // any name reads back as itself and no two names share a tag.
    static QString NameToTag(const QString &Name);
    // Attribute escaping and its reverse ("&chr" + decimal + ";").
    static QString EscapeValue(const QString &Value);
    static QString UnescapeValue(const QString &Text);

private:
    struct TSection
    {
        QString Name; // scoped name
        std::unique_ptr<TApplicationIniFileSLData> Data;
    };
    int IndexOfSection(const QString &ScopedName) const;
    TApplicationIniFileSLData *SectionData(const QString &ScopedName, bool Create);
    void StoreLoaded(const QString &ScopedName, const QString &Name, const QString &Value);
    bool ParseText(const QString &Text, QString &Error);

    QString m_fileName;
    QString m_computer;
    QString m_user;
    std::vector<TSection> m_sections;
    // Elements below the root that are neither global nor machines, kept as read.
    QStringList m_unplaced;
    bool m_modified = false;
    QString m_lastError;
};

// The configuration file of the program, created and loaded on first use for the file that the
// shell folders give for Name; later calls ignore Name. Nothing when the data folder cannot be
// written or the file is write-protected (logged with the German reason).
TApplicationIniFile *ApplicationIniFile(const QString &Name);
// The German reason why ApplicationIniFile gave nothing; empty once it gave the file.
QString ApplicationIniFileFailure();
// Frees the configuration file at the end of its last use, saving changed values first. A later
// ApplicationIniFile call loads the file anew.
void FreeApplicationIniFile();
