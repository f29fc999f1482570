#pragma once

#include "app/AppTab.h"

#include <QString>

#include <QVariantMap>

#include <optional>

// How commands reach screens: they never call a screen, they post a named notification on the
// shared centre and whoever owns the sheet or tab reacts.
namespace MenuCommands {

// Delay between the tab switch and the command for a screen that must first be shown.
inline constexpr int openDelayMs = 50;

// Posts "navigateToTab" with the tab.
void postNavigateToTab(AppTab tab);
// Posts "navigateToTab" with the tab at once, then `name` (no object) 50 ms later.
void navigateThenOpen(AppTab tab, const QString &name);
// Posts `name` with no object.
void postCommand(const QString &name);
// Posts "openReports" with the report kind text.
void postReportRequest(const QString &kind);

// The tab a "navigateToTab" notification carries; none for any other object (or none).
std::optional<AppTab> tabFromUserInfo(const QVariantMap &userInfo);

} // namespace MenuCommands
