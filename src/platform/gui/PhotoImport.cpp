/*
 * Encoded picture bytes become a QImage, are shrunk if needed, lose any transparency and leave as
 * JPEG bytes. The decoder is chosen from the first twelve bytes and not from the file name, so a
 * HEIC picture named ".jpg" still reaches libheif. Each step reports failure as an empty optional,
 * which the batch import turns into a skipped file.
 */
#include "platform/gui/PhotoImport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool looksLikeHeif(const QByteArray &head)
{
    // ISO base media file: "ftyp" at offset 4 followed by a HEIF brand.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const QByteArray brand = head.mid(8, 4);
    return brand == "heic" || brand == "heix" || brand == "hevc" || brand == "hevx" || brand == "heim"
        || brand == "heis" || brand == "mif1" || brand == "msf1" || brand == "avif";
}

std::optional<QImage> decodeHeif(const QByteArray &bytes)
{
    // The context, handle and image are each owned by a unique_ptr, so every early return frees
    // them, in the reverse order of their creation.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return std::nullopt;
    // libheif reads straight from `bytes`, which must stay alive and unchanged as long as the
    // context does.
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, heif_image_handle_release);
    heif_image *rawImage = nullptr;
    // Interleaved RGBA is requested because its byte order matches Format_RGBA8888 below, so no
    // channel conversion is needed.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    // Rows may be padded beyond width * 4 bytes, so the stride has to be handed on to QImage.
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    // Copy out: the pixels belong to the libheif image freed on return.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

std::optional<QImage> decodeWithQt(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

namespace PhotoImport {

QString fileDialogFilter()
{
    return u"Images (*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff *.bmp *.gif)"_s;
}

std::optional<QImage> readImage(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (looksLikeHeif(bytes.left(12)))
        return decodeHeif(bytes);
    return decodeWithQt(bytes);
}

std::optional<QImage> readImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readImage(file.readAll());
}

QImage scaledForStorage(const QImage &image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return image;
    // A 4000 x 3000 picture gives min(0.4, 0.3, 1) = 0.3 and becomes 1200 x 900. The 1.0 keeps
    // small pictures from being enlarged.
    const double scale = std::min({double(longestSide) / image.height(), double(longestSide) / image.width(), 1.0});
    if (scale >= 1.0)
        return image;
    // The lower bound matters for extreme shapes: 10000 x 2 scales by 0.12, and 0.24 would round
    // to a height of 0.
    const QSize size(std::max(1, qRound(image.width() * scale)), std::max(1, qRound(image.height() * scale)));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QByteArray> encodeForStorage(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QImage scaled = scaledForStorage(image);
    // JPEG has no alpha: flatten transparent pictures onto white rather than black.
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to derive it from. The quality
    // becomes the whole number 82.
    if (!scaled.save(&buffer, "JPEG", qRound(jpegQuality * 100)))
        return std::nullopt;
    return bytes;
}

QList<QByteArray> importFiles(const QStringList &paths)
{
    QList<QByteArray> photos;
    for (const QString &path : paths) {
        const std::optional<QImage> image = readImage(path);
        // The result can be shorter than `paths`, so positions in the two lists need not match.
        if (!image)
            continue;
        if (std::optional<QByteArray> encoded = encodeForStorage(*image))
            photos.append(*encoded);
    }
    return photos;
}

} // namespace PhotoImport
