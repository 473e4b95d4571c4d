/*
 * Helpers that give each test a fresh program folder and check the program's files with outside
 * tools. `ProgramFolder` creates a temporary directory and registers it as the program's folder.
 * `runTool` runs an external command synchronously and returns its standard output. The table and
 * PDF readers (`dbfreadJson`, `pdfText`, `pdfTextJoined`) all go through `runTool`, so their
 * checks rest on python3-dbfread and poppler's pdftotext rather than on the program's own readers.
 * The byte helpers and `sourcePath` give plain access to files in the temporary folder and in the
 * source tree.
 */
#include "support/data/TestFiles.h"

#include "platform/data/ProgramDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

ProgramFolder::ProgramFolder()
{
    // QTemporaryDir can fail to create its directory; the test is then marked failed but
    // construction goes on with an invalid path.
    EXPECT_TRUE(dir_.isValid());
    setProgramDir(dir_.path());
}

QString ProgramFolder::path(const QString& rel) const
{
    // With an empty `rel` the result keeps a trailing slash, e.g. "<dir>/"; with "lista.dbf" it is
    // "<dir>/lista.dbf".
    return rel.isEmpty() ? dir_.path() + QLatin1Char('/') : dir_.path() + QLatin1Char('/') + rel;
}

QString runTool(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished also returns false when the program cannot be started at all, so a missing
    // tool shows up as this failure with an empty result. The QProcess destructor then ends any
    // process still running.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "tool did not finish: " << program.toStdString();
        return {};
    }
    // A caller that asks for the exit code takes over judging it, and a non-zero exit is not a
    // failure here. Either way the standard output is returned.
    if (exitCode)
        *exitCode = p.exitCode();
    else if (p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString dbfreadJson(const QString& dbfPath, bool includeDeleted)
{
    // The table is decoded as cp1250 with strict character decoding and a required memo file, so
    // an undecodable byte or a missing memo makes python exit non-zero, which fails the test
    // through runTool. argv[2] picks deleted rows instead of live ones, bytes values become hex
    // text, and default=str turns values JSON has no type for into text.
    static const char* script = R"PY(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='cp1250', load=True, raw=False, ignore_missing_memofile=False,
        char_decode_errors='strict')
rows = t.deleted if sys.argv[2] == '1' else t.records
def conv(v):
    if isinstance(v, (bytes, bytearray)):
        return v.hex()
    return v
out = {"fields": [[f.name, f.type, f.length] for f in t.fields],
       "rows": [{k: conv(v) for k, v in r.items()} for r in rows]}
print(json.dumps(out, ensure_ascii=False, default=str))
)PY";
    // With "-c", python puts the path in sys.argv[1] and the "1"/"0" flag in sys.argv[2], as the
    // script reads them.
    return runTool(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QString::fromUtf8(script), dbfPath,
                    includeDeleted ? QStringLiteral("1") : QStringLiteral("0")});
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal gtest assertion returns only from this helper, so the calling test goes on after a
    // failed write unless it checks HasFatalFailure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString pdfText(const QString& pdfPath)
{
    // The output file "-" sends the text to standard output, which runTool returns.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

void keepPdf(const QString& pdfPath, const QString& name)
{
    // Without the variable nothing is copied, and the test's PDF goes away with its temporary
    // folder.
    if (!qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF"))
        return;
    const QString target = qEnvironmentVariable("ZELVORA_KEEP_PDF") + QLatin1Char('/') + name;
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first.
    QFile::remove(target);
    QFile::copy(pdfPath, target);
}

QString pdfTextJoined(const QString& pdfPath)
{
    // "-raw" keeps the order in which the page content draws the text, not the column layout.
    QString t = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    // Every whitespace character, line breaks included, is dropped, so "Pozycja\n0001" and
    // "Pozycja 0001" both become "Pozycja0001".
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

QString sourcePath(const QString& rel)
{
    // The source directory is a compile-time string literal joined to "/", so `rel` is relative to
    // the source root.
    return QStringLiteral(ZELVORA_SOURCE_DIR "/") + rel;
}
