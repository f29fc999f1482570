#pragma once

#include "cloud/CloudConfig.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// The addresses of the services beside the cloud: the back end (weather proxy, invitations), the
// public weather service and the tide service. Each comes from its CORVANTA_* variable, else from
// the cloud's address, where corvanta-cloud serves stand-ins for the public services.
struct ServiceEndpoints {
    QString backendURL; // "<base>/api/weather?q=…"
    QString weatherURL; // the public weather service, asked directly only without a back end
    QString weatherKey; // read from the key file; never logged
    QString tideURL; // "<base>/api/prod/datagetter"
    QString tideStationsURL; // the station list, in full

    static ServiceEndpoints fromEnvironment(
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QString &cloudURL = CloudConfig::current().projectURL)
    {
        auto value = [&](const char *name, const QString &fallback) {
            const QString text = environment.value(QString::fromLatin1(name)).trimmed();
            return text.isEmpty() ? fallback : text;
        };
        ServiceEndpoints endpoints;
        endpoints.backendURL = value("CORVANTA_BACKEND_URL", cloudURL);
        endpoints.weatherURL = value("CORVANTA_WEATHER_URL", cloudURL + QStringLiteral("/stub/owm"));
        endpoints.tideURL = value("CORVANTA_TIDE_URL", cloudURL + QStringLiteral("/stub/noaa"));
        endpoints.tideStationsURL = value("CORVANTA_TIDE_STATIONS_URL",
            endpoints.tideURL + QStringLiteral("/mdapi/prod/webapi/stations.json?type=tidepredictions&units=english"));
        const QString keyFile = environment.value(QStringLiteral("CORVANTA_WEATHER_KEY_FILE"));
        if (!keyFile.isEmpty()) {
            QFile file(keyFile);
            if (file.open(QIODevice::ReadOnly))
                endpoints.weatherKey = QString::fromUtf8(file.readAll()).trimmed();
        }
        return endpoints;
    }
};
