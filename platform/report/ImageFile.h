// Picture files read whole. A copy broken off in the middle still decodes "successfully" in
// most readers (a JPEG cut short becomes a grey area with a stripe): every window that loads a
// picture reads it here, and an image that is cut short or that the reader cannot decode is no
// picture at all.
//
// Contract:
// - imageBytesWhole() is false when the bytes are a JPEG whose scan data is not closed by its
//   end marker, or a PNG whose chunks end before IEND (also a chunk cut in the middle); other
//   formats are left to their reader (true).
// - readWholeImage() / readWholeImageFile() give a null image for missing, unreadable, cut or
//   undecodable files; `autoTransform` turns the picture as its EXIF orientation says.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

bool imageBytesWhole(const QByteArray& bytes);
QImage readWholeImage(const QByteArray& bytes, const QByteArray& format = {}, bool autoTransform = false);
QImage readWholeImageFile(const QString& path, bool autoTransform = false);
