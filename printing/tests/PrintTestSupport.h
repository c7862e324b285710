#pragma once
// Shared helpers of the printing tests: German number format and one filler answering fields of
// a project.

#include "uOB5PrintControl.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

class TDeutscheZahlen
{
public:
    TDeutscheZahlen() : m_alt(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TDeutscheZahlen() { QLocale::setDefault(m_alt); }

private:
    QLocale m_alt;
};

// The value a label with the given id prints (no callback, plain label).
inline QString Feld(TOB5PrintControl &C, int Id, QString *Einheit = nullptr)
{
    TPrintElementInfo e;
    e.Id = Id;
    e.IsLabel = true;
    QString v, f, g, u;
    if (Einheit)
        u = *Einheit;
    bool allow = true;
    C.PrintEvent(e, v, f, g, u, allow);
    if (Einheit)
        *Einheit = u;
    return v;
}
