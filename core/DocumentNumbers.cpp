#include "core/DocumentNumbers.h"

#include <QRegularExpression>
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
std::optional<ParsedNumber> parseWith(const QString& pattern, const QString& text, bool monthly)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    ParsedNumber p;
    p.n = m.captured(1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (monthly) {
        p.month = m.captured(2).toInt();
        p.year = m.captured(3).toInt();
        if (p.month < 1 || p.month > 12)
            return std::nullopt;
    } else {
        p.year = m.captured(2).toInt();
    }
    return p;
}
}  // namespace

std::optional<ParsedNumber> parseYearlyNumber(const QString& prefix, const QString& text)
{
    return parseWith(QRegularExpression::escape(prefix) + QStringLiteral("([1-9][0-9]{0,17})-([0-9]{4})"), text, false);
}

QString invoiceNumber(const QString& prefix, qint64 n, int month, int year)
{
    return prefix + QString::number(n) + QLatin1Char('\\') + QString::number(month) + QLatin1Char('\\') +
           QString::number(year);
}

std::optional<ParsedNumber> parseInvoiceNumber(const QString& prefix, const QString& text)
{
    return parseWith(QRegularExpression::escape(prefix) +
                         QStringLiteral("([1-9][0-9]{0,17})\\\\([1-9][0-9]?)\\\\([0-9]{4})"),
                     text, true);
}
