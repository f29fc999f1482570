/*
 * Turns a list of ship documents into the text of a plain CSV, the text of a CSV meant for Excel,
 * and the columns, rows and titles of a PDF table. Nothing here writes to disk: the functions
 * return values for a caller to save. Both CSV texts join a heading line and one line per document
 * with newlines, in the order given. Headings and values are listed in separate places, so their
 * positions have to stay in step.
 */
#include "features/equipment_documents/DocumentExport.h"

#include "app/export/ExcelCsv.h"
#include "app/export/ProposedName.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace DocumentExport {

namespace {

QString prefix(const QString &vesselName)
{
    return vesselName.isEmpty() ? u"Vessel"_s : vesselName;
}

// Returns nine cells in the order of the headings in excelText; adding or moving one here means
// the same change there. The plain CSV does not pass through here, since it takes its lines from
// ShipDocument.
QStringList fields(const ShipDocument &document, const QString &notes)
{
    const QTimeZone zone = Clock::timeZone();
    return {document.title, rawValue(document.category), document.documentNumber, document.issuingAuthority,
        Formatting::isoDate(document.issueDate, zone, u"—"_s), Formatting::isoDate(document.expiryDate, zone, u"—"_s),
        label(document.expiryStatus()), document.fileName, notes};
}

} // namespace

QString csvText(const QList<ShipDocument> &documents)
{
    QStringList lines {ShipDocument::csvHeader()};
    for (const ShipDocument &document : documents)
        lines.append(document.csvRow());
    return lines.join(u'\n');
}

QString excelRow(const ShipDocument &document)
{
    return excelLine(fields(document, document.notes));
}

QString excelText(const QList<ShipDocument> &documents)
{
    QStringList lines {excelLine({u"Title"_s, u"Category"_s, u"Document #"_s, u"Issuing Authority"_s, u"Issue Date"_s,
        u"Expiry Date"_s, u"Status"_s, u"File Name"_s, u"Notes"_s})};
    for (const ShipDocument &document : documents)
        lines.append(excelRow(document));
    // The byte order mark must come ahead of the headings, as the very first character, for Excel
    // to recognise the encoding.
    return byteOrderMark() + lines.join(u'\n');
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Title"_s, 130}, {u"Category"_s, 100}, {u"Doc #"_s, 80, whole}, {u"Issuing Authority"_s, 110},
        {u"Issued"_s, 80, whole}, {u"Expires"_s, 80, whole}, {u"Status"_s, 82}};
}

// Seven cells per row, matched to pdfColumns by position; the file name and notes are not part of
// the table.
QList<QStringList> pdfRows(const QList<ShipDocument> &documents)
{
    QList<QStringList> rows;
    rows.reserve(documents.size());
    for (const ShipDocument &document : documents) {
        rows.append({document.title, rawValue(document.category), document.documentNumber, document.issuingAuthority,
            document.issueDateText(), document.expiryDateText(), label(document.expiryStatus())});
    }
    return rows;
}

QString pdfTitle(const QString &vesselName)
{
    return u"Document Register — "_s + vesselName;
}

QString pdfSubtitle(qsizetype count, const QDateTime &now, const QLocale &locale)
{
    return u"Exported "_s + Formatting::mediumDateShortTime(now, locale, Clock::timeZone()) + u"  ·  "_s
        + LocaleFormat::counted(count, u"document", {}, locale);
}

QString csvFileName(const QString &vesselName)
{
    return proposedFileName(prefix(vesselName) + u" Document Register.csv"_s);
}

QString excelFileName(const QString &vesselName)
{
    return proposedFileName(prefix(vesselName) + u" Document Register (Excel).csv"_s);
}

QString pdfFileName(const QString &vesselName)
{
    return proposedFileName(vesselName + u" Document Register.pdf"_s);
}

} // namespace DocumentExport
