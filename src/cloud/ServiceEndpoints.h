#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the outside services other than the cloud database are. Each is a setting, like
// CloudConfig: a command-line option, else an environment variable, else corvanta-cloud's own
// stand-in under the project URL. URLs are kept without a trailing "/".
//
//   back end:        --backend-url, CORVANTA_BACKEND_URL; default the cloud URL (weather proxy,
//                    invitation e-mails, administrator panel)
//   public weather:  --weather-url, CORVANTA_WEATHER_URL; default <cloud>/stub/owm; its key from the
//                    file named by --weather-key-file, CORVANTA_WEATHER_KEY_FILE (never logged)
//   tides:           --tide-url, CORVANTA_TIDE_URL; default <cloud>/stub/noaa; the station list
//                    --tide-stations-url, and the page that lists it for people --tide-stations-page
//   chart tiles:     --tile-url, CORVANTA_TILE_URL; default <cloud>/stub/tiles
//                    (layers "base/" and "seamark/", each {z}/{x}/{y}.png)
//   imagery tiles:   --imagery-tile-url, CORVANTA_IMAGERY_TILE_URL; default <cloud>/stub/tiles/imagery
//   gazetteer:       --geocoder-url, CORVANTA_GEOCODER_URL; default <cloud>/stub/geocoder
struct ServiceEndpoints {
    QString backendURL; // "<base>/api/weather?q=…"
    QString weatherURL; // the public weather service, asked directly only without a back end
    QString weatherKey; // read from the key file; never logged
    QString tideURL; // "<base>/api/prod/datagetter"
    QString tideStationsURL; // the station list, in full
    QString tideStationsPage; // the station list as people read it, named in the picker
    QString tileBase;
    QString imageryTileBase;
    QString geocoderBase;

    static ServiceEndpoints fromSettings(
        const QStringList &arguments, const QProcessEnvironment &environment, const QString &cloudURL);

    // This process's endpoints, read from its arguments, environment and the current cloud
    // address (read again when that address changes), unless set (by a test).
    static ServiceEndpoints current();
    static void setCurrent(ServiceEndpoints endpoints);
};
