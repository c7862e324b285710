#pragma once
#include "uEventClasses.h"
// Widget helpers of the tools: enabling control trees, table and list contents as text, the file
// icons of list and tree views, check marks of list items, and the printer's paper and bin lists.
// TTools::SetControlEnabled and TTools::GridToText (declared in uSysTools.h) are defined here.

#include "uSysTools.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QGroupBox;
class QHeaderView;
class QPrinter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Sets Enabled on Control and, recursively, on all its children.
void EnableControlTree(QWidget *Control, bool Enabled);
// Sets Enabled on a group box; its direct children follow only when their "Tag" property is 0,
// else they are disabled.
void EnableGroupBox(QGroupBox *Box, bool Enabled);

// A selection box whose entries are long texts: it no longer widens its window to its longest
// entry (room for Chars characters), the shown text is elided and its whole text is the tip.
void ElideComboTexts(QComboBox *Box, int Chars = 24);

// The icon the desktop shows for a file (IsFolder does not change the result), large (32 px)
// or small (16 px).
QIcon GetShellIcon(const QString &FileName, bool IsFolder, bool Large);
// Icon sizes of the desktop's large or small file icons for a list view; small for a tree.
void SetListViewSystemImages(QAbstractItemView *View, bool Large);
void SetTreeViewSystemImages(QAbstractItemView *View);
// Every column narrower than 5 pixels gets Width.
void SetMinColumnWidths(QTreeView *View, int Width);
// Extended list styles: LVS_EX_GRIDLINES, LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT.
enum : quint32 { LVS_EX_GRIDLINES = 0x01, LVS_EX_CHECKBOXES = 0x04, LVS_EX_FULLROWSELECT = 0x20 };
void SetListViewExStyle(QTreeWidget *View, quint32 Style);
// Check mark of a list item: reading gives true unless the item is explicitly unchecked.
bool GetListItemChecked(const QTreeWidgetItem *Item);
void SetListItemChecked(QTreeWidgetItem *Item, bool Checked);

// Paper and bin lists of a printer, sizes in tenths of a millimetre.
struct TPrinterPaperInfo
{
    int PaperSize = -1;       // paper code of the current paper (A4 = 9, A3 = 8, Letter = 1)
    int PaperIndex = -1;      // its position in PaperList
    int OffsetX = -1;         // printable area offset
    int OffsetY = -1;
    int BinIndex = -1;
    int Bin = -1;             // current paper source
    QStringList BinList;      // bin names
    QList<int> BinIds;        // paper source ids, parallel to BinList
    QStringList PaperList;    // name + " {" + length + " x " + width + "}"
    QList<int> PaperIds;      // paper codes, parallel to PaperList
};
// Never fails: what the printer cannot tell stays -1 or empty.
TPrinterPaperInfo GetPrinterPaperInfo(QPrinter &Printer);

// The screen values of the event log's start entry, from the primary screen.
void FillStartupScreenInfo(TStartupScreenInfo &Info);

// Lets TTools::RunShellExecute open URLs and documents through QDesktopServices.
void InstallDesktopUrlOpener();
