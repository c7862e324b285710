/*
 * Turns the printers Qt reports into TPrinterEntry values and answers lookups by name on them.
 * Names, DefaultName and IndexOf all go through the virtual Printers, so a replacement list
 * supplies just that one method. SystemPrinters hands out one shared list and creates the Qt one
 * when none is set. The Qt list keeps no entries, so every lookup asks Qt again.
 */
#include "uVTRPrinterList.h"

#include "uVTRPrinter.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinterInfo>

TPrinterList::~TPrinterList() = default;

QStringList TPrinterList::Names() const
{
    QStringList Result;
    for (const TPrinterEntry &E : Printers())
        Result.append(E.Name);
    return Result;
}

QString TPrinterList::DefaultName() const
{
    for (const TPrinterEntry &E : Printers())
        if (E.IsDefault)
            return E.Name;
    return {};
}

int TPrinterList::IndexOf(const QString &Name) const
{
    // An unknown name gives -1, the same value that stands for the default printer elsewhere.
    return int(Names().indexOf(Name));
}

namespace {
class TQtPrinterList : public TPrinterList
{
public:
    QList<TPrinterEntry> Printers() const override
    {
        QList<TPrinterEntry> Result;
        // Without a GUI application Qt's print support cannot ask the print system.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return Result;
        const QString Default = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo &Info : QPrinterInfo::availablePrinters()) {
            TPrinterEntry E;
            E.Name = Info.printerName();
            E.Location = Info.location();
            E.MakeAndModel = Info.makeAndModel();
            E.IsDefault = E.Name == Default;
            const QPageSize Page = Info.defaultPageSize();
            // Without a valid page size the entry keeps its A4 defaults.
            if (Page.isValid()) {
                const QSizeF Mm = Page.size(QPageSize::Millimeter);
                E.PaperName = Page.name();
                E.PaperCode = VTRWindowsPaperCode(VTRPaperSizeFromQt(Page.id()));
                // Millimetres become tenths: A4 with 210 x 297 mm gives 2100 and 2970.
                E.PaperWidth = int(qRound(Mm.width() * 10));
                E.PaperLength = int(qRound(Mm.height() * 10));
            }
            Result.append(E);
        }
        return Result;
    }
};

std::unique_ptr<TPrinterList> &Current()
{
    static std::unique_ptr<TPrinterList> List;
    return List;
}
} // namespace

TPrinterList &SystemPrinters()
{
    std::unique_ptr<TPrinterList> &L = Current();
    if (!L)
        L = std::make_unique<TQtPrinterList>();
    return *L;
}

void SetSystemPrinters(std::unique_ptr<TPrinterList> List)
{
    // Destroys the previous list, so a reference taken earlier from SystemPrinters must not be
    // used afterwards.
    Current() = std::move(List);
}
