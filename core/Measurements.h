// Rules of the measurement protocols: the loop-impedance limit Za, the corrected earthing
// resistance Rs', the random loop impedance, the "0.00" rule of the measurement dialogs and the
// joined list of measuring instruments. No widgets, no files.
//
// Contract:
// - Numbers are read as the dialogs' fields hold them: digits with an optional decimal comma,
//   blanks around ignored ("12", "12,5", ",5"); anything else is not a number (nullopt).
// - measurementText(v) is the "0.00" rule: two decimals, decimal comma, rounded to the nearest
//   hundredth from the value's 17-significant-digit decimal form, a remaining half away from
//   zero (0.575 as a double is 0.57499999999999996 and shows "0,57").
// - Nothing here divides by zero or overflows: such inputs give "0,00" or nullopt as stated.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

QString measurementText(double value);
std::optional<double> parseMeasurement(const QString& text);

// Trip factor k of a breaker type: 5 for "B", 10 for "C", 0 for anything else.
int tripFactorOf(const QString& type);
// The rated currents of the list, "6" .. "40"; 0 for a text that is not one of them.
int ratedCurrentOf(const QString& text);
const QStringList& ratedCurrentItems();

// Za = 230 V / Ia as the dialog shows it: Ia to 1/10000 (halves to even), then
// (2300000 / Ia4) * 10000 rounded half to even, shown by measurementText. An Ia of 0, or one
// that rounds to 0, or one too large to hold, gives "0,00". nullopt when Ia is not a number.
std::optional<QString> loopLimitText(const QString& iaText);

// Rs' = Rs x kg: both to 1/10000 (halves to even), the product divided by 10000 truncated
// towards zero (exact, no overflow on the way), shown by measurementText. nullopt when either
// is empty or not a number, or when the result does not fit.
std::optional<QString> correctedResistanceText(const QString& rsText, const QString& kgText);

// A loop impedance Zs as a protocol prints it: a stored value of exactly zero ("0,00", the value
// of every new point) cannot have been measured and prints empty; any other text as stored.
QString printedLoopImpedance(const QString& stored);

// A value in [min(a,b), max(a,b)) from a fraction r in [0, 1).
double randomInRange(double a, double b, double r);

// The instruments a protocol lists: the ticked ones among the five, in settings order, joined
// by ", " with nothing after the last. Empty texts are skipped.
QString joinInstruments(const QStringList& ticked);
