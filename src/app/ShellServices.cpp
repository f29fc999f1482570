#include "app/ShellServices.h"

#include "cloud/SupabaseClient.h"
#include "store/AppViewModel.h"

#include "cloud/SessionStore.h"
#include "platform/SearchIndex.h"
#include "store/LocalCacheDatabase.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroTask>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {
QString &administratorEmailStorage()
{
    static QString email;
    return email;
}

QCoro::Task<> signOutThen(std::function<void()> done)
{
    try {
        co_await SupabaseClient::shared().signOut();
    } catch (const std::exception &) {
        // Signing out locally must not depend on the server answering.
    } catch (...) {
    }
    if (done)
        done();
}
// Sent once, straight to the REST endpoint: no retry and no token refresh, so an expired session
// is refused like any other caller.
void deleteVoyagePlansOnServer(const QString &userID, std::function<void(int, const QString &)> done)
{
    const CloudConfig &config = CloudConfig::current();
    const std::optional<QUrl> url
        = SupabaseClient::makeURL(config.restBase() + u"/voyage_plans?user_id=eq."_s + userID);
    if (!url) {
        done(0, u"The address is not valid."_s);
        return;
    }
    QNetworkRequest request(*url);
    request.setTransferTimeout(60'000);
    request.setRawHeader("apikey", config.anonKey.toUtf8());
    if (const std::optional<QString> token = SessionStore::shared().accessToken(); token && !token->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    request.setRawHeader("Prefer", "return=minimal");
    static QNetworkAccessManager *network = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply *reply = network->deleteResource(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            QString message;
            if (status.toInt() >= 400)
                message = QString::fromUtf8(reply->readAll()).left(300);
            done(status.toInt(), message);
            return;
        }
        done(0, reply->errorString());
    });
}
} // namespace

void setAdministratorEmailSetting(const QString &email)
{
    administratorEmailStorage() = email;
}

QString administratorEmailSetting()
{
    return administratorEmailStorage();
}

ShellServices defaultShellServices()
{
    ShellServices services;
    services.isCloudAuthenticated = [] { return SupabaseClient::shared().isAuthenticated(); };
    services.whenSessionReadable = [](QObject *context, std::function<void()> ready) {
        SessionStore::shared().whenReady(context, std::move(ready));
    };
    services.signOut = [](std::function<void()> done) { signOutThen(std::move(done)); };
    services.startAutoRefresh = [] { SupabaseClient::shared().startAutoRefresh(); };
    // The store hands the request to the sync runner installed in it, which calls `done` once the
    // run has ended (or at once, when a run in progress turned the request away).
    services.syncAll = [](std::function<void()> done) { AppViewModel::shared().syncNow(std::move(done)); };
    services.removeSearchEntries = [] { SearchIndex::shared().removeAll(); };
    services.deleteVoyagePlansOnServer = &deleteVoyagePlansOnServer;
    services.removeCachedCollection = [](const QString &key) { LocalCacheDatabase::shared().removeCollection(key); };
    services.administratorEmail = [] { return administratorEmailSetting(); };
    return services;
}
