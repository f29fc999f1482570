/*
 * Chooses the texts shown for a logged check and converts the record to and from JSON. Title and
 * category prefer the text copied into the record, then the legacy check type, then a fixed word.
 * Reading is lenient: only a value that is not an object fails, and other fields fall back one by
 * one.
 */
#include "model/ISMRecord.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

QString ISMRecord::displayTitle() const
{
    if (!checkTitle.isEmpty())
        return checkTitle;
    // Has to come before the type is dereferenced below.
    if (!checkType)
        return u"ISM Check"_s;
    // A customTitle counts only for the custom type: with customCheck and "Anchor test" the title
    // is "Anchor test", while with fireDrill it stays "Fire Drill". An empty one leaves "Custom
    // Check".
    if (*checkType == ISMCheckTypeLegacy::customCheck && !customTitle.isEmpty())
        return customTitle;
    return displayName(*checkType);
}

QString ISMRecord::displayCategory() const
{
    if (!checkCategory.isEmpty())
        return checkCategory;
    // A record with neither copied category nor type lands in "Other", the same category the table
    // gives customCheck.
    return checkType ? category(*checkType) : u"Other"_s;
}

QString ISMRecord::displayIcon() const
{
    if (!checkIcon.isEmpty())
        return checkIcon;
    return checkType ? icon(*checkType) : QString::fromLatin1(defaultIcon);
}

void ISMRecord::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.optionalField("checkDefinitionID"_L1, checkDefinitionID);
    w.field("checkTitle"_L1, checkTitle);
    w.field("checkCategory"_L1, checkCategory);
    w.field("checkIcon"_L1, checkIcon);
    w.field("completedDate"_L1, completedDate);
    w.field("completedBy"_L1, completedBy);
    w.field("crewPresent"_L1, crewPresent);
    w.field("location"_L1, location);
    w.field("notes"_L1, notes);
    w.field("passed"_L1, passed);
    w.field("correctiveAction"_L1, correctiveAction);
    w.optionalField("nextDueDate"_L1, nextDueDate);
    w.optionalField("checkType"_L1, checkType);
    w.field("customTitle"_L1, customTitle);
    w.endObject();
}

Result<ISMRecord> ISMRecord::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    ISMRecord m;
    m.id = r.uuidOrNew("id"_L1);
    m.vesselID = r.uuidOrNew("vesselID"_L1);
    m.checkDefinitionID = r.optionalUuid("checkDefinitionID"_L1);
    m.checkTitle = r.text("checkTitle"_L1);
    m.checkCategory = r.text("checkCategory"_L1);
    m.checkIcon = r.text("checkIcon"_L1, QString::fromLatin1(defaultIcon));
    m.completedDate = r.date("completedDate"_L1, Clock::now());
    m.completedBy = r.text("completedBy"_L1);
    m.crewPresent = r.text("crewPresent"_L1);
    m.location = r.text("location"_L1);
    m.notes = r.text("notes"_L1);
    // Missing: the default (passed). Present but unreadable, null included: not passed.
    const QJsonValue passedValue = r.find("passed"_L1);
    // Asks for the raw value because absent and null must differ here: no key gives true, while a
    // null gives false.
    m.passed = passedValue.isUndefined() ? true : JsonRead::boolean(passedValue).value_or(false);
    m.correctiveAction = r.text("correctiveAction"_L1);
    m.nextDueDate = r.optionalDate("nextDueDate"_L1);
    // Left empty when there is no type; displayTitle then shows "ISM Check" unless a title was
    // copied.
    m.checkType = r.optionalEnumeration<ISMCheckTypeLegacy>("checkType"_L1);
    m.customTitle = r.text("customTitle"_L1);
    return m;
}
