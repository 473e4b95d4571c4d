/*
 * Checks the fixed-point arithmetic behind prices and totals: a Decimal holds a signed 64-bit
 * count of ten-thousandths, parseDecimal and readDecimal read comma-decimal text into it, and
 * formatMoney, formatQuantity, formatPrice and formatTotal write it back. Products are cut to four
 * places and quotients rounded half to even, VAT is a whole percent from 0 to 100, and a result
 * outside 64 bits throws MoneyError instead of wrapping. Where the compiler offers a 128-bit
 * integer, random operands are checked against an exact reference.
 */
#include "core/Money.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
// d reads literal cases through readDecimal; s gives a std::string so gtest prints both sides on
// failure.
Decimal d(const char* text) { return readDecimal(QString::fromUtf8(text)); }
std::string s(const QString& q) { return q.toStdString(); }
}  // namespace

// Gross is net plus VAT with the VAT cut to four places and the sum rounded to the grosz half away
// from zero: 99999999,99 at 23 gives VAT 22999999,9977 and gross 122999999,9877, shown as
// 122999999,99.
TEST(GrossFromNet, TableOfNetAndRate)
{
    struct Case {
        const char* net;
        const char* vat;
        const char* gross;
    };
    const Case cases[] = {
        {"10,01", "23", "12,31"},    // tax 0,23023 truncated to 1/10000
        {"10,50", "8", "11,34"},
        {"100,00", "23", "123,00"},
        {"100", "8", "108,00"},
        {"100", "5", "105,00"},
        {"100", "100", "200,00"},    // 100 % doubles
        {"100", "05", "105,00"},     // a leading zero changes nothing
        {"100", "0", "100,00"},      // 0 %: gross is net
        {"0,01", "23", "0,01"},      // tax 0,0023, gross 0,0123
        {"-10,00", "23", "-12,30"},
        {"0,00", "1", "0,00"},
        {"0,00", "100", "0,00"},
        {"0,575", "0", "0,58"},      // half away from zero on the exact value
        {"12,915", "0", "12,92"},
        {"2,875", "0", "2,88"},
        {"1,2375", "23", "1,52"},    // 1,2375 + 0,2846
        {"99999999,99", "23", "122999999,99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(grossFromNet(QString::fromUtf8(c.net), QString::fromUtf8(c.vat))), c.gross)
            << c.net << " @ " << c.vat;
}

TEST(GrossFromNet, RefusesRatesOutsideZeroToHundredAndNetsThatAreNotNumbers)
{
    // Every refused rate carries kBadVatMessage, while a net that is not a number is quoted back
    // exactly in its message.
    for (const char* vat : {"101", "1000", "-5", "", " ", "5,5", "23%"}) {
        try {
            grossFromNet(QStringLiteral("10,00"), QString::fromUtf8(vat));
            ADD_FAILURE() << "accepted rate " << vat;
        } catch (const MoneyError& e) {
            EXPECT_TRUE(e.message().contains(kBadVatMessage)) << s(e.message());
        }
    }
    for (const char* net : {"", ",", "1,2,3", "1.5", "1e3", "abc", "12 zł"}) {
        try {
            grossFromNet(QString::fromUtf8(net), QStringLiteral("23"));
            ADD_FAILURE() << "accepted net " << net;
        } catch (const MoneyError& e) {
            EXPECT_EQ(s(e.message()), "\"" + std::string(net) + "\" nie jest poprawną liczbą.");
        }
    }
    // grossAmount takes the rate as an int and refuses the same out-of-range values.
    EXPECT_THROW(grossAmount(d("1"), 101), MoneyError);
    EXPECT_THROW(grossAmount(d("1"), -1), MoneyError);
}

TEST(Money, ReadingTexts)
{
    struct Case {
        const char* text;
        std::int64_t units;
    };
    // Units are ten-thousandths, so 12 is 120000; digits past the fourth place round half to even
    // on the whole tail: 0,12345 gives 1234, 0,12355 gives 1236, 0,123451 gives 1235 and -0,00005
    // gives 0.
    const Case good[] = {
        {"12", 120000},         {"12,5", 125000},      {",5", 5000},          {"12,", 120000},
        {"-3,25", -32500},      {" 7 ", 70000},        {"0", 0},              {"-0", 0},
        {"007,50", 75000},      {"0,0001", 1},         {"0,12345", 1234},     // half to even: down
        {"0,12355", 1236},      {"0,123451", 1235},    {"0,12344999", 1234},  {"-0,00015", -2},
        {"-0,00005", 0},        {"922337203685477", 9223372036854770000},
    };
    for (const Case& c : good) {
        const auto v = parseDecimal(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->units(), c.units) << c.text;
    }
    // 922337203685477 is the largest whole number whose units fit in 64 bits, and one more is
    // refused; a sign may only be a leading minus.
    for (const char* bad : {"", " ", ",", "-", "-,", "1,2,3", "1.5", "1e3", "abc", "+1", "1 2", "--1", "1-",
                            "922337203685478", "99999999999999999999999"})
        EXPECT_FALSE(parseDecimal(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Money, WritingTexts)
{
    struct Case {
        const char* value;
        const char* money;
        const char* quantity;
    };
    // formatMoney rounds to two places half away from zero (0,575 to 0,58, -0,005 to -0,01) and
    // drops the minus from a zero result; formatQuantity shows every held place with no trailing
    // zeros, so 10,10 gives 10,1.
    const Case cases[] = {
        {"0,575", "0,58", "0,575"},  {"12,915", "12,92", "12,915"}, {"0,005", "0,01", "0,005"},
        {"-0,005", "-0,01", "-0,005"}, {"-0,004", "0,00", "-0,004"}, {"0,0049", "0,00", "0,0049"},
        {"0", "0,00", "0"},          {"12", "12,00", "12"},         {"1234,5", "1234,50", "1234,5"},
        {"2,5", "2,50", "2,5"},      {"0,333", "0,33", "0,333"},    {"-1,25", "-1,25", "-1,25"},
        {"0,0001", "0,00", "0,0001"}, {"10,10", "10,10", "10,1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(formatMoney(d(c.value))), c.money) << c.value;
        EXPECT_EQ(s(formatQuantity(d(c.value))), c.quantity) << c.value;
    }
    EXPECT_EQ(s(formatTotal(Decimal())), "0,00zł");
    EXPECT_EQ(s(formatTotal(d("1234,5"))), "1234,50zł");
    // The largest value, 922337203685477,5807, rounds up to ,58 without overflowing, and the
    // smallest is written whole although its magnitude has no positive counterpart.
    EXPECT_EQ(s(formatMoney(Decimal::fromUnits(std::numeric_limits<std::int64_t>::max()))), "922337203685477,58");
    EXPECT_EQ(s(formatQuantity(Decimal::fromUnits(std::numeric_limits<std::int64_t>::min()))),
              "-922337203685477,5808");
}

// A unit price is written whole to four places, never rounded to the grosz; with two places or
// fewer it reads as money does ("0.00").
TEST(Money, UnitPricesAreWrittenWhole)
{
    struct Case {
        const char* value;
        const char* price;
    };
    const Case cases[] = {
        {"0,0125", "0,0125"}, {"33,3333", "33,3333"}, {"1,125", "1,125"},   {"12", "12,00"},
        {"12,5", "12,50"},    {"12,50", "12,50"},     {"0", "0,00"},        {"0,0001", "0,0001"},
        {"10,10", "10,10"},   {"-0,5", "-0,50"},      {"-0,0125", "-0,0125"}, {"198,4500", "198,45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(formatPrice(d(c.value))), c.price) << c.value;
    // Two places or fewer: the same text as formatMoney.
    for (const char* two : {"0", "1", "12,5", "0,01", "922337203685477,58"})
        EXPECT_EQ(formatPrice(d(two)), formatMoney(d(two))) << two;
    // Here all four places show, where formatMoney gave ,58.
    EXPECT_EQ(s(formatPrice(Decimal::fromUnits(std::numeric_limits<std::int64_t>::max()))), "922337203685477,5807");
    // The line worked out from the whole price.
    EXPECT_EQ(s(formatMoney(mulTrunc(d("1000"), d("0,0125")))), "12,50");
    // 3 × 33,3333 = 99,9999, which the grosz rounding makes 100,00.
    EXPECT_EQ(s(formatMoney(mulTrunc(d("3"), d("33,3333")))), "100,00");
}

// A text written as a number whose value cannot be held is "too large", not "not a number yet".
TEST(Money, NumbersTooLargeToHold)
{
    // True only for texts that are otherwise well-formed numbers beyond the largest value; a
    // malformed text, or one whose extra decimals merely round, is not too large.
    for (const char* big : {"922337203685478", "5000000000000000", "99999999999999999999999", "922337203685478,5",
                            "-922337203685478", " 1000000000000000 ", "1000000000000000,"})
        EXPECT_TRUE(tooLargeNumber(QString::fromUtf8(big))) << big;
    for (const char* other : {"", ",", "-", "1,2,3", "922337203685477", "922337203685477,5807", "12a", "1.5",
                              "99999999999999999999,,9", "0,00001"})
        EXPECT_FALSE(tooLargeNumber(QString::fromUtf8(other))) << other;
    EXPECT_EQ(s(kTooLargeMessage), "Kwota lub ilość jest zbyt duża.");
}

TEST(Money, SumsAreExact)
{
    // Exact because sums add integer units: 1000 + 2000 = 3000, and ten subtractions of 1000 from
    // 100000 leave 90000.
    EXPECT_EQ(d("0,1") + d("0,2"), d("0,3"));
    EXPECT_EQ(s(formatQuantity(d("0,1") + d("0,2"))), "0,3");
    Decimal stock = d("10");
    for (int i = 0; i < 10; ++i)
        stock -= d("0,1");
    EXPECT_EQ(stock, d("9"));
    EXPECT_EQ(s(formatQuantity(stock)), "9");
}

TEST(Money, ProductsQuotientsAndTheInverseRule)
{
    // A line from quantity and net unit price, and the VAT amount truncated.
    EXPECT_EQ(mulTrunc(d("1,25"), d("0,99")), d("1,2375"));
    // 1,2375 × 0,23 = 0,284625, cut to 0,2846.
    EXPECT_EQ(vatAmount(d("1,2375"), 23), d("0,2846"));
    EXPECT_EQ(mulTrunc(d("2,5"), d("10,00")), d("25"));
    EXPECT_EQ(vatAmount(d("25"), 23), d("5,75"));
    EXPECT_EQ(mulTrunc(d("0,3333"), d("0,0003")), Decimal());      // 0,00009999 truncated
    // Cutting goes toward zero, so the negative product is 0 as well, not -0,0001.
    EXPECT_EQ(mulTrunc(d("-0,3333"), d("0,0003")), Decimal());
    EXPECT_EQ(mulTrunc(d("-1,5"), d("-2")), d("3"));
    EXPECT_EQ(vatAmount(d("-0,01"), 23), d("-0,0023"));
    EXPECT_EQ(netFromGross(d("123"), 23), d("100"));
    // 100 / 1,08 = 92,592592…, rounded to 92,5926, where cutting would give 92,5925.
    EXPECT_EQ(netFromGross(d("100"), 8), d("92,5926"));
    EXPECT_EQ(netFromGross(d("100"), 0), d("100"));
    EXPECT_EQ(divRound(d("100"), d("2")), d("50"));
    EXPECT_EQ(divRound(d("1"), d("3")), d("0,3333"));
    // 2 / 3 = 0,66666… rounds up to 0,6667.
    EXPECT_EQ(divRound(d("2"), d("3")), d("0,6667"));
    EXPECT_EQ(divRound(d("0,0001"), d("2")), Decimal());             // half to even: 0
    // 0,0003 / 2 = 0,00015, a tie that goes to the even 0,0002.
    EXPECT_EQ(divRound(d("0,0003"), d("2")), d("0,0002"));
    EXPECT_EQ(divRound(d("-1"), d("3")), d("-0,3333"));
    EXPECT_THROW(divRound(d("1"), Decimal()), MoneyError);
    // roundToCents rounds half away from zero, so -2,875 goes to -2,88.
    EXPECT_EQ(roundToCents(d("-2,875")), d("-2,88"));
}

TEST(Money, OverflowIsRefusedNotWrapped)
{
    const Decimal max = Decimal::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Decimal min = Decimal::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(max + Decimal::fromUnits(1), MoneyError);
    EXPECT_THROW(min - Decimal::fromUnits(1), MoneyError);
    // Negating the smallest value throws, since its magnitude is one unit past the largest.
    EXPECT_THROW(-min, MoneyError);
    // fromInt scales by 10000, so a whole number of a thousandth of the largest unit count
    // overflows.
    EXPECT_THROW(Decimal::fromInt(std::numeric_limits<std::int64_t>::max() / 1000), MoneyError);
    EXPECT_THROW(mulTrunc(max, d("2")), MoneyError);
    EXPECT_THROW(grossAmount(max, 1), MoneyError);
    EXPECT_THROW(divRound(max, d("0,5")), MoneyError);
    // Large values that fit are exact, with no detour through floating point.
    EXPECT_EQ(mulTrunc(max, d("1")), max);
    // The raw product of the units, 123456789012 × 123456789 ≈ 1,52·10^19, exceeds 64 bits before
    // the division by 10000, yet the cut result 152415787516,72 fits and is expected to the unit.
    EXPECT_EQ(mulTrunc(d("12345678,9012"), d("12345,6789")).units(), 1524157875167200);
    EXPECT_EQ(grossAmount(d("900000000000000"), 0), d("900000000000000"));
    // 700000000000000 × 1,23 = 8,61·10^14 still fits; 800000000000000 × 1,23 = 9,84·10^14 needs
    // 9,84·10^18 units, past the 64-bit limit of about 9,22·10^18.
    EXPECT_EQ(s(grossFromNet(QStringLiteral("700000000000000"), QStringLiteral("23"))), "861000000000000,00");
    EXPECT_THROW(grossFromNet(QStringLiteral("800000000000000"), QStringLiteral("23")), MoneyError);
}

TEST(VatPercent, WholeNumbersFromZeroToHundred)
{
    struct Case {
        const char* text;
        int value;  // -1: refused
    };
    // Blanks around the rate are allowed and leading zeros ignored, but a comma, a sign or a blank
    // inside is refused; readVatPercent throws for a rate out of range.
    const Case cases[] = {{"23", 23}, {"8", 8}, {"05", 5}, {"0", 0}, {"100", 100}, {"0100", 100},
                          {"101", -1}, {"", -1}, {" 23 ", 23}, {"5,0", -1}, {"-1", -1}, {"2 3", -1}, {"x", -1}};
    for (const Case& c : cases) {
        const auto v = parseVatPercent(QString::fromUtf8(c.text));
        EXPECT_EQ(v ? *v : -1, c.value) << c.text;
    }
    EXPECT_THROW(readVatPercent(QStringLiteral("150")), MoneyError);
}

#ifdef __SIZEOF_INT128__
TEST(Money, ProductsAndQuotientsAgreeWithA128BitReference)
{
    // A xorshift generator from a fixed seed, so every run draws the same operands.
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const __int128 lim = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes of every size, both signs.
        const auto a = static_cast<std::int64_t>(next() >> (next() % 63));
        const auto b = static_cast<std::int64_t>(next() >> (next() % 63)) * ((i & 1) ? -1 : 1);
        const __int128 p = static_cast<__int128>(a) * b / 10000;  // C++ division truncates
        if (p > lim || p < -lim) {
            EXPECT_THROW(mulTrunc(Decimal::fromUnits(a), Decimal::fromUnits(b)), MoneyError);
        } else {
            EXPECT_EQ(mulTrunc(Decimal::fromUnits(a), Decimal::fromUnits(b)).units(), static_cast<std::int64_t>(p));
        }
        if (b == 0)
            continue;
        // The reference quotient in units is a × 10000 / b, truncated, then moved one step away
        // from zero when twice the remainder exceeds |b|, or equals it with an odd quotient. For
        // 0,0003 / 2, a = 3, b = 20000, q = 1 and r = 10000; the tie with odd q gives 2.
        const __int128 num = static_cast<__int128>(a) * 10000;
        __int128 q = num / b, r = num % b;
        const __int128 twice = (r < 0 ? -r : r) * 2, den = b < 0 ? -static_cast<__int128>(b) : b;
        if (twice > den || (twice == den && (q & 1)))
            q += ((num < 0) != (b < 0)) ? -1 : 1;
        if (q > lim || q < -lim) {
            EXPECT_THROW(divRound(Decimal::fromUnits(a), Decimal::fromUnits(b)), MoneyError);
        } else {
            EXPECT_EQ(divRound(Decimal::fromUnits(a), Decimal::fromUnits(b)).units(), static_cast<std::int64_t>(q))
                << a << " / " << b;
        }
    }
}
#endif
