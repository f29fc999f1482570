/*
 * Writes one user's profile row with a single upsert request. The user id and token come from the
 * shared session store, and without them the coroutine logs a line and ends before anything is
 * built. Otherwise it assembles the request, serializes the payload, sends it through the given
 * transport or a process-wide one, and logs how that went. Empty texts and lengths that are not
 * positive travel as null.
 */
#include "cloud/UserProfileService.h"

#include "cloud/NetworkTransport.h"
#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/TransportError.h"

#include "model/JsonWriter.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Made on the first call that passes no transport and kept until the program ends, so a suspended
// upsert can hold a reference to it.
HttpTransport &processSession()
{
    static NetworkTransport transport(NetworkTransport::Options {std::chrono::seconds(120), false});
    return transport;
}

// Keeps "not filled in" apart from a real value: an empty text goes out as JSON null, not as "".
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// A given `transport` is not owned and must stay alive until the task has finished, since the
// request is awaited on it.
QCoro::Task<> UserProfileService::upsertProfile(
    QString fullName, QString primaryVessel, double vesselSizeFt, QString phone, QString role, HttpTransport *transport)
{
    SupabaseClient &client = SupabaseClient::shared();
    SessionStore &store = client.sessionStore();
    // An empty id is treated like a missing one, as the row is keyed on it.
    const std::optional<QString> userID = store.userID();
    if (!userID || userID->isEmpty()) {
        qCInfo(syncLog).noquote() << u"UserProfileService: no authenticated user — skipping profile upsert"_s;
        co_return;
    }
    const std::optional<QString> token = store.accessToken();
    if (!token) {
        qCInfo(syncLog).noquote() << u"UserProfileService: no access token — skipping profile upsert"_s;
        co_return;
    }

    // on_conflict names the column that decides whether a row exists already. It works together
    // with the Prefer header below: without merge-duplicates a second save for the same user would
    // be a conflict instead of an update.
    const auto url = SupabaseClient::makeURL(client.config().restBase() + u"/user_profiles?on_conflict=user_id"_s);
    if (!url) {
        qCWarning(syncLog).noquote() << u"UserProfileService: bad URL"_s;
        co_return;
    }
    HttpRequest r;
    r.method = "POST";
    r.url = *url;
    r.timeout = std::chrono::seconds(60);
    r.setHeader("Content-Type", "application/json");
    r.setHeader("Authorization", "Bearer " + token->toUtf8());
    r.setHeader("apikey", client.config().anonKey.toUtf8());
    r.setHeader("Prefer", "return=minimal,resolution=merge-duplicates");

    JsonWriter w(JsonCoding::cloud());
    w.beginObject();
    // The id comes from the session and not from the caller, so a profile is written under the
    // signed-in user.
    w.field("user_id"_L1, *userID);
    // The null is written out, not left away, so on a merge it replaces the value stored before:
    // clearing the name in the form clears it in the row.
    w.nullableField("full_name"_L1, unlessEmpty(fullName));
    w.nullableField("primary_vessel"_L1, unlessEmpty(primaryVessel));
    // Sent as given, even when empty, unlike the optional texts around it.
    w.field("role"_L1, role);
    // Not a number compares false, so it is sent as null like zero and negative lengths.
    w.nullableField("vessel_size_ft"_L1, vesselSizeFt > 0 ? std::optional<double>(vesselSizeFt) : std::nullopt);
    w.nullableField("phone"_L1, unlessEmpty(phone));
    w.endObject();
    // Checked before the data is taken, so a payload that could not be written in full is never
    // sent.
    if (w.failed()) {
        qCWarning(syncLog).noquote() << u"UserProfileService: failed to serialize payload: "_s + w.error();
        co_return;
    }
    r.body = w.takeData();

    HttpReply reply;
    // Tells a reply that arrived from the default-made one above, whose fields say nothing about
    // the server.
    bool sent = false;
    try {
        reply = co_await (transport ? *transport : processSession()).send(r);
        sent = true;
    } catch (const TransportError &error) {
        qCWarning(syncLog).noquote() << u"UserProfileService: network error: "_s + error.errorDescription();
    }
    if (!sent)
        co_return;
    if (reply.isHttp && (reply.status < 200 || reply.status > 299)) {
        qCWarning(syncLog).noquote() << u"UserProfileService: upsert failed (%1): %2"_s.arg(reply.status)
                                            .arg(SupabaseClient::utf8Text(reply.body).value_or(u"<no body>"_s));
        co_return;
    }
    qCInfo(syncLog).noquote() << u"UserProfileService: profile saved for user "_s + *userID;
}
