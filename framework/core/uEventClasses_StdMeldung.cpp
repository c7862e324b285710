#include "uEventClasses.h"
#include "uFehler.h"

// Provisional: the full message logic (flags, captions, logging) replaces this.

namespace {
int DefaultAnswer(int Flags)
{
    if (Flags & 0x08 || Flags & 0x04)
        return mrYes;
    return mrOk;
}
} // namespace

int TStdMeldung::ShowBestaetigung(const QString &Caption, const QString &Meldung,
                                  const QString &Auswirkung, const QString &Hilfe, int Flags)
{
    return m_view ? m_view->ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, Flags | 0x08)
                  : DefaultAnswer(0x08);
}

int TStdMeldung::ShowFrage(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                           const QString &Hilfe, int Flags)
{
    return m_view ? m_view->ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, Flags | 0x04)
                  : DefaultAnswer(0x04);
}

int TStdMeldung::ShowHinweis(const QString &Caption, const QString &Meldung,
                             const QString &Auswirkung, const QString &Hilfe, int Flags)
{
    return m_view ? m_view->ShowStdMeldungJNA(Caption, Meldung, Auswirkung, Hilfe, Flags | 0x10)
                  : mrOk;
}

int TStdMeldung::ShowHinweisListe(const QString &Caption, const QString &Text, const TFehler &Liste,
                                  int Flags)
{
    return m_view ? m_view->ShowStdMeldungLog(Caption, Text, Liste, Flags | 0x10) : mrOk;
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
