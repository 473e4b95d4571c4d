// The payment term of an invoice: a number of days after the issue date, or the due date.
//
// Contract:
// - dueDateFor(issue, days) = issue + days (days 0..kMaxPaymentTermDays).
// - checkPaymentTerm(issue, due): a due date on or after the issue date gives its term in
//   whole days and no swap; a due date before it gives the message kPaymentTermMessage and the
//   two dates exchanged (the issue date takes the due date and the other way round), with the
//   term between the exchanged dates.
// - parsePaymentTerm reads the term field: 1 to 4 digits; "" reads as 0; anything else nullopt.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

inline constexpr int kMaxPaymentTermDigits = 4;
inline const QString kPaymentTermMessage =
    QStringLiteral("Termin płatności nie może być wcześniejszy niż data wystawienia dokumentu");

QDate dueDateFor(const QDate& issue, int days);

struct PaymentTermCheck {
    QDate issue;
    QDate due;
    int days = 0;
    bool swapped = false;  // the due date was before the issue date: show kPaymentTermMessage
};
PaymentTermCheck checkPaymentTerm(const QDate& issue, const QDate& due);

std::optional<int> parsePaymentTerm(const QString& text);
