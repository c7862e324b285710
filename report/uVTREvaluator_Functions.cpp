// The function library of the expression evaluator and the float format mask.

#include "uVTREvaluator.h"

#include "uSysTools.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Implements the functions a report expression can call, the library that finds them by name, and
// the float mask formatter behind one of them. A function's Calculate reads the already evaluated
// Arguments, checks their number and kinds itself and answers a mismatch with the error value.
// Aggregates also keep state between passes: ResetAggregate clears it, Accumulate takes in one
// pass and Calculate reports without advancing it. Names map to factories in one shared library,
// filled on first use, and each created element has its own state. FormatFloatMask picks a mask
// section by the value's sign, analyses it, then walks it again to place the digits.
bool IsAsciiLower(QChar C)
{
    return C >= QLatin1Char('a') && C <= QLatin1Char('z');
}
bool IsAsciiUpper(QChar C)
{
    return C >= QLatin1Char('A') && C <= QLatin1Char('Z');
}
// Changes the letters a to z alone, by their fixed distance of 32 codes; umlauts and other letters
// beyond ASCII stay as they are.
QString Upper(const QString &S)
{
    QString R = S;
    for (QChar &C : R)
        if (IsAsciiLower(C))
            C = QChar(C.unicode() - 32);
    return R;
}
QString Lower(const QString &S)
{
    QString R = S;
    for (QChar &C : R)
        if (IsAsciiUpper(C))
            C = QChar(C.unicode() + 32);
    return R;
}

// A float taken to a 32-bit integer; nullopt beyond that range.
std::optional<qint32> ToInt32(double V)
{
    // The range test must come before the cast, as converting a double that does not fit is
    // undefined in C++. NaN needs the isfinite test because it would pass both comparisons.
    if (!std::isfinite(V) || V < double(std::numeric_limits<qint32>::min())
        || V > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(V);
}

// Both alternatives are values before the choice is made, so an error in the one not chosen does
// not reach the result. An error in the condition does, since its kind is not boolean.
class TIfFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 3 || Arguments[0].Kind != vkBoolean)
            return TVTREvValue::Error();
        return Arguments[0].BooleanValue ? Arguments[1] : Arguments[2];
    }
};

// Gives text for numbers and booleans; a string argument is refused, not passed through.
class TStrFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1)
            return TVTREvValue::Error();
        const TVTREvValue &A = Arguments[0];
        switch (A.Kind) {
        case vkInteger: return TVTREvValue::String(QString::number(A.IntValue));
        case vkFloat: return TVTREvValue::String(FloatToStr(A.FloatValue));
        case vkBoolean:
            return TVTREvValue::String(A.BooleanValue ? QStringLiteral("True") : QStringLiteral("False"));
        default: break;
        }
        return TVTREvValue::Error();
    }
};

class TCaseFunction : public TVTREvElementFunction
{
public:
    enum Mode { ToUpper, ToLower, Pretty };
    explicit TCaseFunction(Mode M) : m_mode(M) {}
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1 || Arguments[0].Kind != vkString)
            return TVTREvValue::Error();
        const QString &S = Arguments[0].StringValue;
        switch (m_mode) {
        case ToUpper: return TVTREvValue::String(Upper(S));
        case ToLower: return TVTREvValue::String(Lower(S));
        case Pretty: break;
        }
        // Just the first character of the whole text is raised: "hELLO wORLD" gives "Hello world".
        // An empty text passes through, as left and mid of it are empty.
        return TVTREvValue::String(Upper(S.left(1)) + Lower(S.mid(1)));
    }

private:
    Mode m_mode;
};

// The clock is read at each calculation, so two evaluations in one print run can give different
// texts.
class TTimeFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (!Arguments.isEmpty())
            return TVTREvValue::Error();
        // The long time format of the German desktop: hours, minutes and seconds.
        return TVTREvValue::String(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }
};

class TDateFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (!Arguments.isEmpty())
            return TVTREvValue::Error();
        return TVTREvValue::String(DateToStr(QDate::currentDate()));
    }
};

// Positions count from 1. Start and length must be integers; a float such as 2.0 gives the error
// value.
class TCopyFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 3 || Arguments[0].Kind != vkString || Arguments[1].Kind != vkInteger
            || Arguments[2].Kind != vkInteger)
            return TVTREvValue::Error();
        const QString &S = Arguments[0].StringValue;
        // A start below 1 is moved to 1 without shortening the length: COPY("Report", -2, 3) gives
        // "Rep".
        const qint64 St = qMax<qint64>(1, Arguments[1].IntValue);
        const qint64 Len = Arguments[2].IntValue;
        if (St > S.size() || Len < 0)
            return TVTREvValue::String(QString());
        // A length past the end is cut by mid: COPY("Report", 4, 10) asks for 6 characters from
        // index 3 and gets "ort".
        return TVTREvValue::String(S.mid(St - 1, qsizetype(qMin<qint64>(Len, S.size()))));
    }
};

// One class serves both boolean names; the factory fixes the value, and an argument makes the call
// an error.
class TBoolFunction : public TVTREvElementFunction
{
public:
    explicit TBoolFunction(bool V) : m_value(V) {}
    TVTREvValue Calculate() override
    {
        return Arguments.isEmpty() ? TVTREvValue::Boolean(m_value) : TVTREvValue::Error();
    }

private:
    bool m_value;
};

class TIntFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1)
            return TVTREvValue::Error();
        const TVTREvValue &A = Arguments[0];
        if (A.Kind == vkInteger)
            return A;
        // Cuts toward zero, so -2.7 gives -2. A float whose whole part does not fit 32 bits, such
        // as 3000000000.0, falls through to the error value.
        if (A.Kind == vkFloat)
            if (const auto V = ToInt32(std::trunc(A.FloatValue)))
                return TVTREvValue::Integer(*V);
        return TVTREvValue::Error();
    }
};

class TFracFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1)
            return TVTREvValue::Error();
        const TVTREvValue &A = Arguments[0];
        // An integer gives the float 0.0, so a successful result has kind float whichever number
        // kind came in.
        if (A.Kind == vkInteger)
            return TVTREvValue::Float(0.0);
        // The fraction keeps the sign of the argument: -2.75 gives -0.75.
        if (A.Kind == vkFloat)
            return TVTREvValue::Float(A.FloatValue - std::trunc(A.FloatValue));
        return TVTREvValue::Error();
    }
};

class TSqrtFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1 || !Arguments[0].IsNumber())
            return TVTREvValue::Error();
        const double V = Arguments[0].AsDouble();
        // A negative argument is an error value; it must not end the print job.
        if (V < 0.0)
            return TVTREvValue::Error();
        return TVTREvValue::Float(std::sqrt(V));
    }
};

// Integer division on operands that are first rounded to whole numbers: DIV(7.5, 2) becomes 8 / 2
// = 4. The quotient is cut toward zero, so DIV(-7, 2) gives -3.
class TDivFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 2 || !Arguments[0].IsNumber() || !Arguments[1].IsNumber())
            return TVTREvValue::Error();
        const auto X = Whole(Arguments[0]);
        const auto Y = Whole(Arguments[1]);
        // The zero test follows the rounding, so a divisor of 0.4 counts as 0 and gives the error
        // value.
        if (!X || !Y || *Y == 0)
            return TVTREvValue::Error();
        // The division runs in 64 bits because -2147483648 / -1 overflows 32 bits; the casts then
        // wrap that one quotient back to -2147483648.
        return TVTREvValue::Integer(qint32(quint32(quint64(qint64(*X) / qint64(*Y)))));
    }

private:
    static std::optional<qint32> Whole(const TVTREvValue &V)
    {
        if (V.Kind == vkInteger)
            return V.IntValue;
        return ToInt32(std::nearbyint(V.FloatValue)); // halves to the even neighbour
    }
};

// An error argument is reported by its kind name as an ordinary string, so an expression can test
// for a failed part without failing itself.
class TTypeOfFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 1)
            return TVTREvValue::Error();
        return TVTREvValue::String(VTRKindName(Arguments[0].Kind));
    }
};

// The mask comes first, then the number; an integer is widened to double, which holds any 32-bit
// value exactly.
class TFormatNumericFunction : public TVTREvElementFunction
{
public:
    TVTREvValue Calculate() override
    {
        if (Arguments.size() != 2 || Arguments[0].Kind != vkString || !Arguments[1].IsNumber())
            return TVTREvValue::Error();
        return TVTREvValue::String(FormatFloatMask(Arguments[0].StringValue, Arguments[1].AsDouble()));
    }
};

// Constructor arguments are written inside the lambdas that call this, not captured. A lambda with
// a capture would not convert to the plain function pointer TVTREvElementFactory.
template <class T, class... A>
std::unique_ptr<TVTREvElementFunction> Make(A... Args)
{
    return std::make_unique<T>(Args...);
}

// Lookup ignores letter case, so the upper case form matters to readers of the entry, not to
// finding it.
TVTRLibraryEntry MakeEntry(TVTREvElementFactory Create, const QString &Name,
                           const QString &Description, const QString &Signature)
{
    TVTRLibraryEntry E;
    E.Name = Name.toUpper();
    E.Description = Description;
    E.Signature = Signature;
    E.Create = Create;
    return E;
}

// Works on the library passed in and must not call ReportFunctionLibrary, whose static object is
// still being initialised while this runs.
void FillStandardLibrary(TVTRFunctionLibrary &Library)
{
    struct Row
    {
        TVTREvElementFactory Create;
        const char *Name, *Syntax, *Explanation, *Signature;
    };
    static const Row Rows[] = {
        {[] { return Make<TIfFunction>(); }, "IF", "IF(<Exp>, <X>, <Y>)",
         "Returns <X> or <Y> depending on the boolean expression <Exp>", "5BVV"},
        {[] { return Make<TStrFunction>(); }, "STR", "STR(<X>)", "Convert a numeric <X> to a string", "7N"},
        {[] { return Make<TCaseFunction>(TCaseFunction::ToUpper); }, "UPPER", "UPPER(<X>)",
         "Converts a string to upper case letters", "7S"},
        {[] { return Make<TCaseFunction>(TCaseFunction::ToLower); }, "LOWER", "LOWER(<X>)",
         "Converts a string to lower case letters", "7S"},
        {[] { return Make<TCaseFunction>(TCaseFunction::Pretty); }, "PRETTY", "PRETTY(<X>)",
         "Makes the first character upper case and the rest lower case", "7S"},
        {[] { return Make<TTimeFunction>(); }, "TIME", "TIME", "Return current time as a string", "1"},
        {[] { return Make<TDateFunction>(); }, "DATE", "DATE", "Return current date as a string", "1"},
        {[] { return Make<TCopyFunction>(); }, "COPY", "COPY(<X>, <St>,<Len>)",
         "Returns a substring of string X", "7SNN"},
        {[] { return Make<TVTREvSumFunction>(); }, "SUM", "SUM(<X>)", "Sums the numeric <X>", "3N"},
        {[] { return Make<TVTREvCountFunction>(); }, "COUNT", "COUNT", "Increments for each iteration", "3"},
        {[] { return Make<TVTREvMaxMinFunction>(true); }, "MAX", "MAX(<X>)", "Returns the highest <X>", "3V"},
        {[] { return Make<TVTREvMaxMinFunction>(false); }, "MIN", "MIN(<X>)", "Returns the lowest <X>", "3V"},
        {[] { return Make<TVTREvAverageFunction>(); }, "AVERAGE", "AVERAGE(<X>)",
         "Returns the average of numeric <X>", "3N"},
        {[] { return Make<TBoolFunction>(true); }, "TRUE", "TRUE", "boolean value", "5"},
        {[] { return Make<TBoolFunction>(false); }, "FALSE", "FALSE", "boolean value", "5"},
        {[] { return Make<TIntFunction>(); }, "INT", "INT(<X>)", "Returns the integer part of <X>", "2N"},
        {[] { return Make<TFracFunction>(); }, "FRAC", "FRAC(<X>)", "Returns the fractional part of <X>", "2N"},
        {[] { return Make<TSqrtFunction>(); }, "SQRT", "SQRT(<X>)", "Returns square root of <X>", "2N"},
        {[] { return Make<TDivFunction>(); }, "DIV", "DIV(<X>, <Y> ", "", "2NN"},
        {[] { return Make<TTypeOfFunction>(); }, "TYPEOF", "TYPEOF(<Exp>)", "Returns the data type of <Exp>", "6N"},
        {[] { return Make<TFormatNumericFunction>(); }, "FORMATNUMERIC", "FORMATNUMERIC(<F>,<N>",
         "Formats numeric <N> using the mask in <F>", "7SN"},
    };
    // Syntax and explanation are joined by "|" even when the explanation is empty, so the
    // separator is present in each standard description.
    for (const Row &R : Rows)
        Library.Add(MakeEntry(R.Create, QString::fromLatin1(R.Name),
                              QString::fromLatin1(R.Syntax) + QStringLiteral("|")
                                  + QString::fromLatin1(R.Explanation),
                              QString::fromLatin1(R.Signature)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Aggregates
// ---------------------------------------------------------------------------------------------

void TVTREvSumFunction::ResetAggregate()
{
    // With m_started false, the next value accumulated becomes the first one again and decides the
    // kind of the total.
    m_running = TVTREvValue::Error();
    m_started = false;
}

void TVTREvSumFunction::Accumulate()
{
    // Marking the sum as started keeps this error: otherwise the next pass would take its value as
    // a first one and hide it.
    if (Arguments.size() != 1) {
        m_running = TVTREvValue::Error();
        m_started = true;
        return;
    }
    const TVTREvValue &A = Arguments[0];
    // A first value that is no number makes the total an error until the next reset, since later
    // additions change the value fields but not Kind. Integer totals are added in 64 bits and
    // wrapped to 32, which avoids signed overflow. A later boolean or error value leaves the total
    // as it is.
    if (!m_started) {
        m_running = A.IsNumber() ? A : TVTREvValue::Error();
        m_started = true;
        return;
    }
    // The running value keeps the kind of its first value; the other number kind adds to a
    // field that does not show.
    if (A.Kind == vkInteger)
        m_running.IntValue = qint32(quint32(quint64(qint64(m_running.IntValue) + A.IntValue)));
    else if (A.Kind == vkFloat)
        m_running.FloatValue += A.FloatValue;
    else if (A.Kind == vkString)
        m_running = TVTREvValue::Error();
    // A float total that overflows to infinity turns into the error value and stays so until the
    // reset.
    if (m_running.Kind == vkFloat && !std::isfinite(m_running.FloatValue))
        m_running = TVTREvValue::Error();
}

TVTREvValue TVTREvSumFunction::Calculate()
{
    return m_started ? m_running : TVTREvValue::Error();
}

// The sum and the count must be cleared together, or the next average would divide a new total by
// an old count. The constructor uses this too.
void TVTREvAverageFunction::ResetAggregate()
{
    TVTREvSumFunction::ResetAggregate();
    m_count = 0;
    m_average = TVTREvValue::Error();
}

// The base class must add the value first, as the average is taken from the updated total. The
// count is then at least 1, so the division is defined. Integer totals divide as floats: 1 and 2
// give 3 / 2 = 1.5.
void TVTREvAverageFunction::Accumulate()
{
    TVTREvSumFunction::Accumulate();
    ++m_count;
    if (m_running.IsNumber())
        m_average = TVTREvValue::Float(m_running.AsDouble() / m_count);
    else
        m_average = TVTREvValue::Error();
}

void TVTREvMaxMinFunction::ResetAggregate()
{
    m_started = false;
    m_kept = TVTREvValue::Error();
}

// The first value fixes what later ones are compared with: other kinds are skipped, except that
// integer and float compare as doubles. The winner is stored with its own kind, so MAX over 2 and
// 3.5 turns from integer to float.
void TVTREvMaxMinFunction::Accumulate()
{
    if (Arguments.size() != 1) {
        m_kept = TVTREvValue::Error();
        m_started = true;
        return;
    }
    const TVTREvValue &A = Arguments[0];
    if (!m_started) {
        m_kept = A;
        m_started = true;
        return;
    }
    int C = 0; // A against the kept value
    switch (m_kept.Kind) {
    case vkInteger:
    case vkFloat:
        if (!A.IsNumber())
            return;
        C = A.AsDouble() < m_kept.AsDouble() ? -1 : (A.AsDouble() > m_kept.AsDouble() ? 1 : 0);
        break;
    case vkString:
        if (A.Kind != vkString)
            return;
        // Strings compare by Latin-1 byte, not by language rules: "Zebra" lies below "apple"
        // because capitals have lower codes.
        C = A.StringValue.toLatin1() < m_kept.StringValue.toLatin1()
                ? -1
                : (A.StringValue.toLatin1() > m_kept.StringValue.toLatin1() ? 1 : 0);
        break;
    case vkBoolean:
        if (A.Kind != vkBoolean)
            return;
        // False counts as 0 and true as 1, so MAX is true once any value was true and MIN is false
        // once any was false.
        C = int(A.BooleanValue) - int(m_kept.BooleanValue);
        break;
    // An error taken as the first value is kept until the reset; later values cannot replace it.
    case vkError:
        return;
    }
    // The comparison is strict, so among equal values the earliest stays, with its kind.
    if ((m_isMax && C > 0) || (!m_isMax && C < 0))
        m_kept = A;
}

// Counts in Evaluate itself, as there is no value to accumulate. The counter moves while the queue
// is aggregating; other evaluations read it unchanged, so three aggregating passes give 3 however
// often it is printed afterwards.
TVTREvValue TVTREvCountFunction::Evaluate(TVTRFiFo &Queue)
{
    // The argument list has to be taken off the queue even though arguments are refused, or the
    // next element would read from the wrong place.
    CollectArguments(Queue);
    const bool Any = !Arguments.isEmpty();
    ReleaseArguments();
    if (Any)
        return TVTREvValue::Error();
    if (Queue.Aggregating)
        ++m_counter;
    return TVTREvValue::Integer(m_counter);
}

// ---------------------------------------------------------------------------------------------
// Library
// ---------------------------------------------------------------------------------------------

void TVTRLibrary::Add(const TVTRLibraryEntry &Entry)
{
    // Names are not checked for duplicates. Growing the vector can move its entries, so a
    // reference obtained from Entry must not be kept across an Add.
    m_entries.push_back(Entry);
}

// Searches from the front, so the earliest of several entries with the same name is found; -1
// means none.
int TVTRLibrary::IndexOf(const QString &Name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Makes a new element per call, so two SUM calls in one expression keep separate totals. An entry
// without a factory is treated like an unknown name.
std::unique_ptr<TVTREvElement> TVTRFunctionLibrary::CreateElement(const QString &Name) const
{
    const int I = IndexOf(Name);
    if (I < 0 || !Entry(I).Create)
        return std::make_unique<TVTREvElementError>();
    return Entry(I).Create();
}

TVTRFunctionLibrary &ReportFunctionLibrary()
{
    // The initialiser runs once, at the first call, even if several threads arrive together.
    static TVTRFunctionLibrary Library = [] {
        TVTRFunctionLibrary L;
        FillStandardLibrary(L);
        return L;
    }();
    return Library;
}

// The standard functions are in place before the new entry is added, so registering under a
// standard name does not replace that function in lookups.
void RegisterReportFunction(TVTREvElementFactory Create, const QString &Name,
                            const QString &Description, const QString &Signature)
{
    ReportFunctionLibrary().Add(MakeEntry(Create, Name, Description, Signature));
}

// ---------------------------------------------------------------------------------------------
// Float format mask
// ---------------------------------------------------------------------------------------------

namespace {

// The sections of a mask, split at ";" outside quotes.
QStringList MaskSections(const QString &Mask)
{
    // The result has at least one section, even for an empty mask, so callers may read index 0.
    // Quote holds the open quote character and is null outside quotes; the other quote character
    // inside is plain text. Quotes stay in the section for the later steps to interpret.
    QStringList R;
    QString Cur;
    QChar Quote;
    for (const QChar C : Mask) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
        } else if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            Quote = C;
        } else if (C == QLatin1Char(';')) {
            R << Cur;
            Cur.clear();
            continue;
        }
        Cur += C;
    }
    R << Cur;
    return R;
}

// What one section asks for, found before any digit is written. "#,##0.0#" gives IntPlaces 4,
// MinInt 1, DecPlaces 2, MinDec 1 and Thousands true.
struct TMaskInfo
{
    int IntPlaces = 0;   // digit placeholders before the decimal point
    int MinInt = 0;      // of which from the first "0" on
    int DecPlaces = 0;   // digit placeholders after the decimal point
    int MinDec = 0;      // up to the last "0"
    bool Thousands = false;
    bool HasPoint = false;
    int ExpPos = -1;     // index of the "E"/"e"
    // Zeros after the exponent sign, the least number of exponent digits written; a longer
    // exponent is written in full.
    int ExpDigits = 0;
};

TMaskInfo Analyse(const QString &S)
{
    TMaskInfo I;
    QChar Quote;
    bool FirstZeroSeen = false;
    for (int i = 0; i < S.size(); ++i) {
        const QChar C = S[i];
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
            continue;
        }
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            // An "E" without a following sign is literal text. The scan ends at a real exponent so
            // that its zeros are not counted as places of the number.
            Quote = C;
        } else if ((C == QLatin1Char('E') || C == QLatin1Char('e')) && i + 1 < S.size()
                   && (S[i + 1] == QLatin1Char('+') || S[i + 1] == QLatin1Char('-'))) {
            I.ExpPos = i;
            int j = i + 2;
            while (j < S.size() && S[j] == QLatin1Char('0'))
                ++j;
            I.ExpDigits = j - i - 2;
            break;
        } else if (C == QLatin1Char('0') || C == QLatin1Char('#')) {
            if (I.HasPoint) {
                ++I.DecPlaces;
                if (C == QLatin1Char('0'))
                    I.MinDec = I.DecPlaces;
            } else {
                ++I.IntPlaces;
                if (C == QLatin1Char('0'))
                    FirstZeroSeen = true;
                // From the first "0" on, "#" counts as well: "#0#" has a MinInt of 2, so 5 is
                // written as "05".
                if (FirstZeroSeen)
                    ++I.MinInt;
            }
        } else if (C == QLatin1Char('.')) {
            I.HasPoint = true;
        } else if (C == QLatin1Char(',') && !I.HasPoint) {
            I.Thousands = true;
        }
    }
    return I;
}

// Formats one section from the absolute value; WithSign says whether a minus is added here or left
// to the text of the section.
QString FormatSection(const QString &S, double Value, bool WithSign)
{
    const TMaskInfo I = Analyse(S);
    if (I.IntPlaces + I.DecPlaces == 0 && I.ExpPos < 0) {
        // A section without digit placeholders is literal text only.
        QString R;
        QChar Quote;
        for (const QChar C : S) {
            if (!Quote.isNull()) {
                if (C == Quote)
                    Quote = QChar();
                else
                    R += C;
            } else if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
                Quote = C;
            } else {
                R += C;
            }
        }
        return R;
    }
    const bool Negative = Value < 0;
    double A = std::fabs(Value);
    int Exponent = 0;
    const bool Scientific = I.ExpPos >= 0;
    // Zero is left out because its logarithm is not finite. The exponent is chosen so that Lead
    // digits stand before the point: 12345 with "0.00E+00" gives exponent 4 and 1.2345, with
    // "00.0E+0" exponent 3 and 12.345.
    if (Scientific && A != 0.0) {
        const int Lead = qMax(1, I.MinInt);
        Exponent = int(std::floor(std::log10(A))) - (Lead - 1);
        A /= std::pow(10.0, Exponent);
        // Rounding can carry into a further digit.
        if (QString::number(A, 'f', I.DecPlaces).indexOf(QLatin1Char('.')) > Lead
            || (I.DecPlaces == 0 && QString::number(A, 'f', 0).size() > Lead)) {
            // For example, 9.996 with two decimals would print as "10.00"; one step more in the
            // exponent turns it into 0.9996, printed as "1.00".
            ++Exponent;
            A /= 10.0;
        }
    }
    // At most 18 decimals are produced; decimal placeholders beyond them write nothing.
    const QString Fixed = QString::number(A, 'f', qMin(I.DecPlaces, 18));
    const qsizetype Dot = Fixed.indexOf(QLatin1Char('.'));
    QString IntDigits = Dot < 0 ? Fixed : Fixed.left(Dot);
    QString DecDigits = Dot < 0 ? QString() : Fixed.mid(Dot + 1);
    // A lone zero is dropped first and put back by the padding if the mask has a "0" there: 0.5
    // gives ".5" with "#.##" but "0.5" with "0.##".
    if (IntDigits == QLatin1String("0"))
        IntDigits.clear();
    while (IntDigits.size() < I.MinInt)
        IntDigits.prepend(QLatin1Char('0'));
    // Trailing zeros go as far as the last "0" of the mask allows: 1.5 with "0.0##" keeps the
    // single decimal 5.
    while (DecDigits.size() > I.MinDec && DecDigits.endsWith(QLatin1Char('0')))
        DecDigits.chop(1);
    // Tested on the rounded digits, so that -0.004 with "0.00" prints "0.00" without a minus.
    const bool AllZero = QString(IntDigits + DecDigits).count(QLatin1Char('0'))
                         == IntDigits.size() + DecDigits.size();

    const QChar DecSep = LocaleDecimalSeparator();
    const QChar ThouSep = LocaleThousandSeparator();
    QString R;
    // The minus goes before the whole section, including literal text in front of the digits.
    if (WithSign && Negative && !AllZero)
        R += QLatin1Char('-');
    const int L = int(IntDigits.size());
    int IntPH = 0, DecPH = 0;
    bool AfterPoint = false;
    QChar Quote;
    auto PutInt = [&](int From, int To) { // digits From..To inclusive
        for (int d = From; d <= To; ++d) {
            R += IntDigits[d];
            // Left is the number of integer digits still to come; a separator follows a digit when
            // that is a multiple of three but not zero.
            const int Left = L - 1 - d;
            if (I.Thousands && Left > 0 && Left % 3 == 0)
                R += ThouSep;
        }
    };
    for (int i = 0; i < S.size(); ++i) {
        const QChar C = S[i];
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
            else
                R += C;
            continue;
        }
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            Quote = C;
        } else if (i == I.ExpPos) {
            R += C;
            const bool Plus = S[i + 1] == QLatin1Char('+');
            // A negative exponent gets its minus under both forms, while "E-" leaves a positive
            // one unsigned.
            if (Exponent < 0)
                R += QLatin1Char('-');
            else if (Plus)
                R += QLatin1Char('+');
            QString E = QString::number(std::abs(Exponent));
            while (E.size() < I.ExpDigits)
                E.prepend(QLatin1Char('0'));
            R += E;
            // Steps over the sign and the exponent zeros, which would otherwise be taken for digit
            // placeholders; the loop itself moves past the "E".
            i += 1 + I.ExpDigits;
        } else if (C == QLatin1Char('0') || C == QLatin1Char('#')) {
            if (!AfterPoint) {
                // Digits are aligned to the right. The first placeholder also takes the digits the
                // mask has no room for: 12345 with "#,##0" has 5 digits for 4 places, so d is 1
                // and "12," is written at once. With fewer digits d starts negative and those
                // placeholders write nothing.
                const int d = L - I.IntPlaces + IntPH; // digit this placeholder stands for
                if (IntPH == 0)
                    PutInt(0, d);
                else if (d >= 0)
                    PutInt(d, d);
                ++IntPH;
            } else {
                // Decimals trimmed earlier have no digit left, so their "#" writes nothing.
                if (DecPH < DecDigits.size())
                    R += DecDigits[DecPH];
                ++DecPH;
            }
        } else if (C == QLatin1Char('.')) {
            // No separator is written when no decimals remain: 3 with "0.##" gives "3". AfterPoint
            // is set regardless, so that the following placeholders still count as decimals.
            if (!AfterPoint && !DecDigits.isEmpty())
                R += DecSep;
            AfterPoint = true;
        } else if (C == QLatin1Char(',')) {
            // the thousands separator is placed with the digits
        } else {
            R += C;
        }
    }
    return R;
}

} // namespace

QString FormatFloatMask(const QString &Mask, double Value)
{
    // Infinity and NaN have no digits to place, so the mask is bypassed.
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    if (Mask.isEmpty())
        return FloatToStr(Value);
    const QStringList Sections = MaskSections(Mask);
    // The section is chosen by the value before rounding: with "0;-0;none", 0.001 uses the first
    // section and prints "0", not "none". An empty third section falls back to the first.
    if (Value == 0.0 && Sections.size() >= 3 && !Sections[2].isEmpty())
        return FormatSection(Sections[2], Value, false);
    // The negative section brings its own marking, so no minus is added: -5 with "0;(0)" gives
    // "(5)". If it is absent or empty, the first section is used with a minus.
    if (Value < 0.0 && Sections.size() >= 2 && !Sections[1].isEmpty())
        return FormatSection(Sections[1], Value, false);
    return FormatSection(Sections[0], Value, true);
}
