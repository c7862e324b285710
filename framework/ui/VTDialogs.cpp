/*
 * Maps a root type to a folder of this machine and lets the user pick a folder, starting there. A
 * run first empties the result, then refuses when there is no owner widget or no folder for the
 * root. After that it records the request and takes a queued answer if there is one; otherwise it
 * opens a modal Qt dialog. The result is filled in only on the paths that return true.
 */
#include "VTDialogs.h"

#include "uEventClasses.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString TFolderDialog::RootFolder(TFolderDialogType Type)
{
    const auto location = [](QStandardPaths::StandardLocation l) {
        return QStandardPaths::writableLocation(l);
    };
    switch (Type) {
    case TFolderDialogType::foDesktop:
    case TFolderDialogType::foDesktopDir:
        return location(QStandardPaths::DesktopLocation);
    case TFolderDialogType::foPersonal:
        return location(QStandardPaths::DocumentsLocation);
    // There is a single file tree here, so the drives root is its top.
    case TFolderDialogType::foDrives:
        return QStringLiteral("/");
    case TFolderDialogType::foFonts:
        return location(QStandardPaths::FontsLocation);
    case TFolderDialogType::foPrograms:
    case TFolderDialogType::foStartmenu:
    case TFolderDialogType::foStartup:
        return location(QStandardPaths::ApplicationsLocation);
    case TFolderDialogType::foFavorites:
    case TFolderDialogType::foRecent:
    case TFolderDialogType::foSendTo:
    case TFolderDialogType::foNetHood:
    case TFolderDialogType::foTemplates:
        // These roots have no standard location of their own in this mapping and start in the home
        // folder; the group below yields an empty string, which makes Execute refuse.
        return location(QStandardPaths::HomeLocation);
    case TFolderDialogType::foControl:
    case TFolderDialogType::foPrinter:
    case TFolderDialogType::foBitBucket:
    case TFolderDialogType::foNetwork:
        break;
    }
    return QString();
}

bool TFolderDialog::Execute()
{
    FolderName.clear();
    auto *ownerWidget = qobject_cast<QWidget *>(parent());
    if (!ownerWidget) {
        EventHandler()->AddEvent(QStringLiteral("TFolderDialog"),
                                 QStringLiteral("Element \"%1\" hat keinen Owner.").arg(objectName()),
                                 LOG_ERR);
        return false;
    }
    const QString root = RootFolder(FolderType);
    if (root.isEmpty())
        return false;
    // Recorded before the answer is looked up, so the request is listed whether a preset or the
    // real dialog serves it.
    TFileDialogPresets::Requests.append(
        {false, Title, QString(), 0, root, QString(), QString(), FolderContents});
    if (TFileDialogPresets::HasAnswer()) {
        const TFileDialogPresets::TAnswer answer = TFileDialogPresets::Take();
        // A queued answer without files plays the part of a cancelled dialog.
        if (answer.Files.isEmpty())
            return false;
        FolderName = answer.Files.first();
        return true;
    }
    QFileDialog dialog(ownerWidget, Title.left(255), root);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The handler may rewrite the status text or clear the flag. With DisplayCaption "Ordner: "
    // and the path "/tmp" the label reads "Ordner: /tmp"; a cleared flag leaves the label as it
    // was.
    QObject::connect(&dialog, &QFileDialog::currentChanged, this, [this, &dialog](const QString &Path) {
        QString status = DisplayCaption;
        bool doHandle = true;
        if (OnDlgSelChanged)
            OnDlgSelChanged(this, 2, Path, status, doHandle);
        if (doHandle)
            dialog.setLabelText(QFileDialog::FileName, status + Path);
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FolderName = dialog.selectedFiles().value(0);
    return true;
}
