#pragma once

#include "app/widgets/SearchSheetParts.h"
#include "features/voyage/VoyagePlanSearch.h"

#include <QDialog>

#include <functional>

class AppViewModel;
class QCheckBox;
class QDateEdit;
class QLineEdit;
namespace ui {
class NumberField;
class PillButton;
class SearchField;
} // namespace ui

// The search over every vessel's voyage plans: text, creation dates, vessel and a least total
// distance narrow them; the ticked ones shown go into one table PDF, or one of them goes back to
// the planner. It reads the store and never writes to it.
class VoyagePlanSearchView : public QDialog {
    Q_OBJECT
public:
    using LoadPlan = std::function<void(const VoyagePlan &)>;
    VoyagePlanSearchView(AppViewModel &vm, LoadPlan onLoadPlan, QWidget *parent = nullptr);

    VoyagePlanSearchFilter &results() { return *m_results; }
    void setQuery(const VoyagePlanQuery &query);
    QString summaryText() const;
    QString vesselName(const QUuid &vesselID) const;

    // Hands the one ticked plan shown to the planner and closes; nothing when none is shown.
    void loadSelectedPlan();
    void exportTable();
    // The full PDF of each ticked plan shown, merged into one document in memory.
    void exportFullPlans();

    ui::PillButton *loadButton() const { return m_load; }
    ui::PillButton *tableButton() const { return m_tableExport; }
    ui::PillButton *fullPlansButton() const { return m_fullExport; }
    ui::NumberField *minDistanceField() const { return m_minDistance; }

private:
    void refresh();
    void readFilters();

    AppViewModel &m_vm;
    LoadPlan m_onLoadPlan;
    VoyagePlanSearchFilter *m_results;
    VoyagePlanQuery m_query;
    bool m_exporting = false;

    ui::SearchField *m_search;
    QCheckBox *m_useRange;
    QDateEdit *m_start;
    QDateEdit *m_end;
    ui::PillButton *m_vessel;
    ui::NumberField *m_minDistance;
    SearchSheetParts::TickedResults m_shown {};
    ui::PillButton *m_load = nullptr;
    ui::PillButton *m_tableExport;
    ui::PillButton *m_fullExport;
};
