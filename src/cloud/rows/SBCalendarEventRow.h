#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/CalendarEvent.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "calendar_events", in order.
enum class SBCalendarEventColumn {
    id,
    userId,
    accountId,
    vesselId,
    title,
    startDate,
    endDate,
    isAllDay,
    location,
    notes,
    updatedAt,
};

template <>
struct RawEnumTable<SBCalendarEventColumn> {
    using C = SBCalendarEventColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::title, "title", R},
        Row {C::startDate, "start_date", R},
        Row {C::endDate, "end_date", O},
        Row {C::isAllDay, "is_all_day", R},
        Row {C::location, "location", R},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "calendar_events": the cloud form of a user's CalendarEvent. Every field of the
// event travels.
struct SBCalendarEventRow {
    using Column = SBCalendarEventColumn;
    using Record = CalendarEvent;
    static constexpr QLatin1StringView tableName {"calendar_events"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString title;
    QDateTime startDate;
    std::optional<QDateTime> endDate;
    bool isAllDay = false;
    QString location;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBCalendarEventRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBCalendarEventRow &, const SBCalendarEventRow &) = default;
};

// The row pushed for an event, stamped now; an event without end sends end_date as null. The
// event holds no number, so only an unwritable date could fail it.
RowResult<SBCalendarEventRow> toRow(const CalendarEvent &event, const QString &userId, const QString &accountId);
// The event a pulled row describes; `existing` is accepted for symmetry (every field travels).
CalendarEvent fromRow(const SBCalendarEventRow &row, const CalendarEvent *existing = nullptr);
