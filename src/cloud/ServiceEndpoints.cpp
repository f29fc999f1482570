#include "cloud/ServiceEndpoints.h"

#include "cloud/CloudConfig.h"

#include <QCoreApplication>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> optionValue(const QStringList &arguments, const QString &name)
{
    std::optional<QString> found;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == name && i + 1 < arguments.size())
            found = arguments.at(++i);
        else if (arg.startsWith(name + u'='))
            found = arg.mid(name.size() + 1);
    }
    return found;
}

QString setting(const QStringList &arguments, const QProcessEnvironment &environment, const QString &option,
    const QString &variable, const QString &fallback)
{
    QString url = optionValue(arguments, option).value_or(environment.value(variable));
    if (url.isEmpty())
        url = fallback;
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

std::optional<ServiceEndpoints> &currentSlot()
{
    static std::optional<ServiceEndpoints> slot;
    return slot;
}

} // namespace

ServiceEndpoints ServiceEndpoints::fromSettings(
    const QStringList &arguments, const QString &cloudURL, const QProcessEnvironment &environment)
{
    ServiceEndpoints endpoints;
    endpoints.tileBase
        = setting(arguments, environment, u"--tile-url"_s, u"CORVANTA_TILE_URL"_s, cloudURL + u"/stub/tiles"_s);
    endpoints.imageryTileBase = setting(arguments, environment, u"--imagery-tile-url"_s, u"CORVANTA_IMAGERY_TILE_URL"_s,
        cloudURL + u"/stub/tiles/imagery"_s);
    endpoints.geocoderBase = setting(
        arguments, environment, u"--geocoder-url"_s, u"CORVANTA_GEOCODER_URL"_s, cloudURL + u"/stub/geocoder"_s);
    return endpoints;
}

const ServiceEndpoints &ServiceEndpoints::current()
{
    auto &slot = currentSlot();
    if (!slot) {
        const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        slot = fromSettings(arguments, CloudConfig::current().projectURL);
    }
    return *slot;
}

void ServiceEndpoints::setCurrent(ServiceEndpoints endpoints)
{
    currentSlot() = std::move(endpoints);
}
