#pragma once
// Placeholders and conditional blocks in the rich text of a print template.
//
// Three interchangeable bracket forms, each with a value placeholder, a block start and a block
// end around a print field id n: <%n%> <%ifn nfi%>, [%n%] [%ifn nfi%], (%n%) (%ifn nfi%). Values
// are inserted before the blocks of their id are kept or removed, ids ascending, one bracket form
// after the other. Inserted values are never searched again: a user's remark that contains
// "<%30022%>" prints as typed.

#include <QString>

#include <functional>

struct TPlatzhalterWert
{
    QString Text;          // what replaces the value placeholder (ready for rich text)
    bool Vorhanden = false; // the value applies: its blocks stay
};

// Whether a printed value counts as present for its blocks: not blank (blanks and control
// characters trimmed) and neither "Nein" nor "---".
bool IstWertVorhanden(const QString &Value);

// Runs the three passes over Text. Wert is asked only for ids whose digits occur in the text
// outside inserted values, once per id and bracket form.
void FuellePlatzhalter(QString &Text, const std::function<TPlatzhalterWert(int Id)> &Wert);
