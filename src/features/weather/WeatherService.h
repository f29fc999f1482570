#pragma once

#include "cloud/ServiceEndpoints.h"
#include "features/weather/WeatherData.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include <optional>

class UserDefaults;

// A GET whose body decides the outcome (the status is not read): the body, or the transport's
// error text.
struct FetchResult {
    QByteArray body;
    QString error;
};
QCoro::Task<FetchResult> fetchBody(QNetworkAccessManager &network, QUrl url);

// The current weather of the place the user named ("Miami, FL" until another is chosen), fetched
// now and then every 30 minutes while the weather card has started the refresh. The place is
// stored under the signed-in user's "<user>_weather_location" and travels in the settings row: a
// place typed here asks for a sync; one pulled from the cloud is applied without asking again.
// Taken again with shared() by another user, it starts from that user's place with no reading.
//
// Requests are numbered: only the answer to the latest request is applied, so a slow old answer
// never overwrites a newer one. A failure keeps the last good reading of the same place; a new
// place drops the reading of the old one (and any answer still out for it) at once.
class WeatherService : public QObject {
    Q_OBJECT
public:
    static inline const QString defaultLocation = QStringLiteral("Miami, FL");
    static inline const QString locationKey = QStringLiteral("weather_location");

    WeatherService(UserDefaults &defaults, ServiceEndpoints endpoints, QObject *parent = nullptr);
    // The application's instance, made on first use over `defaults` (a later store of defaults,
    // after a restart of the store, takes the place of the first).
    static WeatherService &shared(UserDefaults &defaults);

    const std::optional<WeatherData> &weather() const { return m_weather; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMsg() const { return m_errorMsg; }
    const QString &location() const { return m_location; }
    // Stores the place and asks for a sync (unless it came from the cloud); does not fetch. Another
    // place than the current one leaves no reading and no error until it is fetched.
    void setLocation(const QString &location);

    QCoro::Task<> fetchWeather();
    // Keeps a running loop while its reading is at most 30 minutes old; else starts a new one.
    void startWeatherAutoRefresh();
    bool isRefreshing() const { return m_refresh.isActive(); }

signals:
    void changed();

private:
    void applyRemoteLocation(const QString &location);
    void loadUsersLocation();

    UserDefaults *m_defaults;
    QString m_user; // the user part whose place this is
    ServiceEndpoints m_endpoints;
    QNetworkAccessManager m_network;
    std::optional<WeatherData> m_weather;
    bool m_isLoading = false;
    std::optional<QString> m_errorMsg;
    QString m_location;
    bool m_isApplyingRemoteLocation = false;
    quint64 m_request = 0;
    QTimer m_refresh;
};

// The high and low waters of today and tomorrow at the chosen tide station, and the station
// search of the picker. The station is stored under the signed-in user's "<user>_tide_station_id"
// and "<user>_tide_station_name"; another user taking the service with shared() gets their own.
// Predictions and searches are numbered; only the latest answer of each is applied.
class TideService : public QObject {
    Q_OBJECT
public:
    static inline const QString stationIDKey = QStringLiteral("tide_station_id");
    static inline const QString stationNameKey = QStringLiteral("tide_station_name");

    TideService(UserDefaults &defaults, ServiceEndpoints endpoints, QObject *parent = nullptr);
    static TideService &shared(UserDefaults &defaults);

    const QList<TideEvent> &tides() const { return m_tides; }
    const QString &stationID() const { return m_stationID; }
    const QString &stationName() const { return m_stationName; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    // The public page that lists the stations, for the picker's footer.
    QString stationsPageURL() const { return m_endpoints.tideStationsPage; }

    QCoro::Task<> fetchTides();
    void selectTideStation(const QString &id, const QString &name);
    // The stations matching `search`; empty on any failure. None when a newer search was started
    // meanwhile: that search's answer is the one to show.
    QCoro::Task<std::optional<QList<TideStation>>> fetchTideStations(QString search);

signals:
    void changed();

private:
    void loadUsersStation();

    UserDefaults *m_defaults;
    QString m_user; // the user part whose station this is
    ServiceEndpoints m_endpoints;
    QNetworkAccessManager m_network;
    QList<TideEvent> m_tides;
    QString m_stationID;
    QString m_stationName;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    quint64 m_request = 0;
    quint64 m_search = 0;
};
