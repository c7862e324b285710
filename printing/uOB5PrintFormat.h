#pragma once
// Number and text forms of printed values: fixed F(p,d), scientific E(p,d), yes/no, the joins of
// address parts, the rich-text form of multi-line user texts and the escaping of user texts for
// rich text.

#include <QString>

namespace PrintText {
inline const QString Ja = QStringLiteral("Ja");
inline const QString Nein = QStringLiteral("Nein");
inline const QString EntfaelltText = QStringLiteral("---");
inline const QString NichtBerechnet = QStringLiteral("nicht berechnet");
} // namespace PrintText

// Fixed-point: reduced to p significant digits, written with d decimals, the locale's decimal
// separator, no thousands separator; more than p digits before the separator: scientific form.
QString FormatF(double Value, int Precision, int Digits);
// Scientific: one digit, the separator, p-1 digits, "E", the exponent's sign and at least d
// exponent digits (d of 4 or more: no leading zeros).
QString FormatE(double Value, int Precision, int Digits);
QString FormatI(long long Value);
inline QString JaNein(bool Value) { return Value ? PrintText::Ja : PrintText::Nein; }
// A printed stand-in for a result that does not exist or was not calculated ("---", "--", "-",
// "nicht berechnet", blanks around them ignored): no quantity, so it takes no unit.
bool IstErsatzwert(const QString &Value);
// a + " " + b when a is not blank, else b.
QString JoinText(const QString &A, const QString &B);
// t + " " + v when v is not blank, else empty.
QString PrefixText(const QString &T, const QString &V);

// Escapes a plain text for rich text: "\", "{" and "}" are escaped, characters beyond ASCII
// become "\uN?", and line breaks become paragraph marks, so a user's text shows as typed and
// can never open a group or a control word.
QString RtfEscape(const QString &Text);
// Paragraph form of a multi-line text for rich-text templates: each line break becomes "\par"
// and the line break; an empty or blank text becomes "\par" with a line break. With Escape the
// lines are escaped for rich text first.
QString RtfParagraphs(const QString &Text, bool Escape);
