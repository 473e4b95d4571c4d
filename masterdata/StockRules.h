// Rules of the stock without widgets: stock keys, quantity changes, the web and image search
// addresses, and the material picture as the stock table stores it.
#pragma once
#include "core/Money.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

class DbfTable;

// Stock keys.
// "MAG-" + n + "-MAG", n in decimal without leading zeros.
QString stockKey(qint64 n);
// The n of a key written as above (leading zeros tolerated); nullopt for any other text.
std::optional<qint64> stockKeyNumber(const QString& key);
// The highest n of a stock key in `table` (field `_klucz`), deleted records included (their
// keys still tie job, order and offer lines to them); 0 when none.
qint64 highestStockNumber(const DbfTable& table);
// The number of the next key: one above both the counter (the last number issued, as kept in
// mn.ini) and every key already in the table, so a key never repeats even when the counter
// file is missing or behind.
qint64 nextStockNumber(qint64 counter, const DbfTable& table);

// Quantities.
// The stock text `stock` plus `q`, in the shortest form ("10" + 2,5 -> "12,5"). Throws
// MoneyError when `stock` is not a number.
QString raisedQuantity(const QString& stock, Decimal q);
// The stock text minus `q`; nullopt when `q` is more than the stock (nothing may change).
// Taking exactly the stock gives "0". Throws MoneyError when `stock` is not a number.
std::optional<QString> loweredQuantity(const QString& stock, Decimal q);
// "Nie możesz usunąć więcej niż 12,5. Usuwana ilość jest większa od stanu magazynowego."
QString tooMuchRemovedMessage(const QString& stock);

// Web and image search.
// Search addresses with `text` percent-encoded as one query value (UTF-8; "&", "+", "#", "%"
// and blanks cannot break the query). The query keys and their order are fixed.
QUrl webSearchUrl(const QString& text);    // .../search?client=firefox-b-d&q=TEXT
QUrl imageSearchUrl(const QString& text);  // .../search?q=TEXT&client=firefox-b-d&source=lnms&tbm=isch&...

// Pictures.
// A material's picture: the bytes of an image file and the reader's name of its format
// ("jpeg", "png"). Null when there is no picture.
struct StockPicture {
    QByteArray bytes;
    QByteArray format;
    bool isNull() const { return bytes.isEmpty(); }
    QImage image() const;  // null when the bytes do not decode
    friend bool operator==(const StockPicture&, const StockPicture&) = default;
};

// Picture files larger than this are refused (20000 bytes and more).
inline constexpr qint64 kMaxPictureFileSize = 19999;
inline const QString kPictureTooLargeMessage =
    QStringLiteral("Plik graficzny *.jpg nie może przekraczać 20KB. Wybrany plik jest większy.");

// The `_graphic` blob: a 32-bit little-endian count, that many characters of the format's
// first file extension ("jpeg", "png"), then the image file. Empty for a null picture.
QByteArray pictureToBlob(const StockPicture& picture);
// Reads a blob: a leading count and extension naming a format Qt reads select that format
// for the rest; otherwise the whole blob is taken as an image file whose format is recognised
// from its content. An empty blob, or bytes no reader recognises, give a null picture.
StockPicture pictureFromBlob(const QByteArray& blob);

enum class PictureLoad { Ok, TooLarge, NotAnImage };
// Reads a picture file for a material: larger than kMaxPictureFileSize gives TooLarge; a file
// that is missing, unreadable or not a JPEG or PNG image (by its content) gives NotAnImage.
// `out` is changed only on Ok; it then holds the file's bytes exactly.
PictureLoad loadPictureFile(const QString& path, StockPicture* out);
// Writes the picture to `path` in the format named by the file name's extension: the stored
// file itself when the formats agree, else the image converted. The file is replaced
// atomically. Throws FileError for an extension no image writer knows or a failed write.
void savePictureFile(const StockPicture& picture, const QString& path);
