/*
 * Implements a cursor over one DbfTable. visible_ holds the physical numbers of the shown records
 * in ascending order, and pos_ is an index into it. open(), filter changes and refresh() rebuild
 * visible_ through the record filter or a one-pass column search, while navigation only moves pos_
 * and the bof_/eof_ flags. A change lives in buffer_ and pendingMemos_ and reaches the file only
 * in post(), which the update hooks precede; moves end a pending change through checkBrowseMode().
 * notify() emits the signals, holding currentRowChanged and dataChange back while controls are
 * disabled.
 */
#include "platform/data/Dataset.h"

#include "platform/data/Cp1250.h"
#include "core/Errors.h"

#include <QDir>
#include <algorithm>

QString RecordView::value(const QString& field) const
{
    // Reads from the raw record given to the view, not from the dataset's current record, so a
    // filter can judge any record.
    return ds_.table_.textFrom(rec_, ds_.requireField(field));
}

QString RecordView::value(int fieldIndex) const
{
    return ds_.table_.textFrom(rec_, fieldIndex);
}

QByteArrayView RecordView::bytes(int fieldIndex) const
{
    const DbfField& f = ds_.table_.field(fieldIndex);
    if (f.type != 'C')
        return {};
    // The +1 skips the deletion flag at byte 0 of every record (erase() puts '*' there), so
    // f.offset counts from the byte after it.
    return QByteArrayView(rec_ + 1 + f.offset, f.length);
}

Dataset::Dataset(QObject* parent) : QObject(parent) {}
Dataset::~Dataset() = default;

void Dataset::open(const std::function<void(const DbfTable&)>& accept)
{
    // An active dataset is left as it is, and `accept` is not called again.
    if (active())
        return;
    try {
        table_.open(path_);
        if (accept)
            accept(table_);
    } catch (const TableError& e) {
        table_.close();
        openError_ = e.message();
        throw;
    }
    openError_.clear();
    setState(State::Browse);
    // rebuild() comes before toFirst() because toFirst() reads visible_.
    rebuild();
    toFirst();
    emit afterOpen();
    notify(true);
}

void Dataset::close()
{
    if (!active())
        return;
    // The pending change is dropped without being posted; close() does not call checkBrowseMode().
    buffer_.clear();
    pendingMemos_.clear();
    table_.close();
    visible_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    setState(State::Inactive);
    emit rowsChanged();
    emit afterClose();
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (int i = 0; i < table_.fieldCount(); ++i)
        out << table_.field(i).name;
    return out;
}

bool Dataset::accepts(int rec) const
{
    if (table_.isDeleted(rec))
        return false;
    // The filter is asked only when filtering is on and a filter is set; a deleted record is never
    // visible.
    if (filtered_ && filter_)
        return filter_(RecordView(*this, table_.recordPtr(rec)));
    return true;
}

void Dataset::rebuild()
{
    visible_.clear();
    const int n = table_.recordCount();
    if (filtered_ && columnSearch_) {
        // Falls back to the per-record filter when the search gives nothing, names a field out of
        // range, or names a field that is not a character field.
        if (const std::optional<ColumnSearch> search = columnSearch_();
            search && search->field >= 0 && search->field < table_.fieldCount() && table_.field(search->field).type == 'C') {
            // A text that no record can hold (a character outside the table's code page) matches nothing.
            const std::optional<QByteArray> needle = table_.codePage().encode(search->text);
            // match_ is then read as one flag per record; 0 means no match, so an unencodable text
            // leaves every row hidden.
            if (needle)
                table_.findInColumn(search->field, *needle, match_);
            else
                match_.assign(static_cast<size_t>(n), 0);
            // Deleted records are left out here, as accepts() does on the other path; filter_ is
            // never called on this path.
            for (int rec = 0; rec < n; ++rec)
                if (match_[static_cast<size_t>(rec)] && !table_.isDeleted(rec))
                    visible_.push_back(rec);
            table_.checkNotCut();
            return;
        }
    }
    visible_.reserve(static_cast<size_t>(n));
    for (int rec = 0; rec < n; ++rec)
        if (accepts(rec))
            visible_.push_back(rec);
    // Records read past a cut by another program are zero bytes: the filter saw no real rows.
    table_.checkNotCut();
}

void Dataset::notify(bool rowsToo)
{
    if (rowsToo)
        emit rowsChanged();
    // rowsChanged has already gone out; only the two signals that move controls are held.
    if (disabled_ > 0) {
        // The controls follow once, when they are enabled again: a report or a write that walks
        // the rows moves no grid.
        pendingChange_ = true;
        return;
    }
    emit currentRowChanged(pos_);
    emit dataChange();
}

void Dataset::enableControls()
{
    // Extra calls beyond the matching disable count do nothing, and the signals go out only if
    // something was held meanwhile.
    if (disabled_ > 0 && --disabled_ == 0 && pendingChange_) {
        pendingChange_ = false;
        emit currentRowChanged(pos_);
        emit dataChange();
    }
}

void Dataset::requireActive() const
{
    if (!active())
        throw TableError(openError_.isEmpty() ? QStringLiteral("Tabela nie jest otwarta.") : openError_);
}

int Dataset::requireField(const QString& name) const
{
    const int i = table_.fieldIndex(name);
    if (i < 0)
        throw TableError(QStringLiteral("Pole %1 nie istnieje.").arg(name));
    return i;
}

void Dataset::toFirst()
{
    // atBegin is true even on a non-empty view, while atEnd is true only on an empty one.
    pos_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
}

void Dataset::first()
{
    checkBrowseMode();
    toFirst();
    notify(false);
}

void Dataset::last()
{
    checkBrowseMode();
    // On an empty view pos_ becomes -1 and both flags are true.
    pos_ = static_cast<int>(visible_.size()) - 1;
    eof_ = true;
    bof_ = visible_.empty();
    notify(false);
}

void Dataset::next()
{
    checkBrowseMode();
    // At the last row nothing moves and only eof_ is set. For example, with 3 rows and pos_ at 2,
    // 3 < 3 fails.
    if (pos_ + 1 < static_cast<int>(visible_.size())) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
    notify(false);
}

void Dataset::prior()
{
    checkBrowseMode();
    if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
    notify(false);
}

void Dataset::moveTo(int row)
{
    requireActive();
    // An out-of-range row is ignored before any pending change is ended. A post can only add a row
    // after the existing ones or at its sorted place, and the range was checked beforehand.
    if (row < 0 || row >= static_cast<int>(visible_.size()))
        return;
    if (state_ != State::Browse)
        checkBrowseMode();
    if (row == pos_)
        return;
    pos_ = row;
    bof_ = eof_ = false;
    notify(false);
}

int Dataset::physicalRecord() const
{
    return (pos_ >= 0 && pos_ < static_cast<int>(visible_.size())) ? visible_[static_cast<size_t>(pos_)] : -1;
}

bool Dataset::locate(const QString& field, const QString& value)
{
    requireActive();
    const int f = requireField(field);
    for (size_t i = 0; i < visible_.size(); ++i) {
        // The comparison uses decoded text and is exact. The pending change is ended only when a
        // match is found, so a failed locate leaves the edit open.
        if (table_.text(visible_[i], f) == value) {
            if (state_ != State::Browse)
                checkBrowseMode();
            pos_ = static_cast<int>(i);
            bof_ = eof_ = false;
            notify(false);
            return true;
        }
    }
    return false;
}

bool Dataset::locateAny(const QString& field, const QString& value)
{
    requireActive();
    const int f = requireField(field);
    for (int rec = 0; rec < table_.recordCount(); ++rec) {
        if (table_.isDeleted(rec) || table_.text(rec, f) != value)
            continue;
        // The change is posted before lower_bound, because a post may insert into visible_.
        if (state_ != State::Browse)
            checkBrowseMode();
        auto it = std::lower_bound(visible_.begin(), visible_.end(), rec);
        const bool shown = it != visible_.end() && *it == rec;
        if (!shown)
            it = visible_.insert(it, rec);
        pos_ = static_cast<int>(it - visible_.begin());
        bof_ = eof_ = false;
        // rowsChanged goes out only when a hidden record was added to visible_.
        notify(!shown);
        return true;
    }
    return false;
}

bool Dataset::gotoBookmark(Bookmark b)
{
    requireActive();
    // A bookmark is a physical record number, so this is a linear search in visible_.
    auto it = std::find(visible_.begin(), visible_.end(), b);
    if (it == visible_.end())
        return false;
    const int row = static_cast<int>(it - visible_.begin());
    checkBrowseMode();  // a posted new row goes after every other, so `row` stays where it was
    pos_ = row;
    bof_ = eof_ = false;
    notify(false);
    return true;
}

void Dataset::setOnFilterRecord(FilterFn fn)
{
    filter_ = std::move(fn);
    if (active() && filtered_)
        refresh();
}

void Dataset::setFiltered(bool on)
{
    if (filtered_ != on)
        applyFilter(on);
}

void Dataset::applyFilter(bool on)
{
    filtered_ = on;
    if (!active())
        return;
    checkBrowseMode();
    rebuild();
    toFirst();
    notify(true);
}

void Dataset::refresh()
{
    if (!active())
        return;
    // refresh() does not end a pending change; it only re-reads which records are visible.
    const int keep = physicalRecord();
    rebuild();
    auto it = std::find(visible_.begin(), visible_.end(), keep);
    if (it != visible_.end()) {
        pos_ = static_cast<int>(it - visible_.begin());
    } else {
        pos_ = visible_.empty() ? -1 : 0;
        bof_ = true;
    }
    // The flags survive only where they still hold. For example, eof_ was true at row 4 of 5;
    // after the rebuild there are 6 rows, so it becomes false.
    eof_ = visible_.empty() ? true : eof_ && pos_ == static_cast<int>(visible_.size()) - 1;
    bof_ = visible_.empty() ? true : bof_ && pos_ == 0;
    notify(true);
}

QString Dataset::value(const QString& field) const
{
    return value(requireField(field));
}

QString Dataset::value(int fieldIndex) const
{
    requireActive();
    // During a change, a memo set since the change started wins over the buffer, which holds the
    // edited record's own memo reference.
    if (state_ != State::Browse) {
        auto memo = pendingMemos_.find(fieldIndex);
        if (memo != pendingMemos_.end())
            return table_.codePage().decode(memo->second);
        return table_.textFrom(buffer_.constData(), fieldIndex);
    }
    const int rec = physicalRecord();
    return rec < 0 ? QString() : table_.text(rec, fieldIndex);
}

QString Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= static_cast<int>(visible_.size()))
        return {};
    // Only in Edit does the current row show the buffer; in Insert the new record is not in
    // visible_ yet, so the row pos_ points at shows its stored text.
    if (row == pos_ && state_ == State::Edit)
        return value(fieldIndex);
    return table_.text(visible_[static_cast<size_t>(row)], fieldIndex);
}

QByteArray Dataset::blob(const QString& field) const
{
    requireActive();
    const int f = requireField(field);
    if (state_ != State::Browse) {
        auto memo = pendingMemos_.find(f);
        if (memo != pendingMemos_.end())
            return memo->second;
        return table_.memoBytesFrom(buffer_.constData(), f);
    }
    const int rec = physicalRecord();
    return rec < 0 ? QByteArray() : table_.memoBytes(rec, f);
}

void Dataset::requireEditing(const QString& field) const
{
    requireActive();
    if (state_ == State::Browse)
        throw TableError(QStringLiteral("Tabela nie jest w trybie edycji (pole %1).").arg(field));
}

void Dataset::setValue(const QString& field, const QString& text)
{
    requireEditing(field);
    const int f = requireField(field);
    // Memo texts are kept aside and written into the record only in post().
    if (table_.field(f).type == 'M') {
        pendingMemos_[f] = table_.encodeText(text, field);
        modified_ = true;
        return;
    }
    table_.encodeInto(buffer_, f, text);
    modified_ = true;
}

void Dataset::setBlob(const QString& field, const QByteArray& bytes)
{
    requireEditing(field);
    const int f = requireField(field);
    if (table_.field(f).type != 'M')
        throw TableError(QStringLiteral("Pole %1 nie jest polem notatki.").arg(field));
    pendingMemos_[f] = bytes;
    modified_ = true;
}

void Dataset::append()
{
    requireActive();  // a table that could not be opened takes no new row
    checkBrowseMode();
    // modified_ starts false, so checkBrowseMode() drops a new record that nobody wrote into.
    buffer_ = table_.blankRecord();
    pendingMemos_.clear();
    editRecord_ = -1;
    modified_ = false;
    setState(State::Insert);
}

void Dataset::edit()
{
    requireActive();
    if (state_ != State::Browse)
        return;
    const int rec = physicalRecord();
    // With no current record, as on an empty view, edit() starts a new record instead.
    if (rec < 0) {
        append();
        return;
    }
    buffer_ = table_.record(rec);
    pendingMemos_.clear();
    editRecord_ = rec;
    modified_ = false;
    setState(State::Edit);
}

void Dataset::post()
{
    requireActive();
    if (state_ == State::Browse)
        return;
    // The hooks run first so that text typed in controls reaches buffer_; if a hook throws, post
    // stops and the state is unchanged.
    runUpdateHooks();
    QByteArray rec = buffer_;
    // The memos go into a copy, so if a write throws, buffer_ and the state still hold the pending
    // change.
    for (const auto& [f, bytes] : pendingMemos_)
        table_.writeMemoInto(rec, f, bytes);
    // A new record goes after the last one in the file.
    const int target = state_ == State::Insert ? table_.recordCount() : editRecord_;
    table_.writeRecord(target, rec);
    buffer_.clear();
    pendingMemos_.clear();
    modified_ = false;
    setState(State::Browse);
    // Keep the posted record current even when the filter would hide it (as a dataset does
    // until it is refreshed); otherwise place it where it belongs in file order.
    auto it = std::lower_bound(visible_.begin(), visible_.end(), target);
    // For an insert, target is above every entry, so lower_bound gives end() and the row goes
    // last.
    if (it == visible_.end() || *it != target)
        it = visible_.insert(it, target);
    pos_ = static_cast<int>(it - visible_.begin());
    bof_ = eof_ = false;
    notify(true);
}

void Dataset::writeRow(bool append, const std::function<void()>& fill)
{
    if (append)
        this->append();
    else
        edit();
    // Only fill and post are guarded; a failing append() or edit() throws before any change has
    // started.
    try {
        fill();
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

void Dataset::cancel()
{
    // Nothing has been written to the file, so dropping the buffer is enough; pos_ stays where it
    // was.
    if (state_ == State::Browse || state_ == State::Inactive)
        return;
    buffer_.clear();
    pendingMemos_.clear();
    modified_ = false;
    setState(State::Browse);
    notify(false);
}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void Dataset::checkBrowseMode()
{
    if (state_ == State::Browse || state_ == State::Inactive)
        return;
    runUpdateHooks();
    // The hooks run before the modified_ test, so a hook that sets a field makes the new record
    // count as written. When this ends in post(), post runs the hooks a second time.
    if (state_ == State::Insert && !modified_)
        cancel();
    else
        post();
}

void Dataset::addUpdateHook(QObject* owner, std::function<void()> hook)
{
    hooks_.emplace_back(owner, std::move(hook));
    // With `this` as the context object, the connection ends when the dataset is destroyed before
    // the owner.
    connect(owner, &QObject::destroyed, this, [this, owner] {
        std::erase_if(hooks_, [owner](const auto& h) { return h.first == owner; });
    });
}

void Dataset::runUpdateHooks()
{
    if (inHooks_ || state_ == State::Browse || state_ == State::Inactive)
        return;
    inHooks_ = true;
    try {
        // The loop runs over a copy, so a hook that adds hooks or destroys an owner does not
        // disturb it; inHooks_ stops a hook's own post from running the hooks again.
        for (const auto& h : std::vector(hooks_))
            h.second();
    } catch (...) {
        inHooks_ = false;
        throw;
    }
    inHooks_ = false;
}

void Dataset::erase(Bookmark row)
{
    requireActive();
    checkBrowseMode();
    QByteArray gone = table_.blankRecord();
    // Byte 0 is the deletion flag; the rest is blank, so no field text of the record stays in the
    // file.
    gone[0] = '*';
    table_.writeRecord(row, gone);
    refresh();
}

void Dataset::removeWhere(const QString& field, const std::function<bool(const QString&)>& which)
{
    requireActive();
    const int f = table_.fieldIndex(field);
    bool removed = false;
    // The filter is ignored, and nothing ends a pending change; visible_ is only re-read through
    // refresh() when at least one record went.
    for (int rec = 0; rec < table_.recordCount(); ++rec)
        if (!table_.isDeleted(rec) && which(table_.text(rec, f))) {
            table_.setDeleted(rec, true);
            removed = true;
        }
    if (removed)
        refresh();
}

void Dataset::remove()
{
    requireActive();
    // A new record is simply dropped. An edit is discarded unposted, and then the record that was
    // being edited is deleted.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    buffer_.clear();
    pendingMemos_.clear();
    modified_ = false;
    setState(State::Browse);
    const int rec = physicalRecord();
    if (rec < 0)
        throw TableError(QStringLiteral("Brak rekordu do usunięcia."));
    table_.setDeleted(rec, true);
    // Only this entry is removed from visible_, with no rebuild, and pos_ is clamped. For example,
    // removing row 2 of 3 leaves pos_ at 1, and removing the only row leaves pos_ at -1 with both
    // flags true.
    visible_.erase(visible_.begin() + pos_);
    if (pos_ >= static_cast<int>(visible_.size()))
        pos_ = static_cast<int>(visible_.size()) - 1;
    bof_ = eof_ = visible_.empty();
    notify(true);
}
