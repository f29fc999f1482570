#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/YardPeriod.h"

#include <QDialog>

class AppViewModel;
namespace ui {
class PillButton;
}

// The two-column table of one work order as its detail PDF writes it: fifteen fields, with a
// description or notes longer than a line continued on further rows (the field named on the
// first only), in columns that stay inside a portrait page's margins.
struct WorkOrderDetailTable {
    QString title;
    QString subtitle;
    QList<PDFTableExporter::Column> columns;
    QList<QStringList> rows;
    static WorkOrderDetailTable of(
        const WorkOrder &order, const YardPeriod &period, const QString &vesselName, const QDate &exported);
};

// "Work Order Detail": one work order with its status, priority, costs, dates, yard, description,
// notes, photos and documents, and "Export PDF".
class WorkOrderDetailReportSheet : public QDialog {
    Q_OBJECT
public:
    WorkOrderDetailReportSheet(AppViewModel &vm, const WorkOrder &order, const YardPeriod &period,
        const QString &vesselName, QWidget *parent = nullptr);
    void exportPDF();
    void writePDF(const QString &path);

signals:
    void pdfWritten(const QString &path, const QString &error);

private:
    WorkOrder m_order;
    YardPeriod m_period;
    QString m_vesselName;
};
