#pragma once

#include "app/ui/Ink.h"
#include "features/reports/ReportCatalog.h"

#include <QAbstractButton>

namespace reports {

class ReportsView;

// A report type's accent as an ink: its named colour, the accent, or its fixed colour.
ui::Ink reportInk(ReportType type);

// One row of the catalogue column: the report's symbol and title, filled with the report's colour
// while it is the chosen one.
class CatalogueRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit CatalogueRow(ReportType type, QWidget *parent = nullptr);
    ReportType type() const { return m_type; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ReportType m_type;
    bool m_selected = false;
    bool m_hovered = false;
};

// The page of a chosen report: the header card, then for most types the filter card, the record
// count, the single-record pickers, the status line and the export bar; the yard page and the
// work-order page show their header and their picker.
QWidget *makeReportPage(ReportsView &view, ReportType type);

// The filter card's content for `type`: "FILTERS", the groups the type reads, "Reset All Filters".
QWidget *makeFiltersPanel(ReportsView &view, ReportType type);

} // namespace reports
