#pragma once
// The element catalogue as the catalogue editor keeps it: the record lines of "Elemente.dat" in
// file order, the rules by which an edited grid cell changes a record, and reading and writing
// the file. Grid row n (counted from 1 below the header) shows record line n - 1.

#include <QString>
#include <QStringList>

#include <optional>

class TElementCatalogue
{
public:
    // Number of grid columns: "#" and the five fields.
    static constexpr int ColumnCount = 6;

    // The record lines in file order (comments and blank lines are never kept here).
    QStringList Lines;
    // The comment lines of the loaded file in file order, the header among them where it stood;
    // saving writes them back at the head of the file, so that no note of the user is lost.
    QStringList Comments;

    // The first line of every written file.
    static QString HeaderLine();
    // The file in the main program's data folder, found in any spelling of its folders.
    static QString DefaultFileName(const QString &DataDirectory);

    // Id and the five fields of a record line, always six entries (missing ones empty); a sixth
    // field of the file (the print sheets) is not part of them.
    static QStringList SplitRecord(const QString &Line);
    // The text of one grid cell: the row number in column 0, a field in columns 1 to 5.
    QString CellText(int GridRow, int Column) const;

    // Reads the record lines and the comment lines when the file exists (then both lists are
    // replaced); false otherwise.
    bool Load(const QString &FileName);
    // The file text: the comments (the header first when they lack it), then every complete
    // record numbered by its position. A record missing one of its five fields is left out of the
    // file (it stays in the list).
    QString FileText() const;
    // Writes the file whole through a temporary file; a failure leaves the old file as it was
    // and gives the reason (German).
    std::optional<QString> Save(const QString &FileName) const;

    // Takes the text of an edited cell: the designation without "~" and "=", a number only when
    // it is greater than 0 (then with as many decimals as it needs, at least three); column 0
    // changes nothing. A row below the list appends a new record numbered by its row. A text
    // that is blank or no number, a number not greater than 0, one the file cannot hold (nothing
    // left after rounding to its decimals, or too large) and a storage coefficient above 1
    // change nothing and give the reason (German).
    std::optional<QString> CommitCell(int GridRow, int Column, const QString &Text);
    // The text of a number greater than 0 as the file holds it, or why it cannot hold it.
    static std::optional<QString> NumberText(double Value, QString &Text);
    static constexpr int MinDecimals = 3;
    static constexpr int MaxDecimals = 6;
    static constexpr double MaxValue = 1000000.0;
    // The storage coefficient is a fraction of the element's volume: at most 1, as the main
    // program's infiltration page accepts it.
    static constexpr double MaxSK = 1.0;
    // Appends an empty record numbered by the current count of records.
    void Append();
    // Removes the record shown in the grid row; false when the row shows none.
    bool Remove(int GridRow);
};
