#pragma once

#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>

#include <functional>

class QTableView;
namespace ui {
struct TextStyle;
}

// A one-column collection model shown as a table: the same rows, one column per title, each cell
// answered by `cell(sourceRow, column, role)` (roles it does not answer fall through to the
// collection). A changed record repaints its whole row.
class RecordColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    using Cell = std::function<QVariant(int sourceRow, int column, int role)>;
    RecordColumns(QAbstractItemModel &records, QStringList titles, Cell cell, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    // Each cell is its own: the proxy's own buddy would map every cell through the collection's one
    // column to the row's first, and a click on a cell's button would reach the first cell.
    QModelIndex buddy(const QModelIndex &index) const override { return index; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QAbstractItemModel &m_records;
    QStringList m_titles;
    Cell m_cell;
};

// Readies a table of records: whole rows picked one at a time, nothing edited in place, no grid or
// frame, rows `rowHeight` high, the pointer followed (for hover), and a column header that reads
// left-aligned and does not sort.
void setUpRecordTable(QTableView *table, int rowHeight);

// The width of a table column that shows any date of `locale` whole, as Formatting::mediumDate
// writes it in `style` ("30. Sept. 2026" in German), with `padding` beside it.
int mediumDateColumnWidth(const ui::TextStyle &style, int padding, const QLocale &locale = QLocale());
