#include "features/guests/GuestLooks.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "model/LocaleFormat.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

QString GuestLooks::avatarLetters(const GuestProfile &guest)
{
    const QString initials = guest.initials();
    return initials.isEmpty() ? u"G"_s : initials;
}

void GuestLooks::paintAvatar(QPainter &painter, const QRectF &circle, const GuestProfile &guest,
    const std::optional<QImage> &photo, const ui::TextStyle &letters, const ui::Theme &theme, const QColor &background)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor base = guest.isVIP ? theme.tint(ui::Tint::yellow) : theme.color(ui::ColorRole::accent);
    const QColor fill = ui::withAlpha(base, 0.18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (photo && !photo->isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Fill the circle, keeping the aspect ratio and cropping the overflow.
        const QSizeF size = QSizeF(photo->size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
            size.width(), size.height());
        painter.drawImage(target, *photo);
    } else {
        const QColor ink = guest.isVIP ? theme.tint(ui::Tint::orange) : theme.color(ui::ColorRole::accent);
        ui::paintText(painter, circle, avatarLetters(guest), letters,
            theme.readable(ink, ui::composite(fill, background)), Qt::AlignCenter);
    }
    painter.restore();
}

GuestDocumentStatus::Level GuestDocumentStatus::level(std::optional<int> days)
{
    if (!days)
        return Level::none;
    if (*days < 0)
        return Level::expired;
    return *days <= 30 ? Level::soon : Level::valid;
}

ui::Tint GuestDocumentStatus::tint(Level level)
{
    switch (level) {
    case Level::none: return ui::Tint::gray;
    case Level::expired: return ui::Tint::red;
    case Level::soon: return ui::Tint::orange;
    case Level::valid: return ui::Tint::green;
    }
    return ui::Tint::gray;
}

QString GuestDocumentStatus::countdown(std::optional<int> days)
{
    if (!days)
        return QString();
    return *days < 0 ? u"Expired"_s : u"in %1d"_s.arg(*days);
}

QString GuestDocumentStatus::statusText(Level level)
{
    switch (level) {
    case Level::none: return u"No expiry"_s;
    case Level::expired: return u"Expired"_s;
    case Level::soon: return u"Expiring soon"_s;
    case Level::valid: return u"Valid"_s;
    }
    return QString();
}

QString GuestDocumentStatus::dayCount(std::optional<int> days)
{
    if (!days)
        return QString();
    return *days < 0 ? u"("_s + LocaleFormat::counted(-qint64(*days), u"day") + u" ago)"_s
                     : u"(in "_s + LocaleFormat::counted(*days, u"day") + u')';
}
