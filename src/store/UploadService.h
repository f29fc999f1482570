#pragma once

#include "store/StoredFiles.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

class AppViewModel;

// Copies attached files from the local attachment folders to cloud storage, through the store's
// cloud client, under the account's object prefix (AppViewModel::storageObjectPrefix).
//
// A per-user pending list, kept in the defaults, holds the files still to send: the store's change
// hook queues every file a record newly names, whichever operation named it, and a send that fails
// stays listed. Each sync run sends the list before it pushes the rows; the record keeps its file
// name all along. A file that is not on the disk is no failure of the record: there is simply
// nothing to send.
class UploadService : public QObject {
    Q_OBJECT
public:
    explicit UploadService(AppViewModel &store);

    // One file to send to storage, kept in the pending list until the storage took it.
    using PendingUpload = StoredFile;

    QCoro::Task<> uploadTaskPhotos(MaintenanceTask task, QString userKey);
    QCoro::Task<> uploadVesselPhoto(VesselProfile profile, QString userKey);
    QCoro::Task<> uploadCertAttachment(CrewCertification certification, QString userKey);
    QCoro::Task<> uploadGuestDocument(GuestDocument document, QString userKey);
    QCoro::Task<> uploadVendorComplianceDocument(VendorComplianceDocument document, QString userKey);
    QCoro::Task<> uploadShipDocumentFile(ShipDocument document, QString userKey);
    QCoro::Task<> uploadYardFiles(QStringList fileNames, QString kind, QString recordID, QString userKey);
    // The uploads of a user that wait for the next sync run.
    QList<PendingUpload> pendingUploads(const QString &userKey) const;
    // Adds files to a user's pending list (those not listed yet), for the next sync run to send.
    void queue(const QList<PendingUpload> &uploads, const QString &userKey);
    // Sends the signed-in user's pending uploads again; the sync engine calls it at each full run.
    QCoro::Task<> retryPendingUploads();

    // The upload a record operation asked for (AppViewModel::UploadRequest), then `then`.
    QCoro::Task<> runUploadRequest(QString kind, QUuid parentID, QUuid recordID, QString fileName,
        std::function<void()> then);

signals:
    void pendingUploadsChanged();

private:
    struct UploadOutcome {
        enum Kind { sent, missing, unreadable, failed } kind = failed;
        QString error;
        QString objectPath;
        QString localPath;
    };
    using Announcement = std::function<void(qsizetype bytes, const QString &path)>;
    // Sends one local file; a refused or failed send goes to the pending list, a sent one leaves it.
    // `before` (may be null) is told what is about to go. A pointer, so that no caller makes a
    // temporary inside its co_await.
    QCoro::Task<UploadOutcome> uploadOne(PendingUpload upload, QString userKey, const Announcement *before = nullptr);
    void setPendingUploads(const QString &userKey, const QList<PendingUpload> &uploads);
    // Sends one attached document (nothing when it names no file) and logs the outcome.
    QCoro::Task<> uploadAttachment(PendingUpload upload, QString userKey, QString sentLine, QString failedLine);

    AppViewModel &m_store;
};
