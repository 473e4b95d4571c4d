/*
 * Drives the file layer's fault hook in three ways: it records every file step, fails the n-th
 * step, or ends the process at the n-th step in a child run. The child is started by
 * runCrashingChild, with the step and folder passed through environment variables. Tables are then
 * read two ways: readTables with an outside python3 reader, and ownRows with the program's own
 * DbfTable on a copy. toldOfCutAppends predicts from the raw header bytes what the next start will
 * say about cut-short appends.
 */
#include "support/data/Faults.h"

#include "support/data/TestFiles.h"

#include "platform/data/DbfTable.h"
#include "platform/data/UserPrompts.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QProcess>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>

namespace faults {

// The vector is shared with the hook, so steps() sees what the hook records. Returning false lets
// every step go ahead.
StepRecorder::StepRecorder() : steps_(std::make_shared<std::vector<FileStep>>())
{
    auto steps = steps_;
    fileops::setFaultHook([steps](fileops::Step s, const QString& p) {
        steps->push_back({s, p});
        return false;
    });
}

// Installs an empty hook rather than one set before this object, so that earlier hook is not
// brought back.
StepRecorder::~StepRecorder() { fileops::setFaultHook({}); }

FailStep::FailStep(int n, bool persist) : fired_(std::make_shared<bool>(false))
{
    auto fired = fired_;
    auto seen = std::make_shared<int>(0);
    // Counts every step. For example, with n = 3, steps 1 and 2 go ahead and step 3 fails. Later
    // steps go ahead again, unless persist is set, in which case they all fail too.
    fileops::setFaultHook([=](fileops::Step, const QString&) {
        const int k = ++*seen;
        if (k == n || (persist && k > n)) {
            *fired = true;
            return true;
        }
        return false;
    });
}

FailStep::~FailStep() { fileops::setFaultHook({}); }

namespace {
const char* const kFolderVar = "ZELVORA_CRASH_FOLDER";
const char* const kStepVar = "ZELVORA_CRASH_STEP";
}  // namespace

QString childFolder() { return qEnvironmentVariable(kFolderVar); }

void crashAtParentsStep()
{
    // A missing or non-numeric variable gives 0. Since the count starts at 1, the hook then never
    // ends the process.
    const int n = qEnvironmentVariableIntValue(kStepVar);
    auto seen = std::make_shared<int>(0);
    fileops::setFaultHook([n, seen](fileops::Step, const QString&) {
        // std::_Exit skips destructors and atexit handlers, so nothing beyond what earlier steps
        // wrote reaches the disk.
        if (++*seen == n)
            std::_Exit(kCrashExit);
        return false;
    });
}

int runCrashingChild(const QString& testName, int n, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVar), folder);
    env.insert(QString::fromLatin1(kStepVar), QString::number(n));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    // Waits up to 60 seconds; a child still running is killed. A timeout and an abnormal exit,
    // such as one from a signal, both give -1 without a test failure here.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const QByteArray out = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (p.exitCode() != kCrashExit && p.exitCode() != 0)
        ADD_FAILURE() << "child " << testName.toStdString() << " at step " << n << " failed:\n" << out.toStdString();
    // Exit 0 alone is not enough: a filter that matched nothing, or a child test that skipped
    // itself, also exits 0 without this line.
    if (p.exitCode() == 0 && !out.contains("[  PASSED  ] 1 test"))
        ADD_FAILURE() << "child " << testName.toStdString() << " did not run:\n" << out.toStdString();
    return p.exitCode();
}

std::vector<TableRead> readTables(const QStringList& paths)
{
    // Text is read as Latin-1 so that memo bytes come back unchanged; character fields are then
    // decoded as the Windows-1250 they are.
    static const char* script = R"PY(
import json, sys
from dbfread import DBF
out = []
for p in sys.argv[1:]:
    try:
        t = DBF(p, encoding='latin-1', char_decode_errors='strict', ignore_missing_memofile=False)
        types = {f.name: f.type for f in t.fields}
        rows = []
        for r in t:
            row = {}
            for k, v in r.items():
                if types[k] == 'M':
                    row[k] = None if v is None else v.encode('latin-1').hex()
                elif isinstance(v, str):
                    row[k] = v.encode('latin-1').decode('cp1250', 'strict')
                else:
                    row[k] = v
            rows.append(row)
        out.append({"path": p, "fields": [f.name for f in t.fields], "rows": rows})
    except Exception as e:
        out.append({"path": p, "error": repr(e)})
print(json.dumps(out, ensure_ascii=False, default=str))
)PY";
    std::vector<TableRead> result;
    if (paths.isEmpty())
        return result;
    QStringList args{QStringLiteral("-c"), QString::fromUtf8(script)};
    args += paths;
    const QJsonArray all = QJsonDocument::fromJson(runTool(QStringLiteral("/usr/bin/python3"), args).toUtf8()).array();
    // Output that is not a JSON array gives an empty array, so this check also catches a reader
    // that failed outright.
    EXPECT_EQ(all.size(), paths.size());
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        TableRead t;
        t.path = o[QStringLiteral("path")].toString();
        t.error = o[QStringLiteral("error")].toString();
        for (const QJsonValue& f : o[QStringLiteral("fields")].toArray())
            t.fields << f.toString();
        t.rows = o[QStringLiteral("rows")].toArray();
        result.push_back(t);
    }
    return result;
}

namespace {
// The messages the program gives while a table is read, kept instead of shown.
class Told final : public UserPrompts {
public:
    explicit Told(QStringList* into) : into_(into), previous_(&prompts()) { setPrompts(this); }
    ~Told() override { setPrompts(previous_); }
    void message(const QString& text) override { keep(text); }
    void error(const QString& text) override { keep(text); }
    Answer question(const QString& text) override
    {
        keep(text);
        return Answer::Closed;
    }

private:
    void keep(const QString& text)
    {
        if (into_)
            *into_ << text;
    }
    QStringList* into_;
    UserPrompts* previous_;
};
}  // namespace

QJsonArray ownRows(const QString& dbfPath, QString* error, QStringList* told)
{
    QJsonArray rows;
    // Installed for the whole read, so messages given while opening go into told (or nowhere when
    // told is null), and any question is answered Closed.
    Told telling(told);
    QTemporaryDir copy;
    const QString copied = copy.path() + QLatin1Char('/') + QFileInfo(dbfPath).fileName();
    // The copy in a temporary folder takes any repair that open makes, leaving the tested files
    // unchanged. The memo file goes along when there is one.
    QFile::copy(dbfPath, copied);
    const QString memo = DbfTable::findMemoFile(dbfPath);
    if (QFileInfo::exists(memo))
        QFile::copy(memo, copy.path() + QLatin1Char('/') + QFileInfo(memo).fileName());
    try {
        DbfTable t;
        t.open(copied);
        for (int r = 0; r < t.recordCount(); ++r) {
            if (t.isDeleted(r))
                continue;
            QJsonObject row;
            for (int f = 0; f < t.fieldCount(); ++f) {
                if (t.field(f).type == 'M') {
                    const QByteArray b = t.memoBytes(r, f);
                    // An empty memo becomes null and any other memo becomes the hex of its raw
                    // bytes, the shape readTables gives.
                    row[t.field(f).name] = b.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(b.toHex()));
                } else {
                    row[t.field(f).name] = t.text(r, f);
                }
            }
            rows.append(row);
        }
    } catch (const AppError& e) {
        *error = e.message();
        return {};
    }
    return rows;
}

QStringList toldOfCutAppends(const QString& folder)
{
    QStringList told;
    QDirIterator it(folder, {QStringLiteral("*.dbf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString table = it.next();
        const QByteArray b = fileBytes(table);
        // Only files at least a header long whose byte 14, the append mark, is 1 are reported.
        if (b.size() < 32 || b[14] != '\x01')
            continue;
        // Follows the dBASE header layout: record count at byte 4, header length at 8, record
        // length at 10. For example, with a 97-byte header and 3 records of 20 bytes, the appended
        // row starts at 97 + 3 × 20 = 157. It counts as whole when byte 157 is the live-row space,
        // byte 177 is the end mark 0x1A and the file is longer than 177 bytes.
        const int recordLength = qFromLittleEndian<quint16>(b.constData() + 10);
        const qint64 at = qFromLittleEndian<quint16>(b.constData() + 8) +
                          qint64(qFromLittleEndian<quint32>(b.constData() + 4)) * recordLength;
        const QString native = QDir::toNativeSeparators(table);
        if (at + recordLength < b.size() && b[at] == ' ' && b[at + recordLength] == '\x1A')
            told << QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1. Wiersz został "
                                   "zapisany w całości i jest zachowany.")
                        .arg(native);
        else
            told << QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1, zanim wiersz "
                                   "został zapisany w całości. Tabela jest taka jak przed dopisywaniem; wpisz ten "
                                   "wiersz ponownie.")
                        .arg(native);
    }
    return told;
}

void copyFolderFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

}  // namespace faults
