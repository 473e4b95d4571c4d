// An amount of money in Polish words, for the amount in words on invoices.
//
// Contract:
// - The złoty part is the whole part; the grosz part the hundredths rounded half to even from
//   the exact value (1,999 gives "dwa złote zero groszy").
// - Words are separated by exactly one space and the text has no blank at either end:
//   "zero złotych zero groszy", "jeden złoty jeden grosz", "dwa złote dwa grosze",
//   "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt groszy".
// - Groups of three digits take "tysiąc/tysiące/tysięcy", "milion/miliony/milionów",
//   "miliard/miliardy/miliardów" (1 000 000,00: "jeden milion złotych zero groszy").
// - A negative amount or one above 999 999 999 999,99 throws MoneyError with
//   kAmountInWordsRangeMessage: no wrong words are ever printed.
#pragma once
#include "core/Money.h"

inline const QString kAmountInWordsRangeMessage =
    QStringLiteral("Kwoty słownie nie można podać: kwota musi wynosić od 0,00 do 999 999 999 999,99 zł.");

QString amountInWords(Decimal amount);
