/*
 * Keeps the catalogue as plain text lines and splits a record into fields only when a cell is
 * shown, edited or written. Load decodes the file and sorts its lines into Lines and Comments,
 * CommitCell, Append and Remove change Lines in memory, and FileText turns both lists back into
 * text that Save encodes and writes. Because grid rows are matched to records purely by position,
 * the id at the start of a line may be out of date between edits; FileText puts it right.
 */
#include "uElementCatalogue.h"

#include "uApplicationClasses.h"
#include "uPathCase.h"
#include "uSysTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

// Not blank and no "//" comment: the same rule the main program's reader applies.
bool IsRecordLine(const QString &Line)
{
    // Trimmed for the test only; the line itself is kept unchanged. The comment mark counts only
    // at the start, so "2=Block B//Sonder" is a record while an indented "  // ..." is a comment.
    const QString T = Line.trimmed();
    return !T.isEmpty() && !T.startsWith(QLatin1String("//"));
}

} // namespace

QString TElementCatalogue::HeaderLine()
{
    return QStringLiteral("//Id=Bezeichner~Länge~Breite~Höhe~SK~Formular");
}

QString TElementCatalogue::DefaultFileName(const QString &DataDirectory)
{
    return ResolvePathCase(QDir(DataDirectory).filePath(QStringLiteral("System/de/Elemente.dat")));
}

QStringList TElementCatalogue::SplitRecord(const QString &Line)
{
    QString S = Line;
    QStringList Parts;
    // CutToken takes each piece off the front of S, so the order of the cuts matters: first the id
    // up to "=", then the fields. "3=Tunnel T~1,200~0,800~0,600~0,900" gives "3", "Tunnel T",
    // "1,200", "0,800", "0,600", "0,900".
    Parts << CutToken(S, QStringLiteral("="));
    for (int i = 1; i < ColumnCount; ++i)
        Parts << CutToken(S, QStringLiteral("~"));
    return Parts;
}

QString TElementCatalogue::CellText(int GridRow, int Column) const
{
    // Answered before the range check, so that the empty row below the last record shows its
    // number too: with three records, row 4 gives "4" here and blanks in the other columns.
    if (Column == 0)
        return QString::number(GridRow);
    const int r = GridRow - 1;
    if (r < 0 || r >= Lines.size() || Column < 0 || Column >= ColumnCount)
        return QString();
    return SplitRecord(Lines.at(r)).at(Column);
}

bool TElementCatalogue::Load(const QString &FileName)
{
    QFile F(FileName);
    if (FileName.isEmpty() || !F.exists() || !F.open(QIODevice::ReadOnly))
        return false;
    const QString Text = DecodeTextFileBytes(F.readAll());
    // Emptied only once the file has been opened and read, so a failed Load leaves the records
    // already held untouched.
    Lines.clear();
    Comments.clear();
    for (QString Line : Text.split(QLatin1Char('\n'))) {
        // Splitting at the line feed and cutting a carriage return accepts both Windows and Unix
        // line ends; a carriage return left behind would end up in the last field.
        if (Line.endsWith(QLatin1Char('\r')))
            Line.chop(1);
        // The one rule for loading and showing: every kept line is one grid row.
        if (IsRecordLine(Line))
            Lines << Line;
        else if (!Line.trimmed().isEmpty())
            Comments << Line;
    }
    return true;
}

QString TElementCatalogue::FileText() const
{
    // The user's comments stay; the header is written first when the file had none.
    QStringList Out;
    // A header that differs by even one character counts as an ordinary comment, and the current
    // header is then written ahead of it.
    bool HasHeader = false;
    for (const QString &C : Comments)
        HasHeader = HasHeader || C.trimmed() == HeaderLine();
    if (!HasHeader)
        Out << HeaderLine();
    Out << Comments;
    for (int i = 0; i < Lines.size(); ++i) {
        if (Lines.at(i).trimmed().isEmpty())
            continue;
        QStringList Parts = SplitRecord(Lines.at(i));
        // The number is the position in Lines, not a count of the records written: if the second
        // of three records is incomplete, the file holds "1=" and "3=".
        Parts[0] = QString::number(i + 1);
        bool Complete = true;
        for (const QString &P : Parts)
            Complete = Complete && !P.trimmed().isEmpty();
        if (Complete)
            Out << Parts[0] + QLatin1Char('=') + Parts.mid(1).join(QLatin1Char('~'));
    }
    return Out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::optional<QString> TElementCatalogue::Save(const QString &FileName) const
{
    const QFileInfo Info(FileName);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(Info.absolutePath()))
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(Info.absolutePath()));
    // QSaveFile replaces the target only in commit; returning early discards the temporary file.
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(FileName), F.errorString());
    const QByteArray Bytes = EncodeWindows1252(FileText());
    // Flushed before the commit: a write error of the buffer would otherwise go unnoticed and
    // a cut file would replace the old one.
    if (F.write(Bytes) != Bytes.size() || !F.flush() || !F.commit())
        return QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(FileName), F.errorString());
    return std::nullopt;
}

std::optional<QString> TElementCatalogue::NumberText(double Value, QString &Text)
{
    // The shortest text that reads back as the value, rounded to what the file holds.
    const QString Shortest = QString::number(Value, 'f', QLocale::FloatingPointShortest);
    // Counts the digits behind the point: 1.2 needs one and is raised to three ("1,200"), 0.12345
    // keeps its five, 0.0000001 needs seven and is cut to six.
    const qsizetype Point = Shortest.indexOf(QLatin1Char('.'));
    const int Needed = Point < 0 ? 0 : int(Shortest.size() - Point - 1);
    const int Decimals = qBound(MinDecimals, Needed, MaxDecimals);
    const double Rounded = std::round(Value * std::pow(10.0, Decimals)) / std::pow(10.0, Decimals);
    // Tested after rounding, because a value above 0 can still vanish: 0.0000001 becomes 0 at six
    // decimals.
    if (!std::isfinite(Value) || Rounded <= 0.0)
        return QStringLiteral("Der Wert ist zu klein: die Datei nimmt Werte mit höchstens %1 "
                              "Nachkommastellen auf, der kleinste ist %2.")
            .arg(MaxDecimals)
            .arg(FloatToStrFixed(std::pow(10.0, -MaxDecimals), MaxDecimals));
    // The rounded value counts here as well: 999999.9999999 rounds up to 1000000 and is refused.
    if (Rounded >= MaxValue)
        return QStringLiteral("Der Wert ist zu groß: die Datei nimmt Werte unter %1 auf.")
            .arg(FloatToStrFixed(MaxValue, 0));
    Text = FloatToStrFixed(Rounded, Decimals);
    return std::nullopt;
}

std::optional<QString> TElementCatalogue::CommitCell(int GridRow, int Column, const QString &Text)
{
    const int r = GridRow - 1;
    // A cell outside the grid yields no error text, so a caller cannot tell it from an accepted
    // edit.
    if (r < 0 || Column < 0 || Column >= ColumnCount)
        return std::nullopt;
    const bool Existing = r < Lines.size();
    QStringList Parts = Existing ? SplitRecord(Lines.at(r))
                                 : QStringList{QString::number(GridRow), {}, {}, {}, {}, {}};
    if (Column == 1) {
        QString Name = Text;
        // Both characters separate fields in the file; left in a name they would shift every field
        // behind them.
        Name.replace(QLatin1Char('~'), QLatin1Char(' ')).replace(QLatin1Char('='), QLatin1Char(' '));
        Parts[1] = Name;
    } else if (Column >= 2) {
        // What is refused keeps the old value, and the user is told why.
        const QString Rule = QStringLiteral("Länge, Breite, Höhe und SK sind Zahlen größer als 0.");
        if (Text.trimmed().isEmpty())
            return QStringLiteral("Ein leeres Feld wird nicht übernommen. ") + Rule;
        const QString Refused = QStringLiteral("\"%1\" wird nicht übernommen. ").arg(Text.trimmed());
        // NaN as the fallback keeps text that is no number apart from a typed 0, which gets its
        // own reason below.
        const double Value = StrToFloatSafe(Text, std::numeric_limits<double>::quiet_NaN());
        if (std::isnan(Value))
            return Refused + QStringLiteral("Das ist keine Zahl: ") + Rule;
        if (Value <= 0.0)
            return Refused + QStringLiteral("Der Wert ist nicht größer als 0: ") + Rule;
        QString Number;
        if (std::optional<QString> Error = NumberText(Value, Number))
            return Refused + *Error;
        // Compares the text that would be stored, not the typed value: 1,0000001 is rounded to
        // 1,000000 and accepted, 1,5 is refused.
        if (Column == 5 && StrToFloatSafe(Number, 0.0) > MaxSK)
            return Refused + QStringLiteral("Der Wert ist zu groß: der Speicherkoeffizient (SK) ist ein Anteil "
                                            "des Elementvolumens und höchstens %1.")
                                 .arg(FloatToStrFixed(MaxSK, 0));
        Parts[Column] = Number;
    }
    // The line is rebuilt with all its separators even when fields are empty, such as "3=Nur
    // Name~~~~", so that later edits find each field in its place.
    const QString Line = Parts[0] + QLatin1Char('=') + Parts.mid(1).join(QLatin1Char('~'));
    if (Existing)
        Lines[r] = Line;
    else
        Lines << Line;
    return std::nullopt;
}

void TElementCatalogue::Append()
{
    // The number is provisional, since FileText numbers by position; three records give a fourth
    // line "3=".
    Lines << QString::number(Lines.size()) + QLatin1Char('=');
}

bool TElementCatalogue::Remove(int GridRow)
{
    const int r = GridRow - 1;
    if (r < 0 || r >= Lines.size())
        return false;
    // The records behind it move up one grid row but keep their old ids in Lines until they are
    // written.
    Lines.removeAt(r);
    return true;
}
