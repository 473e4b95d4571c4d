// The text a one-line value keeps: every line break (CR LF, CR or LF) becomes one blank, so a
// pasted line break never reaches a one-line field, an INI entry or a printed line.
#pragma once
#include <QString>

QString oneLineText(QString text);
