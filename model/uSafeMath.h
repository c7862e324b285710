#pragma once
// Checked arithmetic for the design calculations.
//
// A design that divides by zero, takes the logarithm of a non-positive number or the square root
// of a negative one has no usable result. The designs must report that case with their own
// internal-error message instead of carrying inf or NaN into a result, so these helpers raise
// EMathError with a German text, which the design's guard turns into its level-3 message.

#include <QString>

#include <stdexcept>

class EMathError : public std::runtime_error
{
public:
    explicit EMathError(const QString &Text);
    QString Text() const { return QString::fromUtf8(what()); }
};

namespace SafeMath {
// x / y; raises "Division durch Null" when y is 0 (or the quotient is not finite).
double Div(double x, double y);
// ln(x); raises "Ungültige Gleitkommaoperation: Logarithmus von ..." for x <= 0.
double Ln(double x);
// sqrt(x); raises for x < 0.
double Sqrt(double x);
// x^y for x > 0, or x = 0 with y > 0; raises otherwise (a negative base has no real power here).
double Power(double x, double y);
// Raises when x is not a finite number, with the name of the quantity in the text.
double Finite(double x, const char *Name);
}
