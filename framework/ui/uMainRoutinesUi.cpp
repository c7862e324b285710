/*
 * Prepares the hotline mail, copies pictures held by the main window and switches the controls of
 * a panel. HotlineMailLink gathers template, settings and usage counters into one link;
 * MailToHotline hands that link to the desktop and falls back to a notice and a log entry when it
 * cannot be opened. The two picture functions differ only in the request kind they give to
 * CopyBitmap. No state is kept between calls.
 */
#include "uMainRoutinesUi.h"

#include "uEventClasses.h"
#include "uFehler.h"
#include "uMainRoutines.h"
#include "uMainRoutinesSettings.h"
#include "uVersionConstants.h"
#include "uWindowMessages.h"

#include <QDesktopServices>
#include <QFile>
#include <QPixmap>
#include <QStringDecoder>
#include <QUrl>
#include <QWidget>

#include <stdexcept>

namespace {

// Tries UTF-8 first, because only there can a wrong guess be noticed: a lone byte E4 before an
// ASCII letter is an error in UTF-8, while Windows-1252 reads it as "ä".
QString DecodeText(const QByteArray &Bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(Bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252(Bytes);
}

QString UserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

bool CopyBitmap(QPixmap &Bitmap, qint64 Kind, int Index)
{
    void *answer = nullptr;
    SendMainWindowRequest(Index, Kind, nullptr, &answer);
    // Without an answer Bitmap keeps what the caller put in, and the result is true all the same.
    // A caller who must tell the two cases apart can pass a null pixmap and test it afterwards.
    if (answer)
        Bitmap = *static_cast<const QPixmap *>(answer);
    return true;
}

} // namespace

QString HotlineMailLink(const QString &Subject, const QString &Messages)
{
    const QString subjectText = HotlineMail::SubjectText(Subject);
    quint32 sb = 0, pb = 0, vb = 0;
    const QString usage = ProgramSettingUsageCounters(sb, pb, vb)
                              ? HotlineMail::UsageText(sb, pb, vb)
                              : QString();
    const QString address = HotlineMail::Address(ProgramSettingHotlineAddress(),
                                                 QString::fromLatin1(DefaultHotlineAddress));
    const std::optional<QString> templatePath = TryGetSystemFilePath(QStringLiteral("email.dat"));
    if (!templatePath)
        return QString();
    QFile file(*templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(OBVersion::Major)
                                .arg(OBVersion::Minor)
                                .arg(OBVersion::Release)
                                .arg(OBVersion::Build);
    const QString body = HotlineMail::FillTemplate(DecodeText(file.readAll()), subjectText,
                                                   UserName(), QString(), usage, version, Messages);
    return HotlineMail::Link(address, subjectText, body);
}

void MailToHotline(const QString &Subject, const QString &Messages)
{
    const QString subjectText = HotlineMail::SubjectText(Subject);
    const QString link = HotlineMailLink(Subject, Messages);
    if (link.isEmpty())
        return;
    // The link contains the whole mail body, so only its first 200 characters go into the log.
    EventHandler()->AddEvent(QStringLiteral("MailToHotline"), link.left(200), LOG_DEBUG);
    // Strict mode accepts only a correctly encoded link; a malformed one gives an invalid URL and
    // ends in the notice below.
    if (!QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode))) {
        const QString address = HotlineMail::Address(ProgramSettingHotlineAddress(),
                                                     QString::fromLatin1(DefaultHotlineAddress));
        StdMeldung()->ShowHinweis(QStringLiteral("Emailversand"),
                                  QStringLiteral("Email an die Hotline (") + address +
                                      QStringLiteral("): ") + subjectText +
                                      QStringLiteral(" = Kein E-Mail-Programm gefunden."),
                                  QString(), QString(), 3);
        // Never thrown: the object only carries the text into the event log.
        const std::runtime_error e("openUrl failed");
        EventHandler()->HandleException(&e, nullptr, LOG_ERR,
                                        QStringLiteral("MailToHotline(") + subjectText +
                                            QLatin1Char(')'));
    }
}

bool GetImageListBitmap(QPixmap &Bitmap, int Index)
{
    return CopyBitmap(Bitmap, OBMessage::rqImageListBitmap, Index);
}

bool GetToolbarBitmap(QPixmap &Bitmap, int Index)
{
    return CopyBitmap(Bitmap, OBMessage::rqToolbarBitmap, Index);
}

void EnablePanelControls(QWidget *Panel, bool Enabled)
{
    if (!Panel)
        return;
    // Qt passes the disabled state down, so controls nested deeper follow their parent without
    // being listed here.
    for (QWidget *w : Panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(Enabled);
}
