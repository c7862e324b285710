#pragma once
// A rain data file for any file the user picks: rain data files are used as they are; a KOSTRA
// table (text or XML) is turned into a temporary rain data file that holds the table.

#include <QString>

class TNiederschlagsdatenDatei
{
public:
    // TempFolder: where the temporary rain data file goes (the temporary rain data folder).
    TNiederschlagsdatenDatei(const QString &File, const QString &TempFolder);

    QString FileName; // the rain data file to use (only when Status is 0)
    int Status = 0;   // 0 usable; a table reader result code; 100 when saving the table failed

    // True for the extensions of rain data files (".rna", ".rns", ".rnv", ".rn5", ".rn7").
    static bool IsRainDataFile(const QString &File);
    // The XML conversion program used for KOSTRA XML; empty: "obnimbo" beside the program.
    static QString ConverterProgram;
};
