#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// One safety-management check of the ISM check library: what to do and how often.
//
// A plain value; the library (store layer) owns the list, seeds it and stores it. Read strictly:
// every key is required, so a damaged stored list is recognised as damaged instead of being read
// with invented intervals or flags.
struct ISMCheckDefinition {
    QUuid id = QUuid::createUuid();
    QString title;
    QString category;
    QString icon;
    int intervalDays = 0; // 0: on demand, never scheduled
    bool isEnabled = true;
    bool isBuiltIn = false; // decides whether deleting hides (built-in) or removes the check
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<ISMCheckDefinition> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const ISMCheckDefinition &, const ISMCheckDefinition &) = default;
};

size_t qHash(const ISMCheckDefinition &definition, size_t seed = 0);
