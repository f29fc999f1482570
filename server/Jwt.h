#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// HS256 JSON Web Tokens signed with the server's secret. Only HS256 is accepted on verification
// ("none" and every other algorithm are refused), and the expiry is always checked.
class Jwt {
public:
    explicit Jwt(QByteArray secret) : m_secret(std::move(secret)) { }

    QByteArray sign(const QJsonObject &payload) const;

    enum class Failure { Malformed, BadSignature, Expired };
    struct Verified {
        std::optional<QJsonObject> payload;
        Failure failure = Failure::Malformed;
    };
    Verified verify(const QByteArray &token, qint64 nowSeconds) const;

private:
    QByteArray m_secret;
};
