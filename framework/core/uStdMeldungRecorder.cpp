/*
 * Stands in for the message display: each message is stored as a record and answered at once, from
 * the preset queue or with a default.
 */
#include "uStdMeldungRecorder.h"

TStdMeldungRecorder::TStdMeldungRecorder(bool Install) : m_installed(Install)
{
    if (m_installed) {
        m_previous = StdMeldung()->View();
        StdMeldung()->SetView(this);
    }
}

TStdMeldungRecorder::~TStdMeldungRecorder()
{
    // If another view has been set since, it stays; m_previous is not owned and must still exist
    // here.
    if (m_installed && StdMeldung()->View() == this)
        StdMeldung()->SetView(m_previous);
}

int TStdMeldungRecorder::NextAnswer(int Default)
{
    if (Answers.isEmpty())
        return Default;
    // Single messages and lists share this queue, and an answer is not checked against the buttons
    // in Flags.
    return Answers.takeFirst();
}

int TStdMeldungRecorder::ShowStdMeldungJNA(const QString &Caption, const QString &Meldung,
                                           const QString &Auswirkung, const QString &Hilfe,
                                           int Flags, const TStdMeldungLinkEvent &)
{
    TStdMeldungRecord r;
    r.Kind = TStdMeldung::KindText(Flags);
    r.Caption = Caption;
    r.Meldung = Meldung;
    r.Auswirkung = Auswirkung;
    r.Hilfe = Hilfe;
    r.Flags = Flags;
    // smfOk wins: with smfJaNein also set, the default is still mrOk.
    r.Result = NextAnswer((Flags & (smfJaNein | smfJaNeinAbbrechen)) && !(Flags & smfOk) ? mrYes
                                                                                        : mrOk);
    Records.append(r);
    return r.Result;
}

int TStdMeldungRecorder::ShowStdMeldungLog(const QString &Caption, const QString &Text,
                                           const TFehler &Liste, int Flags)
{
    TStdMeldungRecord r;
    r.Kind = QStringLiteral("Log");
    r.Caption = Caption;
    r.Meldung = Text;
    r.Flags = Flags;
    r.Liste = Liste;
    r.Result = NextAnswer(mrOk);
    // Appending copies r, so Result must be set before.
    Records.append(r);
    return r.Result;
}
