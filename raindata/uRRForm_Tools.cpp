// The widget-free rules of the rain data editor.
#include "uRRForm.h"

#include "uRainTabControl.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace RRForm {

const int StandardDurations[18] = {5,   10,  15,  20,  30,  45,   60,   90,   120,
                                   180, 240, 360, 540, 720, 1080, 1440, 2880, 4320};

namespace {
double ReadTolerant(const QString &Text, bool *Ok = nullptr)
{
    QString t = Text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        v = 0;
    if (Ok)
        *Ok = ok && std::isfinite(v);
    return v;
}

// The path compared as the file system sees it: absolute, "/" separators, no trailing "/".
QString Norm(const QString &Path)
{
    if (Path.isEmpty())
        return QString();
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(Path).absoluteFilePath()));
    return p;
}

bool Inside(const QString &File, const QString &Folder)
{
    if (Folder.trimmed().isEmpty())
        return false;
    const QString f = Norm(File);
    const QString d = Norm(Folder) + QLatin1Char('/');
    return f.startsWith(d, Qt::CaseInsensitive);
}
} // namespace

QStringList BuildDailyLines(const QStringList &DateTexts, const QStringList &ValueTexts)
{
    QStringList lines;
    for (int i = 0; i < DateTexts.size(); ++i) {
        const QString dateText = DateTexts.at(i).trimmed();
        if (dateText.isEmpty())
            continue;
        const auto date = StrToDateOpt(dateText);
        if (!date)
            continue;
        const qint64 day = Round(DateToDayNumber(*date));
        if (day <= 0 || day > 99999)
            continue;
        const QString value = i < ValueTexts.size() ? ValueTexts.at(i) : QString();
        // A day without a value stays without one (it is not a day without rain).
        if (value.trimmed().isEmpty())
            continue;
        lines << QStringLiteral("ND%1=%2")
                     .arg(day, 5, 10, QLatin1Char('0'))
                     .arg(FloatToStrFixed(ReadTolerant(value), 3));
    }
    return lines;
}

TDailyStatistics DailyStatistics(const QStringList &ValueTexts)
{
    // As the rain table control counts them: every stored value is a day, a day without rain
    // (a value below 0) adds nothing; an empty value is a day the table does not hold.
    TDailyStatistics s;
    int withValue = 0;
    for (const QString &t : ValueTexts) {
        if (t.trimmed().isEmpty())
            continue;
        ++s.Days;
        const double v = ReadTolerant(t);
        if (v >= 0) {
            s.Sum += v;
            ++withValue;
        }
    }
    s.Avg = withValue > 0 ? s.Sum / withValue * 365 : 0;
    return s;
}

bool NeedsNewName(const QString &FileName, const TRainFolders &Folders, bool ReadOnly)
{
    if (FileName.trimmed().isEmpty())
        return true;
    // A temporary file is only the working copy of new rain data: it always gets a name first
    // (it is renamed to it, see SaveAs).
    if (Inside(FileName, Folders.RegenspendenTemp))
        return true;
    if (Inside(FileName, Folders.Regenspenden) && !Inside(FileName, Folders.RegenspendenEigene) &&
        !Inside(FileName, Folders.RegenspendenTemp))
        return true;
    return ReadOnly;
}

QList<TDailyRow> DailyRows(const QStringList &KeyedLines)
{
    QList<QPair<int, QString>> days;
    for (const QString &line : KeyedLines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        QString key = line.left(eq).trimmed();
        if (!key.startsWith(QLatin1String("ND"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int day = key.mid(2).toInt(&ok);
        if (!ok || day <= 0)
            continue;
        days.append({day, line.mid(eq + 1).trimmed()});
    }
    std::stable_sort(days.begin(), days.end(),
                     [](const auto &A, const auto &B) { return A.first < B.first; });
    QList<TDailyRow> rows;
    if (days.isEmpty())
        return rows;
    const qint64 first = days.first().first, last = days.last().first;
    // Missing days get an empty row of their own, so every later value keeps its date; keys
    // scattered over a wide range (a damaged file) only get their own rows.
    const bool fill = last - first + 1 <= qint64(days.size()) * 4 + 1024;
    int previous = 0;
    for (const auto &[day, value] : std::as_const(days)) {
        if (day == previous)
            continue; // the first line of a key counts, as the reader finds it
        if (fill && previous > 0)
            for (int d = previous + 1; d < day; ++d)
                rows.append({d, QString()});
        rows.append({day, value});
        previous = day;
    }
    return rows;
}

std::optional<double> ParseDurationText(const QString &Text)
{
    QString t = Text.toLower();
    t.remove(QStringLiteral("min"));
    t = t.trimmed();
    bool hours = false;
    if (t.contains(QLatin1Char('h'))) {
        t.remove(QLatin1Char('h'));
        t = t.trimmed();
        hours = true;
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = ReadTolerant(t, &ok);
    if (!ok)
        return std::nullopt;
    return hours ? v * 60 : v;
}

QString DurationText(const QString &Text)
{
    const auto v = ParseDurationText(Text);
    if (!v)
        return Text.trimmed();
    return FloatToStrGeneral(*v, 15, LocaleDecimalSeparator());
}

QString ProposeSeriesName(const QStringList &Names)
{
    const QString base = QStringLiteral("Regenspendetabelle");
    int j = 0;
    for (const QString &n : Names)
        if (n.startsWith(base, Qt::CaseInsensitive))
            ++j;
    return j == 0 ? base : base + QLatin1Char(' ') + QString::number(j + 1);
}

double SeriesN(double Number, bool IsReturnPeriod)
{
    if (!IsReturnPeriod)
        return Number;
    return Number != 0 ? 1.0 / Number : 0;
}

bool SeriesNumberValid(double Number, bool IsReturnPeriod)
{
    return IsReturnPeriod ? Number >= 0.5 && Number <= 100 : Number >= 0.01 && Number <= 4;
}

QString BuildSeriesEntry(double N, const QString &Value, const QString &Duration, bool Depth)
{
    return FloatToStrFixed(N, 2) + QLatin1Char('|') + Value + QLatin1Char('|') + Duration +
           QLatin1Char('|') + (Depth ? QStringLiteral("HR") : QString());
}

QStringList BuildSeriesEntries(double N, const QStringList &Durations, const QStringList &Values,
                               bool Depth)
{
    QStringList entries;
    for (int i = 0; i < Durations.size() && i < Values.size(); ++i) {
        const QString d = Durations.at(i).trimmed();
        const QString v = Values.at(i).trimmed();
        if (d.isEmpty() || v.isEmpty())
            continue;
        if (ReadTolerant(d) <= 0)
            continue;
        entries << BuildSeriesEntry(N, v, d, Depth);
    }
    return entries;
}

QList<QPair<QString, QString>> ParseSeriesClipboard(const QString &Text)
{
    QList<QPair<QString, QString>> rows;
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size() && k < 18; ++k) {
        const QString &line = lines.at(k);
        const QChar sep = line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
        const QStringList f = line.split(sep);
        const QString first = f.value(0).trimmed();
        const QString second = f.value(1).trimmed();
        if (first.isEmpty())
            rows.append({QString(), QString()});
        else if (second.isEmpty())
            rows.append({QString(), first}); // a single value goes into the value column
        else
            rows.append({first, second});
    }
    return rows;
}

QString SeriesCountNote(int Count, bool &Enough)
{
    Enough = Count > 9;
    if (Enough)
        return QStringLiteral("Die örtliche Starkregenauswertung beinhaltet \"%1\" Wertepaare.").arg(Count);
    return QStringLiteral("Eine örtliche Starkregenauswertung sollte mindestens 10 Wertepaare umfassen !");
}

} // namespace RRForm
