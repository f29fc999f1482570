/*
 * Reads, writes and deletes objects in one storage bucket over HTTP. Each operation gets its
 * request from a single helper, which resolves the URL and adds the current access token, then
 * awaits the transport. Downloads and uploads turn an answer outside 200 to 299 into a
 * StorageError, while a delete ignores it. The process-wide instance lives in a function-local
 * slot that is filled on first use and can be swapped.
 */
#include "cloud/SupabaseStorage.h"

#include "cloud/NetworkTransport.h"
#include "cloud/StorageError.h"
#include "cloud/SupabaseClient.h"

using namespace Qt::Literals::StringLiterals;

namespace {
std::unique_ptr<SupabaseStorage> &sharedSlot()
{
    static std::unique_ptr<SupabaseStorage> storage;
    return storage;
}
} // namespace

SupabaseStorage::SupabaseStorage(CloudConfig config, std::shared_ptr<HttpTransport> transport, SessionStore *store)
    : m_config(std::move(config)), m_transport(std::move(transport)), m_store(store)
{
}

SupabaseStorage &SupabaseStorage::shared()
{
    auto &slot = sharedSlot();
    // The slot is also empty after setShared(nullptr), so the next call builds the default
    // instance again.
    if (!slot) {
        const SupabaseClient &client = SupabaseClient::shared();
        // The session store stays the client's: only its address is kept here, so it has to
        // outlive this object.
        slot = std::make_unique<SupabaseStorage>(client.config(),
            std::make_shared<NetworkTransport>(NetworkTransport::Options {std::chrono::seconds(300), false}),
            &client.sessionStore());
    }
    return *slot;
}

void SupabaseStorage::setShared(std::unique_ptr<SupabaseStorage> storage)
{
    // Destroys the instance held before, so a reference taken earlier from shared() must not be
    // used after this.
    sharedSlot() = std::move(storage);
}

QString SupabaseStorage::accessToken()
{
    SessionStore &store = m_store ? *m_store : SessionStore::shared();
    // A stored but empty token counts as signed out, so no request leaves with a bare "Bearer "
    // header.
    const std::optional<QString> token = store.accessToken();
    if (!token || token->isEmpty())
        throw StorageError::notAuthenticated();
    return *token;
}

HttpRequest SupabaseStorage::request(const QByteArray &method, const QString &path)
{
    // The path is appended as it stands: "a/b.pdf" ends the URL with
    // "/object/guest-documents/a/b.pdf".
    const auto url = SupabaseClient::makeURL(m_config.storageBase() + u"/object/"_s + bucket + u'/' + path);
    if (!url)
        throw StorageError::badURL();
    HttpRequest r;
    r.method = method;
    r.url = *url;
    r.timeout = std::chrono::seconds(60);
    // Throws when there is no token. The URL is checked earlier, so a bad path is reported as
    // badURL even when signed out.
    r.setHeader("Authorization", "Bearer " + accessToken().toUtf8());
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    return r;
}

QCoro::Task<QByteArray> SupabaseStorage::download(QString path)
{
    const HttpRequest r = request("GET", path);
    const HttpReply reply = co_await m_transport->send(r);
    // Status 0 stands for an answer that was not HTTP, which keeps it apart from a refusal by the
    // server.
    if (!reply.isHttp)
        throw StorageError::downloadFailed(0);
    if (reply.status < 200 || reply.status > 299)
        throw StorageError::downloadFailed(reply.status);
    co_return reply.body;
}

// The parameters are taken by value because the coroutine still needs them after it suspends;
// `path` is read again once the reply is in.
QCoro::Task<QString> SupabaseStorage::upload(QByteArray data, QString path, QString contentType)
{
    HttpRequest r = request("POST", path);
    r.setHeader("Content-Type", contentType.toUtf8());
    r.setHeader("x-upsert", "true");
    r.body = std::move(data);
    const HttpReply reply = co_await m_transport->send(r);
    // A body that is not valid UTF-8 becomes an empty text, so the error is raised with its status
    // all the same.
    if (!reply.isHttp)
        throw StorageError::uploadFailed(0, SupabaseClient::utf8Text(reply.body).value_or(QString()));
    if (reply.status < 200 || reply.status > 299)
        throw StorageError::uploadFailed(reply.status, SupabaseClient::utf8Text(reply.body).value_or(QString()));
    co_return path;
}

QCoro::Task<> SupabaseStorage::remove(QString path)
{
    // Built outside the try: a bad URL or a missing token still throws to the awaiting caller, and
    // only failures of the sending are swallowed.
    const HttpRequest r = request("DELETE", path);
    try {
        co_await m_transport->send(r);
    } catch (const std::exception &) {
        // The outcome of a delete is not examined: a photo left behind is harmless.
    }
}
