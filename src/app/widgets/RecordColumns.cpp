/*
 * Spreads a one-column source model over several columns: rows pass through unchanged, and the
 * extra columns exist only in this proxy. Its indexes carry just a row and a column, so mapping to
 * the source lands on column 0 and the cell callback supplies what differs between columns. Two
 * free functions prepare the view for such a model and measure how wide a date column must be.
 */
#include "app/widgets/RecordColumns.h"

#include "app/ui/Typography.h"
#include "model/Formatting.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <QTimeZone>

#include <cmath>

// Keeps a reference to the collection, which must therefore outlive this model.
RecordColumns::RecordColumns(QAbstractItemModel &records, QStringList titles, Cell cell, QObject *parent)
    : QIdentityProxyModel(parent), m_records(records), m_titles(std::move(titles)), m_cell(std::move(cell))
{
    setSourceModel(&records);
    // The base class passes a change on through mapFromSource, which reaches column 0 only. This
    // further signal spans the row: with four titles, a change in row 5 is announced for columns 0
    // to 3.
    connect(&records, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        emit dataChanged(index(from.row(), 0), index(to.row(), int(m_titles.size()) - 1));
    });
}

int RecordColumns::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QModelIndex RecordColumns::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_records.rowCount() || column < 0 || column >= m_titles.size())
        return {};
    return createIndex(row, column);
}

QModelIndex RecordColumns::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex RecordColumns::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

// Drops the column: row 3, column 2 maps to source row 3, column 0, and mapping that back gives
// column 0, not 2.
QModelIndex RecordColumns::mapToSource(const QModelIndex &proxyIndex) const
{
    return proxyIndex.isValid() ? m_records.index(proxyIndex.row(), 0) : QModelIndex();
}

QModelIndex RecordColumns::mapFromSource(const QModelIndex &sourceIndex) const
{
    return sourceIndex.isValid() ? index(sourceIndex.row(), 0) : QModelIndex();
}

QVariant RecordColumns::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.rowCount())
        return {};
    const QVariant value = m_cell(index.row(), index.column(), role);
    // An invalid QVariant means the callback leaves the role to the collection, so returning one
    // cannot blank out a value the collection has.
    if (value.isValid())
        return value;
    return m_records.data(m_records.index(index.row(), 0), role);
}

QVariant RecordColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return {};
}

void setUpRecordTable(QTableView *table, int rowHeight)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setMouseTracking(true);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The padding is added after the lookup and is no part of the key: a kept width of 81.2 gives 98
// with padding 16 and 102 with padding 20.
int mediumDateColumnWidth(const ui::TextStyle &style, int padding, const QLocale &locale)
{
    // Two dozen texts shaped afresh cost a screen's first show a few milliseconds each time it is
    // built: the widest is kept for each font and locale (the window's thread only).
    struct Kept {
        QString font;
        QLocale locale;
        double widest;
    };
    static QList<Kept> kept;
    const QFont font = ui::font(style);
    const QString fontKey = font.key();
    for (const Kept &entry : std::as_const(kept)) {
        if (entry.font == fontKey && entry.locale == locale)
            return int(std::ceil(entry.widest)) + padding;
    }
    const QFontMetricsF metrics(font);
    double widest = 0;
    // Every month's name, with a two-digit day and a four-digit year.
    for (int month = 1; month <= 12; ++month) {
        // February 2026 has 28 days, so its 30 is cut to 28 instead of making an invalid date.
        for (int day : {28, 30}) {
            const QDate date(2026, month, std::min(day, QDate(2026, month, 1).daysInMonth()));
            // Noon in UTC, written in UTC, keeps the day from shifting with the machine's time
            // zone.
            const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
            widest = std::max(widest, metrics.horizontalAdvance(Formatting::mediumDate(noon, locale, QTimeZone::utc())));
        }
    }
    kept.append({fontKey, locale, widest});
    return int(std::ceil(widest)) + padding;
}
