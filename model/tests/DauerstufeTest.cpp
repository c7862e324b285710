#include "uDauerstufe.h"

#include "RainTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StepCase
{
    const char *Text;
    bool Valid;
    const char *Name, *X, *V, *D, *K1, *K2;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << '"' << c.Text << '"';
}

class DauerstufeTest : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(DauerstufeTest, SplitsFields)
{
    const StepCase &c = GetParam();
    QString name, x, v, d, k1, k2;
    EXPECT_EQ(ParseDauerstufe(QString::fromUtf8(c.Text), name, x, v, d, k1, k2), c.Valid);
    EXPECT_EQ(name, QString::fromUtf8(c.Name));
    EXPECT_EQ(x, QString::fromUtf8(c.X));
    EXPECT_EQ(v, QString::fromUtf8(c.V));
    EXPECT_EQ(d, QString::fromUtf8(c.D));
    EXPECT_EQ(k1, QString::fromUtf8(c.K1));
    EXPECT_EQ(k2, QString::fromUtf8(c.K2));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DauerstufeTest,
    ::testing::Values(
        // rain series step as the rain data editor writes it, depth in mm
        StepCase{"0,2|120|15|hr", true, "", "0,2", "120", "15", "HR", ""},
        // heavy-rain table step: T, rN, D, empty K1, "WZ"
        StepCase{"5|80|60||WZ", true, "", "5", "80", "60", "", "WZ"},
        // named step; K1/K2 trimmed and upper-cased
        StepCase{"Regen A=1|150,5|10| hr | wz |rest", true, "Regen A", "1", "150,5", "10", "HR",
                 "WZ"},
        // the name ends at the first "="
        StepCase{"a=b=1|2|3", true, "a", "b=1", "2", "3", "", ""},
        // D missing or blank makes the step invalid
        StepCase{"1|100", false, "", "1", "100", "", "", ""},
        StepCase{"1|100|  |HR", false, "", "1", "100", "  ", "HR", ""},
        StepCase{"Name=", false, "Name", "", "", "", "", ""},
        StepCase{"", false, "", "", "", "", "", ""}));

} // namespace
