#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

// Where updates are offered and the key their releases must be signed with. Both are settings:
//
//   feed:        --update-feed URL, CORVANTA_UPDATE_FEED
//   public key:  --update-public-key BASE64, CORVANTA_UPDATE_PUBLIC_KEY (a 32-byte Ed25519 key)
//
// Without both (or with a feed that isUpdateURLAllowed refuses) update checking is off: nothing is
// requested and nothing is offered.
struct UpdateSettings {
    QUrl feedURL;
    QByteArray publicKey;

    bool isComplete() const;

    // `problems` gets one line per setting that was given but cannot be used.
    static UpdateSettings fromSettings(const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QStringList *problems = nullptr);
};

// Update traffic goes over HTTPS only; plain HTTP is allowed to a loopback address alone (a feed
// served on this machine, for tests and local staging).
bool isUpdateURLAllowed(const QUrl &url);
