/*
 * Shows a row of checkable buttons, of which an exclusive QButtonGroup keeps at most one checked.
 * The control paints the frame or track behind them, and each segment paints itself on top; both
 * fill a KitOption and leave the drawing to Style. New segments take the control's current text
 * style and stretching, and the setters bring existing segments into line, so either may come
 * first.
 */
#include "app/ui/SegmentedControl.h"

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace ui {

namespace {
// Describes a segment for both sizeHint and paintEvent, so that the measured and the drawn segment
// agree. The look travels in `fill`: Style::drawKitSegment gives a checked segment the accent for
// solid and the surface colour for anything else.
KitOption segmentOption(const QPushButton *button, SegmentedControl::Look look)
{
    KitOption option;
    option.fill = look == SegmentedControl::Look::accent ? Fill::solid : Fill::bordered;
    option.initFrom(button);
    option.text = button->text();
    option.textStyle = textStyle(button);
    option.checked = button->isChecked();
    option.mnemonic = true;
    option.hovered = button->underMouse();
    option.radius = Metrics::radiusBadge;
    // Style::sizeFromContents counts the padding on both sides: a height of 3 makes the segment 6
    // pixels taller than its text.
    option.padding = look == SegmentedControl::Look::accent ? QSize(Metrics::spaceLarge, Metrics::spaceTight)
                                                            : QSize(Metrics::spaceMedium, 3);
    return option;
}
} // namespace

SegmentedControl::SegmentedControl(QWidget *parent, Look look) : QFrame(parent), m_look(look)
{
    m_row = new QHBoxLayout(this);
    // The accent look leaves one pixel free for the outline that paintEvent draws, so the segments
    // do not cover it.
    const int inset = look == Look::accent ? 1 : 2;
    m_row->setContentsMargins(inset, inset, inset, inset);
    m_row->setSpacing(look == Look::accent ? 0 : 2);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
}

QPushButton *SegmentedControl::addSegment(const QString &text, int id)
{
    auto *segment = new Segment(text, m_textStyle, m_look, this);
    segment->setSizePolicy(m_stretched ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_group->addButton(segment, id);
    m_segments.append(segment);
    m_row->addWidget(segment);
    return segment;
}

void SegmentedControl::setTextStyle(const TextStyle &style)
{
    m_textStyle = style;
    for (QPushButton *segment : m_segments) {
        ui::setTextStyle(segment, style);
        // The size hint follows the text style, so the layout has to ask for it again.
        segment->updateGeometry();
    }
}

void SegmentedControl::setStretched(bool stretched)
{
    m_stretched = stretched;
    for (QPushButton *segment : m_segments)
        segment->setSizePolicy(stretched ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitOption option;
    option.initFrom(this);
    if (m_look == Look::accent) {
        option.cardFill = Ink::fixed(Qt::transparent);
        option.cardOutline = Ink(ColorRole::outline);
    } else {
        option.cardFill = Ink(ColorRole::text).withAlpha(0.08);
    }
    option.outlineWidth = 1;
    option.radius = Metrics::radiusControl;
    // The kit's element numbers lie outside Qt's enum, hence the cast. Style::of finds a kit style
    // even when the widget's own style is another one, which would not know the element.
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitCard), &option, &painter, this);
}

Segment::Segment(const QString &text, const TextStyle &style, SegmentedControl::Look look, QWidget *parent)
    : QPushButton(text, parent), m_look(look)
{
    ui::setTextStyle(this, style);
    setCheckable(true);
    // Push buttons in a dialog are auto-default, and a focused segment would then take Return from
    // the sheet's default button.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize Segment::sizeHint() const
{
    const KitOption option = segmentOption(this, m_look);
    return Style::of(this)->sizeFromContents(QStyle::ContentsType(CT_KitButton), &option, QSize(), this);
}

void Segment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const KitOption option = segmentOption(this, m_look);
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitSegment), &option, &painter, this);
}

bool Segment::event(QEvent *event)
{
    // segmentOption reads the hover state while painting, so entering and leaving both need a
    // repaint.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QPushButton::event(event);
}

} // namespace ui
