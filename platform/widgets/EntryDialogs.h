// One call per entry: the shared name (NameDialog), quantity (QuantityDialog), date (DateDialog) and memo (MemoDialog) dialogs with
// a caption and a preset, shown through ui().showModal. Each returns the answer on OK and
// nothing on Anuluj, Esc or the close box.
#pragma once
#include "core/Money.h"

#include <QString>
#include <optional>

// The name dialog with `preset`; `maxLength` > 0 limits what can be typed to that many
// characters for this call. OK needs a text that is not empty; letters become upper case.
std::optional<QString> askName(const QString& caption, const QString& preset = {}, int maxLength = 0);

// The quantity dialog with `preset`: OK needs a number (digits and one comma).
std::optional<Decimal> askQuantity(const QString& caption, const QString& preset = {});
// The same, the quantity as typed ("2,50" stays "2,50"), for callers that store the text.
std::optional<QString> askQuantityText(const QString& caption, const QString& preset = {});

// The date dialog: its calendar starts from the day the last showing left; the chosen day as
// "dd.MM.yyyy".
std::optional<QString> askDate(const QString& caption);

// The memo dialog under `caption` with `preset`, taking at most `maxLength` characters for this
// call (typing stops there; a longer preset or paste is cut): every caller gives its own limit,
// so no caller inherits another's. The text on OK.
std::optional<QString> askMemo(const QString& caption, const QString& preset, int maxLength);
