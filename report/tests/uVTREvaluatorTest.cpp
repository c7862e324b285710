// Expression evaluator: the grammar's results (sign exchange, first-operator splitting), every
// library function, the aggregates across detail passes, and that bad input only ever gives
// the error value.

#include "uVTREvaluator.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TExpected
{
    TVTREvKind Kind;
    qint32 Int = 0;
    double Float = 0.0;
    QString Text;
    bool Bool = false;
};

TExpected I(qint32 V) { return {vkInteger, V, 0.0, {}, false}; }
TExpected F(double V) { return {vkFloat, 0, V, {}, false}; }
TExpected S(const char *V) { return {vkString, 0, 0.0, QString::fromUtf8(V), false}; }
TExpected B(bool V) { return {vkBoolean, 0, 0.0, {}, V}; }
TExpected E() { return {vkError, 0, 0.0, {}, false}; }

struct TCase
{
    const char *Expression;
    TExpected Expected;
};

void PrintTo(const TCase &C, std::ostream *Os) { *Os << '"' << C.Expression << '"'; }

void ExpectValue(const TVTREvValue &V, const TExpected &X, const QString &Expr)
{
    ASSERT_EQ(V.Kind, X.Kind) << Expr.toStdString();
    switch (X.Kind) {
    case vkInteger: EXPECT_EQ(V.IntValue, X.Int) << Expr.toStdString(); break;
    case vkFloat: EXPECT_DOUBLE_EQ(V.FloatValue, X.Float) << Expr.toStdString(); break;
    case vkString: EXPECT_EQ(V.StringValue, X.Text) << Expr.toStdString(); break;
    case vkBoolean: EXPECT_EQ(V.BooleanValue, X.Bool) << Expr.toStdString(); break;
    case vkError: break;
    }
}

// Printed numbers of the system use the German separators.
class GermanLocale
{
public:
    GermanLocale() : m_old(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

class EvaluatorCases : public ::testing::TestWithParam<TCase>
{
};

TEST_P(EvaluatorCases, GivesTheValueOfTheGrammar)
{
    GermanLocale German;
    const QString Expr = QString::fromUtf8(GetParam().Expression);
    TVTREvaluator Ev;
    Ev.Compile(Expr);
    ASSERT_TRUE(Ev.Compiled());
    ExpectValue(Ev.Evaluate(), GetParam().Expected, Expr);
    // A compiled expression evaluates again without parsing, to the same value.
    ExpectValue(Ev.Evaluate(), GetParam().Expected, Expr);
}

INSTANTIATE_TEST_SUITE_P(Precedence, EvaluatorCases, ::testing::Values(
    TCase{"1 + 2 * 3", I(7)},
    TCase{"(1 + 2) * 3", I(9)},
    TCase{"7 / 2", F(3.5)},
    TCase{"12 / 2 * 3", F(18)},
    TCase{"10 - 2 - 3", I(5)},
    TCase{"10 - 2 + 3", I(11)},
    TCase{"10 - (2 + 3)", I(5)},
    TCase{"20 - 4 - 3 - 2", I(11)},
    TCase{"10 - -2", E()},
    TCase{"10+-2", I(8)},
    TCase{"1 +", E()},
    TCase{"1 < 2 < 3", E()},
    TCase{"1 = 1 or 2 = 3", E()},
    TCase{"(1 = 1) or (2 = 3)", B(true)},
    TCase{"(1 + 2", E()},
    TCase{"2147483647 + 1", I(-2147483647 - 1)},
    TCase{"7 / 0", E()},
    TCase{"7.0 / 0", E()},
    TCase{"1.5 + 2", F(3.5)}));

INSTANTIATE_TEST_SUITE_P(Signs, EvaluatorCases, ::testing::Values(
    TCase{"-5", I(-5)},
    TCase{"+5", I(5)},
    TCase{"-2.5", F(-2.5)},
    TCase{"not TRUE", B(false)},
    TCase{"NOT(FALSE)", B(true)},
    TCase{"not 3", I(-3)},
    TCase{"-TRUE", B(false)},
    TCase{"-'a'", E()},
    TCase{"-", E()}));

INSTANTIATE_TEST_SUITE_P(Comparisons, EvaluatorCases, ::testing::Values(
    TCase{"'abc' = 'ABC'", B(false)},
    TCase{"'abc' = 'abc'", B(true)},
    TCase{"'a' < 'b'", B(true)},
    TCase{"'ab' < 'abc'", B(true)},
    TCase{"'b' >= 'abc'", B(true)},
    TCase{"1 < 2.5", B(true)},
    TCase{"3 <> 3", B(false)},
    TCase{"3 >= 3", B(true)},
    TCase{"2 <= 1", B(false)},
    TCase{"2 > 1", B(true)},
    TCase{"TRUE = TRUE", B(true)},
    TCase{"TRUE <> FALSE", B(true)},
    TCase{"TRUE < FALSE", E()},
    TCase{"1 = 'a'", E()}));

INSTANTIATE_TEST_SUITE_P(StringsAndLogic, EvaluatorCases, ::testing::Values(
    TCase{"'abc' + 'def'", S("abcdef")},
    TCase{"'a+b' + 'c'", S("a+bc")},
    TCase{"'abc' - 'a'", E()},
    TCase{"'abc' * 2", E()},
    TCase{"1 + 'a'", E()},
    TCase{"'abc", E()},
    TCase{"'", E()},
    TCase{"", S(" ")},
    TCase{"   ", E()},
    TCase{"5 and 3", I(1)},
    TCase{"5 or 3", I(7)},
    TCase{"5 OR 3", I(7)},
    TCase{"TRUE and FALSE", B(false)},
    TCase{"TRUE or FALSE", B(true)},
    TCase{"1.5 and 1", E()},
    TCase{"'a' or 'b'", E()}));

INSTANTIATE_TEST_SUITE_P(NamesAndNumbers, EvaluatorCases, ::testing::Values(
    TCase{"true", B(true)},
    TCase{"TRUE()", B(true)},
    TCase{"FALSE", B(false)},
    TCase{"TRUE(1)", E()},
    TCase{"SUM (X)", E()},
    TCase{"FOO(1)", E()},
    TCase{"FOO", E()},
    TCase{"[Feld]", E()},
    TCase{"UPPER('a'", E()},
    TCase{"1E5", F(100000)},
    TCase{"2.5", F(2.5)},
    TCase{"12abc", E()},
    // Numbers the conversions refuse are error values (they used to abort the print job).
    TCase{"1E-3", E()},
    TCase{"2147483648", E()},
    TCase{"1.5.2", E()},
    TCase{"1E308 * 10", E()},
    TCase{"SQRT(-1)", E()}));

INSTANTIATE_TEST_SUITE_P(Functions, EvaluatorCases, ::testing::Values(
    TCase{"IF(1 < 2, 'ja', 'nein')", S("ja")},
    TCase{"IF(FALSE, 1, 2.5)", F(2.5)},
    TCase{"IF(1, 2, 3)", E()},
    TCase{"IF(TRUE, 1)", E()},
    TCase{"STR(TRUE)", S("True")},
    TCase{"STR(FALSE)", S("False")},
    TCase{"STR('a')", E()},
    TCase{"STR(-7)", S("-7")},
    TCase{"STR(2.5)", S("2,5")},
    TCase{"STR(1 / 3)", S("0,333333333333333")},
    TCase{"UPPER('müll')", S("MüLL")},
    TCase{"LOWER('ÄBC')", S("Äbc")},
    TCase{"UPPER(1)", E()},
    TCase{"PRETTY('hELLO wELT')", S("Hello welt")},
    TCase{"PRETTY('')", S("")},
    TCase{"COPY('Regenwasser', 6, 50)", S("wasser")},
    TCase{"COPY('abc', 0, 2)", S("ab")},
    TCase{"COPY('abc', 2.0, 1)", E()},
    TCase{"COPY('abc', 4, 1)", S("")},
    TCase{"COPY('abc', 1,-1)", S("")},
    // A blank before a leading sign leaves an empty operand left of the sign.
    TCase{"COPY('abc', 1, -1)", E()},
    TCase{"COPY('a,b', 2, 1)", S(",")},
    TCase{"INT(-2.7)", I(-2)},
    TCase{"INT(5)", I(5)},
    TCase{"INT('5')", E()},
    TCase{"FRAC(-2.75)", F(-0.75)},
    TCase{"FRAC(3)", F(0)},
    TCase{"SQRT(16)", F(4)},
    TCase{"SQRT(2.25)", F(1.5)},
    TCase{"DIV(7, 2)", I(3)},
    TCase{"DIV(-7, 2)", I(-3)},
    TCase{"DIV(2.5, 1)", I(2)},
    TCase{"DIV(3.5, 1)", I(4)},
    TCase{"DIV(7, 0)", E()},
    TCase{"DIV(7, 0.4)", E()},
    TCase{"DIV(7)", E()},
    TCase{"TYPEOF(1.5)", S("FLOAT")},
    TCase{"TYPEOF(1)", S("INTEGER")},
    TCase{"TYPEOF('x')", S("STRING")},
    TCase{"TYPEOF(TRUE)", S("BOOLEAN")},
    TCase{"TYPEOF(X)", S("ERROR")},
    TCase{"TYPEOF(1, 2)", E()},
    TCase{"TYPEOF(1,,2)", E()},
    TCase{"TYPEOF(1,)", S("ERROR")},
    TCase{"FORMATNUMERIC('#,##0.00', 1234.5)", S("1.234,50")},
    TCase{"FORMATNUMERIC('#,##0.00',-1234567)", S("-1.234.567,00")},
    TCase{"FORMATNUMERIC('0.0', 2)", S("2,0")},
    TCase{"FORMATNUMERIC('0.##', 2)", S("2")},
    TCase{"FORMATNUMERIC('#.##', 0.5)", S(",5")},
    TCase{"FORMATNUMERIC('000', 7)", S("007")},
    TCase{"FORMATNUMERIC('0', 1234)", S("1234")},
    TCase{"FORMATNUMERIC('0.00E+00', 12345)", S("1,23E+04")},
    TCase{"FORMATNUMERIC('0.0E-0', 0.00025)", S("2,5E-4")},
    TCase{"FORMATNUMERIC('0 \"m³\"', 3)", S("3 m³")},
    TCase{"FORMATNUMERIC('0;(0);Null',-5)", S("(5)")},
    TCase{"FORMATNUMERIC('0;(0);Null', 0)", S("Null")},
    TCase{"FORMATNUMERIC(1, 2)", E()}));

TEST(Evaluator, ReleaseForgetsTheQueue)
{
    TVTREvaluator Ev;
    Ev.Compile(QStringLiteral("1 + 2 * 3"));
    EXPECT_FALSE(Ev.HasAggregates());
    Ev.Release();
    EXPECT_FALSE(Ev.Compiled());
    EXPECT_EQ(Ev.Evaluate().Kind, vkError);
}

TEST(Evaluator, FindsOperatorsOnlyOutsideQuotesAndBrackets)
{
    TVTREvOperator Op = opPlus;
    int Len = 0;
    EXPECT_EQ(TVTREvaluator::FindSumOperator(QStringLiteral("'a-b' - (1+2)"), Op, Len), 6);
    EXPECT_EQ(Op, opMinus);
    // Never at the first or the last character.
    EXPECT_EQ(TVTREvaluator::FindSumOperator(QStringLiteral("-2"), Op, Len), -1);
    EXPECT_EQ(TVTREvaluator::FindSumOperator(QStringLiteral("2-"), Op, Len), -1);
    EXPECT_EQ(TVTREvaluator::FindSumOperator(QStringLiteral("a Or b"), Op, Len), 1);
    EXPECT_EQ(Op, opOr);
    EXPECT_EQ(TVTREvaluator::FindProductOperator(QStringLiteral("a AND b"), Op, Len), 1);
    EXPECT_EQ(Op, opAnd);
    EXPECT_EQ(TVTREvaluator::FindComparison(QStringLiteral("a <= b"), Op, Len), 2);
    EXPECT_EQ(Op, opLessEqual);
    EXPECT_EQ(Len, 2);
    EXPECT_EQ(TVTREvaluator::FindComparison(QStringLiteral("a <> b"), Op, Len), 2);
    EXPECT_EQ(Op, opNotEqual);
    // Past 255 characters no operator is seen.
    const QString Long = QString(300, QLatin1Char('1')) + QStringLiteral("+1");
    EXPECT_EQ(TVTREvaluator::FindSumOperator(Long, Op, Len), -1);
    EXPECT_EQ(TVTREvaluator::ExchangeSigns(QStringLiteral(" 2 + 3 - '+' - (1+1)"), QLatin1Char('+'),
                                           QLatin1Char('-')),
              QStringLiteral(" 2 - 3 + '+' + (1+1)"));
    EXPECT_EQ(TVTREvaluator::StripBlanks(QStringLiteral("   ")), QStringLiteral(" "));
    EXPECT_EQ(TVTREvaluator::StripBlanks(QStringLiteral("  a b ")), QStringLiteral("a b"));
}

TEST(Evaluator, StringValuesAreCutAt255Characters)
{
    const TVTREvValue A = TVTREvValue::String(QString(200, QLatin1Char('a')));
    const TVTREvValue V = TVTREvElementOperator::Apply(opPlus, A, A);
    ASSERT_EQ(V.Kind, vkString);
    EXPECT_EQ(V.StringValue.size(), 255);
    // Expression texts are bounded alike: an operator past the 255th character is not seen.
    TVTREvaluator Ev;
    Ev.Compile(QStringLiteral("'") + QString(300, QLatin1Char('b')) + QStringLiteral("'"));
    EXPECT_EQ(Ev.Evaluate().Kind, vkError);
}

TEST(Evaluator, DeepNestingOfADamagedTemplateGivesTheErrorValue)
{
    TVTREvaluator Ev;
    Ev.Compile(QString(5000, QLatin1Char('(')) + QStringLiteral("1") + QString(5000, QLatin1Char(')')));
    EXPECT_EQ(Ev.Evaluate().Kind, vkError);
    Ev.Compile(QString(100, QLatin1Char('(')) + QStringLiteral("1") + QString(100, QLatin1Char(')')));
    const TVTREvValue V = Ev.Evaluate();
    ASSERT_EQ(V.Kind, vkInteger);
    EXPECT_EQ(V.IntValue, 1);
}

// An evaluator whose names read a detail value, as a data supplier would feed it.
class TDetailEvaluator : public TVTREvaluator
{
public:
    TVTREvValue Current;

protected:
    void AddNamedValue(const QString &Name) override
    {
        if (Name.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0)
            Append(std::make_unique<TDetailElement>(this));
        else
            TVTREvaluator::AddNamedValue(Name);
    }

private:
    class TDetailElement : public TVTREvElement
    {
    public:
        explicit TDetailElement(TDetailEvaluator *Owner) : m_owner(Owner) {}
        TVTREvValue Evaluate(TVTRFiFo &) override { return m_owner->Current; }

    private:
        TDetailEvaluator *m_owner;
    };
};

struct TAggregateCase
{
    const char *Expression;
    std::vector<TVTREvValue> Passes;
    TExpected Before;
    TExpected After;
};

void PrintTo(const TAggregateCase &C, std::ostream *Os) { *Os << '"' << C.Expression << '"'; }

class AggregateCases : public ::testing::TestWithParam<TAggregateCase>
{
};

TEST_P(AggregateCases, AdvanceOnlyWhileAggregating)
{
    const TAggregateCase &C = GetParam();
    const QString Expr = QString::fromUtf8(C.Expression);
    TDetailEvaluator Ev;
    Ev.Compile(Expr);
    EXPECT_TRUE(Ev.HasAggregates());
    Ev.ResetAggregates();
    ExpectValue(Ev.Evaluate(), C.Before, Expr);
    for (const TVTREvValue &V : C.Passes) {
        Ev.Current = V;
        Ev.SetAggregating(true);
        Ev.Evaluate();
        Ev.SetAggregating(false);
    }
    ExpectValue(Ev.Evaluate(), C.After, Expr);
    // Printing evaluates without aggregating: the value stays.
    ExpectValue(Ev.Evaluate(), C.After, Expr);
    Ev.ResetAggregates();
    ExpectValue(Ev.Evaluate(), C.Before, Expr);
}

const TVTREvValue i1 = TVTREvValue::Integer(1), i2 = TVTREvValue::Integer(2),
                  i3 = TVTREvValue::Integer(3), i5 = TVTREvValue::Integer(5),
                  f25 = TVTREvValue::Float(2.5), f75 = TVTREvValue::Float(7.5),
                  bT = TVTREvValue::Boolean(true), bF = TVTREvValue::Boolean(false),
                  sA = TVTREvValue::String(QStringLiteral("Apfel")),
                  sB = TVTREvValue::String(QStringLiteral("Birne"));

INSTANTIATE_TEST_SUITE_P(Aggregates, AggregateCases, ::testing::Values(
    TAggregateCase{"SUM(X)", {i1, f25, i3}, E(), I(4)},
    TAggregateCase{"SUM(X)", {f25, i1, f25}, E(), F(5)},
    TAggregateCase{"sum(x) * 2", {i1, i2}, E(), I(6)},
    TAggregateCase{"SUM(X)", {i1, sA, i2}, E(), E()},
    TAggregateCase{"SUM(X)", {i1, bT, i2}, E(), I(3)},
    TAggregateCase{"SUM(X)", {sA}, E(), E()},
    TAggregateCase{"SUM(X, 1)", {i1, i2}, E(), E()},
    TAggregateCase{"AVERAGE(X)", {i1, i2}, E(), F(1.5)},
    TAggregateCase{"AVERAGE(X)", {f25, f75}, E(), F(5)},
    TAggregateCase{"AVERAGE(X)", {sA, i2}, E(), E()},
    TAggregateCase{"COUNT", {i1, i2, i3}, I(0), I(3)},
    TAggregateCase{"COUNT + 10", {i1, i2}, I(10), I(12)},
    TAggregateCase{"COUNT(X)", {i1}, E(), E()},
    TAggregateCase{"MIN(X)", {bT, bF}, E(), B(false)},
    TAggregateCase{"MAX(X)", {bF, bT}, E(), B(true)},
    TAggregateCase{"MAX(X)", {i3, f75, i5}, E(), F(7.5)},
    TAggregateCase{"MIN(X)", {i3, f25, i5}, E(), F(2.5)},
    TAggregateCase{"MAX(X)", {sA, sB}, E(), S("Birne")},
    TAggregateCase{"MIN(X)", {sB, sA}, E(), S("Apfel")},
    TAggregateCase{"MAX(X)", {TVTREvValue::Error(), i5}, E(), E()},
    TAggregateCase{"MAX(X, 1)", {i1}, E(), E()}));

TEST(FunctionLibrary, HoldsTheStandardFunctionsInOrder)
{
    const TVTRFunctionLibrary &L = ReportFunctionLibrary();
    const QStringList Names = {"IF", "STR", "UPPER", "LOWER", "PRETTY", "TIME", "DATE",
                               "COPY", "SUM", "COUNT", "MAX", "MIN", "AVERAGE", "TRUE", "FALSE",
                               "INT", "FRAC", "SQRT", "DIV", "TYPEOF", "FORMATNUMERIC"};
    ASSERT_GE(L.Count(), Names.size());
    for (int i = 0; i < Names.size(); ++i)
        EXPECT_EQ(L.Entry(i).Name, Names[i]);
    EXPECT_EQ(L.Entry(L.IndexOf(QStringLiteral("div"))).Description, QStringLiteral("DIV(<X>, <Y> |"));
    EXPECT_EQ(L.Entry(L.IndexOf(QStringLiteral("IF"))).Signature, QStringLiteral("5BVV"));
    EXPECT_EQ(L.Entry(L.IndexOf(QStringLiteral("STR"))).Description,
              QStringLiteral("STR(<X>)|Convert a numeric <X> to a string"));
    EXPECT_TRUE(dynamic_cast<TVTREvElementError *>(L.CreateElement(QStringLiteral("NIX")).get()));
    EXPECT_TRUE(dynamic_cast<TVTREvSumFunction *>(L.CreateElement(QStringLiteral("sum")).get()));
}

TEST(FunctionLibrary, DateAndTimeTakeNoArguments)
{
    TVTREvaluator Ev;
    Ev.Compile(QStringLiteral("DATE"));
    EXPECT_EQ(Ev.Evaluate().Kind, vkString);
    Ev.Compile(QStringLiteral("TIME"));
    const TVTREvValue T = Ev.Evaluate();
    ASSERT_EQ(T.Kind, vkString);
    EXPECT_EQ(T.StringValue.size(), 8);
    Ev.Compile(QStringLiteral("DATE(1)"));
    EXPECT_EQ(Ev.Evaluate().Kind, vkError);
}

} // namespace
