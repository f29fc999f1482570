#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Turning picked picture files into the photos the records keep: every format the photo panels
// offer (JPEG, PNG, HEIC, TIFF, BMP, GIF) is read, scaled down so its longer side is at most
// 1200 pixels (never enlarged) and encoded as JPEG at quality 0.82. A file that cannot be read is
// skipped, never reported as a photo.
namespace PhotoImport {

inline constexpr int longestSide = 1200;
inline constexpr double jpegQuality = 0.82;

// The file-dialog filter of the photo panels.
QString fileDialogFilter();

// Reads a picture from a file or from encoded bytes; HEIC/HEIF through libheif, the rest through
// Qt's image readers (EXIF orientation applied). None when it is no picture.
std::optional<QImage> readImage(const QString &path);
std::optional<QImage> readImage(const QByteArray &bytes);

// The image scaled by min(1200 / height, 1200 / width, 1); an image of zero size unscaled.
QImage scaledForStorage(const QImage &image);

// Scaled and encoded as JPEG; none when encoding fails.
std::optional<QByteArray> encodeForStorage(const QImage &image);

// Each file in order, read, scaled and encoded; files that fail any step are left out.
QList<QByteArray> importFiles(const QStringList &paths);

} // namespace PhotoImport
