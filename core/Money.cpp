/*
 * Implements exact Decimal arithmetic on 64-bit counts of 1/10000. Additions use Qt's
 * overflow-checked helpers. Each product or quotient goes through mulDiv, which forms the full
 * 128-bit product, divides it by long division and rounds in one of three modes. Parsing builds
 * scaled units digit by digit and rounds extra decimals half to even. The formatters split a
 * magnitude into whole and fractional parts. Range errors throw MoneyError with kTooLargeMessage,
 * and VAT rates are checked against 0..100 before any arithmetic.
 */
#include "core/Money.h"

#include "core/ValueMessages.h"

#include <QtNumeric>
#include <limits>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// One throw for every range error, so all of them show kTooLargeMessage.
[[noreturn]] void overflow()
{
    throw MoneyError(kTooLargeMessage);
}

enum class Rounding { TowardZero, HalfEven, HalfAwayFromZero };

// Unsigned arithmetic lets the most negative i64 give 2^63 instead of overflowing.
u64 magnitude(i64 v) { return v < 0 ? u64(0) - u64(v) : u64(v); }

// Full 128-bit product of two 64-bit magnitudes.
void mul128(u64 a, u64 b, u64& hi, u64& lo)
{
    // 32-bit halves make each partial product fit in 64 bits; mid collects the carries into bit 32
    // so none is lost.
    const u64 aLo = a & 0xffffffffu, aHi = a >> 32, bLo = b & 0xffffffffu, bHi = b >> 32;
    const u64 ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const u64 mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    lo = (ll & 0xffffffffu) | (mid << 32);
    hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

// a * b / d exactly, rounded as asked; MoneyError on d == 0 or a result out of range.
i64 mulDiv(i64 a, i64 b, i64 d, Rounding mode)
{
    if (d == 0)
        throw MoneyError(QStringLiteral("Dzielenie przez zero."));
    // The result's sign is worked out once; the division and rounding then run on magnitudes.
    const bool negative = (a < 0) != ((b < 0) != (d < 0));
    const u64 den = magnitude(d);
    u64 hi, lo;
    mul128(magnitude(a), magnitude(b), hi, lo);
    // A high word at or above den means the quotient is 2^64 or more.
    if (hi >= den)
        overflow();
    // Long division of (hi:lo) by den; the remainder stays below den.
    u64 q = 0, rem = hi;
    for (int i = 63; i >= 0; --i) {
        // A bit shifted out of 64 means rem exceeds den; the wrapping subtraction still leaves the
        // correct remainder.
        const bool carry = rem >> 63;
        rem = (rem << 1) | ((lo >> i) & 1u);
        if (carry || rem >= den) {
            rem -= den;
            q |= u64(1) << i;
        }
    }
    bool up = false;
    if (rem != 0 && mode != Rounding::TowardZero) {
        // 7 / 2 gives q 3, rem 1, rest 1, an exact half; q is odd, so HalfEven rounds up to 4. 5 /
        // 2 leaves q 2.
        const u64 rest = den - rem;  // rem > rest: above half; equal: exactly half
        up = rem > rest || (rem == rest && (mode == Rounding::HalfAwayFromZero || (q & 1u)));
    }
    if (up)
        ++q;
    if (q > u64(std::numeric_limits<i64>::max()))
        overflow();
    // The sign is applied after rounding, so rounding is symmetric about zero: -0,005 goes to
    // -0,01 like 0,005 to 0,01.
    return negative ? -i64(q) : i64(q);
}

void checkVat(int v)
{
    if (v < 0 || v > 100)
        throw MoneyError(badVatRateMessage(QString::number(v)));
}

}  // namespace

Decimal Decimal::fromInt(std::int64_t whole)
{
    i64 u;
    // 5 becomes 50000 units.
    if (qMulOverflow(whole, kScale, &u))
        overflow();
    return Decimal(u);
}

Decimal Decimal::operator-() const
{
    // The most negative count has no positive counterpart.
    if (units_ == std::numeric_limits<i64>::min())
        overflow();
    return Decimal(-units_);
}

Decimal& Decimal::operator+=(Decimal other)
{
    if (qAddOverflow(units_, other.units_, &units_))
        overflow();
    return *this;
}

Decimal& Decimal::operator-=(Decimal other)
{
    if (qSubOverflow(units_, other.units_, &units_))
        overflow();
    return *this;
}

Decimal mulTrunc(Decimal a, Decimal b)
{
    // 2,5 × 3,3333: 25000 × 33333 / 10000 = 83332.5, truncated to 8,3332.
    return Decimal::fromUnits(mulDiv(a.units(), b.units(), Decimal::kScale, Rounding::TowardZero));
}

Decimal divRound(Decimal a, Decimal b)
{
    // 10 / 3: 100000 × 10000 / 30000 = 33333.33, so 3,3333; a zero b throws in mulDiv.
    return Decimal::fromUnits(mulDiv(a.units(), Decimal::kScale, b.units(), Rounding::HalfEven));
}

Decimal roundToCents(Decimal a)
{
    i64 u;
    // 0,575 is 5750 units; 5750 / 100 = 57.5 rounds to 58, and 5800 units is 0,58.
    if (qMulOverflow(mulDiv(a.units(), 1, 100, Rounding::HalfAwayFromZero), i64(100), &u))
        overflow();
    return Decimal::fromUnits(u);
}

std::optional<Decimal> parseDecimal(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    // Only one leading minus is taken; a second fails the digit check.
    if (!text.isEmpty() && text.front() == u'-') {
        negative = true;
        text = text.mid(1);
    }
    // Magnitude in units of 1/10000, plus the first dropped decimal and whether any other
    // dropped decimal is not zero (for rounding halves to even).
    i64 units = 0;
    int digits = 0, decimals = 0, dropped = -1;
    bool droppedRest = false, comma = false;
    for (QChar c : text) {
        if (c == u',') {
            if (comma)
                return std::nullopt;
            comma = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int d = c.unicode() - u'0';
        ++digits;
        if (!comma) {
            // units holds the integer part so far, already scaled: shift it by one digit.
            if (qMulOverflow(units, i64(10), &units) || qAddOverflow(units, i64(d) * Decimal::kScale, &units))
                return std::nullopt;
            continue;
        }
        // Decimals are added at their place: "12,5" gives 120000 + 5 × 1000 = 125000.
        if (decimals < 4) {
            static constexpr i64 place[4] = {1000, 100, 10, 1};
            units += d * place[decimals];  // the integer part is a multiple of 10000: no carry
            ++decimals;
        } else if (dropped < 0) {
            dropped = d;
        } else if (d != 0) {
            droppedRest = true;
        }
    }
    // Refuses texts with no digit: "", "," and "-".
    if (digits == 0)
        return std::nullopt;
    // "0,00015" → 0,0002 (odd, up); "0,00025" → 0,0002 (even, stays); "0,000251" → 0,0003.
    if (dropped > 5 || (dropped == 5 && (droppedRest || (units & 1)))) {
        if (qAddOverflow(units, i64(1), &units))
            return std::nullopt;
    }
    return Decimal::fromUnits(negative ? -units : units);
}

Decimal readDecimal(const QString& text)
{
    if (auto v = parseDecimal(text))
        return *v;
    throw MoneyError(QStringLiteral("\"%1\" nie jest poprawną liczbą.").arg(text));
}

QString formatMoney(Decimal value)
{
    // roundToCents leaves a multiple of 100, so this division is exact.
    const i64 cents = roundToCents(value).units() / 100;
    const u64 m = magnitude(cents);
    const QString frac = QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100) + QLatin1Char(',') + frac;
}

QString formatQuantity(Decimal value)
{
    const u64 m = magnitude(value.units());
    QString out = value.isNegative() ? QStringLiteral("-") : QString();
    out += QString::number(m / u64(Decimal::kScale));
    // 2,5 is 25000 units: whole 2, fraction "5000" trimmed to "5", giving "2,5".
    u64 frac = m % u64(Decimal::kScale);
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        out += QLatin1Char(',') + f;
    }
    return out;
}

QString formatTotal(Decimal value) { return formatMoney(value) + QStringLiteral("zł"); }

QString formatPrice(Decimal value)
{
    const u64 m = magnitude(value.units());
    QString f = QStringLiteral("%1").arg(m % u64(Decimal::kScale), 4, 10, QLatin1Char('0'));
    // Trailing zeros go but two decimals stay: 12,5 gives "12,50", 0,0125 keeps "0125".
    while (f.size() > 2 && f.endsWith(QLatin1Char('0')))
        f.chop(1);
    return (value.isNegative() ? QStringLiteral("-") : QString()) + QString::number(m / u64(Decimal::kScale)) +
           QLatin1Char(',') + f;
}

bool tooLargeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'-'))
        text = text.mid(1);
    int digits = 0, commas = 0;
    for (QChar c : text) {
        if (c == u',')
            ++commas;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return false;
    }
    // The shape is what parseDecimal reads, so a failure here can only be overflow: twenty nines
    // is too large, "1,2,3" is not.
    return digits > 0 && commas <= 1 && !parseDecimal(text);
}

std::optional<int> parseVatPercent(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
        // Stopping past 100 keeps v small on long input; "0005" reads as 5.
        if (v > 100)
            return std::nullopt;
    }
    return v;
}

int readVatPercent(const QString& text)
{
    if (auto v = parseVatPercent(text))
        return *v;
    throw MoneyError(badVatRateMessage(text));
}

Decimal vatAmount(Decimal net, int vatPercent)
{
    checkVat(vatPercent);
    // 10,01 at 23: 100100 × 23 / 100 = 23023 units, 2,3023.
    return Decimal::fromUnits(mulDiv(net.units(), vatPercent, 100, Rounding::TowardZero));
}

Decimal grossAmount(Decimal net, int vatPercent) { return net + vatAmount(net, vatPercent); }

Decimal netFromGross(Decimal gross, int vatPercent)
{
    checkVat(vatPercent);
    // 12,30 at 23: 123000 × 100 / 123 = 100000 units, 10,00.
    return Decimal::fromUnits(mulDiv(gross.units(), 100, 100 + vatPercent, Rounding::HalfEven));
}

QString grossFromNet(const QString& netText, const QString& vatText)
{
    const Decimal net = readDecimal(netText);
    // The net is read first, so when both texts are bad the net's error is shown.
    return formatMoney(grossAmount(net, readVatPercent(vatText)));
}
