#pragma once
// The catalogue of print fields: every value a print template can show has a fixed id from
// 30001 to 30466 with a caption for the designer's field chooser and the data-field export.

#include <QList>
#include <QString>

constexpr int PrintFieldFirst = 30001;
constexpr int PrintFieldLast = 30466;
constexpr int PrintFieldCount = PrintFieldLast - PrintFieldFirst + 1;
// Tag of an element without a print field and of a rich-text element whose placeholders are filled.
constexpr int PrintFieldNone = 0;
constexpr int PrintFieldRichText = 10000;

// The catalogue entry of an id (empty outside the catalogue) and its caption (text before ";").
QString PrintFieldEntry(int Id);
QString PrintFieldCaption(int Id);
// The caption a template label of the field carries, as the designer's field chooser gives it: the
// catalogue caption, none for the free text field (whose label shows only its own texts).
QString PrintFieldLabelCaption(int Id);
// Fields whose value is text of any length that a user or a file gives (names, places, titles,
// remarks, addresses, notes): a template must let them wrap inside their column.
bool PrintFieldHoldsFreeText(int Id);

struct TPrintFieldListItem
{
    QString Caption;
    int Id = 0;
};

// One line per catalogue field, sorted by caption (letter case ignored, German order); for the
// export without 30110 (the component description, which runs over several lines).
QList<TPrintFieldListItem> GetFieldList(bool ForExport);

// A caption as the export's header line writes it: every character other than A-Z, a-z, 0-9,
// Ä Ö Ü ä ö ü ß, the double quotation mark, "/" and ";" becomes "_".
QString ExportHeaderText(const QString &Caption);
