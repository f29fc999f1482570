// The shared table-to-PDF writer on large exports: 10,000 rows of a typical service-history table,
// landscape, written to a temporary file, every export timed (the first of the process included:
// it pays for loading the fonts). Two tables: one whose texts repeat as a real history's do (a few
// task titles, vessels and notes), and one where every cell's text is its own; then the same pages
// with empty cells, the floor that the PDF engine's pages cost by themselves. Target: each export
// of 10,000 rows under 1 s, on two processors as well (the writer paints runs of pages on as many
// threads as the shared pool has: run it under "taskset -c 0,1"). Reports only; it never fails on
// time.

#include "BenchHeadless.h"
#include "app/export/PDFTableExporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 10'000;
constexpr int rounds = 3;
constexpr double targetSeconds = 1.0;

enum class Texts { repeating, distinct, none };

QList<QStringList> makeRows(Texts texts)
{
    const bool distinct = texts == Texts::distinct;
    const QString titles[] = {u"Change engine oil and filters"_s,
        u"Replace raw-water impeller on the port main engine"_s, u"Inspect anodes"_s,
        u"Service watermaker membranes and pre-filters, log the pressures"_s, u"Test bilge pump float switches"_s};
    const QString notes[] = {u"Checked belts and hoses; slight glazing on the alternator belt, order a spare."_s,
        QString(), u"Zincs at 60 % — replace at next haul-out."_s, u"Café crew noted wear é"_s,
        u"Crew \U0001F468\u200D\U0001F469\u200D\U0001F467 aboard — office affix, AVATAR Tea \u05E9\u05DC\u05D5\u05DD"_s,
        u"two\nlines\tand a tab, then spaces   "_s};
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        if (texts == Texts::none) {
            rows.append(QStringList(6));
            continue;
        }
        const QString suffix = distinct ? u" (job %1)"_s.arg(i) : QString();
        rows.append({u"Mar %1, 2026"_s.arg(i % 28 + 1), u"Aurora"_s + (distinct ? u" %1"_s.arg(i % 97) : QString()),
            titles[i % 5] + suffix, u"Engine"_s, u"%1.00"_s.arg(100 + i % 900), notes[i % 6] + suffix});
    }
    return rows;
}

// `path`: where each export is written (kept when the caller chose the folder).
bool runTable(const char *name, const QList<QStringList> &rows, const QString &path)
{
    const QList<PDFTableExporter::Column> columns {
        {u"Date"_s, 80}, {u"Vessel"_s, 100}, {u"Task"_s, 220}, {u"Category"_s, 90}, {u"Cost"_s, 60}, {u"Notes"_s, 170}};
    const int pages = int(PDFTableExporter::layout(rows.size(), true, false).pages.size());
    double slowest = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!PDFTableExporter::exportTable(u"Service History"_s, u"All vessels · 10,000 records"_s, columns, rows, path,
                true, std::nullopt, &error)) {
            std::printf("export failed: %s\n", qPrintable(error));
            return false;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        std::printf("%s, export %d: %d rows, %d pages, %.3f s, %.1f pages/s, %.0f rows/s, %.1f MB\n", name, round + 1,
            rowCount, pages, seconds, pages / seconds, rowCount / seconds, double(QFileInfo(path).size()) / 1e6);
    }
    std::printf("%s: slowest export %.3f s (target under %.1f s: %s)\n", name, slowest, targetSeconds,
        slowest < targetSeconds ? "met" : "missed");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    // "--out DIR" keeps the PDFs (repeating.pdf, distinct.pdf, empty.pdf) there, to look at them.
    const QStringList arguments = QGuiApplication::arguments();
    const qsizetype out = arguments.indexOf(u"--out"_s);
    QTemporaryDir scratch;
    const QDir folder(out >= 0 && out + 1 < arguments.size() ? arguments.at(out + 1) : scratch.path());
    // "--only repeating|distinct|empty" runs that table alone (to profile or time it by itself).
    const qsizetype only = arguments.indexOf(u"--only"_s);
    const QString chosen = only >= 0 && only + 1 < arguments.size() ? arguments.at(only + 1) : QString();
    struct Table {
        const char *name;
        QString key;
        Texts texts;
    };
    const Table tables[]
        = {{"repeating texts", u"repeating"_s, Texts::repeating}, {"distinct texts", u"distinct"_s, Texts::distinct},
            {"empty cells (the PDF writer's own floor)", u"empty"_s, Texts::none}};
    for (const Table &table : tables) {
        if (!chosen.isEmpty() && chosen != table.key)
            continue;
        if (!runTable(table.name, makeRows(table.texts), folder.filePath(table.key + u".pdf"_s)))
            return 1;
    }
    return 0;
}
