#pragma once

// Header-only on purpose: it needs the store, which only the sync tests link.

#include "CloudServerProcess.h"
#include "CloudTestSupport.h"

#include "cloud/AuthResponse.h"
#include "cloud/SupabaseStorage.h"
#include "store/SyncDirtyTracker.h"
#include "cloud/sync/SyncManager.h"
#include "model/JsonReader.h"
#include "platform/AttachmentStore.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/AppViewModelSyncStore.h"
#include "store/ISMCheckLibrary.h"
#include "store/LocalCacheDatabase.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// corvanta-cloud on a free port with a fresh data folder, which a test may stop and start again
// on the same port and data (a server that goes away in the middle of a run and comes back).
// A task of `vessel` due on 1 May 2030, as the sync tests make them.
inline MaintenanceTask makeTask(const QUuid &vessel, const QString &title)
{
    MaintenanceTask task;
    task.vesselID = vessel;
    task.title = title;
    task.dueDate = QDateTime(QDate(2030, 5, 1), QTime(12, 0), Qt::UTC);
    return task;
}

// The task `id` as `store` holds it now; none when it holds no such task.
inline std::optional<MaintenanceTask> findTask(const AppViewModel &store, const QUuid &id)
{
    if (const MaintenanceTask *task = store.collection<MaintenanceTask>().find(id))
        return *task;
    return std::nullopt;
}

class SyncCloud {
public:
    ~SyncCloud() { stop(); }

    bool start(const QString &email, const QString &password)
    {
        return addUser(email, password) && launch(QStringLiteral("0"));
    }
    // Before start() only: the users the server knows from its first start.
    bool addUser(const QString &email, const QString &password)
    {
        const QString program = CloudServerProcess::binary();
        QProcess add;
        add.start(program, {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--add-user"), email});
        add.write(password.toUtf8() + '\n');
        add.closeWriteChannel();
        if (!add.waitForFinished(15000) || add.exitCode() != 0) {
            m_why = QStringLiteral("--add-user failed (") + program + QStringLiteral(")");
            return false;
        }
        return true;
    }
    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000))
                m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }
    bool restart()
    {
        stop();
        return launch(QString::number(QUrl(m_url).port()));
    }
    const QString &url() const { return m_url; }
    const QString &anonKey() const { return m_anonKey; }
    const QString &why() const { return m_why; }

private:
    bool launch(const QString &port)
    {
        m_process = std::make_unique<QProcess>();
        m_process->start(
            CloudServerProcess::binary(), {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--port"), port});
        static const QRegularExpression listening(QStringLiteral(R"(listening on (http://\S+))"));
        QByteArray output;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_process->state() != QProcess::NotRunning) {
            m_process->waitForReadyRead(100);
            output += m_process->readAllStandardOutput();
            const auto match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                m_url = match.captured(1);
                QFile key(m_dir.filePath(QStringLiteral("anon.key")));
                if (!key.open(QIODevice::ReadOnly))
                    return false;
                m_anonKey = QString::fromUtf8(key.readAll()).trimmed();
                return true;
            }
        }
        m_why = QStringLiteral("corvanta-cloud did not start: ") + QString::fromUtf8(output);
        return false;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_url;
    QString m_anonKey;
    QString m_why;
};

struct AccountIdRow {
    QString accountId;
    static Result<AccountIdRow> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        StrictReader r = StrictReader::of(value, coding);
        AccountIdRow row {r.text(QLatin1StringView("accountId"))};
        if (r.failed())
            return r.error();
        return row;
    }
};

// The due-date alerts a machine's desktop showed.
class ShownAlerts final : public LocalNotifications {
public:
    void show(const LocalNotification &notification) override { shown.append(notification); }
    void withdrawAll() override { }
    QList<LocalNotification> shown;
};

// One machine: its own defaults, local copy, session, tracker, attachment folder, store and sync
// engine, signed in to the shared server.
struct SyncDevice {
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::inMemory();
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(defaults.get());
    QTemporaryDir folder;
    std::unique_ptr<FolderAttachmentStore> files = std::make_unique<FolderAttachmentStore>(folder.path());
    std::unique_ptr<SupabaseClient> client;
    std::unique_ptr<SupabaseStorage> guestPhotos;
    std::unique_ptr<SyncDirtyTracker> tracker;
    std::unique_ptr<ISMCheckLibrary> library;
    std::unique_ptr<AppViewModel> store;
    std::unique_ptr<AppViewModelSyncStore> adapter;
    std::unique_ptr<SyncManager> sync;
    ShownAlerts alerts;
    QString account;

    // `transport` null: the client's own HTTP session.
    bool signIn(const QString &url, const QString &anonKey, const QString &email, const QString &password,
        std::shared_ptr<HttpTransport> transport = nullptr)
    {
        client = std::make_unique<SupabaseClient>(
            CloudConfig {url, anonKey}, transport ? transport : SupabaseClient::makeSession(), session.get());
        if (run(client->signIn(email, password)).error)
            return false;
        // An invited user takes up the invitation; anyone else gets (or has) an account of their own.
        if (run(client->rpcJSON(QStringLiteral("claim_pending_invite"), QByteArray("{}"))).error)
            return false;
        const auto accounts
            = run(client->rpcOptional<AccountIdRow>(QStringLiteral("bootstrap_own_account"), RPCEmptyParams {}));
        if (accounts.error || !accounts.value || !accounts.value->has_value() || accounts.value->value().isEmpty())
            return false;
        account = accounts.value->value().first().accountId;
        makeStore();
        return true;
    }
    // A restart: the store and engine made anew over the same defaults, local copy and session.
    void restart()
    {
        sync.reset();
        adapter.reset();
        store.reset();
        library.reset();
        tracker.reset();
        makeStore();
    }
    void makeStore()
    {
        tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
        library = std::make_unique<ISMCheckLibrary>(defaults.get());
        AppViewModel::Services services;
        services.defaults = defaults.get();
        services.cache = cache.get();
        services.tracker = tracker.get();
        services.attachments = files.get();
        services.notifications = &alerts;
        store = std::make_unique<AppViewModel>(services);
        store->setAuthenticated(true);
        store->setAccountID(account);
        // The uploads go through the machine's own client, as in the application.
        store->setCloudClient(client.get());
        adapter = std::make_unique<AppViewModelSyncStore>(*store, *tracker, *library);
        guestPhotos = std::make_unique<SupabaseStorage>(client->config(), SupabaseClient::makeSession(), session.get());
        adapter->setGuestPhotoStorage(guestPhotos.get());
        sync = std::make_unique<SyncManager>(*adapter, *client);
    }
    bool signIn(const SyncCloud &cloud, const QString &email, const QString &password)
    {
        return signIn(cloud.url(), cloud.anonKey(), email, password);
    }
    // One full run, awaited.
    void syncNow() { run(sync->syncAll()); }
    // Waits for the downloads the last runs started.
    bool downloadsDone(int ms = 10000)
    {
        return sync->pendingDownloads() == 0 || QTest::qWaitFor([&] { return sync->pendingDownloads() == 0; }, ms);
    }
    QString userID() const { return session->userID().value_or(QString()); }
    bool isDirty(const QString &table, const QUuid &id) const
    {
        return tracker->dirtyIDs(table).contains(SyncDirtyTracker::idText(id));
    }

    // The files this machine's records name that the cloud does not hold, one line each
    // ("<table>.<key> <object path>"). It walks every synchronised collection as the local copy
    // stores it, and the yard periods: a key ending in "Path" or "Paths" names files, and a key the
    // walk has no storage place for is reported as well, so that a new kind of attachment cannot
    // slip past it. Crew board posts are not kept by the store: their attachments stay on the
    // machine that posted them.
    QStringList filesTheCloudLacks()
    {
        store->saveLocal();
        QStringList lacking;
        auto check = [&](const QString &what, const QString &bucket, const QString &path) {
            const bool held = bucket == SupabaseStorage::bucket ? !run(guestPhotos->download(path)).error
                                                                : !run(client->downloadFile(bucket, path)).error;
            if (!held)
                lacking.append(what + u' ' + bucket + u'/' + path);
        };
        // Where a record's file lives in storage; `holder` is the JSON object that names it.
        auto objectPath = [&](const QString &table, const QString &key, const QJsonObject &holder,
                              const QString &name) -> std::optional<std::pair<QString, QString>> {
            const QString id = holder.value(QStringLiteral("id")).toString();
            const QString under = account + u'/' + id + u'/' + name;
            const QString field = table + u'.' + key;
            if (field == QStringLiteral("maintenance_tasks.photoPaths"))
                return std::pair(QStringLiteral("task_photos"), under);
            if (field == QStringLiteral("ship_documents.filePath"))
                return std::pair(QStringLiteral("ship_documents"), under);
            if (field == QStringLiteral("crew_members.documentPath"))
                return std::pair(QStringLiteral("cert_attachments"), under);
            if (field == QStringLiteral("guest_profiles.documentPath"))
                return std::pair(QStringLiteral("guest_documents"), under);
            if (field == QStringLiteral("ship_contacts.documentPath"))
                return std::pair(QStringLiteral("vendor_compliance_documents"), under);
            if (field == QStringLiteral("guest_profiles.photoPath"))
                return std::pair(SupabaseStorage::bucket, name);
            if (field == QStringLiteral("vessel_profiles.photoPath")) {
                const QString vessel = holder.value(QStringLiteral("vesselID")).toString().toLower();
                return std::pair(QStringLiteral("vessel_photos"), account + u'/' + vessel + QStringLiteral("/photo.jpg"));
            }
            return std::nullopt;
        };
        std::function<void(const QString &, const QJsonObject &)> walk = [&](const QString &table,
                                                                             const QJsonObject &object) {
            for (auto it = object.begin(); it != object.end(); ++it) {
                const QString key = it.key();
                if (key.endsWith(QStringLiteral("Path")) || key.endsWith(QStringLiteral("Paths"))) {
                    QStringList names;
                    if (it->isArray()) {
                        for (const QJsonValue &name : it->toArray())
                            names.append(name.toString());
                    } else {
                        names.append(it->toString());
                    }
                    for (const QString &name : std::as_const(names)) {
                        if (name.isEmpty())
                            continue;
                        if (const auto place = objectPath(table, key, object, name))
                            check(table + u'.' + key, place->first, place->second);
                        else
                            lacking.append(table + u'.' + key + QStringLiteral(" has no known storage place"));
                    }
                } else if (it->isObject()) {
                    walk(table, it->toObject());
                } else if (it->isArray()) {
                    for (const QJsonValue &element : it->toArray()) {
                        if (element.isObject())
                            walk(table, element.toObject());
                    }
                }
            }
        };
        for (const RecordListModelBase *collection : store->collections()) {
            const std::optional<QList<LocalCacheDatabase::Row>> rows = cache->rows(collection->storedKey());
            for (const LocalCacheDatabase::Row &row : rows.value_or(QList<LocalCacheDatabase::Row>()))
                walk(collection->spec().table, QJsonDocument::fromJson(row.json).object());
        }
        for (const YardPeriod &period : store->yardPeriods()) {
            auto yardFiles = [&](const QUuid &record, const QList<QString> &names, const QString &bucket) {
                for (const QString &name : names)
                    check(QStringLiteral("yard"), bucket, account + u'/' + JsonValues::uuidText(record) + u'/' + name);
            };
            for (const WorkOrder &order : period.workOrders) {
                yardFiles(order.id, order.photoPaths, QStringLiteral("yard_photos"));
                yardFiles(order.id, order.documentPaths, QStringLiteral("yard_docs"));
            }
            for (const PunchListItem &item : period.punchList) {
                yardFiles(item.id, item.photoPaths, QStringLiteral("yard_photos"));
                yardFiles(item.id, item.documentPaths, QStringLiteral("yard_docs"));
            }
        }
        return lacking;
    }
};
