/*
 * Turns the two start-up settings into a feed address and a decoded public key, each checked on
 * its own. A rejected value leaves its field empty and adds a line to the problem list instead of
 * stopping, so one call can report several problems. isUpdateURLAllowed() is the address rule
 * shared by the parsing and the completeness check.
 */
#include "platform/UpdateSettings.h"

#include "platform/StartupSetting.h"

#include <QHostAddress>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

bool isUpdateURLAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    if (scheme != u"http"_s)
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost"_s)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool UpdateSettings::isComplete() const
{
    // The fields are public and can be set without fromSettings(), so both are checked again.
    return isUpdateURLAllowed(feedURL) && publicKey.size() == crypto_sign_PUBLICKEYBYTES;
}

UpdateSettings UpdateSettings::fromSettings(
    const QStringList &arguments, const QProcessEnvironment &environment, QStringList *problems)
{
    UpdateSettings settings;
    const auto note = [problems](const QString &line) {
        if (problems)
            problems->append(line);
    };
    const std::optional<QString> feed
        = startupSetting(arguments, u"--update-feed"_s, environment, u"CORVANTA_UPDATE_FEED"_s);
    const std::optional<QString> key
        = startupSetting(arguments, u"--update-public-key"_s, environment, u"CORVANTA_UPDATE_PUBLIC_KEY"_s);
    if (feed) {
        const QUrl url(*feed, QUrl::StrictMode);
        if (isUpdateURLAllowed(url))
            settings.feedURL = url;
        else
            note(u"update feed %1 refused: only https, or http to this machine"_s.arg(*feed));
    }
    if (key) {
        // Aborting on errors rejects a key with stray characters, which the lenient default would
        // skip over.
        const auto decoded = QByteArray::fromBase64Encoding(key->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == crypto_sign_PUBLICKEYBYTES)
            settings.publicKey = decoded.decoded;
        else
            note(u"the update public key is not a base64 Ed25519 key of 32 bytes"_s);
    }
    if (!settings.feedURL.isEmpty() && settings.publicKey.isEmpty())
        note(u"an update feed is set but no usable public key: update checking is off"_s);
    return settings;
}
