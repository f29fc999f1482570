#include "Jwt.h"

#include "Crypto.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

QByteArray Jwt::sign(const QJsonObject &payload) const
{
    const QJsonObject header {{"alg"_L1, "HS256"_L1}, {"typ"_L1, "JWT"_L1}};
    const QByteArray signingInput = Crypto::base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
        + Crypto::base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return signingInput + '.' + Crypto::base64Url(Crypto::hmacSha256(m_secret, signingInput));
}

Jwt::Verified Jwt::verify(const QByteArray &token, qint64 nowSeconds) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
        return {};
    const auto headerBytes = Crypto::fromBase64Url(parts[0]);
    const auto payloadBytes = Crypto::fromBase64Url(parts[1]);
    const auto mac = Crypto::fromBase64Url(parts[2]);
    if (!headerBytes || !payloadBytes || !mac)
        return {};
    const QJsonDocument header = QJsonDocument::fromJson(*headerBytes);
    if (!header.isObject() || header.object().value("alg"_L1).toString() != "HS256"_L1)
        return {};
    if (!Crypto::hmacSha256Verify(m_secret, parts[0] + '.' + parts[1], *mac))
        return {std::nullopt, Failure::BadSignature};
    const QJsonDocument payload = QJsonDocument::fromJson(*payloadBytes);
    if (!payload.isObject())
        return {};
    const QJsonValue exp = payload.object().value("exp"_L1);
    if (!exp.isDouble())
        return {};
    if (static_cast<qint64>(exp.toDouble()) <= nowSeconds)
        return {std::nullopt, Failure::Expired};
    return {payload.object(), Failure::Malformed};
}
