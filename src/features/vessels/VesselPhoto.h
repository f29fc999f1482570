#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The photo a vessel profile keeps: at most 1600 pixels on its longer side, JPEG at quality 85.
namespace VesselPhoto {

inline constexpr int longestSide = 1600;
inline constexpr int jpegQuality = 85;

// The image scaled down so its longer side is at most 1600; a smaller one keeps its size.
QImage scaled(const QImage &image);
// Scaled and encoded as JPEG; none when encoding fails.
std::optional<QByteArray> encode(const QImage &image);
// A picture file read (HEIC too), scaled and encoded; none when it is no picture.
std::optional<QByteArray> fromFile(const QString &path);

} // namespace VesselPhoto
