#include "uOmbrixHelp.h"

#include "uEventClasses.h"
#include "uMainRoutinesSettings.h"
#include "uSchaubild.h"
#include "uSysTools.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>

namespace {
QString HelpFolder()
{
    QString folder = ProgramSettingHilfePfad();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString HelpContextPage(int Context)
{
    return HelpFolder() + QStringLiteral("kontext/") + QString::number(Context) + QStringLiteral(".htm");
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
