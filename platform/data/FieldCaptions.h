// Texts for messages about stored fields: a user reads a field's caption, never its internal
// name, and a character the tables cannot hold is shown whole.
#pragma once
#include <QChar>
#include <QString>

// The caption a user knows a table field by ("_naz_rob" -> "Nazwa roboty"); empty for a name
// the program does not know.
QString fieldCaption(const QString& field);

// The whole character of `text` that holds the code unit `unit` (its first occurrence): a
// surrogate pair (emoji) and a letter with its combining marks stay together. `unit` itself
// when it does not occur in `text`.
QString wholeCharacter(const QString& text, QChar unit);

// "Pole „<caption>” zawiera znak „<character>”, którego nie można zapisać. Usuń go lub
// zamień." With an empty caption: "Tekst zawiera znak „…”, …".
QString unstorableCharacterMessage(const QString& caption, const QString& character);

// unstorableCharacterMessage() for the first character of `text` (shown whole) that has no
// byte in `codePage`; empty when every character has one.
class CodePage;
QString unstorableTextMessage(const CodePage& codePage, const QString& caption, const QString& text);
// The same for a field `width` characters wide: first "Pole „<caption>” może mieć najwyżej
// <width> znaków (wpisano <n>). Skróć tekst." when `text` is longer (a width of 0 or less
// limits nothing).
QString unstorableTextMessage(const CodePage& codePage, const QString& caption, const QString& text, int width);
