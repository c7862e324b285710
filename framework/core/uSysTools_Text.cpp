// Text helpers, colours, the error texts and the never-raising format routine.

#include "uEventClasses.h"
#include "uSysTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaType>

#include <cmath>

void ExtractBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                    bool WithMarks, QString &Result)
{
    Result.clear();
    const qsizetype Start = StartMark.isEmpty() ? -1 : S.indexOf(StartMark);
    const qsizetype SearchFrom = Start < 0 ? 0 : Start + StartMark.size();
    const qsizetype End = EndMark.isEmpty() ? -1 : S.indexOf(EndMark, SearchFrom);
    if (Start < 0 && End < 0)
        return;
    if (End < 0) {
        Result = S.left(Start);
        return;
    }
    qsizetype From = 0;
    if (Start >= 0)
        From = WithMarks ? Start : Start + StartMark.size();
    const qsizetype To = WithMarks ? End + EndMark.size() : End;
    Result = S.mid(From, To - From);
}

QString ExtractBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                       bool WithMarks)
{
    QString R;
    ExtractBetween(S, StartMark, EndMark, WithMarks, R);
    return R;
}

bool PosInRange(const QString &Sub, const QString &S, int From, int To)
{
    const qsizetype P = Sub.isEmpty() ? 0 : S.indexOf(Sub) + 1;
    return P >= From && P <= To;
}

bool RemoveText(QString &S, const QString &Sub)
{
    if (Sub.isEmpty())
        return false;
    const qsizetype P = S.indexOf(Sub);
    if (P < 0)
        return false;
    S.remove(P, Sub.size());
    return true;
}

QString AddWithSeparator(const QString &A, const QString &B, const QString &Separator)
{
    return A.isEmpty() ? B : A + Separator + B;
}

QString JoinWithSpace(const QString &A, const QString &B)
{
    return TrimCtl(A).isEmpty() ? B : A + QLatin1Char(' ') + B;
}

QString PrefixIfNotEmpty(const QString &A, const QString &B)
{
    return TrimCtl(B).isEmpty() ? QString() : A + QLatin1Char(' ') + B;
}

QString IfThenStr(bool Flag, const QString &IfTrue, const QString &IfFalse)
{
    return Flag ? IfTrue : IfFalse;
}

QString UpperTrim(const QString &S)
{
    return TrimCtl(AsciiUpper(S));
}

QString AbbreviateText(const QString &S, int N)
{
    if (S.size() <= N)
        return S;
    return S.left(qMax(0, N - 4)) + QStringLiteral("... ");
}

QString FilterChars(const QString &S, const QString &CharSet, int Mode)
{
    QString R;
    R.reserve(S.size());
    for (QChar C : S) {
        const bool Inside = CharSet.contains(C);
        if ((Mode == 0) == Inside)
            R += C;
    }
    return R;
}

QString ReplaceTextCount(const QString &S, const QString &Old, const QString &New, int Count)
{
    if (Old.isEmpty())
        return S;
    QString R = S;
    QString Upper = AsciiUpper(R);
    const QString OldUpper = AsciiUpper(Old);
    const QString NewUpper = AsciiUpper(New);
    qsizetype From = 0;
    int Done = 0;
    while (Count <= 0 || Done < Count) {
        const qsizetype P = Upper.indexOf(OldUpper, From);
        if (P < 0)
            break;
        R.replace(P, Old.size(), New);
        Upper.replace(P, Old.size(), NewUpper);
        From = P + New.size();
        ++Done;
    }
    return R;
}

// German texts of the error codes the file operations and the shell start report (the codes are
// the Windows system error numbers that the stored logs and the callers know).
QString FormatSystemMessage(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Unzulässige Funktion.");
    case 2: return QStringLiteral("Das System kann die angegebene Datei nicht finden.");
    case 3: return QStringLiteral("Das System kann den angegebenen Pfad nicht finden.");
    case 4: return QStringLiteral("Das System kann die Datei nicht öffnen.");
    case 5: return QStringLiteral("Zugriff verweigert");
    case 8: return QStringLiteral("Nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten.");
    case 15: return QStringLiteral("Das System kann das angegebene Laufwerk nicht finden.");
    case 19: return QStringLiteral("Das Medium ist schreibgeschützt.");
    case 32: return QStringLiteral("Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.");
    case 39: return QStringLiteral("Der Datenträger ist voll.");
    case 80: return QStringLiteral("Die Datei ist vorhanden.");
    case 87: return QStringLiteral("Falscher Parameter.");
    case 112: return QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.");
    case 123: return QStringLiteral("Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung ist falsch.");
    case 145: return QStringLiteral("Das Verzeichnis ist nicht leer.");
    case 183: return QStringLiteral("Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist.");
    case 267: return QStringLiteral("Der Verzeichnisname ist ungültig.");
    case 1155: return QStringLiteral("Für diesen Vorgang ist dieser Datei keine Anwendung zugeordnet.");
    default: return QString();
    }
}

QString FormatShellMessage(int Code)
{
    // 31: the shell's "no association", which the system's error list calls 1155.
    const QString text = FormatSystemMessage(Code == 31 ? 1155 : Code);
    return text.isEmpty() ? QStringLiteral("Fehlercode %1.").arg(Code) : text;
}

namespace {

struct TEntity
{
    const char16_t *Plain;
    const char *Entity;
};

// Encoding order: "&" first, so the later entities are not encoded twice.
const TEntity ToEntityTable[] = {
    {u"&", "&amp;"},     {u"\u00E4", "&auml;"}, {u"\u00F6", "&ouml;"}, {u"\u00FC", "&uuml;"},
    {u"\u00C4", "&Auml;"}, {u"\u00D6", "&Ouml;"}, {u"\u00DC", "&Uuml;"}, {u"\u00DF", "&szlig;"},
    {u"<", "&lt;"},      {u">", "&gt;"},        {u"\"", "&quot;"},     {u"\u00A7", "&sect;"},
    {u"\u00B2", "&sup2;"}, {u"\u00B3", "&sup3;"}, {u"\r", "&cr;"},       {u"\n", "&lf;"},
};

// Decoding order: "&amp;" after the letters and signs, so "&amp;lt;" gives "&lt;", not "<".
const TEntity FromEntityTable[] = {
    {u"\u00E4", "&auml;"}, {u"\u00F6", "&ouml;"}, {u"\u00FC", "&uuml;"}, {u"\u00C4", "&Auml;"},
    {u"\u00D6", "&Ouml;"}, {u"\u00DC", "&Uuml;"}, {u"\u00DF", "&szlig;"}, {u"<", "&lt;"},
    {u">", "&gt;"},        {u"\"", "&quot;"},     {u"\u00A7", "&sect;"},  {u"&", "&amp;"},
    {u"\u00B2", "&sup2;"}, {u"\u00B3", "&sup3;"}, {u"\r", "&cr;"},        {u"\n", "&lf;"},
};

} // namespace

void ConvertHtmlEntities(const QString &S, bool ToEntities, QString &Result)
{
    Result = S;
    if (ToEntities) {
        for (const TEntity &E : ToEntityTable)
            Result.replace(QString::fromUtf16(E.Plain), QString::fromLatin1(E.Entity),
                           Qt::CaseSensitive);
    } else {
        for (const TEntity &E : FromEntityTable)
            Result.replace(QString::fromLatin1(E.Entity), QString::fromUtf16(E.Plain),
                           Qt::CaseSensitive);
    }
}

QString ConvertHtmlEntities(const QString &S, bool ToEntities)
{
    QString R;
    ConvertHtmlEntities(S, ToEntities, R);
    return R;
}

TColor ColorByIndex(int Index)
{
    // The sixteen-colour palette's values, stored as 0x00BBGGRR.
    static const TColor Table[14] = {
        0x000000, // black
        0x0000FF, // red
        0xFF0000, // blue
        0x008000, // green
        0x000080, // maroon
        0x008080, // olive
        0xC0C0C0, // silver
        0x800000, // navy
        0x800080, // purple
        0x808000, // teal
        0x808080, // gray
        0x00FF00, // lime
        0xFF00FF, // fuchsia
        0xFFFF00, // aqua
    };
    int I = Index % 14;
    if (I < 0)
        I += 14;
    return Table[I];
}

quint32 ColorToRGB(TColor Color)
{
    return ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

QString IncludeTrailingPathDelimiter(const QString &Path)
{
    QString P = Path;
    if (P.endsWith(QLatin1Char('\\')))
        P[P.size() - 1] = QLatin1Char('/');
    else if (!P.endsWith(QLatin1Char('/')))
        P += QLatin1Char('/');
    return P;
}

QString JoinPath(const QString &Folder, const QString &Name)
{
    return IncludeTrailingPathDelimiter(Folder) + Name;
}

QString ExpandProgramPath(const QString &Path)
{
    if (Path.isEmpty())
        return Path;
    QString Program = QCoreApplication::applicationDirPath();
    while (Program.size() > 1 && Program.endsWith(QLatin1Char('/')))
        Program.chop(1);
    QString R = Path;
    R.replace(QStringLiteral("%s"), Program);
    return IncludeTrailingPathDelimiter(R);
}

bool CanChangeToDirectory(const QString &Folder)
{
    if (Folder.isEmpty())
        return false;
    const QFileInfo Info(Folder);
    return Info.isDir() && Info.isExecutable();
}

bool IsDebugRun()
{
    const QStringList Args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < Args.size(); ++i) {
        const QString Name = Args.at(i).section(QLatin1Char('='), 0, 0);
        if (SameTextAscii(TrimCtl(Name), QStringLiteral("debug")))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// TTools
// ---------------------------------------------------------------------------------------------

QStringList TTools::SplitTokens(const QString &S, const QString &Delimiter)
{
    QStringList R;
    QString Rest = S;
    while (!TrimCtl(Rest).isEmpty())
        R << ::CutToken(Rest, Delimiter, 1);
    return R;
}

void TTools::CutLeft(QString &S, int N, QString &Result)
{
    CutLeftChars(S, N, Result);
}

QString TTools::AddWithSeparator(const QString &A, const QString &B, const QString &Separator)
{
    if (TrimCtl(B).isEmpty())
        return A;
    if (A.isEmpty())
        return B;
    return A + Separator + B;
}

QString TTools::IfThenStr(bool Flag, const QString &IfTrue, const QString &IfFalse)
{
    return Flag ? IfTrue : IfFalse;
}

int TTools::IfThenInt(bool Flag, int IfTrue, int IfFalse)
{
    return Flag ? IfTrue : IfFalse;
}

QString TTools::TrimLeftSpace(const QString &S)
{
    qsizetype I = 0;
    while (I < S.size() && S.at(I) == QLatin1Char(' '))
        ++I;
    return S.mid(I);
}

QString TTools::FilterChars(const QString &S, const QString &CharSet, int Mode)
{
    return ::FilterChars(S, CharSet, Mode);
}

QString TTools::ReplaceText(const QString &S, const QString &Old, const QString &New)
{
    return ReplaceTextCount(S, Old, New, 0);
}

QString TTools::GetWindowsErrorText(int Code)
{
    if (Code == 0)
        return QString();
    const QString T = FormatSystemMessage(Code);
    if (!T.isEmpty())
        return T;
    // 317: the lookup found no text for the code.
    return QStringLiteral("Windows-Error #%1<-317").arg(Code);
}

QString TTools::IncludeTrailingBackslash(const QString &Path)
{
    return IncludeTrailingPathDelimiter(Path);
}

// ---------------------------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------------------------

namespace {

bool IsIntegerVariant(const QVariant &V)
{
    switch (V.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatVariant(const QVariant &V)
{
    const int Id = V.metaType().id();
    return Id == QMetaType::Double || Id == QMetaType::Float || IsIntegerVariant(V);
}

bool IsStringVariant(const QVariant &V)
{
    const int Id = V.metaType().id();
    return Id == QMetaType::QString || Id == QMetaType::QByteArray || Id == QMetaType::QChar
           || Id == QMetaType::Char16;
}

QString GroupThousands(const QString &Digits, QChar Sep)
{
    QString R;
    const qsizetype N = Digits.size();
    for (qsizetype i = 0; i < N; ++i) {
        if (i > 0 && (N - i) % 3 == 0)
            R += Sep;
        R += Digits.at(i);
    }
    return R;
}

// Scientific form "d.dddE+ddd" with Precision significant digits.
QString DelphiExponent(double V, int Precision, QChar Dec)
{
    Precision = qBound(1, Precision, 17);
    QString E = QString::number(V, 'E', Precision - 1);
    const qsizetype EPos = E.indexOf(QLatin1Char('E'));
    QString Mant = E.left(EPos);
    Mant.replace(QLatin1Char('.'), Dec);
    const int Exp = E.mid(EPos + 1).toInt();
    QString ExpDigits = QString::number(std::abs(Exp)).rightJustified(3, QLatin1Char('0'));
    return Mant + QLatin1Char('E') + (Exp < 0 ? QLatin1Char('-') : QLatin1Char('+')) + ExpDigits;
}

std::optional<QString> FormatChecked(const QString &Fmt, const QVariantList &Args)
{
    QString R;
    int ArgIndex = 0;
    const QChar Dec = LocaleDecimalSeparator();
    const QChar Thousand = LocaleThousandSeparator();
    qsizetype i = 0;
    const qsizetype N = Fmt.size();
    auto ReadNumber = [&](int &Value) -> bool {
        // A number or "*" (taken from the arguments); false on a bad "*" argument.
        if (i < N && Fmt.at(i) == QLatin1Char('*')) {
            ++i;
            if (ArgIndex >= Args.size() || !IsIntegerVariant(Args.at(ArgIndex)))
                return false;
            Value = Args.at(ArgIndex++).toInt();
            return true;
        }
        int V = 0;
        bool Any = false;
        while (i < N && Fmt.at(i).isDigit() && Fmt.at(i).unicode() < 128) {
            V = V * 10 + (Fmt.at(i).unicode() - '0');
            if (V > 100000)
                return false;
            ++i;
            Any = true;
        }
        if (Any)
            Value = V;
        return true;
    };
    while (i < N) {
        const QChar C = Fmt.at(i);
        if (C != QLatin1Char('%')) {
            R += C;
            ++i;
            continue;
        }
        ++i;
        if (i >= N)
            return std::nullopt;
        if (Fmt.at(i) == QLatin1Char('%')) {
            R += QLatin1Char('%');
            ++i;
            continue;
        }
        // Optional index "n:".
        {
            qsizetype j = i;
            int Idx = 0;
            bool Any = false;
            while (j < N && Fmt.at(j).unicode() >= '0' && Fmt.at(j).unicode() <= '9') {
                Idx = Idx * 10 + (Fmt.at(j).unicode() - '0');
                if (Idx > 100000)
                    return std::nullopt;
                ++j;
                Any = true;
            }
            if (Any && j < N && Fmt.at(j) == QLatin1Char(':')) {
                ArgIndex = Idx;
                i = j + 1;
            }
        }
        bool LeftAlign = false;
        if (i < N && Fmt.at(i) == QLatin1Char('-')) {
            LeftAlign = true;
            ++i;
        }
        int Width = -1, Prec = -1;
        if (!ReadNumber(Width))
            return std::nullopt;
        if (i < N && Fmt.at(i) == QLatin1Char('.')) {
            ++i;
            Prec = 0;
            if (!ReadNumber(Prec))
                return std::nullopt;
        }
        if (i >= N || ArgIndex >= Args.size())
            return std::nullopt;
        const QChar Type = QChar(Fmt.at(i).toLower());
        ++i;
        const QVariant &A = Args.at(ArgIndex++);
        QString Piece;
        switch (Type.unicode()) {
        case 'd':
        case 'u': {
            if (!IsIntegerVariant(A))
                return std::nullopt;
            const qlonglong V = A.toLongLong();
            QString Digits = QString::number(V < 0 ? -static_cast<qulonglong>(V) : static_cast<qulonglong>(V));
            if (Prec > Digits.size())
                Digits = Digits.rightJustified(Prec, QLatin1Char('0'));
            Piece = (V < 0 ? QStringLiteral("-") : QString()) + Digits;
            break;
        }
        case 'x': {
            if (!IsIntegerVariant(A))
                return std::nullopt;
            QString Digits = QString::number(A.toULongLong(), 16).toUpper();
            if (Prec > Digits.size())
                Digits = Digits.rightJustified(Prec, QLatin1Char('0'));
            Piece = Digits;
            break;
        }
        case 'f':
        case 'n':
        case 'm': {
            if (!IsFloatVariant(A))
                return std::nullopt;
            const double V = A.toDouble();
            Piece = FloatToStrFixed(V, Prec < 0 ? 2 : Prec, Dec);
            if (Type != QLatin1Char('f') && std::isfinite(V)) {
                const bool Neg = Piece.startsWith(QLatin1Char('-'));
                QString Body = Neg ? Piece.mid(1) : Piece;
                const qsizetype D = Body.indexOf(Dec);
                const QString IntPart = D < 0 ? Body : Body.left(D);
                Body = GroupThousands(IntPart, Thousand) + (D < 0 ? QString() : Body.mid(D));
                Piece = (Neg ? QStringLiteral("-") : QString()) + Body;
            }
            break;
        }
        case 'g': {
            if (!IsFloatVariant(A))
                return std::nullopt;
            Piece = FloatToStrGeneral(A.toDouble(), Prec < 0 ? 15 : Prec, Dec);
            break;
        }
        case 'e': {
            if (!IsFloatVariant(A))
                return std::nullopt;
            Piece = DelphiExponent(A.toDouble(), Prec < 0 ? 15 : Prec, Dec);
            break;
        }
        case 's': {
            if (!IsStringVariant(A))
                return std::nullopt;
            Piece = A.toString();
            if (Prec >= 0)
                Piece.truncate(Prec);
            break;
        }
        case 'p': {
            if (!IsIntegerVariant(A))
                return std::nullopt;
            Piece = QString::number(A.toULongLong(), 16).toUpper().rightJustified(8, QLatin1Char('0'));
            break;
        }
        default:
            return std::nullopt;
        }
        if (Width > Piece.size())
            Piece = LeftAlign ? Piece.leftJustified(Width) : Piece.rightJustified(Width);
        R += Piece;
    }
    return R;
}

} // namespace

QString TTools::Format(const QString &Fmt, const QVariantList &Args)
{
    if (const std::optional<QString> R = FormatChecked(Fmt, Args))
        return *R;
    if (IsDebugRun()) {
        EventHandler()->HandleException(nullptr, nullptr, 2, QStringLiteral("TTools.Format ") + Fmt);
        return Fmt;
    }
    return QString();
}
