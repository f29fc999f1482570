#include "BackendApi.h"

#include "CloudDatabase.h"
#include "Crypto.h"
#include "Fixtures.h"
#include "ServerContext.h"
#include "Values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

HttpReply unauthorized()
{
    return HttpReply::json(401, QJsonObject {{"error"_L1, "unauthorized"_L1}});
}
HttpReply forbidden()
{
    return HttpReply::json(403, QJsonObject {{"error"_L1, "forbidden"_L1}});
}
HttpReply badRequest(const QString &text)
{
    return HttpReply::json(400, QJsonObject {{"error"_L1, text}});
}

std::optional<QJsonObject> bodyObject(const HttpRequest &request)
{
    if (request.body.trimmed().isEmpty())
        return QJsonObject {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !Values::isStorableJson(document.object()))
        return std::nullopt;
    return document.object();
}

// One figure of the statistics. A query that fails leaves its text in `failure` (the reply is
// then a 500 with that cause, never a zero that looks like a count).
QVariant figure(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString &failure)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!CloudDatabase::run(query) || !query.next()) {
        if (failure.isEmpty())
            failure = query.lastError().text();
        return {};
    }
    return query.value(0);
}

} // namespace

HttpReply BackendApi::handle(const HttpRequest &request, const QString &endpoint)
{
    if (endpoint == "weather"_L1 && request.method == "GET")
        return weather(request);
    if (endpoint == "version"_L1 && request.method == "GET")
        return version();
    if (endpoint == "send-invite"_L1 && request.method == "POST")
        return sendInvite(request);
    if ((endpoint == "admin-stats"_L1 || endpoint == "admin-user-stats"_L1 || endpoint == "admin"_L1)
        && request.method == "POST") {
        if (auto refusal = checkAdministrator(request))
            return *refusal;
        const auto body = bodyObject(request);
        if (!body)
            return badRequest(u"invalid JSON"_s);
        if (endpoint == "admin-stats"_L1)
            return adminStats();
        if (endpoint == "admin-user-stats"_L1)
            return adminUserStats(*body);
        return adminRelay(*body);
    }
    return HttpReply::json(404, QJsonObject {{"error"_L1, "not found"_L1}});
}

std::optional<HttpReply> BackendApi::checkAdministrator(const HttpRequest &request)
{
    const QByteArray expected = m_context.settings().adminKey.toUtf8();
    if (expected.isEmpty() || !Crypto::constantTimeEqual(request.header("x-corvanta-key"), expected))
        return unauthorized();
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"admin: "_s + auth.reason);
    if (auth.status != ServerContext::AuthStatus::Ok || !m_context.isPlatformAdmin(auth.caller))
        return forbidden();
    return std::nullopt;
}

HttpReply BackendApi::sendInvite(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"send-invite: "_s + auth.reason);
    if (auth.status != ServerContext::AuthStatus::Ok)
        return unauthorized();
    const auto body = bodyObject(request);
    if (!body || !body->value("email"_L1).isString())
        return badRequest(u"email required"_s);
    const QString email = body->value("email"_L1).toString().trimmed();
    const Caller &caller = auth.caller;
    if (!caller.isAccountAdmin())
        return forbidden();
    QSqlQuery pending(m_context.db());
    pending.prepare(u"SELECT 1 FROM account_members WHERE account_id = ? AND user_id IS NULL AND is_active = 1 "
                    "AND lower(trim(invited_email)) = lower(?)"_s);
    pending.addBindValue(caller.accountId);
    pending.addBindValue(email);
    if (!CloudDatabase::run(pending))
        return HttpReply::internalError(u"send-invite: "_s + pending.lastError().text());
    if (!pending.next())
        return forbidden();

    // The mail begins with the inviter's name; a client that sends none is named by its address.
    QString inviter = body->value("name"_L1).toString().trimmed();
    if (inviter.isEmpty())
        inviter = caller.email;
    UserStore &users = m_context.users();
    // A new invitee gets a user with an unusable password, hashed before the write lock is taken.
    bool failed = false;
    const bool known = users.findByEmail(email, &failed).has_value();
    const QByteArray unusable = known || failed ? QByteArray() : Crypto::hashPassword(Crypto::randomToken(32));
    WriteTransaction transaction(m_context.db());
    if (failed || !transaction.active())
        return HttpReply::internalError(u"send-invite: the user could not be read "_s + transaction.error());
    auto user = users.findByEmail(email);
    QString text;
    if (!user) {
        // The invitee chooses a password through the link; no password is ever mailed. Following
        // the link also confirms the address, which taking up the invitation needs.
        user = users.createUser(email, unusable, UserStore::Confirmation::Unconfirmed, QJsonObject {});
        const QString link = user ? m_context.recoveryLink(user->id) : QString();
        if (link.isEmpty())
            return HttpReply::internalError(u"send-invite: the user could not be created"_s);
        text = inviter + u" invited you to their Corvanta team. Choose your password here:\n"_s + link + u'\n';
    } else if (user->confirmedAt.isEmpty()) {
        const QString link = m_context.confirmationLink(user->id);
        if (link.isEmpty())
            return HttpReply::internalError(u"send-invite: the confirmation link could not be stored"_s);
        text = inviter
            + u" invited you to their Corvanta team. Confirm that this address is yours, then sign in with your "
              "existing account to join:\n"_s
            + link + u'\n';
    } else {
        text = inviter + u" invited you to their Corvanta team. Sign in with your existing account to join.\n"_s;
    }
    if (!m_context.writeOutbox(u"invite"_s, user->email, u"You are invited to a Corvanta team"_s, text)
        || !transaction.commit())
        return HttpReply::internalError(u"send-invite: the invitation could not be stored "_s + transaction.error());
    return HttpReply::json(200, QJsonObject {{"ok"_L1, true}});
}

HttpReply BackendApi::adminStats()
{
    QSqlDatabase db = m_context.db();
    QString failure;
    const auto scalar = [&](const QString &sql, const QVariantList &binds = {}) {
        return figure(db, sql, binds, failure).toLongLong();
    };
    const auto realScalar = [&](const QString &sql) { return figure(db, sql, {}, failure).toDouble(); };
    const auto count = [&](const char *table) { return scalar(u"SELECT count(*) FROM "_s + QLatin1StringView(table)); };
    const QDateTime week = QDateTime::currentDateTimeUtc().addDays(-7);
    const QDateTime month = QDateTime::currentDateTimeUtc().addDays(-30);
    const auto since = [&](const char *table, const char *column, const QDateTime &from) {
        // Row stamps are kept to the microsecond, the users' times in whole seconds: each compares
        // as text with its own form only.
        const bool stamp = qstrcmp(column, "updated_at") == 0;
        return scalar(u"SELECT count(*) FROM "_s + QLatin1StringView(table) + u" WHERE "_s + QLatin1StringView(column)
                + u" >= ?"_s,
            {stamp ? Values::formatStamp(from) : Values::formatTimestamp(from)});
    };
    const auto objects = [&](const QString &bucket) {
        return scalar(u"SELECT count(*) FROM storage_objects WHERE bucket = ?"_s, {bucket});
    };
    const QJsonObject platform {{"total_users"_L1, count("auth_users")}, {"vessels"_L1, count("vessels")},
        {"vessel_profiles"_L1, count("vessel_profiles")}, {"crew_members"_L1, count("crew_members")},
        {"guests"_L1, count("guest_profiles")}, {"tasks"_L1, count("maintenance_tasks")},
        {"service_logs"_L1, count("service_logs")}, {"documents"_L1, count("ship_documents")},
        {"contacts"_L1, count("ship_contacts")}, {"equipment"_L1, count("equipment")},
        {"ships_log_entries"_L1, count("ships_log")}, {"bunkering_records"_L1, count("bunkering_records")},
        {"voyage_plans"_L1, count("voyage_plans")}, {"saved_waypoints"_L1, count("saved_waypoints")},
        {"ism_records"_L1, count("ism_records")}, {"ism_definitions"_L1, count("ism_check_definitions")},
        {"calendar_events"_L1, count("calendar_events")}, {"subscriptions"_L1, count("subscription_accounts")}};
    const QJsonObject last7 {{"tasks"_L1, since("maintenance_tasks", "updated_at", week)},
        {"logs"_L1, since("service_logs", "updated_at", week)},
        {"ships_log"_L1, since("ships_log", "updated_at", week)},
        {"bunkering"_L1, since("bunkering_records", "updated_at", week)},
        {"new_users"_L1, since("auth_users", "created_at", week)},
        {"sign_ins"_L1, since("auth_users", "last_sign_in_at", week)}};
    const QJsonObject last30 {{"new_users"_L1, since("auth_users", "created_at", month)},
        {"subscriptions_changed"_L1, since("subscription_accounts", "updated_at", month)}};
    const QJsonObject money {
        {"subscriptions_annual_usd"_L1,
            realScalar(
                u"SELECT coalesce(sum(CASE WHEN lower(billing_cycle) = 'monthly' THEN monthly_cost * 12 "
                "ELSE monthly_cost END), 0) FROM subscription_accounts WHERE currency = 'USD'"_s)},
        {"fuel_spend_lifetime_usd"_L1,
            realScalar(u"SELECT coalesce(sum(total_charge), 0) FROM bunkering_records WHERE currency = 'USD'"_s)},
        {"fuel_gallons_lifetime"_L1,
            realScalar(u"SELECT coalesce(sum(quantity_gallons), 0) FROM bunkering_records"_s)}};
    const QJsonObject storage {{"task_photos"_L1, objects(u"task_photos"_s)},
        {"cert_attachments"_L1, objects(u"cert_attachments"_s)}, {"guest_documents"_L1, objects(u"guest_documents"_s)},
        {"ship_documents"_L1, objects(u"ship_documents"_s)}, {"vessel_photos"_L1, objects(u"vessel_photos"_s)}};
    if (!failure.isEmpty())
        return HttpReply::internalError(u"admin-stats: "_s + failure);
    return HttpReply::json(200,
        QJsonObject {{"generated_at"_L1, Values::nowTimestamp()}, {"platform"_L1, platform},
            {"activity_last_7d"_L1, last7}, {"activity_last_30d"_L1, last30}, {"money"_L1, money},
            {"storage"_L1, storage}});
}

HttpReply BackendApi::adminUserStats(const QJsonObject &body)
{
    const auto userId = Values::canonicalUuid(body.value("user_id"_L1).toString());
    if (!userId)
        return badRequest(u"user_id must be a UUID"_s);
    QSqlDatabase db = m_context.db();
    QSqlQuery member(db);
    member.prepare(u"SELECT account_id FROM account_members WHERE user_id = ? AND is_active = 1 "
                   "ORDER BY created_at, rowid LIMIT 1"_s);
    member.addBindValue(*userId);
    if (!CloudDatabase::run(member))
        return HttpReply::internalError(u"admin-user-stats: "_s + member.lastError().text());
    const QString account = member.next() ? member.value(0).toString() : QString();
    QString failure;
    const auto count = [&](const char *table) {
        if (account.isEmpty())
            return qint64(0);
        return figure(
            db, u"SELECT count(*) FROM "_s + QLatin1StringView(table) + u" WHERE account_id = ?"_s, {account}, failure)
            .toLongLong();
    };
    const QJsonObject figures {{"vessels"_L1, count("vessels")}, {"tasks"_L1, count("maintenance_tasks")},
            {"service_logs"_L1, count("service_logs")}, {"equipment"_L1, count("equipment")},
            {"documents"_L1, count("ship_documents")}, {"ships_log"_L1, count("ships_log")},
            {"voyage_plans"_L1, count("voyage_plans")}, {"bunkering"_L1, count("bunkering_records")},
            {"ism_records"_L1, count("ism_records")}, {"ism_definitions"_L1, count("ism_check_definitions")},
            {"crew"_L1, count("crew_members")}, {"guests"_L1, count("guest_profiles")},
            {"waypoints"_L1, count("saved_waypoints")}, {"calendar_events"_L1, count("calendar_events")},
            {"subscriptions"_L1, count("subscription_accounts")}, {"generated_at"_L1, Values::nowTimestamp()}};
    if (!failure.isEmpty())
        return HttpReply::internalError(u"admin-user-stats: "_s + failure);
    return HttpReply::json(200, figures);
}

HttpReply BackendApi::adminRelay(const QJsonObject &envelope)
{
    const QString method = envelope.value("method"_L1).toString();
    const QString target = envelope.value("path"_L1).toString();
    const QJsonObject body = envelope.value("body"_L1).toObject();
    const qsizetype question = target.indexOf(u'?');
    const QString path = question < 0 ? target : target.left(question);
    const QUrlQuery query(question < 0 ? QString() : target.mid(question + 1));
    UserStore &users = m_context.users();

    if (method == "GET"_L1 && path == "users"_L1) {
        for (const auto &item : query.queryItems())
            if (item.first != "page"_L1 && item.first != "per_page"_L1)
                return badRequest(u"not allowed"_s);
        bool ok = true;
        const qint64 perPage
            = query.hasQueryItem(u"per_page"_s) ? query.queryItemValue(u"per_page"_s).toLongLong(&ok) : 50;
        bool pageOk = true;
        const qint64 page = query.hasQueryItem(u"page"_s) ? query.queryItemValue(u"page"_s).toLongLong(&pageOk) : 1;
        if (!ok || !pageOk || perPage < 1 || perPage > 1000 || page < 1)
            return badRequest(u"bad paging"_s);
        QSqlQuery list(m_context.db());
        list.prepare(u"SELECT id FROM auth_users ORDER BY created_at, rowid LIMIT ? OFFSET ?"_s);
        list.addBindValue(perPage);
        list.addBindValue((page - 1) * perPage);
        QJsonArray array;
        if (!CloudDatabase::run(list))
            return HttpReply::internalError(u"admin: "_s + list.lastError().text());
        while (list.next())
            if (const auto user = users.findById(list.value(0).toString()))
                array.append(users.userJson(*user));
        return HttpReply::json(200, QJsonObject {{"users"_L1, array}, {"aud"_L1, "authenticated"_L1}});
    }
    if (method == "POST"_L1 && path == "users"_L1 && question < 0) {
        const QString email = body.value("email"_L1).toString().trimmed();
        const QString password = body.value("password"_L1).toString();
        if (email.isEmpty() || !email.contains(u'@') || password.size() < 6)
            return badRequest(u"email and a password of at least 6 characters are required"_s);
        QJsonObject metadata;
        const QJsonObject given = body.value("user_metadata"_L1).toObject();
        for (const char *key : {"display_name", "expires_at"})
            if (given.value(QLatin1StringView(key)).isString())
                metadata.insert(QLatin1StringView(key), given.value(QLatin1StringView(key)));
        bool failed = false;
        const auto user = users.createUser(email, Crypto::hashPassword(password),
            body.value("email_confirm"_L1).toBool() ? UserStore::Confirmation::Confirmed
                                                    : UserStore::Confirmation::Unconfirmed,
            metadata, &failed);
        if (failed)
            return HttpReply::internalError(u"admin: the user could not be created"_s);
        if (!user)
            return HttpReply::json(422,
                QJsonObject {{"error_code"_L1, "email_exists"_L1},
                    {"message"_L1, "A user with this email address has already been registered"_L1}});
        return HttpReply::json(200, users.userJson(*user));
    }
    thread_local const QRegularExpression userPath(u"^users/([0-9a-fA-F-]{36})$"_s);
    const auto match = userPath.match(path);
    const auto id = match.hasMatch() && question < 0 ? Values::canonicalUuid(match.captured(1)) : std::nullopt;
    if (!id)
        return badRequest(u"not allowed"_s);
    const auto user = users.findById(*id);
    if (!user)
        return HttpReply::json(
            404, QJsonObject {{"error_code"_L1, "user_missing"_L1}, {"message"_L1, "User not found"_L1}});
    if (method == "PUT"_L1) {
        QString bannedUntil;
        bool ban = false;
        if (body.contains("ban_duration"_L1)) {
            const QString duration = body.value("ban_duration"_L1).toString();
            if (duration != "none"_L1) {
                thread_local const QRegularExpression hours(u"^(\\d{1,7})h$"_s);
                const auto h = hours.match(duration);
                if (!h.hasMatch())
                    return badRequest(u"bad ban_duration"_s);
                bannedUntil = Values::formatTimestamp(
                    QDateTime::currentDateTimeUtc().addSecs(h.captured(1).toLongLong() * 3600));
                ban = true;
            }
        }
        QByteArray hash;
        if (body.contains("password"_L1)) {
            const QString password = body.value("password"_L1).toString();
            if (password.size() < 6)
                return HttpReply::json(422,
                    QJsonObject {{"error_code"_L1, "weak_password"_L1},
                        {"message"_L1, "Password should be at least 6 characters."_L1}});
            hash = Crypto::hashPassword(password);
        }
        WriteTransaction transaction(m_context.db());
        bool stored = transaction.active();
        if (stored && body.contains("ban_duration"_L1))
            stored = users.setBannedUntil(*id, bannedUntil) && (!ban || users.revokeUserSessions(*id));
        if (stored && body.contains("password"_L1))
            stored = users.setPasswordHash(*id, hash);
        if (stored && body.value("user_metadata"_L1).isObject()) {
            QJsonObject metadata = user->metadata;
            const QJsonObject changes = body.value("user_metadata"_L1).toObject();
            if (changes.contains("display_name"_L1))
                metadata.insert("display_name"_L1, changes.value("display_name"_L1).toString());
            if (changes.contains("expires_at"_L1)) {
                if (changes.value("expires_at"_L1).isString() && !changes.value("expires_at"_L1).toString().isEmpty())
                    metadata.insert("expires_at"_L1, changes.value("expires_at"_L1));
                else
                    metadata.remove("expires_at"_L1);
            }
            stored = users.setMetadata(*id, metadata);
        }
        const auto changed = stored ? users.findById(*id) : std::nullopt;
        if (!changed || !transaction.commit())
            return HttpReply::internalError(u"admin: the user could not be updated "_s + transaction.error());
        return HttpReply::json(200, users.userJson(*changed));
    }
    if (method == "DELETE"_L1) {
        WriteTransaction transaction(m_context.db());
        QSqlQuery deactivate(m_context.db());
        deactivate.prepare(u"UPDATE account_members SET is_active = 0 WHERE user_id = ?"_s);
        deactivate.addBindValue(*id);
        if (!transaction.active() || !CloudDatabase::run(deactivate) || !users.deleteUser(*id) || !transaction.commit())
            return HttpReply::internalError(u"admin: the user could not be deleted "_s + transaction.error());
        return HttpReply::json(200, QJsonObject {});
    }
    return badRequest(u"not allowed"_s);
}

HttpReply BackendApi::weather(const HttpRequest &request)
{
    if (!m_context.publicLimiter().allow(u"weather:"_s + request.clientGroup,
            m_context.settings().publicLimitPerAddress, QDateTime::currentSecsSinceEpoch()))
        return HttpReply::raw(429, "text/plain; charset=utf-8", "Too many requests");
    const auto sample = Fixtures::weather(request.queryValue(u"q"_s).value_or(QString()));
    if (!sample)
        return HttpReply::json(404, QJsonObject {{"cod"_L1, "404"_L1}, {"message"_L1, "city not found"_L1}});
    return HttpReply::json(200, *sample);
}

HttpReply BackendApi::version()
{
    return HttpReply::json(200,
        QJsonObject {{"version"_L1, QStringLiteral(CORVANTA_CLOUD_VERSION)}, {"buildNumber"_L1, "1"_L1},
            {"releaseDate"_L1, "2025-01-01"_L1}, {"releaseNotes"_L1, "Local development server."_L1},
            {"downloadURL"_L1, "https://example.invalid/corvanta"_L1}, {"mandatory"_L1, false}});
}
