#pragma once

#include "cloud/AuthResponse.h"
#include "cloud/CloudConfig.h"
#include "cloud/CloudDecodingError.h"
#include "cloud/HttpTransport.h"
#include "cloud/SBError.h"
#include "cloud/SessionStore.h"

#include "model/JsonCoding.h"
#include "model/JsonWriter.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class RefreshFlight;

// The one gateway to the cloud database (a Supabase project or corvanta-cloud): the session,
// sign-up, sign-in and sign-out, token refresh, the header set of every request, the reply check,
// table rows over REST, remote procedures and file storage.
//
// Asynchronous operations are coroutines on the calling thread's event loop (the GUI thread); they
// throw SBError for refused replies, TransportError when no reply came and CloudDecodingError for
// bodies that do not read. The session lives in the SessionStore and is read afresh for every
// request. Never logs a token or a password.
class SupabaseClient : public QObject {
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    static inline const QString sessionExpiredNotification = QStringLiteral("sessionExpired");
    static constexpr int tokenExpiryMarginSeconds = 300;
    static constexpr std::chrono::seconds autoRefreshInterval {2700};
    static constexpr std::chrono::seconds requestTimeout {60};
    static constexpr int attempts = 3;

    // `store` null: the shared session store.
    SupabaseClient(CloudConfig config, std::shared_ptr<HttpTransport> transport, SessionStore *store = nullptr);
    ~SupabaseClient() override;

    // The application's client, made on first use from the current configuration with the network
    // transport (makeSession); a test may replace it.
    static SupabaseClient &shared();
    static void setShared(std::unique_ptr<SupabaseClient> client);
    // The client's HTTP session: 60 s without data per request, 120 s per exchange, no kept-alive
    // connections.
    static std::shared_ptr<HttpTransport> makeSession();

    const CloudConfig &config() const { return m_config; }
    SessionStore &sessionStore() const;
    HttpTransport &session() const { return *m_transport; }
    // How the retry waits; tests record the waits instead of sleeping.
    void setSleeper(Sleeper sleeper) { m_sleep = std::move(sleeper); }

    // --- core
    // Sends the request, repeating it after a time-out or a lost connection with waits of 1, 2, …
    // seconds, at most `maxAttempts` times in all. Any HTTP reply is a success here.
    QCoro::Task<HttpReply> dataWithRetry(HttpRequest request, int maxAttempts);
    // "apikey", "Content-Type", "Accept", "Authorization".
    QList<Header> authHeaders();
    // Throws SBError::serverError for a status of 400 or more. A refusal that names the user's own
    // foreign key (the user is gone on the server) also ends the stored session.
    void checkResponse(const HttpReply &reply);
    bool isAuthenticated();
    // True from 300 s before the token's "exp", and when there is no readable token.
    bool isTokenExpired();

    // --- authentication
    QCoro::Task<AuthResponse> signIn(QString email, QString password);
    QCoro::Task<AuthResponse> signUp(QString email, QString password);
    QCoro::Task<AuthResponse> authRequest(QString path, QList<std::pair<QString, QString>> body);
    // One refresh at a time: a call made while one is in flight waits for it and shares its outcome.
    QCoro::Task<> refreshSession();
    void startAutoRefresh();
    QTimer *refreshTimer() const { return m_refreshTimer.get(); }
    QCoro::Task<> signOut();
    QCoro::Task<> sendPasswordReset(QString email);
    QCoro::Task<> updatePassword(QString recoveryToken, QString newPassword);
    QCoro::Task<> changePassword(QString newPassword);

    // --- table rows and remote procedures
    // Rows are anything with toJSON(JsonWriter &) and static fromJSON(const QJsonValue &, JsonCoding).
    template <typename Row>
    QCoro::Task<> upsert(Row row, QString table, bool retryOnUnauthorized = true)
    {
        co_await upsertJSON(encodeCloud(row), std::move(table), retryOnUnauthorized);
    }
    QCoro::Task<> upsertJSON(QByteArray body, QString table, bool retryOnUnauthorized = true);
    // What an upsert asks back of each row written.
    enum class UpsertAnswer {
        wholeRows, // the rows as the server now holds them
        stamps, // only "id" and the server's "updated_at": the rest is what was sent
    };
    // Upserts the rows of `body` (one object or an array) and returns the rows as the server now
    // holds them (as `answer` asks). With `columns`, only those columns are written (the rest of a
    // stored row keeps its values, and a named column missing from an object is null); every object
    // names the same set.
    QCoro::Task<QJsonValue> upsertRows(QByteArray body, QString table, QStringList columns = {},
        bool retryOnUnauthorized = true, UpsertAnswer answer = UpsertAnswer::wholeRows);

    template <typename Row>
    QCoro::Task<QList<Row>> select(QString table, std::optional<QString> query = std::nullopt)
    {
        const QJsonValue value = co_await selectJSON(std::move(table), std::move(query));
        co_return decodeRows<Row>(value);
    }
    // The reply as JSON (an array when the server keeps to the protocol).
    QCoro::Task<QJsonValue> selectJSON(QString table, std::optional<QString> query = std::nullopt);
    // The reply's body as it came, checked but not parsed (for a caller that parses it elsewhere).
    // `pieces`, when given, is handed the body as it arrives (HttpRequest::bodyPieces).
    QCoro::Task<QByteArray> selectBody(QString table, std::optional<QString> query = std::nullopt,
        std::function<void(const QByteArray &)> pieces = {});

    template <typename Row, typename Params>
    QCoro::Task<QList<Row>> rpc(QString name, Params params)
    {
        const QJsonValue value = co_await rpcJSON(std::move(name), encodeCloud(params));
        co_return decodeRows<Row>(value);
    }
    // For procedures whose reply may be JSON null (none).
    template <typename Row, typename Params>
    QCoro::Task<std::optional<QList<Row>>> rpcOptional(QString name, Params params)
    {
        const QJsonValue value = co_await rpcJSON(std::move(name), encodeCloud(params));
        if (value.isNull())
            co_return std::nullopt;
        co_return decodeRows<Row>(value);
    }
    QCoro::Task<QJsonValue> rpcJSON(QString name, QByteArray params);

    QCoro::Task<> deleteRow(QString table, QUuid id);

    // --- file storage
    QCoro::Task<> uploadFile(QString bucket, QString path, QByteArray data, QString contentType);
    QCoro::Task<QByteArray> downloadFile(QString bucket, QString path);
    // Throws like the others when the server refuses; an object already gone is no error.
    QCoro::Task<> removeFile(QString bucket, QString path);

    // --- helpers shared with the storage client and the profile upsert
    // The body as UTF-8 text, or nothing when it is not valid UTF-8.
    static std::optional<QString> utf8Text(const QByteArray &body);
    // Any JSON value, bare values and null included; throws CloudDecodingError.
    static QJsonValue parseJSON(const QByteArray &body);
    // A URL text that names a scheme and a host; nothing otherwise.
    static std::optional<QUrl> makeURL(const QString &text);
    // The body of `text` with the values of "access_token" and "refresh_token" masked.
    static QString maskTokens(QString text);

    template <typename Value>
    static QByteArray encodeCloud(const Value &value)
    {
        std::optional<QByteArray> body = encodeJSON(value, JsonCoding::cloud());
        if (!body)
            throw CloudDecodingError(QStringLiteral("The value cannot be written as JSON."));
        return *body;
    }
    template <typename Row>
    static QList<Row> decodeRows(const QJsonValue &value)
    {
        if (!value.isArray())
            throw CloudDecodingError(QStringLiteral("Expected an array of rows."));
        const QJsonArray array = value.toArray();
        QList<Row> rows;
        rows.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            auto row = Row::fromJSON(array.at(i), JsonCoding::cloud());
            if (!row)
                throw CloudDecodingError(QStringLiteral("[%1] %2").arg(i).arg(row.error().message()));
            rows.append(std::move(row).value());
        }
        return rows;
    }

private:
    HttpRequest request(const QByteArray &method, const QUrl &url) const;
    QUrl requireURL(const QString &text) const;
    QCoro::Task<> performRefresh();
    QCoro::Task<> refreshDiscardingOutcome();
    QCoro::Task<> sendPasswordChange(QString bearer, QString newPassword);
    void endSession(const QStringList &keys);
    static void postSessionExpired();

    CloudConfig m_config;
    std::shared_ptr<HttpTransport> m_transport;
    SessionStore *m_store;
    Sleeper m_sleep;
    std::unique_ptr<QTimer> m_refreshTimer;
    std::shared_ptr<RefreshFlight> m_refreshFlight;
};
