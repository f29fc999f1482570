#pragma once

#include "features/yard/YardPeriodList.h"
#include "model/YardPeriod.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class QLineEdit;
class QListView;
class LogEntryRowDelegate;
class PunchItemRowDelegate;
class WorkOrderRowDelegate;
class QComboBox;
class QDialog;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
class SymbolButton;
}

// A tab of a yard period's detail view. It shows the period it was last given; a tab that
// changes the period hands the whole changed period to `onUpdate` (the detail view saves it and
// gives it back through setPeriod).
class YardTab : public QWidget {
    Q_OBJECT
public:
    using OnUpdate = std::function<void(const YardPeriod &)>;
    YardTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent);
    const YardPeriod &period() const { return m_period; }
    void setPeriod(const YardPeriod &period);

protected:
    // Rebuilds the tab's content from period().
    virtual void refresh() = 0;
    void update(const YardPeriod &period);
    // Empties `layout` (and deletes its widgets and nested layouts).
    static void clear(QVBoxLayout *layout);

    AppViewModel &m_vm;
    YardPeriod m_period;
    OnUpdate m_onUpdate;
};

// "Overview": four figures (work orders, punch items, log entries, completion) over the details
// and the notes. Read only.
class YardOverviewTab : public YardTab {
    Q_OBJECT
public:
    YardOverviewTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    QVBoxLayout *m_column;
};

// "Work Orders": trade and status filters, the orders most severe first, the add and edit sheets
// and a status menu per row.
class YardWorkOrdersTab : public YardTab {
    Q_OBJECT
public:
    YardWorkOrdersTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent = nullptr);

    void setTradeFilter(std::optional<WorkOrderTrade> trade);
    void setStatusFilter(std::optional<WorkOrderStatus> status);
    QList<WorkOrder> shownOrders() const;
    ui::PillButton *addButton() const { return m_add; }
    ui::Label *countLabel() const { return m_count; }
    QListView *orderList() const { return m_list; }
    // Opens the work order sheet for a new order (none) or the order with `id`.
    QWidget *openSheet(std::optional<QUuid> id);
    // Adds `order` (replacing one with its id). With `opened`, the order the sheet opened with,
    // only the fields changed from it go onto the order as stored now, and an order deleted
    // meanwhile stays deleted.
    void saveWorkOrder(const WorkOrder &order, const std::optional<WorkOrder> &opened = std::nullopt);
    void updateStatus(const QUuid &id, WorkOrderStatus status);

protected:
    void refresh() override;

private:
    std::optional<WorkOrderTrade> m_trade;
    std::optional<WorkOrderStatus> m_status;
    ui::PillButton *m_tradeMenu;
    ui::PillButton *m_statusMenu;
    ui::Label *m_count;
    ui::PillButton *m_add = nullptr;
    QWidget *m_empty;
    // The shown orders, painted by a WorkOrderRowDelegate; the list is as tall as its rows and
    // scrolls with the tab.
    QListView *m_list;
    YardRecordListModel<WorkOrder> *m_model;
    WorkOrderRowDelegate *m_delegate;
};

// "Punch List": the open items, then the resolved ones, each in stored order; resolve, reopen,
// edit and delete per row; "Add Item" and the punch list report.
class YardPunchListTab : public YardTab {
    Q_OBJECT
public:
    YardPunchListTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent = nullptr);

    QWidget *openSheet(std::optional<QUuid> id);
    // "Punch List Report" over a copy of the period as it is now.
    QDialog *openReport();
    // Adds `item` (replacing one with its id). With `opened`, the item the sheet opened with, only
    // the fields changed from it go onto the item as stored now, and an item deleted meanwhile
    // stays deleted.
    void saveItem(const PunchListItem &item, const std::optional<PunchListItem> &opened = std::nullopt);
    void setResolved(const QUuid &id, bool resolved);
    void deleteItem(const QUuid &id);
    // The names offered as assignees: the active crew's, else (nobody active) all the crew's.
    QStringList crewNames() const;
    ui::PillButton *addButton() const { return m_add; }
    QListView *openList() const { return m_openList; }
    QListView *resolvedList() const { return m_resolvedList; }

protected:
    void refresh() override;

private:
    ui::Label *m_header;
    ui::PillButton *m_add = nullptr;
    ui::PillButton *m_addFirst = nullptr;
    QWidget *m_empty;
    // The open items, then (when unfolded) the resolved ones, each a list model painted by a
    // PunchItemRowDelegate.
    ui::Label *m_openLabel;
    YardRecordListModel<PunchListItem> *m_openModel;
    QListView *m_openList;
    PunchItemRowDelegate *m_openDelegate;
    ui::PillButton *m_resolvedToggle;
    YardRecordListModel<PunchListItem> *m_resolvedModel;
    QListView *m_resolvedList;
    PunchItemRowDelegate *m_resolvedDelegate;
    bool m_showResolved = false;
};

// "Daily Log": a quick entry line (category, title, author) over the entries, latest first.
class YardLogTab : public YardTab {
    Q_OBJECT
public:
    YardLogTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent = nullptr);

    QLineEdit *titleField() const { return m_title; }
    QLineEdit *authorField() const { return m_author; }
    QComboBox *categoryPicker() const { return m_category; }
    ui::SymbolButton *sendButton() const { return m_send; }
    QListView *entryList() const { return m_list; }
    void addEntry();
    void deleteEntry(const QUuid &id);

protected:
    void refresh() override;

private:
    QWidget *m_entryBar = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_author = nullptr;
    QComboBox *m_category = nullptr;
    ui::SymbolButton *m_send = nullptr;

    QWidget *m_empty;
    // The entries, latest first, painted by a LogEntryRowDelegate.
    YardRecordListModel<YardLogEntry> *m_model;
    QListView *m_list;
    LogEntryRowDelegate *m_delegate;
};

// "Budget": estimated, quoted, actual and variance, then the orders by trade (Yard::budgetCards,
// Yard::budgetTradeRows). Amounts in several currencies are shown per currency and never added
// together.
class YardBudgetTab : public YardTab {
    Q_OBJECT
public:
    YardBudgetTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    QVBoxLayout *m_column;
};
