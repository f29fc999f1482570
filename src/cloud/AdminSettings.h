#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// The operator's back end: its base address (--backend-url, else CORVANTA_BACKEND_URL; scheme and
// host, no trailing slash), under which the invitation e-mails and the administrator endpoints
// live, and the administrator key, read from the file named by --admin-key-file (else
// CORVANTA_ADMIN_KEY_FILE). Neither has a built-in value; the key is never logged or shown.
namespace AdminSettings {

void setBackendURL(const QString &url);
QString backendURL();

// Reads the key from `path` (surrounding white space dropped); false when it cannot be read.
bool loadAdminKeyFile(const QString &path);
void setAdminKey(const QByteArray &key);
QByteArray adminKey();

// Whether requests may go to `url`: https, or plain http to a loopback address (tests).
bool isAllowedBackendBase(const QUrl &url);

} // namespace AdminSettings
