#pragma once

#include "model/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// `value` as a JSON object in `coding`, for comparing or merging it field by field; nothing when it
// cannot be encoded. Kept out of JsonWriter.h, which most of the tree includes.
template <typename T>
std::optional<QJsonObject> encodeJSONObject(const T &value, JsonCoding coding)
{
    const std::optional<QByteArray> bytes = encodeJSON(value, coding);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}
