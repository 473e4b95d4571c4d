// Texts and small checks the trade windows (invoices, offers) share.
#pragma once
#include <QString>

class QLineEdit;
class QComboBox;

// True when `text` can be stored in a table (Windows-1250); otherwise shows
// "Pole „<caption>” zawiera znak „…”, którego nie można zapisać. Usuń go lub zamień." and
// returns false (the window stays open with the text).
bool checkStorableText(const QString& caption, const QString& text);
