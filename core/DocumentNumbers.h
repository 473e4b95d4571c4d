// Numbers of the program's documents: orders "Z1-2026", requests "W", offers "O", switchboards
// "TE", documentation "DE", protocols "1-2026" (no prefix), invoices "F1\3\2026" (restarting
// every month), stock keys (never restarting).
//
// A number is never issued twice and never blocks: the next one is above the counter file (as
// read after its restart rule) and above every number of the same kind and period already
// taken, wherever it was found (register rows, deleted ones included; invoice lines; folders).
#pragma once
#include <QString>
#include <optional>
#include <vector>

enum class NumberRestart { Never, Yearly, Monthly };

// A counter file's values; 0 stands for a value the file does not have.
struct CounterValues {
    qint64 no = 0;
    int year = 0;
    int month = 0;
    friend bool operator==(const CounterValues&, const CounterValues&) = default;
};

// The counter's own last number for the period (`year`, `month`): 0 when the counter belongs to
// an earlier period and so restarts; its number when it belongs to this period or to a later
// one (a clock set back never makes an issued number come round again). `month` is ignored
// unless `restart` is Monthly.
qint64 counterBase(const CounterValues& counter, NumberRestart restart, int year, int month);

// The first n above counterBase() and above every n in `taken` (the numbers of the same kind
// and period already in use).
qint64 nextDocumentNumber(const CounterValues& counter, NumberRestart restart, int year, int month,
                          const std::vector<qint64>& taken);

// What the counter file holds after number `n` of (`year`, `month`) was used.
CounterValues usedCounter(qint64 n, int year, int month);

struct ParsedNumber {
    qint64 n = 0;
    int month = 0;  // 0 for yearly numbers
    int year = 0;
    friend bool operator==(const ParsedNumber&, const ParsedNumber&) = default;
};

// prefix + n + "-" + yyyy: yearlyNumber("Z", 1, 2026) == "Z1-2026"; an empty prefix gives "1-2026".
QString yearlyNumber(const QString& prefix, qint64 n, int year);
// The parts of a number written as yearlyNumber() does, exactly (n >= 1 without leading zeros,
// a four-digit year); nullopt for any other text. Only a number that parses may become a path.
std::optional<ParsedNumber> parseYearlyNumber(const QString& prefix, const QString& text);

// prefix + n + "\" + month + "\" + yyyy: invoiceNumber("FV", 1, 3, 2026) == "FV1\3\2026".
QString invoiceNumber(const QString& prefix, qint64 n, int month, int year);
// The parts of an invoice number of exactly this prefix (so "F" does not take "FV1\3\2026").
std::optional<ParsedNumber> parseInvoiceNumber(const QString& prefix, const QString& text);
