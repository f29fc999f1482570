#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>

class JsonWriter;

// One released version of the application as an update source describes it: what to show the user
// and where the release can be fetched. A plain value; `downloadURL` stays text until it is used.
//
// Its JSON form is read strictly: all six keys are required, extra keys are ignored (an update
// feed adds its signature beside them).
struct AppVersion {
    QString version;
    QString buildNumber;
    QString releaseDate;
    QString releaseNotes;
    QString downloadURL;
    bool mandatory = false;

    void toJSON(JsonWriter &writer) const;
    static Result<AppVersion> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const AppVersion &, const AppVersion &) = default;
};
