/*
 * Turns the text lines of an element table into TDGIndabmess records and formats their measures
 * for display. LoadElementTable filters the lines with IsElementRecordLine, has the constructor
 * split the remaining ones and fills in the default print sheets. ElementMassText and
 * ElementSKProzentText share DigitsText, so both round before they choose the number of decimals.
 * RequiredTrenchSizeLines works on edit texts alone and needs no table.
 */
#include "uDGIndabmess.h"

#include "uApplicationClasses.h"
#include "uSysTools.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace {

// The catalogue file holds six decimals of every number.
constexpr int CatalogueDecimals = 6;

// Value rounded to MaxDecimals, written with as many decimals as it needs, at least MinDecimals.
QString DigitsText(double Value, int MinDecimals, int MaxDecimals)
{
    // Rounding comes first so that binary noise does not count as decimals: 0.07 * 100 is slightly
    // more than 7, but rounded to four decimals it is 7 and needs none.
    const double Scale = std::pow(10.0, MaxDecimals);
    const double Rounded = std::round(Value * Scale) / Scale;
    const QString Shortest = QString::number(Rounded, 'f', QLocale::FloatingPointShortest);
    const qsizetype Point = Shortest.indexOf(QLatin1Char('.'));
    const int Needed = Point < 0 ? 0 : int(Shortest.size() - Point - 1);
    // With limits 3 and 6, 0.5 needs one decimal and gets three, while 0.0625 needs four and gets
    // four.
    return FloatToStrFixed(Rounded, qBound(MinDecimals, Needed, MaxDecimals));
}

} // namespace

TDGIndabmess::TDGIndabmess(const QString &Line)
{
    QString S = Line;
    const QString IdDelimiter = S.contains(QLatin1Char('=')) ? QStringLiteral("=") : QStringLiteral("~");
    Id = StrToIntDef(CutToken(S, IdDelimiter), 999);
    const QString Tilde = QStringLiteral("~");
    // Each call takes the next field off the front of S, so the order of these calls is the field
    // order of the line.
    Bezeichner = CutToken(S, Tilde);
    Laenge = StrToFloatSafe(CutToken(S, Tilde), 0.0);
    Breite = StrToFloatSafe(CutToken(S, Tilde), 0.0);
    Hoehe = StrToFloatSafe(CutToken(S, Tilde), 0.0);
    SK = StrToFloatSafe(CutToken(S, Tilde), 0.0);
    Formular = CutToken(S, Tilde);
}

QString DefaultElementFormular()
{
    return QStringLiteral("Sickerblock|cubert.OBV;Versickerung/Auffangflächenliste|Vers-Auffangfl.OBV");
}

QString IndividuellBezeichner()
{
    return QStringLiteral(" - Individuell - ");
}

bool IsElementRecordLine(const QString &Line)
{
    const QString T = Line.trimmed();
    return !T.isEmpty() && !T.startsWith(QLatin1String("//"));
}

// The lower limit is tested after rounding to the catalogue's decimals: 0.0000004 would be stored
// as 0 and is refused. NaN fails the comparison and is refused too.
bool IsValidElementSK(double SK)
{
    return std::round(SK * std::pow(10.0, CatalogueDecimals)) >= 1.0 && SK <= 1.0;
}

QString ElementMassText(double Meter)
{
    return DigitsText(Meter, 3, CatalogueDecimals);
}

// 0.95 gives 95 with one decimal, 0.955 gives 95.5 and 0.123456 gives 12.3456.
QString ElementSKProzentText(double SK)
{
    // Percent takes two of the fraction's decimals before the comma.
    return DigitsText(SK * 100.0, 1, CatalogueDecimals - 2);
}

std::vector<TDGIndabmess> LoadElementTable(const QString &FileName, bool Tunnel)
{
    std::vector<TDGIndabmess> Result;
    if (!Tunnel) {
        // The line has no "=", so the Id is cut at the first "~" and becomes 0.
        TDGIndabmess Individuell(QStringLiteral("0~") + IndividuellBezeichner() + QStringLiteral("~0~0~0~0"));
        Individuell.Formular = DefaultElementFormular();
        Result.push_back(Individuell);
    }
    QFile F(FileName);
    if (FileName.isEmpty() || !F.open(QIODevice::ReadOnly))
        return Result;
    const QString Text = DecodeTextFileBytes(F.readAll());
    for (const QString &Line : Text.split(QLatin1Char('\n'))) {
        if (!IsElementRecordLine(Line))
            continue;
        // Splitting at the line feed leaves a carriage return at the end of lines from Windows
        // files; trimming keeps it out of the last field.
        TDGIndabmess E(Line.trimmed());
        if (E.Formular.trimmed().isEmpty())
            E.Formular = DefaultElementFormular();
        Result.push_back(E);
    }
    return Result;
}

QStringList RequiredTrenchSizeLines(const QString &Nebeneinander, const QString &Breite,
                                    const QString &Uebereinander, const QString &Hoehe)
{
    // Only a text that is no whole number counts as 1; a "0" is kept and gives a size of 0. Three
    // elements of 0.8 m side by side need 2.4 m.
    const int Reihen = StrToIntDef(Nebeneinander, 1);
    const int Stapel = StrToIntDef(Uebereinander, 1);
    return {QStringLiteral("Errechnete erforderliche Rigolenbreite: ") +
                FloatToStrF(Reihen * StrToFloatSafe(Breite, 0.0), 5, 2) + QStringLiteral(" m"),
            QStringLiteral("Errechnete erforderliche Rigolenhöhe: ") +
                FloatToStrF(Stapel * StrToFloatSafe(Hoehe, 0.0), 5, 2) + QStringLiteral(" m")};
}
