#pragma once

#include "model/YardPeriod.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppViewModel;
class QListView;
class QStackedWidget;
class QVBoxLayout;
class YardPeriodDetailView;
template <typename Record>
class YardRecordListModel;
using YardPeriodListModel = YardRecordListModel<YardPeriod>;
class YardPeriodStore;
class YardTab;
namespace ui {
class EmptyState;
class Label;
class PillButton;
}

// A period in full: back, name, yard and location, status, "Edit", and six tabs.
class YardPeriodDetailView : public QWidget {
    Q_OBJECT
public:
    enum class DetailTab { overview, workOrders, punchList, log, budget, reports };

    YardPeriodDetailView(AppViewModel &vm, YardPeriodStore &store, const QUuid &periodID, QWidget *parent = nullptr);

    const QUuid &periodID() const { return m_id; }
    DetailTab activeTab() const { return m_tab; }
    void setActiveTab(DetailTab tab);
    YardTab *tabView() const { return m_tabView; }
    ui::PillButton *editButton() const { return m_edit; }
    QWidget *openEditSheet();
    // Shows the stored period again (after a save or a load).
    void refresh();

signals:
    void backRequested();

private:
    const YardPeriod *period() const;
    void save(const YardPeriod &period);

    AppViewModel &m_vm;
    YardPeriodStore &m_store;
    QUuid m_id;
    DetailTab m_tab = DetailTab::overview;
    ui::Label *m_title;
    ui::Label *m_subtitle;
    QWidget *m_badgeHolder;
    ui::PillButton *m_edit = nullptr;
    QList<ui::PillButton *> m_tabButtons;
    QVBoxLayout *m_tabHolder;
    YardTab *m_tabView = nullptr;
};

// The yard and refit centre: the selected vessel's yard periods as cards, one period's detail
// view, or an invitation to create the first period; "New Yard Period" for members who may add.
class YardRefitView : public QWidget {
    Q_OBJECT
public:
    explicit YardRefitView(AppViewModel &vm, QWidget *parent = nullptr);

    YardPeriodStore &store() const { return *m_store; }
    std::optional<QUuid> selectedPeriod() const { return m_selected; }
    void openPeriod(const QUuid &id);
    void closePeriod();
    QWidget *presentNewPeriod();
    void addNewPeriod(const YardPeriod &period);

    // Parts for tests and pictures.
    YardPeriodDetailView *detailView() const { return m_detail; }
    // The period cards: one row of periodModel() per period, in the store's order.
    QListView *periodList() const { return m_periodList; }
    YardPeriodListModel *periodModel() const { return m_periodModel; }
    ui::PillButton *newButton() const { return m_new; }
    ui::EmptyState *emptyState() const { return m_empty; }
    QStackedWidget *body() const { return m_stack; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppViewModel &m_vm;
    YardPeriodStore *m_store;
    std::optional<QUuid> m_selected;
    bool m_loadedOnce = false;
    ui::Label *m_vesselName;
    ui::PillButton *m_new = nullptr;
    ui::PillButton *m_createFirst = nullptr;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QListView *m_periodList;
    YardPeriodListModel *m_periodModel;
    ui::EmptyState *m_empty;
    QPointer<YardPeriodDetailView> m_detail;
};
