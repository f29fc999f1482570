#include "features/ships_log/ShipsLogEntryPDF.h"

#include "app/export/ExportFile.h"
#include "features/ships_log/ShipsLogValues.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace ShipsLogEntryPDF {

QList<PDFTableExporter::Column> columns()
{
    return {{u"Date"_s, 82, whole}, {u"From"_s, 90}, {u"To"_s, 90}, {u"Dist (NM)"_s, 56, whole},
        {u"Hrs Underway"_s, 70, whole}, {u"Fuel (gal)"_s, 58, whole}, {u"Eng Hrs"_s, 52, whole}, {u"Weather"_s, 62},
        {u"Sea"_s, 52}, {u"Captain"_s, 90}};
}

QStringList row(const ShipsLogEntry &entry)
{
    using ShipsLogValues::measure;
    using ShipsLogValues::orDash;
    return {Formatting::mediumDate(entry.date), orDash(entry.departurePort), orDash(entry.arrivalPort),
        measure(entry.distanceNM), measure(entry.hoursUnderway), measure(entry.fuelUsedGallons),
        ShipsLogValues::meter(entry.engineHours), rawValue(entry.weather), rawValue(entry.seaState),
        orDash(entry.skipper)};
}

QString title(const ShipsLogEntry &entry)
{
    return u"Ship's Log Entry — "_s + ShipsLogValues::orDash(entry.departurePort) + u" → "_s
        + ShipsLogValues::orDash(entry.arrivalPort);
}

QString subtitle(const QString &vesselName, const QDateTime &now)
{
    return u"Vessel: "_s + vesselName + u"  ·  Generated: "_s
        + Formatting::mediumDate(now);
}

QString proposedName(const ShipsLogEntry &entry, const QString &vesselName)
{
    return ShipsLogValues::safeFileName(vesselName + u" Trip "_s + Formatting::mediumDate(entry.date) + u".pdf"_s);
}

void save(const ShipsLogEntry &entry, const QString &vesselName, QWidget *parent)
{
    const QString header = subtitle(vesselName, Clock::now());
    ExportFile::askForDestination(parent, proposedName(entry, vesselName), ExportFile::pdfFilter(),
        [parent, entry, header](const QString &path) {
            ExportFile::writePDFTable(parent, path, title(entry), header, columns(), {row(entry)});
        });
}

} // namespace ShipsLogEntryPDF
