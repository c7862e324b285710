#pragma once
// Readable Qt values in GoogleTest failure messages. Included into every test source by the
// build, so all sources of one test program print a QString the same way.

#include <QByteArray>
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &S, std::ostream *Out)
{
    *Out << '"' << S.toStdString() << '"';
}
inline void PrintTo(const QByteArray &B, std::ostream *Out)
{
    *Out << "QByteArray(" << B.toHex(' ').toStdString() << ")";
}
QT_END_NAMESPACE
