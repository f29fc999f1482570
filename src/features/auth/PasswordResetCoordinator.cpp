#include "features/auth/PasswordResetCoordinator.h"

#include <QHash>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

PasswordResetCoordinator &PasswordResetCoordinator::shared()
{
    static PasswordResetCoordinator *coordinator = new PasswordResetCoordinator;
    return *coordinator;
}

void PasswordResetCoordinator::setShowResetSheet(bool show)
{
    m_showResetSheet = show;
    emit changed();
}

void PasswordResetCoordinator::setRecoveryToken(std::optional<QString> token)
{
    m_recoveryToken = std::move(token);
    emit changed();
}

bool PasswordResetCoordinator::handleURL(const QUrl &url)
{
    if (url.scheme() != u"corvanta"_s)
        return false;
    if (url.host() != u"reset-password"_s && !url.path().contains(u"reset-password"_s))
        return false;
    if (!url.hasFragment())
        return false;
    QHash<QString, QString> parameters;
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    for (const QString &piece : fragment.split(u'&')) {
        const QStringList parts = piece.split(u'=');
        if (parts.size() != 2)
            continue;
        // Percent-decoded; a value that does not decode as UTF-8 is kept as it came.
        const QByteArray raw = parts.at(1).toUtf8();
        const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
        QString value = QString::fromUtf8(decoded);
        if (value.toUtf8() != decoded)
            value = parts.at(1);
        parameters.insert(parts.at(0), value);
    }
    if (parameters.isEmpty())
        return false;
    if (parameters.value(u"type"_s) != u"recovery"_s)
        return false;
    const auto token = parameters.constFind(u"access_token"_s);
    if (token == parameters.constEnd())
        return false;
    m_recoveryToken = *token;
    m_showResetSheet = true;
    emit changed();
    return true;
}
