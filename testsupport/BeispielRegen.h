#pragma once
// The design rains of a shipped example project's active variant, taken from the heavy-rain table
// of the shipped example rain data as the editor's run takes them: for every chosen return period
// a "*" line followed by the table's rows of that column. Only reads the shipped file.

#include "Utanlage.h"
#include "uKOSTABReader.h"
#include "uVersickerungItem.h"

#include <QString>
#include <QStringList>

inline QString BeispielRegendatei()
{
    return QStringLiteral(OB_SOURCE_DATA "/Regenspenden/Beispiel-Niederschlagsdaten.rna");
}

inline QStringList BeispielBemessungsregen(TVersickerungItem *V)
{
    QStringList list;
    if (!V)
        return list;
    TKOSTABReader reader;
    if (reader.LoadBufferFromRainFile(V->GetSNTabellenName(), BeispielRegendatei()) != 0)
        return list;
    for (const QString &stufe : V->GetSNTDauerstufen()) {
        list << QStringLiteral("*");
        if (!reader.GetDauerstufenList(stufe.section(QLatin1Char(';'), 0, 0).toInt(), list, false))
            return {};
    }
    return list;
}

inline QStringList BeispielBemessungsregen(TProjekt &P) { return BeispielBemessungsregen(P.AktiveVariante()); }
