#include "features/marpol_gmdss/GMDSSLog.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

GMDSSFilter::GMDSSFilter(RecordListModel<GMDSSTestLog> &logs, QObject *parent)
    : QSortFilterProxyModel(parent), m_logs(logs),
      m_dates(logs, [&logs](int row) { return logs.at(row).date.toMSecsSinceEpoch(); }, this)
{
    setSourceModel(&logs);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void GMDSSFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

const GMDSSTestLog &GMDSSFilter::logAt(int row) const
{
    return m_logs.at(mapToSource(index(row, 0)).row());
}

QList<GMDSSTestLog> GMDSSFilter::logs() const
{
    QList<GMDSSTestLog> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(logAt(row));
    return shown;
}

bool GMDSSFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_vessel && m_logs.at(sourceRow).vesselID == *m_vessel;
}

bool GMDSSFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_dates.key(left.row()) > m_dates.key(right.row());
}

namespace GMDSSLog {

namespace {
QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}
} // namespace

QList<SummaryItem> radioLicenses(const QList<ShipDocument> &documents, const QUuid &vesselID)
{
    QList<SummaryItem> items;
    for (const ShipDocument &document : documents) {
        if (document.vesselID == vesselID && document.category == DocumentCategory::radio)
            items.append({document.title, document.expiryDate});
    }
    return items;
}

QList<SummaryItem> radioEquipment(const QList<EquipmentItem> &equipment, const QUuid &vesselID)
{
    QList<SummaryItem> items;
    for (const EquipmentItem &item : equipment) {
        if (item.vesselID == vesselID && item.system == EquipmentSystem::communications)
            items.append({item.component.isEmpty() ? u"Unnamed Component"_s : item.component, item.warrantyExpiry});
    }
    return items;
}

QList<SummaryItem> operatorCertifications(const QList<CrewMember> &crew, const QUuid &vesselID)
{
    QList<SummaryItem> items;
    for (const CrewMember &member : crew) {
        if (member.vesselID != vesselID)
            continue;
        for (const CrewCertification &certification : member.certifications) {
            if (certification.type == CertificationType::gmdssRadio && !certification.isArchived)
                items.append({certification.displayName() + u" — "_s + member.fullName(), certification.expiryDate});
        }
    }
    return items;
}

DateUrgency urgency(const QDateTime &date)
{
    if (date < Clock::now())
        return DateUrgency::expired;
    return daysFromNow(date) < 31 ? DateUrgency::soon : DateUrgency::later;
}

QString csv(const QList<GMDSSTestLog> &logs)
{
    QStringList lines {u"Date,Test Type,Result,Performed By,Notes"_s};
    for (const GMDSSTestLog &log : logs) {
        lines << Formatting::csvLine({Formatting::mediumDate(log.date), rawValue(log.testType), rawValue(log.result),
            log.performedBy, log.notes});
    }
    return lines.join(u'\n');
}

QStringList pdfRow(const GMDSSTestLog &log)
{
    return {Formatting::mediumDate(log.date), rawValue(log.testType), rawValue(log.result), orDash(log.performedBy),
        orDash(log.notes)};
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Date"_s, 90}, {u"Test Type"_s, 200}, {u"Result"_s, 110}, {u"Performed By"_s, 130}, {u"Notes"_s, 130}};
}

} // namespace GMDSSLog
