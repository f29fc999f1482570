/*
 * Shows one photo as a rounded square tile, with an optional remove mark over its top right
 * corner. The first show starts the decoding on the thread pool, and the picture comes back to the
 * GUI thread in a queued call; without a picture a symbol is painted. Painting and mouse hits
 * share tileRect and removeRect, so both follow one geometry.
 */
#include "app/widgets/YardReportPhotoThumb.h"

#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int removeOverhang = 4;
constexpr int removeSize = 16;
} // namespace

YardReportPhotoThumb::YardReportPhotoThumb(std::optional<QString> path, int side, double radius, QWidget *parent)
    : QWidget(parent), m_path(std::move(path)), m_side(side), m_radius(radius)
{
    setFixedSize(sizeHint());
}

void YardReportPhotoThumb::setRemovable(bool removable)
{
    m_removable = removable;
    setFixedSize(sizeHint());
    update();
}

QSize YardReportPhotoThumb::sizeHint() const
{
    // Room for the mark above and to the right: 4 + 16 / 2 = 12, so a side of 72 gives 84 by 84.
    const int extra = m_removable ? removeOverhang + removeSize / 2 : 0;
    return {m_side + extra, m_side + extra};
}

QRectF YardReportPhotoThumb::tileRect() const
{
    const int top = m_removable ? removeOverhang + removeSize / 2 : 0;
    return QRectF(0, top, m_side, m_side);
}

QRectF YardReportPhotoThumb::removeRect() const
{
    const QRectF tile = tileRect();
    // For a side of 72 the tile starts at (0, 12), and the mark runs from x 68 to 84 and y 0 to
    // 16, just inside the widget.
    return QRectF(tile.right() + removeOverhang - removeSize / 2.0, tile.top() - removeOverhang - removeSize / 2.0,
        removeSize, removeSize);
}

void YardReportPhotoThumb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loadStarted || !m_path)
        return;
    // Set before the work starts, so hiding and showing again queues no second read; a failed one
    // is not repeated.
    m_loadStarted = true;
    // Decoding a camera photo takes long enough to stall the window: read it on the pool, then
    // hand the picture back to the GUI thread if the tile still exists.
    QPointer<YardReportPhotoThumb> guard(this);
    const QString path = *m_path;
    // Twice the side leaves detail for dense screens: at 72, a 4000 x 3000 photo is kept as 192 x
    // 144.
    const int side = m_side * 2;
    QThreadPool::globalInstance()->start([guard, path, side] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (!image.isNull())
            image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QMetaObject::invokeMethod(
            qApp,
            [guard, image] {
                // The guard is tested here, on the thread where widgets are destroyed, and not in
                // the pool.
                if (!guard || image.isNull())
                    return;
                guard->m_image = image;
                guard->update();
                emit guard->pictureLoaded();
            },
            Qt::QueuedConnection);
    });
}

void YardReportPhotoThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ui::Theme theme = ui::Theme::of(this);
    const QRectF tile = tileRect();
    QPainterPath shape;
    shape.addRoundedRect(tile, m_radius, m_radius);
    if (m_image.isNull()) {
        const QColor secondary = theme.color(ui::ColorRole::secondaryText);
        p.fillPath(shape, ui::withAlpha(secondary, 0.10));
        const double glyph = m_side * 0.3;
        Symbols::paint(p, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
            u"photo"_s, secondary);
    } else {
        p.save();
        p.setClipPath(shape);
        const QSizeF size = m_image.size();
        // The larger ratio fills the tile: 192 x 144 on 72 takes 0.5, is drawn 96 x 72 and loses
        // 12 at each side.
        const double scale = std::max(tile.width() / size.width(), tile.height() / size.height());
        const QSizeF drawn = size * scale;
        p.drawImage(QRectF(tile.center().x() - drawn.width() / 2, tile.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height()),
            m_image);
        // Lifts the clip, which would cut off the mark outside the tile.
        p.restore();
    }
    if (m_removable) {
        const QRectF mark = removeRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 128));
        p.drawEllipse(mark);
        Symbols::paint(p, mark.adjusted(1, 1, -1, -1), u"xmark.circle.fill"_s, Qt::white);
    }
}

void YardReportPhotoThumb::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Tested first, since the mark overlaps the tile's corner; the hit area reaches 3 pixels
    // further on each side.
    if (m_removable && removeRect().adjusted(-3, -3, 3, 3).contains(event->position())) {
        emit removeClicked();
        return;
    }
    // A tile still showing the symbol sends no click.
    if (!m_image.isNull() && tileRect().contains(event->position()))
        emit clicked();
}
