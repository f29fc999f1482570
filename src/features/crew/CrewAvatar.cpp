/*
 * Paints a crew member's initials on a tinted disc, as a widget or, through the static paint(),
 * into a caller's rectangle. setMember() copies the initials and the warning out of the record, so
 * a later change of the record shows only after another setMember(). setRinged() changes the
 * widget's fixed size, and the disc is centred in whatever size results.
 */
#include "features/crew/CrewAvatar.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/crew/CrewRules.h"

#include <QPainter>

CrewAvatar::CrewAvatar(const CrewMember &member, int diameter, int initialsSize, QFont::Weight weight, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_initialsSize(initialsSize), m_weight(weight)
{
    setFixedSize(sizeHint());
    setMember(member);
}

void CrewAvatar::setMember(const CrewMember &member)
{
    m_initials = member.initials();
    m_warning = CrewRules::needsAttention(member);
    update();
}

void CrewAvatar::setRinged(bool ringed)
{
    m_ringed = ringed;
    setFixedSize(sizeHint());
    update();
}

QSize CrewAvatar::sizeHint() const
{
    // The shadow needs room on each side: a 72 px disc takes 72 by 72 plain and 84 by 84 ringed.
    const int margin = m_ringed ? 6 : 0;
    return {m_diameter + 2 * margin, m_diameter + 2 * margin};
}

void CrewAvatar::paint(QPainter &painter, const QRectF &rect, const QString &initials, bool warning, int initialsSize,
    QFont::Weight weight, const QWidget *widget)
{
    const ui::Theme theme = ui::Theme::of(widget);
    const QColor tint = warning ? theme.tint(ui::Tint::orange) : theme.color(ui::ColorRole::accent);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(tint, 0.18));
    painter.drawEllipse(rect);
    QFont font = ui::font(ui::TextStyle {initialsSize, weight});
    painter.setFont(font);
    painter.setPen(theme.readable(tint, theme.color(ui::ColorRole::surface)));
    painter.drawText(rect, Qt::AlignCenter, initials);
    painter.restore();
}

void CrewAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(
        (width() - m_diameter) / 2.0, (height() - m_diameter) / 2.0, -(width() - m_diameter) / 2.0, -(height() - m_diameter) / 2.0);
    if (m_ringed) {
        // Four faint discs, 4 px down to 1 px larger all round, overlap and so darken towards the
        // avatar's edge; the 6 px margin holds the widest.
        for (int i = 4; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 14));
            painter.drawEllipse(disc.adjusted(-i, -i, i, i));
        }
        // An opaque base, as paint() fills with an alpha of 0.18 and the shadow would show
        // through.
        painter.setBrush(ui::Theme::of(this).color(ui::ColorRole::surface));
        painter.drawEllipse(disc);
    }
    paint(painter, disc, m_initials, m_warning, m_initialsSize, m_weight, this);
    if (m_ringed) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 153), 2));
        painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    }
}
