#pragma once
// Rich text of the report templates: a document file from the print-template folder, filled by
// the print data filler, laid out once with QTextDocument and printed across column and page
// ends when its band may grow. The reader takes the subset of RTF that the templates and the
// filler write (paragraphs, bold, italic, underline, font, size, colour, alignment, tabs); text
// that is not RTF is taken as plain text whose paragraphs end at "\par" or a line end.

#include "uVTRPrintable.h"

#include <QStringList>

class QTextDocument;

// Document units of the laid-out text: pixels at this resolution.
inline constexpr double VTRRichTextDpi = 96.0;

// Fills Doc from Text (RTF or plain text); Font is the default character format. Damaged RTF
// never fails: what cannot be read is left out.
void VTRReadRichText(const QString &Text, QTextDocument &Doc, const TVTRFont &Font);

class TVTRCustomRichText : public TVTRPrintable
{
public:
    OB_STORED_CLASS
    explicit TVTRCustomRichText(TComponent *Owner = nullptr);
    ~TVTRCustomRichText() override;

    bool AutoStretch = false;
    TVTRFont Font;
    QStringList Lines;
    QString OnPrint;                      // stored handler name
    TVTRLabelOnPrintEvent OnPrintHandler; // run-time handler (template manager)

    // The configured print-template folder followed by the file-name part of the stored name.
    QString GetFilename() const;
    void SetFilename(const QString &Value);
    // The text printed last (the document, or the failure printed in its place).
    QString PrintedText() const { return m_printed; }

    void PrintAt(double X, double Y) override;

private:
    // Loads the file and lets the data filler fill the placeholders; the text to print.
    QString PrepareText();
    void Render(QTextDocument &Doc, double X, double Y);
    QString m_fileName; // file-name part only
    QString m_printed;
};

class TVTRRichText : public TVTRCustomRichText
{
public:
    OB_STORED_CLASS
    explicit TVTRRichText(TComponent *Owner = nullptr) : TVTRCustomRichText(Owner) {}
};

// The print field id with which a rich-text element asks the data filler for its placeholders.
inline constexpr qint32 VTRRichTextFieldId = 10000;

// Gives every label and rich-text element of the report (on its bands and directly on it) the
// text request handler of the data filler.
void VTRConnectElementPrint(TVTRRep &Report, const TVTRLabelOnPrintEvent &Handler);
