#include "uDauerstufe.h"

namespace {

// Cuts the text before the first delimiter off S; without a delimiter the whole rest.
QString CutField(QString &S, QChar Delimiter)
{
    const qsizetype p = S.indexOf(Delimiter);
    if (p < 0) {
        QString token = S;
        S.clear();
        return token;
    }
    QString token = S.left(p);
    S.remove(0, p + 1);
    return token;
}

} // namespace

bool ParseDauerstufe(const QString &Text, QString &Name, QString &X, QString &V, QString &D,
                     QString &K1, QString &K2)
{
    QString rest = Text;
    Name.clear();
    const qsizetype eq = rest.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        Name = rest.left(eq);
        rest.remove(0, eq + 1);
    }
    X = CutField(rest, QLatin1Char('|'));
    V = CutField(rest, QLatin1Char('|'));
    D = CutField(rest, QLatin1Char('|'));
    K1 = CutField(rest, QLatin1Char('|')).trimmed().toUpper();
    K2 = CutField(rest, QLatin1Char('|')).trimmed().toUpper();
    return !X.trimmed().isEmpty() && !V.trimmed().isEmpty() && !D.trimmed().isEmpty();
}
