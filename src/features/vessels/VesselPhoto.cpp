#include "features/vessels/VesselPhoto.h"

#include "platform/gui/PhotoImport.h"

#include <QBuffer>
#include <QPainter>

namespace VesselPhoto {

QImage scaled(const QImage &image)
{
    const int longer = std::max(image.width(), image.height());
    if (longer <= longestSide)
        return image;
    const double factor = double(longestSide) / longer;
    const QSize size(std::max(1, qRound(image.width() * factor)), std::max(1, qRound(image.height() * factor)));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QByteArray> encode(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: a transparent picture goes onto white rather than black.
    QImage opaque = scaled(image);
    if (opaque.hasAlphaChannel()) {
        QImage flat(opaque.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, opaque);
        opaque = flat;
    }
    if (!opaque.save(&buffer, "JPEG", jpegQuality) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> fromFile(const QString &path)
{
    const std::optional<QImage> image = PhotoImport::readImage(path);
    if (!image || image->isNull())
        return std::nullopt;
    return encode(*image);
}

} // namespace VesselPhoto
