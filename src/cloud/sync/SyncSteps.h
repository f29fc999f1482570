#pragma once

#include "cloud/sync/SyncManager.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <utility>

struct CrewMember;
struct GuestProfile;
struct MaintenanceTask;
struct ShipDocument;
struct VesselProfile;
class SyncStepContext;

// The steps of a run and the downloads they start. Each step reads what it needs from the store
// when it starts, suspends only at cloud calls (checking after each whether the run has given up
// on it), and applies pulled records in one synchronous stretch right after its last pull, so no
// user edit can fall between the merge and the assignment.
struct SyncSteps {
    using Context = std::shared_ptr<SyncStepContext>;
    using Step = std::function<QCoro::Task<>(Context)>;

    // The 21 steps of a run in their order, with their labels.
    static QList<std::pair<QString, Step>> table(SyncManager &manager, const QString &userID);

    // The record tables' steps by label, made in three files so that no one file instantiates
    // every table.
    static QHash<QString, Step> fleetSteps(SyncManager &m, const QString &userID);
    static QHash<QString, Step> registerSteps(SyncManager &m, const QString &userID);
    static QHash<QString, Step> peopleSteps(SyncManager &m, const QString &userID);

    static QCoro::Task<> vessels(SyncManager &m, Context ctx, QString userID);
    static QCoro::Task<> vesselProfiles(SyncManager &m, Context ctx, QString userID);
    static QCoro::Task<> ismDefinitions(SyncManager &m, Context ctx, QString userID);
    static QCoro::Task<> yard(SyncManager &m, Context ctx, QString userID);
    static QCoro::Task<> userSettings(SyncManager &m, Context ctx, QString userID);

    // Downloads of attached files that pulled records name and this machine lacks.
    static void downloadMissingVesselPhotos(SyncManager &m, const QList<VesselProfile> &profiles);
    static void downloadMissingTaskPhotos(SyncManager &m, const QList<MaintenanceTask> &tasks);
    static void downloadMissingShipDocuments(SyncManager &m, const QList<ShipDocument> &documents);
    static void downloadMissingGuestDocuments(SyncManager &m, const QList<GuestProfile> &guests);
    static void downloadMissingCertAttachments(SyncManager &m, const QList<CrewMember> &crew);

    // One file: present in the local folder, or fetched under the account's path (then the
    // signed-in user's path) and written there. Never throws; true when the file is there now.
    struct FileRequest {
        QString bucket;
        QString recordSegment; // the owning record's id text as the object path names it
        QString objectName; // the last segment of the object path
        QString localName; // the name of the local file
    };
    static QCoro::Task<bool> fetchIfMissing(SyncManager &m, FileRequest request, QString account, QString userID);
    // The requests whose local file is not there, looked for away from the window; a request it
    // cannot look for (no name, no folder) is kept, for fetchIfMissing to turn away.
    static QCoro::Task<QList<FileRequest>> missingFiles(SyncManager &m, QList<FileRequest> requests);
};
