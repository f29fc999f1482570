/*
 * Resolves the addresses of the outside services and keeps one set for the whole process.
 * fromSettings() works them out from the arguments and environment it is given; current() calls it
 * on first use and keeps the result in a slot guarded by a mutex. The slot is filled again when
 * the cloud address differs from the one it was read over, unless setCurrent() has filled it.
 */
#include "cloud/ServiceEndpoints.h"

#include "cloud/CloudConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// An option that is present but blank counts as absent, so the variable is tried next, then the
// fallback. The fallback is returned as it is, without trimming.
QString setting(const QStringList &arguments, const QProcessEnvironment &environment, const QString &option,
    const QString &variable, const QString &fallback)
{
    QString url = commandLineOption(arguments, option).value_or(QString()).trimmed();
    if (url.isEmpty())
        url = environment.value(variable).trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url.isEmpty() ? fallback : url;
}

struct Current {
    std::optional<ServiceEndpoints> endpoints;
    QString cloudURL; // the address they were read over
    bool setByTest = false;
};

Current &current()
{
    static Current value;
    return value;
}

QMutex &currentLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

ServiceEndpoints ServiceEndpoints::fromSettings(
    const QStringList &arguments, const QProcessEnvironment &environment, const QString &cloudURL)
{
    auto value = [&](const QString &option, const QString &variable, const QString &fallback) {
        return setting(arguments, environment, option, variable, fallback);
    };
    ServiceEndpoints endpoints;
    endpoints.backendURL = value(u"--backend-url"_s, u"CORVANTA_BACKEND_URL"_s, cloudURL);
    endpoints.weatherURL = value(u"--weather-url"_s, u"CORVANTA_WEATHER_URL"_s, cloudURL + u"/stub/owm"_s);
    endpoints.tideURL = value(u"--tide-url"_s, u"CORVANTA_TIDE_URL"_s, cloudURL + u"/stub/noaa"_s);
    // Built on the tideURL resolved just above, so moving the tide service moves the station list
    // with it; the page below defaults to the list in the same way. These three must stay in this
    // order.
    endpoints.tideStationsURL = value(u"--tide-stations-url"_s, u"CORVANTA_TIDE_STATIONS_URL"_s,
        endpoints.tideURL + u"/mdapi/prod/webapi/stations.json?type=tidepredictions&units=english"_s);
    endpoints.tideStationsPage
        = value(u"--tide-stations-page"_s, u"CORVANTA_TIDE_STATIONS_PAGE"_s, endpoints.tideStationsURL);
    endpoints.tileBase = value(u"--tile-url"_s, u"CORVANTA_TILE_URL"_s, cloudURL + u"/stub/tiles"_s);
    endpoints.imageryTileBase
        = value(u"--imagery-tile-url"_s, u"CORVANTA_IMAGERY_TILE_URL"_s, cloudURL + u"/stub/tiles/imagery"_s);
    endpoints.geocoderBase = value(u"--geocoder-url"_s, u"CORVANTA_GEOCODER_URL"_s, cloudURL + u"/stub/geocoder"_s);

    QString keyFile = commandLineOption(arguments, u"--weather-key-file"_s).value_or(QString());
    if (keyFile.isEmpty())
        keyFile = environment.value(u"CORVANTA_WEATHER_KEY_FILE"_s);
    // A file that cannot be opened is no error: the key stays unset. Trimming drops the line break
    // that usually ends a text file.
    if (!keyFile.isEmpty()) {
        QFile file(keyFile);
        if (file.open(QIODevice::ReadOnly))
            endpoints.weatherKey = QString::fromUtf8(file.readAll()).trimmed();
    }
    return endpoints;
}

ServiceEndpoints ServiceEndpoints::current()
{
    // Held until the return value has been copied out, so another thread cannot replace the
    // endpoints during the copy.
    const QMutexLocker locker(&currentLock());
    Current &slot = ::current();
    const QString cloudURL = CloudConfig::current().projectURL;
    // A set put in by setCurrent() survives a change of cloud address; one read from the settings
    // does not.
    if (!slot.endpoints || (!slot.setByTest && slot.cloudURL != cloudURL)) {
        const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        slot.endpoints = fromSettings(arguments, QProcessEnvironment::systemEnvironment(), cloudURL);
        slot.cloudURL = cloudURL;
    }
    return *slot.endpoints;
}

void ServiceEndpoints::setCurrent(ServiceEndpoints endpoints)
{
    const QMutexLocker locker(&currentLock());
    Current &slot = ::current();
    slot.endpoints = std::move(endpoints);
    slot.setByTest = true;
}
