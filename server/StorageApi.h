#pragma once

#include "Caller.h"
#include "HttpExchange.h"

#include <QStringList>

#include <chrono>
#include <optional>
#include <shared_mutex>

class ServerContext;

// /storage/v1/object/<bucket>/<path>: upload, download and delete of whole objects. Object bytes
// live in files named by the object's id (never by its path), metadata in the database. Paths are
// decoded, checked segment by segment and refused when they could leave the bucket; the first
// segment decides who may read, write and delete. An upload is the body as sent, with its
// Content-Type, or the file part of a multipart/form-data body with the part's own type.
//
// A download is sent from its open file, never read into memory. No object file is removed while a
// download is between finding the object's row and opening its file, so a replacement or a delete
// committed meanwhile cannot turn the download into a false "not found".
class StorageApi {
public:
    explicit StorageApi(ServerContext &context);
    HttpReply handle(const HttpRequest &request, const QString &encodedPath);

    static const QStringList &buckets();
    // The decoded segments of an object path, or nothing when the path is not acceptable.
    static std::optional<QStringList> normalisedSegments(const QString &encodedPath);

    // Removes the object files no row names that are older than `grace`: the bytes of uploads
    // whose row never committed (the process was stopped in between) and of removals cut short.
    // Younger files may belong to an upload about to commit. Returns how many were removed, or
    // nothing when the rows could not be read (then no file is touched).
    std::optional<int> removeOrphanFiles(std::chrono::seconds grace);

private:
    HttpReply upload(const HttpRequest &request, const QString &bucket, const QString &key, const Caller &caller);
    HttpReply download(const QString &bucket, const QString &key, const Caller &caller);
    HttpReply remove(const QString &bucket, const QString &key, const Caller &caller);

    bool isActiveMemberOfCallerAccount(const QString &userId, const Caller &caller) const;
    bool mayRead(const QString &firstSegment, const Caller &caller) const;
    bool mayWrite(const QString &firstSegment, const Caller &caller) const;
    bool mayDelete(const QString &firstSegment, const Caller &caller) const;
    void removeFile(const QString &id);

    ServerContext &m_context;
    QString m_folder;
    // Held shared from a download's lookup to its open, exclusively to remove a file.
    std::shared_mutex m_files;
};
