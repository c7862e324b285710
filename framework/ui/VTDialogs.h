#pragma once
// The folder chooser.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Root of the folder tree. Roots without a folder on this platform (printers, control panel,
// recycle bin, network) cannot be browsed.
enum class TFolderDialogType {
    foDesktop = 0,
    foPrograms = 2,
    foControl = 3,
    foPrinter = 4,
    foPersonal = 5,
    foFavorites = 6,
    foStartup = 7,
    foRecent = 8,
    foSendTo = 9,
    foBitBucket = 10,
    foStartmenu = 11,
    foDesktopDir = 16,
    foDrives = 17,
    foNetwork = 18,
    foNetHood = 19,
    foFonts = 20,
    foTemplates = 21,
};

enum TFolderContentsType : quint32 {
    fcFSAncestors = 0x0008,
    fcOnlyFSDirs = 0x0001,
    fcNotBelowDomain = 0x0002,
    fcBrowseComputers = 0x1000,
    fcBrowsePrinters = 0x2000,
};
using TFolderContentsTypes = quint32;

class TFolderDialog;

// Called when the selection changes: (sender, notification, path of the item, var status text
// arriving as DisplayCaption, var handle flag arriving true).
using TFolderDialogEvent = std::function<void(TFolderDialog *Sender, int Message,
                                              const QString &Path, QString &PathStr,
                                              bool &DoHandle)>;

class TFolderDialog : public QObject
{
public:
    explicit TFolderDialog(QObject *Owner = nullptr) : QObject(Owner) {}

    QString Title;          // text above the folder tree (at most 255 characters)
    QString DisplayCaption; // put in front of the selected path in the status line
    TFolderDialogType FolderType = TFolderDialogType::foDesktop;
    TFolderContentsTypes FolderContents = 0;
    TFolderDialogEvent OnDlgSelChanged;
    // The chosen folder; empty before Execute.
    QString FolderName;

    // True when a folder was chosen. False without an owner (logged), when the root has no
    // folder here, or when cancelled.
    bool Execute();
    // The folder of a root, empty when it has none here.
    static QString RootFolder(TFolderDialogType Type);
};
