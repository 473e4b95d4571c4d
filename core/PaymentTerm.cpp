/*
 * Converts payment terms between day counts and dates: a due date is the issue date plus days, two
 * dates are ordered before counting, and the term field's digits read as days.
 */
#include "core/PaymentTerm.h"

QDate dueDateFor(const QDate& issue, int days) { return issue.addDays(days); }

PaymentTermCheck checkPaymentTerm(const QDate& issue, const QDate& due)
{
    PaymentTermCheck c;
    c.issue = issue;
    c.due = due;
    if (issue > due) {
        c.swapped = true;
        std::swap(c.issue, c.due);
    }
    c.days = static_cast<int>(c.issue.daysTo(c.due));
    return c;
}

std::optional<int> parsePaymentTerm(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The length check bounds v at 9999, so the loop cannot overflow.
    if (text.size() > kMaxPaymentTermDigits)
        return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
