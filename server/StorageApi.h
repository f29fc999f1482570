#pragma once

#include "Caller.h"
#include "HttpExchange.h"

#include <QStringList>

class ServerContext;

// /storage/v1/object/<bucket>/<path>: upload, download and delete of whole objects. Object bytes
// live in files named by the object's id (never by its path), metadata in the database. Paths are
// decoded, checked segment by segment and refused when they could leave the bucket; the first
// segment decides who may read, write and delete.
class StorageApi {
public:
    explicit StorageApi(ServerContext &context);
    HttpReply handle(const HttpRequest &request, const QString &encodedPath);

    static const QStringList &buckets();
    // The decoded segments of an object path, or nothing when the path is not acceptable.
    static std::optional<QStringList> normalisedSegments(const QString &encodedPath);

private:
    HttpReply upload(const HttpRequest &request, const QString &bucket, const QString &key, const Caller &caller);
    HttpReply download(const QString &bucket, const QString &key, const Caller &caller);
    HttpReply remove(const QString &bucket, const QString &key, const Caller &caller);

    bool isActiveMemberOfCallerAccount(const QString &userId, const Caller &caller) const;
    bool mayRead(const QString &firstSegment, const Caller &caller) const;
    bool mayWrite(const QString &firstSegment, const Caller &caller) const;
    bool mayDelete(const QString &firstSegment, const Caller &caller) const;

    ServerContext &m_context;
    QString m_folder;
};
