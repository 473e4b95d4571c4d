/*
 * Makes a change of several steps (row edits, appends, removals, file renames and file creations)
 * whole or undone, even across a crash. TwoStepChange records each step's before and after state,
 * writes them to a journal file when there are two or more steps, makes the steps, checks each
 * result against the record and removes the journal; on failure it puts the made steps back, last
 * first. At start, settle() reads a journal left behind, judges from the files how many steps were
 * made, and when the change is partial writes a notice holding the same steps, then undoes them
 * through settleNotice(). The notice stays until noticeShown() after its text was shown, and a
 * journal or notice that stays blocks new journalled changes. Function-local statics carry state
 * within one run: journals known to be settled, a journal waiting for an unreadable table, whether
 * a change is running, and the notice settled this run.
 */
#include "platform/data/ChangeJournal.h"

#include "core/Catalogue.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/data/IniFile.h"
#include "platform/data/JournalMessages.h"
#include "platform/data/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString kChange = QStringLiteral("Zmiana");
const QString kEnd = QStringLiteral("Koniec");
const QString kSteps = QStringLiteral("Kroki");
const QString kRow = QStringLiteral("wiersz");
const QString kRename = QStringLiteral("nazwa");
const QString kCreate = QStringLiteral("nowy plik");
// readJournal treats a step count outside 1 to 16 as Damaged.
constexpr int kMostSteps = 16;

QString noticePath() { return programPath(catalogue::changeJournalNotice()); }
// Step sections count from 1: the step at index 0 goes into "Krok1".
QString stepSection(size_t i) { return QStringLiteral("Krok%1").arg(i + 1); }

// Journals this run left behind knowing their change settled (whole, or put back): a journal
// that could not be removed. The next change may write over them.
QSet<QString>& leftSettled()
{
    static QSet<QString> paths;
    return paths;
}

// A journal (or notice) the start of this run could not settle because a table it names
// cannot be read: changes are refused while it stays, with a message naming the table.
struct WaitingJournal {
    QString path;       // the journal or the notice
    QString operation;  // its change, in the user's words
    QString table;      // relative to the program folder
};
WaitingJournal& waitingJournal()
{
    static WaitingJournal w;
    return w;
}
void forgetWaiting(const QString& path)
{
    if (waitingJournal().path == path)
        waitingJournal() = {};
}

// True while this run makes a change (a step may let window messages run, as a copy does).
bool& changeRunning()
{
    static bool running = false;
    return running;
}

// The notice whose undo this run completed: it goes once its text was shown.
QString& settledNotice()
{
    static QString path;
    return path;
}

// A path relative to the program folder, "/" separated; empty when `full` is not under it.
QString relativePath(const QString& full)
{
    // The path is cleaned first so "a/../b" is judged by where it really lies; a result that is
    // absolute or climbs out with ".." is refused with an empty string.
    const QString rel = QDir(programDir()).relativeFilePath(QDir::cleanPath(full));
    if (rel.isEmpty() || rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel))
        return {};
    return rel;
}

// True for a path the journal may name: relative, inside the program folder, no drive.
bool safeRelative(const QString& rel)
{
    // Backslash and colon are refused so no drive or second kind of separator can appear; each "/"
    // part must be a real name, so "dane//x.dbf" and "dane/../x.dbf" both fail.
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel.contains(QLatin1Char('\\')) || rel.contains(QLatin1Char(':')))
        return false;
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

QByteArray journalText(const JournalEntry& e, const QString& told)
{
    // An IniFile with an empty path serves only to build the text; the caller writes what text()
    // returns.
    IniFile ini{QString()};
    ini.writeString(kChange, QStringLiteral("Operacja"), e.operation);
    ini.writeString(kChange, QStringLiteral("Cofniecie"), e.undone);
    // The step count goes into [Zmiana] and again into the end section; readJournal requires both
    // to be equal.
    ini.writeInteger(kChange, kSteps, static_cast<int>(e.steps.size()));
    if (!told.isEmpty())
        ini.writeString(kChange, QStringLiteral("Komunikat"), told);
    for (size_t i = 0; i < e.steps.size(); ++i) {
        const JournalStep& s = e.steps[i];
        const QString sec = stepSection(i);
        ini.writeString(sec, QStringLiteral("Rodzaj"), s.kind == JournalStep::Kind::Row      ? kRow
                                                       : s.kind == JournalStep::Kind::Rename ? kRename
                                                                                             : kCreate);
        ini.writeString(sec, QStringLiteral("Plik"), s.file);
        if (s.kind == JournalStep::Kind::Create) {
            // A created file keeps only its size, written as text; -1 stands for a size not known
            // in advance.
            ini.writeString(sec, QStringLiteral("Rozmiar"), QString::number(s.size));
        } else if (s.kind == JournalStep::Kind::Row) {
            ini.writeInteger(sec, QStringLiteral("Rekord"), s.record);
            // Record bytes go in as hex so every byte fits on one ini line; an append's "Przed" is
            // empty.
            ini.writeString(sec, QStringLiteral("Przed"), QString::fromLatin1(s.before.toHex()));
            ini.writeString(sec, QStringLiteral("Po"), QString::fromLatin1(s.after.toHex()));
        } else {
            ini.writeString(sec, QStringLiteral("NowaNazwa"), s.renamedTo);
            ini.writeString(sec, QStringLiteral("Rozmiar"), QString::number(s.size));
        }
    }
    // The end mark, written last: a journal without it was cut short while being written.
    ini.writeInteger(kEnd, kSteps, static_cast<int>(e.steps.size()));
    return ini.text();
}

std::optional<QByteArray> fromHex(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    // Text outside Latin-1 or of odd length cannot be hex pairs.
    if (latin.size() % 2 != 0 || QString::fromLatin1(latin) != text)
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(latin);
    // QByteArray::fromHex skips characters that are not hex digits, so the bytes are hexed back
    // and compared; a text with any other character fails, upper-case digits pass through
    // toLower(), and an empty text gives empty bytes.
    if (bytes.toHex() != latin.toLower())
        return std::nullopt;
    return bytes;
}

struct ReadJournal {
    // Missing: no file; Folder: a directory; Other: not an ini file or no [Zmiana] section, so not
    // a journal of this kind; Cut: written short; Damaged: cannot be opened, or both marks are
    // present but the contents are invalid; Whole: every step read.
    enum class Form { Missing, Folder, Other, Cut, Damaged, Whole };
    Form form = Form::Missing;
    JournalEntry entry;
    QString told;  // a notice's text
};

ReadJournal readJournal(const QString& path)
{
    ReadJournal r;
    const QFileInfo fi(path);
    if (fi.isDir()) {
        r.form = ReadJournal::Form::Folder;
        return r;
    }
    if (!fi.exists())
        return r;
    {
        // Written in one piece, "[Zmiana]" first: a file that holds nothing more than a beginning
        // of that was cut short while being written.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            r.form = ReadJournal::Form::Damaged;
            return r;
        }
        // An empty file gives an empty head, which is a beginning of "[Zmiana]", so it counts as
        // Cut; "[Zmi" is Cut too, while a head longer than the mark goes on to the ini read.
        const QByteArray head = f.read(64).trimmed();
        const QByteArray mark = "[" + kChange.toLatin1() + "]";
        if (head.size() < mark.size() && mark.startsWith(head)) {
            r.form = ReadJournal::Form::Cut;
            return r;
        }
    }
    std::optional<IniFile> ini;
    try {
        ini.emplace(path);
    } catch (const AppError&) {
        // A file IniFile cannot load is not treated as a journal at all.
        r.form = ReadJournal::Form::Other;
        return r;
    }
    const QStringList sections = ini->sections();
    const auto has = [&sections](const QString& s) { return sections.contains(s, Qt::CaseInsensitive); };
    if (!has(kChange)) {
        r.form = ReadJournal::Form::Other;
        return r;
    }
    // The end section is written last, so [Zmiana] without it means writing stopped part way.
    if (!has(kEnd)) {
        r.form = ReadJournal::Form::Cut;
        return r;
    }
    // From here every early return leaves the form Damaged.
    r.form = ReadJournal::Form::Damaged;
    const int n = ini->readInteger(kChange, kSteps, -1);
    if (n < 1 || n > kMostSteps || ini->readInteger(kEnd, kSteps, -1) != n)
        return r;
    r.entry.operation = ini->readString(kChange, QStringLiteral("Operacja"));
    r.entry.undone = ini->readString(kChange, QStringLiteral("Cofniecie"));
    r.told = ini->readString(kChange, QStringLiteral("Komunikat"));
    for (int i = 0; i < n; ++i) {
        const QString sec = stepSection(static_cast<size_t>(i));
        JournalStep s;
        const QString kind = ini->readString(sec, QStringLiteral("Rodzaj"));
        s.file = ini->readString(sec, QStringLiteral("Plik"));
        // Each path must be safeRelative, so settling a journal can only touch files under the
        // program folder.
        if (!safeRelative(s.file))
            return r;
        if (kind == kRow) {
            s.kind = JournalStep::Kind::Row;
            s.record = ini->readInteger(sec, QStringLiteral("Rekord"), -1);
            const auto before = fromHex(ini->readString(sec, QStringLiteral("Przed")));
            const auto after = fromHex(ini->readString(sec, QStringLiteral("Po")));
            // A row step needs a record number, at least two after-bytes (the deletion flag and
            // one more) and a before that is either empty (an append) or as long as the after.
            if (s.record < 0 || !before || !after || after->size() < 2 ||
                (!before->isEmpty() && before->size() != after->size()))
                return r;
            s.before = *before;
            s.after = *after;
        } else if (kind == kRename) {
            s.kind = JournalStep::Kind::Rename;
            s.renamedTo = ini->readString(sec, QStringLiteral("NowaNazwa"));
            bool ok = false;
            s.size = ini->readString(sec, QStringLiteral("Rozmiar")).toLongLong(&ok);
            if (!safeRelative(s.renamedTo) || !ok || s.size < 0)
                return r;
        } else if (kind == kCreate) {
            s.kind = JournalStep::Kind::Create;
            bool ok = false;
            s.size = ini->readString(sec, QStringLiteral("Rozmiar")).toLongLong(&ok);
            // A size of -1 is the unknown size; lookAtCreated then accepts a file of any size.
            if (!ok || s.size < -1)
                return r;
        } else {
            return r;
        }
        r.entry.steps.push_back(s);
    }
    r.form = ReadJournal::Form::Whole;
    return r;
}

// Where a step is: before it, after it, or in neither state (why).
struct Look {
    enum class State { Before, After, Neither };
    State state = State::Neither;
    QString why;
};

Look lookAtRow(const JournalStep& s, const DbfTable& t)
{
    // Every case below that fits neither state returns this, naming the record and table.
    const Look neither{Look::State::Neither, journalmsg::rowDiffers(s.record, s.file)};
    // A record length that differs from the journalled one means the table no longer has the
    // layout the step was made for.
    if (t.recordLength() != s.after.size())
        return neither;
    if (s.before.isEmpty()) {  // an append: not made while the record is not there or is deleted
        // Record number equal to the count: the append has not been made yet.
        if (s.record == t.recordCount())
            return {Look::State::Before, {}};
        if (s.record > t.recordCount())
            return neither;
        // An undone append is marked deleted (see undoBytes), so it looks the same as one never
        // made.
        if (t.isDeleted(s.record))
            return {Look::State::Before, {}};
        return t.record(s.record) == s.after ? Look{Look::State::After, {}} : neither;
    }
    if (s.record >= t.recordCount())
        return neither;
    const QByteArray now = t.record(s.record);
    // After is tested first; for a removal, before and after differ only in the deletion flag.
    if (now == s.after)
        return {Look::State::After, {}};
    if (now == s.before)
        return {Look::State::Before, {}};
    return neither;
}

Look lookAtRename(const JournalStep& s)
{
    const QFileInfo from(programPath(s.file)), to(programPath(s.renamedTo));
    const bool fromThere = from.isFile(), toThere = to.isFile();
    // Before needs the old name present with the recorded size and the new name absent; After is
    // the mirror image; any other mix is Neither.
    if (fromThere && !toThere && from.size() == s.size)
        return {Look::State::Before, {}};
    if (toThere && !fromThere && to.size() == s.size)
        return {Look::State::After, {}};
    return {Look::State::Neither, journalmsg::renamedFileDiffers(s.file, s.renamedTo)};
}

// A created file: not there before the step; there after it, of its size when that is known.
Look lookAtCreated(const JournalStep& s)
{
    const QFileInfo fi(programPath(s.file));
    // A dangling symbolic link counts as something being there, so it is not Before.
    if (!fi.exists() && !fi.isSymLink())
        return {Look::State::Before, {}};
    // With a size of -1 any regular file at the path counts as After.
    if (fi.isFile() && !fi.isSymLink() && (s.size < 0 || fi.size() == s.size))
        return {Look::State::After, {}};
    return {Look::State::Neither, journalmsg::createdFileDiffers(s.file)};
}

// A table the journal names that is there but cannot be read: the journal waits for it.
class UnreadableTable : public AppError {
public:
    UnreadableTable(const QString& message, QString table) : AppError(message), table_(std::move(table)) {}
    const QString& table() const { return table_; }

private:
    QString table_;
};

// The bytes that put a row step back.
QByteArray undoBytes(const JournalStep& s)
{
    // Edits and removals are undone by writing the before bytes back.
    if (!s.before.isEmpty())
        return s.before;
    QByteArray gone = s.after;
    // An append is undone by marking the appended record deleted, not by shortening the file; e.g.
    // after bytes starting " " (live) become the same bytes starting "*".
    gone[0] = '*';
    return gone;
}

// The tables of an entry, opened at start when first needed (nothing else has them open then).
class StartTables {
public:
    // nullptr when the file is not there; throws AppError when it is there but cannot be read.
    DbfTable* get(const QString& rel)
    {
        // A missing file is cached as nullptr; a file that fails to open throws before emplace, so
        // the next call tries again.
        auto it = tables_.find(rel);
        if (it != tables_.end())
            return it->second.get();
        const QString path = programPath(rel);
        std::unique_ptr<DbfTable> t;
        if (QFileInfo(path).isFile()) {
            t = std::make_unique<DbfTable>();
            t->open(path);
        }
        return tables_.emplace(rel, std::move(t)).first->second.get();
    }

private:
    std::map<QString, std::unique_ptr<DbfTable>> tables_;
};

// How many steps of `e` were made, judged from the files; std::nullopt (with `why`) when the
// files are in no state the change can have left. Throws UnreadableTable for a table that is
// there but cannot be read.
std::optional<size_t> stepsMade(const JournalEntry& e, StartTables& tables, QString* why)
{
    std::vector<Look> looks;
    for (const JournalStep& s : e.steps) {
        if (s.kind == JournalStep::Kind::Rename) {
            looks.push_back(lookAtRename(s));
            continue;
        }
        if (s.kind == JournalStep::Kind::Create) {
            looks.push_back(lookAtCreated(s));
            continue;
        }
        const DbfTable* t = nullptr;
        try {
            // An open failure becomes UnreadableTable naming the relative path, so the caller can
            // wait for that table instead of calling the journal wrong.
            t = tables.get(s.file);
        } catch (const AppError& e) {
            throw UnreadableTable(e.message(), s.file);
        }
        // A row step whose table is missing cannot be in either state.
        looks.push_back(t ? lookAtRow(s, *t) : Look{Look::State::Neither, journalmsg::fileMissing(s.file)});
    }
    size_t made = 0;
    // The made steps are the leading run of After; e.g. After, After, Before gives 2; After,
    // Before, After fails as out of order; After, Neither fails with the second step's reason.
    while (made < looks.size() && looks[made].state == Look::State::After)
        ++made;
    for (size_t i = made; i < looks.size(); ++i) {
        if (looks[i].state == Look::State::Neither) {
            *why = looks[i].why;
            return std::nullopt;
        }
        if (looks[i].state != Look::State::Before) {
            *why = journalmsg::stepsOutOfOrder();
            return std::nullopt;
        }
    }
    return made;
}

// Puts back the first `made` steps of `e`, last first, in the tables opened at start.
void undoAtStartSteps(const JournalEntry& e, size_t made, StartTables& tables)
{
    // Goes from made-1 down to 0, the reverse of the order the steps were made in.
    for (size_t i = made; i-- > 0;) {
        const JournalStep& s = e.steps[i];
        if (s.kind == JournalStep::Kind::Rename) {
            // A rename is put back by renaming the new name to the old one.
            fileops::renameNew(programPath(s.renamedTo), programPath(s.file));
            continue;
        }
        if (s.kind == JournalStep::Kind::Create) {
            fileops::removeFile(programPath(s.file));
            continue;
        }
        DbfTable* t = tables.get(s.file);
        if (!t)
            throw FileError(journalmsg::fileMissing(s.file));
        // Row steps are written straight through the table opened at start.
        t->writeRecord(s.record, undoBytes(s));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The change as it is made

struct TwoStepChange::Step {
    enum class Op { Edit, Append, Remove, Rename, Create };
    Op op = Op::Edit;
    // What goes into the journal, and what make() and undoMade() compare the files against.
    JournalStep recorded;
    Dataset* ds = nullptr;
    FieldValues values;
    QString from, to;             // Rename: full paths; Create: `to` is the new file
    std::function<void()> write;  // Create
    bool created = false;         // Create: this run made the file
};

TwoStepChange::TwoStepChange(QString operation, QString undone)
{
    entry_.operation = std::move(operation);
    entry_.undone = std::move(undone);
}

TwoStepChange::~TwoStepChange() = default;

namespace {

QString tableOf(const Dataset& ds)
{
    // The journal names tables relative to the program folder, so a table outside it cannot take
    // part.
    const QString rel = relativePath(ds.table().path());
    if (rel.isEmpty())
        throw TableError(journalmsg::rowNotShown(ds.table().path()));
    return rel;
}

QByteArray withValues(const DbfTable& t, QByteArray record, const FieldValues& values)
{
    // Each name is looked up in the table; memo fields are refused because the journal holds only
    // record bytes, not the memo's own bytes.
    for (const auto& [name, value] : values) {
        const int f = t.fieldIndex(name);
        if (f < 0)
            throw TableError(QStringLiteral("Pole %1 nie istnieje.").arg(name));
        if (t.field(f).type == 'M')
            throw TableError(QStringLiteral("Pole %1 jest polem notatki.").arg(name));
        // encodeInto throws TableError for a character or number the field cannot store, before
        // anything is written.
        t.encodeInto(record, f, value);
    }
    return record;
}

void requireLiveRecord(Dataset& ds, Dataset::Bookmark record)
{
    if (!ds.active())
        throw TableError(journalmsg::rowNotShown(ds.filePath()));
    ds.checkBrowseMode();
    const DbfTable& t = ds.table();
    // Only an existing record that is not deleted can be edited or removed.
    if (record < 0 || record >= t.recordCount() || t.isDeleted(record))
        throw TableError(journalmsg::rowNotShown(t.path()));
}

}  // namespace

void TwoStepChange::editRow(Dataset& ds, Dataset::Bookmark record, const FieldValues& values)
{
    requireLiveRecord(ds, record);
    Step s;
    s.op = Step::Op::Edit;
    s.ds = &ds;
    s.values = values;
    s.recorded.file = tableOf(ds);
    s.recorded.record = record;
    // The before bytes are the record as it stands now; if anything else writes the row before
    // run(), the check in make() finds other bytes and the step fails.
    s.recorded.before = ds.table().record(record);
    s.recorded.after = withValues(ds.table(), s.recorded.before, values);
    // Edits that change no byte are dropped; exchanging two equal rows therefore adds no step.
    if (s.recorded.after != s.recorded.before)
        steps_.push_back(std::move(s));
}

void TwoStepChange::appendRow(Dataset& ds, const FieldValues& values)
{
    if (!ds.active())
        throw TableError(journalmsg::rowNotShown(ds.filePath()));
    ds.checkBrowseMode();
    Step s;
    s.op = Step::Op::Append;
    s.ds = &ds;
    s.values = values;
    s.recorded.file = tableOf(ds);
    // Appends to the same dataset within one change follow each other: with 10 records and one
    // earlier append, this one is number 11.
    int record = ds.table().recordCount();
    for (const Step& earlier : steps_)
        if (earlier.op == Step::Op::Append && earlier.ds == &ds)
            ++record;
    s.recorded.record = record;
    // Fields not named keep the blank record's values; the empty before marks the step as an
    // append.
    s.recorded.after = withValues(ds.table(), ds.table().blankRecord(), values);
    steps_.push_back(std::move(s));
}

void TwoStepChange::removeRow(Dataset& ds, Dataset::Bookmark record)
{
    requireLiveRecord(ds, record);
    Step s;
    s.op = Step::Op::Remove;
    s.ds = &ds;
    s.recorded.file = tableOf(ds);
    s.recorded.record = record;
    s.recorded.before = ds.table().record(record);
    s.recorded.after = s.recorded.before;
    // A removal only sets the deletion flag; the record stays in the file.
    s.recorded.after[0] = '*';
    steps_.push_back(std::move(s));
}

void TwoStepChange::renameFile(const QString& from, const QString& to)
{
    const QFileInfo fi(from);
    if (!fi.isFile())
        throw FileError(QStringLiteral("Nie można zmienić nazwy pliku: %1").arg(QDir::toNativeSeparators(from)));
    if (QFileInfo::exists(to))
        throw FileError(QStringLiteral("Plik już istnieje: %1").arg(QDir::toNativeSeparators(to)));
    Step s;
    s.op = Step::Op::Rename;
    s.from = from;
    s.to = to;
    s.recorded.kind = JournalStep::Kind::Rename;
    s.recorded.file = relativePath(from);
    s.recorded.renamedTo = relativePath(to);
    // The size is taken now; lookAtRename recognises either name only by this size.
    s.recorded.size = fi.size();
    // Both names must lie under the program folder to be journalled.
    if (s.recorded.file.isEmpty() || s.recorded.renamedTo.isEmpty())
        throw FileError(QStringLiteral("Nie można zmienić nazwy pliku: %1").arg(QDir::toNativeSeparators(from)));
    steps_.push_back(std::move(s));
}

void TwoStepChange::createFile(const QString& path, std::function<void()> write, qint64 size)
{
    const QFileInfo fi(path);
    // Only a path where nothing is yet can be created, so undo may remove whatever is there
    // afterwards.
    if (fi.exists() || fi.isSymLink())
        throw FileError(QStringLiteral("Plik już istnieje: %1").arg(QDir::toNativeSeparators(path)));
    Step s;
    s.op = Step::Op::Create;
    s.to = path;
    s.write = std::move(write);
    s.recorded.kind = JournalStep::Kind::Create;
    s.recorded.file = relativePath(path);
    s.recorded.size = size;
    if (s.recorded.file.isEmpty())
        throw FileError(QStringLiteral("Nie można utworzyć pliku: %1").arg(QDir::toNativeSeparators(path)));
    steps_.push_back(std::move(s));
}

JournalEntry TwoStepChange::entry() const
{
    // The steps in the order they were added, which is the order run() makes them.
    JournalEntry e = entry_;
    for (const Step& s : steps_)
        e.steps.push_back(s.recorded);
    return e;
}

void TwoStepChange::make(Step& s)
{
    // Values are set through the dataset inside writeRow, so the dataset does the write itself.
    const auto setValues = [&s] {
        for (const auto& [name, value] : s.values)
            s.ds->setValue(name, value);
    };
    const auto rowShown = [&s] {
        // The dataset must be able to show the record before it is edited or removed.
        if (!s.ds->gotoBookmark(s.recorded.record))
            throw TableError(journalmsg::rowNotShown(s.ds->table().path()));
    };
    switch (s.op) {
    case Step::Op::Rename:
        fileops::renameNew(s.from, s.to);
        return;
    case Step::Op::Create: {
        // Checked again because a file may have appeared since createFile().
        const QFileInfo fi(s.to);
        if (fi.exists() || fi.isSymLink())
            throw FileError(QStringLiteral("Plik już istnieje: %1").arg(QDir::toNativeSeparators(s.to)));
        s.write();
        // Set as soon as write() has returned with the file present, so undo removes it even when
        // the check below fails.
        s.created = QFileInfo::exists(s.to);
        if (lookAtCreated(s.recorded).state != Look::State::After)
            throw FileError(journalmsg::fileNotCreatedWhole(s.to));
        return;
    }
    case Step::Op::Edit:
        rowShown();
        s.ds->writeRow(false, setValues);
        break;
    case Step::Op::Append:
        // The append must land on the number recorded; a row appended meanwhile makes the record
        // count differ and the step fails.
        if (s.ds->table().recordCount() != s.recorded.record)
            throw TableError(journalmsg::rowWrittenOtherwise(s.ds->table().path()));
        s.ds->writeRow(true, setValues);
        break;
    case Step::Op::Remove:
        rowShown();
        s.ds->remove();
        break;
    }
    const DbfTable& t = s.ds->table();
    // The written record must equal the recorded after bytes, so the journal matches the file
    // exactly; anything else written into the row makes the step fail and be undone.
    if (s.recorded.record >= t.recordCount() || t.record(s.recorded.record) != s.recorded.after)
        throw TableError(journalmsg::rowWrittenOtherwise(t.path()));
}

void TwoStepChange::undoMade(size_t upTo)
{
    // Datasets whose tables were written behind their back are refreshed once, after all steps.
    std::vector<Dataset*> touched;
    // Goes from upTo down to 0, both included.
    for (size_t i = upTo + 1; i-- > 0;) {
        Step& s = steps_[i];
        if (s.op == Step::Op::Create) {
            // Only a file this run created is removed; one that was already there stays.
            if (s.created)
                fileops::removeFile(s.to);
            s.created = false;
            continue;
        }
        if (s.op == Step::Op::Rename) {
            // Before means the rename never happened, so there is nothing to put back.
            const Look l = lookAtRename(s.recorded);
            if (l.state == Look::State::After)
                fileops::renameNew(s.to, s.from);
            else if (l.state == Look::State::Neither)
                throw FileError(l.why);
            continue;
        }
        DbfTable& t = s.ds->table();
        // A step judged Before never wrote, so only After steps are written back.
        const Look l = lookAtRow(s.recorded, t);
        if (l.state == Look::State::Neither)
            throw TableError(journalmsg::rowWrittenOtherwise(t.path()));
        if (l.state == Look::State::After) {
            // The dataset must be in browse mode before its table is written directly.
            s.ds->checkBrowseMode();
            t.writeRecord(s.recorded.record, undoBytes(s.recorded));
            if (std::find(touched.begin(), touched.end(), s.ds) == touched.end())
                touched.push_back(s.ds);
        }
    }
    for (Dataset* ds : touched)
        ds->refresh();
}

void TwoStepChange::run(WhenJournalStays whenJournalStays)
{
    if (steps_.empty())
        return;
    // Only changes of two or more steps are journalled; a lone step is made and, on failure,
    // undone without one.
    const bool journalled = steps_.size() > 1;
    const QString path = changejournal::journalPath();
    if (journalled) {
        // Both the journal and the notice must be absent; only a journal this run left settled may
        // be written over.
        for (const QString& p : {path, noticePath()}) {
            const QFileInfo fi(p);
            if (fi.isDir())
                throw FileError(journalmsg::journalIsFolder(p));
            if (!fi.exists() || (p == path && leftSettled().contains(p)))
                continue;
            // The message names the likeliest cause: a change still running in this run, a journal
            // waiting for an unreadable table, or a journal left from elsewhere.
            if (changeRunning())
                throw FileError(journalmsg::anotherChangeRunning());
            if (waitingJournal().path == p)
                throw FileError(journalmsg::waitsForTable(waitingJournal().operation, waitingJournal().table));
            throw FileError(journalmsg::journalBusy(p));
        }
        try {
            // The entry goes in without notice text; if writing fails nothing has been changed
            // yet.
            fileops::writeFileInPlace(path, journalText(entry(), {}));
        } catch (...) {
            // A journal cut short belongs to a change that wrote nothing; it goes when it can.
            if (fileops::removeFileOrError(path).isEmpty())
                leftSettled().remove(path);
            else
                leftSettled().insert(path);
            throw;
        }
        // The journal now describes the current change, so it is no longer a settled one.
        leftSettled().remove(path);
    }
    // Marks a change as running for the steps and restores the flag it found, also when a step
    // throws.
    struct Running {
        const bool was = changeRunning();
        Running() { changeRunning() = true; }
        ~Running() { changeRunning() = was; }
    } running;
    size_t made = 0;
    std::exception_ptr failure;
    try {
        // made counts finished steps, so it equals the step count when only the journal removal
        // failed.
        for (; made < steps_.size(); ++made)
            make(steps_[made]);
        if (journalled)
            fileops::removeFile(path);
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // With KeepChange a change whose steps were all made stays made even though its journal could
    // not go; the next start finds every step After and removes the journal.
    if (made == steps_.size() && whenJournalStays == WhenJournalStays::KeepChange) {
        leftSettled().insert(path);  // the change is whole; the next start finds it so
        return;
    }
    try {
        // The failed step is included because it may have written part way: with three steps and
        // the second failing, made is 1 and steps 1 and 0 are looked at; when made equals the
        // count, every step is put back.
        undoMade(std::min(made, steps_.size() - 1));
    } catch (const std::exception& undoError) {
        // When putting back fails, ChangeNotUndone carries both texts and the journal stays for
        // the next start to settle.
        QString error;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            error = errorText(e);
        } catch (...) {
        }
        throw ChangeNotUndone(journalmsg::notPutBack(error, errorText(undoError)));
    }
    if (journalled) {
        // A journal that cannot be removed is remembered as settled so the next change may write
        // over it.
        if (fileops::removeFileOrError(path).isEmpty())
            leftSettled().remove(path);
        else
            leftSettled().insert(path);
    }
    // The caller sees the error that stopped the change.
    std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------------------------
// Two rows exchanged

void exchangeRows(Dataset& ds, int row, int other)
{
    // row and other are positions in the dataset; moving to each gives the record numbers used for
    // the edits.
    if (!ds.active() || row < 0 || other < 0 || row >= ds.recordCount() || other >= ds.recordCount() || row == other)
        throw TableError(journalmsg::rowNotShown(ds.filePath()));
    ds.checkBrowseMode();
    ds.moveTo(row);
    const Dataset::Bookmark a = ds.bookmark();
    ds.moveTo(other);
    const Dataset::Bookmark b = ds.bookmark();
    FieldValues ofA, ofB;
    const DbfTable& t = ds.table();
    // Memo fields are skipped, so each row keeps its own memo references.
    for (int f = 0; f < t.fieldCount(); ++f) {
        if (t.field(f).type == 'M')
            continue;
        ofA.emplace_back(t.field(f).name, t.text(a, f));
        ofB.emplace_back(t.field(f).name, t.text(b, f));
    }
    // The operation text names the first field of the row moved and whether it moved towards the
    // start.
    TwoStepChange change(journalmsg::moveEntry(t.fieldCount() > 0 ? t.text(a, 0) : QString(), other < row, tableOf(ds)),
                         journalmsg::moveUndone());
    // Each row gets the other's values; if only one differs in bytes, a single unjournalled step
    // remains.
    change.editRow(ds, a, ofB);
    change.editRow(ds, b, ofA);
    try {
        change.run(TwoStepChange::WhenJournalStays::UndoChange);
    } catch (...) {
        // After a failure the cursor goes back to the first row; after success it follows the
        // moved values to the second.
        ds.gotoBookmark(a);
        throw;
    }
    ds.gotoBookmark(b);
}

// ---------------------------------------------------------------------------------------------
// At start

namespace changejournal {

QString journalPath() { return programPath(catalogue::changeJournal()); }

QString waitForTable(const QString& journal, const QString& operation, const QString& table, const QString& why)
{
    // Remembered so run() can tell the user which table a new change waits for.
    waitingJournal() = {journal, operation, table};
    return journalmsg::tableBlocksSettling(operation, table, why);
}

bool isChangeJournal(const QString& path)
{
    const ReadJournal::Form f = readJournal(path).form;
    // Other is a file of another kind; Cut and Damaged still count as this journal.
    return f == ReadJournal::Form::Whole || f == ReadJournal::Form::Cut || f == ReadJournal::Form::Damaged;
}

QString settleNotice()
{
    const QString path = noticePath();
    // Any earlier wait for the notice is dropped; it is set again below if the table is still
    // unreadable.
    forgetWaiting(path);
    const ReadJournal r = readJournal(path);
    switch (r.form) {
    case ReadJournal::Form::Missing:
        return {};
    case ReadJournal::Form::Folder:
        return journalmsg::journalIsFolder(path);
    case ReadJournal::Form::Cut:  // written before the journal went and before any undo
        fileops::removeFileOrError(path);
        return {};
    case ReadJournal::Form::Other:
    case ReadJournal::Form::Damaged:
        return journalmsg::journalUnreadable(path, fileops::removeFileOrError(path));
    case ReadJournal::Form::Whole:
        break;
    }
    // undoAtStart writes every notice with its text, so a notice without one is unreadable.
    if (r.told.isEmpty())
        return journalmsg::journalUnreadable(path, fileops::removeFileOrError(path));
    try {
        StartTables tables;
        QString why;
        // The steps are judged again: those undone before a crash now look Before, so only the
        // leading After steps are put back and settling twice does no harm.
        const std::optional<size_t> made = stepsMade(r.entry, tables, &why);
        if (!made)
            return journalmsg::journalDoesNotMatch(path, r.entry.operation, why, fileops::removeFileOrError(path));
        undoAtStartSteps(r.entry, *made, tables);
    } catch (const UnreadableTable& e) {
        return waitForTable(path, r.entry.operation, e.table(), e.message());
    } catch (const AppError& e) {
        return journalmsg::notCheckedNow(r.entry.operation, e.message());
    }
    // Remembered so noticeShown() removes the notice once its text was shown.
    settledNotice() = path;
    return r.told;
}

QString undoAtStart(const JournalEntry& entry, const QString& journal)
{
    const QString told = journalmsg::undone(entry.operation, entry.undone);
    try {
        // The notice holds the whole entry and its text before anything is undone, so an undo cut
        // short is taken up again from the notice.
        fileops::writeFileInPlace(noticePath(), journalText(entry, told));
    } catch (const AppError& e) {
        // A notice written part way is removed; nothing has been undone yet.
        fileops::removeFileOrError(noticePath());
        return journalmsg::notCheckedNow(entry.operation, e.message());
    }
    if (!journal.isEmpty())
        fileops::removeFileOrError(journal);  // what is left of it is the notice's to settle
    return settleNotice();
}

QString settle()
{
    const QString path = journalPath();
    // While a notice stays, the journal is left alone.
    if (QFileInfo::exists(noticePath())) {
        forgetWaiting(path);
        return {};  // an undo that could not be completed comes first; it was told
    }
    const ReadJournal r = readJournal(path);
    if (r.form != ReadJournal::Form::Other)
        forgetWaiting(path);  // (the older stock journal's wait is recoverStockMove's)
    switch (r.form) {
    case ReadJournal::Form::Missing:
    case ReadJournal::Form::Other:
        return {};
    case ReadJournal::Form::Folder:
        return journalmsg::journalIsFolder(path);
    case ReadJournal::Form::Cut:  // cut short while being written: nothing was changed
        fileops::removeFileOrError(path);
        return {};
    case ReadJournal::Form::Damaged:
        return journalmsg::journalUnreadable(path, fileops::removeFileOrError(path));
    case ReadJournal::Form::Whole:
        break;
    }
    std::optional<size_t> made;
    QString why;
    try {
        StartTables tables;
        made = stepsMade(r.entry, tables, &why);
    } catch (const UnreadableTable& e) {
        return waitForTable(path, r.entry.operation, e.table(), e.message());
    } catch (const AppError& e) {
        return journalmsg::notCheckedNow(r.entry.operation, e.message());
    }
    if (!made)
        return journalmsg::journalDoesNotMatch(path, r.entry.operation, why, fileops::removeFileOrError(path));
    // With no step made or every step made nothing is partial, so the journal only has to go; if
    // it cannot be removed it is read again at the next start.
    if (*made == 0 || *made == r.entry.steps.size()) {
        fileops::removeFileOrError(path);  // nothing to put right; one that stays is looked at again
        return {};
    }
    // Partly made: the made steps are put back through a notice.
    return undoAtStart(r.entry, path);
}

void noticeShown()
{
    const QString path = noticePath();
    // Only the notice this run settled is removed, and only while it is a file.
    if (settledNotice() == path && QFileInfo(path).isFile())
        fileops::removeFileOrError(path);
    // Cleared in every case, so a later call removes nothing until settleNotice() succeeds again.
    settledNotice().clear();
}

}  // namespace changejournal
