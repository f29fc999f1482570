#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/GMDSSTestLog.h"
#include "model/ShipDocument.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace GMDSSLog {

// One line of a summary card: what is on file and, when known, until when.
struct SummaryItem {
    QString label;
    std::optional<QDateTime> date;
};
// The vessel's radio licences, communications equipment and crew radio operator certificates
// (archived ones left out), each in stored order.
QList<SummaryItem> radioLicenses(const QList<ShipDocument> &documents, const QUuid &vesselID);
QList<SummaryItem> radioEquipment(const QList<EquipmentItem> &equipment, const QUuid &vesselID);
QList<SummaryItem> operatorCertifications(const QList<CrewMember> &crew, const QUuid &vesselID);

// How a summary date reads: expired (before now), soon (under 31 whole days) or later.
enum class DateUrgency { expired, soon, later };
DateUrgency urgency(const QDateTime &date);

QString csv(const QList<GMDSSTestLog> &logs);
QStringList pdfRow(const GMDSSTestLog &log);
QList<PDFTableExporter::Column> pdfColumns();

} // namespace GMDSSLog
