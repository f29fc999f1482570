#pragma once

#include "model/GuestProfile.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;
class QRectF;
class QWidget;
namespace ui {
class Theme;
struct TextStyle;
enum class Tint;
} // namespace ui

// How a guest looks wherever one is drawn: the avatar circle and the document status colours.
namespace GuestLooks {

// The letters of the avatar: the initials, "G" when there are none.
QString avatarLetters(const GuestProfile &guest);

// A circle of yellow (VIP) or the accent at 18 %, the photo cut to a circle when there is one,
// else the letters in orange (VIP) or the accent.
void paintAvatar(QPainter &painter, const QRectF &circle, const GuestProfile &guest, const std::optional<QImage> &photo,
    const ui::TextStyle &letters, const ui::Theme &theme, const QColor &background);

} // namespace GuestLooks

// The expiry status of a guest document, from its whole days until expiry.
namespace GuestDocumentStatus {

enum class Level { none, expired, soon, valid };
Level level(std::optional<int> days);
// gray, red, orange, green
ui::Tint tint(Level level);
// The row's countdown: "Expired", "in 12d"; empty without an expiry date.
QString countdown(std::optional<int> days);
// The detail's status: "No expiry", "Expired", "Expiring soon", "Valid".
QString statusText(Level level);
// The detail's day count: "(3 days ago)", "(in 45 days)"; empty without an expiry date.
QString dayCount(std::optional<int> days);

} // namespace GuestDocumentStatus
