#pragma once

#include "features/equipment_documents/EquipmentRegisterModel.h"
#include "features/equipment_documents/RegisterTable.h"

#include <QWidget>

// Where the register's cells sit across a width, shared by the column headers and the rows so
// they line up: the flag, the component (taking what is left), make, model, serial, system,
// location and the row actions.
struct EquipmentColumns {
    enum Cell { flag, component, make, model, serial, system, location, actions, cellCount };
    static constexpr int inset = 12;
    static constexpr int cellPadding = 6;
    static QRect cell(Cell cell, const QRect &row);
};

// The register's column headers: the flag, five sortable titles and "Location". A click on a
// sortable title asks the model to sort by it.
class EquipmentColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentColumnHeader(EquipmentRegisterModel &model, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The column under a point of the header; none for the columns that do not sort.
    std::optional<EquipmentRegisterModel::SortColumn> columnAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    EquipmentRegisterModel &m_model;
    QUuid m_highlighted;
};

// The register's rows, painted by a delegate as they scroll into view: zebra and hover washes,
// the critical mark, component with system symbol and year, make, model, serial, system,
// location, and the history, edit and delete buttons that show while the pointer is on the row
// (edit and delete only where they are offered: the member may edit, may delete).
class EquipmentRowList : public RegisterRowList {
    Q_OBJECT
public:
    enum class Action { history, edit, remove };
    static constexpr int rowHeight = 44;

    explicit EquipmentRowList(EquipmentRegisterModel &model, QWidget *parent = nullptr);

    // Where a row's action button sits in the viewport.
    QRect actionRect(int row, Action action) const;
    // The item whose row is washed in the accent, as a selected row is; a null id: none.
    const QUuid &highlightedID() const { return m_highlighted; }
    void setHighlightedID(const QUuid &id);
    static QString actionTip(Action action);
    // Whether the row's edit and delete buttons show and answer (the history always does).
    void setOffered(bool edit, bool remove);
    bool offers(Action action) const;

signals:
    void actionTriggered(int row, EquipmentRowList::Action action);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    class Delegate;
    std::optional<Action> actionAt(const QPoint &point, int *row) const;

    EquipmentRegisterModel &m_model;
    QUuid m_highlighted;
    bool m_offersEdit = true;
    bool m_offersRemove = true;
};
