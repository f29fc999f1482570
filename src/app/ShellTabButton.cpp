/*
 * Measures and paints one navigation button by hand, in a side-by-side or a stacked arrangement.
 * The kind and the compact flag choose the arrangement, the padding and the gap, while the current
 * flag chooses weights and colours. contentSize() serves both the size hint and paintEvent(), and
 * the two must add up the same parts or the text will leave its highlight. The setters therefore
 * announce a new geometry as well as a repaint.
 */
#include "app/ShellTabButton.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

ShellTabButton::ShellTabButton(Kind kind, const QString &symbol, const QString &title, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_symbolGlyph(ui::symbolGlyph(symbol)), m_title(title)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    // Painting reads m_title; the base class gets the title too, so that text() agrees with it.
    setText(title);
}

void ShellTabButton::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    // The current button uses heavier fonts, which can widen the text, so the layout has to ask
    // for the size again.
    updateGeometry();
    update();
}

void ShellTabButton::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    // Compact changes the padding, and turns a sub-tab from stacked to side by side, so both width
    // and height can change.
    updateGeometry();
    update();
}

QSize ShellTabButton::padding() const
{
    if (m_kind == Kind::category)
        return m_compact ? QSize(14, 6) : QSize(18, 12);
    return m_compact ? QSize(10, 5) : QSize(12, 6);
}

int ShellTabButton::symbolGap() const
{
    if (stacked())
        return 4;
    return m_kind == Kind::category ? 9 : 6;
}

QFont ShellTabButton::symbolFont() const
{
    return ui::symbolFont(m_kind == Kind::category ? 20 : 18, m_current ? QFont::DemiBold : QFont::Normal);
}

QFont ShellTabButton::titleFont() const
{
    if (m_kind == Kind::category)
        return ui::font(ui::Text::headline.withWeight(m_current ? QFont::DemiBold : QFont::Medium));
    return ui::font(ui::Text::footnote.withWeight(m_current ? QFont::DemiBold : QFont::Normal));
}

QSize ShellTabButton::contentSize() const
{
    const QFontMetrics symbol(symbolFont()), title(titleFont());
    // Without a glyph the symbol counts as 0 in both directions, which also drops the gap below
    // and leaves the title alone inside the padding.
    const int symbolWidth = m_symbolGlyph.isEmpty() ? 0 : symbol.horizontalAdvance(m_symbolGlyph);
    const int symbolHeight = m_symbolGlyph.isEmpty() ? 0 : symbol.height();
    const int titleWidth = title.horizontalAdvance(m_title);
    const QSize pad = padding();
    if (!stacked()) {
        const int gap = symbolWidth ? symbolGap() : 0;
        // A full-size category with a 20 px symbol and a 60 px title is 20 + 9 + 60 + 2 * 18 = 125
        // wide.
        return {symbolWidth + gap + titleWidth + 2 * pad.width(),
            std::max(symbolHeight, title.height()) + 2 * pad.height()};
    }
    const int gap = symbolHeight ? symbolGap() : 0;
    // Stacked parts share the width, so the wider one decides: an 18 px symbol over a 40 px title
    // gives 40 + 2 * 12 = 64.
    return {std::max(symbolWidth, titleWidth) + 2 * pad.width(), symbolHeight + gap + title.height() + 2 * pad.height()};
}

QSize ShellTabButton::sizeHint() const
{
    QSize size = contentSize();
    // Short titles still get an even 68 px. The minimum is applied here and not in contentSize(),
    // which paintEvent() uses for the highlight.
    if (stacked())
        size.setWidth(std::max(size.width(), 68));
    return size;
}

void ShellTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize content = contentSize();
    // The sub-tab's minimum width lies outside its highlight: the highlight keeps the padded
    // content's size, centred.
    QRectF box(QPointF(0, 0), QSizeF(content));
    // Centring in floating point keeps half pixels. With content 64 wide in a 68 px button, the
    // box starts at 2 and leaves 2 on either side.
    box.moveCenter(QRectF(rect()).center());
    const bool hot = m_current;
    const ui::Theme theme = ui::Theme::of(this);
    if (hot) {
        QPainterPath path;
        const qreal radius = m_kind == Kind::category ? 9 : 6;
        path.addRoundedRect(box, radius, radius);
        // The sub-tab's highlight is quieter than the category's.
        const QColor selection = theme.color(ui::ColorRole::brandSelection);
        p.fillPath(path, m_kind == Kind::category ? selection : ui::withAlpha(selection, 0.14 / 0.22));
    }
    const QColor fg = theme.color(hot ? ui::ColorRole::onBrand : ui::ColorRole::onBrandSecondary);
    p.setPen(fg);
    const QFontMetrics symbolMetrics(symbolFont()), titleMetrics(titleFont());
    const QSize pad = padding();
    if (!stacked()) {
        qreal x = box.left() + pad.width();
        if (!m_symbolGlyph.isEmpty()) {
            p.setFont(symbolFont());
            const int w = symbolMetrics.horizontalAdvance(m_symbolGlyph);
            p.drawText(QRectF(x, box.top(), w, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_symbolGlyph);
            // x moves on only when a symbol was drawn, matching the gap that contentSize() leaves
            // out without one.
            x += w + symbolGap();
        }
        p.setFont(titleFont());
        // The title gets all that remains up to the box's right edge, including the right padding,
        // and is left-aligned after the symbol.
        p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
        return;
    }
    qreal y = box.top() + pad.height();
    if (!m_symbolGlyph.isEmpty()) {
        p.setFont(symbolFont());
        // Both rows span the whole box, so symbol and title are centred on the same axis whichever
        // is wider.
        p.drawText(QRectF(box.left(), y, box.width(), symbolMetrics.height()), Qt::AlignCenter, m_symbolGlyph);
        y += symbolMetrics.height() + symbolGap();
    }
    p.setFont(titleFont());
    p.drawText(QRectF(box.left(), y, box.width(), titleMetrics.height()), Qt::AlignCenter, m_title);
}
