#include "features/weather/WeatherService.h"

#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWeather, "corvanta.weather")

QCoro::Task<FetchResult> fetchBody(QNetworkAccessManager &network, QUrl url)
{
    QNetworkRequest request(url);
    QPointer<QNetworkReply> reply = network.get(request);
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply)
        co_return FetchResult {{}, u"The request was abandoned."_s};
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError
        && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return FetchResult {{}, reply->errorString()};
    co_return FetchResult {reply->readAll(), QString()};
}

WeatherService::WeatherService(UserDefaults &defaults, ServiceEndpoints endpoints, QObject *parent)
    : QObject(parent), m_defaults(&defaults), m_endpoints(std::move(endpoints))
{
    loadUsersLocation();
    NotificationCenter::shared().observe(
        NotificationName::corvantaWeatherLocationChanged, this, [this](const Notification &note) {
            const QVariant value = note.userInfo.value(u"location"_s);
            if (value.typeId() == QMetaType::QString)
                applyRemoteLocation(value.toString());
        });
    m_refresh.setInterval(30 * 60 * 1000);
    connect(&m_refresh, &QTimer::timeout, this, [this] { fetchWeather(); });
}

WeatherService &WeatherService::shared(UserDefaults &defaults)
{
    static WeatherService *instance = new WeatherService(defaults, ServiceEndpoints::current());
    if (instance->m_defaults != &defaults || instance->m_user != UserKeyPrefix::userPart(defaults)) {
        instance->m_defaults = &defaults;
        instance->loadUsersLocation();
    }
    return *instance;
}

void WeatherService::loadUsersLocation()
{
    m_user = UserKeyPrefix::userPart(*m_defaults);
    const auto stored = m_defaults->string(UserKeyPrefix::key(*m_defaults, locationKey));
    m_location = stored.value_or(defaultLocation);
    // The last user's reading is not this user's weather; a request still out is dropped.
    m_weather.reset();
    m_errorMsg.reset();
    m_isLoading = false;
    ++m_request;
    m_refresh.stop();
    qCInfo(lcWeather).noquote() << "Weather location loaded:" << m_location
                                << (stored ? u"(saved)"_s : u"(none saved, using the default)"_s);
}

void WeatherService::setLocation(const QString &location)
{
    if (location != m_location) {
        // The reading, the error and any answer on its way are the old place's.
        m_weather.reset();
        m_errorMsg.reset();
        m_isLoading = false;
        ++m_request;
    }
    m_location = location;
    m_defaults->setString(UserKeyPrefix::key(*m_defaults, locationKey), location);
    qCInfo(lcWeather).noquote() << "Weather location saved:" << location;
    if (!m_isApplyingRemoteLocation)
        NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    emit changed();
}

void WeatherService::applyRemoteLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_isApplyingRemoteLocation = true;
    setLocation(location);
    m_isApplyingRemoteLocation = false;
    // A card showing the weather shows the new place's, not an empty card until the next round.
    if (m_refresh.isActive())
        fetchWeather();
}

QCoro::Task<> WeatherService::fetchWeather()
{
    if (WeatherParsing::trimmedHorizontal(m_location).isEmpty())
        co_return;
    QPointer<WeatherService> guard(this);
    const quint64 request = ++m_request;
    m_isLoading = true;
    m_errorMsg.reset();
    emit changed();
    const QString location = m_location;
    const QUrl url = WeatherParsing::weatherURL(location, m_endpoints.backendURL, m_endpoints.weatherURL, m_endpoints.weatherKey);
    if (!url.isValid()) {
        m_errorMsg = u"Invalid location"_s;
        m_isLoading = false;
        emit changed();
        co_return;
    }
    qCDebug(lcWeather).noquote() << "Weather request" << WeatherParsing::redactedURL(url);
    const FetchResult result = co_await fetchBody(m_network, url);
    if (!guard || request != m_request)
        co_return; // a newer request owns the state now
    m_isLoading = false;
    if (!result.error.isEmpty()) {
        m_errorMsg = result.error;
    } else {
        auto parsed = WeatherParsing::parseWeather(result.body, location, Clock::now());
        if (parsed.weather)
            m_weather = std::move(parsed.weather);
        else
            m_errorMsg = parsed.error;
    }
    emit changed();
}

void WeatherService::startWeatherAutoRefresh()
{
    if (m_refresh.isActive() && m_weather && m_weather->fetchedAt.secsTo(Clock::now()) / 60 <= 30)
        return;
    m_refresh.start();
    fetchWeather();
}

TideService::TideService(UserDefaults &defaults, ServiceEndpoints endpoints, QObject *parent)
    : QObject(parent), m_defaults(&defaults), m_endpoints(std::move(endpoints))
{
    loadUsersStation();
}

void TideService::loadUsersStation()
{
    m_user = UserKeyPrefix::userPart(*m_defaults);
    m_stationID = m_defaults->string(UserKeyPrefix::key(*m_defaults, stationIDKey)).value_or(QString());
    m_stationName = m_defaults->string(UserKeyPrefix::key(*m_defaults, stationNameKey)).value_or(QString());
    m_tides.clear();
    m_error.reset();
    m_isLoading = false;
    ++m_request;
}

TideService &TideService::shared(UserDefaults &defaults)
{
    static TideService *instance = [&defaults] {
        auto *service = new TideService(defaults, ServiceEndpoints::current());
        if (!service->stationID().isEmpty())
            service->fetchTides();
        return service;
    }();
    if (instance->m_defaults != &defaults || instance->m_user != UserKeyPrefix::userPart(defaults)) {
        instance->m_defaults = &defaults;
        instance->loadUsersStation();
        if (!instance->stationID().isEmpty())
            instance->fetchTides();
    }
    return *instance;
}

QCoro::Task<> TideService::fetchTides()
{
    if (m_stationID.isEmpty())
        co_return;
    QPointer<TideService> guard(this);
    const quint64 request = ++m_request;
    m_isLoading = true;
    m_error.reset();
    emit changed();
    const QUrl url = WeatherParsing::tideURL(m_endpoints.tideURL, m_stationID, Clock::now(), Clock::timeZone());
    if (!url.isValid()) {
        m_isLoading = false;
        emit changed();
        co_return;
    }
    const FetchResult result = co_await fetchBody(m_network, url);
    if (!guard || request != m_request)
        co_return;
    m_isLoading = false;
    if (!result.error.isEmpty()) {
        m_error = result.error;
    } else {
        auto parsed = WeatherParsing::parseTides(result.body, Clock::now());
        if (parsed.tides)
            m_tides = std::move(*parsed.tides);
        else
            m_error = parsed.error;
    }
    emit changed();
}

void TideService::selectTideStation(const QString &id, const QString &name)
{
    m_stationID = id;
    m_stationName = name;
    m_defaults->setString(UserKeyPrefix::key(*m_defaults, stationIDKey), id);
    m_defaults->setString(UserKeyPrefix::key(*m_defaults, stationNameKey), name);
    qCInfo(lcWeather).noquote() << "Tide station saved:" << name << "(" << id << ")";
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    emit changed();
    fetchTides();
}

QCoro::Task<std::optional<QList<TideStation>>> TideService::fetchTideStations(QString search)
{
    QPointer<TideService> guard(this);
    const quint64 request = ++m_search;
    const QUrl url(m_endpoints.tideStationsURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        co_return QList<TideStation> {};
    const FetchResult result = co_await fetchBody(m_network, url);
    if (!guard || request != m_search)
        co_return std::nullopt;
    if (!result.error.isEmpty())
        co_return QList<TideStation> {};
    co_return WeatherParsing::parseStations(result.body, search);
}
