#include "uEventClasses.h"
#include "uStdMeldungLinks.h"
#include "uFehler.h"
#include "uWindowMessages.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Holds the event log's level at 0 while a message is open, so that a message and its answer are
// always in the log whatever the level; the level is restored afterwards.
class TLogLevelHold
{
public:
    TLogLevelHold() : m_old(EventHandler()->LogLevel) { EventHandler()->SetLogLevel(0); }
    ~TLogLevelHold() { EventHandler()->SetLogLevel(m_old); }
    TLogLevelHold(const TLogLevelHold &) = delete;
    TLogLevelHold &operator=(const TLogLevelHold &) = delete;

private:
    quint8 m_old;
};

// What a message answers when no view can show it: a notice is acknowledged, a question is
// treated as closed without a choice.
int HeadlessAnswer(int Flags)
{
    if (Flags & (smfJaNein | smfJaNeinAbbrechen))
        return mrCancel;
    return mrOk;
}

// The buttons of a message: a caller that names its own set (Ja/Nein, Ja/Nein/Abbrechen or Ok)
// gets that set instead of the kind's own, so that no button is shown twice.
int WithButtons(int Flags, int KindButtons)
{
    const int buttons = smfJaNein | smfJaNeinAbbrechen | smfOk;
    return (Flags & buttons) ? Flags : Flags | KindButtons;
}

TStdMeldungLinkEvent &DefaultLinkHandlerStore()
{
    static TStdMeldungLinkEvent handler;
    return handler;
}

} // namespace

void SetDefaultStdMeldungLinkHandler(TStdMeldungLinkEvent Handler)
{
    DefaultLinkHandlerStore() = std::move(Handler);
}

const TStdMeldungLinkEvent &DefaultStdMeldungLinkHandler() { return DefaultLinkHandlerStore(); }

int TStdMeldung::AddLinkFlags(int Flags) const
{
    if (MainWindowChannel()->HasMainWindow())
        return Flags | smfInternetLink | smfReportLink;
    return Flags;
}

int TStdMeldung::ShowBestaetigung(const QString &Caption, const QString &Meldung,
                                  const QString &Auswirkung, const QString &Hilfe, int Flags)
{
    return ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe,
                             WithButtons(AddLinkFlags(Flags), smfJaNeinAbbrechen));
}

int TStdMeldung::ShowFrage(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                           const QString &Hilfe, int Flags)
{
    return ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, WithButtons(AddLinkFlags(Flags), smfJaNein),
                             DefaultStdMeldungLinkHandler());
}

int TStdMeldung::ShowHinweis(const QString &Caption, const QString &Meldung,
                             const QString &Auswirkung, const QString &Hilfe, int Flags)
{
    return ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, WithButtons(AddLinkFlags(Flags), smfOk),
                             DefaultStdMeldungLinkHandler());
}

int TStdMeldung::ShowHinweisListe(const QString &Caption, const QString &Text, const TFehler &Liste,
                                  int Flags)
{
    return ShowStdMeldungLog(Caption, Text, Liste, AddLinkFlags(Flags) | smfOk);
}

QString TStdMeldung::KindText(int Flags)
{
    QString kind;
    if (Flags & smfJaNeinAbbrechen)
        kind = QStringLiteral("JNA");
    if (Flags & smfJaNein)
        kind = QStringLiteral("JN");
    if (Flags & smfOk)
        kind = QStringLiteral("OK");
    return kind;
}

QString TStdMeldung::EffectiveCaption(const QString &Caption, int Flags)
{
    if (!Caption.trimmed().isEmpty())
        return Caption;
    if (Flags & smfJaNeinAbbrechen)
        return QStringLiteral("Bestätigung");
    if (Flags & smfJaNein)
        return QStringLiteral("Frage");
    if (Flags & smfOk)
        return QStringLiteral("Hinweis");
    return Caption;
}

int TStdMeldung::ShowStdMeldungJNA(const QString &Caption, const QString &Meldung,
                                   const QString &Auswirkung, const QString &Hilfe, int Flags,
                                   const TStdMeldungLinkEvent &OnLinkClick)
{
    const QString caption = EffectiveCaption(Caption, Flags);
    const QString kind = KindText(Flags);
    TLogLevelHold hold;
    EventHandler()->AddEvent(kind + QStringLiteral("-Meldung: öffnen") + caption,
                             QStringLiteral("Meldung: ") + Meldung + kCrLf +
                                 QStringLiteral("Auswirkung: ") + Auswirkung + kCrLf +
                                 QStringLiteral("Hilfe: ") + Hilfe + kCrLf,
                             LOG_INFO);
    const int result = m_view ? m_view->ShowStdMeldungJNA(caption, Meldung, Auswirkung, Hilfe, Flags,
                                                          OnLinkClick)
                              : HeadlessAnswer(Flags);
    EventHandler()->AddEvent(kind + QStringLiteral("-Meldung Ergebnis ") + ResultToText(result),
                             QString(), LOG_INFO);
    return result;
}

int TStdMeldung::ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste,
                                   int Flags)
{
    if (Liste.Count() == 1) {
        // One entry reads in the same order as in the list: Meldung, Hilfe, Auswirkung.
        const TFehlerEntry &e = *Liste.GetEntry(0);
        return ShowStdMeldungJNA(Caption, e.Meldung, e.Hilfe, e.Auswirkung, Flags | smfOk);
    }
    const int flags = (Flags & ~(smfJaNein | smfJaNeinAbbrechen)) | smfOk;
    QString message;
    for (const auto &e : Liste.Entries())
        message += QString::number(e.Level) + QLatin1Char(' ') + e.Meldung + kCrLf + e.Hilfe + kCrLf +
                   e.Auswirkung;
    TLogLevelHold hold;
    EventHandler()->AddEvent(QStringLiteral("Protokoll-Meldung: öffnen") + Caption, message,
                             LOG_INFO);
    const int result =
        m_view ? m_view->ShowStdMeldungLog(Caption, Text, Liste, flags) : HeadlessAnswer(flags);
    EventHandler()->AddEvent(QStringLiteral("Protokoll-Meldung: Ergebnis ") + ResultToText(result),
                             QString(), LOG_INFO);
    return result;
}

QString TStdMeldung::ResultToText(int Result)
{
    static const char *const texts[] = {"Ok", "Cancel", "Abort", "Retry", "Ignore",
                                        "Yes", "No", "Close", "Help"};
    if (Result >= 1 && Result <= 9)
        return QString::fromLatin1(texts[Result - 1]);
    return QStringLiteral("unbekannt (%1)").arg(Result);
}

void TStdMeldung::SetView(IStdMeldungView *View) { m_view = View; }
IStdMeldungView *TStdMeldung::View() const { return m_view; }

TStdMeldung *StdMeldung()
{
    static std::unique_ptr<TStdMeldung> instance = std::make_unique<TStdMeldung>();
    return instance.get();
}
