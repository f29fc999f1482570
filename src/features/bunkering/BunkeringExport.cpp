#include "features/bunkering/BunkeringExport.h"

#include "app/export/ExportFile.h"
#include "features/bunkering/BunkeringModels.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "model/Clock.h"
#include "model/Formatting.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BunkeringExport {

QList<BunkeringRecord> subset(const QList<BunkeringRecord> &shown, const ExportDateRange &range,
    const std::optional<QString> &fuel)
{
    QList<BunkeringRecord> kept;
    for (const BunkeringRecord &record : shown) {
        if (record.date < range.start || record.date > range.end)
            continue;
        if (fuel && rawValue(record.fuelType) != *fuel)
            continue;
        kept.append(record);
    }
    return kept;
}

namespace {

// The total of the records' quantities as written: as many decimals as the most precise quantity
// has (one at least), so that adding them in binary leaves no trace beyond those (0.1 + 0.2 is
// 0.30000000000000004) and nothing is rounded off.
QString totalGallonsText(const QList<BunkeringRecord> &records, double total)
{
    int decimals = 1;
    for (const BunkeringRecord &record : records) {
        const QString text = Formatting::storedNumber(record.quantityGallons);
        const qsizetype point = text.indexOf(u'.');
        if (point >= 0)
            decimals = std::max(decimals, int(text.size() - point - 1));
    }
    return Formatting::storedNumber(Formatting::number(total, std::min(decimals, 9)).toDouble(), 1);
}

} // namespace

QString csv(const QList<BunkeringRecord> &records)
{
    QString text = BunkeringRecord::csvHeader() + u'\n';
    const BunkeringTotals totals = BunkeringTotals::of(records);
    for (const BunkeringRecord &record : records)
        text += record.csvRow() + u'\n';
    text += u"\n\"SUMMARY\"\n"_s;
    text += Formatting::csvLine({u"Total Records"_s, QString::number(totals.records)}) + u'\n';
    text += Formatting::csvLine({u"Total Quantity (Gallons)"_s, totalGallonsText(records, totals.gallons)}) + u'\n';
    if (totals.cost.sums().isEmpty())
        text += Formatting::csvLine({u"Total Cost (USD)"_s, Formatting::number(0, 2)}) + u'\n';
    for (const auto &[code, sum] : totals.cost.sums())
        text += Formatting::csvLine({u"Total Cost (%1)"_s.arg(code), Formatting::number(sum, 2)}) + u'\n';
    return text;
}

QString fileName(Format format, const QDateTime &at)
{
    return u"BunkeringReport_"_s + at.toLocalTime().toString(u"yyyyMMdd_HHmmss"_s)
        + (format == Format::csv ? u".csv"_s : u".pdf"_s);
}

void save(Format format, const QList<BunkeringRecord> &records, QWidget *parent)
{
    const QString name = fileName(format, Clock::now());
    if (format == Format::csv) {
        const QString text = csv(records);
        ExportFile::saveText(parent, name, [text] { return text; });
        return;
    }
    const QByteArray bytes = BunkeringReportPDF::draw(records, Clock::now());
    if (bytes.isEmpty()) {
        QMessageBox::warning(parent, u"Export failed"_s, u"The PDF report could not be drawn; nothing was written."_s);
        return;
    }
    ExportFile::askForDestination(parent, name, ExportFile::pdfFilter(), [parent, bytes](const QString &path) {
        ExportFile::runInBackground(
            parent, [path, bytes] { return ExportFile::writeAtomically(path, bytes); },
            [parent, path](const std::optional<QString> &error) {
                if (error)
                    ExportFile::showWriteError(parent, path, *error);
            });
    });
}

} // namespace BunkeringExport
