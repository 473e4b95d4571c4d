// The firm's own PDF documents kept in the folder `dokumenty`: a row of dokumenty.dbf holds the
// typed name (`_nazwa_dok`) and the copy's path relative to the program folder (`_path`,
// "dokumenty\" + name + ".pdf"). The name comes from the user, so it is checked before it
// becomes a file name; a stored path is checked before it is used.
#pragma once
#include "platform/data/CodePage.h"

#include <QString>

// Width of `_nazwa_dok` in bytes (one byte a letter in the table's code page).
constexpr int kDocumentNameWidth = 100;

// Empty when `name` can be a document name: a valid file name of its own (no folder part,
// no "..", no character Windows refuses, no trailing dot or blank, no device name), every
// letter storable in the table's code page `codePage` and at most kDocumentNameWidth letters.
// Otherwise the Polish message that tells the user why not.
QString documentNameError(const QString& name, const CodePage& codePage = CodePage());

// "dokumenty\" + name + ".pdf", as stored in `_path`.
QString documentRelativePath(const QString& name);

// The full path of a stored `_path` under `appDir` (with its trailing separator), with "\"
// read as the folder separator. Throws AppError when the path is empty or leads outside the
// folder `dokumenty` (a damaged or foreign row).
QString documentFullPath(const QString& appDir, const QString& relativePath);
