#pragma once

#include "app/AppTab.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Posting the application-wide notifications (AppNotificationName) on the shared centre. They are
// the thin layer through which code that holds no shell reaches the content view and the screens
// that observe them (the home dashboard's "navigateToTab", the cloud client's "sessionExpired");
// menu commands do not post them, they are actions (ActionRegistry) that act directly.
namespace AppNotifications {

// Posts "navigateToTab" with the tab.
void postNavigateToTab(AppTab tab);
// Posts `name` with no object.
void post(const QString &name);
// Posts "openReports" with the report kind text.
void postReportRequest(const QString &kind);

// The tab a "navigateToTab" notification carries; none for any other object (or none).
std::optional<AppTab> tabFromUserInfo(const QVariantMap &userInfo);

} // namespace AppNotifications
