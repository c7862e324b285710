#pragma once
// The exchange file (".PDA"): one component record of TDTAFile that carries a project, the names
// its project file and rain data file had, the rain data and a short description, so that
// another office can unpack the project into a folder of its own.
//
// The file comes from outside (mail, stick): reading takes only a record of this class with its
// own properties, bounds the file's size, and checks the stored file names before anything is
// written; unpacking writes only into the given folder.

#include "uComponentStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TProjekt;

class TDTAFile : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TDTAFile(TComponent *Owner = nullptr);
    ~TDTAFile() override;

    // Larger files are refused before they are read: a daily rain series of a century with its
    // project stays far below.
    static constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;

    // Version of the exchange tool that wrote the file (three parts).
    QString Version() const { return m_version; }
    QString Titel;
    QString Aktenzeichen;
    QString Techniker;
    double Datum = 0; // day number with time of day
    QString Bemerkung;
    TProjekt *Projekt() const { return m_projekt.get(); }
    QString OrgProjektFile;
    QString OrgRegenFile;
    QStringList Niederschlagsdaten;

    // The project file's records as they travel in the exchange file (empty for files of
    // writers that left the project out; such a file unpacks into a project with the values of a
    // new project).
    const QByteArray &ProjektDaten() const { return m_projektDaten; }

    // State flags: each operation sets its own and clears the other two.
    bool LoadedFromProjekt() const { return m_state == 1; }
    bool WrittenToExchangeFile() const { return m_state == 2; }
    bool ReadFromExchangeFile() const { return m_state == 3; }

    // Loads the project and its rain data file: 0 done, 2 project not readable, 3 rain data file
    // not found or not readable, -1 unexpected failure (logged).
    int LoadFromProjekt(const QString &ProjectFile);
    // Writes the exchange file whole (replacing an existing one): 0 done, 2 failed (logged;
    // LastError holds the German reason). A file larger than a receiver reads (MaxFileSize) or
    // one whose stored names a receiver would refuse is not written.
    int SaveToExchangeFile(const QString &FileName);
    // Reads an exchange file: 0 done, -1 refused or damaged (logged; LastError holds the German
    // reason). A failed read clears everything read before, so nothing of an earlier file can be
    // unpacked by mistake.
    int LoadFromExchangeFile(const QString &FileName);
    // The same for the bytes of a file (FileName only names it in the log).
    int LoadFromExchangeData(const QByteArray &Bytes, const QString &FileName = QString());
    // Unpacks into Folder (which must exist): the project file and the rain data file under the
    // file names they had when packed, the project referring to the rain data file.
    // 0 done; 2 the project file could not be written; 3 the rain data file could not be written;
    // 4 the stored names are unusable or a file of that name exists already. Nothing is left
    // behind on failure.
    int ExtractTo(const QString &Folder);

    // Empties the object: no project file, no rain data, no description, no state.
    void Clear();

    // True when the packed rain data file was UTF-8; otherwise it was (and is unpacked as)
    // Windows-1252, the code page of rain data files.
    bool RegenUTF8() const { return m_regenUtf8; }

    // The German reason of the last failure.
    QString LastError() const { return m_lastError; }

    // The file name part of a stored path ("\" counts as a separator); empty when the name is
    // unusable (empty, "." or "..").
    static QString SafeFileName(const QString &StoredPath);
    // Empty when the stored names can be unpacked, else the German reason naming the file: both
    // must be usable file names, the project file must carry a project file extension (".OB5",
    // ".OB4", ".OBJ") and the rain data file a rain data extension (".rn7", ".rna", ".rnv",
    // ".rns", ".rn5"), whatever the letter case; nothing else is ever written on unpacking.
    QString CheckStoredNames() const;

    void WriteDefinedProperties(TComponentWriter &Writer) const override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;
    // An exchange file holds no child entries.
    TComponent *InsertStreamChild(std::unique_ptr<TComponent> Child) override;

private:
    void Fail(const QString &Title, const QString &Text, int Level);
    int ReadExchangeData(const QByteArray &Bytes, const QString &FileName);

    QString m_version;
    std::unique_ptr<TProjekt> m_projekt;
    QByteArray m_projektDaten;
    int m_state = 0;
    bool m_regenUtf8 = false;
    QString m_lastError;
};
