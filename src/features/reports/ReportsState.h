#pragma once

#include "features/reports/ReportCatalog.h"
#include "model/BunkeringRecord.h"
#include "model/CrewRole.h"
#include "model/EquipmentItem.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/TaskCategory.h"
#include "model/Vessel.h"
#include "model/WorkOrder.h"
#include "model/WorkOrderTrade.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class AppViewModel;

namespace reports {

// Everything the reports centre remembers while it is open: the chosen report, every filter of
// every report type, and the export in progress with the outcome of the last one. The filters are
// shared by all report types: choosing another report keeps them. A centre opened again starts
// from these initial values.
struct ReportsState {
    // The range starts one calendar year before `createdAt` and ends at it.
    explicit ReportsState(const QDateTime &createdAt);

    std::optional<ReportType> selectedReport;
    bool isGenerating = false;
    QString statusMessage;

    // None follows the application's selected vessel.
    std::optional<QUuid> selectedVesselID;
    bool useDateFilter = false;
    QDateTime dateFrom;
    QDateTime dateTo;

    bool activeOnly = true;
    QSet<WorkOrderStatus> yardStatuses;
    QSet<WorkOrderTrade> yardTrades;
    QSet<WorkOrderPriority> yardPriorities;
    bool yardShowResolved = true;
    std::optional<QUuid> selectedWorkOrderID;
    bool showWODetail = false;

    QSet<CrewRole> selectedRoles;
    bool certsExpiredOnly = false;
    bool certsExpiringSoon = false;

    bool taskShowCompleted = true;
    bool taskShowOpen = true;
    QSet<TaskCategory> selectedCategories;
    // "All", "date", "engineHours" or "both".
    QString taskTrigger = QStringLiteral("All");

    QSet<EquipmentSystem> selectedEquipSystems;
    bool criticalOnly = false;
    bool ismPassedOnly = false;
    bool ismFailedOnly = false;
    QSet<QString> selectedISMCategories;
    bool docExpiredOnly = false;
    bool docExpiringSoon = false;
    QSet<DocumentCategory> selectedDocCategories;

    QSet<FuelType> selectedFuelTypes;
    QSet<ContactRole> selectedContactRoles;
    bool emergencyOnly = false;
    bool authorizedDealersOnly = false;
    QString voyageMinDistanceText;
    QString voyageMinLegsText;
    QString voyageNotesContains;

    std::optional<QString> selectedCaptain;

    bool crewFullDemographics = false;
    CrewReportKind crewReportKind = CrewReportKind::roster;
    bool crewProfileDetailed = false;
    // Empty means every section.
    QSet<CrewProfileSection> crewProfileSections;

    // "dateDesc", "dateAsc", "category" or "costDesc".
    QString sortBy = QStringLiteral("dateDesc");

    // The vessel chosen in the centre, else the application's selected vessel (which may be none).
    std::optional<QUuid> effectiveVesselID(const AppViewModel &vm) const;
    // The first vessel whose id is the effective id; else the application's selected vessel.
    std::optional<Vessel> selectedVessel(const AppViewModel &vm) const;
};

} // namespace reports
