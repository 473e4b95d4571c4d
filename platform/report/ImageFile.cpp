#include "platform/report/ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {
quint8 byteAt(const QByteArray& b, qsizetype i) { return static_cast<quint8>(b[i]); }

// The segments before the first scan carry their lengths (an embedded thumbnail with its own
// end marker is skipped whole); inside the scan data 0xFF is always stuffed, so the first
// 0xFF 0xD9 after it is the image's end.
bool jpegWhole(const QByteArray& b)
{
    qsizetype pos = 2;
    for (;;) {
        while (pos < b.size() && byteAt(b, pos) != 0xFF)
            ++pos;
        while (pos < b.size() && byteAt(b, pos) == 0xFF)
            ++pos;
        if (pos >= b.size())
            return false;
        const quint8 marker = byteAt(b, pos++);
        if (marker == 0xD9)
            return true;  // no scan at all: the reader refuses it
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (pos + 2 > b.size())
            return false;
        const int length = (byteAt(b, pos) << 8) | byteAt(b, pos + 1);
        pos += length;
        if (length < 2 || pos > b.size())
            return false;
        if (marker == 0xDA)
            return b.indexOf(QByteArrayLiteral("\xFF\xD9"), pos) >= 0;
    }
}

bool pngWhole(const QByteArray& b)
{
    qsizetype pos = 8;
    while (pos + 12 <= b.size()) {
        const quint32 length = qFromBigEndian<quint32>(b.constData() + pos);
        if (b.mid(pos + 4, 4) == "IEND")
            return true;
        pos += 12 + static_cast<qsizetype>(length);
    }
    return false;
}
}  // namespace

bool imageBytesWhole(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xD8")))
        return jpegWhole(bytes);
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return pngWhole(bytes);
    return true;
}

QImage readWholeImage(const QByteArray& bytes, const QByteArray& format, bool autoTransform)
{
    if (bytes.isEmpty() || !imageBytesWhole(bytes))
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(autoTransform);
    return reader.read();
}

QImage readWholeImageFile(const QString& path, bool autoTransform)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readWholeImage(f.readAll(), {}, autoTransform);
}
