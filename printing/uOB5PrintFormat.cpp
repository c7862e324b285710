/*
 * Turns numbers and user texts into the strings a printed value shows. The number functions return
 * finished text and RtfEscape makes one text fit for rich text, while RtfParagraphs splits a text
 * into lines and can pass each through RtfEscape. No function here keeps state, so they can be
 * called in any order.
 */
#include "uOB5PrintFormat.h"

#include "uSysTools.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

QString FormatF(double Value, int Precision, int Digits)
{
    return FloatToStrF(Value, Precision, Digits);
}

QString FormatE(double Value, int Precision, int Digits)
{
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    // 17 significant digits are enough to identify any double; the lower bound of 1 keeps
    // Precision - 1 from going negative.
    Precision = std::max(1, std::min(Precision, 17));
    const QByteArray raw = QByteArray::number(Value, 'E', Precision - 1);
    const int e = raw.indexOf('E');
    QString mantissa = QString::fromLatin1(raw.left(e));
    mantissa.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    const int exponent = std::atoi(raw.constData() + e + 1);
    QString digits = QString::number(std::abs(exponent));
    // 12345 with Precision 3 and Digits 2 gives raw "1.23E+04"; atoi drops the zero and this puts
    // it back, so the text ends in "E+04". With Digits 4 it ends in "E+4".
    if (Digits < 4 && digits.size() < Digits)
        digits = digits.rightJustified(Digits, QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + QLatin1Char(exponent < 0 ? '-' : '+') + digits;
}

QString FormatI(long long Value)
{
    return QString::number(Value);
}

QString JoinText(const QString &A, const QString &B)
{
    return A.trimmed().isEmpty() ? B : A + QLatin1Char(' ') + B;
}

QString PrefixText(const QString &T, const QString &V)
{
    return V.trimmed().isEmpty() ? QString() : T + QLatin1Char(' ') + V;
}

QString RtfEscape(const QString &Text)
{
    QString out;
    out.reserve(Text.size() + 8);
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\r' || u == '\n') {
            // CR LF, LF and CR alone each end one line.
            if (u == '\r' && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\par\r\n");
        } else if (u == '\t') {
            // The blank ends the control word and is not printed.
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            // Other control characters have no place in a printed value.
        } else if (u < 0x80) {
            out += c;
        } else {
            // RTF counts in signed 16-bit units; "?" stands for readers without Unicode.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

QString RtfParagraphs(const QString &Text, bool Escape)
{
    if (Text.trimmed().isEmpty())
        return QStringLiteral("\\par\r\n");
    QString lines = Text;
    // CR LF must go first, or the next step would make two line breaks of it.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parts = lines.split(QLatin1Char('\n'));
    QStringList out;
    for (const QString &p : parts)
        out << (Escape ? RtfEscape(p) : p);
    return out.join(QStringLiteral("\\par\r\n"));
}

bool IstErsatzwert(const QString &Value)
{
    const QString Kern = Value.trimmed();
    return Kern == PrintText::EntfaelltText || Kern == QLatin1String("--") || Kern == QLatin1String("-")
           || Kern == PrintText::NichtBerechnet;
}
