#pragma once

#include "model/Clock.h"
#include "model/ISMCheckTypeLegacy.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One logged completion of a safety-management check (drill, inspection, audit, briefing) on a
// vessel. Title, category and symbol are copied from the check definition when the check is
// logged; older records carry only a legacy check type, and the display functions fall back to it.
//
// Read leniently: a key that cannot be read takes its default and the rest of the record is kept.
// The one exception to "take the default" is a "passed" that is present but not a Boolean: it reads
// as not passed, because a check whose outcome cannot be read must never show as passed.
//
// Identified by id; deliberately no equality of its own (code that must notice an edit compares the
// JSON forms).
struct ISMRecord {
    static constexpr const char *defaultIcon = "checkmark.seal.fill";

    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    std::optional<QUuid> checkDefinitionID;
    QString checkTitle;
    QString checkCategory;
    QString checkIcon = QString::fromLatin1(defaultIcon);
    QDateTime completedDate = Clock::now();
    QString completedBy;
    QString crewPresent;
    QString location;
    QString notes;
    bool passed = true;
    QString correctiveAction;
    std::optional<QDateTime> nextDueDate;
    std::optional<ISMCheckTypeLegacy> checkType;
    QString customTitle;

    // Texts count as present with one character or more; nothing is trimmed.
    QString displayTitle() const;
    QString displayCategory() const;
    QString displayIcon() const;

    void toJSON(JsonWriter &writer) const;
    static Result<ISMRecord> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
};
