#pragma once
// The printers of the system as the program's dialogs list them. The list comes from QPrinterInfo;
// tests put a fixed list in its place. A printer index everywhere in the program is an index into
// this list, -1 the default printer.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct TPrinterEntry
{
    QString Name;         // device name
    QString Location;     // port or location
    QString MakeAndModel; // printer type
    bool IsDefault = false;
    // The paper of the printer's current setting: name, Windows paper code (9 = A4) and size in
    // 0.1 mm; the source it feeds from ("" when the printer names none).
    QString PaperName = QStringLiteral("A4");
    int PaperCode = 9;
    int PaperLength = 2970;
    int PaperWidth = 2100;
    QString BinName;
};

class TPrinterList
{
public:
    virtual ~TPrinterList();
    virtual QList<TPrinterEntry> Printers() const = 0;

    QStringList Names() const;
    // The name of the default printer; empty when none is marked.
    QString DefaultName() const;
    int IndexOf(const QString &Name) const;
};

// The list in use: the system's printers unless a test set another.
TPrinterList &SystemPrinters();
// Replaces the list (tests); none restores the system's printers.
void SetSystemPrinters(std::unique_ptr<TPrinterList> List);

class TFixedPrinterList : public TPrinterList
{
public:
    explicit TFixedPrinterList(QList<TPrinterEntry> Entries) : m_entries(std::move(Entries)) {}
    QList<TPrinterEntry> Printers() const override { return m_entries; }

private:
    QList<TPrinterEntry> m_entries;
};
