/*
 * Describes and maintains the on-disk side of the protocol registers: the field layouts of each
 * point table, the yearly protocol numbers and their counter file, and the folder of tables for
 * each protocol. It also handles the record of a store in progress and the default conclusion
 * text. nextProtocolNumber picks a number from the counter, the register rows and the existing
 * folders, and writeProtocolCounter records it once the protocol is stored. writeStoreRecord and
 * removeStoreRecord bracket a store, and settleStoreRecord, run once the register is open,
 * resolves a store that a crash interrupted. counterFileBytes and restoreCounter let a caller take
 * back a counter write.
 */
#include "protocols/ProtocolFiles.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "platform/data/Cp1250.h"
#include "platform/data/FileOps.h"
#include "core/DocumentNumbers.h"
#include "platform/data/Counters.h"
#include "platform/data/DocumentFolder.h"
#include "platform/data/IniFile.h"
#include "protocols/ProtocolTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

using catalogue::PointTable;
using catalogue::pointTable;

namespace {
// Path of the counter file inside a register folder; every counter read and write in this file
// goes through it, under the key PN.
QString counterPath(const QString& moduleDir) { return moduleDir + QLatin1Char('/') + catalogue::protocolsCounterFile(); }

// Builds a character field spec of the given width; every layout here uses only character fields.
FieldSpec C(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Char, width}; }

// Puts the kind-specific fields between a leading _point field of width 100 and a trailing _ocena
// field (width 50 unless given), so the twelve measurement fields of insulationPoints give a
// layout of 14 fields.
TableLayout withPoint(std::initializer_list<FieldSpec> rest, int ocena = 50)
{
    TableLayout l{C("_point", 100)};
    l.insert(l.end(), rest.begin(), rest.end());
    l.push_back(C("_ocena", ocena));
    return l;
}
}  // namespace

namespace layouts {
TableLayout insulationPoints()
{
    return withPoint({C("_L1L2", 20), C("_L2L3", 20), C("_L1L3", 20), C("_L1N", 20), C("_L2N", 20), C("_L3N", 20),
                      C("_L1PE", 20), C("_L2PE", 20), C("_L3PE", 20), C("_NPE", 20), C("_ra", 20), C("_uiso", 20)});
}
TableLayout shockPoints()
{
    return withPoint({C("_wyl", 20), C("_typ", 20), C("_In", 20), C("_Ia", 20), C("_Zs", 20), C("_Za", 20)});
}
TableLayout rcdPoints()
{
    return withPoint({C("_rcd", 20), C("_typ", 20), C("_In", 20), C("_Ia", 20), C("_Ta", 20), C("_Trcd", 20),
                      C("_Ud", 20), C("_Rs", 20), C("_kontrola", 20)});
}
TableLayout earthingPoints()
{
    return withPoint({C("_Rs", 20), C("_Kg", 20), C("_RsP", 20), C("_Ra", 20), C("_cont", 20)});
}
// The inverter table has no _point field, so it is listed in full rather than through withPoint.
TableLayout inverters()
{
    return {C("_producent", 100), C("_model", 100), C("_moc", 20), C("_napiecie", 20), C("_wejscia", 10),
            C("_ocena", 50)};
}
TableLayout dcInsulationPoints()
{
    return withPoint({C("_PLUS_PE", 20), C("_MINUS_PE", 20), C("_ra", 20), C("_uiso", 20)});
}
// One field between _point and _ocena, three fields in all.
TableLayout dcFireSwitches() { return withPoint({C("_correct", 50)}); }
}  // namespace layouts

// Built once on the first call and returned by reference; the order here is the order in which
// createProtocolFolder creates the tables.
const std::vector<PointTableSpec>& housePointTables()
{
    static const std::vector<PointTableSpec> t = {
        {pointTable(PointTable::Insulation), QStringLiteral("insulationTable"), layouts::insulationPoints()},
        {pointTable(PointTable::Shock), QStringLiteral("shockProtectionTable"), layouts::shockPoints()},
        {pointTable(PointTable::Rcd), QStringLiteral("rcdTable"), layouts::rcdPoints()},
        {pointTable(PointTable::Earthing), QStringLiteral("earthingTable"), layouts::earthingPoints()},
    };
    return t;
}

const std::vector<PointTableSpec>& pvPointTables()
{
    // The AC-side tables of a photovoltaic protocol reuse the house layouts, so a change to
    // insulationPoints, shockPoints, rcdPoints or earthingPoints changes both kinds of protocol.
    static const std::vector<PointTableSpec> t = {
        {pointTable(PointTable::PvInverters), QStringLiteral("invertersTable"), layouts::inverters()},
        {pointTable(PointTable::PvDcInsulation), QStringLiteral("dcInsulationTable"), layouts::dcInsulationPoints()},
        {pointTable(PointTable::PvDcFireSwitches), QStringLiteral("dcFireSwitchesTable"), layouts::dcFireSwitches()},
        {pointTable(PointTable::PvAcInsulation), QStringLiteral("acInsulationTable"), layouts::insulationPoints()},
        {pointTable(PointTable::PvAcShock), QStringLiteral("acShockProtectionTable"), layouts::shockPoints()},
        {pointTable(PointTable::PvAcRcd), QStringLiteral("acRcdTable"), layouts::rcdPoints()},
        {pointTable(PointTable::PvAcEarthing), QStringLiteral("acEarthingTable"), layouts::earthingPoints()},
    };
    return t;
}

QStringList houseProtocolFiles()
{
    return catalogue::houseProtocolFiles();
}

QStringList pvProtocolFiles() { return catalogue::pvProtocolFiles(); }

// Uses an empty prefix, the same one that parseProtocolNumber and the number searches in
// nextProtocolNumber use, so all three agree on the text of a number.
QString protocolNumber(int n, int year) { return yearlyNumber(QString(), n, year); }

std::optional<std::pair<int, int>> parseProtocolNumber(const QString& text)
{
    const std::optional<ParsedNumber> p = parseYearlyNumber(QString(), text);
    // The parsed n can exceed the int range; such a number is rejected rather than narrowed, so a
    // caller never builds a path from a wrapped value.
    if (!p || p->n > std::numeric_limits<int>::max())
        return std::nullopt;
    return std::make_pair(static_cast<int>(p->n), p->year);
}

int nextProtocolNumber(const QString& moduleDir, const DbfTable& registerTable, int year)
{
    // Candidates come from three sources: the PN counter, the register's numbers for the year when
    // the table is open, and the folder names for the year. A closed register contributes nothing.
    const CounterValues counter = readCounter(counterPath(moduleDir), QStringLiteral("PN"));
    std::vector<qint64> taken;
    if (registerTable.isOpen())
        taken = takenYearlyNumbers(registerTable, QStringLiteral("_numer"), QString(), year);
    const std::vector<qint64> folders = takenFolderNumbers(moduleDir, QString(), year);
    taken.insert(taken.end(), folders.begin(), folders.end());
    // nextDocumentNumber gets the counter with the yearly restart rule and every taken number. The
    // loop below then steps past any name that exists on disk: if 8 is proposed and an entry named
    // protocolNumber(8, year) exists, 9 is tried next.
    qint64 n = nextDocumentNumber(counter, NumberRestart::Yearly, year, 0, taken);
    // A file (not a folder) of that name would block the folder too.
    while (QFileInfo::exists(moduleDir + QLatin1Char('/') + protocolNumber(static_cast<int>(n), year)))
        ++n;
    return static_cast<int>(n);
}

// Records n as used for the year with the yearly restart rule; called once the protocol's register
// row exists, and by settleStoreRecord to bring the counter up to date.
void writeProtocolCounter(const QString& moduleDir, int n, int year)
{
    writeCounter(counterPath(moduleDir), QStringLiteral("PN"), usedCounter(n, year, 0),
                 NumberRestart::Yearly);
}

namespace {
QString storeRecordPath(const QString& moduleDir)
{
    return moduleDir + QLatin1Char('/') + catalogue::protocolStoreRecordFile();
}
// Section and key of the single value the store record holds, the protocol number.
const QString kStoreSection = QStringLiteral("Zapis");
const QString kStoreNumber = QStringLiteral("Numer");
}  // namespace

void writeStoreRecord(const QString& moduleDir, const QString& number)
{
    // The record is built in memory from an empty path and written in one step, so the file on
    // disk holds the number or is absent; settleStoreRecord relies on this.
    IniFile ini{QString()};
    ini.writeString(kStoreSection, kStoreNumber, number);
    fileops::writeFileAtomic(storeRecordPath(moduleDir), ini.text());
}

void removeStoreRecord(const QString& moduleDir) { fileops::removeFile(storeRecordPath(moduleDir)); }

// Returns false when the register has no _numer field; otherwise scans every record, skipping
// deleted ones, for an exact text match.
bool hasLiveProtocol(const DbfTable& reg, const QString& number)
{
    const int f = reg.fieldIndex(QStringLiteral("_numer"));
    if (f < 0)
        return false;
    for (int rec = 0; rec < reg.recordCount(); ++rec)
        if (!reg.isDeleted(rec) && reg.text(rec, f) == number)
            return true;
    return false;
}

QString settleStoreRecord(const QString& moduleDir, const DbfTable& reg, const QStringList& files)
{
    // Returns an empty text when there is no record, or when the record cannot be read or holds no
    // valid number; in those cases only the record itself is touched.
    const QString path = storeRecordPath(moduleDir);
    if (!QFileInfo(path).isFile())
        return {};
    QString number;
    try {
        // A read error leaves number empty, which fails to parse and takes the branch below.
        number = IniFile(path).readString(kStoreSection, kStoreNumber);
    } catch (const AppError&) {
    }
    const std::optional<std::pair<int, int>> parsed = parseProtocolNumber(number);
    if (!parsed) {  // written whole or not at all: not one of the program's own
        fileops::removeFileOrError(path);
        return {};
    }
    QString told;
    if (hasLiveProtocol(reg, number)) {
        // Whole: the number is safe in the register; the counter follows it when it can.
        const auto [n, year] = *parsed;
        const CounterValues c = readCounter(counterPath(moduleDir), QStringLiteral("PN"));
        // The counter is raised only when it lags the stored number. With the counter at 7 of year
        // Y and a record for 8 of year Y, it is written to 8; a counter already at 9, or at a
        // later year, is left alone. A failed write is ignored because the register row still
        // holds the number.
        if (c.year < year || (c.year == year && c.no < n)) {
            try {
                writeProtocolCounter(moduleDir, n, year);
            } catch (const AppError&) {
            }
        }
        told = protocolStoredBeforeCrash(number);
    } else {
        // Not stored, so it never left the program: what it had goes.
        removeProtocolFiles(moduleDir + QLatin1Char('/') + number, files);
        told = protocolNotStoredBeforeCrash(number);
    }
    // The record goes last, after the register check and any cleanup, so a crash during settlement
    // leaves it for the next start.
    fileops::removeFile(path);
    return told;
}

// Reads the counter file raw so restoreCounter can put it back byte for byte; no file gives
// nullopt, and a file that cannot be opened throws FileError.
std::optional<QByteArray> counterFileBytes(const QString& moduleDir)
{
    QFile f(counterPath(moduleDir));
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Nie można odczytać pliku %1.").arg(QDir::toNativeSeparators(f.fileName())));
    return f.readAll();
}

void restoreCounter(const QString& moduleDir, const std::optional<QByteArray>& before, int n, int year)
{
    // The counter is rolled back to the saved bytes only when it still holds exactly n of that
    // year; any other value is kept.
    const CounterValues now = readCounter(counterPath(moduleDir), QStringLiteral("PN"));
    if (now.no != n || now.year != year)
        return;  // a later number was issued, or the counter was never written
    fileops::putBack(counterPath(moduleDir), before);
}

// Only the file name and layout of each spec reach createDocumentFolder; the editor component name
// plays no part on disk.
void createProtocolFolder(const QString& dir, const std::vector<PointTableSpec>& tables)
{
    std::vector<DocumentTable> files;
    for (const PointTableSpec& t : tables)
        files.push_back({t.file, t.layout});
    createDocumentFolder(dir, files);
}

void removeProtocolFiles(const QString& dir, const QStringList& files) { removeDocumentFiles(dir, files); }

// A missing file gives an empty text, so a new protocol can start with no conclusion; failures to
// open or read throw FileError.
QString readConclusionFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Nie można odczytać pliku %1.").arg(QDir::toNativeSeparators(path)));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Nie można odczytać pliku %1.").arg(QDir::toNativeSeparators(path)));
    // Strips a leading UTF-8 byte-order mark before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The stateless decoder flags an invalid UTF-8 sequence anywhere in the file, and the whole
    // file is then decoded as Windows-1250 instead.
    if (utf8.hasError())
        text = cp1250::decode(bytes);
    // Windows line ends become single newlines and all trailing newlines are dropped, so
    // "abc\r\n\r\n" reads as "abc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
