#include "model/CrewBoardPost.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// The paths of a JSON text column. Text that is not a JSON array gives no paths; an element that
// is not a text is dropped and the others are kept, so one bad entry does not hide every file.
QList<QString> pathsFromColumn(const std::optional<QString> &json)
{
    QList<QString> paths;
    if (!json)
        return paths;
    const QJsonDocument doc = QJsonDocument::fromJson(json->toUtf8());
    if (!doc.isArray())
        return paths;
    for (const QJsonValue &element : doc.array())
        if (element.isString())
            paths.append(element.toString());
    return paths;
}

std::optional<QString> pathsToColumn(const QList<QString> &paths)
{
    if (paths.isEmpty())
        return std::nullopt;
    JsonWriter w;
    w.beginArray();
    for (const QString &path : paths)
        w.value(path);
    w.endArray();
    if (w.failed())
        return std::nullopt;
    return QString::fromUtf8(w.data());
}

} // namespace

CrewBoardPost CrewBoardPost::fromRow(const SBCrewBoardPostRow &row)
{
    CrewBoardPost p;
    p.id = JsonValues::parseUuid(row.id).value_or(p.id);
    p.userID = row.userId;
    p.authorName = row.authorName;
    p.type = fromRawValue<PostType>(row.type).value_or(PostType::announcement);
    p.department = fromRawValue<Department>(row.department).value_or(Department::all);
    p.priority = fromRawValue<PostPriority>(row.priority).value_or(PostPriority::normal);
    p.title = row.title;
    p.body = row.body;
    p.isPinned = row.isPinned;
    p.expiresAt = row.expiresAt;
    p.requiresAcknowledgment = row.requiresAcknowledgment;
    p.photoPaths = pathsFromColumn(row.photoPathsJson);
    p.documentPaths = pathsFromColumn(row.documentPathsJson);
    p.createdAt = row.createdAt;
    p.updatedAt = row.updatedAt;
    return p;
}

SBCrewBoardPostRow CrewBoardPost::toRow(const QString &accountId) const
{
    SBCrewBoardPostRow row;
    row.id = JsonValues::uuidText(id);
    row.userId = userID;
    row.accountId = accountId;
    row.authorName = authorName;
    row.type = rawValue(type);
    row.department = rawValue(department);
    row.priority = rawValue(priority);
    row.title = title;
    row.body = body;
    row.isPinned = isPinned;
    row.expiresAt = expiresAt;
    row.requiresAcknowledgment = requiresAcknowledgment;
    row.photoPathsJson = pathsToColumn(photoPaths);
    row.documentPathsJson = pathsToColumn(documentPaths);
    row.createdAt = createdAt;
    row.updatedAt = updatedAt;
    return row;
}

void CrewBoardPost::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("userID"_L1, userID);
    w.field("authorName"_L1, authorName);
    w.field("type"_L1, type);
    w.field("department"_L1, department);
    w.field("priority"_L1, priority);
    w.field("title"_L1, title);
    w.field("body"_L1, body);
    w.field("isPinned"_L1, isPinned);
    w.optionalField("expiresAt"_L1, expiresAt);
    w.field("requiresAcknowledgment"_L1, requiresAcknowledgment);
    w.arrayField("photoPaths"_L1, photoPaths);
    w.arrayField("documentPaths"_L1, documentPaths);
    w.field("createdAt"_L1, createdAt);
    w.field("updatedAt"_L1, updatedAt);
    w.arrayField("acknowledgments"_L1, acknowledgments);
    w.endObject();
}

Result<CrewBoardPost> CrewBoardPost::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    CrewBoardPost p;
    p.id = r.uuid("id"_L1);
    p.userID = r.text("userID"_L1);
    p.authorName = r.text("authorName"_L1);
    p.type = r.enumeration<PostType>("type"_L1);
    p.department = r.enumeration<Department>("department"_L1);
    p.priority = r.enumeration<PostPriority>("priority"_L1);
    p.title = r.text("title"_L1);
    p.body = r.text("body"_L1);
    p.isPinned = r.boolean("isPinned"_L1);
    p.expiresAt = r.optionalDate("expiresAt"_L1);
    p.requiresAcknowledgment = r.boolean("requiresAcknowledgment"_L1);
    p.photoPaths = r.textList("photoPaths"_L1);
    p.documentPaths = r.textList("documentPaths"_L1);
    p.createdAt = r.date("createdAt"_L1);
    p.updatedAt = r.date("updatedAt"_L1);
    p.acknowledgments = r.textList("acknowledgments"_L1);
    if (r.failed())
        return r.error();
    return p;
}

std::optional<QDateTime> expiryDate(CrewBoardPost::ExpireOption option)
{
    const qint64 lifetime = enumRow(option).lifetimeSeconds;
    if (option == CrewBoardPost::ExpireOption::never || lifetime <= 0)
        return std::nullopt;
    // Elapsed seconds on the UTC timeline: a daylight-saving change does not move the result.
    return QDateTime::fromMSecsSinceEpoch(Clock::now().toMSecsSinceEpoch() + lifetime * 1000, Qt::UTC);
}
