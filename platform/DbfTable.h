// A dBase IV table file (.dbf) with its memo file (.dbt), read into memory on open and
// written through on every change. No indexes; deleted records stay in the file.
//
// Contract:
// - Character fields hold at most 255 bytes; text is stored in Windows-1250 (language driver
//   0xC8) and a character that has no byte there is refused with TableError.
// - Memo and blob fields (type M) keep their bytes in the .dbt, in 512-byte blocks; each memo
//   starts with FF FF 08 00 and a length that counts those 8 header bytes (as dBase IV does),
//   and is followed by 0x1F bytes. Readers accept a length with or without the header bytes.
// - writeRecord() and writeMemo() return only after the bytes reached the file.
// - A malformed or truncated file is refused on open with TableError; no read goes past
//   the bytes the file holds.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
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
    static QString memoPathFor(const QString& dbfPath);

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

    bool isDeleted(int rec) const { return recordPtr(rec)[0] == '*'; }
    // Text of a field: character fields without trailing blanks, numbers trimmed,
    // logical fields "T", "F" or empty, memo fields their text.
    QString text(int rec, int fieldIdx) const;
    QString textFrom(const char* record, int fieldIdx) const;
    QByteArray memoBytes(int rec, int fieldIdx) const;
    QByteArray memoBytesFrom(const char* record, int fieldIdx) const;
    const char* recordPtr(int rec) const { return data_.constData() + static_cast<qsizetype>(rec) * recordLength_; }
    QByteArray record(int rec) const { return QByteArray(recordPtr(rec), recordLength_); }
    QByteArray blankRecord() const;

    // Puts `value` into a record buffer (not memo fields). Throws TableError for a character
    // that cannot be stored or a number that is not an integer of the field's width.
    void encodeInto(QByteArray& record, int fieldIdx, const QString& value) const;
    // Stores memo bytes and puts the block reference into the record buffer. An empty value
    // clears the reference. Changed bytes always go to new blocks (the old memo stays whole until
    // the record that refers to the new one is written); bytes equal to the record's current
    // memo keep its blocks.
    void writeMemoInto(QByteArray& record, int fieldIdx, const QByteArray& bytes);

    // Writes a record at `rec`; rec == recordCount() appends. A record is changed by one write;
    // an append cut short (error or crash) leaves no new live row for any reader, whether it
    // trusts the record count or reads up to the end mark.
    void writeRecord(int rec, const QByteArray& record);
    void setDeleted(int rec, bool deleted);

private:
    int memoBlock(const char* record, int fieldIdx) const;
    QByteArray readMemo(int block) const;
    void writeHeaderCount();

    bool open_ = false;
    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QFile> memo_;
    QByteArray header_;
    std::vector<DbfField> fields_;
    int headerLength_ = 0;
    int recordLength_ = 0;
    int recordCount_ = 0;
    QByteArray data_;
    quint32 memoNextBlock_ = 1;
    int memoBlockSize_ = 512;
};

// Field types and widths as they are stored for a layout entry.
DbfField storedField(const FieldSpec& spec);

// `text` in Windows-1250; throws TableError naming the first character that has no byte there
// (whole) and the field `fieldName` by its caption.
QByteArray encodeFieldText(const QString& text, const QString& fieldName);
