#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The row of the cloud table "crew_board_posts", field for column.
//
// Its JSON form is the cloud form: write it with a JsonWriter on JsonCoding::cloud() (snake_case
// columns, whole-second ISO-8601 dates); fromJSON reads that form by default and accepts
// fractional seconds and numeric offsets. Enumeration texts and ids are kept as the server sent
// them; CrewBoardPost::fromRow decides what they mean.
struct SBCrewBoardPostRow {
    QString id;
    QString userId;
    QString accountId;
    QString authorName;
    QString type;
    QString department;
    QString priority;
    QString title;
    QString body;
    bool isPinned = false;
    std::optional<QDateTime> expiresAt;
    bool requiresAcknowledgment = false;
    // JSON text of an array of texts; absent when the post has none.
    std::optional<QString> photoPathsJson;
    std::optional<QString> documentPathsJson;
    QDateTime createdAt = Clock::now();
    QDateTime updatedAt = Clock::now();

    // Leaves out expiresAt and the two path columns when absent.
    void toJSON(JsonWriter &writer) const;
    // Strict: every column but the three optional ones must be present, not null and of its type.
    static Result<SBCrewBoardPostRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBCrewBoardPostRow &, const SBCrewBoardPostRow &) = default;
};
