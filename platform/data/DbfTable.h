// A dBase IV table file (.dbf) with its memo file (.dbt), mapped on open (read where it cannot
// be mapped) and written through on every change. No indexes; deleted records stay in the file.
//
// Contract:
// - Character fields hold at most 255 bytes. Text is read and written in the code page the
//   header's language-driver byte names (see CodePage; created tables say Windows-1250, 0xC8);
//   a character that has no byte there is refused with TableError, and a table whose code page
//   cannot be read is refused on open.
// - Files of other dBase tools are read as other readers read them: the field descriptors may
//   end with 0x0D, 0x0A or 0x00; the decimals byte of a character field is the high byte of its
//   length only when the record length in the header agrees; the memo file may differ in letter
//   case; a number field holding stars (an overflow) reads as empty.
// - Memo and blob fields (type M) keep their bytes in the .dbt, in 512-byte blocks; each memo
//   starts with FF FF 08 00 and a length that counts those 8 header bytes (as dBase IV does),
//   and is followed by 0x1F bytes. Readers accept a length with or without the header bytes.
//   A memo file cut short makes the table refused on open, as a missing .dbt does
//   (cutMemoFileMessage): a live record's memo that starts past the end of the .dbt (seen from
//   the records alone), or the memo that starts last running past it (the one memo open reads).
//   Any other memo found running past the end when it is read (a damaged memo file, or one cut
//   by another program while open) reads as empty and counts as a cut (cutShort): from then on
//   the table is not written.
// - writeRecord() and writeMemo() return only after the bytes reached the file.
// - A malformed or truncated file is refused on open with TableError; no read goes past
//   the bytes the file holds. So is a file with a live record past the header's record count,
//   unless the program's own append was cut short there (see writeRecord()). The records read are those of the file as it was opened, with the
//   program's own changes and appends over them (kept beside the map, whatever the system shows
//   of a mapped file after a write). A file cut shorter by another program while it is open is
//   not allowed on Windows while the map exists; elsewhere the records past the cut read as zero
//   bytes (see MappedFileGuard.h) and the table refuses further work with TableError (cutError):
//   on open, after the scans of every record (textColumn, and a dataset's filter pass checks
//   checkNotCut()) and before every write; the file is not written.
#pragma once
#include "platform/data/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

enum class FieldType { Char, Logical, Numeric, Memo, Blob };

struct FieldSpec {
    QString name;
    FieldType type = FieldType::Char;
    int width = 0;  // requested width; Char is stored as at most 255, Logical as 1
};
using TableLayout = std::vector<FieldSpec>;

struct DbfField {
    QString name;
    char type = 'C';   // C, N, L, M, D, F, ...
    int length = 0;
    int decimals = 0;
    int offset = 0;    // offset within the record (after the deletion flag)
};

class DbfTable {
public:
    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Writes a new empty table (and its .dbt when the layout has memo or blob fields).
    // The files appear whole or not at all; an existing file of the same name is replaced.
    static void create(const QString& path, const TableLayout& layout);
    // The size of the .dbf file create() writes for `layout` (no records).
    static qint64 createdSize(const TableLayout& layout);
    static QString memoPathFor(const QString& dbfPath);
    // The memo file of a table as it lies on the disk: memoPathFor() or the same name in
    // another letter case; memoPathFor() when there is none.
    static QString findMemoFile(const QString& dbfPath);

    void open(const QString& path);  // throws TableError
    void close();
    bool isOpen() const { return open_; }
    const QString& path() const { return path_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const DbfField& field(int i) const { return fields_[static_cast<size_t>(i)]; }
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when missing
    int recordLength() const { return recordLength_; }
    int recordCount() const { return recordCount_; }  // deleted records included
    bool hasMemoFile() const { return memo_ != nullptr; }
    const CodePage& codePage() const { return codePage_; }
    // `text` in the table's code page; throws TableError naming the first character that has
    // no byte there and the field `fieldName`.
    QByteArray encodeText(const QString& text, const QString& fieldName) const;

    bool isDeleted(int rec) const { return deleted_[static_cast<size_t>(rec)] != 0; }
    // Text of a field: character fields without trailing blanks, numbers trimmed,
    // logical fields "T", "F" or empty, memo fields their text.
    QString text(int rec, int fieldIdx) const;
    QString textFrom(const char* record, int fieldIdx) const;
    QByteArray memoBytes(int rec, int fieldIdx) const;
    QByteArray memoBytesFrom(const char* record, int fieldIdx) const;
    // The records are read through a map of the file (no copy on open); records changed since
    // then are kept beside it, and appended ones after it, so a reader sees every change.
    const char* recordPtr(int rec) const
    {
        if (rec >= mappedCount_)
            return tail_.constData() + static_cast<qsizetype>(rec - mappedCount_) * recordLength_;
        if (!changed_.empty() && changed_[static_cast<size_t>(rec)])
            return overlay_.at(rec).constData();
        return map_ + static_cast<qsizetype>(rec) * recordLength_;
    }
    QByteArray record(int rec) const { return QByteArray(recordPtr(rec), recordLength_); }
    QByteArray blankRecord() const;

    // A compact copy of a character field's stored text (trailing blanks and NULs dropped), for
    // searches run at every keystroke: made at the first call, kept current by every write.
    struct TextColumn {
        QByteArray text;                   // the entries, each followed by a NUL byte
        std::vector<quint32> entryStart;   // every entry's start in `text`, in `text` order
        std::vector<int> entryRecord;      // the record of each entry (older entries of a
                                           // rewritten record are NUL bytes: they match nothing)
        std::vector<quint32> entryOf;      // every record's current entry
    };
    const TextColumn& textColumn(int fieldIdx) const;
    // Marks in `match` (one byte per record) the records whose field `fieldIdx`, a character
    // field, holds the bytes `needle` (case-sensitive; a needle with a NUL byte matches nothing).
    void findInColumn(int fieldIdx, QByteArrayView needle, std::vector<char>& match) const;

    // Puts `value` into a record buffer (not memo fields). Throws TableError for a character
    // that cannot be stored or a number that is not an integer of the field's width.
    void encodeInto(QByteArray& record, int fieldIdx, const QString& value) const;
    // Stores memo bytes and puts the block reference into the record buffer. An empty value
    // clears the reference. Changed bytes always go to new blocks (the old memo stays whole until
    // the record that refers to the new one is written); bytes equal to the record's current
    // memo keep its blocks.
    void writeMemoInto(QByteArray& record, int fieldIdx, const QByteArray& bytes);

    // Writes a record at `rec`; rec == recordCount() appends. A record is changed by one write.
    // An append marks itself in the header first (appendRecord()); an append that failed takes
    // its record back (marked deleted) and its mark, and one cut short by a crash is finished by
    // the next open with a message: its record kept when it reached the file whole, otherwise
    // marked deleted. A live record past the count that no append of the program left there
    // (another program's) is never written over: the table is refused on open, and an append
    // that meets one throws TableError.
    // Before anything is written, the table's path (and its memo file's) must still name the
    // files it opened; a file deleted, renamed or replaced behind the program's back is not
    // written (TableError naming the file).
    void writeRecord(int rec, const QByteArray& record);
    void checkInPlace() const;  // throws TableError as writeRecord() would
    // Pushes what was written to the table and its memo file to the disk (what leaves the
    // program must survive a power cut); throws FileError naming the file.
    void syncToDisk();
    // True once a read found the mapped file cut shorter by another program.
    // True once a read found the memo file cut short too (a memo past its end reads as empty).
    bool cutShort() const { return cut_.load(std::memory_order_acquire) || memoCut_.load(std::memory_order_acquire); }
    void checkNotCut() const;  // throws TableError when cutShort()
    QString cutError() const;  // the message that names the file
    void setDeleted(int rec, bool deleted);
    // Pushes what was written to the table (and its memo file) to the disk, so that a power cut
    // cannot lose it: for a change that is about to leave the program (a printout, a PDF, a
    // mail). Throws FileError naming the file.
    void sync();

private:
    int memoBlock(const char* record, int fieldIdx) const;
    // True when the memo at `block` does not lie whole in a memo file of `memoSize` bytes.
    bool memoPastEnd(int block, qint64 memoSize) const;
    QByteArray readMemo(int block) const;
    void writeHeaderCount();
    void appendRecord(const QByteArray& record);
    void abandonAppend(qint64 at);
    char flagAt(qint64 pos) const;  // the byte at `pos` of the .dbf; NUL past its end
    bool ownBytesPastCount_ = false;  // an append of this table failed and may have left its record

    bool open_ = false;
    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QFile> memo_;
    QByteArray header_;
    std::vector<DbfField> fields_;
    int headerLength_ = 0;
    int recordLength_ = 0;
    int recordCount_ = 0;
    std::atomic<bool> cut_{false};  // set by the bus-error guard of the map
    mutable std::atomic<bool> memoCut_{false};  // set by a read of a memo past the end of its file
    const char* map_ = nullptr;  // records 0 .. mappedCount_-1 as the file held them on open
    int mappedCount_ = 0;
    std::vector<char> changed_;   // per mapped record: changed since open (empty: none changed)
    std::unordered_map<int, QByteArray> overlay_;  // their current bytes
    QByteArray tail_;             // records mappedCount_ .. recordCount_-1
    void keepMapped(int rec);
    void columnsWritten(int rec);
    std::vector<char> deleted_;  // the deletion flag of every record, 1 when deleted
    mutable std::unordered_map<int, TextColumn> columns_;
    char* writablePtr(int rec);
    quint32 memoNextBlock_ = 1;
    int memoBlockSize_ = 512;
    CodePage codePage_;
};

// Field types and widths as they are stored for a layout entry.
DbfField storedField(const FieldSpec& spec);

// `text` in Windows-1250; throws TableError naming the first character that has no byte there
// (whole) and the field `fieldName` by its caption.
QByteArray encodeFieldText(const QString& text, const QString& fieldName);
QByteArray encodeFieldText(const CodePage& codePage, const QString& text, const QString& fieldName);
