// The code page of a table's text, named by the language-driver byte (byte 29) of its header,
// read as python3-dbfread reads it. Tables this program creates say Windows-1250 (0xC8); a
// byte of 0 (no code page named) is read as Windows-1250 too.
#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class CodePage {
public:
    CodePage();  // Windows-1250

    // The code page a language-driver byte names; empty for a byte this layer cannot read
    // (an unknown byte, or a multi-byte East Asian code page).
    static std::optional<CodePage> forDriver(unsigned char driver);

    QString name() const { return QString::fromLatin1(name_); }  // "Windows-1250", "852", ...

    // Every byte decodes; a byte the code page leaves undefined gives the C1 control of its value.
    QString decode(const char* data, qsizetype size) const;
    QString decode(const QByteArray& b) const { return decode(b.constData(), b.size()); }
    // Empty when a character has no byte here; `bad` then receives that whole character
    // (both halves of a surrogate pair).
    std::optional<QByteArray> encode(const QString& text, QString* bad = nullptr) const;

    bool operator==(const CodePage& o) const { return high_ == o.high_; }

private:
    CodePage(const std::array<char16_t, 128>* high, const char* name) : high_(high), name_(name) {}
    const std::array<char16_t, 128>* high_;
    const char* name_;
};
