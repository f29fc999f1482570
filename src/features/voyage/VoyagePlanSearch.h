#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/widgets/TickedRowsFilter.h"
#include "model/VoyagePlan.h"
#include "store/RecordListModel.h"

#include <QDate>

#include <optional>

class RecordColumns;

// What the plan search asks of a plan.
struct VoyagePlanQuery {
    QString text; // found, ignoring case, in the name, notes and ports joined by blanks
    bool useDateRange = false;
    QDate start;
    QDate end; // whole local days; a range given backwards is read forwards
    std::optional<QUuid> vessel;
    std::optional<double> minDistance; // the least total distance; none for no minimum

    bool matches(const VoyagePlan &plan) const;
};

// The ports of the legs in order, each once when repeated back to back, joined by " → "; "—"
// when no leg names a port.
QString routeSummary(const VoyagePlan &plan);

// The search's rows: every plan the query accepts, newest first, with a tick box in the first
// column; the actions take the ticked rows shown.
class VoyagePlanSearchFilter : public TickedRowsFilter {
    Q_OBJECT
public:
    VoyagePlanSearchFilter(RecordListModel<VoyagePlan> &plans, RecordColumns &columns, QObject *parent = nullptr);

    const VoyagePlanQuery &query() const { return m_query; }
    void setQuery(const VoyagePlanQuery &query);

    const VoyagePlan &planAt(int row) const;
    QList<VoyagePlan> tickedShown() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    QUuid idAt(int row) const override { return planAt(row).id; }

private:
    RecordListModel<VoyagePlan> &m_plans;
    VoyagePlanQuery m_query;
};

// The table PDF of the ticked plans.
namespace VoyagePlanSearchExport {
// The nine columns, scaled from their 743 points to the 720 between the landscape margins.
QList<PDFTableExporter::Column> columns();
QStringList row(const VoyagePlan &plan, const QString &vesselName);
QString subtitle(qsizetype count, const QDateTime &now);
// The plans' full PDFs, one after another, merged without temporary files; a plan whose PDF
// cannot be read adds nothing and is named in `skipped`. Empty when nothing could be merged.
QByteArray mergedPlans(
    const QList<std::pair<VoyagePlan, QString>> &plansAndVessels, const QDateTime &now, QStringList *skipped = nullptr);
} // namespace VoyagePlanSearchExport
