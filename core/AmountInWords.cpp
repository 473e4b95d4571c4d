/*
 * Spells a non-negative amount in Polish words. amountInWords() rounds the exact value to grosze
 * and splits it into złote and grosze. numberWords() cuts each part into three-digit groups, which
 * hundreds() reads, and form() picks the noun for each group and for the currency. Every word goes
 * into one QStringList, which is joined with single spaces.
 */
#include "core/AmountInWords.h"

#include <QStringList>
#include <cstdint>

namespace {

const char* const kUnits[] = {"", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem",
                              "dziewięć", "dziesięć", "jedenaście", "dwanaście", "trzynaście", "czternaście",
                              "piętnaście", "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
const char* const kTens[] = {"", "", "dwadzieścia", "trzydzieści", "czterdzieści", "pięćdziesiąt",
                             "sześćdziesiąt", "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
const char* const kHundreds[] = {"", "sto", "dwieście", "trzysta", "czterysta", "pięćset", "sześćset",
                                 "siedemset", "osiemset", "dziewięćset"};

// The words of 0..999 (none for 0).
void hundreds(int n, QStringList& out)
{
    // For 342: h 3 gives "trzysta", t 4 gives "czterdzieści" and v 42 gives "dwa"; for 215 the
    // tens are skipped and v 15 takes "piętnaście" straight from the first table.
    const int h = n / 100, t = (n / 10) % 10, u = n % 10;
    if (h)
        out << QString::fromUtf8(kHundreds[h]);
    if (t >= 2)
        out << QString::fromUtf8(kTens[t]);
    const int v = 10 * t + u;
    if (v >= 1 && v <= 19)
        out << QString::fromUtf8(kUnits[v]);
    else if (v >= 20 && u != 0)
        out << QString::fromUtf8(kUnits[u]);
}

// The form of a counted noun: one, few (2-4, not 12-14), many.
QString form(std::int64_t n, const char* one, const char* few, const char* many)
{
    // Only exactly 1 takes the singular: 21 and 101 end in 1 but fall through to "many", while 22
    // gives "few" and 12 gives "many".
    if (n == 1)
        return QString::fromUtf8(one);
    const int lastTwo = static_cast<int>(n % 100), last = static_cast<int>(n % 10);
    if (lastTwo >= 12 && lastTwo <= 14)
        return QString::fromUtf8(many);
    if (last >= 2 && last <= 4)
        return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

void numberWords(std::int64_t n, QStringList& out)
{
    struct Group {
        std::int64_t size;
        const char *one, *few, *many;
    };
    static const Group groups[] = {{1000000000, "miliard", "miliardy", "miliardów"},
                                   {1000000, "milion", "miliony", "milionów"},
                                   {1000, "tysiąc", "tysiące", "tysięcy"}};
    for (const Group& g : groups) {
        // Each group is three digits: for 1 234 the thousand group is 1 ("jeden tysiąc") and 234
        // follows as the last group; an empty group adds neither words nor its noun.
        const std::int64_t k = (n / g.size) % 1000;
        if (k == 0)
            continue;
        hundreds(static_cast<int>(k), out);
        out << form(k, g.one, g.few, g.many);
    }
    hundreds(static_cast<int>(n % 1000), out);
}

}  // namespace

QString amountInWords(Decimal amount)
{
    static const std::int64_t kMaxCents = 99999999999999;  // 999 999 999 999,99
    if (amount.isNegative())
        throw MoneyError(kAmountInWordsRangeMessage);
    // Hundredths, halves to even, from the exact value.
    const std::int64_t units = amount.units();
    std::int64_t cents = units / 100;
    const std::int64_t rest = units % 100;
    if (rest > 50 || (rest == 50 && cents % 2 != 0))
        ++cents;
    if (cents > kMaxCents)
        throw MoneyError(kAmountInWordsRangeMessage);
    const std::int64_t zl = cents / 100;
    const std::int64_t gr = cents % 100;

    QStringList words;
    if (zl == 0) {
        words << QStringLiteral("zero złotych");
    } else {
        numberWords(zl, words);
        words << form(zl, "złoty", "złote", "złotych");
    }
    if (gr == 0) {
        words << QStringLiteral("zero groszy");
    } else {
        numberWords(gr, words);
        words << form(gr, "grosz", "grosze", "groszy");
    }
    return words.join(QLatin1Char(' '));
}
