#pragma once

#include "cloud/CloudConfig.h"
#include "cloud/HttpTransport.h"
#include "cloud/SessionStore.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>

// The storage client of the guests' photos: the bucket "guest-documents" only, on a session of its
// own (60 s without data, 300 s per transfer). Nothing is sent without a stored access token.
// Keeps no state: the token is read at every call. Errors are StorageError (or the transport's).
class SupabaseStorage {
public:
    static inline const QString bucket = QStringLiteral("guest-documents");

    // `store` null: the shared session store.
    SupabaseStorage(CloudConfig config, std::shared_ptr<HttpTransport> transport, SessionStore *store = nullptr);

    // Made on first use with the cloud client's configuration; a test may replace it.
    static SupabaseStorage &shared();
    static void setShared(std::unique_ptr<SupabaseStorage> storage);

    QCoro::Task<QByteArray> download(QString path);
    // Stores `data` at `path` (replacing an object already there) and gives `path` back.
    QCoro::Task<QString> upload(QByteArray data, QString path, QString contentType);
    // Sends the delete and does not look at its outcome.
    QCoro::Task<> remove(QString path);

    QString accessToken();

private:
    HttpRequest request(const QByteArray &method, const QString &path);

    CloudConfig m_config;
    std::shared_ptr<HttpTransport> m_transport;
    SessionStore *m_store;
};
