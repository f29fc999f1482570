#pragma once

#include "features/ships_log/ShipsLogModels.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class AppViewModel;

class QMenu;
class QStackedWidget;
class QTableView;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SearchField;
} // namespace ui

// The ship's log tab: the selected vessel's passages newest first, a bar of totals over the shown
// passages with the vessel's six meters, a search over ports, captain and notes, and the ways to a
// new entry, an entry's sheet and the search over every vessel's log. It keeps no records: it
// shows the store's collection through its filter and edits it one passage at a time.
class ShipsLogView : public QWidget {
    Q_OBJECT
public:
    enum class Sheet { addEntry, search };

    explicit ShipsLogView(AppViewModel &vm, QWidget *parent = nullptr);
    ~ShipsLogView() override;

    // A command or button asks for a sheet; adding needs the add right (nothing otherwise).
    void present(Sheet sheet);
    // The sheet shown now, if any.
    QDialog *shownSheet() const { return m_sheet; }

    const ShipsLogFilter &shown() const { return *m_filter; }
    void setSearchText(const QString &text);
    // The value shown in the totals cell with that label ("Passages", "Total fuel", "Engine 1" …).
    QString totalText(const QString &label) const;
    // The context menu for those passages: "Delete" when the member may delete, else empty.
    QMenu *contextMenuFor(const QList<QUuid> &ids, QWidget *parent);
    // Removes those passages that are shown; no confirmation.
    void deleteEntries(const QList<QUuid> &ids);
    // Opens the passage's sheet (the row's selection).
    void openEntry(const QUuid &id);

    QTableView *table() const { return m_table; }
    ui::PillButton *newEntryButton() const { return m_newEntry; }
    ui::EmptyState *emptyState() const { return m_empty; }

private:
    void refreshVessel();
    void refreshTotals();
    void refreshRights();
    void showSheet(QDialog *sheet);

    AppViewModel &m_vm;
    ShipsLogColumns *m_columns;
    ShipsLogFilter *m_filter;
    ui::Label *m_vesselName;
    ui::PillButton *m_newEntry;
    ui::SearchField *m_search;
    QList<QPair<QString, ui::Label *>> m_cells;
    QStackedWidget *m_stack;
    QTableView *m_table;
    ui::EmptyState *m_empty;
    QPointer<QDialog> m_sheet;
};
