/*
 * Turns an equipment item into a CSV line and converts it to and from JSON. Reading is lenient
 * throughout: once the value is an object, damaged fields get fallbacks and the item is kept. The
 * CSV carries nine descriptive columns, while the JSON also holds ids, purchase and warranty data
 * and document links.
 */
#include "model/EquipmentItem.h"

#include "model/Formatting.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// The column order must match the list in csvRow, as nothing but position links the two.
QString EquipmentItem::csvHeader()
{
    return u"Component,Make,Model,Serial Number,System,Critical,Year Installed,Location,Notes"_s;
}

QString EquipmentItem::csvRow() const
{
    // Nine values for the nine header columns. An empty one must stay in the list, or the values
    // after it would shift one column to the left.
    const QStringList values {
        component,
        make,
        model,
        serialNumber,
        rawValue(system),
        isCritical ? u"Yes"_s : u"No"_s,
        yearInstalled,
        location,
        notes, // commas and line breaks stay: the field is quoted
    };
    return Formatting::csvLine(values);
}

void EquipmentItem::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("component"_L1, component);
    w.field("make"_L1, make);
    w.field("model"_L1, model);
    w.field("serialNumber"_L1, serialNumber);
    w.field("system"_L1, system);
    w.field("isCritical"_L1, isCritical);
    w.field("yearInstalled"_L1, yearInstalled);
    w.field("location"_L1, location);
    w.field("notes"_L1, notes);
    w.optionalField("purchaseDate"_L1, purchaseDate);
    w.optionalField("warrantyStart"_L1, warrantyStart);
    w.optionalField("warrantyExpiry"_L1, warrantyExpiry);
    w.field("warrantyNotes"_L1, warrantyNotes);
    w.field("dateAdded"_L1, dateAdded);
    w.arrayField("documentIDs"_L1, documentIDs);
    w.endObject();
}

Result<EquipmentItem> EquipmentItem::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    // The only check that rejects an item.
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    EquipmentItem e;
    e.id = r.uuidOrNew("id"_L1);
    e.vesselID = r.uuidOrNew("vesselID"_L1);
    e.component = r.text("component"_L1);
    e.make = r.text("make"_L1);
    e.model = r.text("model"_L1);
    e.serialNumber = r.text("serialNumber"_L1);
    e.system = r.enumeration("system"_L1, EquipmentSystem::other);
    e.isCritical = r.boolean("isCritical"_L1);
    e.yearInstalled = r.text("yearInstalled"_L1);
    e.location = r.text("location"_L1);
    e.notes = r.text("notes"_L1);
    e.purchaseDate = r.optionalDate("purchaseDate"_L1);
    e.warrantyStart = r.optionalDate("warrantyStart"_L1);
    e.warrantyExpiry = r.optionalDate("warrantyExpiry"_L1);
    e.warrantyNotes = r.text("warrantyNotes"_L1);
    // An item without a readable date counts as added at the moment of reading.
    e.dateAdded = r.date("dateAdded"_L1, Clock::now());
    // One link that is not a UUID text costs only that link, not the item's other links.
    e.documentIDs = r.list<QUuid>("documentIDs"_L1, JsonRead::uuid);
    return e;
}

size_t qHash(const EquipmentItem &item, size_t seed)
{
    // The id alone is enough as long as equal items share it, and the hash stays the same when
    // other fields are edited.
    return qHash(item.id, seed);
}
