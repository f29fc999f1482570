#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Reads the payload of a JSON Web Token without checking its signature: the client only needs the
// user id ("sub") and the expiry ("exp") of its own access token. Nothing here ever fails outward:
// an unreadable token has no payload.
namespace JwtPayload {

// The middle of three dot-separated base64url pieces, parsed as a JSON object.
std::optional<QJsonObject> read(const QString &token);

} // namespace JwtPayload

// The payload's "sub" when it is a JSON string.
std::optional<QString> userIDFromToken(const QString &token);
