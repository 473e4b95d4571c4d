// A cursor over one dBase table, in the manner of a data-aware dataset: the windows move it,
// read and write fields by name, and bind grids to it (DatasetModel).
//
// Contract:
// - Navigation sees the records that are not deleted and that the record filter accepts,
//   in file order. atBegin() is true only after open/first() or a prior() that found nothing;
//   atEnd() only after last() or a next() that found nothing (and both on an empty view).
// - Field access is by name, case-insensitive, as text (see DbfTable::text). A missing field
//   throws TableError "Pole ... nie istnieje".
// - append()/edit() start a change on a record buffer; setValue()/setBlob() write into it;
//   post() writes it to the file before it returns; cancel() drops it. Setting a field while
//   browsing throws TableError.
// - remove() marks the current record deleted (the table is never packed).
// - Signals: afterOpen, afterClose, dataChange and currentRowChanged (on open, scroll, filter,
//   post, delete; held while the controls are disabled) and rowsChanged when the set of visible
//   records changed (grids rebuild then); stateChanged whenever state() changes (a change
//   started, posted or cancelled).
// - Moving to another record (first, next, moveTo, locate, gotoBookmark, a new filter, append)
//   ends a pending change as checkBrowseMode() does: a new record nobody wrote into is dropped,
//   anything else is posted.
// - Data-aware controls that keep typed text of their own register an update hook: post() and
//   checkBrowseMode() run the hooks first, so the text reaches the change buffer; a hook that
//   throws stops the post and the change stays pending.
#pragma once
#include "platform/data/DbfTable.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Dataset;

// Read access to one record while a filter decides on it.
class RecordView {
public:
    RecordView(const Dataset& ds, const char* record) : ds_(ds), rec_(record) {}
    QString value(const QString& field) const;
    QString value(int fieldIndex) const;
    // The stored bytes (Windows-1250) of a character field, the whole width with its padding
    // (value() drops trailing blanks and NULs): a fast filter may compare them instead of
    // decoding. Empty for other field types.
    QByteArrayView bytes(int fieldIndex) const;

private:
    const Dataset& ds_;
    const char* rec_;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = int;  // physical record number; -1 for none
    using FilterFn = std::function<bool(const RecordView&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // The file opened by open(); the folder and file name of the table component.
    void setFilePath(const QString& path) { path_ = path; }
    const QString& filePath() const { return path_; }

    // Opens the table. `accept`, when given, looks at the opened table before anything is
    // announced (afterOpen, dataChange, ...): when it throws TableError, the table is closed
    // again and nobody has read a row of it. A failure is kept as openError() until the next
    // open that succeeds.
    void open(const std::function<void(const DbfTable&)>& accept = {});
    void close();
    // Why the table could not be opened (Polish, naming the file); empty once it is open. While
    // set, every use of the closed data set is refused with this message.
    const QString& openError() const { return openError_; }
    void setOpenError(const QString& message) { openError_ = message; }
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    DbfTable& table() { return table_; }
    const DbfTable& table() const { return table_; }

    int fieldCount() const { return table_.fieldCount(); }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const { return table_.fieldIndex(name); }
    bool hasField(const QString& name) const { return table_.fieldIndex(name) >= 0; }

    // Navigation over the visible records.
    void first();
    void last();
    void next();
    void prior();
    bool atBegin() const { return bof_; }
    bool atEnd() const { return eof_; }
    bool isEmpty() const { return visible_.empty(); }
    int recordCount() const { return static_cast<int>(visible_.size()); }
    int recNo() const { return pos_; }            // 0-based row among the visible; -1 when empty
    void moveTo(int row);                         // row among the visible records
    int physicalRecord() const;                   // -1 when empty

    // Finds the first visible record whose field equals `value` exactly and makes it current.
    bool locate(const QString& field, const QString& value);
    // The same over every record that is not deleted, whatever the filter; a record the
    // filter hides is shown (as a posted one is) until the filter is applied again.
    bool locateAny(const QString& field, const QString& value);

    Bookmark bookmark() const { return physicalRecord(); }
    // False when the record is not visible any more; otherwise a pending change is posted (as
    // by every move) and the record becomes current.
    bool gotoBookmark(Bookmark b);

    // The record filter: while filtered and a filter is set, only accepted records are visible.
    void setOnFilterRecord(FilterFn fn);
    // A filter that is a text search may say so: when `search` gives a column (a character
    // field) and a text at the time the filter is applied, the visible records are those whose
    // field holds the text (case-sensitive, as QString::contains on value()), found in one pass
    // over the table's compact copy of the column; the record filter is not called then.
    struct ColumnSearch {
        int field = -1;
        QString text;
    };
    using ColumnSearchFn = std::function<std::optional<ColumnSearch>()>;
    void setColumnSearch(ColumnSearchFn search) { columnSearch_ = std::move(search); }
    void setFiltered(bool on);
    // Sets the filter on or off and applies it in one pass, whether or not it was on already
    // (a pending change is ended first; the first visible row becomes current).
    void applyFilter(bool on);
    bool filtered() const { return filtered_; }
    void refresh();  // re-applies the filter; keeps the current record when still visible

    // Fields of the current record (or of the change buffer while editing).
    QString value(const QString& field) const;
    QString value(int fieldIndex) const;
    QString valueAt(int row, int fieldIndex) const;  // a visible row, without moving
    bool asBool(const QString& field) const { return value(field) == QLatin1String("T"); }
    QByteArray blob(const QString& field) const;
    void setValue(const QString& field, const QString& text);
    void setBool(const QString& field, bool v) { setValue(field, v ? QStringLiteral("T") : QStringLiteral("F")); }
    void setBlob(const QString& field, const QByteArray& bytes);

    void append();
    void edit();
    void post();
    void cancel();
    // True once a field was set since the change started (append or edit).
    bool modified() const { return modified_; }
    // Ends a pending change: runs the update hooks, then drops a new record nobody wrote into
    // (cancel) or posts the change. Nothing happens while browsing.
    void checkBrowseMode();
    // Update hooks of data-aware controls (see above); removed when `owner` is destroyed.
    void addUpdateHook(QObject* owner, std::function<void()> hook);
    void runUpdateHooks();
    void remove();
    // Writes the record `row` over with a blank, deleted record in one write, so that nothing of
    // it is kept (a deleted row still holds its texts: a number in it stays used); refreshes.
    void erase(Bookmark row);
    // Marks deleted every record that is not deleted, whatever the filter, whose `field` text
    // `which` accepts (each asked once, in record order); refreshes when any went.
    void removeWhere(const QString& field, const std::function<bool(const QString&)>& which);
    // Appends (or edits the current record), lets `fill` set the fields and posts; when
    // anything throws, the change is cancelled before the exception goes on.
    void writeRow(bool append, const std::function<void()>& fill);

    // While disabled, neither currentRowChanged nor dataChange is emitted (grids and navigators
    // stay where they are); enableControls() emits both once, for the row current then.
    void disableControls() { ++disabled_; }
    void enableControls();

signals:
    void afterOpen();
    void afterClose();
    void dataChange();
    void rowsChanged();
    void currentRowChanged(int row);
    void stateChanged();

private:
    friend class RecordView;
    int requireField(const QString& name) const;
    void requireActive() const;
    void requireEditing(const QString& field) const;
    void rebuild();
    void toFirst();  // the first visible row current, at the beginning
    void notify(bool rowsToo);
    bool accepts(int rec) const;

    QString path_;
    QString openError_;
    DbfTable table_;
    State state_ = State::Inactive;
    std::vector<int> visible_;
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    FilterFn filter_;
    ColumnSearchFn columnSearch_;
    std::vector<char> match_;  // scratch for a column search
    bool filtered_ = false;
    int disabled_ = 0;
    bool pendingChange_ = false;
    // change buffer
    QByteArray buffer_;
    int editRecord_ = -1;
    std::map<int, QByteArray> pendingMemos_;
    bool modified_ = false;
    bool inHooks_ = false;
    std::vector<std::pair<QObject*, std::function<void()>>> hooks_;
    void setState(State s);
};
