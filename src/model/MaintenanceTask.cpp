/*
 * Converts a maintenance task to and from its JSON form. Both ways of reading, from a parsed JSON
 * value and from the text of a cached row, share readMaintenanceTask(), so they use the same keys
 * and fallbacks. The keys there must match those in toJSON(), or a stored field is lost on the
 * next load.
 */
#include "model/MaintenanceTask.h"

#include "model/BlankRecord.h"
#include "model/CachedRowReading.h"
#include "model/JsonReader.h"
#include "model/JsonRowReader.h"
#include "model/JsonWriter.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

void MaintenanceTask::toJSON(JsonWriter &w) const
{
    // The order of these calls is the order in the text, so moving one changes the bytes of every
    // record. Absent optional fields leave no key at all.
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("title"_L1, title);
    w.field("notes"_L1, notes);
    w.field("category"_L1, category);
    w.field("triggerType"_L1, triggerType);
    w.field("hourSource"_L1, hourSource);
    w.optionalField("dueDate"_L1, dueDate);
    w.optionalField("recurringDays"_L1, recurringDays);
    w.optionalField("dueAtEngineHours"_L1, dueAtEngineHours);
    w.optionalField("recurringEngineHours"_L1, recurringEngineHours);
    w.field("priority"_L1, priority);
    w.field("kind"_L1, kind);
    w.optionalField("snoozedUntil"_L1, snoozedUntil);
    w.field("isCompleted"_L1, isCompleted);
    w.arrayField("photoData"_L1, photoData);
    w.arrayField("photoPaths"_L1, photoPaths);
    w.endObject();
}

namespace {
// One reading for both readers: LenientReader over a parsed object, JsonRowLenientReader over a row's text.
template <typename Reader>
MaintenanceTask readMaintenanceTask(const Reader &r)
{
    MaintenanceTask t = blankRecord<MaintenanceTask>();
    t.id = r.uuidOrNew("id"_L1);
    // A task whose vessel cannot be read belongs to no existing vessel rather than to a guessed one.
    t.vesselID = r.uuidOrNew("vesselID"_L1);
    t.title = r.text("title"_L1);
    t.notes = r.text("notes"_L1);
    // The fallbacks given to the enumerations are the same as the member defaults in the struct.
    t.category = r.enumeration("category"_L1, TaskCategory::other);
    t.triggerType = r.enumeration("triggerType"_L1, TriggerType::date);
    t.hourSource = r.enumeration("hourSource"_L1, HourSource::engine);
    t.dueDate = r.optionalDate("dueDate"_L1);
    // The number is read wider than int and checked before the cast: 3000000000 leaves
    // recurringDays unset instead of turning into some other interval.
    if (const auto days = r.optionalInteger("recurringDays"_L1);
        days && *days >= std::numeric_limits<int>::min() && *days <= std::numeric_limits<int>::max())
        t.recurringDays = int(*days);
    t.dueAtEngineHours = r.optionalNumber("dueAtEngineHours"_L1);
    t.recurringEngineHours = r.optionalNumber("recurringEngineHours"_L1);
    t.priority = r.enumeration("priority"_L1, TaskPriority::medium);
    t.kind = r.enumeration("kind"_L1, TaskKind::plannedMaintenance);
    t.snoozedUntil = r.optionalDate("snoozedUntil"_L1);
    t.isCompleted = r.boolean("isCompleted"_L1, false);
    // An unreadable photo is dropped on its own; the others stay with the task.
    t.photoData = r.bytesList("photoData"_L1);
    t.photoPaths = r.textList("photoPaths"_L1);
    return t;
}
} // namespace

Result<MaintenanceTask> MaintenanceTask::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    // The only error given here; damage inside an object is left to the lenient reader.
    if (!value.isObject())
        return notAnObjectError();
    return readMaintenanceTask(LenientReader(value.toObject(), coding));
}

std::optional<MaintenanceTask> readCachedRow(
    QByteArrayView json, JsonRowTexts &texts, std::type_identity<MaintenanceTask>)
{
    JsonRow row;
    if (!row.parse(json))
        return std::nullopt;
    const JsonRowLenientReader r(row, &texts);
    MaintenanceTask t = readMaintenanceTask(r);
    // Asked only after all fields have been read, because the reader can decline at any of them;
    // the task built so far is then dropped. The caller gets the same empty result as for a row
    // that does not parse.
    if (r.declined())
        return std::nullopt;
    return t;
}
