#pragma once

#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportsState.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class QScrollArea;
class QStackedWidget;

namespace ui {
class Label;
class SymbolButton;
} // namespace ui

namespace reports {

class CatalogueRow;
class ReportsView;
QWidget *makeReportPage(ReportsView &view, ReportType type);

// The reports centre: the catalogue of report types on the left and, for the chosen one, its
// page with the filters, the number of records they select and the export buttons. It owns its
// state (a centre opened again starts afresh), reads the view model and changes no record.
//
// Shown as the Reports tab and as the sheet of the Reports menu; `dismiss` closes the sheet
// (there is no close button in the tab).
class ReportsView : public QWidget {
    Q_OBJECT
public:
    explicit ReportsView(AppViewModel &vm, std::function<void()> dismiss = {}, QWidget *parent = nullptr);
    ~ReportsView() override;

    AppViewModel &viewModel() const { return m_vm; }
    const ReportsState &state() const { return m_state; }

    // Changes the state and redraws every part that shows it.
    void edit(const std::function<void(ReportsState &)> &change);

    // A row of the catalogue: opens the report's page and clears the last export's message.
    void selectReport(ReportType type);
    // A card of the yard page: opens the report's page and keeps the message.
    void chooseYardReport(ReportType type);

    // An export button: asks where to save the report, then writes it on a worker thread and
    // shows how it went in the status line. The report, file kind and vessel are fixed here.
    void startExport(ReportType report, ExportFormat format);

    // The number of records the page of `report` counts for the centre's vessel.
    qint64 recordCount(ReportType report) const;

signals:
    // The state or a list of the view model changed: each part redraws from them.
    void changed();

private:
    // The page embeds the yard pickers, which write their choices into the state themselves and
    // then signal that they did.
    friend QWidget *makeReportPage(ReportsView &view, ReportType type);

    void rebuildPage();
    void refreshHeader();
    void scheduleDataRefresh();
    void completeExport(const QString &destination, ReportType report, ExportFormat format,
        std::optional<QUuid> vesselID, const QString &vesselName);
    void exportEnded(const std::optional<QString> &message);

    AppViewModel &m_vm;
    ReportsState m_state;
    std::function<void()> m_dismiss;

    ui::Label *m_headerVessel = nullptr;
    QList<CatalogueRow *> m_rows;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_pageScroll = nullptr;
    std::optional<ReportType> m_shownReport;
    bool m_dataRefreshQueued = false;
};

} // namespace reports
