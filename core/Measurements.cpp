/*
 * Turns the measurement dialogs' texts into protocol numbers and back. parseMeasurement checks the
 * field's shape. The limit and resistance functions then recompute from exact Decimal units taken
 * from parseDecimal. Every shown result passes through measurementText, which rounds the double's
 * 17-digit decimal string digit by digit instead of with binary arithmetic.
 */
#include "core/Measurements.h"

#include "core/Money.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Rounds a decimal digit string (no sign, no point) with `intDigits` integer digits to two
// decimals, a half away from zero; returns the text with a comma.
QString roundDigits(QString digits, int intDigits, bool negative)
{
    // Pad so that there are at least two decimals and one integer digit.
    while (intDigits <= 0) {
        // Leading zeros make the decimal point fall inside the string; e.g. 0.0012 arrives as
        // digits "12000000000000000" with intDigits -2 and becomes "00012…" with intDigits 1.
        digits.prepend(QLatin1Char('0'));
        ++intDigits;
    }
    while (digits.size() < intDigits + 3)
        digits.append(QLatin1Char('0'));
    // Only the third decimal decides and the digits after it are ignored. For 0.575 the digits are
    // "57499999999999996" with intDigits 0, padded to "0574…" with intDigits 1, so the '4' keeps
    // "057" and the text is "0,57".
    const bool up = digits.at(intDigits + 2) >= QLatin1Char('5');
    QString kept = digits.left(intDigits + 2);
    if (up) {
        // Adds one to the last kept digit, turning each 9 met into 0 while the carry moves left.
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit: "9999" with intDigits 2 (99,99 rounded up) became
        // "0000", so a "1" is put in front and the text is "100,00".
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++intDigits;
        }
    }
    QString intPart = kept.left(intDigits);
    // Strips the zeros that padding put in front, keeping at least one integer digit.
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    const QString frac = kept.mid(intDigits, 2);
    // A negative value that rounds to zero, such as -0.001, shows "0,00" without a sign.
    const bool zero = intPart == QLatin1String("0") && frac == QLatin1String("00");
    return (negative && !zero ? QStringLiteral("-") : QString()) + intPart + QLatin1Char(',') + frac;
}

}  // namespace

QString measurementText(double value)
{
    // NaN and infinities would make no digit string, so they show as zero.
    if (!std::isfinite(value))
        return QStringLiteral("0,00");
    char buf[64];
    // One digit before the point and sixteen after, e.g. "5.7499999999999996e-01". The exponent
    // places the decimal point, so intDigits is exponent + 1: 0 for 0.575, 3 for 123.4, 1 for 0.
    std::snprintf(buf, sizeof buf, "%.16e", value);  // 17 significant digits
    QString s = QString::fromLatin1(buf);
    bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    const int e = s.indexOf(QLatin1Char('e'));
    const int exponent = s.mid(e + 1).toInt();
    QString mantissa = s.left(e);
    mantissa.remove(QLatin1Char('.'));
    return roundDigits(mantissa, exponent + 1, negative);
}

std::optional<double> parseMeasurement(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int commas = 0, digits = 0;
    // Only ASCII digits and commas pass, so a sign, a dot, an inner blank or another script's
    // digits make the text not a number.
    for (QChar c : t) {
        if (c == QLatin1Char(','))
            ++commas;
        else if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else
            return std::nullopt;
    }
    if (commas > 1 || digits == 0)
        return std::nullopt;
    QString dotted = t;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = dotted.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString printedLoopImpedance(const QString& stored)
{
    const std::optional<double> v = parseMeasurement(stored);
    // Only a text whose number is zero is blanked ("0", "0,00", ",0"). An empty or non-numeric
    // text is returned unchanged.
    return v && *v == 0.0 ? QString() : stored;
}

int tripFactorOf(const QString& type)
{
    // Exact, case-sensitive match: "b" or " B" give 0.
    if (type == QLatin1String("B"))
        return 5;
    if (type == QLatin1String("C"))
        return 10;
    return 0;
}

const QStringList& ratedCurrentItems()
{
    static const QStringList items = {QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("16"),
                                      QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("32"),
                                      QStringLiteral("40")};
    return items;
}

int ratedCurrentOf(const QString& text)
{
    // Only an exact item counts: "06" or " 6" give 0.
    return ratedCurrentItems().contains(text) ? text.toInt() : 0;
}

std::optional<QString> loopLimitText(const QString& iaText)
{
    // parseMeasurement refuses a sign, so the units below are never negative and a non-positive
    // value can only be zero.
    if (!parseMeasurement(iaText))
        return std::nullopt;
    const std::optional<Decimal> ia = parseDecimal(iaText.trimmed());
    if (!ia || ia->units() <= 0)
        return QStringLiteral("0,00");  // zero, or too large to hold (the limit is then 0)
    // Ia "3" gives 30000 units; 2300000 / 30000 * 10000 = 766666.67, rounded to 766667, which is
    // 76,6667 and shows "76,67".
    const double q = 2300000.0 / static_cast<double>(ia->units()) * 10000.0;
    const double za4 = std::nearbyint(q);  // default rounding mode: halves to even
    return measurementText(za4 / 10000.0);
}

std::optional<QString> correctedResistanceText(const QString& rsText, const QString& kgText)
{
    if (!parseMeasurement(rsText) || !parseMeasurement(kgText))
        return std::nullopt;
    const std::optional<Decimal> rs = parseDecimal(rsText.trimmed());
    const std::optional<Decimal> kg = parseDecimal(kgText.trimmed());
    if (!rs || !kg)
        return std::nullopt;
    // Rs "2,5" and kg "1,2" are 25000 and 12000 units; the product 300000000 / 10000 = 30000 is
    // 3,0000, shown "3,00". The integer division truncates towards zero.
    const __int128 product = static_cast<__int128>(rs->units()) * kg->units() / 10000;
    if (product > std::numeric_limits<std::int64_t>::max() || product < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return measurementText(static_cast<double>(static_cast<std::int64_t>(product)) / 10000.0);
}

double randomInRange(double a, double b, double r)
{
    // The order of a and b does not matter: r = 0.5 gives 3.5 for (2, 5) and for (5, 2).
    return a > b ? r * (a - b) + b : r * (b - a) + a;
}

QString joinInstruments(const QStringList& ticked)
{
    QStringList parts;
    // {"A", "", "B"} gives "A, B".
    for (const QString& t : ticked)
        if (!t.isEmpty())
            parts << t;
    return parts.join(QStringLiteral(", "));
}
