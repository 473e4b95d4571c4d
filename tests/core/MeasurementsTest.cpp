/*
 * Checks the measurement helpers that turn comma-decimal texts into report values: a loop
 * impedance limit from a trip current, a resistance corrected by a factor, the two-decimal display
 * rule, a random value between two bounds, a joined instrument list and how an unmeasured
 * impedance prints. Refused input comes back as an empty optional, which value_or shows as "?" in
 * a failure.
 */
#include "core/Measurements.h"

#include <gtest/gtest.h>

TEST(Measurements, LoopLimitForEveryTypeAndCurrent)
{
    struct Case {
        int k;
        const char* in;
        const char* za;
    };
    const Case cases[] = {
        {5, "6", "7,67"},  {5, "10", "4,60"}, {5, "16", "2,88"},  {5, "20", "2,30"}, {5, "25", "1,84"},
        {5, "32", "1,44"}, {5, "40", "1,15"}, {10, "6", "3,83"},  {10, "10", "2,30"}, {10, "16", "1,44"},
        {10, "20", "1,15"}, {10, "25", "0,92"}, {10, "32", "0,72"}, {10, "40", "0,57"},
    };
    // The expected texts match 230 divided by k times the rated current: 5 × 6 gives 30, and 230 /
    // 30 = 7,666… shows as 7,67.
    for (const Case& c : cases) {
        const QString ia = QString::number(c.k * ratedCurrentOf(QString::fromLatin1(c.in)));
        EXPECT_EQ(loopLimitText(ia).value_or("?"), QString::fromLatin1(c.za)) << c.k << " " << c.in;
    }
}

TEST(Measurements, LoopLimitFromTypedCurrentAndItsEdges)
{
    const std::pair<const char*, const char*> cases[] = {
        {"20,6", "11,16"}, {"101,1", "2,27"}, {"218", "1,05"}, {"100", "2,30"},
        {"0", "0,00"},     {"0,00001", "0,00"}, {"99999999999999999999", "0,00"},
    };
    for (const auto& [ia, za] : cases)
        EXPECT_EQ(loopLimitText(QString::fromUtf8(ia)).value_or("?"), QString::fromUtf8(za)) << ia;
    // A dot is not a decimal separator here, so 1.5 is refused, while a zero current and a huge
    // one both give 0,00 rather than nothing.
    for (const char* bad : {"", ",", "1,2,3", "abc", "1.5"})
        EXPECT_FALSE(loopLimitText(QString::fromLatin1(bad))) << bad;
}

TEST(Measurements, CorrectedResistanceIsCutThenShown)
{
    // The expected texts follow cutting the product to two places: 2,05 × 1,1 = 2,255 shows 2,25
    // and 8,45 × 1,1 = 9,295 shows 9,29, neither rounded up.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"12,5", "1,3", "16,25"}, {"3,33", "1,4", "4,66"}, {"3,3333", "1,3", "4,33"},
        {"2,05", "1,1", "2,25"},  {"8,45", "1,1", "9,29"}, {"10", "1,2", "12,00"},
    };
    for (const auto& [rs, kg, want] : cases)
        EXPECT_EQ(correctedResistanceText(QString::fromLatin1(rs), QString::fromLatin1(kg)).value_or("?"),
                  QString::fromLatin1(want))
            << rs << " x " << kg;
    EXPECT_FALSE(correctedResistanceText("12,5", ""));
    EXPECT_FALSE(correctedResistanceText("", "1,3"));
    EXPECT_FALSE(correctedResistanceText("1,,2", "1,3"));
    // Far beyond what 64 bits hold: refused, not wrapped.
    EXPECT_FALSE(correctedResistanceText("900000000000000", "900000000000000"));
    // 300000 × 300000 = 9·10^10 still fits, so it is shown rather than refused.
    EXPECT_TRUE(correctedResistanceText("300000", "300000"));
}

TEST(Measurements, TheTwoDecimalRule)
{
    // 0.575 is held by a double slightly below itself and gives 0,57, while 2.875 is exact and
    // gives 2,88; a negative value that shows as zero loses its minus sign.
    const std::pair<double, const char*> cases[] = {
        {0.575, "0,57"}, {2.875, "2,88"}, {0.0, "0,00"}, {0.005, "0,01"}, {9.999, "10,00"},
        {123.4, "123,40"}, {-0.004, "0,00"}, {-1.255, "-1,25"},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(measurementText(v), QString::fromLatin1(want)) << v;
}

TEST(Measurements, RandomValueStaysInTheRangeWhateverTheBoundsOrder)
{
    for (double r : {0.0, 0.25, 0.5, 0.999999}) {
        const double a = randomInRange(0.65, 0.92, r);
        const double b = randomInRange(0.92, 0.65, r);
        EXPECT_GE(a, 0.65);
        EXPECT_LT(a, 0.92);
        EXPECT_DOUBLE_EQ(a, b);
    }
}

TEST(Measurements, InstrumentsJoinWithoutTrailingSeparator)
{
    // Empty names are skipped and the rest joined by a comma and a blank; text such as & passes
    // unchanged.
    EXPECT_EQ(joinInstruments({"MIERNIK 1", "", "MIERNIK 3", "", ""}), "MIERNIK 1, MIERNIK 3");
    EXPECT_EQ(joinInstruments({"", "B", "", "", "E"}), "B, E");
    EXPECT_EQ(joinInstruments({"", "", "", "", ""}), "");
    EXPECT_EQ(joinInstruments({"A & B"}), "A & B");
}

// An unmeasured loop impedance (exactly zero) prints empty; every other stored text as it is.
TEST(Measurements, LoopImpedanceOfZeroPrintsEmpty)
{
    // Zero in any written form counts, blanks around it and a missing whole part included.
    const std::pair<const char*, const char*> cases[] = {
        {"0,00", ""}, {"0", ""}, {" 0,0 ", ""}, {",0", ""}, {"000,000", ""},
        {"0,01", "0,01"}, {"0,81", "0,81"}, {"12,5", "12,5"}, {"", ""}, {">100", ">100"}, {"abc", "abc"},
    };
    for (const auto& [stored, printed] : cases)
        EXPECT_EQ(printedLoopImpedance(QString::fromLatin1(stored)), QString::fromLatin1(printed)) << stored;
}
