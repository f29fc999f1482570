/*
 * Builds the compact JSON body of a successful password sign-in, with an access token made by
 * tokenFor for the given user, so a fake transport can play the server.
 */
#include "AuthTestSupport.h"

#include "CloudTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray signInReply(const QString &userID, const QString &email)
{
    return QJsonDocument(
        QJsonObject {{QStringLiteral("access_token"), tokenFor(userID)},
            {QStringLiteral("token_type"), QStringLiteral("bearer")}, {QStringLiteral("expires_in"), 3600},
            {QStringLiteral("refresh_token"), QStringLiteral("rt")},
            {QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), userID}, {QStringLiteral("email"), email}}}})
        .toJson(QJsonDocument::Compact);
}
