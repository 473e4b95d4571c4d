// Test helpers below the windows: a fresh program folder per test, the independent readers
// of this machine (dBase tables, PDFs), files and the source tree. The program's windows in a
// folder: TestEnv.h.
#pragma once
#include "platform/data/DbfTable.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh, empty program folder set as the program's folder for the test's lifetime.
class ProgramFolder {
public:
    ProgramFolder();
    QString path(const QString& rel = {}) const;  // absolute; rel may be empty
private:
    QTemporaryDir dir_;
};


// Runs a command and returns its standard output (fails the test on a non-zero exit).
QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr);
// The rows of a table as the independent python3-dbfread sees them: a JSON text with
// {"fields": [[name, type, length], ...], "rows": [{field: value}, ...]} (memos as text, blobs as hex).
QString dbfreadJson(const QString& dbfPath, bool includeDeleted = false);
// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes `bytes` as the whole file (fails the test when it cannot).
void writeBytes(const QString& path, const QByteArray& bytes);
// The text of a PDF as pdftotext gives it (UTF-8, layout kept).
QString pdfText(const QString& pdfPath);
// Keeps a copy of a test's PDF as `name` in the folder ZELVORA_KEEP_PDF names, when it is set,
// so that its pages can be looked at after the run.
void keepPdf(const QString& pdfPath, const QString& name);
// The text of a PDF in drawing order with every blank and line break taken out: a long value
// that wraps must still read whole here, so a missing piece shows a line the layout dropped.
QString pdfTextJoined(const QString& pdfPath);
// Path of a test data file in the source tree.
QString sourcePath(const QString& rel);
