#pragma once

#include <QString>

// The application-wide notification names. Their texts are fixed: other parts of the application
// post and observe them by these exact names.
namespace NotificationName {

// Asks for a synchronisation run soon (posted after local changes that the cloud should see).
inline const QString corvantaRequestSync = QStringLiteral("corvantaRequestSync");
inline const QString corvantaPromptChangePassword = QStringLiteral("corvantaPromptChangePassword");
inline const QString corvantaWeatherLocationChanged = QStringLiteral("corvantaWeatherLocationChanged");

} // namespace NotificationName
