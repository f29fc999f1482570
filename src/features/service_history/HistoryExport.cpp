#include "features/service_history/HistoryExport.h"

#include "app/export/ExcelCsv.h"
#include "app/export/ExportFile.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace HistoryExport {

namespace {
const QString emDash = u"—"_s;

QString joinNonEmpty(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(u" — "_s);
}

QString quantityText(double quantity)
{
    return Formatting::storedNumber(quantity);
}

// The date cells of one file (ISO 8601, as every CSV writes its days), in the time zone taken
// once: asking the system for its time zone reads its settings each time, which would cost more
// than the rest of a row. A day's text is formatted once: records share their days.
struct DateTexts {
    QTimeZone zone = Clock::timeZone();
    QHash<qint64, QString> byDay;

    QString of(const ServiceLog &log)
    {
        const QDate date = log.completedDate.toTimeZone(zone).date();
        const qint64 day = date.toJulianDay();
        const auto known = byDay.constFind(day);
        if (known != byDay.constEnd())
            return *known;
        return *byDay.insert(day, date.toString(Qt::ISODate));
    }
};

// Appends the cells as one line of Formatting::csvLine() (joined with `separator`), quoting
// straight into the export's text: building each cell and line apart first would copy every
// character three more times.
void appendCsvLine(QString &out, const QStringList &cells, QChar separator = u',')
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += separator;
        out += u'"';
        const QStringView cell = cells[i];
        qsizetype from = 0;
        for (qsizetype quote = cell.indexOf(u'"'); quote >= 0; quote = cell.indexOf(u'"', from)) {
            out += cell.sliced(from, quote + 1 - from);
            out += u'"';
            from = quote + 1;
        }
        out += cell.sliced(from);
        out += u'"';
    }
}

QString dateText(const ServiceLog &log)
{
    return Formatting::mediumDate(log.completedDate, QLocale(), Clock::timeZone());
}

QStringList cells(const ServiceLog &log, const EquipmentIndex &equipment, DateTexts &dates)
{
    const double total = log.totalCost();
    return {dates.of(log), log.taskTitle, equipmentLabel(log.equipmentID, equipment), rawValue(log.category),
        Formatting::storedNumber(log.engineHoursAtService), total > 0 ? Formatting::number(total, 2) : QString(),
        partsUsedText(log), log.completedBy, log.technicianNotes};
}
} // namespace

EquipmentIndex indexEquipment(const QList<EquipmentItem> &items)
{
    EquipmentIndex index;
    index.reserve(items.size());
    for (const EquipmentItem &item : items)
        index.insert(item.id, item);
    return index;
}

QString equipmentLabel(const std::optional<QUuid> &equipmentID, const EquipmentIndex &equipment)
{
    if (!equipmentID)
        return emDash;
    const auto it = equipment.constFind(*equipmentID);
    if (it == equipment.constEnd())
        return emDash;
    return joinNonEmpty({it->component, it->make, it->model});
}

QString equipmentPickerLabel(const EquipmentItem &item)
{
    return joinNonEmpty({item.component, item.make});
}

QString partsUsedText(const ServiceLog &log)
{
    QStringList parts;
    parts.reserve(log.partsUsed.size());
    for (const PartUsage &part : log.partsUsed)
        parts << part.name + u" ×"_s + quantityText(part.quantity);
    return parts.join(u"; "_s);
}

QString costCell(const ServiceLog &log)
{
    const double total = log.totalCost();
    return total > 0 ? LocaleFormat::money(total) : emDash;
}

QString totalCostText(double total)
{
    return LocaleFormat::money(total);
}

QStringList csvHeader()
{
    return {u"Date"_s, u"Task"_s, u"Equipment"_s, u"Category"_s, u"Engine Hours"_s, u"Cost"_s, u"Parts Used"_s,
        u"Completed By"_s, u"Notes"_s};
}

QStringList csvCells(const ServiceLog &log, const EquipmentIndex &equipment)
{
    DateTexts dates;
    return cells(log, equipment, dates);
}

QString csv(const QList<ServiceLog> &logs, const EquipmentIndex &equipment)
{
    QString out = csvHeader().join(u',');
    DateTexts dates;
    for (const ServiceLog &log : logs) {
        out += u'\n';
        appendCsvLine(out, cells(log, equipment, dates));
    }
    return out;
}

QString excelCsv(const QList<ServiceLog> &logs, const EquipmentIndex &equipment)
{
    const auto neutralised = [](QStringList cells) {
        for (QString &cell : cells)
            cell = excelCell(cell);
        return cells;
    };
    const QLocale locale;
    const QChar separator = excelSeparator(locale);
    QString out = byteOrderMark();
    appendCsvLine(out, neutralised(csvHeader()), separator);
    DateTexts dates;
    for (const ServiceLog &log : logs) {
        out += u'\n';
        QStringList row = cells(log, equipment, dates);
        row[4] = excelNumber(row[4], locale); // engine hours and cost as the spreadsheet reads numbers
        row[5] = excelNumber(row[5], locale);
        appendCsvLine(out, neutralised(std::move(row)), separator);
    }
    return out;
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Date"_s, 72, whole}, {u"Task"_s, 140}, {u"Equipment"_s, 110}, {u"Category"_s, 90},
        {u"Eng Hrs"_s, 55, whole}, {u"Cost"_s, 55, whole}, {u"Completed By"_s, 90}, {u"Notes"_s, 90}};
}

QStringList pdfCells(const ServiceLog &log, const EquipmentIndex &equipment)
{
    return {dateText(log), log.taskTitle, equipmentLabel(log.equipmentID, equipment), rawValue(log.category),
        LocaleFormat::hours(log.engineHoursAtService), costCell(log), log.completedBy, log.technicianNotes};
}

QString pdfSubtitle(qsizetype rowCount)
{
    const QLocale locale;
    const QDateTime now = Clock::now().toTimeZone(Clock::timeZone());
    return u"Exported "_s + Formatting::mediumDate(now, locale, Clock::timeZone()) + u", "_s
        + LocaleFormat::timeText(now.time(), locale) + u"  ·  "_s + LocaleFormat::counted(rowCount, u"record");
}

QString proposedName(const QString &vesselName, const QString &suffix)
{
    return ExportFile::safeFileName((vesselName.isEmpty() ? u"Vessel"_s : vesselName) + u" Service History"_s + suffix);
}

} // namespace HistoryExport
