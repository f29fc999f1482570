#pragma once

#include <QString>

// The application-wide notification names: what any code may post to reach the content view or a
// screen that observes them (AppNotifications posts them). Menu commands are actions instead
// (ActionRegistry); the names stay for every other sender. A notification's "object" travels in
// its user info under objectKey: an AppTab for "navigateToTab", a report kind text for
// "openReports"; the rest carry none.
namespace AppNotificationName {

inline const QString objectKey = QStringLiteral("object");

inline const QString navigateToTab = QStringLiteral("navigateToTab");
inline const QString signOutRequested = QStringLiteral("signOutRequested");
inline const QString sessionExpired = QStringLiteral("sessionExpired");
inline const QString openReports = QStringLiteral("openReports");
inline const QString openManageVessels = QStringLiteral("openManageVessels");
inline const QString openPreferences = QStringLiteral("openPreferences");
inline const QString openWaypointLibrary = QStringLiteral("openWaypointLibrary");
inline const QString openShipsLogSearch = QStringLiteral("openShipsLogSearch");
inline const QString openAddShipsLog = QStringLiteral("openAddShipsLog");
inline const QString openVoyagePlanSearch = QStringLiteral("openVoyagePlanSearch");
inline const QString openAddBunkering = QStringLiteral("openAddBunkering");
inline const QString openAddISM = QStringLiteral("openAddISM");
inline const QString openAddTask = QStringLiteral("openAddTask");
inline const QString openTemplateLibrary = QStringLiteral("openTemplateLibrary");
inline const QString openRecurringTasks = QStringLiteral("openRecurringTasks");
inline const QString openImportTasksCSV = QStringLiteral("openImportTasksCSV");
inline const QString openUpdateHours = QStringLiteral("openUpdateHours");
inline const QString adminForceSync = QStringLiteral("adminForceSync");
inline const QString adminResetVoyagePlans = QStringLiteral("adminResetVoyagePlans");
inline const QString adminClearLocalCache = QStringLiteral("adminClearLocalCache");
// Handled but posted by nothing yet; kept so screens that add them use the same texts.
inline const QString openTaskLibrary = QStringLiteral("openTaskLibrary");
inline const QString addVesselRequested = QStringLiteral("addVesselRequested");
inline const QString openCrewBoard = QStringLiteral("openCrewBoard");

} // namespace AppNotificationName
