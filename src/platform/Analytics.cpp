/*
 * Reads the analytics settings, then posts each signal as compact JSON without waiting for the
 * reply. A signal goes out only after configure() has supplied both an application id and an
 * endpoint and initialize() has started a run; the order of those two calls does not matter. The
 * outcome arrives later through delivered().
 */
#include "platform/Analytics.h"

#include "platform/StartupSetting.h"
#include "platform/UpdateSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

Analytics::Configuration Analytics::Configuration::fromSettings(
    const QStringList &arguments, const QProcessEnvironment &environment, QStringList *problems)
{
    Configuration configuration;
    // Problems are collected, not fatal: a rejected value leaves its field empty, so isComplete()
    // is false and signal() sends nothing.
    const auto note = [problems](const QString &line) {
        if (problems)
            problems->append(line);
    };
    if (const auto id
        = startupSetting(arguments, u"--analytics-app-id"_s, environment, u"CORVANTA_ANALYTICS_APP_ID"_s)) {
        // Braced or lower-case input is accepted and normalised below. The all-zero UUID counts as
        // null and is reported like malformed text.
        const QUuid uuid = QUuid::fromString(*id);
        if (uuid.isNull())
            note(u"the analytics application id is not a UUID"_s);
        else
            configuration.appID = uuid.toString(QUuid::WithoutBraces).toUpper();
    }
    if (const auto endpoint
        = startupSetting(arguments, u"--analytics-endpoint"_s, environment, u"CORVANTA_ANALYTICS_ENDPOINT"_s)) {
        const QUrl url(*endpoint, QUrl::StrictMode);
        // Same transport rule as updates: HTTPS, or plain HTTP to this machine.
        if (isUpdateURLAllowed(url))
            configuration.endpoint = url;
        else
            note(u"analytics endpoint %1 refused: only https, or http to this machine"_s.arg(*endpoint));
    }
    // This also fires when an id was given but rejected above, so one bad id can add two lines.
    if (!configuration.endpoint.isEmpty() && configuration.appID.isEmpty())
        note(u"an analytics endpoint is set but no application id: nothing is sent"_s);
    return configuration;
}

Analytics &Analytics::shared()
{
    // Parented to the application object, so the first call belongs after QCoreApplication has
    // been constructed.
    static Analytics *instance = new Analytics(QCoreApplication::instance());
    return *instance;
}

Analytics::Analytics(QObject *parent) : QObject(parent)
{
}

Analytics::~Analytics() = default;

void Analytics::configure(Configuration configuration)
{
    m_configuration = std::move(configuration);
}

void Analytics::initialize()
{
    // Calling this again starts another run under a new id; the sent count carries on.
    m_runID = QUuid::createUuid();
    m_initialized = true;
}

bool Analytics::signal(const QString &name, const QVariantMap &parameters, std::optional<double> value)
{
    if (!m_initialized || !m_configuration.isComplete())
        return false;
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setTransferTimeout(15'000);
        // Following one could carry the body to an address that never passed the endpoint check.
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); // a redirect is not followed
    }
    QJsonObject body {
        {u"appID"_s, m_configuration.appID},
        {u"type"_s, name},
        {u"parameters"_s, QJsonObject::fromVariantMap(parameters)},
        {u"appVersion"_s, QCoreApplication::applicationVersion()},
        {u"platform"_s, QSysInfo::productType()},
        {u"runID"_s, m_runID.toString(QUuid::WithoutBraces).toUpper()},
        {u"sentAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
    };
    // A value of 0 is sent; only an absent one leaves the key out.
    if (value)
        body.insert(u"value"_s, *value);
    QNetworkRequest request(m_configuration.endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Counts requests handed to the network, including those that fail later.
    ++m_sent;
    connect(reply, &QNetworkReply::finished, this, [this, reply, name] {
        // The reply is still emitting finished, so it is deleted from the event loop; its error
        // stays readable below.
        reply->deleteLater();
        emit delivered(name, reply->error() == QNetworkReply::NoError);
    });
    return true;
}
