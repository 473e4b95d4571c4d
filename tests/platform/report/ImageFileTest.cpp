/*
 * Checks that complete JPEG and PNG data read as a whole picture, while data cut at any point,
 * non-picture bytes, empty data and a missing file read as null. encoded() paints a 320x240
 * gradient and saves it in the given format, optionally with a thumbnail segment.
 */
#include "platform/report/ImageFile.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray encoded(const char* format, bool withThumbnail = false)
{
    QImage img(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    if (withThumbnail) {
        // An APP1 segment holding a small JPEG of its own (with its own end marker), as
        // cameras store their thumbnails.
        QByteArray thumb;
        QBuffer tb(&thumb);
        tb.open(QIODevice::WriteOnly);
        img.scaled(16, 12).save(&tb, "JPG");
        QByteArray app1("\xFF\xE1", 2);
        // A JPEG segment length counts its own two length bytes, so a 1000-byte thumbnail gives
        // 1002, written high byte first as 0x03 0xEA.
        const int len = static_cast<int>(thumb.size()) + 2;
        app1 += static_cast<char>(len >> 8);
        app1 += static_cast<char>(len & 0xFF);
        // Offset 2 is just after the start-of-image marker, so the segment becomes the file's
        // first.
        bytes.insert(2, app1 + thumb);
    }
    return bytes;
}
}  // namespace

TEST(ImageFile, APictureCutShortIsNoPictureWhereverTheCopyBroke)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray jpeg = encoded("JPG");
    const QByteArray thumbed = encoded("JPG", true);
    const QByteArray png = encoded("PNG");
    // The end-of-image marker must be the last two bytes, or chopped(2) below would not remove it.
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const std::vector<Case> whole = {
        {"jpeg", jpeg},
        {"jpeg with a thumbnail", thumbed},
        {"jpeg with bytes after its end", jpeg + QByteArray(100, '\0')},
        {"png", png},
    };
    for (const Case& c : whole) {
        EXPECT_TRUE(imageBytesWhole(c.bytes)) << c.what;
        EXPECT_EQ(readWholeImage(c.bytes).size(), QSize(320, 240)) << c.what;
    }
    // The thumbnail carries its own end marker, so the cut thumbnailed JPEG checks that a marker
    // inside a segment does not count. Chopping 12 bytes from the PNG removes its whole end chunk
    // of length, type and CRC.
    const std::vector<Case> cut = {
        {"jpeg cut in its header", jpeg.left(100)},
        {"jpeg cut in its scan", jpeg.left(jpeg.size() / 2)},
        {"jpeg without its end marker", jpeg.chopped(2)},
        {"jpeg with a thumbnail cut in its scan", thumbed.left(thumbed.size() - 200)},
        {"png cut in its data", png.left(png.size() / 2)},
        {"png without its end chunk", png.chopped(12)},
        {"not a picture", QByteArray("to nie jest obraz")},
        {"nothing", QByteArray()},
    };
    for (const Case& c : cut)
        EXPECT_TRUE(readWholeImage(c.bytes).isNull()) << c.what;

    QTemporaryDir dir;
    const QString file = dir.filePath("foto.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Half a JPEG written to disk must read as null just as it does in memory.
    f.write(jpeg.left(jpeg.size() / 2));
    f.close();
    EXPECT_TRUE(readWholeImageFile(file).isNull());
    EXPECT_TRUE(readWholeImageFile(dir.filePath("brak.jpg")).isNull());
}
