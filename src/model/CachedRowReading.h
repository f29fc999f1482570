#pragma once

#include <QByteArrayView>

#include <optional>
#include <type_traits>

class JsonRowTexts;
struct MaintenanceTask;
struct ServiceLog;
struct ShipsLogEntry;

// The records the local copy holds by the thousand, read straight from the JSON text of their rows
// (see JsonRowReader.h), their texts shared through `texts` with the rows read before. Nothing
// when this path declines the row: it is then read the general way, through the record's
// fromJSON, which gives the record or the reason it cannot be read.
std::optional<MaintenanceTask> readCachedRow(
    QByteArrayView json, JsonRowTexts &texts, std::type_identity<MaintenanceTask>);
std::optional<ServiceLog> readCachedRow(QByteArrayView json, JsonRowTexts &texts, std::type_identity<ServiceLog>);
std::optional<ShipsLogEntry> readCachedRow(QByteArrayView json, JsonRowTexts &texts, std::type_identity<ShipsLogEntry>);
