/*
 * Builds the maintenance reports, as lists of CSV lines or as PDF tables, from records that are
 * already selected. DateTexts and MaintenanceLookups do the work shared by the rows: the first
 * formats each local day once and reuses the text, the second finds a service log's equipment and
 * task by id. A layout makes its own DateTexts, since the texts are tied to one request and one
 * form. The CSV layouts ask for the file form and leave missing values empty, whereas the PDF
 * tables use the page form and mostly print a dash. Service costs come from ServiceLog::totalCost,
 * so both kinds of output agree.
 */
#include "features/reports/MaintenanceLayouts.h"

#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/TaskCategory.h"
#include "model/TaskEnums.h"
#include "platform/AttachmentStore.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace reports {

namespace {

const QString dash = u"—"_s;

// A service record's money as every screen and page shows it (records carry no currency: dollars).
QString money(double amount, const ReportRequest &request)
{
    return LocaleFormat::money(amount, u"USD", 2, request.locale);
}

// Gives the dash a page needs for a missing date, where the optional overload of DateTexts gives
// an empty text for a CSV cell. The formatter is taken by non-const reference because a call may
// add to its store of texts.
QString pdfDate(DateTexts &dates, const std::optional<QDateTime> &date)
{
    return date ? dates(*date) : dash;
}

QString titled(const QString &report, const ReportRequest &request)
{
    return report + u" — "_s + request.vesselName;
}

// Squawks and warranty claims share these columns and differ in the fifth. The callers trade its
// width against the notes: 60 with 220 and 70 with 210 both bring the table to 710.
QList<PDFTableExporter::Column> openResolvedColumns(
    const QString &fifth, double fifthWidth, PDFTableExporter::Fit fifthFit, double notesWidth)
{
    return {{u"Date"_s, 80, whole}, {u"Title"_s, 180}, {u"Category"_s, 100}, {u"Status"_s, 70},
        {fifth, fifthWidth, fifthFit}, {u"Notes"_s, notesWidth}};
}

// Writes the header, then all open tasks, then all closed logs, each group in the order given. The
// header must name seven columns matching the cells below. The equipment cell of a task is empty,
// as only a log is looked up. The sixth cell depends on closedCostColumn: if true, closed logs
// show their cost and tasks nothing; if false, tasks show their priority and logs nothing.
QStringList openResolvedCSV(const QString &header, const OpenAndClosed &items, const QString &resolvedStatus,
    bool closedCostColumn, const MaintenanceLookups &lookups, const ReportRequest &request)
{
    DateTexts dates(request, DateTexts::Form::file);
    QStringList lines;
    lines.reserve(1 + items.open.size() + items.closed.size());
    lines.append(header);
    for (const MaintenanceTask &task : items.open) {
        lines.append(csvLine({dates(task.dueDate), task.title, rawValue(task.category), QString(), u"Open"_s,
            closedCostColumn ? QString() : displayName(task.priority), task.notes}));
    }
    for (const ServiceLog &log : items.closed) {
        QString fifth;
        if (closedCostColumn) {
            // A total that is not above zero leaves the cell empty, so a claim without a cost does
            // not read as 0.00.
            const double total = log.totalCost();
            if (total > 0)
                fifth = Formatting::number(total, 2);
        }
        lines.append(csvLine({dates(log.completedDate), log.taskTitle, rawValue(log.category),
            lookups.equipmentLabel(log), resolvedStatus, fifth, log.technicianNotes}));
    }
    return lines;
}

} // namespace

// --- Dates ---------------------------------------------------------------------------------------

DateTexts::DateTexts(const ReportRequest &request, Form form) : m_request(request), m_form(form)
{
}

// The place where a date is really formatted. The call operators go through here and store the
// result by day.
QString DateTexts::text(const QDateTime &date) const
{
    return m_form == Form::file ? m_request.fileDate(date) : m_request.formatDate(date);
}

// Finds the stretch of time around the date in which the zone keeps one offset from UTC. Each
// stretch runs from its start up to, but not including, its end, and is stored, so the zone's
// transitions are searched once per stretch and not per record. The msecs argument must be the
// same instant as date. The span is returned by value, so a later append to m_spans cannot
// invalidate it.
std::optional<DateTexts::Span> DateTexts::spanOf(const QDateTime &date, qint64 msecs)
{
    for (const Span &span : std::as_const(m_spans)) {
        if (span.from <= msecs && msecs < span.until)
            return span;
    }
    const QTimeZone &zone = m_request.timeZone;
    // Starts with a stretch open at both ends, which stands for a zone without transitions or
    // beyond the first or last one. The offset is turned from seconds into milliseconds: two hours
    // ahead of UTC is 7,200 seconds, so 7,200,000.
    Span span {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
        qint64(zone.offsetFromUtc(date)) * 1000};
    if (zone.hasTransitions()) {
        // previousTransition looks strictly before its argument. The added millisecond lets a date
        // exactly on a transition find that transition as the start of its stretch.
        const QTimeZone::OffsetData before = zone.previousTransition(date.addMSecs(1));
        if (before.atUtc.isValid())
            span.from = before.atUtc.toMSecsSinceEpoch();
        const QTimeZone::OffsetData after = zone.nextTransition(date);
        if (after.atUtc.isValid())
            span.until = after.atUtc.toMSecsSinceEpoch();
    }
    if (!(span.from <= msecs && msecs < span.until))
        return std::nullopt; // transitions that do not frame the date: nothing to reuse
    m_spans.append(span);
    return span;
}

// Returns the text of a date, formatting it only if its local day has not been seen. This holds
// only while both forms depend on the day alone: a form that printed the time would repeat the
// first record's time for the whole day.
QString DateTexts::operator()(const QDateTime &date)
{
    // An invalid date or zone has no usable day number, so it is formatted directly and not
    // stored.
    if (!date.isValid() || !m_request.timeZone.isValid())
        return text(date);
    const qint64 msecs = date.toMSecsSinceEpoch();
    const std::optional<Span> span = spanOf(date, msecs);
    if (!span)
        return text(date);
    // Shifting by the offset turns the instant into local time, so days are cut at local midnight.
    // At two hours ahead, 23:30 UTC falls on the next day.
    const qint64 local = msecs + span->offset;
    constexpr qint64 dayLength = 86'400'000;
    // Division in C++ rounds towards zero, so times before 1970 need one day less to round down. A
    // local value of -1 divides to 0 with remainder -1 and becomes day -1; exactly -86,400,000 has
    // remainder 0 and stays at day -1.
    const qint64 day = local / dayLength - (local % dayLength < 0 ? 1 : 0);
    // The key is the day number without the span, so two records on either side of a clock change
    // on one day share a text.
    auto found = m_days.constFind(day);
    if (found == m_days.constEnd())
        found = m_days.insert(day, text(date));
    return *found;
}

QString DateTexts::operator()(const std::optional<QDateTime> &date)
{
    return date ? (*this)(*date) : QString();
}

// --- Look-ups ------------------------------------------------------------------------------------

MaintenanceLookups::MaintenanceLookups(const QList<EquipmentItem> &equipment, const QList<MaintenanceTask> &tasks)
{
    // The maps hold pointers into the two lists, not copies. Both lists must outlive this object
    // and stay unchanged while it is used, or the pointers dangle. If an id occurs twice, the
    // first item keeps it.
    m_equipment.reserve(equipment.size());
    for (const EquipmentItem &item : equipment) {
        if (!m_equipment.contains(item.id))
            m_equipment.insert(item.id, &item);
    }
    m_tasks.reserve(tasks.size());
    for (const MaintenanceTask &task : tasks) {
        if (!m_tasks.contains(task.id))
            m_tasks.insert(task.id, &task);
    }
}

// Tells two cases apart: nullopt means the log names no equipment or an id that is not in the
// list, while an empty text means the item was found but has no component, make or model.
std::optional<QString> MaintenanceLookups::equipmentText(const ServiceLog &log) const
{
    if (!log.equipmentID)
        return std::nullopt;
    const EquipmentItem *item = m_equipment.value(*log.equipmentID);
    if (!item)
        return std::nullopt;
    QStringList parts;
    // Empty parts are left out before joining, so no stray dash appears: component "Bilge pump",
    // no make and model "X200" give "Bilge pump — X200".
    for (const QString *part : {&item->component, &item->make, &item->model}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    return parts.join(u" — "_s);
}

// Folds both cases of equipmentText into an empty text, which is what a CSV cell needs.
QString MaintenanceLookups::equipmentLabel(const ServiceLog &log) const
{
    return equipmentText(log).value_or(QString());
}

// Gives nullptr for an unknown id, so callers must test the result.
const MaintenanceTask *MaintenanceLookups::task(const QUuid &taskID) const
{
    return m_tasks.value(taskID);
}

// Photos belong to the task, not to the log, so several logs of one task report the same count. A
// log whose task is not found counts 0.
int MaintenanceLookups::taskPhotoCount(const ServiceLog &log) const
{
    const MaintenanceTask *found = task(log.taskID);
    return found ? photoCount(*found) : 0;
}

int photoCount(const MaintenanceTask &task)
{
    // Photos held in memory take the place of the file names; the two are not added. Two in
    // photoData and three in photoPaths count as 2.
    return int(task.photoData.isEmpty() ? task.photoPaths.size() : task.photoData.size());
}

// Fills one entry of the detailed history. Photos come from the log's task, either as bytes in the
// entry or as file names in photoFiles. No file is opened here; readPhotoFiles can load such names
// later.
DetailedHistoryItem serviceHistoryDetailedEntry(const ServiceLog &log, const MaintenanceLookups &lookups)
{
    DetailedHistoryItem item;
    ServiceHistoryDetailedPDFExporter::Entry &entry = item.entry;
    entry.date = log.completedDate;
    entry.taskTitle = log.taskTitle;
    entry.category = rawValue(log.category);
    entry.engineHours = log.engineHoursAtService;
    // The record's whole cost, parts included, as its register and detail show it.
    const double total = log.totalCost();
    // Without a positive total the entered cost is passed on unchanged, so an entered 0 stays a 0
    // and a missing cost stays missing.
    entry.cost = total > 0 ? std::optional(total) : log.cost;
    entry.equipment = lookups.equipmentText(log);
    entry.notes = log.technicianNotes;
    // Follows the same preference as photoCount, so the number in the CSV matches the photos
    // chosen here.
    if (const MaintenanceTask *task = lookups.task(log.taskID)) {
        if (!task->photoData.isEmpty())
            entry.photos = task->photoData;
        else
            item.photoFiles = task->photoPaths;
    }
    return item;
}

// Returns one entry per name, in the same order. A name that is refused or a file that cannot be
// opened gives an empty array instead of being dropped, so positions in the result still match the
// names.
QList<QByteArray> readPhotoFiles(const QString &folder, const QStringList &names)
{
    QList<QByteArray> photos;
    photos.reserve(names.size());
    const QDir dir(folder);
    for (const QString &name : names) {
        QByteArray bytes;
        // An empty folder would make QDir stand for the working directory, so nothing is read
        // then. Names that isPlainFileName turns down are not joined to the folder.
        if (!folder.isEmpty() && AttachmentStore::isPlainFileName(name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        photos.append(bytes);
    }
    return photos;
}

// --- CSV -----------------------------------------------------------------------------------------

QStringList maintenanceTasksCSV(const QList<MaintenanceTask> &tasks, const ReportRequest &request)
{
    DateTexts dates(request, DateTexts::Form::file);
    QStringList lines;
    lines.reserve(1 + tasks.size());
    // The report's columns, then what an import needs to bring the task back with its hours.
    lines.append(u"Title,Category,Due Date,Recurring Days,Trigger,Status,Notes,Interval (Eng Hrs),Due At (Eng Hrs),"
                 u"Hour Source"_s);
    // A missing figure gives an empty cell and not 0, so an import can tell the two apart.
    const auto hours
        = [](const std::optional<double> &value) { return value ? Formatting::storedNumber(*value) : QString(); };
    for (const MaintenanceTask &task : tasks) {
        // The ten cells follow the header by position. Figures are written without the request's
        // locale, since the lines are meant to be read back by a program.
        lines.append(csvLine({task.title, rawValue(task.category), dates(task.dueDate),
            task.recurringDays ? QString::number(*task.recurringDays) : QString(), rawValue(task.triggerType),
            task.isCompleted ? u"Completed"_s : u"Open"_s, task.notes, hours(task.recurringEngineHours),
            hours(task.dueAtEngineHours), rawValue(task.hourSource)}));
    }
    return lines;
}

namespace {
// A record's cost as its PDF row gives it: the labour and the parts (ServiceLog::totalCost), in
// cents; nothing for a record without one, or the labour entered (0.00) where the detailed
// history prints it.
QString costText(const ServiceLog &log, bool enteredLabour = false)
{
    const double total = log.totalCost();
    if (total > 0)
        return Formatting::number(total, 2);
    // Tests whether a labour cost is present, not its size: an entered 0 with no parts gives 0.00
    // in the detailed history and an empty cell in the plain one.
    return enteredLabour && log.cost ? Formatting::number(*log.cost, 2) : QString();
}
} // namespace

QStringList serviceHistoryCSV(const QList<ServiceLog> &logs, const ReportRequest &request)
{
    // One formatter serves the whole file, so logs completed on the same day share one formatted
    // text.
    DateTexts dates(request, DateTexts::Form::file);
    QStringList lines;
    lines.reserve(1 + logs.size());
    lines.append(u"Date,Task,Category,Cost,Technician Notes"_s);
    for (const ServiceLog &log : logs)
        lines.append(csvLine(
            {dates(log.completedDate), log.taskTitle, rawValue(log.category), costText(log), log.technicianNotes}));
    return lines;
}

QStringList serviceHistoryDetailedCSV(
    const QList<ServiceLog> &logs, const MaintenanceLookups &lookups, const ReportRequest &request)
{
    DateTexts dates(request, DateTexts::Form::file);
    QStringList lines;
    lines.reserve(1 + logs.size());
    lines.append(u"Date,Task,Equipment,Category,Engine Hours,Cost,Photos,Technician Notes"_s);
    for (const ServiceLog &log : logs) {
        const QString equipment = lookups.equipmentLabel(log);
        const int photos = lookups.taskPhotoCount(log);
        // Passing true to costText asks for the entered labour when the total is zero. The photo
        // count is written even when it is 0.
        lines.append(csvLine({dates(log.completedDate), log.taskTitle, equipment, rawValue(log.category),
            Formatting::storedNumber(log.engineHoursAtService), costText(log, true), QString::number(photos),
            log.technicianNotes}));
    }
    return lines;
}

QStringList squawkCSV(const OpenAndClosed &squawks, const MaintenanceLookups &lookups, const ReportRequest &request)
{
    // The false selects the priority column, so the header names Priority in sixth place. Header
    // and flag have to be changed together.
    return openResolvedCSV(u"Date,Title,Category,Equipment,Status,Priority,Resolution Notes"_s, squawks, u"Resolved"_s,
        false, lookups, request);
}

QStringList warrantyCSV(const OpenAndClosed &claims, const MaintenanceLookups &lookups, const ReportRequest &request)
{
    // The true selects the cost column, matching the word Cost in the header.
    return openResolvedCSV(
        u"Date,Title,Category,Equipment,Status,Cost,Resolution Notes"_s, claims, u"Closed"_s, true, lookups, request);
}

// The request stays unnamed because no cell depends on a date, a zone or a locale; the parameter
// keeps the signature in line with the other CSV layouts.
QStringList equipmentCSV(const QList<EquipmentItem> &items, const ReportRequest &)
{
    QStringList lines;
    lines.reserve(1 + items.size());
    lines.append(u"Component,System,Make,Model,Serial,Location,Notes"_s);
    for (const EquipmentItem &item : items) {
        lines.append(csvLine({item.component, rawValue(item.system), item.make, item.model, item.serialNumber,
            item.location, item.notes}));
    }
    return lines;
}

QStringList documentsCSV(const QList<ShipDocument> &documents, const ReportRequest &request)
{
    DateTexts dates(request, DateTexts::Form::file);
    QStringList lines;
    lines.reserve(1 + documents.size());
    lines.append(u"Title,Category,Number,Issued,Expires,Issuer,Notes"_s);
    for (const ShipDocument &document : documents) {
        lines.append(csvLine({document.title, rawValue(document.category), document.documentNumber,
            dates(document.issueDate), dates(document.expiryDate), document.issuingAuthority, document.notes}));
    }
    return lines;
}

// --- PDF -----------------------------------------------------------------------------------------

QString exportedSubtitle(const ReportRequest &request, qsizetype count, const QString &noun)
{
    // The noun is given in the singular with an empty plural form, so LocaleFormat::counted
    // settles the wording for counts other than one.
    return u"Exported "_s + request.formatDate(request.exportDate) + u"  ·  "_s
        + LocaleFormat::counted(count, noun, {}, request.locale);
}

OutputTable maintenanceTasksPDF(const QList<MaintenanceTask> &tasks, const ReportRequest &request)
{
    DateTexts dates(request);
    OutputTable table;
    table.title = titled(u"Maintenance Tasks"_s, request);
    table.columns = {{u"Title"_s, 180}, {u"Category"_s, 110}, {u"Due Date"_s, 85, whole}, {u"Recurs"_s, 60, whole},
        {u"Status"_s, 75}, {u"Notes"_s, 200}};
    table.rows.reserve(tasks.size());
    for (const MaintenanceTask &task : tasks) {
        // A task that recurs every 30 days reads "Every 30d"; one without an interval gets a dash.
        table.rows.append({task.title, rawValue(task.category), pdfDate(dates, task.dueDate),
            task.recurringDays ? u"Every %1d"_s.arg(*task.recurringDays) : dash,
            task.isCompleted ? u"✅ Done"_s : u"🔔 Open"_s, task.notes});
    }
    // The count is taken from the finished rows, so the subtitle has to be set after the loop.
    table.subtitle = exportedSubtitle(request, table.rows.size(), u"task"_s);
    return table;
}

OutputTable serviceHistoryPDF(const QList<ServiceLog> &logs, const ReportRequest &request)
{
    DateTexts dates(request);
    OutputTable table;
    table.title = titled(u"Service History"_s, request);
    table.columns = {{u"Date"_s, 85, whole}, {u"Task"_s, 180}, {u"Category"_s, 110}, {u"Cost"_s, 70, whole},
        {u"Technician Notes"_s, 270}};
    table.rows.reserve(logs.size());
    for (const ServiceLog &log : logs) {
        // The record's whole cost, parts included, as its register and detail show it.
        const double total = log.totalCost();
        // The page shows a dash where the CSV leaves the cost empty, and both test for a total
        // above zero.
        table.rows.append({dates(log.completedDate), log.taskTitle, rawValue(log.category),
            total > 0 ? money(total, request) : dash, log.technicianNotes});
    }
    table.subtitle = exportedSubtitle(request, table.rows.size(), u"record"_s);
    return table;
}

OutputTable squawkPDF(const OpenAndClosed &squawks, const ReportRequest &request)
{
    DateTexts dates(request);
    OutputTable table;
    table.title = titled(u"Squawks & Deficiencies"_s, request);
    table.columns = openResolvedColumns(u"Priority"_s, 60, PDFTableExporter::Fit::text, 220);
    // Open tasks and closed logs become one list through datedRowsNewestFirst, whereas the CSV
    // writes the open ones first and the closed ones after. Both lambdas must fill the same six
    // columns. Only a task has a priority, so a resolved row shows a dash there.
    table.rows = datedRowsNewestFirst(
        squawks,
        [&](const MaintenanceTask &task) {
            return QStringList {pdfDate(dates, task.dueDate), task.title, rawValue(task.category), u"🔔 Open"_s,
                displayName(task.priority), task.notes};
        },
        [&](const ServiceLog &log) {
            return QStringList {dates(log.completedDate), log.taskTitle, rawValue(log.category), u"✅ Resolved"_s, dash,
                log.technicianNotes};
        });
    table.subtitle = exportedSubtitle(request, table.rows.size(), u"item"_s);
    return table;
}

OutputTable warrantyPDF(const OpenAndClosed &claims, const ReportRequest &request)
{
    DateTexts dates(request);
    OutputTable table;
    table.title = titled(u"Warranty Claims"_s, request);
    table.columns = openResolvedColumns(u"Cost"_s, 70, whole, 210);
    table.rows = datedRowsNewestFirst(
        claims,
        [&](const MaintenanceTask &task) {
            // An open claim has no service log yet and therefore no cost, so the fifth cell is a
            // dash.
            return QStringList {
                pdfDate(dates, task.dueDate), task.title, rawValue(task.category), u"🔔 Open"_s, dash, task.notes};
        },
        [&](const ServiceLog &log) {
            const double total = log.totalCost();
            return QStringList {dates(log.completedDate), log.taskTitle, rawValue(log.category), u"✅ Closed"_s,
                total > 0 ? money(total, request) : dash, log.technicianNotes};
        });
    table.subtitle = exportedSubtitle(request, table.rows.size(), u"item"_s);
    return table;
}

OutputTable vesselSummaryPDF(const std::optional<VesselSummary> &summary, const ReportRequest &request)
{
    OutputTable table;
    // Without a summary the page still gets a title, columns and one row of dashes, so the caller
    // receives a complete table and needs no special case.
    if (!summary) {
        table.title = u"Vessel Summary"_s;
        table.subtitle = u"No vessel selected"_s;
        table.columns = {{u"Item"_s, 400}, {u"Detail"_s, 315}};
        table.rows = {{dash, dash}};
        return table;
    }
    const Vessel *vessel = &summary->vessel;
    table.title = u"Vessel Summary — "_s + vessel->name;
    table.subtitle = u"Exported "_s + request.formatDate(request.exportDate);
    table.columns = {{u"Specification"_s, 220}, {u"Value"_s, 500}};
    const auto hours = [&request](double value) { return LocaleFormat::hours(value, request.locale) + u" hrs"_s; };
    // The main engine's hours are listed even at zero, unlike the further meters below.
    table.rows = {{u"Vessel Name"_s, vessel->name}, {u"Type"_s, vessel->type},
        {u"Length"_s, LocaleFormat::measure(vessel->lengthFeet, request.locale) + u" ft"_s},
        {u"Primary Engine Hours"_s, hours(vessel->engineHours)}};
    const std::pair<QString, double> meters[] = {{u"Engine 2 Hours"_s, vessel->engine2Hours},
        {u"Engine 3 Hours"_s, vessel->engine3Hours}, {u"Generator 1 Hours"_s, vessel->generator1Hours},
        {u"Generator 2 Hours"_s, vessel->generator2Hours}, {u"Hydraulic Hours"_s, vessel->hydraulicHours}};
    // A meter at zero is left out, so a vessel with one engine and no generator does not show rows
    // for machines it lacks.
    for (const auto &[label, value] : meters) {
        if (value > 0)
            table.rows.append({label, hours(value)});
    }
    if (!vessel->notes.isEmpty())
        table.rows.append({u"Notes"_s, vessel->notes});
    // A row of two empty cells sets the vessel's own data apart from the counts that follow.
    table.rows.append({QString(), QString()});
    table.rows.append({u"Open Maintenance Tasks"_s, LocaleFormat::count(summary->openTasks, request.locale)});
    table.rows.append({u"Service Records"_s, LocaleFormat::count(summary->serviceLogs, request.locale)});
    table.rows.append({u"Equipment Items"_s, LocaleFormat::count(summary->equipmentItems, request.locale)});
    table.rows.append({u"Active Crew"_s, LocaleFormat::count(summary->activeCrew, request.locale)});
    return table;
}

// Gives a page with a single row that sends the reader to the CSV export. It reads no records, so
// it works for any report type that has a title.
OutputTable placeholderPDF(const ReportRequest &request)
{
    OutputTable table;
    table.title = titled(title(request.report), request);
    table.subtitle = table.title + u"  ·  Exported: "_s + request.formatDate(request.exportDate);
    table.columns = {{u"Item"_s, 400}, {u"Detail"_s, 315}};
    table.rows = {{u"See CSV export for full data"_s, QString()}};
    return table;
}

} // namespace reports
