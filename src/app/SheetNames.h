#pragma once

#include <QString>

// The sheets a window offers by name (Shell::openSheet). The shell's own are always there — a
// coming-soon page stands in until a feature registers the real one. The others are what one
// feature offers the rest, each with the subject it is opened for.
namespace SheetName {

inline const QString reports = QStringLiteral("reports");
inline const QString changePassword = QStringLiteral("changePassword");
inline const QString manageVessels = QStringLiteral("manageVessels");
inline const QString waypointLibrary = QStringLiteral("waypointLibrary");
inline const QString preferences = QStringLiteral("preferences");

// A task's detail and edit sheet (the tasks feature); subject: the task's id (QUuid).
inline const QString taskDetail = QStringLiteral("taskDetail");
// One service record (the service history feature); subject: the record's id (QUuid).
inline const QString serviceLogDetail = QStringLiteral("serviceLogDetail");
// The service history of one equipment item (the service history feature); subject: the item's id.
inline const QString equipmentServiceHistory = QStringLiteral("equipmentServiceHistory");

// One work order of the selected vessel's yard periods as a printable detail (the yard feature);
// subject: the work order's id (QUuid).
inline const QString workOrderDetailReport = QStringLiteral("workOrderDetailReport");

} // namespace SheetName
