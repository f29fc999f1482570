#pragma once

#include "model/JsonWriter.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// The replies of the authentication service. Every field is optional and its JSON key is its own
// name. Reading: a missing key and JSON null both leave a field absent; a value of the wrong type
// fails the whole record; unknown keys are ignored.

// A JSON value whose content is not kept; reading one accepts anything.
struct AnyCodable {
    void toJSON(JsonWriter &w) const;
    friend bool operator==(const AnyCodable &, const AnyCodable &) = default;
};

struct SBUser {
    std::optional<QString> id;
    std::optional<QString> email;
    std::optional<QString> aud;

    void toJSON(JsonWriter &w) const;
    static Result<SBUser> fromJSON(const QJsonValue &value);
    friend bool operator==(const SBUser &, const SBUser &) = default;
};

struct SBSession {
    std::optional<QString> access_token;
    std::optional<QString> refresh_token;
    std::optional<SBUser> user;

    void toJSON(JsonWriter &w) const;
    static Result<SBSession> fromJSON(const QJsonValue &value);
    friend bool operator==(const SBSession &, const SBSession &) = default;
};

struct AuthResponse {
    std::optional<QString> access_token;
    std::optional<QString> refresh_token;
    std::optional<QString> token_type;
    std::optional<qint64> expires_in;
    std::optional<qint64> expires_at;
    std::optional<SBUser> user;
    std::optional<SBSession> session;
    std::optional<AnyCodable> weak_password;

    void toJSON(JsonWriter &w) const;
    static Result<AuthResponse> fromJSON(const QJsonValue &value);
    friend bool operator==(const AuthResponse &, const AuthResponse &) = default;
};

// The parameters of a remote procedure that takes none: an empty JSON object.
struct RPCEmptyParams {
    void toJSON(JsonWriter &w) const
    {
        w.beginObject();
        w.endObject();
    }
};
