/*
 * Works out pass figures for a set of ISM records and shapes the same records as CSV text or as
 * rows and columns for a PDF table. Everything is computed from the arguments on each call, with
 * no stored state. The rate over no records is 100 in both places that compute it, and the two
 * must stay in step.
 */
#include "features/ism/ISMHistory.h"

#include "app/export/ExcelCsv.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace ISMHistory {

// The empty case is answered first because the division would otherwise be 0 by 0. Three passed
// records out of four give 75.
double passRate(const QList<ISMRecord> &records)
{
    if (records.isEmpty())
        return 100;
    qsizetype passed = 0;
    for (const ISMRecord &record : records)
        passed += record.passed;
    return double(passed) / double(records.size()) * 100;
}

QString passRateText(double rate)
{
    return LocaleFormat::number(rate, 0) + u'%';
}

Statistics statistics(const QList<ISMRecord> &records)
{
    // The lambda names its reference return type on purpose: without it each record would be
    // returned by value as a copy.
    return statistics(records.size(), [&records](qsizetype i) -> const ISMRecord & { return records[i]; });
}

Statistics statistics(qsizetype count, const std::function<const ISMRecord &(qsizetype)> &recordAt)
{
    Statistics s;
    s.total = count;
    qsizetype passed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const ISMRecord &record = recordAt(i);
        passed += record.passed;
        s.nonConformities += !record.passed;
        const QString category = record.displayCategory();
        // Drills and audits are picked out by the displayed category, so records of other
        // categories count only in the total and the pass figures.
        s.drills += category == u"Drills"_s;
        s.audits += category == u"Audit & Compliance"_s;
    }
    s.passRate = count == 0 ? 100 : double(passed) / double(count) * 100;
    return s;
}

QString csv(const QList<ISMRecord> &records, bool forExcel)
{
    const QString header = u"Date,Check Type,Category,Status,Completed By,Crew Present,Location,Next Due,Notes,"
                           "Corrective Action"_s;
    const QChar separator = excelSeparator();
    const QTimeZone zone = Clock::timeZone();
    // Replacing every comma is correct only while no column title contains one. The replacement
    // works on a copy because it changes the string in place.
    QStringList lines {forExcel ? byteOrderMark() + QString(header).replace(u',', separator) : header};
    for (const ISMRecord &r : records) {
        const QStringList cells {Formatting::isoDate(r.completedDate, zone), r.displayTitle(), r.displayCategory(),
            r.passed ? u"Passed"_s : u"Non-Conformity"_s, r.completedBy, r.crewPresent, r.location,
            Formatting::isoDate(r.nextDueDate, zone), r.notes, r.correctiveAction};
        lines << (forExcel ? excelLine(cells, separator) : Formatting::csvLine(cells));
    }
    return lines.join(u'\n');
}

// The cells must follow the order of pdfColumns. The last one holds the notes, or the corrective
// action when there are no notes.
QStringList pdfRow(const ISMRecord &r)
{
    return {Formatting::mediumDate(r.completedDate), r.displayTitle(), r.displayCategory(),
        r.passed ? u"Passed"_s : u"Non-Conformity"_s, r.completedBy, Formatting::mediumDate(r.nextDueDate),
        r.notes.isEmpty() ? r.correctiveAction : r.notes};
}

QList<PDFTableExporter::Column> pdfColumns()
{
    // 722 points of columns on a 720-point line: scaled down evenly so the table stays inside the
    // margins.
    const QList<PDFTableExporter::Column> given {{u"Date"_s, 80, whole}, {u"Check"_s, 160}, {u"Category"_s, 110},
        {u"Status"_s, 80}, {u"By"_s, 90}, {u"Next Due"_s, 80, whole}, {u"Notes"_s, 122}};
    constexpr double line = 720;
    double total = 0;
    for (const auto &column : given)
        total += column.width;
    QList<PDFTableExporter::Column> scaled = given;
    // Every width shrinks by the same factor, 720 / 722, so an 80-point column becomes about 79.8
    // and the proportions hold.
    for (auto &column : scaled)
        column.width = column.width * line / total;
    return scaled;
}

QString pdfSubtitle(const QList<ISMRecord> &records)
{
    return u"Exported "_s + Formatting::mediumDate(Clock::now()) + u"  ·  "_s
        + LocaleFormat::counted(records.size(), u"record") + u"  ·  Pass rate: "_s + passRateText(passRate(records));
}

} // namespace ISMHistory
