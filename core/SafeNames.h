// A job's material table is named by its client and job: "<client> <job>.dbf" in `data`.
// Names come from the user, so they are checked before they become a file name.
#pragma once
#include <QString>

// The file name of a job's table (no folder).
QString jobFileName(const QString& client, const QString& job);

// Empty when `name` may be part of a file name in the program's folders; otherwise the
// Polish message that tells the user why not. `what` names the field in the message
// ("nazwa roboty", "nazwa klienta").
QString fileNamePartError(const QString& name, const QString& what);

// Empty when `name` may be a whole file name without its extension (the name part rules, and
// no trailing dot or blank, no device name of Windows such as CON, NUL, COM1 or LPT1);
// otherwise the Polish message. `what` as above.
QString fileBaseNameError(const QString& name, const QString& what);

// Width of the jobs register's `_naz_klien` and `_naz_rob`: a longer name would be cut in the
// row and no longer name the job's file.
constexpr int kJobNameWidth = 100;

// Checks both parts and the joined name; empty when the job's file name is safe and both names
// fit the register row whole.
QString jobFileNameError(const QString& client, const QString& job);

// A proposed file name (a PDF's save dialog, a mail attachment) made from a document's text:
// each character Windows refuses in a file name (< > : " / \ | ? * and control characters)
// becomes "_" ("Faktura FIRMA A/S" -> "Faktura FIRMA A_S"). The user may still change it.
QString cleanProposedFileName(const QString& name);
