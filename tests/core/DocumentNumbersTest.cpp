/*
 * nextDocumentNumber is checked against the stored counter (number, year, month), the restart
 * rule, today's year and month, and the numbers already taken. As the cases show, the counter
 * counts only when it is not from an earlier period, and the result is one more than the larger of
 * it and the highest taken number. Numbers are also written and parsed in the yearly and invoice
 * patterns, and proposed file names are cleaned.
 */
#include "core/DocumentNumbers.h"
#include "core/SafeNames.h"

#include <gtest/gtest.h>

TEST(DocumentNumbers, NextNumberFromCounterTakenNumbersAndRestart)
{
    using R = NumberRestart;
    struct Case {
        const char* what;
        CounterValues counter;
        R restart;
        int year, month;
        std::vector<qint64> taken;
        qint64 next;
    };
    // A counter from a later period than today carries on: monthly {7,2026,2} in 2026-03 restarts
    // at 1, but {7,2027,1} goes on at 8. Never ignores the period altogether: counter 41 with 40
    // taken gives 42.
    const Case cases[] = {
        {"no counter file", {}, R::Yearly, 2026, 0, {}, 1},
        {"last year's counter restarts", {17, 2025, 0}, R::Yearly, 2026, 0, {}, 1},
        {"this year's counter goes on", {12, 2025, 0}, R::Yearly, 2025, 0, {}, 13},
        {"clock set back: a later year's counter goes on", {5, 2027, 0}, R::Yearly, 2026, 0, {}, 6},
        {"counter lost, rows and folders remain", {}, R::Yearly, 2026, 0, {1, 3, 2}, 4},
        {"counter behind the register", {2, 2026, 0}, R::Yearly, 2026, 0, {7}, 8},
        {"invoice: same month goes on", {7, 2026, 3}, R::Monthly, 2026, 3, {}, 8},
        {"invoice: new month restarts", {7, 2026, 2}, R::Monthly, 2026, 3, {}, 1},
        {"invoice: new year restarts", {7, 2025, 12}, R::Monthly, 2026, 1, {}, 1},
        {"invoice: clock set back a year", {7, 2027, 1}, R::Monthly, 2026, 3, {}, 8},
        {"invoice: lost counter, taken F1 F2 F3", {}, R::Monthly, 2026, 3, {1, 2, 3}, 4},
        {"stock keys never restart", {41, 0, 0}, R::Never, 2026, 0, {40}, 42},
        {"stock keys above the table", {3, 0, 0}, R::Never, 2026, 0, {9}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextDocumentNumber(c.counter, c.restart, c.year, c.month, c.taken), c.next) << c.what;
}

TEST(DocumentNumbers, WrittenAndReadBack)
{
    EXPECT_EQ(yearlyNumber("Z", 1, 2026), "Z1-2026");
    EXPECT_EQ(yearlyNumber("TE", 13, 2025), "TE13-2025");
    EXPECT_EQ(yearlyNumber("", 8, 2025), "8-2025");
    // The C++ "\\" is one backslash, so the number reads FPV10\10\2026: the prefix and number,
    // then the month, then the year.
    EXPECT_EQ(invoiceNumber("FPV", 10, 10, 2026), "FPV10\\10\\2026");

    EXPECT_EQ(parseYearlyNumber("Z", "Z17-2025"), (ParsedNumber{17, 0, 2025}));
    EXPECT_EQ(parseYearlyNumber("", "8-2025"), (ParsedNumber{8, 0, 2025}));
    EXPECT_EQ(parseInvoiceNumber("F", "F1\\3\\2026"), (ParsedNumber{1, 3, 2026}));
    EXPECT_EQ(parseInvoiceNumber("FPV", "FPV12\\11\\2024"), (ParsedNumber{12, 11, 2024}));

    // Only a number of exactly its kind's pattern is taken (and so may become a path).
    const char* notYearly[] = {"Z0-2026", "Z01-2026", "Z1-26", "Z1-2026/..", "../Z1-2026", "W1-2026", "Z1-2026 ",
                               "z1-2026", "", "Z-2026", "ZZ1-2026"};
    for (const char* t : notYearly)
        EXPECT_FALSE(parseYearlyNumber("Z", QString::fromUtf8(t))) << t;
    EXPECT_FALSE(parseYearlyNumber("", "TE1-2025"));
    // 18 digits still fit qint64, whose largest value is about 9.22·10^18, while 19 digits are
    // refused. The year only has to be four digits, so 0999 reads as 999.
    EXPECT_FALSE(parseYearlyNumber("Z", "Z1234567890123456789-2026"));  // 19 digits
    EXPECT_EQ(parseYearlyNumber("Z", "Z123456789012345678-0999"), (ParsedNumber{123456789012345678, 0, 999}));
    EXPECT_EQ(parseInvoiceNumber("F", "F7\\12\\2026"), (ParsedNumber{7, 12, 2026}));
    // The month must be 1 to 12 with no leading zero, the separators must be backslashes, and the
    // prefix must be exactly the one given, so FV is not F.
    const char* notInvoice[] = {"FV1\\3\\2026", "F1\\13\\2026", "F1\\0\\2026", "F1/3/2026", "F1\\3\\26",
                                "F1\\03\\2026", "F01\\3\\2026", "F1\\3\\20266", "F1\\3\\2026 ", "F1\\3-2026",
                                "F1\\100\\2026", "F1234567890123456789\\3\\2026", "F1\\3\\", "F"};
    for (const char* t : notInvoice)
        EXPECT_FALSE(parseInvoiceNumber("F", QString::fromUtf8(t))) << t;
}

TEST(SafeNames, ProposedFileNamesAreCleaned)
{
    EXPECT_EQ(cleanProposedFileName("Faktura FIRMA A/S"), "Faktura FIRMA A_S");
    EXPECT_EQ(cleanProposedFileName("Rozpiska A\\B:C*D?E\"F<G>H|I"), "Rozpiska A_B_C_D_E_F_G_H_I");
    EXPECT_EQ(cleanProposedFileName(QStringLiteral("Żółw\tŁąka")), QStringLiteral("Żółw_Łąka"));
}
