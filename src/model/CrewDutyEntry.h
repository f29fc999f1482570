#pragma once

#include "model/CrewDutyRole.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// One person on a ship's log entry's duty roster, with the role and watch kept on that passage.
//
// Read strictly: every key is required and "role" must be a duty role's exact raw text. Inside a
// log entry a roster line that cannot be read is dropped on its own; the rest are kept.
//
// Every member has an initialiser, so a designated initialiser may give only the fields it sets.
struct CrewDutyEntry {
    QUuid id = QUuid::createUuid();
    QString name {};
    CrewDutyRole role = CrewDutyRole::deckhand;
    QString watch {}; // the watch or shift; empty when none

    void toJSON(JsonWriter &writer) const;
    static Result<CrewDutyEntry> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const CrewDutyEntry &, const CrewDutyEntry &) = default;
};

// Hashes the role by its raw text, like the stored form.
size_t qHash(const CrewDutyEntry &entry, size_t seed = 0);
