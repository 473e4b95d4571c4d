/*
 * Turns a line's quantity and price, or its gross, into stored grosz amounts, and sums stored
 * lines per VAT rate. RateTotals keeps one RateSum for each rate 0..100, and DocumentTotals feeds
 * it line texts while recording the first line it could not read.
 */
#include "core/LineAmounts.h"

#include "core/ValueMessages.h"

LineAmounts lineFromNet(Decimal quantity, Decimal unitNet, int vatPercent)
{
    // The VAT is taken from this unrounded net, not from the rounded a.net.
    const Decimal exactNet = mulTrunc(quantity, unitNet);
    LineAmounts a;
    a.unitNet = unitNet;
    a.net = roundToCents(exactNet);
    a.vat = roundToCents(vatAmount(exactNet, vatPercent));
    a.gross = a.net + a.vat;
    return a;
}

LineAmounts lineFromGross(Decimal gross, int vatPercent, Decimal quantity)
{
    LineAmounts a;
    a.gross = roundToCents(gross);
    const Decimal exactNet = netFromGross(a.gross, vatPercent);
    a.net = roundToCents(exactNet);
    // Taking the VAT as the difference keeps net + VAT equal to the rounded gross even when
    // rounding the net moves it.
    a.vat = a.gross - a.net;
    a.unitNet = quantity.isZero() ? Decimal() : divRound(exactNet, quantity);
    return a;
}

std::array<RateSum, RateTotals::kMaxRate + 1> RateTotals::init()
{
    std::array<RateSum, kMaxRate + 1> s{};
    for (int r = 0; r <= kMaxRate; ++r)
        s[static_cast<size_t>(r)].rate = r;
    return s;
}

void RateTotals::clear() { sums_ = init(); }

void RateTotals::add(int rate, Decimal net, Decimal vat, Decimal gross)
{
    if (rate < 0 || rate > kMaxRate)
        throw MoneyError(badVatRateMessage(QString::number(rate)));
    RateSum& s = sums_[static_cast<size_t>(rate)];
    // The three sums are formed on a copy and stored in one assignment, so an addition that throws
    // leaves the rate's sums unchanged.
    RateSum next = s;
    next.net += net;
    next.vat += vat;
    next.gross += gross;
    s = next;  // all three or none
}

void RateTotals::addLineTexts(const QString& rate, const QString& net, const QString& vat, const QString& gross)
{
    const auto r = parseVatPercent(rate);
    if (!r)
        throw MoneyError(badVatRateMessage(rate));
    auto amount = [](const QString& text) {
        const auto d = parseDecimal(text);
        if (!d)
            throw MoneyError(QStringLiteral("Nieprawidłowa kwota: „%1”.").arg(text));
        return *d;
    };
    // All three amounts are parsed before add(), so a line with any bad amount adds nothing at
    // all.
    const Decimal n = amount(net), v = amount(vat), g = amount(gross);
    add(*r, n, v, g);
}

RateSum RateTotals::total() const
{
    RateSum t;
    // Rate -1 marks the total as belonging to no single rate.
    t.rate = -1;
    for (const RateSum& s : sums_) {
        t.net += s.net;
        t.vat += s.vat;
        t.gross += s.gross;
    }
    return t;
}

std::vector<RateSum> RateTotals::rows() const
{
    std::vector<RateSum> out;
    for (const RateSum& s : sums_)
        if (s.net > Decimal())
            out.push_back(s);
    return out;
}

void DocumentTotals::addLine(const QString& name, const QString& rate, const QString& net, const QString& vat,
                             const QString& gross)
{
    try {
        sums_.addLineTexts(rate, net, vat, gross);
    } catch (const MoneyError& e) {
        // Only the first failing line is recorded. A null name is stored as an empty, non-null
        // string so that complete() still turns false.
        if (complete()) {
            faultLine_ = name.isNull() ? QStringLiteral("") : name;
            faultReason_ = e.message();
        }
    }
}

QString DocumentTotals::notCountedMessage(const QString& ofDocument) const
{
    return QStringLiteral("Pozycja „%1” nie została wliczona do sum %2. %3").arg(faultLine_, ofDocument, faultReason_);
}

QString DocumentTotals::refusal(const QString& refused) const
{
    return QStringLiteral("%1: pozycja „%2” nie została wliczona do sum. %3 Popraw lub usuń tę pozycję.")
        .arg(refused, faultLine_, faultReason_);
}
