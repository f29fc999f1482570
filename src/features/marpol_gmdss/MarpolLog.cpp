/*
 * Narrows a vessel's log to one record type and turns the resulting entries into CSV text and PDF
 * table cells. MarpolFilter adds the type test to the vessel test of its base class, which also
 * does the sorting. The functions in MarpolLog keep no state and write records in the order they
 * are given.
 */
#include "features/marpol_gmdss/MarpolLog.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
constexpr auto wrap = PDFTableExporter::Fit::wrap;

void MarpolFilter::setType(std::optional<MarpolRecordType> type)
{
    // An unchanged type returns early, since refilter() lays out the whole list again.
    if (type == m_type)
        return;
    m_type = type;
    refilter();
}

bool MarpolFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The vessel test runs first; an unset type then accepts every record of that vessel.
    return VesselLogFilter::filterAcceptsRow(sourceRow, sourceParent)
        && (!m_type || m_records.at(sourceRow).recordType == *m_type);
}

namespace MarpolLog {

namespace {
QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}
} // namespace

QString typeSymbol(MarpolRecordType type)
{
    switch (type) {
    case MarpolRecordType::oilRecordBook:
        return u"drop.fill"_s;
    case MarpolRecordType::garbageRecordBook:
        return u"trash.fill"_s;
    case MarpolRecordType::portReceptionReceipt:
        break;
    }
    return u"doc.text.fill"_s;
}

QString csv(const QList<MarpolRecord> &records)
{
    // The field order below must follow this header. With no records the header is the whole
    // result.
    QStringList lines {u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes"_s};
    const QTimeZone zone = Clock::timeZone();
    for (const MarpolRecord &r : records) {
        lines << Formatting::csvLine({Formatting::isoDate(r.date, zone), rawValue(r.recordType), r.operationCategory,
            r.quantity, rawValue(r.disposalMethod), r.port, r.receiptNumber, r.signedBy, r.notes});
    }
    return lines.join(u'\n');
}

QStringList pdfRow(const MarpolRecord &r)
{
    // Eight cells, in the order of pdfColumns(); a change to one needs the same change in the
    // other.
    return {Formatting::mediumDate(r.date), rawValue(r.recordType), r.displayCategory(), orDash(r.quantity),
        rawValue(r.disposalMethod), orDash(r.port), orDash(r.receiptNumber), orDash(r.signedBy)};
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Date"_s, 75, whole}, {u"Type"_s, 100, wrap}, {u"Category"_s, 110, wrap}, {u"Qty"_s, 55, whole},
        {u"Disposal Method"_s, 130, wrap}, {u"Port"_s, 85, wrap}, {u"Receipt #"_s, 70, whole},
        {u"Signed By"_s, 75, wrap}};
}

QString countText(qsizetype count)
{
    return LocaleFormat::counted(count, u"entry", u"entries");
}

} // namespace MarpolLog
