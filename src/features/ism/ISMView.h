#pragma once

#include "model/ISMRecord.h"
#include "model/ISMScheduleItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppViewModel;
class ISMCheckLibrary;
class ISMRecordColumns;
class ISMRecordFilter;
class QDialog;
class QStackedWidget;
class QTableView;
class QVBoxLayout;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SearchField;
} // namespace ui

// The safety-management screen of the selected vessel: a header with the overdue, due-soon and
// open non-conformity counts, tabs over the due schedule and the check log, and the sheets that log
// and complete checks. It keeps no copy of the records: the schedule is derived again whenever the
// records or the check library change, and the log is the store's collection through a filter.
class ISMView : public QWidget {
    Q_OBJECT
public:
    enum class Tab { schedule, log, nonConformities, history, manage };
    enum class Sheet { logCheck };

    ISMView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent = nullptr);
    ~ISMView() override;

    // A command or button asks for a sheet; logging needs the add right (nothing otherwise).
    void present(Sheet sheet);
    // Prepares the completion of a scheduled check and opens its sheet (needs the add right).
    void markComplete(const ISMScheduleItem &item);
    QDialog *shownSheet() const { return m_sheet; }
    // Opens the detail of a listed record (the table's selection).
    void openRecord(const QUuid &id);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    void setSearchText(const QString &text);

    // The schedule as the Due Schedule tab shows it now.
    QList<ISMScheduleItem> scheduleItems() const;
    // The three counts of the header: overdue, due soon, open non-conformities.
    QList<int> counts() const;
    // The records the log tabs list now, in their order.
    QList<ISMRecord> filteredRecords() const;

    // The History & Export tab's exports of the listed records.
    void exportCSV(bool forExcel);
    void exportPDF();
    // The five figures of the History & Export strip, as shown.
    QStringList statisticsTexts();
    ui::PillButton *exportButton();

    ui::PillButton *logCheckButton() const { return m_logCheck; }
    QWidget *schedulePage() const { return m_schedulePage; }
    // The log's table and its empty state (the log's page is built when first asked for).
    QTableView *table();
    ui::EmptyState *emptyState();
    // The Manage Checks page, built when first asked for.
    QWidget *managePage();

private:
    QWidget *logPage();
    void refreshVessel();
    void refreshSchedule();
    void refreshLog();
    void refreshRights();
    void refreshHistory();
    void showSheet(QDialog *sheet);
    bool mayAdd() const;

    AppViewModel &m_vm;
    ISMCheckLibrary &m_library;
    Tab m_tab = Tab::schedule;
    ISMRecordColumns *m_columns;
    ISMRecordFilter *m_filter;
    ui::Label *m_vesselName;
    QList<ui::Label *> m_countLabels;
    ui::PillButton *m_logCheck;
    QList<QPair<Tab, ui::PillButton *>> m_tabButtons;
    ui::SearchField *m_search;
    QStackedWidget *m_stack;
    QWidget *m_schedulePage;
    QVBoxLayout *m_scheduleColumn;
    // What the schedule's rows show, to build them again only when it changes.
    struct ScheduleRowKey {
        ISMCheckDefinition definition;
        std::optional<QDateTime> lastCompleted;
        std::optional<QDateTime> nextDue;
        qint64 daysDue = 0;
        friend bool operator==(const ScheduleRowKey &, const ScheduleRowKey &) = default;
    };
    QList<ScheduleRowKey> m_shownSchedule;
    bool m_scheduleAllowsAdding = false;
    bool m_scheduleBuilt = false;
    QWidget *m_manage = nullptr;
    QWidget *m_logPage = nullptr;
    QStackedWidget *m_logStack = nullptr;
    QWidget *m_historyBar = nullptr;
    ui::Label *m_historyCount = nullptr;
    ui::PillButton *m_export = nullptr;
    QList<ui::Label *> m_statistics;
    QTableView *m_table = nullptr;
    ui::EmptyState *m_empty = nullptr;
    QPointer<QDialog> m_sheet;
};
