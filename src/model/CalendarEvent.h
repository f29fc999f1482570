#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// An entry a user puts into a vessel's calendar by hand. A plain value; the store keeps the events
// of every vessel in one list.
//
// Reading is strict: every key but "endDate" is required, and an event that cannot be read is
// reported to the caller instead of being patched with defaults. The record does not order its
// dates: an end at or before the start is kept as it is and only shortens the time text.
struct CalendarEvent {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString title;
    QDateTime startDate;
    std::optional<QDateTime> endDate;
    bool isAllDay = false;
    QString location;
    QString notes;

    // An event starting now.
    CalendarEvent();
    CalendarEvent(QUuid vesselID, QString title, QDateTime startDate, std::optional<QDateTime> endDate, bool isAllDay,
        QString location, QString notes);

    // The card's time text: "All day"; otherwise the start time in the short time style, and, when
    // the end is later than the start, " – " and the end (its time alone on the same calendar day,
    // else its short date and time). Times are shown in the calendar's zone.
    QString timeText(const QLocale &locale = QLocale()) const;

    void toJSON(JsonWriter &writer) const;
    static Result<CalendarEvent> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};

size_t qHash(const CalendarEvent &event, size_t seed = 0);
