// The shared table-to-PDF writer on a large export: 10,000 rows of a typical service-history
// table, landscape, written to a temporary file. Reports pages per second and rows per second; it
// never fails on time.

#include "app/export/PDFTableExporter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 10'000;
constexpr int rounds = 3;

QList<QStringList> makeRows()
{
    const QString titles[] = {u"Change engine oil and filters"_s,
        u"Replace raw-water impeller on the port main engine"_s, u"Inspect anodes"_s,
        u"Service watermaker membranes and pre-filters, log the pressures"_s, u"Test bilge pump float switches"_s};
    const QString notes[] = {u"Checked belts and hoses; slight glazing on the alternator belt, order a spare."_s,
        QString(), u"Zincs at 60 % — replace at next haul-out."_s, u"Café crew noted wear é"_s};
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        rows.append({u"Mar %1, 2026"_s.arg(i % 28 + 1), u"Aurora"_s, titles[i % 5], u"Engine"_s,
            u"%1.00"_s.arg(100 + i % 900), notes[i % 4]});
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QList<PDFTableExporter::Column> columns {
        {u"Date"_s, 80}, {u"Vessel"_s, 100}, {u"Task"_s, 220}, {u"Category"_s, 90}, {u"Cost"_s, 60}, {u"Notes"_s, 170}};
    const QList<QStringList> rows = makeRows();
    const int pages = int(PDFTableExporter::layout(rows.size(), true, false).pages.size());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.pdf"_s);

    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!PDFTableExporter::exportTable(u"Service History"_s, u"All vessels · 10,000 records"_s, columns, rows, path,
                true, std::nullopt, &error)) {
            std::printf("export failed: %s\n", qPrintable(error));
            return 1;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double pagesPerSecond = pages / seconds;
        best = std::max(best, pagesPerSecond);
        std::printf("round %d: %d rows, %d pages, %.3f s, %.1f pages/s, %.0f rows/s, %.1f MB\n", round + 1, rowCount,
            pages, seconds, pagesPerSecond, rowCount / seconds, double(QFileInfo(path).size()) / 1e6);
    }
    std::printf("PDFTableExporter: best %.1f pages/s\n", best);
    return 0;
}
