#include "features/marpol_gmdss/GMDSSLog.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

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
    const QTimeZone zone = Clock::timeZone();
    for (const GMDSSTestLog &log : logs) {
        lines << Formatting::csvLine({Formatting::isoDate(log.date, zone), rawValue(log.testType), rawValue(log.result),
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
    return {
        {u"Date"_s, 90, whole}, {u"Test Type"_s, 200}, {u"Result"_s, 110}, {u"Performed By"_s, 130}, {u"Notes"_s, 130}};
}

} // namespace GMDSSLog
