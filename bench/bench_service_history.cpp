// The service history on a large fleet: 100,000 records of five vessels in the store's list
// model, shown through the history's filter-and-sort model with every filter applied (category,
// equipment, a custom day range, both hour bounds, a search text) and then sorted by cost; and the
// plain CSV of 50,000 records; and the detailed PDF of 1,000 records with two photos each.
// Targets: the filter and sort under 50 ms, the CSV under 300 ms, the detailed PDF under 10 s.
// Reports only; it never fails on time.

#include "BenchHeadless.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryTableModel.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int recordCount = 100'000;
constexpr int csvCount = 50'000;
constexpr int pdfCount = 1'000;

// A photo as a phone would store it after import: 1200 × 900, JPEG.
QByteArray photo(int seed)
{
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 180));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(seed * 53 % 360, 200, 120));
    painter.drawEllipse(QRect(200 + seed % 300, 150, 500, 500));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 82);
    return bytes;
}

QList<ServiceLog> makeLogs(const QList<QUuid> &vessels, const QList<QUuid> &equipment)
{
    const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s, u"Inspect anodes"_s,
        u"Service watermaker"_s, u"Test bilge pump float switches"_s};
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    const auto categories = allCases<TaskCategory>();
    QList<ServiceLog> logs;
    logs.reserve(recordCount);
    for (int i = 0; i < recordCount; ++i) {
        ServiceLog log;
        log.vesselID = vessels[i % vessels.size()];
        if (i % 3 != 0)
            log.equipmentID = equipment[i % equipment.size()];
        log.taskTitle = titles[i % 5] + u" #%1"_s.arg(i);
        log.category = categories[i % categories.size()];
        log.completedDate = start.addSecs(qint64(i) * 1700);
        log.engineHoursAtService = 100 + (i % 5000) * 0.7;
        log.technicianNotes = i % 4 == 0 ? u"Checked belts and hoses; glazing on the oil pump belt."_s : QString();
        log.completedBy = u"Crew %1"_s.arg(i % 13);
        if (i % 2 == 0)
            log.cost = 50 + i % 700;
        if (i % 7 == 0) {
            PartUsage part;
            part.name = u"Filter"_s;
            part.quantity = 2;
            part.cost = 12.5;
            log.partsUsed = {part};
        }
        logs << log;
    }
    return logs;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A fleet's table is filtered on the worker pool: its rows are shown once filtered() comes.
void waitUntilShown(HistoryProxyModel &proxy)
{
    if (!proxy.isFiltering())
        return;
    QEventLoop loop;
    QObject::connect(&proxy, &HistoryProxyModel::filtered, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    QList<QUuid> vessels;
    for (int i = 0; i < 5; ++i)
        vessels << QUuid::createUuid();
    QList<EquipmentItem> items;
    QList<QUuid> equipmentIDs;
    for (int i = 0; i < 20; ++i) {
        EquipmentItem item;
        item.vesselID = vessels[i % 5];
        item.component = u"Component %1"_s.arg(i);
        items << item;
        equipmentIDs << item.id;
    }
    RecordListModel<ServiceLog> logs(AppViewModel::logsSpec);
    RecordListModel<EquipmentItem> equipment(AppViewModel::equipmentSpec);
    equipment.assign(items);
    logs.assign(makeLogs(vessels, equipmentIDs));

    ServiceLogTable table(logs, equipment);
    HistoryProxyModel proxy(table);
    QElapsedTimer timer;
    timer.start();
    proxy.setVesselID(vessels[0]);
    waitUntilShown(proxy);
    const double vesselOnly = milliseconds(timer);
    const int vesselRows = proxy.rowCount();

    HistoryFilters filters;
    filters.category = allCases<TaskCategory>()[0];
    filters.datePreset = HistoryDatePreset::custom;
    filters.customStart = QDateTime(QDate(2020, 6, 1), QTime(0, 0), Qt::UTC);
    filters.customEnd = QDateTime(QDate(2022, 6, 1), QTime(0, 0), Qt::UTC);
    filters.hoursMin = u"200"_s;
    filters.hoursMax = u"3000"_s;
    filters.search = u"oil"_s;
    timer.restart();
    proxy.setFilters(filters);
    proxy.sort(ServiceLogTable::cost, Qt::AscendingOrder);
    waitUntilShown(proxy);
    const double everyFilter = milliseconds(timer);
    const int everyFilterRows = proxy.rowCount();

    // The same with only the vessel, the widest list a sort sees.
    timer.restart();
    proxy.setFilters(HistoryFilters());
    waitUntilShown(proxy);
    timer.restart();
    proxy.sort(ServiceLogTable::task, Qt::AscendingOrder);
    const double wideSortCall = milliseconds(timer);
    waitUntilShown(proxy);
    const double wideSort = milliseconds(timer);
    const int wideRows = proxy.rowCount();

    const QList<ServiceLog> csvLogs = logs.items().mid(0, csvCount);
    const auto index = HistoryExport::indexEquipment(items);
    timer.restart();
    const QString csv = HistoryExport::csv(csvLogs, index);
    const double csvTime = milliseconds(timer);
    timer.restart();
    const QString excel = HistoryExport::excelCsv(csvLogs, index);
    const double excelTime = milliseconds(timer);

    // The detailed PDF: every entry with a note and two photos (a handful of distinct pictures, so
    // building them does not dominate).
    QList<QByteArray> photos;
    for (int i = 0; i < 6; ++i)
        photos << photo(i);
    QList<ServiceHistoryDetailedPDFExporter::Entry> entries;
    entries.reserve(pdfCount);
    for (int i = 0; i < pdfCount; ++i) {
        const ServiceLog &log = logs.items().at(i);
        ServiceHistoryDetailedPDFExporter::Entry entry;
        entry.date = log.completedDate;
        entry.taskTitle = log.taskTitle;
        entry.category = rawValue(log.category);
        entry.engineHours = log.engineHoursAtService;
        entry.cost = log.totalCost();
        entry.equipment = u"Component %1"_s.arg(i % 20);
        entry.notes = u"Checked belts and hoses; glazing on the oil pump belt. Replaced the impeller."_s;
        entry.photos = {photos[i % 6], photos[(i + 1) % 6]};
        entries << entry;
    }
    QTemporaryDir folder;
    timer.restart();
    const std::optional<QString> pdfError = ServiceHistoryDetailedPDFExporter::exportPDF(
        u"Aurora"_s, QDateTime::currentDateTime(), entries, folder.filePath(u"detailed.pdf"_s));
    const double pdfTime = milliseconds(timer);
    const qint64 pdfBytes = QFileInfo(folder.filePath(u"detailed.pdf"_s)).size();

    std::printf("service history over %d records of 5 vessels\n", recordCount);
    std::printf("  vessel filter:                      %8.1f ms (%d rows)\n", vesselOnly, vesselRows);
    std::printf(
        "  every filter, then sort by cost:    %8.1f ms (%d rows)  target 50 ms\n", everyFilter, everyFilterRows);
    std::printf("  all of a vessel, sort by task:      %8.1f ms (%d rows; %.1f ms of it in the window's turn)  target 50 ms\n",
        wideSort, wideRows, wideSortCall);
    std::printf("  CSV of %d records:               %8.1f ms (%lld chars)  target 300 ms\n", csvCount, csvTime,
        qlonglong(csv.size()));
    std::printf("  Excel CSV of %d records:         %8.1f ms (%lld chars)  target 300 ms\n", csvCount, excelTime,
        qlonglong(excel.size()));
    std::printf("  detailed PDF of %d records, 2 photos each: %8.1f ms (%.1f MB%s)  target 10000 ms\n", pdfCount,
        pdfTime, double(pdfBytes) / 1e6, pdfError ? " — write failed" : "");
    return 0;
}
