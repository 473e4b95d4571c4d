#include "core/DocumentNumbers.h"

#include <algorithm>

qint64 counterBase(const CounterValues& counter, NumberRestart restart, int year, int month)
{
    switch (restart) {
    case NumberRestart::Never:
        return std::max<qint64>(counter.no, 0);
    case NumberRestart::Yearly:
        return counter.year >= year ? std::max<qint64>(counter.no, 0) : 0;
    case NumberRestart::Monthly:
        if (counter.year > year || (counter.year == year && counter.month >= month))
            return std::max<qint64>(counter.no, 0);
        return 0;
    }
    return 0;
}

qint64 nextDocumentNumber(const CounterValues& counter, NumberRestart restart, int year, int month,
                          const std::vector<qint64>& taken)
{
    qint64 top = counterBase(counter, restart, year, month);
    for (qint64 n : taken)
        top = std::max(top, n);
    return top + 1;
}

CounterValues usedCounter(qint64 n, int year, int month)
{
    return CounterValues{n, year, month};
}

QString yearlyNumber(const QString& prefix, qint64 n, int year)
{
    return prefix + QString::number(n) + QLatin1Char('-') + QString::number(year);
}

namespace {
// Reads digits at `pos` ("0"-"9" only): at least one, at most `most`, no leading zero unless
// `zeroLead`; false when there are none or too many. The registers read every number of a
// table on each new document, so this is a plain scan, no pattern built per text.
bool readDigits(QStringView text, qsizetype& pos, int most, bool zeroLead, qint64& value)
{
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        if (pos - start == most)
            return false;
        if (pos == start && text[pos] == u'0' && !zeroLead)
            return false;
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return pos > start;
}

// prefix, n (1 to 18 digits, no leading zero), for a monthly number `separator` and the month
// (1 or 2 digits, no leading zero, 1..12) and "\", otherwise `separator`; then the four-digit
// year. Exactly that and nothing more.
std::optional<ParsedNumber> parseNumber(const QString& prefix, QStringView text, QChar separator, bool monthly)
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    qsizetype pos = prefix.size();
    ParsedNumber p;
    qint64 v = 0;
    if (!readDigits(text, pos, 18, false, p.n))
        return std::nullopt;
    if (monthly) {
        if (pos >= text.size() || text[pos] != separator)
            return std::nullopt;
        ++pos;
        if (!readDigits(text, pos, 2, false, v) || v < 1 || v > 12)
            return std::nullopt;
        p.month = int(v);
        separator = u'\\';
    }
    if (pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    if (!readDigits(text, pos, 4, true, v) || pos - yearStart != 4 || pos != text.size())
        return std::nullopt;
    p.year = int(v);
    return p;
}
}  // namespace

std::optional<ParsedNumber> parseYearlyNumber(const QString& prefix, const QString& text)
{
    return parseNumber(prefix, text, u'-', false);
}

QString invoiceNumber(const QString& prefix, qint64 n, int month, int year)
{
    return prefix + QString::number(n) + QLatin1Char('\\') + QString::number(month) + QLatin1Char('\\') +
           QString::number(year);
}

std::optional<ParsedNumber> parseInvoiceNumber(const QString& prefix, const QString& text)
{
    return parseNumber(prefix, text, u'\\', true);
}
