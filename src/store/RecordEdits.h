#pragma once

#include "model/JsonObjectEncoding.h"
#include "store/RecordListModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <optional>

// An edit made on a copy of a record, written onto the record as it is stored now.
//
// A form opens with a copy of its record and builds the edited record from that copy. While it is
// open, a pull or another sheet may change the stored record; writing the edited copy back whole
// would undo that change (and, for a list such as a member's certificates, delete on the server
// what another device added). So a save takes only the user's changes: the fields in which the
// edited copy differs from the opened one, laid over the stored record; every other field keeps
// its stored value.
//
// Records are compared through their JSON form in the local copy, which holds every field a
// record keeps, so a field added to a record later takes part without anyone listing it here.
// A field is one key of that form; a record nested in another (a guest's food preferences) is
// compared key by key as well. A list is one field, as it is one column to the sync engine: a
// form that changed a list writes the whole list.
namespace RecordEdits {

// `stored` with every key whose value differs between `opened` and `edited` set to the edited
// value (or removed, where the edit removed it). Nested objects are merged the same way.
QJsonObject appliedFields(const QJsonObject &stored, const QJsonObject &opened, const QJsonObject &edited);

// Logs a record whose JSON form could not be written or read back; the caller then writes the
// edited record as it stands.
void warnUnmerged(const QUuid &id);

template <typename T>
std::optional<QJsonObject> jsonObject(const T &record)
{
    return encodeJSONObject(record, JsonCoding::cache());
}

// `stored` with the changes the form made from `opened` to `edited`. Should a record not encode
// (a typed number that is not finite), the edited record is returned as it is, so the user's
// work is still saved.
template <typename T>
T applied(const T &stored, const T &opened, const T &edited)
{
    const std::optional<QJsonObject> storedObject = jsonObject(stored);
    const std::optional<QJsonObject> openedObject = jsonObject(opened);
    const std::optional<QJsonObject> editedObject = jsonObject(edited);
    if (storedObject && openedObject && editedObject) {
        auto merged
            = T::fromJSON(QJsonValue(appliedFields(*storedObject, *openedObject, *editedObject)), JsonCoding::cache());
        if (merged)
            return std::move(merged).value();
    }
    warnUnmerged(edited.id);
    return edited;
}

// The edit applied to the record with `opened`'s id as `records` holds it now; nothing when that
// record has been deleted meanwhile, in which case the form writes nothing.
template <typename T>
std::optional<T> ontoStored(const RecordListModel<T> &records, const T &opened, const T &edited)
{
    const T *stored = records.find(opened.id);
    if (!stored)
        return std::nullopt;
    return applied(*stored, opened, edited);
}

} // namespace RecordEdits
