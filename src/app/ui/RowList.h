#pragma once

#include <QListView>

namespace ui {

// A list of rows, top to bottom, whose changed rows are painted again alone. A plain QListView lays
// out and repaints every row after any change of data, in case a row's height changed: work that
// grows with the list. Here a changed row that keeps its height (its delegate's size hint against
// the place it has) is only repainted; one that does not, the last row, or a change of many rows,
// lays the list out as QListView does.
class RowList : public QListView {
    Q_OBJECT
public:
    explicit RowList(QWidget *parent = nullptr);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = {}) override;

private:
    bool rowsKeepTheirPlaces(const QModelIndex &topLeft, const QModelIndex &bottomRight) const;
};

} // namespace ui
