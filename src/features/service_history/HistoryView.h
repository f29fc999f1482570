#pragma once

#include "app/widgets/ExportFormat.h"
#include "features/service_history/HistoryFilters.h"

#include <QList>
#include <QWidget>

class AppViewModel;
class QAbstractButton;
class HistoryEquipmentChoices;
class HistoryProxyModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QStackedWidget;
class QTableView;
class ServiceLogTable;
namespace ui {
class NumberField;
class Label;
class PillButton;
class SearchField;
class SymbolLabel;
} // namespace ui

// The "Service History" screen: the selected vessel's completed work beside a filter panel, with
// totals, a sortable table and three exports. The controls edit a draft set of filters; the list
// changes only when the draft is applied (Apply, Ctrl+Return, Enter in the search field, its
// clear button) or cleared.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryView(AppViewModel &store, QWidget *parent = nullptr);

    const HistoryFilters &draft() const { return m_draft; }
    HistoryFilters &draft() { return m_draft; }
    const HistoryFilters &applied() const;
    bool hasUnappliedChanges() const { return m_draft != applied(); }
    bool hasActiveFilters() const { return applied().isActive(); }

    // The records shown, in the table's order.
    QList<ServiceLog> filteredLogs() const;
    HistoryProxyModel &proxy() const { return *m_proxy; }
    // True while a fleet's rows for the vessel or the applied filters are worked out away; the
    // table shows the earlier rows until then.
    bool isFiltering() const;
    QTableView *table() const { return m_table; }
    ui::PillButton *applyButton() const { return m_apply; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::Label *totalCostLabel() const { return m_totalCost; }
    bool showsClear() const;
    // What fills the space under the search bar.
    enum class Body { emptyHistory, noMatches, table };
    Body body() const;

    void applyFilters();
    void clearFilters();
    // Loads the draft into the controls (after it was set from outside).
    void syncControls();

    // The export sheet's choice: the shown records inside the range and of the category, written
    // in `format`.
    void exportRecords(ExportFormat format, const ExportDateRange &range, const std::optional<QString> &category);
    // Opens the export options sheet for `format`.
    void startExport(ExportFormat format);

private:
    QWidget *buildFilterPanel();
    QWidget *buildApplyBar();
    QWidget *buildHeader();
    QWidget *buildTotals();
    QWidget *buildSearchBar();
    QWidget *buildBody();
    void refreshApplyBar();
    void refreshSummary();
    void refreshVessel();
    void openDetail(const QModelIndex &index);

    AppViewModel &m_store;
    ServiceLogTable *m_source = nullptr;
    HistoryProxyModel *m_proxy = nullptr;
    HistoryFilters m_draft;
    bool m_refiltering = false;

    QList<QAbstractButton *> m_presetRows;
    QWidget *m_customRange = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_equipment = nullptr;
    HistoryEquipmentChoices *m_equipmentChoices = nullptr;
    QComboBox *m_category = nullptr;
    ui::NumberField *m_hoursMin = nullptr;
    ui::NumberField *m_hoursMax = nullptr;
    ui::PillButton *m_clear = nullptr;
    ui::PillButton *m_apply = nullptr;
    ui::Label *m_unapplied = nullptr;
    ui::Label *m_vesselName = nullptr;
    ui::PillButton *m_export = nullptr;
    QWidget *m_cards = nullptr;
    ui::Label *m_totalCost = nullptr;
    ui::SearchField *m_search = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_emptyHistory = nullptr;
    QWidget *m_noMatches = nullptr;
    ui::PillButton *m_clearFiltersButton = nullptr;
    QTableView *m_table = nullptr;
};
