/*
 * Writes a MARPOL entry as one JSON object, reads it back, and picks the text that stands for its
 * operation. Writing and reading name the same fourteen keys, so a key renamed on one side only
 * would make entries written here unreadable here. Reading gives either a whole record or the
 * reader's error.
 */
#include "model/MarpolRecord.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

QString MarpolRecord::displayCategory() const
{
    // With no operation entered, a garbage record shows "Garbage Record Book".
    return operationCategory.isEmpty() ? rawValue(recordType) : operationCategory;
}

void MarpolRecord::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("recordType"_L1, recordType);
    w.field("date"_L1, date);
    w.field("operationCategory"_L1, operationCategory);
    w.field("quantity"_L1, quantity);
    w.field("disposalMethod"_L1, disposalMethod);
    w.field("port"_L1, port);
    w.field("latitude"_L1, latitude);
    w.field("longitude"_L1, longitude);
    w.field("receiptNumber"_L1, receiptNumber);
    w.field("signedBy"_L1, signedBy);
    w.field("notes"_L1, notes);
    w.field("createdAt"_L1, createdAt);
    w.endObject();
}

Result<MarpolRecord> MarpolRecord::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    // Stops before any key is looked up when the reader has already failed on the value itself.
    if (r.failed())
        return r.error();
    MarpolRecord m;
    m.id = r.uuid("id"_L1);
    m.vesselID = r.uuid("vesselID"_L1);
    m.recordType = r.enumeration<MarpolRecordType>("recordType"_L1);
    m.date = r.date("date"_L1);
    m.operationCategory = r.text("operationCategory"_L1);
    m.quantity = r.text("quantity"_L1);
    m.disposalMethod = r.enumeration<MarpolDisposalMethod>("disposalMethod"_L1);
    m.port = r.text("port"_L1);
    m.latitude = r.text("latitude"_L1);
    m.longitude = r.text("longitude"_L1);
    m.receiptNumber = r.text("receiptNumber"_L1);
    m.signedBy = r.text("signedBy"_L1);
    m.notes = r.text("notes"_L1);
    m.createdAt = r.date("createdAt"_L1);
    // The reads above report nothing themselves; the reader remembers a failure, and this check
    // keeps a partly filled record from being returned.
    if (r.failed())
        return r.error();
    return m;
}
