/*
 * Draws one photo, cropped to fill a rounded frame with a soft shadow, and reports clicks through
 * two callbacks. The constructor decodes the bytes once and painting reuses that image; bytes that
 * do not decode leave the widget hidden. Painting, the place of the cross and the hit test for
 * taps all follow pictureRect(), so a click on the shadow margin is no tap.
 */
#include "features/tasks/PhotoThumbnailView.h"

#include "app/ui/Theme.h"
#include "platform/gui/PhotoImport.h"
#include "platform/gui/Symbols.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal cornerRadius = 8;
constexpr int crossSize = 16;
constexpr int crossInset = 4;

// The white cross of the thumbnail, lifted off light pictures by a faint dark halo.
class DeleteCrossButton final : public QAbstractButton {
public:
    explicit DeleteCrossButton(QWidget *parent) : QAbstractButton(parent)
    {
        // One point more on each side than the glyph, because the halo reaches 0.6 points past it.
        setFixedSize(crossSize + 2, crossSize + 2);
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(u"Delete photo"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF glyph(1, 1, crossSize, crossSize);
        const QColor halo = QColor::fromRgbF(0, 0, 0, 0.33f);
        // A one-point blur approximated by the glyph drawn around its place.
        for (const QPointF offset : {QPointF(-0.6, 0), QPointF(0.6, 0), QPointF(0, -0.6), QPointF(0, 0.6)})
            Symbols::paint(painter, glyph.translated(offset), u"xmark.circle.fill", halo);
        Symbols::paint(painter, glyph, u"xmark.circle.fill", Qt::white);
    }
};

} // namespace

PhotoThumbnailView::PhotoThumbnailView(
    QByteArray data, std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_onTap(std::move(onTap)), m_onDelete(std::move(onDelete))
{
    if (const std::optional<QImage> image = PhotoImport::readImage(m_data))
        m_image = *image;
    // The widget is still hidden here, so its resize event waits until it is shown, and
    // resizeEvent() then finds the delete button already made.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
    m_deleteButton = new DeleteCrossButton(this);
    m_deleteButton->setObjectName(u"deletePhotoButton"_s);
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] {
        // The callback may delete this thumbnail (the grid rebuilds): copy it first.
        const std::function<void()> onDelete = m_onDelete;
        if (onDelete)
            onDelete();
    });
    if (m_image.isNull())
        setVisible(false);
}

QSize PhotoThumbnailView::sizeHint() const
{
    return {pictureWidth + 2 * shadowMargin, pictureHeight + 2 * shadowMargin};
}

QRect PhotoThumbnailView::pictureRect() const
{
    // One point higher than centred, because the shadow falls 1 point lower: its widest layer then
    // fills the widget exactly from top to bottom.
    return {shadowMargin, shadowMargin - 1, pictureWidth, pictureHeight};
}

void PhotoThumbnailView::resizeEvent(QResizeEvent *)
{
    // QRect::right() is one less than the true edge, hence the + 1; the final - 1 is the button's
    // margin around its glyph. With the picture's edge at x = 90 the glyph starts at 70 and the
    // button at 69.
    const QRect picture = pictureRect();
    // The glyph's 16-point box sits 4 points in from the picture's top and right edges.
    m_deleteButton->move(picture.right() + 1 - crossInset - crossSize - 1, picture.top() + crossInset - 1);
}

void PhotoThumbnailView::paintEvent(QPaintEvent *)
{
    // Also keeps the scale below from dividing by a zero width or height.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture = pictureRect();

    // Shadow: black at 10 %, about 3 points soft, 1 point down.
    painter.setPen(Qt::NoPen);
    // The layers overlap and add up towards the picture. With a margin of 3, each would be 3.3 %
    // black: a single layer at the rim, about 10 % where all three meet.
    for (int step = shadowMargin; step >= 1; --step) {
        QColor shade = QColor::fromRgbF(0, 0, 0, 0.10f / shadowMargin);
        painter.setBrush(shade);
        painter.drawRoundedRect(
            picture.translated(0, 1).adjusted(-step, -step, step, step), cornerRadius + step, cornerRadius + step);
    }

    QPainterPath shape;
    shape.addRoundedRect(picture, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    // Fill the frame: scale so the shorter side fits and centre the overflow.
    const QSizeF source = m_image.size();
    const qreal scale = std::max(picture.width() / source.width(), picture.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(picture.center().x() - drawn.width() / 2, picture.center().y() - drawn.height() / 2,
        drawn.width(), drawn.height());
    painter.drawImage(target, m_image);
    // Drops the clip, which would otherwise cut off the outer half of the outline.
    painter.restore();

    const QColor outline = ui::withAlpha(ui::Theme::of(this).color(ui::ColorRole::secondaryText), 0.20);
    painter.setPen(QPen(outline, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void PhotoThumbnailView::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnPicture = event->button() == Qt::LeftButton && pictureRect().contains(event->position().toPoint());
    event->accept();
}

void PhotoThumbnailView::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap is a left press and release both on the picture; dragging off it before the release
    // cancels.
    const bool tapped = m_pressedOnPicture && event->button() == Qt::LeftButton
        && pictureRect().contains(event->position().toPoint()) && !m_image.isNull();
    m_pressedOnPicture = false;
    event->accept();
    if (!tapped)
        return;
    // Copied so that the callback may delete this thumbnail; no member is used after the call.
    const std::function<void()> onTap = m_onTap;
    if (onTap)
        onTap();
}
