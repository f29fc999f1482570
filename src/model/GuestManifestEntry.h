#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// One guest aboard for a ship's log entry (the passenger manifest).
//
// Read strictly: every key is required. Inside a log entry a guest that cannot be read is dropped
// on its own; the other guests of the list are kept.
//
// Every member has an initialiser, so a designated initialiser may give only the fields it sets.
struct GuestManifestEntry {
    QUuid id = QUuid::createUuid();
    QString name {};
    QString note {}; // a short remark on the guest

    void toJSON(JsonWriter &writer) const;
    static Result<GuestManifestEntry> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestManifestEntry &, const GuestManifestEntry &) = default;
};

size_t qHash(const GuestManifestEntry &entry, size_t seed = 0);
