/*
 * Wraps a SimpleIni document that the constructor fills once; reads and writes touch only that
 * in-memory copy until save() writes its text in one step. Values go in through storedValue and
 * come out through loadedValue, which undo each other's quoting.
 */
#include "platform/data/IniFile.h"

#include "core/Errors.h"
#include "core/OneLineText.h"
#include "platform/data/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <SimpleIni.h>
#include <algorithm>
#include <list>

struct IniFile::Impl {
    // UTF-8 is on, and there is one value per key, so a later write replaces the earlier one;
    // multi-line values are requested here but switched off in the constructor.
    CSimpleIniA ini{true, false, true};
};

namespace {
std::string u8(const QString& s) { return s.toStdString(); }

bool quoted(const QString& v)
{
    // Needs two characters, so a lone " counts as unquoted rather than as both ends.
    return v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'));
}

// The text stored for a value. The INI reader trims the blanks around a value and has no
// escapes, so a value with a blank at either end, or one that already looks quoted, is
// written between double quotes; a line break (which would end the entry) becomes a blank.
QString storedValue(QString v)
{
    v = oneLineText(v);
    const bool blankAtEnd = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    // Example: a value already written as "x" gains a second pair of quotes, so loadedValue,
    // stripping one pair, returns "x" with its own quotes.
    return (blankAtEnd || quoted(v)) ? QLatin1Char('"') + v + QLatin1Char('"') : v;
}

QString loadedValue(const QString& v)
{
    return quoted(v) ? v.mid(1, v.size() - 2) : v;
}
}  // namespace

IniFile::IniFile(const QString& path) : path_(path), d_(std::make_unique<Impl>())
{
    d_->ini.SetSpaces(false);
    // Values are single lines: with multi-line values on, a value that begins with "<<<" would
    // swallow the rest of the file on reading.
    d_->ini.SetMultiLine(false);
    QFile f(path);
    // A missing or unreadable file, or an empty path, gives an empty document; only text the
    // parser rejects throws.
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        if (d_->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            throw FileError(QStringLiteral("Nieprawidłowy plik ustawień: %1").arg(path));
    }
}

IniFile::~IniFile() = default;

bool IniFile::exists() const { return QFileInfo::exists(path_); }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    // A null default tells a missing key from one whose value is empty: an empty value returns
    // empty, not def.
    const char* v = d_->ini.GetValue(u8(section).c_str(), u8(key).c_str(), nullptr);
    return v ? loadedValue(QString::fromUtf8(v)) : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // Example: " 42 " gives 42; an empty, missing or "4x" value gives def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return def;
    // Only 0 and false in any letter case read as false; any other text, such as no, reads as
    // true.
    return v != QLatin1String("0") && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return d_->ini.GetValue(u8(section).c_str(), u8(key).c_str(), nullptr) != nullptr;
}

QStringList IniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    d_->ini.GetAllSections(names);
    // Names come back unsorted; sorting by load order puts them in file order.
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << QString::fromUtf8(n.pItem);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    CSimpleIniA::TNamesDepend names;
    d_->ini.GetAllKeys(u8(section).c_str(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << QString::fromUtf8(n.pItem);
    return out;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    d_->ini.SetValue(u8(section).c_str(), u8(key).c_str(), u8(storedValue(value)).c_str());
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section)
{
    d_->ini.Delete(u8(section).c_str(), nullptr);
}

QByteArray IniFile::text() const
{
    std::string out;
    if (d_->ini.Save(out, false) < 0)
        throw FileError(QStringLiteral("Nie można zapisać pliku ustawień: %1").arg(path_));
    return QByteArray::fromStdString(out);
}

void IniFile::save()
{
    // The text is built first, so a failure to produce it throws before the file is touched.
    fileops::writeFileAtomic(path_, text());
}
