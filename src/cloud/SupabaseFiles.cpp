// File storage of SupabaseClient: every bucket but the guest photos' (SupabaseStorage).

#include "cloud/SupabaseClient.h"

using namespace Qt::Literals::StringLiterals;

// Sent once, without dataWithRetry, so a lost connection reaches the caller at the first failure.
// The headers are set by hand because authHeaders would declare the body to be JSON; without a
// stored token no Authorization header is sent.
QCoro::Task<> SupabaseClient::uploadFile(QString bucket, QString path, QByteArray data, QString contentType)
{
    HttpRequest r = request("POST", requireURL(m_config.storageBase() + u"/object/"_s + bucket + u'/' + path));
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    if (const auto token = sessionStore().accessToken())
        r.setHeader("Authorization", "Bearer " + token->toUtf8());
    r.setHeader("Content-Type", contentType.toUtf8());
    // Lets the upload replace an object already stored at the same path.
    r.setHeader("x-upsert", "true");
    r.body = std::move(data);
    const HttpReply reply = co_await m_transport->send(r);
    checkResponse(reply);
}

QCoro::Task<> SupabaseClient::removeFile(QString bucket, QString path)
{
    HttpRequest r = request("DELETE", requireURL(m_config.storageBase() + u"/object/"_s + bucket + u'/' + path));
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    if (const auto token = sessionStore().accessToken())
        r.setHeader("Authorization", "Bearer " + token->toUtf8());
    const HttpReply reply = co_await m_transport->send(r);
    // Must come before checkResponse, which would throw for a 404 as for any other status from 400
    // up.
    if (reply.status == 404)
        co_return;
    checkResponse(reply);
}

QCoro::Task<QByteArray> SupabaseClient::downloadFile(QString bucket, QString path)
{
    HttpRequest r = request("GET", requireURL(m_config.storageBase() + u"/object/"_s + bucket + u'/' + path));
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    if (const auto token = sessionStore().accessToken())
        r.setHeader("Authorization", "Bearer " + token->toUtf8());
    const HttpReply reply = co_await m_transport->send(r);
    // Checked before the body is handed out, so the text of a refusal is never returned as file
    // content.
    checkResponse(reply);
    co_return reply.body;
}
