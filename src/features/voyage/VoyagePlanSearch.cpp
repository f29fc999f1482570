#include "features/voyage/VoyagePlanSearch.h"

#include "app/export/PdfAppend.h"
#include "app/widgets/RecordColumns.h"
#include "features/voyage/VoyagePlanPDF.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace {

// Blanks and tabs off both ends; line breaks stay.
QString trimmedBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

bool VoyagePlanQuery::matches(const VoyagePlan &plan) const
{
    const QString needle = trimmedBlanks(text).toLower();
    if (!needle.isEmpty()) {
        QString haystack = plan.planName + u' ' + plan.notes;
        for (const VoyageLeg &leg : plan.legs)
            haystack += u' ' + leg.fromPort + u' ' + leg.toPort;
        if (!haystack.toLower().contains(needle))
            return false;
    }
    if (useDateRange) {
        const QDate first = std::min(start, end);
        const QDate last = std::max(start, end);
        const QDateTime local = plan.dateCreated.toLocalTime();
        if (local < first.startOfDay() || local > last.endOfDay())
            return false;
    }
    if (vessel && plan.vesselID != *vessel)
        return false;
    if (minDistance && !(plan.totalDistanceNM() >= *minDistance))
        return false;
    return true;
}

QString routeSummary(const VoyagePlan &plan)
{
    QStringList ports;
    for (const VoyageLeg &leg : plan.legs) {
        for (const QString &port : {leg.fromPort, leg.toPort}) {
            if (port.isEmpty() || (!ports.isEmpty() && ports.last() == port))
                continue;
            ports << port;
        }
    }
    return ports.isEmpty() ? u"—"_s : ports.join(u" → "_s);
}

VoyagePlanSearchFilter::VoyagePlanSearchFilter(
    RecordListModel<VoyagePlan> &plans, RecordColumns &columns, QObject *parent)
    : TickedRowsFilter(parent), m_plans(plans)
{
    setSourceModel(&columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void VoyagePlanSearchFilter::setQuery(const VoyagePlanQuery &query)
{
    m_query = query;
    invalidateRowsFilter();
    emit ticksChanged();
}

const VoyagePlan &VoyagePlanSearchFilter::planAt(int row) const
{
    return m_plans.at(mapToSource(index(row, 0)).row());
}

QList<VoyagePlan> VoyagePlanSearchFilter::tickedShown() const
{
    QList<VoyagePlan> plans;
    for (const int row : tickedRows())
        plans.append(planAt(row));
    return plans;
}

bool VoyagePlanSearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_query.text.isEmpty() && !m_query.useDateRange && !m_query.vessel && !m_query.minDistance)
        return true;
    return m_query.matches(m_plans.at(sourceRow));
}

bool VoyagePlanSearchFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Later first; equal times keep the store's order (the proxy's sort is stable).
    return m_plans.at(left.row()).dateCreated > m_plans.at(right.row()).dateCreated;
}

namespace VoyagePlanSearchExport {

QList<PDFTableExporter::Column> columns()
{
    const QList<PDFTableExporter::Column> given {{u"Created"_s, 70, whole}, {u"Vessel"_s, 90}, {u"Plan"_s, 130},
        {u"Route"_s, 175}, {u"Legs"_s, 34, whole}, {u"Dist NM"_s, 54, whole}, {u"Hours"_s, 48, whole},
        {u"Fuel gal"_s, 52, whole}, {u"Notes"_s, 90}};
    constexpr double room = 792 - 2 * PDFTableExporter::margin;
    QList<PDFTableExporter::Column> scaled = given;
    for (PDFTableExporter::Column &column : scaled)
        column.width = column.width * room / 743;
    return scaled;
}

QStringList row(const VoyagePlan &plan, const QString &vesselName)
{
    return {Formatting::mediumDate(plan.dateCreated, QLocale(), Clock::timeZone()), vesselName, plan.planName,
        routeSummary(plan), QString::number(plan.legs.size()), LocaleFormat::number(plan.totalDistanceNM(), 0),
        LocaleFormat::number(plan.totalHours(), 1),
        LocaleFormat::number(plan.totalEngineFuel() + plan.totalGeneratorFuel(), 1), plan.notes};
}

QString subtitle(qsizetype count, const QDateTime &now)
{
    return LocaleFormat::counted(count, u"plan") + u" · Exported "_s
        + Formatting::mediumDateShortTime(now, QLocale(), Clock::timeZone(), u" "_s);
}

QByteArray mergedPlans(
    const QList<std::pair<VoyagePlan, QString>> &plansAndVessels, const QDateTime &now, QStringList *skipped)
{
    std::unique_ptr<PdfAppend> merged;
    for (const auto &[plan, vesselName] : plansAndVessels) {
        const QByteArray pdf = VoyagePlanPDF::render(plan, vesselName, now);
        if (!merged) {
            auto first = std::make_unique<PdfAppend>(pdf);
            if (first->isOpen()) {
                merged = std::move(first);
                continue;
            }
        } else if (merged->appendPages(pdf) > 0) {
            continue;
        }
        qWarning().noquote() << u"⚠️ exportPlanPDFs: failed to load PDF for plan "_s + plan.planName;
        if (skipped)
            *skipped << plan.planName;
    }
    return merged ? merged->save() : QByteArray();
}

} // namespace VoyagePlanSearchExport
