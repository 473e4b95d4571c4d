// The amounts of a priced line (invoices, offers, job rows, the line-item dialog on both sides)
// and their totals per VAT rate. One rule, so that what a line shows adds up to the grosz.
//
// Contract:
// - The amounts a line gives are the ones it shows and stores: whole grosze (formatMoney of
//   each is exact), and net + VAT == gross for every line.
// - lineFromNet(q, unit, v): the exact net q * unit truncated to 1/10000; net = that exact net
//   rounded to grosze (half away from zero); VAT = vatAmount(exact net, v) rounded to grosze;
//   gross = net + VAT; unitNet = unit.
//   1,5 x 198,45 @23 -> 297,68 / 68,47 / 366,15; 2,5 x 10,00 @23 -> 25,00 / 5,75 / 30,75.
// - lineFromGross(gross, v, q): the typed gross rounded to grosze stays the gross; the exact net
//   = netFromGross(gross, v); net = the exact net rounded to grosze; VAT = gross - net;
//   unitNet = exact net / q with halves to even; a quantity of 0 gives unitNet 0 (no division).
//   100,00 @8 -> 92,59 / 7,41 / 100,00.
// - Rates are whole percents 0..100; anything else throws MoneyError, as does an overflow.
// - RateTotals sums exactly per rate over 0..100 (the sums of stored line amounts, so every
//   rate row and the document total add up when their lines do). addLineTexts() reads the
//   four stored texts of a line and refuses (MoneyError with a Polish text naming the value) a
//   rate that is not 0..100 or an amount that is not a number: such a line adds nothing.
//   Stored amounts are summed as stored, never recomputed.
// - DocumentTotals sums a document's stored lines by name: a line that does not read adds
//   nothing and the first such is kept (its name and the reason). While one is kept the totals
//   are not the document's: notCountedMessage() says so ("Pozycja „X” nie została wliczona do
//   sum wyceny. <reason>"), and refusal() is the message that refuses printing or mail
//   ("Wyceny nie można wydrukować: pozycja „X” nie została wliczona do sum. <reason> Popraw lub
//   usuń tę pozycję.").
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
    static constexpr int kMaxRate = 100;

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
    std::array<RateSum, kMaxRate + 1> sums_ = init();
    static std::array<RateSum, kMaxRate + 1> init();
};

class DocumentTotals {
public:
    // One stored line: its name and the texts of `_st_podat`, net, VAT and gross.
    void addLine(const QString& name, const QString& rate, const QString& net, const QString& vat, const QString& gross);

    const RateTotals& sums() const { return sums_; }
    // Every line was read: the sums are the document's totals.
    bool complete() const { return faultLine_.isNull(); }
    // `ofDocument` is the document in the genitive ("faktury", "wyceny").
    QString notCountedMessage(const QString& ofDocument) const;
    // `refused` says what cannot be done ("Wyceny nie można wydrukować").
    QString refusal(const QString& refused) const;

private:
    RateTotals sums_;
    QString faultLine_;  // null while every line was read
    QString faultReason_;
};
