#pragma once
// Builds the shipped print templates from their readable source files (*.vlg): a short line
// language that names the sheet, its title block, sections of labelled values, list tables,
// charts, pictures and rich-text paragraphs. The builder lays every sheet out the same way (A4,
// the firm's and the project's block on top, values with units, the governing result in bold) and
// writes it with the report engine's own template writer.

#include <QString>
#include <QStringList>

#include <vector>

struct TVorlagenFehler
{
    QString Datei;
    int Zeile = 0;
    QString Text;
    QString Meldung() const;
};

struct TVorlagenErgebnis
{
    QStringList Dateien;                 // written template files (names only)
    QStringList Beschreibungen;          // "NAME.OBV=description" lines for vorlagen.dat
    std::vector<TVorlagenFehler> Fehler; // empty when everything was written
};

// Reads every *.vlg of Quellordner and writes the templates into Zielordner. Bilderordner holds
// the pictures that "bild" lines name.
TVorlagenErgebnis BaueVorlagen(const QString &Quellordner, const QString &Bilderordner,
                               const QString &Zielordner);
