/*
 * Keeps the back end's address and the administrator key in two function-local statics that the
 * setters replace and the getters copy out; both are empty until set.
 */
#include "cloud/AdminSettings.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

QString &storedURL()
{
    static QString url;
    return url;
}

QByteArray &storedKey()
{
    static QByteArray key;
    return key;
}

} // namespace

namespace AdminSettings {

void setBackendURL(const QString &url)
{
    QString base = url.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    storedURL() = base;
}

QString backendURL()
{
    return storedURL();
}

bool loadAdminKeyFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // A file that opens replaces the earlier key even when it is blank; one that does not open
    // leaves that key alone.
    storedKey() = file.read(4096).trimmed();
    return !storedKey().isEmpty();
}

void setAdminKey(const QByteArray &key)
{
    storedKey() = key;
}

QByteArray adminKey()
{
    return storedKey();
}

bool isAllowedBackendBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == "https"_L1)
        return true;
    if (url.scheme() != "http"_L1)
        return false;
    if (url.host() == "localhost"_L1)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace AdminSettings
