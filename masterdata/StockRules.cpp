/*
 * Helpers for the stock that use no widgets: the text and numbering of stock keys, quantity
 * arithmetic on stored texts, search addresses, and the picture's blob layout with loading from
 * and saving to files. nextStockNumber combines the stored counter with highestStockNumber's scan
 * of the table. pictureToBlob and pictureFromBlob are the two ends of the `_graphic` layout, and
 * loadPictureFile and savePictureFile connect a StockPicture with files on disk.
 */
#include "masterdata/StockRules.h"

#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/report/ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

QString stockKey(qint64 n)
{
    return QStringLiteral("MAG-%1-MAG").arg(n);
}

std::optional<qint64> stockKeyNumber(const QString& key)
{
    static const QString head = QStringLiteral("MAG-"), tail = QStringLiteral("-MAG");
    // The length test refuses "MAG--MAG", which has no digits, and "MAG-MAG", where the head and
    // tail overlap.
    if (!key.startsWith(head) || !key.endsWith(tail) || key.size() <= head.size() + tail.size())
        return std::nullopt;
    const QStringView digits = QStringView(key).mid(head.size(), key.size() - head.size() - tail.size());
    // Only ASCII digits are allowed, so a sign or a blank that toLongLong would accept is refused.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    // ok is false when the digits overflow qint64, for example twenty nines.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

qint64 highestStockNumber(const DbfTable& table)
{
    const int f = table.fieldIndex(QStringLiteral("_klucz"));
    // A table without `_klucz` holds no keys that could collide.
    if (f < 0)
        return 0;
    qint64 top = 0;
    for (int rec = 0; rec < table.recordCount(); ++rec)
        if (auto n = stockKeyNumber(table.text(rec, f)))
            top = std::max(top, *n);
    return top;
}

qint64 nextStockNumber(qint64 counter, const DbfTable& table)
{
    // Only the plain counter takes part, numbering never restarts, and the table's highest key is
    // the one extra lower bound. For example, counter 5 with MAG-9-MAG in the table gives 10.
    return nextDocumentNumber(CounterValues{counter, 0, 0}, NumberRestart::Never, 0, 0, {highestStockNumber(table)});
}

QString raisedQuantity(const QString& stock, Decimal q)
{
    return formatQuantity(readDecimal(stock) + q);
}

std::optional<QString> loweredQuantity(const QString& stock, Decimal q)
{
    const Decimal old = readDecimal(stock);
    // Equal amounts pass: stock "3" minus 3 gives "0".
    if (q > old)
        return std::nullopt;
    return formatQuantity(old - q);
}

QString tooMuchRemovedMessage(const QString& stock)
{
    return QStringLiteral("Nie możesz usunąć więcej niż %1. Usuwana ilość jest większa od stanu magazynowego.")
        .arg(formatQuantity(readDecimal(stock)));
}

// Web and image search.

namespace {
const QByteArray kSearchAddress = QByteArrayLiteral("https://www.google.com/search");

QUrl searchUrl(const QByteArray& encodedQuery)
{
    // fromEncoded keeps the callers' percent-encoding, so an "&" in the text stays "%26" and
    // cannot start a new query key.
    return QUrl::fromEncoded(kSearchAddress + '?' + encodedQuery, QUrl::StrictMode);
}
}  // namespace

QUrl webSearchUrl(const QString& text)
{
    // The text is encoded as UTF-8, and every character outside the unreserved set is escaped.
    return searchUrl("client=firefox-b-d&q=" + QUrl::toPercentEncoding(text));
}

QUrl imageSearchUrl(const QString& text)
{
    return searchUrl("q=" + QUrl::toPercentEncoding(text) +
                     "&client=firefox-b-d&source=lnms&tbm=isch&sa=X&biw=1536&bih=698&dpr=1.25");
}

// Pictures.

namespace {
// The reader's format name for a file extension or a stored extension ("jpg" -> "jpeg").
QByteArray formatForExtension(QByteArray ext)
{
    ext = ext.toLower();
    // Only these names are mapped; any other extension passes through in lower case, so "PNG"
    // becomes "png".
    if (ext == "jpg" || ext == "jpe" || ext == "jfif")
        return QByteArrayLiteral("jpeg");
    if (ext == "tif")
        return QByteArrayLiteral("tiff");
    return ext;
}

QByteArray contentFormat(const QByteArray& bytes)
{
    // QBuffer takes a non-const QByteArray pointer, so it reads a copy; the caller's bytes are
    // left untouched.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The format is judged from the content alone. The result is empty when no reader recognises
    // it.
    return QImageReader::imageFormat(&buffer);
}
}  // namespace

QImage StockPicture::image() const
{
    if (bytes.isEmpty())
        return {};
    // An empty format lets QImage detect the format itself.
    return QImage::fromData(bytes, format.isEmpty() ? nullptr : format.constData());
}

QByteArray pictureToBlob(const StockPicture& picture)
{
    if (picture.isNull())
        return {};
    // When the picture names no format, its content decides the name that is written.
    const QByteArray ext = picture.format.isEmpty() ? contentFormat(picture.bytes) : picture.format;
    QByteArray blob(4, '\0');
    // For example, "png" is written as the bytes 03 00 00 00, then "png", then the image file.
    qToLittleEndian<quint32>(static_cast<quint32>(ext.size()), blob.data());
    return blob + ext + picture.bytes;
}

StockPicture pictureFromBlob(const QByteArray& blob)
{
    if (blob.isEmpty())
        return {};
    if (blob.size() > 4) {
        const quint32 count = qFromLittleEndian<quint32>(blob.constData());
        // The count must be 1 to 16, with at least one byte of image after the name. Anything
        // else, or a name no reader supports, falls through and the whole blob is read as an image
        // file.
        if (count >= 1 && count <= 16 && blob.size() > 4 + static_cast<qsizetype>(count)) {
            const QByteArray ext = blob.mid(4, count);
            const QByteArray format = formatForExtension(ext);
            // formatForExtension lets a stored "jpg" select the "jpeg" reader.
            if (QImageReader::supportedImageFormats().contains(format))
                return {blob.mid(4 + count), format};
        }
    }
    const QByteArray format = contentFormat(blob);
    if (format.isEmpty())
        return {};
    return {blob, format};
}

PictureLoad loadPictureFile(const QString& path, StockPicture* out)
{
    const QFileInfo info(path);
    // The size is checked before opening, and again after the read below. The read is capped at
    // one byte over the limit, so an oversized file is never read whole.
    if (info.exists() && info.size() > kMaxPictureFileSize)
        return PictureLoad::TooLarge;
    QFile f(path);
    // A directory or a file that cannot be opened gives NotAnImage.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return PictureLoad::NotAnImage;
    const QByteArray bytes = f.read(kMaxPictureFileSize + 1);
    if (bytes.size() > kMaxPictureFileSize)
        return PictureLoad::TooLarge;
    const QByteArray format = contentFormat(bytes);
    // Only JPEG and PNG content is taken; the file name's extension plays no part here.
    if (format != "jpeg" && format != "png")
        return PictureLoad::NotAnImage;
    StockPicture p{bytes, format};
    // A null image from readWholeImage also gives NotAnImage, and `out` stays as it was.
    if (readWholeImage(bytes, format).isNull())
        return PictureLoad::NotAnImage;
    *out = p;
    return PictureLoad::Ok;
}

void savePictureFile(const StockPicture& picture, const QString& path)
{
    const QByteArray format = formatForExtension(QFileInfo(path).suffix().toLatin1());
    // With matching formats the stored bytes are written unchanged, with no re-encoding. For
    // example, a jpeg picture saved to "a.jpg" matches, because "jpg" maps to "jpeg".
    if (format == picture.format) {
        fileops::writeFileAtomic(path, picture.bytes);
        return;
    }
    // A file name without an extension gives an empty format and is refused here.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throw FileError(QStringLiteral("Nie można zapisać obrazka w pliku %1: nieznany format pliku graficznego.")
                            .arg(QFileInfo(path).fileName()));
    const QImage image = picture.image();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A picture whose bytes do not decode cannot be converted, so it throws FileError.
    if (image.isNull() || !writer.write(image))
        throw FileError(QStringLiteral("Nie można zapisać obrazka w pliku %1.").arg(QFileInfo(path).fileName()));
    fileops::writeFileAtomic(path, bytes);
}
