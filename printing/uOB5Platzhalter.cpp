#include "uOB5Platzhalter.h"

#include "uOB5PrintFields.h"

#include <QVector>

#include <algorithm>
#include <set>

bool IstWertVorhanden(const QString &Value)
{
    int a = 0;
    int b = Value.size();
    while (a < b && Value.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && Value.at(b - 1).unicode() <= 0x20)
        --b;
    if (a == b)
        return false;
    const QStringView kern = QStringView(Value).mid(a, b - a);
    return kern != QLatin1String("Nein") && kern != QLatin1String("---");
}

namespace {

// The text with a mark per character: inserted values are protected and never form part of a
// marker or an id.
class TMarkierterText
{
public:
    TMarkierterText(QString &Text) : m_text(Text), m_geschuetzt(Text.size(), 0) {}

    // Next occurrence of Pattern (letter case ignored) at or after From that touches no
    // inserted character; -1 when there is none. Every marker holds the id's digits (Anker at
    // Offset in Pattern): the digits are searched exactly, which is fast, and only their
    // surroundings are compared without regard to letter case.
    qsizetype Finde(const QString &Pattern, const QString &Anker, qsizetype Offset, qsizetype From = 0) const
    {
        qsizetype a = From + Offset;
        const QStringView bereich = QStringView(m_text).first(m_text.size() - m_rest);
        while ((a = bereich.indexOf(Anker, a)) >= 0) {
            const qsizetype p = a - Offset;
            ++a;
            if (p < From || p + Pattern.size() > bereich.size())
                continue;
            if (QStringView(m_text).mid(p, Pattern.size()).compare(Pattern, Qt::CaseInsensitive) != 0)
                continue;
            bool frei = true;
            for (qsizetype i = p; i < p + Pattern.size(); ++i)
                if (m_geschuetzt[i]) {
                    frei = false;
                    break;
                }
            if (frei)
                return p;
        }
        return -1;
    }

    // A pattern without an id: searched as it is.
    qsizetype Finde(const QString &Pattern) const { return Finde(Pattern, Pattern, 0, 0); }

    void Ersetze(qsizetype Pos, qsizetype Len, const QString &Neu, bool Schuetzen)
    {
        m_text.replace(Pos, Len, Neu);
        m_geschuetzt.remove(Pos, Len);
        m_geschuetzt.insert(Pos, Neu.size(), Schuetzen ? 1 : 0);
    }

    // Replaces every free occurrence; the inserted text is protected.
    void ErsetzeAlle(const QString &Pattern, const QString &Anker, const QString &Neu, qsizetype Ab)
    {
        const qsizetype k = Pattern.indexOf(Anker);
        qsizetype p = Ab;
        while ((p = Finde(Pattern, Anker, k, p)) >= 0) {
            Ersetze(p, Pattern.size(), Neu, true);
            p += Neu.size();
        }
    }

    void EntferneAlle(const QString &Pattern, const QString &Anker, qsizetype Ab)
    {
        const qsizetype k = Pattern.indexOf(Anker);
        qsizetype p = Ab;
        while ((p = Finde(Pattern, Anker, k, p)) >= 0)
            Ersetze(p, Pattern.size(), QString(), false);
    }

    // The catalogue ids whose five digits stand somewhere in the free text.
    std::set<int> Ids() const
    {
        std::set<int> ids;
        const qsizetype n = m_text.size();
        for (qsizetype i = 0; i + 5 <= n; ++i) {
            if (m_text.at(i) != QLatin1Char('3') || m_text.at(i + 1) != QLatin1Char('0'))
                continue;
            int wert = 0;
            bool ok = true;
            for (qsizetype k = i; k < i + 5; ++k) {
                const char16_t c = m_text.at(k).unicode();
                if (c < '0' || c > '9' || m_geschuetzt[k]) {
                    ok = false;
                    break;
                }
                wert = wert * 10 + (c - '0');
            }
            if (ok && wert >= PrintFieldFirst && wert <= PrintFieldLast)
                ids.insert(wert);
        }
        return ids;
    }

    const QString &Text() const { return m_text; }

    // Limits the searches to the text before the last Rest characters (while one id is processed,
    // nothing after its last marker changes, so the limit moves with every edit before it).
    void SetRest(qsizetype Rest) { m_rest = Rest; }

private:
    QString &m_text;
    QVector<char> m_geschuetzt;
    qsizetype m_rest = 0;
};

struct TKlammern
{
    QString Auf, Zu; // value placeholder open and close; block start = Auf + "if", end = "fi" + Zu
};

void Durchgang(TMarkierterText &T, const TKlammern &K, const std::function<TPlatzhalterWert(int)> &Wert)
{
    // Every marker of this form holds its open or its close brackets.
    T.SetRest(0);
    if (T.Finde(K.Auf) < 0 && T.Finde(K.Zu) < 0)
        return;
    const QString par = QStringLiteral("\\par");
    for (int id : T.Ids()) {
        const QString n = QString::number(id);
        const QString start = K.Auf + QStringLiteral("if") + n;
        const QString ende = n + QStringLiteral("fi") + K.Zu;
        // An id whose digits an earlier block took away needs no value.
        T.SetRest(0);
        const qsizetype erste = T.Finde(n);
        if (erste < 0)
            continue;
        const qsizetype letzte = T.Text().lastIndexOf(n);
        T.SetRest(std::max<qsizetype>(0, T.Text().size() - (letzte + n.size() + 16)));
        // Every marker of n begins at most a few characters before the digits, so the text ahead
        // of the first digits is never touched while n is processed.
        const qsizetype ab = std::max<qsizetype>(0, erste - 16);
        const TPlatzhalterWert w = Wert(id);
        T.ErsetzeAlle(K.Auf + n + K.Zu, n, w.Text, ab);
        if (w.Vorhanden) {
            T.EntferneAlle(start + par, n, ab);
            T.EntferneAlle(par + ende + par, n, ab);
            T.EntferneAlle(par + ende, n, ab);
            T.EntferneAlle(start, n, ab);
            T.EntferneAlle(ende, n, ab);
            continue;
        }
        const qsizetype ks = start.indexOf(n);
        for (;;) {
            const qsizetype p = T.Finde(start, n, ks, ab);
            const qsizetype e = T.Finde(ende, n, 0, ab);
            if (p < 0 || e < 0)
                break;
            const qsizetype q = e + ende.size();
            if (p >= q)
                break;
            T.Ersetze(p, q - p, QString(), false);
        }
    }
}

} // namespace

void FuellePlatzhalter(QString &Text, const std::function<TPlatzhalterWert(int)> &Wert)
{
    TMarkierterText t(Text);
    Durchgang(t, {QStringLiteral("<%"), QStringLiteral("%>")}, Wert);
    Durchgang(t, {QStringLiteral("[%"), QStringLiteral("%]")}, Wert);
    Durchgang(t, {QStringLiteral("(%"), QStringLiteral("%)")}, Wert);
}
