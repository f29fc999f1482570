/*
 * Takes a token apart far enough to read its claims: split, convert base64url to base64, decode,
 * parse. Any step that fails ends in nullopt, and userIDFromToken() passes that on.
 */
#include "cloud/JwtPayload.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace JwtPayload {

std::optional<QJsonObject> read(const QString &token)
{
    const QStringList pieces = token.split(u'.');
    if (pieces.size() != 3)
        return std::nullopt;
    QString piece = pieces.at(1);
    // The decoder is used with its standard alphabet, which has + and / where base64url has - and
    // _.
    piece.replace(u'-', u'+').replace(u'_', u'/');
    // No valid encoding leaves one character over.
    if (piece.size() % 4 == 1)
        return std::nullopt;
    // Done before toLatin1(), which cannot represent every character.
    for (const QChar c : piece) {
        const bool inAlphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'+' || c == u'/' || c == u'=';
        if (!inAlphabet)
            return std::nullopt;
    }
    // Ten characters get two "=" to make twelve; a piece already padded stays as it is.
    while (piece.size() % 4 != 0)
        piece.append(u'=');
    const auto decoded = QByteArray::fromBase64Encoding(piece.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace JwtPayload

std::optional<QString> userIDFromToken(const QString &token)
{
    const auto payload = JwtPayload::read(token);
    if (!payload)
        return std::nullopt;
    const QJsonValue sub = payload->value(QLatin1StringView("sub"));
    // A numeric "sub" gives no user id.
    if (!sub.isString())
        return std::nullopt;
    return sub.toString();
}
