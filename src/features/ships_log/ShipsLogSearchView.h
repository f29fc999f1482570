#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/widgets/SearchSheetParts.h"
#include "features/ships_log/ShipsLogSearch.h"

#include <QDateTime>
#include <QDialog>

class AppViewModel;
class QCheckBox;
class QDateEdit;
namespace ui {
class PillButton;
class SearchField;
} // namespace ui

// The search over every vessel's log: free text, a date range, captain, vessel, weather and sea
// state narrow the passages; the ticked ones shown go into one table PDF or one PDF of their trip
// reports. It reads the store and never writes to it.
class ShipsLogSearchView : public QDialog {
    Q_OBJECT
public:
    explicit ShipsLogSearchView(AppViewModel &vm, QWidget *parent = nullptr);

    ShipsLogSearchFilter &results() { return *m_results; }
    void setQuery(const ShipsLogQuery &query);
    QString summaryText() const;
    QString vesselName(const QUuid &vesselID) const;

    // The two exports of the ticked passages shown; nothing when none is shown.
    void exportTable();
    void exportTripReports();
    bool isExporting() const { return m_exporting; }

    ui::PillButton *tableButton() const { return m_tableExport; }
    ui::PillButton *reportsButton() const { return m_reportsExport; }

private:
    void refresh();
    void readFilters();

    AppViewModel &m_vm;
    ShipsLogColumns *m_columns;
    ShipsLogSearchFilter *m_results;
    ShipsLogQuery m_query;
    bool m_exporting = false;

    ui::SearchField *m_search;
    QCheckBox *m_useRange;
    QDateEdit *m_start;
    QDateEdit *m_end;
    ui::PillButton *m_captain;
    ui::PillButton *m_vessel;
    QList<ui::PillButton *> m_weatherChips;
    QList<ui::PillButton *> m_seaChips;
    SearchSheetParts::TickedResults m_shown {};
    ui::PillButton *m_tableExport;
    ui::PillButton *m_reportsExport;
};

// The table export's pieces.
namespace ShipsLogSearchExport {
QList<PDFTableExporter::Column> columns();
QStringList row(const ShipsLogEntry &entry, const QString &vesselName);
QString subtitle(qsizetype count, const QDateTime &now);
QString proposedName(const QString &prefix, const QDateTime &now);
} // namespace ShipsLogSearchExport
