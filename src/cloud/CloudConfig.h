#pragma once

#include <optional>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where the cloud database is and the key it expects from anonymous callers. Both are settings,
// never constants in code: a command-line option, else an environment variable, else the local
// corvanta-cloud.
//
//   project URL:     --cloud-url URL, CORVANTA_CLOUD_URL; default http://127.0.0.1:54321
//   anonymous key:   --anon-key-file FILE, CORVANTA_ANON_KEY (the key itself),
//                    CORVANTA_ANON_KEY_FILE; default the anon.key that corvanta-cloud writes into
//                    its data folder (CORVANTA_CLOUD_DATA, else <generic data folder>/corvanta-cloud)
//
// The project URL is kept without a trailing "/", so every endpoint is the URL text followed by its
// path.
struct CloudConfig {
    QString projectURL;
    QString anonKey;

    QString authBase() const { return projectURL + QStringLiteral("/auth/v1"); }
    QString restBase() const { return projectURL + QStringLiteral("/rest/v1"); }
    QString storageBase() const { return projectURL + QStringLiteral("/storage/v1"); }

    static inline const QString defaultProjectURL = QStringLiteral("http://127.0.0.1:54321");

    // Reads the settings; `problems` gets one line per setting that could not be read (a key file
    // that is missing, say), and the value stays empty then.
    static CloudConfig fromSettings(const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QStringList *problems = nullptr);
    static QString defaultAnonKeyFile(const QProcessEnvironment &environment);

    // The configuration of this process: set once at start-up (or by a test); until then the
    // settings read from the process's own arguments and environment.
    static const CloudConfig &current();
    static void setCurrent(CloudConfig config);
};

// The value of a command-line option given as "--name value" or "--name=value"; the last one
// given wins. None when the option is absent.
std::optional<QString> commandLineOption(const QStringList &arguments, const QString &name);
