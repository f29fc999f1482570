#include "StorageApi.h"

#include "CloudDatabase.h"
#include "FileBody.h"
#include "FormData.h"
#include "ServerContext.h"
#include "ServerLog.h"
#include "UploadBudget.h"
#include "UploadFile.h"
#include "Values.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

HttpReply storageError(int status, const QString &error, const QString &message)
{
    return StorageApi::errorReply(status, error, message);
}

HttpReply invalidKey()
{
    return storageError(400, u"InvalidKey"_s, u"Invalid key"_s);
}
HttpReply unauthorized()
{
    return storageError(401, u"Unauthorized"_s, u"Invalid JWT"_s);
}
HttpReply forbidden()
{
    return storageError(403, u"Unauthorized"_s, u"new row violates row-level security policy"_s);
}
HttpReply notFound()
{
    return storageError(404, u"not_found"_s, u"Object not found"_s);
}

HttpReply badForm()
{
    return storageError(400, u"InvalidRequest"_s,
        u"A multipart/form-data upload must hold exactly one file part, framed by its boundary"_s);
}

HttpReply storageFailure(const QString &message, const QString &cause)
{
    HttpReply reply = storageError(500, u"Internal"_s, message);
    reply.cause = cause;
    return reply;
}

// A file renamed into a folder survives a power cut only once the folder itself is on disk.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

StorageApi::StorageApi(ServerContext &context)
    : m_context(context), m_folder(context.settings().dataDir + u"/objects"_s)
{
    QDir().mkpath(m_folder);
}

const QStringList &StorageApi::buckets()
{
    static const QStringList names {u"task_photos"_s, u"vessel_photos"_s, u"cert_attachments"_s, u"guest_documents"_s,
        u"vendor_compliance_documents"_s, u"ship_documents"_s, u"yard_photos"_s, u"yard_docs"_s, u"guest-documents"_s,
        u"crew_board_photos"_s, u"crew_board_docs"_s};
    return names;
}

std::optional<QStringList> StorageApi::normalisedSegments(const QString &encodedPath)
{
    if (encodedPath.isEmpty() || encodedPath.startsWith(u'/'))
        return std::nullopt;
    QStringList segments;
    for (const QString &raw : encodedPath.split(u'/')) {
        const QByteArray bytes = QByteArray::fromPercentEncoding(raw.toUtf8());
        const QString segment = QString::fromUtf8(bytes);
        if (segment.isEmpty() || segment == "."_L1 || segment == ".."_L1 || bytes.size() > 255 || segment.contains(u'/')
            || segment.contains(u'\\') || segment.contains(QChar(0)) || segment.toUtf8() != bytes)
            return std::nullopt;
        for (const QChar c : segment)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
        // UUID segments are compared without regard to case.
        segments << Values::canonicalUuid(segment).value_or(segment);
    }
    return segments;
}

HttpReply StorageApi::errorReply(int status, const QString &error, const QString &message)
{
    return HttpReply::json(
        status, QJsonObject {{"statusCode"_L1, QString::number(status)}, {"error"_L1, error}, {"message"_L1, message}});
}

std::optional<HttpReply> StorageApi::resolve(const HttpRequest &request, const QString &encodedPath, Target &target)
{
    if (!m_context.apiKeyValid(request))
        return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid API key"_L1}});
    const qsizetype slash = encodedPath.indexOf(u'/');
    target.bucket = QString::fromUtf8(QByteArray::fromPercentEncoding(encodedPath.left(slash).toUtf8()));
    target.auth = m_context.authenticate(request);
    if (target.auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"storage: "_s + target.auth.reason);
    if (target.auth.status != ServerContext::AuthStatus::Ok)
        return unauthorized();
    if (!buckets().contains(target.bucket))
        return storageError(404, u"Bucket not found"_s, u"Bucket not found"_s);
    if (slash < 0)
        return invalidKey();
    const auto segments = normalisedSegments(encodedPath.mid(slash + 1));
    if (!segments || segments->size() < 2)
        return invalidKey();
    target.segments = *segments;
    return std::nullopt;
}

std::optional<HttpReply> StorageApi::admitUpload(const HttpRequest &head, const QString &encodedPath, QString *userId)
{
    Target target;
    if (std::optional<HttpReply> refusal = resolve(head, encodedPath, target))
        return refusal;
    if (!mayWrite(target.segments.first(), target.auth.caller))
        return forbidden();
    *userId = target.auth.caller.userId;
    return std::nullopt;
}

HttpReply StorageApi::handle(const HttpRequest &request, const QString &encodedPath)
{
    Target target;
    if (std::optional<HttpReply> refusal = resolve(request, encodedPath, target))
        return *refusal;
    const QString &bucket = target.bucket;
    const Caller &caller = target.auth.caller;
    const QString first = target.segments.first();
    const QString key = target.segments.join(u'/');
    if (request.method == "POST" || request.method == "PUT") {
        if (!mayWrite(first, caller))
            return forbidden();
        return upload(request, bucket, key, caller);
    }
    if (request.method == "GET" || request.method == "HEAD") {
        if (!mayRead(first, caller))
            return forbidden();
        return download(bucket, key, caller);
    }
    if (request.method == "DELETE") {
        if (!mayDelete(first, caller))
            return forbidden();
        return remove(bucket, key, caller);
    }
    return storageError(405, u"Method not allowed"_s, u"Method not allowed"_s);
}

bool StorageApi::isActiveMemberOfCallerAccount(const QString &userId, const Caller &caller) const
{
    if (!caller.hasAccount())
        return false;
    QSqlQuery query(m_context.db());
    query.prepare(u"SELECT 1 FROM account_members WHERE account_id = ? AND user_id = ? AND is_active = 1"_s);
    query.addBindValue(caller.accountId);
    query.addBindValue(userId);
    return CloudDatabase::run(query) && query.next();
}

bool StorageApi::mayRead(const QString &first, const Caller &caller) const
{
    return first == caller.userId || (caller.hasAccount() && first == caller.accountId)
        || isActiveMemberOfCallerAccount(first, caller);
}

bool StorageApi::mayWrite(const QString &first, const Caller &caller) const
{
    if (caller.hasAccount() && caller.isViewOnly())
        return false;
    return first == caller.userId || (caller.hasAccount() && first == caller.accountId);
}

bool StorageApi::mayDelete(const QString &first, const Caller &caller) const
{
    if (mayWrite(first, caller))
        return true;
    const bool editor = caller.isOwner || caller.role == "admin"_L1 || caller.role == "editor"_L1;
    return editor && isActiveMemberOfCallerAccount(first, caller);
}

HttpReply StorageApi::upload(
    const HttpRequest &request, const QString &bucket, const QString &key, const Caller &caller)
{
    const bool upsert = request.header("x-upsert").trimmed().compare("true", Qt::CaseInsensitive) == 0;
    QSqlQuery find(m_context.db());
    find.prepare(u"SELECT id FROM storage_objects WHERE bucket = ? AND path = ?"_s);
    find.addBindValue(bucket);
    find.addBindValue(key);
    if (!CloudDatabase::run(find))
        return storageFailure(u"The object could not be stored"_s, u"upload: "_s + find.lastError().text());
    if (find.next() && !upsert)
        return storageError(409, u"Duplicate"_s, u"The resource already exists"_s);
    find.finish();

    // The bytes are on disk, under a new id, before the row names them. A replacement never
    // writes over the file of the object it replaces: a concurrent delete of that object would
    // remove the new bytes with it, and two concurrent replacements would mix one's row with the
    // other's bytes. The replaced file goes once the row no longer names it.
    // A web client sends a file object as a form: the object is the file in it, with its type.
    const QString id = Values::newUuid();
    const QString path = m_folder + u'/' + id;
    QByteArray contentType;
    qint64 size = 0;
    if (request.upload) {
        // Written to a temporary file as it came; it becomes the object's file once checked.
        UploadFile &upload = *request.upload;
        if (upload.failed())
            return UploadBudget::notStored(upload);
        if (!upload.wellFormed())
            return badForm();
        contentType = upload.contentType();
        size = upload.size();
        // Its bytes reach the disk here: a disk that fills meanwhile is told as such, and the
        // object this one would replace stays.
        if (!upload.keepAs(path))
            return UploadBudget::notStored(upload);
    } else {
        QByteArrayView content = request.body;
        contentType = request.header("content-type").trimmed();
        if (FormData::isFormData(contentType)) {
            const std::optional<FormData::File> part = FormData::file(request.body, contentType);
            if (!part)
                return badForm();
            content = part->content;
            contentType = part->contentType;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), content.size()) != content.size()
            || !file.commit())
            return storageFailure(u"The object could not be stored"_s, u"upload: "_s + file.errorString());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        size = content.size();
    }
    if (contentType.isEmpty())
        contentType = "application/octet-stream";
    if (!syncFolder(m_folder)) {
        QFile::remove(path);
        return storageFailure(u"The object could not be stored"_s, u"upload: the object folder could not be synced"_s);
    }

    const QString now = Values::nowTimestamp();
    WriteTransaction transaction(m_context.db());
    // Looked up again under the write lock: an upload of the same path that finished meanwhile
    // is replaced (or, without upsert, refused), and its bytes go once this row names ours.
    QSqlQuery previous(m_context.db());
    previous.prepare(u"SELECT id FROM storage_objects WHERE bucket = ? AND path = ?"_s);
    previous.addBindValue(bucket);
    previous.addBindValue(key);
    QSqlQuery write(m_context.db());
    write.prepare(u"INSERT INTO storage_objects (id, bucket, path, content_type, size, owner_user_id, created_at, "
                  "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (bucket, path) DO UPDATE SET "
                  "id = excluded.id, content_type = excluded.content_type, size = excluded.size, "
                  "owner_user_id = excluded.owner_user_id, updated_at = excluded.updated_at"_s);
    write.addBindValue(id);
    write.addBindValue(bucket);
    write.addBindValue(key);
    write.addBindValue(QString::fromLatin1(contentType));
    write.addBindValue(size);
    write.addBindValue(caller.userId);
    write.addBindValue(now);
    write.addBindValue(now);
    QString replaced;
    const bool stored = transaction.active() && CloudDatabase::run(previous);
    if (stored && previous.next())
        replaced = previous.value(0).toString();
    previous.finish();
    if (stored && !replaced.isEmpty() && !upsert) {
        QFile::remove(path);
        return storageError(409, u"Duplicate"_s, u"The resource already exists"_s);
    }
    if (!stored || !CloudDatabase::run(write) || !transaction.commit()) {
        QFile::remove(path);
        return storageFailure(u"The object could not be stored"_s,
            u"upload: "_s + previous.lastError().text() + write.lastError().text() + transaction.error());
    }
    if (!replaced.isEmpty())
        removeFile(replaced);
    return HttpReply::json(200, QJsonObject {{"Key"_L1, bucket + u'/' + key}, {"Id"_L1, id}});
}

HttpReply StorageApi::download(const QString &bucket, const QString &key, const Caller &)
{
    // Once open, the file's bytes stay readable whatever happens to the file; until then no file
    // may go.
    std::shared_lock filesStay(m_files);
    QSqlQuery find(m_context.db());
    find.prepare(u"SELECT id, content_type FROM storage_objects WHERE bucket = ? AND path = ?"_s);
    find.addBindValue(bucket);
    find.addBindValue(key);
    if (!CloudDatabase::run(find))
        return storageFailure(u"The object could not be read"_s, u"download: "_s + find.lastError().text());
    if (!find.next())
        return notFound();
    const QString id = find.value(0).toString();
    std::shared_ptr<FileBody> body = FileBody::open(m_folder + u'/' + id);
    filesStay.unlock();
    if (!body) {
        ServerLog::write(u"the file of object "_s + id + u" cannot be opened"_s);
        return notFound();
    }
    HttpReply reply = HttpReply::raw(200, find.value(1).toString().toLatin1(), QByteArray());
    reply.file = std::move(body);
    return reply;
}

HttpReply StorageApi::remove(const QString &bucket, const QString &key, const Caller &)
{
    // The row is looked up and deleted under the write lock: a lookup that ran outside it would
    // hold a read snapshot that a concurrent write makes stale, and SQLite then refuses this
    // connection's delete at once instead of waiting for its turn.
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return storageFailure(u"The object could not be deleted"_s, u"delete: "_s + transaction.error());
    QSqlQuery find(m_context.db());
    find.prepare(u"SELECT id FROM storage_objects WHERE bucket = ? AND path = ?"_s);
    find.addBindValue(bucket);
    find.addBindValue(key);
    if (!CloudDatabase::run(find))
        return storageFailure(u"The object could not be deleted"_s, u"delete: "_s + find.lastError().text());
    if (!find.next())
        return notFound();
    const QString id = find.value(0).toString();
    find.finish();
    QSqlQuery removal(m_context.db());
    removal.prepare(u"DELETE FROM storage_objects WHERE id = ?"_s);
    removal.addBindValue(id);
    if (!CloudDatabase::run(removal) || !transaction.commit())
        return storageFailure(
            u"The object could not be deleted"_s, u"delete: "_s + removal.lastError().text() + transaction.error());
    // The bytes go once no row names them; a failure here leaves only an unnamed file.
    removeFile(id);
    return HttpReply::json(200, QJsonObject {{"message"_L1, "Successfully deleted"_L1}});
}

void StorageApi::removeFile(const QString &id)
{
    std::unique_lock noDownloadBetweenLookupAndOpen(m_files);
    QFile::remove(m_folder + u'/' + id);
}

std::optional<int> StorageApi::removeOrphanFiles(std::chrono::seconds grace)
{
    // The files are listed after the rows are read: a file that got its row since is young.
    QSet<QString> named;
    QSqlQuery rows(m_context.db());
    rows.setForwardOnly(true);
    rows.prepare(u"SELECT id FROM storage_objects"_s);
    if (!CloudDatabase::run(rows))
        return std::nullopt;
    while (rows.next())
        named.insert(rows.value(0).toString());
    rows.finish();

    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-grace.count());
    int removed = 0;
    QDirIterator files(m_folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        // An upload's temporary file belongs to its connection however long the upload takes;
        // those a stopped process left are swept at start (UploadFile::removeLeftovers()).
        if (named.contains(file.fileName()) || UploadFile::isTemporary(file.fileName())
            || file.lastModified().toUTC() >= cutoff)
            continue;
        std::unique_lock noDownloadBetweenLookupAndOpen(m_files);
        if (QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}
