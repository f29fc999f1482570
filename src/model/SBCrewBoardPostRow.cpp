/*
 * Carries a crew board post between its cloud row and JSON without interpreting it. The keys are
 * spelled in camelCase here on both sides; the coding given to the writer or reader settles how
 * they appear in the JSON. A failure on any column gives an error in place of the row.
 */
#include "model/SBCrewBoardPostRow.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void SBCrewBoardPostRow::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("userId"_L1, userId);
    w.field("accountId"_L1, accountId);
    w.field("authorName"_L1, authorName);
    w.field("type"_L1, type);
    w.field("department"_L1, department);
    w.field("priority"_L1, priority);
    w.field("title"_L1, title);
    w.field("body"_L1, body);
    w.field("isPinned"_L1, isPinned);
    w.optionalField("expiresAt"_L1, expiresAt);
    w.field("requiresAcknowledgment"_L1, requiresAcknowledgment);
    w.optionalField("photoPathsJson"_L1, photoPathsJson);
    w.optionalField("documentPathsJson"_L1, documentPathsJson);
    w.field("createdAt"_L1, createdAt);
    w.field("updatedAt"_L1, updatedAt);
    w.endObject();
}

Result<SBCrewBoardPostRow> SBCrewBoardPostRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    SBCrewBoardPostRow row;
    row.id = r.text("id"_L1);
    row.userId = r.text("userId"_L1);
    row.accountId = r.text("accountId"_L1);
    row.authorName = r.text("authorName"_L1);
    // Type, department and priority are read as plain texts, so a value this program does not know
    // still gives a row.
    row.type = r.text("type"_L1);
    row.department = r.text("department"_L1);
    row.priority = r.text("priority"_L1);
    row.title = r.text("title"_L1);
    row.body = r.text("body"_L1);
    row.isPinned = r.boolean("isPinned"_L1);
    row.expiresAt = r.optionalDate("expiresAt"_L1);
    row.requiresAcknowledgment = r.boolean("requiresAcknowledgment"_L1);
    // The path lists stay as JSON text; their content is not parsed here, so malformed text in
    // them does not fail the row.
    row.photoPathsJson = r.optionalText("photoPathsJson"_L1);
    row.documentPathsJson = r.optionalText("documentPathsJson"_L1);
    row.createdAt = r.date("createdAt"_L1);
    row.updatedAt = r.date("updatedAt"_L1);
    // The only check, made after the last column: it also covers a value the reader refused at the
    // start.
    if (r.failed())
        return r.error();
    return row;
}
