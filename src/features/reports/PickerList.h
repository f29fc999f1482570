#pragma once

#include "app/ui/Ink.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <unordered_map>

namespace reports {

// One row of a single-record picker: what the passage and guest lists show of a record.
struct PickerRow {
    // A symbol before the texts, or (when `avatar` is set) a round avatar with these initials.
    QString symbol;
    ui::Ink symbolInk = ui::ColorRole::secondaryText;
    bool avatar = false;
    QString initials;
    ui::Ink avatarFill = ui::ColorRole::fill;
    ui::Ink avatarInk = ui::ColorRole::text;
    QString title;
    // Small symbols after the title (a VIP star, an allergy warning).
    QList<std::pair<QString, ui::Ink>> marks;
    QString subtitle; // empty: no second line
    // Counts before the Export button, each a number and a symbol.
    QList<std::pair<qsizetype, QString>> counts;

    friend bool operator==(const PickerRow &, const PickerRow &) = default;
};

// The rows of a picker, each made from its record when first read: a vessel's thousands of
// passages open with only the rows on screen made (their dates and times formatted).
class PickerRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    using RowMaker = std::function<PickerRow(qsizetype)>;
    using QAbstractListModel::QAbstractListModel;
    // Replaces the rows with `count` rows, row `i` being `make(i)`.
    void setRows(qsizetype count, RowMaker make);
    const PickerRow &row(int index) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the title.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    qsizetype m_count = 0;
    RowMaker m_make;
    // The rows made so far; a node map, so a row read stays where it is while others are made.
    mutable std::unordered_map<qsizetype, PickerRow> m_made;
};

// The rows of a picker, each with its Export button, painted by one delegate (no widget per
// record). The list is as tall as its rows: the page around it scrolls.
class PickerList : public QListView {
    Q_OBJECT
public:
    explicit PickerList(QWidget *parent = nullptr);
    PickerRowModel *rows() const { return m_model; }
    // The Export button of the row at `index`, in viewport coordinates.
    QRect exportButtonRect(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void exportRequested(int row);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class PickerRowDelegate;
    void fitHeight();
    PickerRowModel *m_model;
    int m_hoveredButton = -1;
};

} // namespace reports
