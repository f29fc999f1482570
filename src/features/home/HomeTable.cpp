/*
 * Draws a small table straight onto one widget, with no child widget for a cell. setRows stores
 * the values and asks for a repaint; paintEvent then walks down the table with a running y and
 * hands each row to paintRow, which works out the column widths anew. contentHeight adds up the
 * same heights without painting, so the two must change together, or the last rows are cut off or
 * a gap is left below them.
 */
#include "features/home/HomeTable.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"

#include <QPainter>

namespace {
constexpr int cellPadding = 10;
constexpr int flexibleMinimum = 80;
} // namespace

// setRows relies on this to tell whether anything changed, so a new member of Cell has to be
// compared here too, or a change in it alone is not drawn.
bool operator==(const HomeTable::Cell &a, const HomeTable::Cell &b)
{
    return a.text == b.text && a.ink == b.ink && a.semibold == b.semibold;
}

HomeTable::HomeTable(QList<Column> columns, Look look, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_look(look)
{
    // A layout keeps the widget at the height of sizeHint, so contentHeight decides it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HomeTable::setRows(QList<Row> rows, std::optional<Row> totals)
{
    if (rows == m_rows && totals == m_totals)
        return;
    // Worked out before the moves below, which overwrite the old sizes.
    const bool resized = rows.size() != m_rows.size() || totals.has_value() != m_totals.has_value();
    m_rows = std::move(rows);
    m_totals = std::move(totals);
    if (resized)
        updateGeometry();
    update();
}

QStringList HomeTable::texts() const
{
    QStringList out;
    for (const Column &column : m_columns)
        out.append(column.title);
    for (const Row &row : m_rows) {
        for (const Cell &cell : row)
            out.append(cell.text);
    }
    if (m_totals) {
        for (const Cell &cell : *m_totals)
            out.append(cell.text);
    }
    return out;
}

// With the default Look, three rows and totals: 28 + 1 + 96, plus 2 dividers, plus 1 + 32, makes
// 160.
int HomeTable::contentHeight() const
{
    // Header, a divider, the rows with a divider between each two, then a divider and the totals.
    int height = m_look.headerHeight + 1 + int(m_rows.size()) * m_look.rowHeight;
    if (m_rows.size() > 1)
        height += int(m_rows.size()) - 1;
    if (m_totals)
        height += 1 + m_look.totalsHeight;
    return height;
}

QSize HomeTable::sizeHint() const
{
    int width = 0;
    for (const Column &column : m_columns)
        width += (column.width > 0 ? column.width : flexibleMinimum) + 2 * cellPadding;
    return {width, contentHeight()};
}

void HomeTable::paintRow(QPainter &painter, int top, int height, const Row &cells, bool header) const
{
    const ui::Theme theme = ui::Theme::of(this);
    const QColor background = theme.color(ui::ColorRole::window);
    int fixed = 0;
    int flexible = 0;
    for (const Column &column : m_columns) {
        if (column.width > 0)
            fixed += column.width + 2 * cellPadding;
        else
            ++flexible;
    }
    // At a width of 500, one column of 100 and two of width 0 leave 500 - 120 = 380, so 190 for
    // each flexible cell. At 200 the share would be 40, so each takes its minimum of 100 and the
    // row runs past the right edge.
    const int spare = std::max(0, width() - fixed);
    int x = 0;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns[i];
        const int cellWidth = column.width > 0
            ? column.width + 2 * cellPadding
            : std::max(flexibleMinimum + 2 * cellPadding, flexible > 0 ? spare / flexible : 0);
        const QRectF text(x + cellPadding, top, cellWidth - 2 * cellPadding, height);
        if (header) {
            ui::paintText(painter, text, column.title, ui::Text::callout.semibold(),
                theme.color(ui::ColorRole::secondaryText));
        } else if (i < cells.size()) {
            // A row shorter than the columns leaves its last cells blank, but their separators are
            // still drawn.
            const Cell &cell = cells[i];
            ui::paintText(painter, text, cell.text, cell.semibold ? ui::Text::callout.semibold() : ui::Text::callout,
                cell.ink.textIn(theme, background));
        }
        painter.fillRect(QRectF(x + cellWidth - 1, top + 4, 1, height - 8), theme.color(ui::ColorRole::separator));
        x += cellWidth;
    }
}

void HomeTable::paintEvent(QPaintEvent *)
{
    const ui::Theme theme = ui::Theme::of(this);
    QPainter painter(this);
    const QColor separator = theme.color(ui::ColorRole::separator);
    int y = 0;
    painter.fillRect(QRect(0, y, width(), m_look.headerHeight), theme.color(ui::ColorRole::surface));
    paintRow(painter, y, m_look.headerHeight, {}, true);
    y += m_look.headerHeight;
    painter.fillRect(QRect(0, y, width(), 1), separator);
    y += 1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (i % 2 == 0)
            painter.fillRect(QRect(0, y, width(), m_look.rowHeight),
                ui::withAlpha(theme.color(ui::ColorRole::surface), m_look.stripeAlpha));
        paintRow(painter, y, m_look.rowHeight, m_rows[i], false);
        y += m_look.rowHeight;
        // No divider after the last row: the totals bring their own, and contentHeight counts one
        // fewer than the rows.
        if (i != m_rows.size() - 1) {
            painter.fillRect(QRect(0, y, width(), 1), ui::withAlpha(separator, m_look.dividerAlpha));
            y += 1;
        }
    }
    if (m_totals) {
        painter.fillRect(QRect(0, y, width(), 1), separator);
        y += 1;
        painter.fillRect(
            QRect(0, y, width(), m_look.totalsHeight), ui::withAlpha(theme.color(ui::ColorRole::accent), 0.05));
        paintRow(painter, y, m_look.totalsHeight, *m_totals, false);
    }
}
