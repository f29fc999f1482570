#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "features/reports/OutputTable.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportSelection.h"
#include "model/EquipmentItem.h"
#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"
#include "model/ShipDocument.h"
#include "model/Vessel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The files of the maintenance family of reports (tasks, service history in its two forms,
// squawks, warranty claims, equipment, documents, the vessel summary and the one-row placeholder
// documents), as plain functions over the records each one writes: the caller picks and orders
// the records, these decide the lines, rows and texts. Dates go through the request's one date
// formatting; the request's vessel name goes into PDF titles only.
namespace reports {

// The request's date texts, each worked out once per day of the request's time zone: a report
// writes thousands of dates on a few hundred days, and the zone's offset and the locale's format
// are what cost. Gives exactly the request's formatDate() for a page, its fileDate() for a file.
class DateTexts {
public:
    enum class Form { page, file };
    explicit DateTexts(const ReportRequest &request, Form form = Form::page);

    QString operator()(const QDateTime &date);
    // Empty text for an absent date.
    QString operator()(const std::optional<QDateTime> &date);

private:
    // A stretch of time over which the zone keeps one offset from UTC.
    struct Span {
        qint64 from;
        qint64 until; // exclusive
        qint64 offset; // milliseconds
    };
    std::optional<Span> spanOf(const QDateTime &date, qint64 msecs);

    QString text(const QDateTime &date) const;

    const ReportRequest &m_request;
    Form m_form;
    QList<Span> m_spans;
    QHash<qint64, QString> m_days; // by day number of the zone's calendar
};

// The equipment and task look-ups that service records need, made once per export.
//
// It points into the lists it was built from, which must stay unchanged while it is used.
class MaintenanceLookups {
public:
    MaintenanceLookups(const QList<EquipmentItem> &equipment, const QList<MaintenanceTask> &tasks);
    MaintenanceLookups(QList<EquipmentItem> &&, const QList<MaintenanceTask> &) = delete;
    MaintenanceLookups(const QList<EquipmentItem> &, QList<MaintenanceTask> &&) = delete;
    MaintenanceLookups(QList<EquipmentItem> &&, QList<MaintenanceTask> &&) = delete;

    // The record's item (the first with its id, of any vessel): its component, make and model
    // that are not empty joined by " — ", which is empty when all three are; none when the record
    // names no item or no item has that id.
    std::optional<QString> equipmentText(const ServiceLog &log) const;
    // The same text, empty where there is none.
    QString equipmentLabel(const ServiceLog &log) const;

    // The task the record was made from (the first with its id); none when it is gone.
    const MaintenanceTask *task(const QUuid &taskID) const;
    // How many photos the record's task has; 0 when the task is gone.
    int taskPhotoCount(const ServiceLog &log) const;

private:
    QHash<QUuid, const EquipmentItem *> m_equipment;
    QHash<QUuid, const MaintenanceTask *> m_tasks;
};

// A task's photos: the ones still held inside the record are its whole set; otherwise one per
// file the task names (a file that cannot be read still counts and prints as unreadable).
int photoCount(const MaintenanceTask &task);

// One record of the detailed service history, and the photo files still to be read for it. The
// entry already holds the task's photos kept inside the record; the files are read when the
// document is written (see readPhotoFiles).
struct DetailedHistoryItem {
    ServiceHistoryDetailedPDFExporter::Entry entry;
    QStringList photoFiles;
};
DetailedHistoryItem serviceHistoryDetailedEntry(const ServiceLog &log, const MaintenanceLookups &lookups);
// The bytes of each named file in `folder`, in order; an empty entry for a name that is not a plain
// file name or a file that cannot be read, so the photo still takes its place.
QList<QByteArray> readPhotoFiles(const QString &folder, const QStringList &names);

// --- CSV documents: the header line, then one line per record in the order given ---------------

QStringList maintenanceTasksCSV(const QList<MaintenanceTask> &tasks, const ReportRequest &request);
QStringList serviceHistoryCSV(const QList<ServiceLog> &logs, const ReportRequest &request);
QStringList serviceHistoryDetailedCSV(
    const QList<ServiceLog> &logs, const MaintenanceLookups &lookups, const ReportRequest &request);
// The open items (tasks) first, then the resolved or closed ones (service records).
QStringList squawkCSV(const OpenAndClosed &squawks, const MaintenanceLookups &lookups, const ReportRequest &request);
QStringList warrantyCSV(const OpenAndClosed &claims, const MaintenanceLookups &lookups, const ReportRequest &request);
QStringList equipmentCSV(const QList<EquipmentItem> &items, const ReportRequest &request);
QStringList documentsCSV(const QList<ShipDocument> &documents, const ReportRequest &request);

// --- PDF tables --------------------------------------------------------------------------------

// "Exported <date>  ·  <count> <noun>", the noun as given whatever the count.
QString exportedSubtitle(const ReportRequest &request, qsizetype count, const QString &noun);

OutputTable maintenanceTasksPDF(const QList<MaintenanceTask> &tasks, const ReportRequest &request);
OutputTable serviceHistoryPDF(const QList<ServiceLog> &logs, const ReportRequest &request);
// Open and resolved (or closed) items together, latest date first; an open item without a due
// date goes last, and on equal dates open items stay before the others.
OutputTable squawkPDF(const OpenAndClosed &squawks, const ReportRequest &request);
OutputTable warrantyPDF(const OpenAndClosed &claims, const ReportRequest &request);

// The vessel's particulars (name, type, length, meters, notes) with its four figures, or the "No
// vessel selected" page.
OutputTable vesselSummaryPDF(const std::optional<VesselSummary> &summary, const ReportRequest &request);

// The one-row document of a report that has no table of its own.
OutputTable placeholderPDF(const ReportRequest &request);

} // namespace reports
