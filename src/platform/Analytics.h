#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <memory>
#include <optional>

// The usage-analytics client: named signals with a few parameters, sent as one small JSON POST
// each to a collection endpoint.
//
// It sends nothing unless an endpoint and an application identifier are configured (both are
// settings: --analytics-endpoint / CORVANTA_ANALYTICS_ENDPOINT, --analytics-app-id /
// CORVANTA_ANALYTICS_APP_ID), and then only over HTTPS (plain HTTP to a loopback address alone).
// A signal carries the application identifier, the signal's name, its parameters and value, the
// application version and a random identifier of this run; never a user, an account or a record.
// Failed sends are dropped.
class Analytics : public QObject {
    Q_OBJECT
public:
    struct Configuration {
        // 36 upper-case hexadecimal characters with hyphens, as the signal carries it.
        QString appID;
        QUrl endpoint;

        bool isComplete() const { return !appID.isEmpty() && !endpoint.isEmpty(); }
        static Configuration fromSettings(const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            QStringList *problems = nullptr);
    };

    static Analytics &shared();
    explicit Analytics(QObject *parent = nullptr);
    ~Analytics() override;

    void configure(Configuration configuration);
    // Starts a run: a new run identifier; signals before this are dropped.
    void initialize();
    bool isInitialized() const { return m_initialized; }
    // Sends one signal when configured and initialised; returns whether a request went out.
    bool signal(const QString &name, const QVariantMap &parameters = {}, std::optional<double> value = std::nullopt);

    // Requests sent so far by this client (for tests and diagnostics).
    int sentCount() const { return m_sent; }

signals:
    void delivered(const QString &name, bool ok);

private:
    Configuration m_configuration;
    QUuid m_runID;
    bool m_initialized = false;
    int m_sent = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
