// The amounts of a priced line (invoices, offers) and their totals per VAT rate.
//
// Contract:
// - lineFromNet(q, unit, v): net = q * unit truncated to 1/10000, VAT = vatAmount(net, v),
//   gross = net + VAT, unitNet = unit. Each line stands on its own: the texts the caller
//   stores are formatMoney() of these exact values.
// - lineFromGross(gross, v, q): net = netFromGross(gross, v), VAT = vatAmount(net, v), the
//   gross kept as given (net + VAT may differ from it by a rounding step), unitNet = net / q
//   with halves to even; a quantity of 0 gives unitNet 0 (no division).
// - Rates are whole percents 0..100; anything else throws MoneyError, as does an overflow.
// - RateTotals sums exactly per rate over 0..100. addLineTexts() reads the four stored texts
//   of a line and refuses (MoneyError with a Polish text naming the value) a rate that is not
//   0..100 or an amount that is not a number: such a line adds nothing.
#pragma once
#include "core/Money.h"

#include <array>
#include <vector>

struct LineAmounts {
    Decimal net;
    Decimal vat;
    Decimal gross;
    Decimal unitNet;
};

LineAmounts lineFromNet(Decimal quantity, Decimal unitNet, int vatPercent);
LineAmounts lineFromGross(Decimal gross, int vatPercent, Decimal quantity);

struct RateSum {
    int rate = 0;
    Decimal net;
    Decimal vat;
    Decimal gross;
};

class RateTotals {
public:
    static constexpr int MaxRate = 100;

    void clear();
    void add(int rate, Decimal net, Decimal vat, Decimal gross);
    // The stored texts of one line (`_st_podat`, net, VAT, gross).
    void addLineTexts(const QString& rate, const QString& net, const QString& vat, const QString& gross);

    const RateSum& at(int rate) const { return sums_.at(static_cast<size_t>(rate)); }
    // The sums of every rate, in ascending order of rate.
    RateSum total() const;
    // The rates whose net sum is above zero, ascending (the VAT summary of an invoice).
    std::vector<RateSum> rows() const;

private:
    std::array<RateSum, MaxRate + 1> sums_ = init();
    static std::array<RateSum, MaxRate + 1> init();
};
