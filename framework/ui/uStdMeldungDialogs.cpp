#include "uStdMeldungDialogs.h"

#include "uStdMeldungJNA.h"
#include "uStdMeldungLog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

void CenterOnScreen(QWidget *Dialog)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        Dialog->move(area.center() - QPoint(Dialog->width() / 2, Dialog->height() / 2));
    }
}

// Runs a message modally. The dialog is owned by its owner window, so it is held by a guarded
// pointer in case the owner goes away while the message is open.
template <class TDialog, class TSetup> int RunModal(TSetup Setup)
{
    QPointer<QWidget> owner = StdMeldungOwner();
    QPointer<TDialog> dialog = new TDialog(owner.data());
    Setup(*dialog);
    CenterOnScreen(dialog);
    const int result = dialog->exec();
    delete dialog.data();
    // Giving the focus back may fail when the owner is hidden by now; that is of no matter.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace

int TStdMeldungDialogView::ShowStdMeldungJNA(const QString &Caption, const QString &Meldung,
                                             const QString &Auswirkung, const QString &Hilfe,
                                             int Flags, const TStdMeldungLinkEvent &OnLinkClick)
{
    return RunModal<TStdMeldungJNA>([&](TStdMeldungJNA &d) {
        d.Setup(Caption, Meldung, Auswirkung, Hilfe, Flags, OnLinkClick);
    });
}

int TStdMeldungDialogView::ShowStdMeldungLog(const QString &Caption, const QString &Text,
                                             const TFehler &Liste, int Flags)
{
    return RunModal<TStdMeldungLog>(
        [&](TStdMeldungLog &d) { d.Setup(Caption, Text, Liste, Flags); });
}

void InstallStdMeldungDialogs()
{
    static TStdMeldungDialogView view;
    StdMeldung()->SetView(&view);
}
