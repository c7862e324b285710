#include "uOmbrixHelp.h"

#include "uEventClasses.h"
#include "uMainRoutinesSettings.h"
#include "uPathCase.h"
#include "uSchaubild.h"
#include "uSysTools.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace {
QString HelpFolder()
{
    QString folder = ProgramSettingHilfePfad();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A page's path as found on disk in any spelling; stored paths may carry "\".
QString DiskPath(const QString &File)
{
    return ResolvePathCase(QString(File).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// The name of the open viewer of the help's pages among the children of its window.
const QString kOwnViewer = QStringLiteral("OmbrixSeitenFrm");
} // namespace

QString HelpContextPage(int Context)
{
    return HelpFolder() + QStringLiteral("kontext/") + QString::number(Context) + QStringLiteral(".htm");
}

QString FormatShellMessage(int Code)
{
    // 31: the shell's "no association", which the system's error list calls 1155.
    const QString text = FormatSystemMessage(Code == 31 ? 1155 : Code);
    return text.isEmpty() ? QStringLiteral("Fehlercode %1.").arg(Code) : text;
}

QString OwnViewerEffectText()
{
    return QStringLiteral("Die Seite wird in der Schaubild-Anzeige von Ombrix gezeigt.");
}

QString OwnViewerHelpText()
{
    return QStringLiteral("Richten Sie ein Programm für HTML-Seiten (einen Webbrowser) ein, um die Seiten dort zu lesen.");
}

bool IsExistingHtmlPage(const QString &File)
{
    const QFileInfo page(DiskPath(File));
    const QString suffix = page.suffix().toLower();
    return (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) && page.isFile();
}

TSchaubildFrm *ShowPageInOwnViewer(QObject *Window, const QString &File, const QString &Title)
{
    if (!IsExistingHtmlPage(File))
        return nullptr;
    const QString page = DiskPath(File);
    auto *widget = qobject_cast<QWidget *>(Window);
    QWidget *owner = widget ? widget->window() : nullptr;
    TSchaubildFrm *viewer =
        owner ? owner->findChild<TSchaubildFrm *>(kOwnViewer, Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer) {
        viewer = new TSchaubildFrm(owner);
        viewer->setObjectName(kOwnViewer);
        // A closed viewer is deleted later: it must not be found again before that.
        viewer->OnClosed = [](TSchaubildFrm *Sender) { Sender->setObjectName(QString()); };
    }
    viewer->setWindowTitle(Title);
    viewer->PTitel->setText(Title);
    viewer->show();
    viewer->raise();
    // The page itself, not through the illustrations' index; as the viewer's own page it passes
    // the viewer's guard against index pages.
    viewer->Display->PageFile = page;
    viewer->Display->setSource(QUrl::fromLocalFile(page));
    return viewer;
}

void OpenOmbrixHelp(QObject *Window, int Context)
{
    const bool configured = !ProgramSettingHilfePfad().trimmed().isEmpty();
    const QString file = HelpFolder() + QStringLiteral("index.htm");
    // A context without a page of its own falls back to the start page.
    QString page = file;
    if (configured && Context > 0 && QFileInfo(HelpContextPage(Context)).isFile())
        page = HelpContextPage(Context);
    const int code =
        configured ? TTools::RunShellExecute(Window, QStringLiteral("open"), page, QString(), QString()) : 2;
    if (code > 32)
        return;
    // The page is there, but the system has no program that opens it: the program says why and
    // shows the page itself.
    if (configured && IsExistingHtmlPage(page)) {
        // The window may go while the notice is open.
        const QPointer<QObject> owner(Window);
        StdMeldung()->ShowHinweis(
            QStringLiteral("Aufruf der Ombrix - Hilfe"),
            QStringLiteral("Die Hilfedatei \"") + page + QStringLiteral("\" konnte nicht geöffnet werden: ") +
                FormatShellMessage(code),
            OwnViewerEffectText(), OwnViewerHelpText(), smfOk);
        ShowPageInOwnViewer(owner.data(), page, QStringLiteral("Ombrix - Hilfe"));
        return;
    }
    StdMeldung()->ShowHinweis(
        QStringLiteral("Aufruf der Ombrix - Hilfe"),
        QStringLiteral("Die Hilfedatei \"") + file + QStringLiteral("\" wurde nicht gefunden."),
        QStringLiteral("Möglicherweise hat sich der Standort der Hilfedatei geändert."),
        QStringLiteral("Suchen Sie im Ombrix-Verzeichnis unter Hilfe die Datei index.htm und öffnen Sie diese."),
        smfOk);
}
