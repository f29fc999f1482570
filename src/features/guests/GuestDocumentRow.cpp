#include "features/guests/GuestDocumentRow.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/guests/GuestLooks.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

GuestDocumentRow::GuestDocumentRow(const GuestDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setToolTip(u"Open document details"_s);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(document.displayName());
}

QSize GuestDocumentRow::sizeHint() const
{
    return QSize(320, m_document.issuingBody.isEmpty() ? 40 : 50);
}

QSize GuestDocumentRow::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void GuestDocumentRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const std::optional<int> days = m_document.daysUntilExpiry();
    const GuestDocumentStatus::Level level = GuestDocumentStatus::level(days);
    const QColor status = theme.tint(GuestDocumentStatus::tint(level));
    const QColor surface = theme.color(ColorRole::surface);
    const QColor wash = ui::withAlpha(status, 0.06);
    const QColor background = ui::composite(wash, surface);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, 7, 7);
    painter.setClipPath(shape);
    painter.fillRect(bounds, wash);
    painter.setOpacity(m_document.isArchived ? 0.55 : 1.0);

    const QRectF content = bounds.adjusted(10, 6, -10, -6);
    const QColor accent = theme.color(ColorRole::accentText);
    Symbols::paint(painter, QRectF(content.left() + 4, content.center().y() - 7, 14, 14), icon(m_document.category),
        accent);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    // Trailing parts first, so the name knows its room.
    const double chevronLeft = content.right() - 10;
    Symbols::paint(painter, QRectF(chevronLeft, content.center().y() - 5, 10, 10), u"chevron.right"_s, secondary);
    const double trailingRight = chevronLeft - 10;
    double trailingWidth = 0;
    const QColor statusText = theme.readable(status, background);
    if (!m_document.expiryDate) {
        const QString text = u"No expiry"_s;
        trailingWidth = QFontMetricsF(ui::font(Text::footnote)).horizontalAdvance(text);
        ui::paintText(painter, QRectF(trailingRight - trailingWidth, content.top(), trailingWidth, content.height()),
            text, Text::footnote, secondary, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        const QString date = QLocale().toString(
            m_document.expiryDate->toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat());
        const QString count = GuestDocumentStatus::countdown(days);
        trailingWidth = std::max(QFontMetricsF(ui::font(Text::subheadline)).horizontalAdvance(date),
            QFontMetricsF(ui::font(Text::caption)).horizontalAdvance(count));
        const double top = content.center().y() - 15;
        ui::paintText(painter, QRectF(trailingRight - trailingWidth, top, trailingWidth, 16), date, Text::subheadline,
            statusText, Qt::AlignRight | Qt::AlignVCenter);
        ui::paintText(painter, QRectF(trailingRight - trailingWidth, top + 18, trailingWidth, 13), count, Text::caption,
            statusText, Qt::AlignRight | Qt::AlignVCenter);
    }

    const double left = content.left() + 32;
    const double room = trailingRight - trailingWidth - 10 - left;
    const bool hasBody = !m_document.issuingBody.isEmpty();
    const double top = hasBody ? content.center().y() - 16 : content.center().y() - 9;
    const QString name = m_document.displayName();
    const bool clip = m_document.hasAttachment();
    const QRectF nameRect(left, top, room - (clip ? 14 : 0), 18);
    ui::paintText(painter, nameRect, name, Text::body.medium(), theme.color(ColorRole::text));
    if (clip) {
        const double nameWidth
            = std::min<double>(QFontMetricsF(ui::font(Text::body.medium())).horizontalAdvance(name), nameRect.width());
        Symbols::paint(painter, QRectF(left + nameWidth + 4, top + 4, 10, 10), u"paperclip"_s, secondary);
    }
    if (hasBody)
        ui::paintText(painter, QRectF(left, top + 20, room, 14), m_document.issuingBody, Text::footnote, secondary);

    if (m_document.isArchived) {
        painter.setOpacity(1.0);
        const QString tag = u"Archived"_s;
        const QSizeF size = ui::badgeSize(tag, Text::caption2.medium(), QSizeF(5, 2));
        const QRectF tagRect(bounds.right() - 6 - size.width(), bounds.top() + 6, size.width(), size.height());
        QPainterPath capsule;
        capsule.addRoundedRect(tagRect, tagRect.height() / 2, tagRect.height() / 2);
        painter.fillPath(capsule, ui::withAlpha(secondary, 0.15));
        ui::paintText(painter, tagRect, tag, Text::caption2.medium(), secondary, Qt::AlignCenter);
    }
}

void GuestDocumentRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void GuestDocumentRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit menuRequested(event->globalPos());
}
