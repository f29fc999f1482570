#pragma once

#include "Caller.h"
#include "HttpExchange.h"
#include "ServerContext.h"

#include <QStringList>

#include <chrono>
#include <optional>
#include <shared_mutex>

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
    // Judges an upload from its head, before a byte of its body is taken: the key, the token, the
    // bucket, the path and the right to write there, as handle() will judge them again once the
    // body is in. Nothing (and the user it is for in `userId`) when it may come, else the refusal.
    std::optional<HttpReply> admitUpload(const HttpRequest &head, const QString &encodedPath, QString *userId);

    // {"statusCode","error","message"}: the shape of every storage error.
    static HttpReply errorReply(int status, const QString &error, const QString &message);

    static const QStringList &buckets();
    // The decoded segments of an object path, or nothing when the path is not acceptable.
    static std::optional<QStringList> normalisedSegments(const QString &encodedPath);

    // Removes the object files no row names that are older than `grace`: the bytes of uploads
    // whose row never committed (the process was stopped in between) and of removals cut short.
    // Younger files may belong to an upload about to commit; uploads' temporary files are left to
    // their connections. Returns how many were removed, or
    // nothing when the rows could not be read (then no file is touched).
    std::optional<int> removeOrphanFiles(std::chrono::seconds grace);

private:
    // Who asks for which object: the bucket and the decoded segments of its path.
    struct Target {
        ServerContext::Authentication auth;
        QString bucket;
        QStringList segments;
    };
    // The target of a request, or the reply that refuses it (a bad key or token, no such bucket,
    // an unacceptable path).
    std::optional<HttpReply> resolve(const HttpRequest &request, const QString &encodedPath, Target &target);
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
