/*
 * Builds a row of thumbnails, then the Add tile, then a stretch that keeps them at the left.
 * setPhotos() throws away the old thumbnails and decodes the whole list anew, and each remove
 * button carries the index of its photo in that list. Clicks leave the strip only as signals, so
 * the row stays as it is until the owner calls setPhotos() again.
 */
#include "features/tasks/PhotoStrip.h"

#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "platform/gui/PhotoImport.h"
#include "platform/gui/Symbols.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// A picture scaled to fill a rounded square, the overflow cut off.
class Thumbnail : public QWidget {
public:
    Thumbnail(QImage image, int size, int radius, QWidget *parent)
        : QWidget(parent), m_image(std::move(image)), m_radius(radius)
    {
        setFixedSize(size, size);
        // White over the picture whatever the appearance, lifted by a faint shadow.
        m_remove = new ui::SymbolButton(u"xmark.circle.fill"_s, 14, ui::Ink::fixed(Qt::white), this);
        m_remove->setObjectName(u"removePhoto"_s);
        m_remove->setToolTip(u"Remove photo"_s);
        m_remove->setFixedSize(16, 16);
        auto *shadow = new QGraphicsDropShadowEffect(m_remove);
        shadow->setBlurRadius(2);
        shadow->setOffset(0, 0);
        shadow->setColor(QColor(0, 0, 0, 84));
        m_remove->setGraphicsEffect(shadow);
        // Leaves 2 points to the top and right edges: in a 64-point tile the 16-point button spans
        // x = 46 to 62.
        m_remove->move(size - 16 - 2, 2);
    }
    QToolButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
        // The shorter side fits and the longer one spills over: a 400 by 300 picture in a 60-point
        // tile becomes 80 by 60 and starts at x = -10, so 10 points are cut from each side.
        const QSizeF target = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF drawn(
            (width() - target.width()) / 2, (height() - target.height()) / 2, target.width(), target.height());
        p.drawImage(drawn, m_image);
    }

private:
    QImage m_image;
    int m_radius;
    QToolButton *m_remove;
};

// The plain "Add" tile: a plus over the word, on a faint rounded square.
class AddTile : public QAbstractButton {
public:
    AddTile(int size, int radius, QWidget *parent) : QAbstractButton(parent), m_radius(radius)
    {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setText(u"Add"_s);
        setObjectName(u"addPhoto"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        const QColor secondary = theme.color(ui::ColorRole::secondaryText);
        const QColor fill = ui::withAlpha(theme.color(ui::ColorRole::text), isDown() ? 0.14 : 0.08);
        const QColor line = ui::withAlpha(theme.color(ui::ColorRole::text), 0.25);
        // The half-point inset puts the 1-point outline wholly inside the widget; drawn on the
        // plain rect(), its outer half would be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(line, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, m_radius, m_radius);

        const QFont label = ui::font(ui::Text::caption);
        const QFontMetricsF metrics(label);
        const double glyph = 16;
        // Icon, 4-point gap and text are centred as one block: in a 64-point tile with a text
        // height of 14 the block is 34 high, the icon starts at 15 and the text at 35.
        const double total = glyph + 4 + metrics.height();
        const double top = (height() - total) / 2;
        Symbols::paint(p, QRectF((width() - glyph) / 2, top, glyph, glyph), u"plus", secondary);
        p.setFont(label);
        p.setPen(secondary);
        p.drawText(QRectF(0, top + glyph + 4, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    int m_radius;
};

} // namespace

PhotoStrip::PhotoStrip(int tileSize, int cornerRadius, QWidget *parent)
    : QWidget(parent), m_tileSize(tileSize), m_radius(cornerRadius)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    auto *add = new AddTile(tileSize, cornerRadius, this);
    connect(add, &QAbstractButton::clicked, this, &PhotoStrip::addRequested);
    m_addTile = add;
    m_row->addWidget(m_addTile);
    m_row->addStretch(1);
}

void PhotoStrip::setPhotos(const QList<QByteArray> &photos)
{
    // Deleting a child widget also takes it out of the layout, which leaves the Add tile at index
    // 0 again for the inserts below.
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    // Counts only the thumbnails made, while index counts every photo given. If the second of
    // three photos does not decode, the other two stand at places 0 and 1 but report 0 and 2.
    int position = 0;
    for (qsizetype index = 0; index < photos.size(); ++index) {
        const std::optional<QImage> image = PhotoImport::readImage(photos[index]);
        if (!image || image->isNull())
            continue;
        auto *thumb = new Thumbnail(*image, m_tileSize, m_radius, this);
        const int at = int(index);
        connect(thumb->removeButton(), &QToolButton::clicked, this, [this, at] { emit removeRequested(at); });
        m_row->insertWidget(position++, thumb);
        m_thumbnails.append(thumb);
    }
}

int PhotoStrip::thumbnailCount() const
{
    return int(m_thumbnails.size());
}
