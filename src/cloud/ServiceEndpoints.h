#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the outside services other than the cloud database are: map tiles, satellite imagery and
// the place gazetteer. Like CloudConfig, each is a setting: a command-line option, else an
// environment variable, else corvanta-cloud's own stand-in under the project URL.
//
//   chart tiles:     --tile-url URL, CORVANTA_TILE_URL; default <cloud>/stub/tiles
//                    (layers "base/" and "seamark/", each {z}/{x}/{y}.png)
//   imagery tiles:   --imagery-tile-url URL, CORVANTA_IMAGERY_TILE_URL; default <cloud>/stub/tiles/imagery
//   gazetteer:       --geocoder-url URL, CORVANTA_GEOCODER_URL; default <cloud>/stub/geocoder
//
// URLs are kept without a trailing "/".
struct ServiceEndpoints {
    QString tileBase;
    QString imageryTileBase;
    QString geocoderBase;

    static ServiceEndpoints fromSettings(const QStringList &arguments, const QString &cloudURL,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // This process's endpoints: read once from its arguments, environment and CloudConfig, unless
    // set (by a test).
    static const ServiceEndpoints &current();
    static void setCurrent(ServiceEndpoints endpoints);
};
