#include "platform/data/DbfTable.h"

#include "platform/data/CodePage.h"
#include "platform/data/Cp1250.h"
#include "platform/data/DataMessages.h"
#include "platform/data/FieldCaptions.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "platform/data/MappedFileGuard.h"
#include "platform/data/UserPrompts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr char kLanguageDriver1250 = static_cast<char>(0xC8);
constexpr int kMemoBlock = 512;
// The header byte dBase IV sets while a transaction is incomplete: here, while an append runs.
constexpr int kAppendMark = 14;

// The byte at `pos` of `file`; NUL past its end.
char byteAt(QFile& file, qint64 pos)
{
    char c = '\0';
    return file.seek(pos) && file.read(&c, 1) == 1 ? c : '\0';
}

[[noreturn]] void malformed(const QString& path, const QString& why)
{
    throw TableError(damagedTableMessage(path, why));
}

quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

void putLe16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void putLe32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

void stampDate(QByteArray& header)
{
    const QDate d = QDate::currentDate();
    header[1] = static_cast<char>(d.year() - 1900);
    header[2] = static_cast<char>(d.month());
    header[3] = static_cast<char>(d.day());
}

bool isMemoType(char t) { return t == 'M' || t == 'B' || t == 'G' || t == 'P'; }

QByteArray memoHeaderBlock(const QString& dbfPath)
{
    QByteArray h(kMemoBlock, '\0');
    putLe32(h, 0, 1);  // next free block
    const QByteArray base = QFileInfo(dbfPath).completeBaseName().toLatin1().left(8);
    std::memcpy(h.data() + 8, base.constData(), static_cast<size_t>(base.size()));
    putLe16(h, 20, kMemoBlock);
    return h;
}

// The stored text of a character field without its trailing blanks and NULs (wide fields are
// mostly blanks: they are skipped eight bytes at a time, then byte by byte).
QByteArrayView storedText(const char* p, int len)
{
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    quint64 word;
    while (len >= 8 && (std::memcpy(&word, p + len - 8, 8), word == kBlanks || word == 0))
        len -= 8;
    while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\0'))
        --len;
    return QByteArrayView(p, len);
}

}  // namespace

DbfField storedField(const FieldSpec& spec)
{
    DbfField f;
    f.name = spec.name;
    switch (spec.type) {
    case FieldType::Char:
        f.type = 'C';
        f.length = std::clamp(spec.width, 1, 255);
        break;
    case FieldType::Logical:
        f.type = 'L';
        f.length = 1;
        break;
    case FieldType::Numeric:
        f.type = 'N';
        f.length = std::clamp(spec.width, 1, 20);
        break;
    case FieldType::Memo:
    case FieldType::Blob:
        f.type = 'M';
        f.length = 10;
        break;
    }
    return f;
}

QByteArray encodeFieldText(const QString& text, const QString& fieldName)
{
    return encodeFieldText(CodePage(), text, fieldName);
}

QByteArray encodeFieldText(const CodePage& codePage, const QString& text, const QString& fieldName)
{
    QString bad;
    auto bytes = codePage.encode(text, &bad);
    if (!bytes)
        throw TableError(unstorableCharacterMessage(fieldCaption(fieldName),
                                                    bad.isEmpty() ? bad : wholeCharacter(text, bad.front())));
    return *bytes;
}

DbfTable::DbfTable() = default;
DbfTable::~DbfTable() = default;

QByteArray DbfTable::encodeText(const QString& text, const QString& fieldName) const
{
    return encodeFieldText(codePage_, text, fieldName);
}

QString DbfTable::findMemoFile(const QString& dbfPath)
{
    const QString expected = memoPathFor(dbfPath);
    if (QFileInfo::exists(expected))
        return expected;
    // The same name in another letter case (AGENCIAS.DBT beside agencias.dbf).
    const QFileInfo fi(expected);
    const QStringList names = fi.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : names)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return fi.path() + QLatin1Char('/') + n;
    return expected;
}

QString DbfTable::memoPathFor(const QString& dbfPath)
{
    QFileInfo fi(dbfPath);
    const QString suffix = fi.suffix();
    const QString ext = (!suffix.isEmpty() && suffix[0].isUpper()) ? QStringLiteral("DBT") : QStringLiteral("dbt");
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.') + ext;
}

void DbfTable::create(const QString& path, const TableLayout& layout)
{
    if (layout.empty() || layout.size() > 255)
        throw TableError(QStringLiteral("Nieprawidłowy układ tabeli %1.").arg(path));
    bool hasMemo = false;
    int recordLength = 1;
    QByteArray descriptors;
    for (const FieldSpec& spec : layout) {
        const DbfField f = storedField(spec);
        const QByteArray name = f.name.toLatin1();
        if (name.isEmpty() || name.size() > 10)
            throw TableError(QStringLiteral("Nieprawidłowa nazwa pola: %1").arg(f.name));
        QByteArray d(32, '\0');
        std::memcpy(d.data(), name.constData(), static_cast<size_t>(name.size()));
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        d[17] = 0;
        descriptors += d;
        recordLength += f.length;
        hasMemo = hasMemo || f.type == 'M';
    }
    const int headerLength = 32 + descriptors.size() + 1;
    QByteArray header(32, '\0');
    header[0] = static_cast<char>(hasMemo ? 0x8B : 0x03);
    stampDate(header);
    putLe32(header, 4, 0);
    putLe16(header, 8, static_cast<quint16>(headerLength));
    putLe16(header, 10, static_cast<quint16>(recordLength));
    header[29] = kLanguageDriver1250;
    QByteArray file = header + descriptors;
    file += '\x0D';
    file += '\x1A';

    // The memo file first: a table that refers to memos never exists without its .dbt.
    if (hasMemo)
        fileops::writeFileAtomic(memoPathFor(path), memoHeaderBlock(path));
    fileops::writeFileAtomic(path, file);
}

qint64 DbfTable::createdSize(const TableLayout& layout)
{
    // The header, a descriptor of 32 bytes per field, the header's end and the file's end mark.
    return 32 + 32 * static_cast<qint64>(layout.size()) + 1 + 1;
}

void DbfTable::open(const QString& path)
{
    close();
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the records are mapped, and the few bytes read past them are read where they lie.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) &&
        !file->open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        throw TableError(QStringLiteral("Nie można otworzyć tabeli %1.").arg(QDir::toNativeSeparators(path)));
    const qint64 size = file->size();
    if (size < 33)
        malformed(path, QStringLiteral("plik za krótki"));
    QByteArray head = file->read(32);
    if (head.size() != 32)
        malformed(path, QStringLiteral("nagłówek"));
    const auto version = static_cast<unsigned char>(head[0]);
    if ((version & 0x07) != 3 && (version & 0x07) != 4)
        malformed(path, QStringLiteral("nieobsługiwana wersja"));
    int count = static_cast<int>(std::min<quint32>(le32(head.constData() + 4), 0x7FFFFFFF));
    const int headerLength = le16(head.constData() + 8);
    const int recordLength = le16(head.constData() + 10);
    if (headerLength < 33 || headerLength > size || recordLength < 2)
        malformed(path, QStringLiteral("nagłówek"));
    file->seek(0);
    const QByteArray fullHeader = file->read(headerLength);
    if (fullHeader.size() != headerLength)
        malformed(path, QStringLiteral("nagłówek"));

    const auto codePage = CodePage::forDriver(static_cast<unsigned char>(head[29]));
    if (!codePage)
        malformed(path, QStringLiteral("nieobsługiwana strona kodowa: bajt sterownika języka 0x%1")
                            .arg(QString::number(static_cast<unsigned char>(head[29]), 16).toUpper().rightJustified(2, QLatin1Char('0'))));

    // Field descriptors up to the terminator: 0x0D as dBase writes it; some tools end the
    // header with 0x0A or 0x00 instead.
    auto isTerminator = [](char c) { return c == '\x0D' || c == '\x0A' || c == '\0'; };
    std::vector<DbfField> fields;
    int descriptorPos = 32;  // where the next field descriptor starts
    bool hasMemoField = false;
    int highBytes = 0;  // the decimals bytes of character fields, counted as high length bytes
    while (descriptorPos + 32 <= headerLength && !isTerminator(fullHeader[descriptorPos])) {
        const char* d = fullHeader.constData() + descriptorPos;
        DbfField f;
        f.name = QString::fromLatin1(d, static_cast<qsizetype>(strnlen(d, 11)));
        f.type = d[11];
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        if (f.type == 'C')
            highBytes += f.decimals * 256;
        if (f.name.isEmpty() || f.length <= 0)
            malformed(path, QStringLiteral("opis pola"));
        hasMemoField = hasMemoField || isMemoType(f.type);
        fields.push_back(f);
        descriptorPos += 32;
    }
    if (fields.empty() || descriptorPos >= headerLength + 1
        || (descriptorPos < headerLength && !isTerminator(fullHeader[descriptorPos])))
        malformed(path, QStringLiteral("opis pól"));
    // A character field longer than 255 keeps the high byte of its length in the decimals byte;
    // that reading holds only when the record length in the header agrees with it.
    int offset = 0;
    for (const DbfField& f : fields)
        offset += f.length;
    if (offset + 1 != recordLength && highBytes > 0 && offset + highBytes + 1 == recordLength) {
        for (DbfField& f : fields)
            if (f.type == 'C')
                f.length += f.decimals * 256;
        offset += highBytes;
    }
    if (offset + 1 != recordLength)
        malformed(path, QStringLiteral("długość rekordu"));
    offset = 0;
    for (DbfField& f : fields) {
        if (f.type == 'C')
            f.decimals = 0;
        f.offset = offset;
        offset += f.length;
    }
    qint64 needed = static_cast<qint64>(headerLength) + static_cast<qint64>(count) * recordLength;
    if (needed > size)
        malformed(path, QStringLiteral("plik obcięty"));
    // Past the records the header counts lies the end mark, or nothing, or records marked
    // deleted. A live record there is never hidden and then written over: it is another
    // program's, and the table is refused; unless it is what the program's own append left when
    // it was cut short, which the header's append mark tells (appendRecord()). Such an append is
    // finished below: its record is kept when it was written whole (its end mark after it), and
    // marked deleted otherwise.
    auto flagAt = [&file](qint64 pos) { return byteAt(*file, pos); };
    const bool appendCutShort = head[kAppendMark] == '\x01';
    bool appendKept = false;
    qint64 appendDropped = -1;
    if (appendCutShort && flagAt(needed) == ' ') {
        if (needed + recordLength < size && flagAt(needed + recordLength) == '\x1A')
            appendKept = true;
        else
            appendDropped = needed;
    }
    for (qint64 pos = appendCutShort && (appendKept || appendDropped >= 0) ? needed + recordLength : needed;
         pos + recordLength <= size; pos += recordLength) {
        const char flag = flagAt(pos);
        if (flag == ' ')
            malformed(path, rowsPastCountReason());
        if (flag != '*')
            break;  // the end mark, or bytes that are no record
    }
    if (appendKept) {
        ++count;
        needed += recordLength;
    }
    // The records are mapped, not copied: opening a large table then costs no copy and no
    // fresh memory, and only the pages that are read are touched. Where the file cannot be
    // mapped they are read.
    const qint64 dataBytes = static_cast<qint64>(count) * recordLength;
    const char* map = nullptr;
    QByteArray data;
    if (dataBytes > 0) {
        map = reinterpret_cast<const char*>(file->map(headerLength, dataBytes));
        // A map is used only under the guard that keeps a cut by another program from ending
        // the program.
        cut_.store(false, std::memory_order_release);
        if (map && !guardMappedRange(map, static_cast<std::size_t>(dataBytes), &cut_)) {
            file->unmap(reinterpret_cast<uchar*>(const_cast<char*>(map)));
            map = nullptr;
        }
        if (!map) {
            file->seek(headerLength);
            data = file->read(dataBytes);
            if (data.size() != dataBytes)
                malformed(path, QStringLiteral("plik obcięty"));
        }
    }

    struct Release {
        const char*& map;
        ~Release() { if (map) releaseMappedRange(map); }
    } release{map};

    std::unique_ptr<QFile> memo;
    if (hasMemoField) {
        const QString memoPath = findMemoFile(path);
        memo = std::make_unique<QFile>(memoPath);
        // Unbuffered: memos are read whole at their blocks, never a buffer's worth around them.
        if (!memo->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) &&
            !memo->open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            throw TableError(missingMemoFileMessage(memoPath));
        const QByteArray mh = memo->read(24);
        if (mh.size() < 24)
            malformed(memoPath, QStringLiteral("nagłówek pliku .dbt"));
        const int bs = le16(mh.constData() + 20);
        memoBlockSize_ = (bs >= 64 && bs <= 32768) ? bs : kMemoBlock;
        const qint64 msize = memo->size();
        memoNextBlock_ = static_cast<quint32>(std::max<qint64>(1, (msize + memoBlockSize_ - 1) / memoBlockSize_));
        memoNextBlock_ = std::max(memoNextBlock_, le32(mh.constData()));
    }

    path_ = path;
    file_ = std::move(file);
    memo_ = std::move(memo);
    header_ = fullHeader;
    fields_ = std::move(fields);
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    recordCount_ = count;
    map_ = map;
    mappedCount_ = map ? count : 0;
    tail_ = std::move(data);
    changed_.clear();
    overlay_.clear();
    columns_.clear();
    // The deletion flags, the one pass over every record on open.
    deleted_.resize(static_cast<size_t>(count));
    for (int rec = 0; rec < count; ++rec)
        deleted_[static_cast<size_t>(rec)] = recordPtr(rec)[0] == '*' ? 1 : 0;
    map = nullptr;  // released by close() from now on
    codePage_ = *codePage;
    open_ = true;
    if (cutShort()) {
        const QString message = cutError();
        close();
        throw TableError(message);
    }
    // A memo that runs past the end of the memo file (the file was cut short) would show part of
    // its text as the whole, and a change would store that part: such a table is refused whole.
    // Without reading every memo: each live memo's start is checked against the file's size from
    // the records alone, and the length of the one that starts last is read. Memos do not overlap,
    // so a file cut short leaves starts past its end or cuts that last memo. A length that runs
    // past the end elsewhere (a damaged memo file) is met when that memo is read (readMemo()).
    if (memo_) {
        std::vector<int> memoFields;
        for (int i = 0; i < fieldCount(); ++i)
            if (isMemoType(fields_[static_cast<size_t>(i)].type))
                memoFields.push_back(i);
        const qint64 memoSize = memo_->size();
        bool startPastEnd = false;
        int lastBlock = 0;
        for (int rec = 0; rec < count && !startPastEnd; ++rec) {
            if (deleted_[static_cast<size_t>(rec)])
                continue;
            for (int f : memoFields) {
                const int block = memoBlock(recordPtr(rec), f);
                if (block <= 0)
                    continue;
                if (static_cast<qint64>(block) * memoBlockSize_ >= memoSize) {
                    startPastEnd = true;
                    break;
                }
                lastBlock = std::max(lastBlock, block);
            }
        }
        if (startPastEnd || (lastBlock > 0 && memoPastEnd(lastBlock, memoSize))) {
            const QString message = cutMemoFileMessage(memo_->fileName());
            close();
            throw TableError(message);
        }
    }
    if (appendCutShort) {
        // The append is finished as it would have ended: the new count (with the kept record)
        // and the mark cleared in one write, a record not written whole marked deleted first.
        try {
            if (appendDropped >= 0)
                fileops::writeAt(*file_, appendDropped, QByteArray(1, '*'));
            header_[kAppendMark] = 0;
            writeHeaderCount();
        } catch (const AppError& e) {
            close();
            throw TableError(damagedTableMessage(path, interruptedAppendUnfinishedReason(e.message())));
        }
        prompts().message(appendKept ? interruptedAppendKeptMessage(path) : interruptedAppendDroppedMessage(path));
    }
}

void DbfTable::syncToDisk()
{
    if (!open_)
        return;
    if (file_)
        fileops::syncFile(*file_, path_);
    if (memo_)
        fileops::syncFile(*memo_);
}

void DbfTable::close()
{
    // The map goes with the file handle, before anything may replace or rename the file (which
    // Windows refuses while a map of it is open).
    if (map_)
        releaseMappedRange(map_);
    if (map_ && file_)
        file_->unmap(reinterpret_cast<uchar*>(const_cast<char*>(map_)));
    file_.reset();
    memo_.reset();
    fields_.clear();
    map_ = nullptr;
    cut_.store(false, std::memory_order_release);
    memoCut_.store(false, std::memory_order_release);
    mappedCount_ = 0;
    changed_.clear();
    overlay_.clear();
    tail_.clear();
    deleted_.clear();
    columns_.clear();
    header_.clear();
    recordCount_ = 0;
    ownBytesPastCount_ = false;
    open_ = false;
}

int DbfTable::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString DbfTable::text(int rec, int fieldIdx) const
{
    return textFrom(recordPtr(rec), fieldIdx);
}

QString DbfTable::textFrom(const char* record, int fieldIdx) const
{
    const DbfField& f = field(fieldIdx);
    const char* p = record + 1 + f.offset;
    if (isMemoType(f.type)) {
        const QByteArray bytes = memoBytesFrom(record, fieldIdx);
        return codePage_.decode(bytes);
    }
    int len = f.length;
    if (f.type == 'C') {
        const QByteArrayView stored = storedText(p, len);
        return codePage_.decode(stored.data(), stored.size());
    }
    if (f.type == 'L') {
        switch (p[0]) {
        case 'T': case 't': case 'Y': case 'y': return QStringLiteral("T");
        case 'F': case 'f': case 'N': case 'n': return QStringLiteral("F");
        default: return QString();
        }
    }
    int start = 0;
    while (start < len && (p[start] == ' ' || p[start] == '\0'))
        ++start;
    while (len > start && (p[len - 1] == ' ' || p[len - 1] == '\0'))
        --len;
    if (f.type == 'N' || f.type == 'F') {
        // Stars mark a number that overflowed its field (some tools also pad with them).
        while (start < len && p[start] == '*')
            ++start;
        while (len > start && p[len - 1] == '*')
            --len;
    }
    return codePage_.decode(p + start, len - start);
}

int DbfTable::memoBlock(const char* record, int fieldIdx) const
{
    const DbfField& f = field(fieldIdx);
    const char* p = record + 1 + f.offset;
    if (f.length == 4)  // binary block number (Visual FoxPro style)
        return static_cast<int>(le32(p));
    int i = 0;
    while (i < f.length && (p[i] == ' ' || p[i] == '\0'))
        ++i;
    if (i == f.length)
        return 0;  // no memo
    // The usual reference: blanks, then digits to the end of the field (read without a copy, as
    // every record's reference is read when the table opens).
    if (p[i] >= '0' && p[i] <= '9' && f.length - i <= 9) {
        int block = 0;
        int d = i;
        while (d < f.length && p[d] >= '0' && p[d] <= '9')
            block = block * 10 + (p[d++] - '0');
        if (d == f.length)
            return block;
    }
    bool ok = false;
    const int block = QByteArray(p, f.length).trimmed().toInt(&ok);
    return ok ? block : 0;
}

QByteArray DbfTable::memoBytes(int rec, int fieldIdx) const
{
    return memoBytesFrom(recordPtr(rec), fieldIdx);
}

QByteArray DbfTable::memoBytesFrom(const char* record, int fieldIdx) const
{
    if (!memo_)
        return {};
    const int block = memoBlock(record, fieldIdx);
    return block > 0 ? readMemo(block) : QByteArray();
}

namespace {
bool isDbase4MemoHead(const QByteArray& head)
{
    return head.size() == 8 && static_cast<unsigned char>(head[0]) == 0xFF &&
           static_cast<unsigned char>(head[1]) == 0xFF && head[2] == 0x08 && head[3] == 0x00;
}

// The fewest bytes after its 8 header bytes that a dBase IV memo of `length` holds: its length
// counts the header bytes (dBase IV), or not (some writers).
qint64 leastMemoBytes(qint64 length) { return length < 8 ? length : length - 8; }
}  // namespace

bool DbfTable::memoPastEnd(int block, qint64 memoSize) const
{
    const qint64 at = static_cast<qint64>(block) * memoBlockSize_;
    if (at >= memoSize)
        return true;
    memo_->seek(at);
    const QByteArray head = memo_->read(8);
    if (!isDbase4MemoHead(head))
        return false;  // a dBase III memo runs up to its end mark, or to the end of the file
    return memoSize - at - 8 < leastMemoBytes(le32(head.constData() + 4));
}

QByteArray DbfTable::readMemo(int block) const
{
    const qint64 size = memo_->size();
    const qint64 at = static_cast<qint64>(block) * memoBlockSize_;
    // A memo past the end of the file (cut short by another program since the table was opened)
    // is shown as nothing rather than as part, and the table takes no more changes.
    if (memoPastEnd(block, size)) {
        memoCut_.store(true, std::memory_order_release);
        return {};
    }
    memo_->seek(at);
    const QByteArray head = memo_->read(8);
    if (head.size() != 8)
        return {};
    if (isDbase4MemoHead(head)) {
        const qint64 length = le32(head.constData() + 4);
        const QByteArray buf = memo_->read(std::min(length, size - at - 8));
        // dBase IV counts the 8 header bytes in the length; some writers do not. When the
        // 8 bytes after the shorter reading are data rather than padding, the writer did not.
        if (length < 8)
            return buf;
        if (buf.size() == length) {
            bool padding = false;
            for (char c : buf.right(8))
                padding = padding || c == '\0' || c == '\x1A' || c == '\x1F';
            if (!padding)
                return buf;
        }
        return buf.left(length - 8);
    }
    // dBase III memo: text up to the 0x1A terminator.
    memo_->seek(at);
    QByteArray out;
    while (out.size() < 16 * 1024 * 1024) {
        const QByteArray chunk = memo_->read(memoBlockSize_);
        if (chunk.isEmpty())
            break;
        const int end = chunk.indexOf('\x1A');
        if (end >= 0) {
            out += chunk.left(end);
            break;
        }
        out += chunk;
    }
    return out;
}

QByteArray DbfTable::blankRecord() const
{
    return QByteArray(recordLength_, ' ');
}

void DbfTable::encodeInto(QByteArray& record, int fieldIdx, const QString& value) const
{
    const DbfField& f = field(fieldIdx);
    char* p = record.data() + 1 + f.offset;
    if (f.type == 'L') {
        const QString v = value.trimmed().toUpper();
        char c = ' ';
        if (v == QLatin1String("T") || v == QLatin1String("TRUE") || v == QLatin1String("Y") || v == QLatin1String("1"))
            c = 'T';
        else if (v == QLatin1String("F") || v == QLatin1String("FALSE") || v == QLatin1String("N") || v == QLatin1String("0"))
            c = 'F';
        else if (!v.isEmpty())
            throw TableError(QStringLiteral("„%1” nie jest wartością logiczną (pole %2).").arg(value, f.name));
        p[0] = c;
        return;
    }
    if (f.type == 'N' || f.type == 'F') {
        const QString v = value.trimmed();
        QByteArray digits;
        if (!v.isEmpty()) {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (!ok)
                throw TableError(QStringLiteral("„%1” nie jest liczbą całkowitą (pole %2).").arg(value, f.name));
            digits = QByteArray::number(n);
            if (digits.size() > f.length)
                throw TableError(QStringLiteral("Liczba %1 nie mieści się w polu %2.").arg(value, f.name));
        }
        std::memset(p, ' ', static_cast<size_t>(f.length));
        std::memcpy(p + f.length - digits.size(), digits.constData(), static_cast<size_t>(digits.size()));
        return;
    }
    if (isMemoType(f.type))
        throw TableError(QStringLiteral("Pole %1 jest polem notatki.").arg(f.name));
    const QByteArray bytes = encodeText(value, f.name);
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), f.length));
    std::memset(p, ' ', static_cast<size_t>(f.length));
    std::memcpy(p, bytes.constData(), static_cast<size_t>(n));
}

void DbfTable::writeMemoInto(QByteArray& record, int fieldIdx, const QByteArray& bytes)
{
    const DbfField& f = field(fieldIdx);
    if (!memo_)
        throw TableError(QStringLiteral("Tabela %1 nie ma pliku notatek.").arg(QDir::toNativeSeparators(path_)));
    char* p = record.data() + 1 + f.offset;
    if (bytes.isEmpty()) {
        std::memset(p, ' ', static_cast<size_t>(f.length));
        return;
    }
    checkInPlace();
    // A memo is never overwritten in place: changed bytes go to new blocks at the end of the
    // .dbt, and the record that refers to them (written by the caller) is the one step that makes
    // the change; until then the record keeps its old memo, whole. Unchanged bytes keep their blocks.
    const int oldBlock = memoBlock(record.constData(), fieldIdx);
    if (oldBlock > 0 && readMemo(oldBlock) == bytes)
        return;
    checkNotCut();  // the old memo found running past the end of its file: nothing is written
    QByteArray blockData("\xFF\xFF\x08\x00", 4);
    blockData.resize(8);
    putLe32(blockData, 4, static_cast<quint32>(bytes.size() + 8));
    blockData += bytes;
    const qint64 need = blockData.size() + 8;  // 0x1F bytes after the memo
    const qint64 padded = (need + memoBlockSize_ - 1) / memoBlockSize_ * memoBlockSize_;
    blockData += QByteArray(static_cast<qsizetype>(padded - blockData.size()), '\x1F');

    const quint32 block = memoNextBlock_;
    fileops::writeAt(*memo_, static_cast<qint64>(block) * memoBlockSize_, blockData);
    memoNextBlock_ = block + static_cast<quint32>(padded / memoBlockSize_);
    QByteArray next(4, '\0');
    putLe32(next, 0, memoNextBlock_);
    fileops::writeAt(*memo_, 0, next);

    if (f.length == 4) {  // binary block number (Visual FoxPro style)
        qToLittleEndian(block, p);
    } else {
        const QByteArray ref = QByteArray::number(block).rightJustified(f.length, ' ');
        std::memcpy(p, ref.constData(), static_cast<size_t>(f.length));
    }
}

QString DbfTable::cutError() const
{
    if (memoCut_.load(std::memory_order_acquire) && memo_)
        return cutMemoFileMessage(memo_->fileName());
    return QStringLiteral("Plik tabeli %1 został skrócony przez inny program, gdy był otwarty. Dane tej tabeli "
                          "nie są już pokazywane ani zapisywane; zamknij okno i sprawdź plik.")
        .arg(QDir::toNativeSeparators(path_));
}

void DbfTable::checkNotCut() const
{
    if (cutShort())
        throw TableError(cutError());
}

void DbfTable::checkInPlace() const
{
    if (!open_)
        throw TableError(QStringLiteral("Tabela nie jest otwarta."));
    checkNotCut();
    auto refuse = [](const QString& p) {
        throw TableError(QStringLiteral("Plik %1 został usunięty, przeniesiony lub zastąpiony innym, gdy program z niego "
                                        "korzystał. Zmiana nie została zapisana.")
                             .arg(QDir::toNativeSeparators(p)));
    };
    if (!fileops::stillAtPath(*file_, path_))
        refuse(path_);
    if (memo_ && !fileops::stillAtPath(*memo_, memo_->fileName()))
        refuse(memo_->fileName());
}

void DbfTable::writeRecord(int rec, const QByteArray& record)
{
    Q_ASSERT(record.size() == recordLength_);
    checkInPlace();
    if (rec < 0 || rec > recordCount_)
        throw TableError(QStringLiteral("Nieprawidłowy numer rekordu."));
    const qint64 at = headerLength_ + static_cast<qint64>(rec) * recordLength_;
    if (rec == recordCount_) {
        appendRecord(record);
    } else {
        if (rec < mappedCount_)
            keepMapped(rec);  // before the write: one that fails leaves the record as it was read
        fileops::writeAt(*file_, at, record);
        std::memcpy(writablePtr(rec), record.constData(), static_cast<size_t>(recordLength_));
        deleted_[static_cast<size_t>(rec)] = record[0] == '*' ? 1 : 0;
        columnsWritten(rec);
    }
}

namespace {

void addEntry(DbfTable::TextColumn& c, int rec, QByteArrayView text)
{
    c.entryStart.push_back(static_cast<quint32>(c.text.size()));
    c.entryRecord.push_back(rec);
    c.text.append(text.data(), text.size());
    c.text.append('\0');
}

}  // namespace

const DbfTable::TextColumn& DbfTable::textColumn(int fieldIdx) const
{
    auto it = columns_.find(fieldIdx);
    if (it != columns_.end())
        return it->second;
    const DbfField& f = field(fieldIdx);
    TextColumn c;
    c.entryStart.reserve(static_cast<size_t>(recordCount_) + 1);
    c.entryRecord.reserve(static_cast<size_t>(recordCount_) + 1);
    c.entryOf.reserve(static_cast<size_t>(recordCount_) + 1);
    for (int rec = 0; rec < recordCount_; ++rec) {
        c.entryOf.push_back(static_cast<quint32>(rec));
        addEntry(c, rec, storedText(recordPtr(rec) + 1 + f.offset, f.length));
    }
    checkNotCut();  // zero bytes past a cut are not kept as the column
    c.text.squeeze();
    return columns_.emplace(fieldIdx, std::move(c)).first->second;
}

void DbfTable::columnsWritten(int rec)
{
    std::vector<int> stale;
    for (auto& [fieldIdx, c] : columns_) {
        const DbfField& f = field(fieldIdx);
        const QByteArrayView now = storedText(recordPtr(rec) + 1 + f.offset, f.length);
        if (rec == static_cast<int>(c.entryOf.size())) {  // appended
            c.entryOf.push_back(static_cast<quint32>(c.entryStart.size()));
            addEntry(c, rec, now);
            continue;
        }
        const size_t e = c.entryOf[static_cast<size_t>(rec)];
        const qsizetype start = c.entryStart[e];
        const qsizetype room = (e + 1 < c.entryStart.size() ? c.entryStart[e + 1] : c.text.size()) - 1 - start;
        char* at = c.text.data() + start;
        if (now.size() <= room) {
            // Kept in its place, the rest of the entry NULs.
            std::memcpy(at, now.data(), static_cast<size_t>(now.size()));
            std::memset(at + now.size(), 0, static_cast<size_t>(room - now.size()));
            continue;
        }
        std::memset(at, 0, static_cast<size_t>(room));  // the old entry matches nothing now
        c.entryOf[static_cast<size_t>(rec)] = static_cast<quint32>(c.entryStart.size());
        addEntry(c, rec, now);
        if (c.entryStart.size() > 2 * static_cast<size_t>(recordCount_) + 1024)
            stale.push_back(fieldIdx);  // made again, compact, when next asked for
    }
    for (int fieldIdx : stale)
        columns_.erase(fieldIdx);
}

void DbfTable::findInColumn(int fieldIdx, QByteArrayView needle, std::vector<char>& match) const
{
    match.assign(static_cast<size_t>(recordCount_), needle.isEmpty() ? 1 : 0);
    if (needle.isEmpty() || needle.contains('\0'))
        return;
    const TextColumn& c = textColumn(fieldIdx);
    // One search through all the entries: a match never spans two (the needle has no NUL).
    const std::string_view text(c.text.constData(), static_cast<size_t>(c.text.size()));
    const std::string_view what(needle.data(), static_cast<size_t>(needle.size()));
    const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end());
    const size_t entries = c.entryStart.size();
    size_t e = 0;
    auto from = text.begin();
    while (from != text.end()) {
        size_t hit;
        if (what.size() < 4) {
            hit = text.find(what, static_cast<size_t>(from - text.begin()));
            if (hit == std::string_view::npos)
                break;
        } else {
            const auto found = searcher(from, text.end()).first;
            if (found == text.end())
                break;
            hit = static_cast<size_t>(found - text.begin());
        }
        while (e + 1 < entries && c.entryStart[e + 1] <= hit)
            ++e;
        match[static_cast<size_t>(c.entryRecord[e])] = 1;
        if (e + 1 >= entries)
            break;
        from = text.begin() + c.entryStart[e + 1];  // the next entry
    }
}


void DbfTable::keepMapped(int rec)
{
    // A record the program writes is kept beside the map from then on: what a map shows of a
    // file written through its handle is not promised to follow the write on every system, and a
    // write that fails half way must not show through.
    if (changed_.empty())
        changed_.assign(static_cast<size_t>(mappedCount_), 0);
    if (changed_[static_cast<size_t>(rec)])
        return;
    overlay_.emplace(rec, QByteArray(map_ + static_cast<qsizetype>(rec) * recordLength_, recordLength_));
    changed_[static_cast<size_t>(rec)] = 1;
}

char* DbfTable::writablePtr(int rec)
{
    if (rec >= mappedCount_)
        return tail_.data() + static_cast<qsizetype>(rec - mappedCount_) * recordLength_;
    return overlay_.at(rec).data();
}

char DbfTable::flagAt(qint64 pos) const
{
    return byteAt(*file_, pos);
}

void DbfTable::appendRecord(const QByteArray& record)
{
    const int rec = recordCount_;
    const qint64 at = headerLength_ + static_cast<qint64>(rec) * recordLength_;
    // A live record there was put past the count by another program since the table was
    // opened: it is never written over.
    if (!ownBytesPastCount_ && flagAt(at) == ' ')
        throw TableError(damagedTableMessage(path_, rowsPastCountReason()));
    // Three single writes: the header's append mark (dBase IV's mark of an incomplete
    // transaction), the record with the end mark after it, then the new count with the mark
    // cleared. Cut short after the first or the second, the mark tells the next open that the
    // bytes past the count are this append's (open() keeps a record written whole and drops any
    // other), never another program's.
    fileops::writeAt(*file_, kAppendMark, QByteArray(1, '\x01'));
    ownBytesPastCount_ = true;
    try {
        fileops::writeAt(*file_, at, record + '\x1A');
        ++recordCount_;
        try {
            writeHeaderCount();
        } catch (...) {
            --recordCount_;
            throw;
        }
    } catch (...) {
        abandonAppend(at);
        throw;
    }
    ownBytesPastCount_ = false;
    tail_.append(record);
    deleted_.push_back(record[0] == '*' ? 1 : 0);
    columnsWritten(rec);
}

void DbfTable::abandonAppend(qint64 at)
{
    // What of the record reached the file is no live row, and the mark goes. When the disk
    // refuses even that, the mark stays and the next open finishes the append.
    try {
        if (flagAt(at) == ' ')
            fileops::writeAt(*file_, at, QByteArray(1, '*'));
        fileops::writeAt(*file_, kAppendMark, header_.mid(kAppendMark, 1));
        ownBytesPastCount_ = false;
    } catch (const AppError&) {
    }
}

void DbfTable::setDeleted(int rec, bool deleted)
{
    QByteArray r = record(rec);
    r[0] = deleted ? '*' : ' ';
    writeRecord(rec, r);
}

void DbfTable::sync()
{
    if (!open_)
        return;
    fileops::syncFile(*file_, path_);
    if (memo_)
        fileops::syncFile(*memo_, memo_->fileName());
}

void DbfTable::writeHeaderCount()
{
    // Up to the append mark, so that the count and the mark change in one write.
    QByteArray head = header_.left(kAppendMark + 1);
    stampDate(head);
    putLe32(head, 4, static_cast<quint32>(recordCount_));
    fileops::writeAt(*file_, 0, head);
    header_.replace(0, head.size(), head);
}
