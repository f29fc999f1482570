#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/Vessel.h"
#include "model/VesselProfile.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class AttachmentStore;

// The vessel profile as one list of labelled rows, and its three exports built from it: CSV,
// Excel-compatible CSV and a portrait PDF table with the stored photo.
namespace VesselProfileExport {

struct Row {
    QString label;
    QString value;
    friend bool operator==(const Row &, const Row &) = default;
};

// How the rows write the vessel's numbers: as stored, with a point, for the CSV files (the Excel
// file then writes them as the user's locale does), as the user's locale writes them for the page.
enum class Figures { exchanged, shown };

// The 126 rows: ten headings ("— IDENTITY —", empty value) and the fields under them. An empty
// field shows "—"; the vessel's name and type stand as stored; the length and the meters shown read
// as every screen shows them (LocaleFormat::measure, hours), the files keep every decimal stored,
// at least one.
QList<Row> profileRows(const VesselProfile &profile, const Vessel &vessel, Figures figures = Figures::exchanged);

// "Field,Value", then each row as two quoted cells; lines joined by "\n", none after the last.
QString csv(const QList<Row> &rows);
// The same lines after a byte-order mark, with cells that could run as formulas neutralised.
QString excelCsv(const QList<Row> &rows);

// "<vessel> Vessel Profile<suffix>".
QString proposedName(const Vessel &vessel, const QString &suffix);

QString pdfTitle(const Vessel &vessel);
// "Exported <date and time>  |  <type>  |  <length> ft".
QString pdfSubtitle(const Vessel &vessel, const QDateTime &now);
QList<PDFTableExporter::Column> pdfColumns();
QList<QStringList> pdfRows(const QList<Row> &rows);

// The vessel's stored photo file, decoded; none when the profile names no photo, or the file is
// missing or no picture. A photo chosen but not yet saved is not used.
std::optional<QImage> storedPhoto(
    const VesselProfile &profile, const Vessel &vessel, AttachmentStore &files, const QString &userKey);

} // namespace VesselProfileExport
