#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// What a trip journal note is about. The raw text is stored and shown.
enum class TripLogCategory { observation, weather, navigation, engine, communication, safety, other };

struct TripLogCategoryRow {
    TripLogCategory value;
    const char *raw;
};

template <>
struct RawEnumTable<TripLogCategory> {
    static constexpr std::array rows {
        TripLogCategoryRow {TripLogCategory::observation, "Observation"},
        TripLogCategoryRow {TripLogCategory::weather, "Weather Update"},
        TripLogCategoryRow {TripLogCategory::navigation, "Navigation"},
        TripLogCategoryRow {TripLogCategory::engine, "Engine"},
        TripLogCategoryRow {TripLogCategory::communication, "Communication"},
        TripLogCategoryRow {TripLogCategory::safety, "Safety"},
        TripLogCategoryRow {TripLogCategory::other, "Other"},
    };
};

// One timestamped note of a ship's log entry's trip journal.
//
// Read strictly: every key is required and "category" must be an exact raw text ("Weather" is not
// "Weather Update"). Inside a log entry a note that cannot be read is dropped on its own; the
// rest of the journal is kept.
//
// Every member has an initialiser, so a designated initialiser may give only the fields it sets.
struct TripLogEntry {
    QUuid id = QUuid::createUuid();
    QDateTime timestamp = Clock::now();
    TripLogCategory category = TripLogCategory::observation;
    QString author {};
    QString text {};

    void toJSON(JsonWriter &writer) const;
    static Result<TripLogEntry> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const TripLogEntry &, const TripLogEntry &) = default;
};

// Hashes the category by its raw text, like the stored form.
size_t qHash(const TripLogEntry &entry, size_t seed = 0);
