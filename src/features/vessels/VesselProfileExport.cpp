#include "features/vessels/VesselProfileExport.h"

#include "app/export/ExcelCsv.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/VesselProfileSaving.h"

using namespace Qt::Literals::StringLiterals;

namespace VesselProfileExport {

namespace {

using P = VesselProfile;
using Field = QString VesselProfile::*;

struct FieldRow {
    const char *label;
    Field field;
};

constexpr FieldRow registration[] = {{"MMSI", &P::mmsi}, {"Registration #", &P::registrationNumber},
    {"Home Port", &P::homePort}, {"CE Certificate", &P::ceCertificate}, {"Commissioned", &P::commissioned},
    {"Launched", &P::launched}};
constexpr FieldRow designAndBuild[]
    = {{"Designer", &P::designer}, {"Builder", &P::builder}, {"Construction", &P::construction}};
constexpr FieldRow dimensions[] = {{"LOA (ft)", &P::loaFt}, {"LWL (ft)", &P::lwlFt}, {"Beam (ft)", &P::beamFt},
    {"Draft (ft)", &P::draftFt}, {"Deadrise (deg)", &P::deadriseDeg}, {"Freeboard (ft)", &P::freeboardFt},
    {"Height above WL (ft)", &P::heightAboveWaterline}, {"Displacement (lbs)", &P::displacementLbs},
    {"Ballast (lbs)", &P::ballastLbs}, {"Hull Speed (kts)", &P::hullSpeedKts}};
constexpr FieldRow capacities[] = {{"Fuel Capacity (gal)", &P::fuelCapacityGal},
    {"Water Capacity (gal)", &P::waterCapacityGal}, {"Black Water (gal)", &P::blackWaterCapacityGal},
    {"Black Water Crew", &P::blackWaterCrew}};
constexpr FieldRow mainEngine[] = {{"Engine Family", &P::engineFamily}, {"Engine Model", &P::engineModel},
    {"Engine Year", &P::engineYearBuilt}, {"Cylinders", &P::engineCylinders}, {"Bore", &P::engineBore},
    {"Stroke", &P::engineStroke}, {"Displacement", &P::engineDisplacement}, {"Speed (RPM)", &P::engineSpeedRPM},
    {"HP", &P::engineHP}, {"KW", &P::engineKW}, {"Max Torque", &P::engineMaxTorque},
    {"Weight (Dry)", &P::engineWeightDry}, {"Engine Serial (Port)", &P::engineSerialPort},
    {"Engine Serial (Center)", &P::engineSerialCenter}, {"Engine Serial (Stbd)", &P::engineSerialStarboard},
    {"Transmission", &P::transmission}, {"Trans Serial (Port)", &P::transmissionSerialPort},
    {"Trans Serial (Center)", &P::transmissionSerialCenter}, {"Trans Serial (Stbd)", &P::transmissionSerialStarboard},
    {"Engine Oil Type", &P::engineOilType}, {"Engine Oil Qty", &P::engineOilQty},
    {"Coolant Qty", &P::engineCoolantQty}, {"Trans Oil Type", &P::transOilType}, {"Trans Oil Qty", &P::transOilQty}};
constexpr FieldRow engineFilters[] = {{"Engine Oil Filter", &P::engineOilFilter},
    {"Fuel Filter (Primary / Oil-Water Sep)", &P::fuelFilterPrimaryOilWaterSep},
    {"Fuel Filter (Secondary)", &P::fuelFilterSecondary}, {"Fuel/Water Block Filter", &P::fuelWaterBlockFilter},
    {"Fuel Transfer Filter", &P::fuelTransferFilter}, {"Fuel Polisher", &P::fuelPolisher},
    {"Transmission Filter", &P::transmissionFilter}, {"Raw Water Pump", &P::rawWaterPump},
    {"Engine Starter", &P::engineStarter}};
constexpr FieldRow generator1[] = {{"Make", &P::gen1Make}, {"Model", &P::gen1Model}, {"Serial", &P::gen1Serial},
    {"Controller", &P::gen1Controller}, {"Phase", &P::gen1Phase}, {"Engine HP", &P::gen1EngineHP},
    {"Battery", &P::gen1Battery}, {"RPM Rating", &P::gen1RPMRating}, {"Fuel", &P::gen1Fuel},
    {"Weight", &P::gen1Weight}, {"KW", &P::gen1KW}, {"Voltage", &P::gen1Voltage}, {"Amps", &P::gen1Amps},
    {"Hz", &P::gen1Hz}, {"Oil Filter", &P::gen1OilFilter}, {"Fuel Filter (Primary)", &P::gen1FuelFilterPrimary},
    {"Fuel Filter (Secondary)", &P::gen1FuelFilterSecondary}, {"Impeller", &P::gen1Impeller},
    {"Belt", &P::gen1Belt}, {"Anode", &P::gen1Anode}, {"Air Intake Filter", &P::gen1AirIntakeFilter},
    {"Oil Type", &P::gen1OilType}, {"Oil Qty", &P::gen1OilQty}, {"Coolant", &P::gen1Coolant},
    {"Coolant Qty", &P::gen1CoolantQty}};
constexpr FieldRow generator2[] = {{"Make", &P::gen2Make}, {"Model", &P::gen2Model}, {"Serial", &P::gen2Serial},
    {"Controller", &P::gen2Controller}, {"Phase", &P::gen2Phase}, {"Engine HP", &P::gen2EngineHP},
    {"Battery", &P::gen2Battery}, {"RPM Rating", &P::gen2RPMRating}, {"Fuel", &P::gen2Fuel},
    {"Weight", &P::gen2Weight}, {"KW", &P::gen2KW}, {"Voltage", &P::gen2Voltage}, {"Amps", &P::gen2Amps},
    {"Hz", &P::gen2Hz}, {"Oil Filter", &P::gen2OilFilter}, {"Fuel Filter (Primary)", &P::gen2FuelFilterPrimary},
    {"Fuel Filter (Secondary)", &P::gen2FuelFilterSecondary}, {"Impeller", &P::gen2Impeller},
    {"Belt", &P::gen2Belt}, {"Anode", &P::gen2Anode}, {"Air Intake Filter", &P::gen2AirIntakeFilter},
    {"Oil Type", &P::gen2OilType}, {"Oil Qty", &P::gen2OilQty}, {"Coolant", &P::gen2Coolant},
    {"Coolant Qty", &P::gen2CoolantQty}};

QString dashWhenEmpty(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}


void heading(QList<Row> &rows, const QString &title)
{
    rows.append({u"— "_s + title.toUpper() + u" —"_s, QString()});
}

template <std::size_t N>
void fields(QList<Row> &rows, const VesselProfile &profile, const FieldRow (&table)[N])
{
    for (const FieldRow &row : table)
        rows.append({QString::fromUtf8(row.label), dashWhenEmpty(profile.*row.field)});
}

QString lines(const QList<Row> &rows, const std::function<QString(const QStringList &)> &line,
    const QString &header = u"Field,Value"_s)
{
    QStringList out {header};
    out.reserve(rows.size() + 1);
    for (const Row &row : rows)
        out.append(line({row.label, row.value}));
    return out.join(u'\n');
}

} // namespace

QList<Row> profileRows(const VesselProfile &profile, const Vessel &vessel, Figures figures)
{
    const auto measure = [figures](double value) {
        return figures == Figures::shown ? LocaleFormat::measure(value) : Formatting::storedNumber(value, 1);
    };
    const auto meter = [figures, &measure](double value) {
        return figures == Figures::shown ? LocaleFormat::hours(value) : measure(value);
    };
    QList<Row> rows;
    rows.reserve(126);
    heading(rows, u"Identity"_s);
    rows.append({u"Vessel Name"_s, vessel.name});
    rows.append({u"Type"_s, vessel.type});
    rows.append({u"Length (ft)"_s, measure(vessel.lengthFeet)});
    rows.append({u"Notes"_s, dashWhenEmpty(vessel.notes)});
    heading(rows, u"Registration"_s);
    fields(rows, profile, registration);
    heading(rows, u"Design & Build"_s);
    fields(rows, profile, designAndBuild);
    heading(rows, u"Dimensions"_s);
    fields(rows, profile, dimensions);
    heading(rows, u"Capacities"_s);
    fields(rows, profile, capacities);
    heading(rows, u"Main Engine"_s);
    fields(rows, profile, mainEngine);
    heading(rows, u"Engine Filters & Maintenance Parts"_s);
    fields(rows, profile, engineFilters);
    heading(rows, u"Generator 1"_s);
    fields(rows, profile, generator1);
    heading(rows, u"Generator 2"_s);
    fields(rows, profile, generator2);
    heading(rows, u"Hour Meters"_s);
    rows.append({u"Engine Hours"_s, meter(vessel.engineHours)});
    rows.append({u"Engine 2 Hours"_s, meter(vessel.engine2Hours)});
    rows.append({u"Engine 3 Hours"_s, meter(vessel.engine3Hours)});
    rows.append({u"Generator 1 Hours"_s, meter(vessel.generator1Hours)});
    rows.append({u"Generator 2 Hours"_s, meter(vessel.generator2Hours)});
    rows.append({u"Hydraulic Hours"_s, meter(vessel.hydraulicHours)});
    return rows;
}

QString csv(const QList<Row> &rows)
{
    return lines(rows, &Formatting::csvLine);
}

QString excelCsv(const QList<Row> &rows)
{
    const QLocale locale;
    const QChar separator = excelSeparator(locale);
    return byteOrderMark()
        + lines(
            rows,
            [&](const QStringList &cells) {
                return excelLine({cells.value(0), excelNumber(cells.value(1), locale)}, separator);
            },
            u"Field"_s + separator + u"Value"_s);
}

QString proposedName(const Vessel &vessel, const QString &suffix)
{
    return vessel.name + u" Vessel Profile"_s + suffix;
}

QString pdfTitle(const Vessel &vessel)
{
    return u"Vessel Profile — "_s + vessel.name;
}

QString pdfSubtitle(const Vessel &vessel, const QDateTime &now)
{
    const QLocale locale;
    const QString stamp = Formatting::mediumDateShortTime(now, locale, Clock::timeZone(), u" "_s);
    return u"Exported "_s + stamp + u"  |  "_s + vessel.type + u"  |  "_s + LocaleFormat::measure(vessel.lengthFeet)
        + u" ft"_s;
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Field"_s, 220}, {u"Value"_s, 320}};
}

QList<QStringList> pdfRows(const QList<Row> &rows)
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const Row &row : rows)
        out.append({row.label, row.value});
    return out;
}

std::optional<QImage> storedPhoto(
    const VesselProfile &profile, const Vessel &vessel, AttachmentStore &files, const QString &userKey)
{
    if (!profile.photoData && (!profile.photoPath || profile.photoPath->isEmpty()))
        return std::nullopt;
    const std::optional<QByteArray> bytes
        = files.loadAttachmentFile(VesselProfileSaving::photoFileName(vessel.id), u"vessel_photos"_s, userKey);
    if (!bytes)
        return std::nullopt;
    return PhotoImport::readImage(*bytes);
}

} // namespace VesselProfileExport
