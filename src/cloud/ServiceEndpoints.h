#pragma once

#include "cloud/CloudConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QProcessEnvironment>
#include <QString>

// The addresses of the services beside the cloud: the back end (weather proxy, invitations), the
// public weather service and the tide service. Each comes from its option (--backend-url,
// --weather-url, --weather-key-file, --tide-url, --tide-stations-url), else its CORVANTA_*
// variable, else from the cloud's address, where corvanta-cloud serves stand-ins for the public
// services. The weather key is read from its file and never logged.
struct ServiceEndpoints {
    QString backendURL; // "<base>/api/weather?q=…"
    QString weatherURL; // the public weather service, asked directly only without a back end
    QString weatherKey; // read from the key file; never logged
    QString tideURL; // "<base>/api/prod/datagetter"
    QString tideStationsURL; // the station list, in full
    QString tideStationsPage; // the station list as people read it, named in the picker

    // This run's settings: its arguments and environment over the current cloud address.
    static ServiceEndpoints current()
    {
        return fromSettings(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList(),
            QProcessEnvironment::systemEnvironment(), CloudConfig::current().projectURL);
    }

    static ServiceEndpoints fromSettings(
        const QStringList &arguments, const QProcessEnvironment &environment, const QString &cloudURL)
    {
        auto option = [&arguments](const char *name) {
            QString found;
            const QString flag = QString::fromLatin1(name);
            for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
                if (arguments.at(i) == flag)
                    found = arguments.at(i + 1);
            }
            return found.trimmed();
        };
        auto value = [&](const char *flag, const char *name, const QString &fallback) {
            QString text = option(flag);
            if (text.isEmpty())
                text = environment.value(QString::fromLatin1(name)).trimmed();
            while (text.endsWith(QLatin1Char('/')))
                text.chop(1);
            return text.isEmpty() ? fallback : text;
        };
        ServiceEndpoints endpoints;
        endpoints.backendURL = value("--backend-url", "CORVANTA_BACKEND_URL", cloudURL);
        endpoints.weatherURL = value("--weather-url", "CORVANTA_WEATHER_URL", cloudURL + QStringLiteral("/stub/owm"));
        endpoints.tideURL = value("--tide-url", "CORVANTA_TIDE_URL", cloudURL + QStringLiteral("/stub/noaa"));
        endpoints.tideStationsURL = value("--tide-stations-url", "CORVANTA_TIDE_STATIONS_URL",
            endpoints.tideURL + QStringLiteral("/mdapi/prod/webapi/stations.json?type=tidepredictions&units=english"));
        endpoints.tideStationsPage
            = value("--tide-stations-page", "CORVANTA_TIDE_STATIONS_PAGE", endpoints.tideStationsURL);
        QString keyFile = option("--weather-key-file");
        if (keyFile.isEmpty())
            keyFile = environment.value(QStringLiteral("CORVANTA_WEATHER_KEY_FILE"));
        if (!keyFile.isEmpty()) {
            QFile file(keyFile);
            if (file.open(QIODevice::ReadOnly))
                endpoints.weatherKey = QString::fromUtf8(file.readAll()).trimmed();
        }
        return endpoints;
    }
};
