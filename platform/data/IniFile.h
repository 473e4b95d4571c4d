// INI files (settings, counters) over SimpleIni, UTF-8 without BOM, `key=value`.
// Reads come from what was loaded at construction plus the writes made since; nothing reaches
// the disk until save(), which replaces the file atomically (the old file stays whole until the
// new one is complete). Sections and keys keep their file order; names are case-insensitive.
// Every value reads back as it was written (blanks at its ends, "<<<", ";", "=", "[x]" and
// Polish letters included), except that a line break in a value is stored as a blank: values
// are single lines.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class IniFile {
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;  // def when not a number
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);

    void save();  // throws FileError
    // The text save() writes (UTF-8, without BOM); throws FileError when it cannot be made.
    QByteArray text() const;

private:
    struct Impl;
    QString path_;
    std::unique_ptr<Impl> d_;
};
