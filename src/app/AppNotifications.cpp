#include "app/AppNotifications.h"

#include "app/AppNotificationNames.h"
#include "platform/NotificationCenter.h"

#include <QVariant>

namespace AppNotifications {

void postNavigateToTab(AppTab tab)
{
    NotificationCenter::shared().post(
        AppNotificationName::navigateToTab, {{AppNotificationName::objectKey, QVariant::fromValue(tab)}});
}

void post(const QString &name)
{
    NotificationCenter::shared().post(name);
}

void postReportRequest(const QString &kind)
{
    NotificationCenter::shared().post(AppNotificationName::openReports, {{AppNotificationName::objectKey, kind}});
}

std::optional<AppTab> tabFromUserInfo(const QVariantMap &userInfo)
{
    const QVariant object = userInfo.value(AppNotificationName::objectKey);
    if (object.metaType() != QMetaType::fromType<AppTab>())
        return std::nullopt;
    return object.value<AppTab>();
}

} // namespace AppNotifications
