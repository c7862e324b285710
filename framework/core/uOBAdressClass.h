#pragma once
// Address records: the client of a project, the planning firm of a project and the planner's own
// firm in the program settings. Each is stored as one component record.

#include "uComponentStream.h"

#include <QString>
#include <QStringList>

class QIODevice;

// Base of the address records: owns the remark and internal-note lists.
class TOBAdressClass : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TOBAdressClass(TComponent *Owner = nullptr);
    ~TOBAdressClass() override;

    QStringList Bemerkung; // remarks
    QStringList Intern;    // internal notes

    // Reads the next component record of the stream into this object.
    TStreamResult LoadFromStream(QIODevice &Stream);
};

class TKlient : public TOBAdressClass
{
public:
    OB_STORED_CLASS
    using TOBAdressClass::TOBAdressClass;

    QString Anrede;   // form of address
    QString Vorname;  // first name
    QString Zusatz;   // addition (department, c/o)
    QString Strasse;  // street
    QString Land;     // country code
    QString PLZ;      // postal code
    QString Ort;      // town
    QString Telefon;
    QString Telefax;
    QString Email;
    QString URL;
    QString Bauherr;  // the builder-owner's address block as printed
    QString Standort; // the site

    // Surname or firm name (for the planner's firm the whole address text). A field of the
    // address, not the component's own name.
    QString GetName() const { return FName; }
    void SetName(const QString &Value) { FName = Value; }

    // Builds Bauherr from the fields: Zusatz; Anrede Vorname Name; Strasse; PLZ Ort; country.
    void ComposeBauherr();
    // Builds the six-line address text (CR LF between lines) into Name.
    void ComposeAddressText();
    // Older files carry no address block: compose one when it is blank.
    void Loaded() override;

    // The country line of a country code, or an empty text (Germany included).
    static QString CountryLine(const QString &Code);

private:
    QString FName;
};

// The planning firm's record; adds nothing to the client's.
class TFachFirma : public TKlient
{
public:
    OB_STORED_CLASS
    using TKlient::TKlient;
};

// Moves to the end of the stream and appends the component's record.
TStreamResult WriteComponentRecord(const TComponent &Component, QIODevice &FileStream);
