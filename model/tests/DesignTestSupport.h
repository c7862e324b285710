#pragma once
// Small helpers of the design tests: finding messages and building step lists.

#include "RainTestSupport.h"
#include "uCustomVersickerung.h"
#include "uSysTools.h"

#include <QString>
#include <QStringList>


// The message whose first field (text up to the first ";") is First; nullptr when absent.
inline const TMeldung *FindMeldung(const TCustomVersickerung &V, const QString &First)
{
    for (const TMeldung &m : V.Meldungen)
        if (m.Text.section(QLatin1Char(';'), 0, 0) == First)
            return &m;
    return nullptr;
}

inline QString AllMeldungen(const TCustomVersickerung &V)
{
    QString s;
    for (const TMeldung &m : V.Meldungen)
        s += QString::number(m.Level) + QStringLiteral(": ") + m.Text + QStringLiteral("\n");
    return s;
}

// Step texts "n|r|D" with n = 1/a, r in l/(s*ha), D in minutes.
inline QStringList Stufen(std::initializer_list<std::pair<double, double>> DR, double N = 1)
{
    QStringList list;
    for (const auto &[D, R] : DR)
        list << QStringLiteral("%1|%2|%3").arg(N).arg(R).arg(D);
    return list;
}

// A number written as the design texts write it (locale decimal separator).
inline QString Dec(const QString &DotText)
{
    QString s = DotText;
    s.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    return s;
}
