/*
 * Turns dates and cells into report text and packs finished content into writers. Cells pass
 * through csvField() and csvLine() before their lines reach csvWriter(), while PDF rows go to the
 * table exporter unquoted. Building a writer touches no file: the work happens when the closure is
 * called with a destination.
 */
#include "features/reports/ReportOutput.h"

#include "app/export/ExportFile.h"
#include "model/Formatting.h"

namespace reports {

QString ReportRequest::formatDate(const QDateTime &date) const
{
    return Formatting::mediumDate(date, locale, timeZone);
}

QString ReportRequest::formatDate(const std::optional<QDateTime> &date) const
{
    // Dereferencing picks the plain QDateTime overload above, so this call does not recurse.
    return date ? formatDate(*date) : QString();
}

QString ReportRequest::fileDate(const std::optional<QDateTime> &date) const
{
    return Formatting::isoDate(date, timeZone);
}

QString csvField(const QString &text)
{
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: 5" hose becomes "5"" hose".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &cells)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString &cell : cells)
        quoted.append(csvField(cell));
    return quoted.join(QLatin1Char(','));
}

ReportWriter csvWriter(QStringList lines)
{
    return [lines = std::move(lines)](const QString &destination) {
        return ExportFile::writeAtomically(destination, lines.join(QLatin1Char('\n')).toUtf8());
    };
}

ReportWriter pdfTableWriter(
    QString title, QString subtitle, QList<PDFTableExporter::Column> columns, QList<QStringList> rows)
{
    return [title = std::move(title), subtitle = std::move(subtitle), columns = std::move(columns),
               rows = std::move(rows)](const QString &destination) -> std::optional<QString> {
        QString error;
        if (!PDFTableExporter::exportTable(title, subtitle, columns, rows, destination, true, std::nullopt, &error))
            return error;
        return std::nullopt;
    };
}

ReportWriter failingWriter(QString reason)
{
    return [reason = std::move(reason)](const QString &) -> std::optional<QString> { return reason; };
}

} // namespace reports
