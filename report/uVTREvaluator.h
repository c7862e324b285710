#pragma once
// Expression evaluator of the report elements and its function library.
//
// An expression text is compiled once into a queue of elements in prefix order and then
// evaluated as often as needed. The grammar has no tokenizer: each level splits its text at the
// first operator of that level (outside quotes, at bracket depth 0, never at the first or the
// last character), so "10 - 2 + 3" is 11 through a sign exchange in the right part and
// "10 - -2" is an error. Every ill-formed piece, every number the conversions refuse and every
// arithmetic failure (square root of a negative number, a float result beyond the float range)
// gives the error value; nothing raises out of compiling or evaluating, so a bad expression
// never stops a print job.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Expression texts and string values are bounded at 255 characters.
inline constexpr int VTRMaxExprLength = 255;

enum TVTREvKind { vkInteger, vkFloat, vkString, vkBoolean, vkError };

// The value of an expression or sub-expression; only the field of its kind is meaningful.
struct TVTREvValue
{
    TVTREvKind Kind = vkError;
    qint32 IntValue = 0;
    double FloatValue = 0.0;
    QString StringValue;
    bool BooleanValue = false;

    static TVTREvValue Error() { return {}; }
    static TVTREvValue Integer(qint32 V);
    static TVTREvValue Float(double V); // a non-finite value becomes the error value
    static TVTREvValue String(const QString &V); // cut to 255 characters
    static TVTREvValue Boolean(bool V);
    bool IsError() const { return Kind == vkError; }
    bool IsNumber() const { return Kind == vkInteger || Kind == vkFloat; }
    double AsDouble() const { return Kind == vkInteger ? double(IntValue) : FloatValue; }
};

// Name of a kind as TYPEOF gives it ("INTEGER", "FLOAT", "STRING", "BOOLEAN", "ERROR").
QString VTRKindName(TVTREvKind Kind);

class TVTRFiFo;

class TVTREvElement
{
public:
    virtual ~TVTREvElement() = default;
    // Consumes the element's own operands from the queue and gives its value.
    virtual TVTREvValue Evaluate(TVTRFiFo &Queue);
    virtual void ResetAggregate() {}
    bool Aggregate = false;
};

enum TVTREvOperator {
    opLess, opLessEqual, opGreater, opGreaterEqual, opEqual, opNotEqual,
    opPlus, opMinus, opOr, opTimes, opDivide, opAnd
};

class TVTREvElementOperator : public TVTREvElement
{
public:
    explicit TVTREvElementOperator(TVTREvOperator Op) : Operator(Op) {}
    TVTREvValue Evaluate(TVTRFiFo &Queue) override;
    // Equal kinds stay, integer with float becomes float on both sides; any other pair makes
    // both operands errors. False when the pair could not be unified.
    static bool UnifyKinds(TVTREvValue &A, TVTREvValue &B);
    static TVTREvValue Apply(TVTREvOperator Op, TVTREvValue A, TVTREvValue B);
    TVTREvOperator Operator;
};

class TVTREvElementConstant : public TVTREvElement
{
public:
    explicit TVTREvElementConstant(const TVTREvValue &V) : Value(V) {}
    TVTREvValue Evaluate(TVTRFiFo &) override { return Value; }
    TVTREvValue Value;
};

class TVTREvElementString : public TVTREvElement
{
public:
    explicit TVTREvElementString(const QString &S) : Text(S) {}
    TVTREvValue Evaluate(TVTRFiFo &) override { return TVTREvValue::String(Text); }
    QString Text;
};

class TVTREvElementArgumentEnd : public TVTREvElement
{
public:
    TVTREvValue Evaluate(TVTRFiFo &) override { return TVTREvValue::Error(); }
};

class TVTREvElementError : public TVTREvElement
{
public:
    TVTREvValue Evaluate(TVTRFiFo &) override { return TVTREvValue::Error(); }
};

// "not x" and "-x": the negation of the operand's value, applied when evaluated.
class TVTREvElementNegate : public TVTREvElement
{
public:
    TVTREvValue Evaluate(TVTRFiFo &Queue) override;
    static TVTREvValue NegateValue(const TVTREvValue &V);
};

class TVTREvElementFunction : public TVTREvElement
{
public:
    TVTREvValue Evaluate(TVTRFiFo &Queue) override;
    virtual void Accumulate() {}
    virtual TVTREvValue Calculate() { return TVTREvValue::Error(); }

protected:
    // Evaluates the arguments up to the end marker; a missing element gives an error value
    // and ends the list.
    void CollectArguments(TVTRFiFo &Queue);
    void ReleaseArguments() { Arguments.clear(); }
    QList<TVTREvValue> Arguments;
};

// The aggregates that the report engine advances on every detail pass.
class TVTREvSumFunction : public TVTREvElementFunction
{
public:
    TVTREvSumFunction() { Aggregate = true; }
    void ResetAggregate() override;
    void Accumulate() override;
    TVTREvValue Calculate() override;

protected:
    TVTREvValue m_running;
    bool m_started = false;
};

class TVTREvAverageFunction : public TVTREvSumFunction
{
public:
    TVTREvAverageFunction() { ResetAggregate(); }
    void ResetAggregate() override;
    void Accumulate() override;
    TVTREvValue Calculate() override { return m_average; }

private:
    int m_count = 0;
    TVTREvValue m_average;
};

class TVTREvMaxMinFunction : public TVTREvElementFunction
{
public:
    explicit TVTREvMaxMinFunction(bool IsMax) : m_isMax(IsMax) { Aggregate = true; }
    void ResetAggregate() override;
    void Accumulate() override;
    TVTREvValue Calculate() override { return m_started ? m_kept : TVTREvValue::Error(); }

private:
    bool m_isMax;
    bool m_started = false;
    TVTREvValue m_kept;
};

class TVTREvCountFunction : public TVTREvElementFunction
{
public:
    TVTREvCountFunction() { Aggregate = true; }
    TVTREvValue Evaluate(TVTRFiFo &Queue) override;
    void ResetAggregate() override { m_counter = 0; }

private:
    qint32 m_counter = 0;
};

// The queue of a compiled expression.
class TVTRFiFo
{
public:
    void Append(std::unique_ptr<TVTREvElement> Element);
    TVTREvElement *Next();
    void Rewind() { m_position = 0; }
    bool Aggregating = false;
    const std::vector<std::unique_ptr<TVTREvElement>> &Elements() const { return m_elements; }

private:
    std::vector<std::unique_ptr<TVTREvElement>> m_elements;
    size_t m_position = 0;
};

class TVTREvaluator
{
public:
    TVTREvaluator() = default;
    virtual ~TVTREvaluator() = default;
    TVTREvaluator(const TVTREvaluator &) = delete;
    TVTREvaluator &operator=(const TVTREvaluator &) = delete;

    void Compile(const QString &Text);
    void Release();
    bool Compiled() const { return m_compiled; }
    TVTREvValue Evaluate();
    void ResetAggregates();
    bool HasAggregates() const;
    void SetAggregating(bool Flag);

protected:
    // Hooks: a library function by name with its argument text, and a data field by name.
    // ArgumentsGiven is false for a bare name.
    virtual void AddFunctionCall(const QString &Name, const QString &Arguments, bool ArgumentsGiven);
    virtual void AddNamedValue(const QString &Name);

    void ParseComparison(const QString &Text);
    void ParseSum(const QString &Text);
    void ParseProduct(const QString &Text);
    void ParseOperand(const QString &Text);
    void ParseNumber(const QString &Text);
    void ParseCall(const QString &Text);
    void ParseText(const QString &Text);
    void Append(std::unique_ptr<TVTREvElement> Element);
    void AppendError();

public:
    // Operator searches: index of the operator (0-based) or -1; Length receives the characters
    // the operator takes (the blank of " or "/" and " included).
    static int FindComparison(const QString &Text, TVTREvOperator &Op, int &Length);
    static int FindSumOperator(const QString &Text, TVTREvOperator &Op, int &Length);
    static int FindProductOperator(const QString &Text, TVTREvOperator &Op, int &Length);
    static int FindArgumentComma(const QString &Text, int From);
    // Swaps A and B wherever they stand outside quotes and at bracket depth 0.
    static QString ExchangeSigns(const QString &Text, QChar A, QChar B);
    static QString StripBlanks(const QString &Text);

private:
    std::unique_ptr<TVTRFiFo> m_queue;
    bool m_compiled = false;
};

// ---------------------------------------------------------------------------------------------
// Function library
// ---------------------------------------------------------------------------------------------

using TVTREvElementFactory = std::unique_ptr<TVTREvElementFunction> (*)();

struct TVTRLibraryEntry
{
    QString Name;
    QString Description; // syntax, "|", explanation
    QString Signature;   // group digit, then the argument kinds
    TVTREvElementFactory Create = nullptr;
};

class TVTRLibrary
{
public:
    virtual ~TVTRLibrary() = default;
    void Add(const TVTRLibraryEntry &Entry);
    int Count() const { return int(m_entries.size()); }
    const TVTRLibraryEntry &Entry(int Index) const { return m_entries.at(size_t(Index)); }
    int IndexOf(const QString &Name) const; // letter case ignored

private:
    std::vector<TVTRLibraryEntry> m_entries;
};

class TVTRFunctionLibrary : public TVTRLibrary
{
public:
    // A new element of the registered class, or an error element for an unknown name.
    std::unique_ptr<TVTREvElement> CreateElement(const QString &Name) const;
};

// The process-wide library, filled with the standard functions on first use.
TVTRFunctionLibrary &ReportFunctionLibrary();
void RegisterReportFunction(TVTREvElementFactory Create, const QString &Name,
                            const QString &Description, const QString &Signature);

// The float format mask of the run-time library: "0" and "#" digit placeholders, "." decimal
// point, "," thousands separator, "E+"/"E-" exponent, quoted literal text and up to three
// sections (positive; negative; zero) separated by ";". The locale's separators are written.
QString FormatFloatMask(const QString &Mask, double Value);
