#pragma once
// The rules of the DWA-M 153 page that need no window: the point entries of the value boxes
// (water body, air, area load), the way a text becomes a row of a result list, and the lines of
// the evaluation that the editor lists.

#include <QList>
#include <QString>
#include <QStringList>

class TATVDVWKM153;

// The value text of a point entry, "designation;code;points[;kind]", cut into its parts.
struct TPunkteWert
{
    QString Typbezeichner;
    int Typcode = 0; // 0 when not a number
    int Punkte = 0;  // 0 when not a number
    QString Zusatz;
};
TPunkteWert ParsePunkteWert(const QString &Value);
// The first entry whose code and points equal the stored ones; -1 when there is none.
int FindPunkteWert(const QStringList &Values, int Typ, int Punkte);
// The line of the water body memo: "Typ G<code>, <designation>, <item>, <points> Punkt(e)".
QString GewaesserInfoLine(const TPunkteWert &Wert, const QString &Anzeige, const QString &PunkteText);

// A text as one row of a result list: a text whose first "=" stands after the fifth character
// is cut there into caption and value (both trimmed); otherwise the whole text is the caption
// and Second the value.
struct TResultLine
{
    QString Caption;
    QString Value;
};
TResultLine SplitResultLine(const QString &Text, const QString &Second = QString());

// The evaluation of one variant: its deficiency flags and, when there are none, the lines to
// list (with Own the heading line is left out: the evaluation has a window of its own).
struct TM153Auswertung
{
    int Flags = 0;
    QStringList Lines;
    QString FehlerText; // the deficiencies, trimmed
};
TM153Auswertung EvaluateM153Lines(const TATVDVWKM153 &Bewertung, bool Own);
// The message of an incomplete assessment and its two further texts.
QString M153UnvollstaendigText();
QString M153UnvollstaendigHilfe();
QString M153UnvollstaendigAuswirkung(const QString &FehlerText);
