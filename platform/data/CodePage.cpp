/*
 * Maps a table's language-driver byte to one of the single-byte tables from the included table
 * file, and converts between those bytes and QString. Bytes below 0x80 stand for themselves in
 * both directions, and bytes from 0x80 up index the page's 128-entry table. Decoding reads that
 * table directly. Encoding needs the reverse map, which is built on first use for each table and
 * shared by every CodePage under a mutex. A CodePage holds only pointers to static data, so
 * copying it is cheap and equality compares table identity.
 */
#include "platform/data/CodePage.h"

#include <array>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

#include "platform/data/CodePageTables.inc"

// One row of the lookup: the driver byte, the 128-entry table for bytes 0x80 to 0xFF, and the name
// shown to the user.
struct Known {
    unsigned char driver;
    const std::array<char16_t, 128>* high;
    const char* name;
};

// The language-driver bytes python3-dbfread knows (its codepages table), with the single-byte
// code page each names; 0 (none named) is taken as Windows-1250. The multi-byte pages
// (0x13, 0x4D-0x4F, 0x78-0x7B) are not read.
const Known kKnown[] = {
    {0x00, &k_cp1250, "Windows-1250"}, {0x01, &k_cp437, "437"},   {0x02, &k_cp850, "850"},
    {0x03, &k_cp1252, "Windows-1252"}, {0x04, &k_mac_roman, "Mac Roman"}, {0x08, &k_cp865, "865"},
    {0x09, &k_cp437, "437"},           {0x0A, &k_cp850, "850"},   {0x0B, &k_cp437, "437"},
    {0x0D, &k_cp437, "437"},           {0x0E, &k_cp850, "850"},   {0x0F, &k_cp437, "437"},
    {0x10, &k_cp850, "850"},           {0x11, &k_cp437, "437"},   {0x12, &k_cp850, "850"},
    {0x14, &k_cp850, "850"},           {0x15, &k_cp437, "437"},   {0x16, &k_cp850, "850"},
    {0x17, &k_cp865, "865"},           {0x18, &k_cp437, "437"},   {0x19, &k_cp437, "437"},
    {0x1A, &k_cp850, "850"},           {0x1B, &k_cp437, "437"},   {0x1C, &k_cp863, "863"},
    {0x1D, &k_cp850, "850"},           {0x1F, &k_cp852, "852"},   {0x22, &k_cp852, "852"},
    {0x23, &k_cp852, "852"},           {0x24, &k_cp860, "860"},   {0x25, &k_cp850, "850"},
    {0x26, &k_cp866, "866"},           {0x37, &k_cp850, "850"},   {0x40, &k_cp852, "852"},
    {0x50, &k_cp874, "874"},           {0x57, &k_cp1252, "Windows-1252"}, {0x58, &k_cp1252, "Windows-1252"},
    {0x59, &k_cp1252, "Windows-1252"}, {0x64, &k_cp852, "852"},   {0x65, &k_cp866, "866"},
    {0x66, &k_cp865, "865"},           {0x67, &k_cp861, "861"},   {0x6A, &k_cp737, "737"},
    {0x6B, &k_cp857, "857"},           {0x7C, &k_cp874, "874"},   {0x7D, &k_cp1255, "Windows-1255"},
    {0x7E, &k_cp1256, "Windows-1256"}, {0xC8, &k_cp1250, "Windows-1250"}, {0xC9, &k_cp1251, "Windows-1251"},
    {0xCA, &k_cp1254, "Windows-1254"}, {0xCB, &k_cp1253, "Windows-1253"}, {0x96, &k_mac_cyrillic, "Mac Cyrillic"},
    {0x97, &k_mac_latin2, "Mac Latin 2"}, {0x98, &k_mac_greek, "Mac Greek"},
};

// Builds the character-to-byte map of one table on first request and caches it by the table's
// address, so driver bytes that share a table share one map; the reference stays valid because
// std::map never moves its nodes. Example: if entries 5 and 16 hold the same character, the loop
// assigns 0x90 first and then 0x85, leaving 0x85.
const std::unordered_map<char16_t, char>& reverseOf(const std::array<char16_t, 128>* high)
{
    static std::mutex lock;
    static std::map<const void*, std::unordered_map<char16_t, char>> tables;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = tables.find(high);
    if (it == tables.end()) {
        std::unordered_map<char16_t, char> m;
        for (int i = 127; i >= 0; --i)  // the lowest byte wins where a page repeats a character
            m[(*high)[static_cast<size_t>(i)]] = static_cast<char>(0x80 + i);
        it = tables.emplace(high, std::move(m)).first;
    }
    return it->second;
}

}  // namespace

CodePage::CodePage() : high_(&k_cp1250), name_("Windows-1250") {}

// Linear search in which the first matching row wins; a byte missing from the list gives no code
// page, and the caller chooses what to do.
std::optional<CodePage> CodePage::forDriver(unsigned char driver)
{
    for (const Known& k : kKnown)
        if (k.driver == driver)
            return CodePage(k.high, k.name);
    return std::nullopt;
}

QString CodePage::decode(const char* data, qsizetype size) const
{
    if (size <= 0)
        return QString();  // no allocation for an empty field
    // Each byte becomes exactly one UTF-16 unit, so the result has the input's length and is
    // filled in place.
    QString out(size, Qt::Uninitialized);
    QChar* o = out.data();
    const auto& high = *high_;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // Example: byte 0x41 gives 'A', and byte 0xB9 gives high[0x39].
        o[i] = b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
    }
    return out;
}

std::optional<QByteArray> CodePage::encode(const QString& text, QString* bad) const
{
    // One byte per UTF-16 unit, so the output length equals the text's length.
    QByteArray out(text.size(), Qt::Uninitialized);
    const std::unordered_map<char16_t, char>* rev = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        // The reverse map is fetched only on the first non-ASCII unit, so pure ASCII text never
        // takes the mutex.
        if (!rev)
            rev = &reverseOf(high_);
        auto it = rev->find(c);
        // A surrogate half can never be one byte, so it is refused even if a table entry matched
        // it; when it starts a pair, both halves are reported.
        if (it == rev->end() || text[i].isSurrogate()) {
            if (bad) {
                const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                *bad = text.mid(i, pair ? 2 : 1);
            }
            return std::nullopt;
        }
        out[i] = it->second;
    }
    return out;
}
