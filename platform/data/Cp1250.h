// Windows-1250, the code page of Polish dBase files (language driver 0xC8).
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace cp1250 {

// Every byte decodes; the five unassigned bytes decode to the C1 control of the same value.
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& b) { return decode(b.constData(), b.size()); }

// Empty optional when some character has no Windows-1250 byte; `bad` receives the first such.
std::optional<QByteArray> encode(const QString& text, QChar* bad = nullptr);

// True when every character of `text` can be stored.
bool canEncode(const QString& text);

// The first character of `text` that has no Windows-1250 byte, whole (an emoji is one
// character of two UTF-16 units); empty when every character can be stored.
QString firstUnencodable(const QString& text);

}  // namespace cp1250
