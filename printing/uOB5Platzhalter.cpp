#include "uOB5Platzhalter.h"

#include "uOB5PrintFields.h"

#include <QVector>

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
    // inserted character; -1 when there is none.
    qsizetype Finde(const QString &Pattern, qsizetype From = 0) const
    {
        qsizetype p = From;
        while ((p = m_text.indexOf(Pattern, p, Qt::CaseInsensitive)) >= 0) {
            bool frei = true;
            for (qsizetype i = p; i < p + Pattern.size(); ++i)
                if (m_geschuetzt[i]) {
                    frei = false;
                    break;
                }
            if (frei)
                return p;
            ++p;
        }
        return -1;
    }

    void Ersetze(qsizetype Pos, qsizetype Len, const QString &Neu, bool Schuetzen)
    {
        m_text.replace(Pos, Len, Neu);
        m_geschuetzt.remove(Pos, Len);
        m_geschuetzt.insert(Pos, Neu.size(), Schuetzen ? 1 : 0);
    }

    // Replaces every free occurrence; the inserted text is protected.
    void ErsetzeAlle(const QString &Pattern, const QString &Neu)
    {
        qsizetype p = 0;
        while ((p = Finde(Pattern, p)) >= 0) {
            Ersetze(p, Pattern.size(), Neu, true);
            p += Neu.size();
        }
    }

    void EntferneAlle(const QString &Pattern)
    {
        qsizetype p = 0;
        while ((p = Finde(Pattern, p)) >= 0)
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

private:
    QString &m_text;
    QVector<char> m_geschuetzt;
};

struct TKlammern
{
    QString Auf, Zu; // value placeholder open and close; block start = Auf + "if", end = "fi" + Zu
};

void Durchgang(TMarkierterText &T, const TKlammern &K, const std::function<TPlatzhalterWert(int)> &Wert)
{
    // Every marker of this form holds its open or its close brackets.
    if (T.Finde(K.Auf) < 0 && T.Finde(K.Zu) < 0)
        return;
    const QString par = QStringLiteral("\\par");
    for (int id : T.Ids()) {
        const QString n = QString::number(id);
        const QString start = K.Auf + QStringLiteral("if") + n;
        const QString ende = n + QStringLiteral("fi") + K.Zu;
        const TPlatzhalterWert w = Wert(id);
        T.ErsetzeAlle(K.Auf + n + K.Zu, w.Text);
        if (w.Vorhanden) {
            T.EntferneAlle(start + par);
            T.EntferneAlle(par + ende + par);
            T.EntferneAlle(par + ende);
            T.EntferneAlle(start);
            T.EntferneAlle(ende);
            continue;
        }
        for (;;) {
            const qsizetype p = T.Finde(start);
            const qsizetype e = T.Finde(ende);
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
