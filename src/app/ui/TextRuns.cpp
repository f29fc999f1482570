/*
 * Lays out and paints one line of differently styled text runs. The size hint and the painting
 * measure the runs with the same fonts, so the two must change together for the text to fit.
 */
#include "app/ui/TextRuns.h"

#include "app/ui/Style.h"

#include <QPainter>

#include <cmath>

namespace ui {

TextRuns::TextRuns(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextRuns::setRuns(QList<Run> runs)
{
    m_runs = std::move(runs);
    // The size hint depends on the runs, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QString TextRuns::text() const
{
    QString all;
    for (const Run &run : m_runs)
        all += run.text;
    return all;
}

QSize TextRuns::sizeHint() const
{
    // Ascent and descent are maximised separately because the runs share a baseline: 12 + 3 beside
    // 9 + 5 needs 17, more than either run alone.
    qreal width = 0, ascent = 0, descent = 0;
    for (const Run &run : m_runs) {
        const QFontMetricsF metrics(ui::font(run.style));
        width += metrics.horizontalAdvance(run.text);
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
    return {int(std::ceil(width)), int(std::ceil(ascent + descent))};
}

void TextRuns::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Theme theme = Theme::of(this);
    const QColor ground = Style::backdrop(this);
    qreal ascent = 0, descent = 0;
    for (const Run &run : m_runs) {
        const QFontMetricsF metrics(ui::font(run.style));
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
    // Centres the line in the height: at height 20 with ascent 12 and descent 4, the baseline is
    // at 2 + 12 = 14.
    const qreal baseline = (height() - (ascent + descent)) / 2 + ascent;
    qreal x = 0;
    for (const Run &run : m_runs) {
        const QFont f = ui::font(run.style);
        painter.setFont(f);
        painter.setPen(run.ink.textIn(theme, ground));
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(f).horizontalAdvance(run.text);
    }
}

} // namespace ui
