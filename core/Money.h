// Money, quantities and VAT: exact decimal arithmetic and the texts the program stores and shows.
//
// Contract:
// - Decimal is a signed 64-bit count of 1/10000 (four decimals). Nothing here uses binary
//   floating point: 0,1 + 0,2 is exactly 0,3. Every result that does not fit in 64 bits throws
//   MoneyError; so does a division by zero.
// - Texts use the decimal comma and no thousands separator.
//   parseDecimal reads "12", "12,5", ",5", "12,", "-3,25" (blanks around are ignored); more than
//   four decimals round to 1/10000, halves to even. Anything else ("", ",", "1,2,3", "1.5",
//   "1e3", letters, a number too big) is not a number and gives nullopt: for an edit box this
//   is "not valid yet". readDecimal is the same but throws MoneyError with a Polish text.
// - formatMoney writes the pattern "0.00": at least one integer digit, exactly two decimals,
//   rounded half away from zero on the exact value (0,575 -> "0,58", -0,005 -> "-0,01";
//   a value that rounds to zero is "0,00"). formatQuantity writes the shortest form
//   ("2,5", "12", "0,333", "-1,25"). formatTotal is the status-bar total, "1234,50zł".
// - formatPrice writes a unit price whole: two decimals at least, up to four when the price has
//   them, nothing rounded ("12,50", "0,0125", "33,3333", "1,125", "-0,50"). A price of two
//   places or fewer reads as formatMoney writes it.
// - tooLargeNumber(text): the text is written as a number (an optional "-", digits, at most one
//   comma) whose value does not fit; such a text is not a number for parseDecimal, but it is
//   not "not valid yet" either: it says kTooLargeMessage, the arithmetic's own word for it.
// - A VAT rate is the whole number v from 0 to 100 and means v %. parseVatPercent accepts
//   digits only, blanks around ignored ("05" is 5, "100" is 100); anything else is nullopt,
//   readVatPercent throws.
//   vatAmount(net, v) = net * v / 100 truncated towards zero to 1/10000; grossAmount = net +
//   vatAmount; v == 0 gives gross == net. Functions taking v throw MoneyError outside 0..100.
#pragma once
#include "core/Errors.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Refused numbers and arithmetic results out of range. The text is Polish, for the error box.
class MoneyError : public AppError {
public:
    using AppError::AppError;
};

class Decimal {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(std::int64_t units) { return Decimal(units); }
    // A whole number; throws MoneyError when it does not fit.
    static Decimal fromInt(std::int64_t whole);

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }

    // Checked: each throws MoneyError on overflow.
    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }

    friend constexpr bool operator==(Decimal, Decimal) = default;
    friend constexpr auto operator<=>(Decimal, Decimal) = default;

private:
    constexpr explicit Decimal(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// a * b truncated towards zero to 1/10000 (a quantity times a unit price).
Decimal mulTrunc(Decimal a, Decimal b);
// a / b to 1/10000, an exact half to the even neighbour (a net unit price from a net value).
Decimal divRound(Decimal a, Decimal b);
// The value rounded to whole hundredths, half away from zero (what formatMoney shows).
Decimal roundToCents(Decimal a);

std::optional<Decimal> parseDecimal(QStringView text);
Decimal readDecimal(const QString& text);
QString formatMoney(Decimal value);
QString formatQuantity(Decimal value);
QString formatTotal(Decimal value);
QString formatPrice(Decimal value);
bool tooLargeNumber(QStringView text);

std::optional<int> parseVatPercent(QStringView text);
int readVatPercent(const QString& text);
Decimal vatAmount(Decimal net, int vatPercent);
Decimal grossAmount(Decimal net, int vatPercent);
// The inverse for a gross amount: gross * 100 / (100 + v), halves to even.
Decimal netFromGross(Decimal gross, int vatPercent);

// The text form the windows call: net money text and VAT rate text in, gross money text out
// ("10,01", "23" -> "12,31"). Throws MoneyError for a net that is not a number or a rate
// outside 0..100.
QString grossFromNet(const QString& netText, const QString& vatText);

// Messages the number fields and callers show.
inline const QString kTooLargeMessage = QStringLiteral("Kwota lub ilość jest zbyt duża.");
inline const QString kBadAmountMessage = QStringLiteral("Nieprawidłowy format wpisanej kwoty.");
inline const QString kBadVatMessage = QStringLiteral("Stawka VAT musi być liczbą całkowitą od 0 do 100.");
