// The folder of one numbered document (an order, a request, an offer, a protocol, a
// switchboard, a documentation) and the tables in it, named by the document's number.
//
// Creation order: the folder, then the tables; the register row and the counter come after,
// from the caller. A failure undoes only what this attempt made and leaves nothing that blocks
// the next attempt. Removal takes only the document's own known files and then the folder when
// it is empty, never recursively.
#pragma once
#include "platform/data/DbfTable.h"

#include <QString>
#include <QStringList>
#include <vector>

struct DocumentTable {
    QString file;  // "TE3-2025.dbf"
    TableLayout layout;
};

// Creates `dir` (with its parents, so a missing module folder is made again) and each table in
// it. Throws FileError when `dir` already exists (a number whose folder exists is never used) or
// TableError/FileError from a failed step, after removing the tables it created and the folder
// when it made it and it is empty.
void createDocumentFolder(const QString& dir, const std::vector<DocumentTable>& tables);

// Removes the files named in `files` from `dir` (a table's memo file with it; missing files are
// skipped), then `dir` when it is empty. Throws FileError for a step that fails.
void removeDocumentFiles(const QString& dir, const QStringList& files);

// The n of every entry of `moduleDir` (a folder, a plain file, a link, hidden or not) named as a
// yearly number of `prefix` and `year`: any such name is taken, so a stray file never blocks
// numbering (createDocumentFolder refuses a path that exists in any form).
std::vector<qint64> takenFolderNumbers(const QString& moduleDir, const QString& prefix, int year);
