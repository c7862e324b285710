// Feeds arbitrary bytes to the DATANORM article table as a data file: type detection, index
// building and the reading of articles with their texts must end in values or a refused file,
// never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_datanorm -max_len=16384 corpus/

#include "FuzzSupport.h"
#include "uDNTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QString file = Fuzz::WriteInput(QStringLiteral("DATANORM.001"), Fuzz::Bytes(Data, Size));
    TDNTable table;
    table.SetFileName(file);
    if (table.TableType() == dnttNoDataNorm || !table.Open())
        return 0;
    static const char *const fields[] = {"RecID",     "ArtNr",   "Direction", "Kurztext",
                                         "AnzahlCode", "MengenCode", "Einheit", "Preis",
                                         "Rabatt",    "Gruppe",  "LagerNr",   "Beschreibung",
                                         "Anzahl"};
    for (const char *index : {"", "Kurztext_", "Gruppe_"}) {
        table.SetIndexName(QString::fromLatin1(index));
        for (int i = 0; i < table.RecordCount() && i < 50; ++i) {
            if (!table.GoTo(i))
                continue;
            for (const char *f : fields)
                if (TDNField *field = table.FieldByName(QString::fromLatin1(f)))
                    field->GetValue();
        }
    }
    // The index files just written must read back.
    table.Close();
    table.Open();
    return 0;
}
