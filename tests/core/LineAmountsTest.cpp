/*
 * Covers the money rules of a document line. lineFromNet and lineFromGross give net, VAT, gross
 * and unit net in whole grosze for VAT rates 0 to 100. On the net side the net is quantity times
 * price rounded, the VAT is the rate of the exact net, and the gross is their sum; on the gross
 * side the gross is rounded, the net comes from it, and the VAT is the difference. RateTotals and
 * DocumentTotals add stored line texts per rate and refuse lines that do not read. The other tests
 * fix payment-term dates, the amount in Polish words and the one message for a bad VAT rate.
 */
#include "core/AmountInWords.h"
#include "core/LineAmounts.h"
#include "core/PaymentTerm.h"

#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <vector>

namespace {
// d reads Polish text with a decimal comma; s turns a QString into std::string so gtest prints it.
Decimal d(const char* text) { return readDecimal(QString::fromUtf8(text)); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

TEST(LineAmounts, FromNetAndFromGrossEachLineRoundedOnItsOwn)
{
    struct Case {
        bool fromGross;
        const char* a;  // quantity (net side) or gross (gross side)
        const char* b;  // unit net price (net side) or quantity (gross side)
        int rate;
        const char *net, *vat, *gross, *unit;
    };
    // On the net side a half grosz rounds up: 4,3 × 0,35 = 1,505 gives 1,51. VAT comes from the
    // exact net, so 1,4 × 1,01 = 1,414 gives net 1,41 but VAT 0,33 (0,32522), where 23% of 1,41
    // would give 0,32. On the gross side 100,00 at 8% gives net 92,59 (92,5926) and VAT 7,41. The
    // unit net is the net over the quantity, 81,30 / 3 = 27,10, and 0,00 for a quantity of zero.
    const Case cases[] = {
        {false, "2,5", "10,00", 23, "25,00", "5,75", "30,75", "10,00"},
        {false, "1,25", "0,99", 23, "1,24", "0,28", "1,52", "0,99"},
        {false, "3", "33,33", 23, "99,99", "23,00", "122,99", "33,33"},
        {false, "1", "10,00", 100, "10,00", "10,00", "20,00", "10,00"},
        {false, "1", "100,00", 5, "100,00", "5,00", "105,00", "100,00"},
        {false, "1", "100,00", 0, "100,00", "0,00", "100,00", "100,00"},
        // The shown net + the shown VAT is the gross (the exact gross would round a grosz lower).
        {false, "1,5", "198,45", 23, "297,68", "68,47", "366,15", "198,45"},
        {false, "4,3", "0,35", 23, "1,51", "0,35", "1,86", "0,35"},
        {false, "1,4", "1,01", 23, "1,41", "0,33", "1,74", "1,01"},
        {true, "100,00", "1", 8, "92,59", "7,41", "100,00", "92,59"},
        {true, "100,00", "3", 23, "81,30", "18,70", "100,00", "27,10"},
        {true, "100,00", "0", 23, "81,30", "18,70", "100,00", "0,00"},
        {true, "123,00", "2", 23, "100,00", "23,00", "123,00", "50,00"},
        // The gross typed with more decimals is the gross shown (and stored).
        {true, "100,005", "1", 8, "92,60", "7,41", "100,01", "92,60"},
    };
    for (const Case& c : cases) {
        const LineAmounts a = c.fromGross ? lineFromGross(d(c.a), c.rate, d(c.b)) : lineFromNet(d(c.a), d(c.b), c.rate);
        const std::string what = std::string(c.a) + " / " + c.b + " @" + std::to_string(c.rate);
        EXPECT_EQ(s(formatMoney(a.net)), c.net) << what;
        EXPECT_EQ(s(formatMoney(a.vat)), c.vat) << what;
        EXPECT_EQ(s(formatMoney(a.gross)), c.gross) << what;
        EXPECT_EQ(s(formatMoney(a.unitNet)), c.unit) << what;
    }
    // A rate above 100 or below 0 throws MoneyError on both sides.
    EXPECT_THROW(lineFromNet(d("1"), d("1"), 101), MoneyError);
    EXPECT_THROW(lineFromGross(d("1"), -1, d("1")), MoneyError);
}

// Every line of a table of half and quarter quantities, prices with odd grosze and every rate
// 0..100, from both sides: each amount is whole grosze, the net side's VAT is the VAT of the
// exact net, and net + VAT == gross per line, per rate and in total, on the stored texts.
TEST(LineAmounts, EveryLineEveryRateAndEveryTotalAddsUpToTheGrosz)
{
    const char* const quantities[] = {"0,25", "0,5", "0,75", "1", "1,25", "1,5", "2,75", "4,3", "10,5", "3"};
    const char* const prices[] = {"0,01", "0,35", "0,99", "1,01", "12,07", "33,33", "198,45", "999,99", "7,13"};
    const char* const grosses[] = {"0,01", "1,85", "19,99", "100,00", "123,45", "366,15", "7725,13"};
    // A value is whole grosze when its units divide by 100, so one unit is a hundredth of a grosz.
    auto grosze = [](Decimal v) { return v.units() % 100 == 0; };
    for (const bool fromGross : {false, true}) {
        RateTotals totals;
        int lines = 0;
        for (int rate = 0; rate <= 100; ++rate) {
            for (const char* q : quantities) {
                // On the gross side this list holds grosses and q is the quantity; on the net side
                // it holds unit prices.
                const auto& others = fromGross ? std::vector<const char*>(std::begin(grosses), std::end(grosses))
                                               : std::vector<const char*>(std::begin(prices), std::end(prices));
                for (const char* other : others) {
                    const LineAmounts a =
                        fromGross ? lineFromGross(d(other), rate, d(q)) : lineFromNet(d(q), d(other), rate);
                    const std::string what =
                        std::string(fromGross ? "gross " : "net ") + q + " / " + other + " @" + std::to_string(rate);
                    ASSERT_TRUE(grosze(a.net) && grosze(a.vat) && grosze(a.gross)) << what;
                    ASSERT_EQ(a.net + a.vat, a.gross) << what;
                    if (fromGross) {
                        ASSERT_EQ(a.gross, roundToCents(d(other))) << what;
                        ASSERT_EQ(a.net, roundToCents(netFromGross(d(other), rate))) << what;
                    } else {
                        // mulTrunc gives the exact net before rounding to grosze; the VAT is
                        // checked against this value, not against the rounded net.
                        const Decimal exact = mulTrunc(d(q), d(other));
                        ASSERT_EQ(a.net, roundToCents(exact)) << what;
                        ASSERT_EQ(a.vat, roundToCents(vatAmount(exact, rate))) << what;
                    }
                    // As stored and read back.
                    totals.addLineTexts(QString::number(rate), formatMoney(a.net), formatMoney(a.vat), formatMoney(a.gross));
                    ++lines;
                }
            }
        }
        // 101 rates × 10 quantities make 9090 lines on the net side and 7070 on the gross side.
        EXPECT_GT(lines, 5000);
        // Per rate, and below in total, the sums still add up after formatting and reading back.
        for (int rate = 0; rate <= 100; ++rate) {
            const RateSum& r = totals.at(rate);
            EXPECT_EQ(readDecimal(formatMoney(r.net)) + readDecimal(formatMoney(r.vat)), readDecimal(formatMoney(r.gross)))
                << rate;
        }
        const RateSum t = totals.total();
        EXPECT_EQ(readDecimal(formatMoney(t.net)) + readDecimal(formatMoney(t.vat)), readDecimal(formatMoney(t.gross)));
    }
}

TEST(RateTotals, ExactSumsPerRateOverZeroToHundred)
{
    // At 23% the net is 100,00 + 50,00 = 150,00 and the VAT is 23,00 + 11,50 = 34,50. With the 8%
    // line the totals are 160,00, 35,30 and 195,30, and the 0% and 100% lines then add 25,00 net
    // and 5,00 VAT.
    RateTotals t;
    t.addLineTexts("23", "100,00", "23,00", "123,00");
    t.addLineTexts("23", "50,00", "11,50", "61,50");
    t.addLineTexts("8", "10,00", "0,80", "10,80");
    EXPECT_EQ(s(formatMoney(t.total().net)), "160,00");
    EXPECT_EQ(s(formatMoney(t.total().vat)), "35,30");
    EXPECT_EQ(s(formatMoney(t.total().gross)), "195,30");
    EXPECT_EQ(s(formatMoney(t.at(23).net)), "150,00");
    EXPECT_EQ(s(formatMoney(t.at(23).vat)), "34,50");
    EXPECT_EQ(s(formatMoney(t.at(23).gross)), "184,50");
    EXPECT_EQ(s(formatMoney(t.at(8).gross)), "10,80");
    t.addLineTexts("0", "20,00", "0,00", "20,00");
    t.addLineTexts("100", "5,00", "5,00", "10,00");
    EXPECT_EQ(s(formatMoney(t.total().net)), "185,00");
    EXPECT_EQ(s(formatMoney(t.total().vat)), "40,30");
    EXPECT_EQ(s(formatMoney(t.total().gross)), "225,30");
    // rows() gives one row per rate with a nonzero net sum, in rising rate order.
    const auto rows = t.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].rate, 0);
    EXPECT_EQ(rows[1].rate, 8);
    EXPECT_EQ(rows[2].rate, 23);
    EXPECT_EQ(rows[3].rate, 100);
}

TEST(RateTotals, AStoredLineThatDoesNotReadIsRefusedAndAddsNothing)
{
    // Each line fails on one field: a rate of 101, -1, empty, "2x" or 999999999, or an amount of
    // ",", "1,2,3" or "abc".
    const char* const bad[][4] = {
        {"101", "1,00", "0,00", "1,00"}, {"-1", "1,00", "0,00", "1,00"}, {"", "1,00", "0,00", "1,00"},
        {"2x", "1,00", "0,00", "1,00"},  {"23", ",", "0,00", "1,00"},    {"23", "1,00", "1,2,3", "1,00"},
        {"23", "1,00", "0,23", "abc"},   {"999999999", "1", "1", "1"},
    };
    RateTotals t;
    t.addLineTexts("23", "1,00", "0,23", "1,23");
    for (const auto& b : bad) {
        EXPECT_THROW(t.addLineTexts(b[0], b[1], b[2], b[3]), MoneyError) << b[0] << " " << b[1];
    }
    // After all the refused lines, only the first good line is in the sums.
    EXPECT_EQ(s(formatMoney(t.total().gross)), "1,23");
    // A net sum of zero gives no summary row.
    RateTotals z;
    z.addLineTexts("8", "0,00", "0,00", "0,00");
    EXPECT_TRUE(z.rows().empty());
}

TEST(DocumentTotals, TheFirstLineThatDoesNotReadIsNamedAndAddsNothing)
{
    DocumentTotals t;
    t.addLine("DOBRA", "23", "10,00", "2,30", "12,30");
    EXPECT_TRUE(t.complete());
    t.addLine("ZLA <b>", "150", "1,00", "1,50", "2,50");
    t.addLine("TEŻ ZLA", "23", "abc", "0,00", "0,00");
    t.addLine("DRUGA", "8", "10,00", "0,80", "10,80");
    EXPECT_FALSE(t.complete());
    // Good lines keep counting after a bad one: 12,30 + 10,80 = 23,10.
    EXPECT_EQ(s(formatMoney(t.sums().total().gross)), "23,10");
    // The messages name only the first refused line, quoted as typed between „ and ”, and add the
    // reason RateTotals gives for the same rate 150; the second bad line changes nothing.
    QString reason;
    try {
        RateTotals().addLineTexts("150", "1", "1", "1");
    } catch (const MoneyError& e) {
        reason = e.message();
    }
    EXPECT_EQ(t.notCountedMessage("wyceny"), "Pozycja „ZLA <b>” nie została wliczona do sum wyceny. " + reason);
    EXPECT_EQ(t.refusal("Wyceny nie można wysłać"),
              "Wyceny nie można wysłać: pozycja „ZLA <b>” nie została wliczona do sum. " + reason +
                  " Popraw lub usuń tę pozycję.");
}

TEST(PaymentTerm, DueDateTermAndTheSwap)
{
    const QDate march1(2026, 3, 1);
    // The due date is the issue date plus the term in days: 1 March plus 14 is 15 March.
    EXPECT_EQ(dueDateFor(march1, 14), QDate(2026, 3, 15));
    PaymentTermCheck c = checkPaymentTerm(march1, QDate(2026, 3, 10));
    EXPECT_FALSE(c.swapped);
    EXPECT_EQ(c.days, 9);
    c = checkPaymentTerm(march1, march1);
    EXPECT_FALSE(c.swapped);
    EXPECT_EQ(c.days, 0);
    // A due date before the issue date is taken as the two swapped: 10 and 3 March become issue 3,
    // due 10, a term of 7 days.
    c = checkPaymentTerm(QDate(2026, 3, 10), QDate(2026, 3, 3));
    EXPECT_TRUE(c.swapped);
    EXPECT_EQ(c.issue, QDate(2026, 3, 3));
    EXPECT_EQ(c.due, QDate(2026, 3, 10));
    EXPECT_EQ(c.days, 7);
    // An empty term reads as 0 days; 9999 is the largest term taken, and 10000 or a term with
    // letters gives no value.
    EXPECT_EQ(parsePaymentTerm(""), 0);
    EXPECT_EQ(parsePaymentTerm("9999"), 9999);
    EXPECT_EQ(parsePaymentTerm("10000"), std::nullopt);
    EXPECT_EQ(parsePaymentTerm("1a"), std::nullopt);
}

TEST(AmountInWords, PolishWordsForEveryGroup)
{
    // The word forms follow Polish grammar: złoty alone for one, złote for endings 2 to 4 except
    // 12 to 14, złotych otherwise. So 1001 ends "jeden złotych" and 22 ends "dwa złote", and the
    // same holds for groszy, tysięcy, milionów and miliardów. The amount is taken to whole grosze
    // first, so 1,999 is two złote.
    const char* const cases[][2] = {
        {"0,00", "zero złotych zero groszy"},
        {"0,50", "zero złotych pięćdziesiąt groszy"},
        {"12,00", "dwanaście złotych zero groszy"},
        {"1,01", "jeden złoty jeden grosz"},
        {"2,02", "dwa złote dwa grosze"},
        {"5,05", "pięć złotych pięć groszy"},
        {"12,34", "dwanaście złotych trzydzieści cztery grosze"},
        {"22,22", "dwadzieścia dwa złote dwadzieścia dwa grosze"},
        {"112,00", "sto dwanaście złotych zero groszy"},
        {"122,22", "sto dwadzieścia dwa złote dwadzieścia dwa grosze"},
        {"195,30", "sto dziewięćdziesiąt pięć złotych trzydzieści groszy"},
        {"1001,00", "jeden tysiąc jeden złotych zero groszy"},
        {"1022,00", "jeden tysiąc dwadzieścia dwa złote zero groszy"},
        {"1234,50", "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt groszy"},
        {"2000,00", "dwa tysiące złotych zero groszy"},
        {"5000,00", "pięć tysięcy złotych zero groszy"},
        {"12000,00", "dwanaście tysięcy złotych zero groszy"},
        {"21000,00", "dwadzieścia jeden tysięcy złotych zero groszy"},
        {"22000,00", "dwadzieścia dwa tysiące złotych zero groszy"},
        {"999999,99",
         "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć złotych "
         "dziewięćdziesiąt dziewięć groszy"},
        {"1,999", "dwa złote zero groszy"},
        {"0,125", "zero złotych dwanaście groszy"},
        {"1000000,00", "jeden milion złotych zero groszy"},
        {"1234567,89",
         "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt siedem złotych "
         "osiemdziesiąt dziewięć groszy"},
        {"2000001,00", "dwa miliony jeden złotych zero groszy"},
        {"5000000,00", "pięć milionów złotych zero groszy"},
        {"1000000000,00", "jeden miliard złotych zero groszy"},
        {"999999999999,99",
         "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć milionów "
         "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć złotych "
         "dziewięćdziesiąt dziewięć groszy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(amountInWords(d(c[0]))), c[1]) << c[0];
    // The largest amount is 999 999 999 999,99; one thousand milliards, anything that rounds past
    // the largest amount, and negative amounts throw.
    EXPECT_THROW(amountInWords(d("1000000000000,00")), MoneyError);
    EXPECT_THROW(amountInWords(d("999999999999,996")), MoneyError);
    EXPECT_THROW(amountInWords(d("-1,00")), MoneyError);
}

// A VAT rate that is not one is told in the same words wherever it is met.
TEST(BadVatRate, OneWordingEverywhere)
{
    const std::string said = "Nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą całkowitą od 0 do 100.";
    // Every entry point that takes a rate gives exactly the same message for 150; i numbers the
    // cases from 1 in the failure output.
    const std::function<void()> cases[] = {
        [] { (void)readVatPercent(QStringLiteral("150")); },
        [] { RateTotals().addLineTexts(QStringLiteral("150"), QStringLiteral("1,00"), QStringLiteral("0,23"), QStringLiteral("1,23")); },
        [] { RateTotals().add(150, Decimal(), Decimal(), Decimal()); },
        [] { (void)vatAmount(Decimal(), 150); },
    };
    int i = 0;
    for (const auto& c : cases) {
        ++i;
        try {
            c();
            ADD_FAILURE() << "case " << i << " took 150";
        } catch (const MoneyError& e) {
            EXPECT_EQ(s(e.message()), said) << "case " << i;
        }
    }
}
