#include "features/reports/ReportWriter.h"

#include "store/AppViewModel.h"

#include <QFileInfo>

#include <cstdio>

namespace reports {

std::optional<QUuid> resolveExportVessel(const std::optional<QUuid> &given, const AppViewModel &vm)
{
    if (given)
        return given;
    if (const std::optional<QUuid> selected = vm.selectedVesselID())
        return selected;
    if (!vm.vessels().isEmpty())
        return vm.vessels().constFirst().id;
    return std::nullopt;
}

namespace {

QString shortVesselID(const std::optional<QUuid> &id)
{
    if (!id)
        return QStringLiteral("STILL NIL");
    return id->toString(QUuid::WithoutBraces).left(8).toUpper();
}

} // namespace

ReportWriter writeReport(ReportRequest request)
{
    request.vesselID = resolveExportVessel(request.vesselID, *request.vm);
    const QString line = QStringLiteral("📊 writeReport: report=%1 resolved vid=%2\n")
                             .arg(title(request.report), shortVesselID(request.vesselID));
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);

    if (request.format == ExportFormat::csv && !hasCSVForm(request.report))
        return csvWriter({QStringLiteral("Report not available in CSV format for this type.")});

    switch (request.report) {
    case ReportType::crewRoster:
    case ReportType::crewReport: return crewFamilyReport(request);
    case ReportType::shipsLog:
    case ReportType::ismSafetyLog:
    case ReportType::marpolLog:
    case ReportType::gmdssLog:
    case ReportType::fuelBunkering:
    case ReportType::contacts:
    case ReportType::voyagePlans:
    case ReportType::subscriptions: return logsFamilyReport(request);
    case ReportType::yardRefit:
    case ReportType::yardOverview:
    case ReportType::yardWorkOrderDetail:
    case ReportType::yardWorkOrders:
    case ReportType::yardPunchList:
    case ReportType::yardBudget:
    case ReportType::yardFullReport: return yardFamilyReport(request);
    default: return maintenanceFamilyReport(request);
    }
}

QString exportStatusMessage(const QString &destination, const std::optional<QString> &error)
{
    if (error)
        return QStringLiteral("⚠️ ") + *error;
    return QStringLiteral("✅ Exported to ") + QFileInfo(destination).fileName();
}

} // namespace reports
