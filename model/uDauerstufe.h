#pragma once
// Design-rain step texts: "[Name=]X|V|D|K1|K2".
//
// X is a frequency n in 1/a (a return period T in a when K2 is "WZ"), V an intensity r in
// l/(s·ha) (a depth h in mm when K1 is "HR"), D a duration in minutes. Rain series sections,
// the design-rain lists of the system types and the heavy-rain tables all use this form.

#include <QString>

// Splits a step text. Name is the part before the first "=" (empty without one); X, V, D, K1
// and K2 follow, cut at "|" in this order; K1 and K2 come back trimmed and upper-cased.
// True when X, V and D are not blank.
bool ParseDauerstufe(const QString &Text, QString &Name, QString &X, QString &V, QString &D,
                     QString &K1, QString &K2);
