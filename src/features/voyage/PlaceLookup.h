#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// A place a search found.
struct FoundPlace {
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString locality;
    QString administrativeArea;
    QString country;
    // "Nassau, Bahamas": the locality, area and country there are; empty when none is.
    QString addressLine() const;
};

// Place search and reverse look-up for the charts. Answers arrive on the thread of `context`,
// and never once `context` is gone; no reply or an error gives no places and an empty name.
class PlaceLookup {
public:
    virtual ~PlaceLookup() = default;
    // Up to 10 places for the text.
    virtual void search(const QString &query, QObject *context, std::function<void(QList<FoundPlace>)> done) = 0;
    // The name of a point: the place's name, else its locality, else the ocean or inland water.
    virtual void reverse(double latitude, double longitude, QObject *context, std::function<void(QString)> done) = 0;

    // The gazetteer of the settings (ServiceEndpoints), unless replaced (tests).
    static std::shared_ptr<PlaceLookup> standard();
    static void setStandard(std::shared_ptr<PlaceLookup> lookup);
};
