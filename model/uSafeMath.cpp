#include "uSafeMath.h"

#include <cmath>

EMathError::EMathError(const QString &Text) : std::runtime_error(Text.toStdString()) {}

namespace SafeMath {

static QString Num(double x)
{
    return QString::number(x, 'g', 10);
}

double Div(double x, double y)
{
    if (y == 0.0)
        throw EMathError(QStringLiteral("Gleitkommadivision durch Null"));
    const double r = x / y;
    if (!std::isfinite(r))
        throw EMathError(QStringLiteral("Gleitkommaüberlauf bei der Division"));
    return r;
}

double Ln(double x)
{
    if (!(x > 0.0))
        throw EMathError(QStringLiteral("Ungültige Gleitkommaoperation: Logarithmus von %1").arg(Num(x)));
    return std::log(x);
}

double Sqrt(double x)
{
    if (!(x >= 0.0))
        throw EMathError(
            QStringLiteral("Ungültige Gleitkommaoperation: Quadratwurzel von %1").arg(Num(x)));
    return std::sqrt(x);
}

double Power(double x, double y)
{
    if (x > 0.0)
        return Finite(std::exp(y * std::log(x)), "Potenz");
    if (x == 0.0 && y > 0.0)
        return 0.0;
    throw EMathError(
        QStringLiteral("Ungültige Gleitkommaoperation: Potenz %1 hoch %2").arg(Num(x), Num(y)));
}

double Finite(double x, const char *Name)
{
    if (!std::isfinite(x))
        throw EMathError(QStringLiteral("Ungültiger Zahlenwert für %1").arg(QString::fromUtf8(Name)));
    return x;
}

} // namespace SafeMath
