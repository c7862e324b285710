#pragma once
// Readable QString values in the failure messages of the rain data tests.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}
