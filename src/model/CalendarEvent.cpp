#include "model/CalendarEvent.h"

#include "model/Clock.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/LocaleFormat.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

CalendarEvent::CalendarEvent() : startDate(Clock::now())
{
}

CalendarEvent::CalendarEvent(QUuid vesselID, QString title, QDateTime startDate, std::optional<QDateTime> endDate,
    bool isAllDay, QString location, QString notes)
    : vesselID(vesselID), title(std::move(title)), startDate(std::move(startDate)), endDate(std::move(endDate)),
      isAllDay(isAllDay), location(std::move(location)), notes(std::move(notes))
{
}

QString CalendarEvent::timeText(const QLocale &locale) const
{
    if (isAllDay)
        return u"All day"_s;
    const QTimeZone zone = Clock::timeZone();
    const QDateTime start = startDate.toTimeZone(zone);
    const QString startText = LocaleFormat::timeText(start.time(), locale);
    if (!endDate || *endDate <= startDate)
        return startText;
    const QDateTime end = endDate->toTimeZone(zone);
    const QString endText = end.date() == start.date() ? LocaleFormat::timeText(end.time(), locale)
                                                       : locale.toString(end, LocaleFormat::dateTimeFormat(locale));
    return startText + u" – "_s + endText;
}

void CalendarEvent::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("title"_L1, title);
    w.field("startDate"_L1, startDate);
    w.optionalField("endDate"_L1, endDate);
    w.field("isAllDay"_L1, isAllDay);
    w.field("location"_L1, location);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<CalendarEvent> CalendarEvent::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    CalendarEvent e;
    e.id = r.uuid("id"_L1);
    e.vesselID = r.uuid("vesselID"_L1);
    e.title = r.text("title"_L1);
    e.startDate = r.date("startDate"_L1);
    e.endDate = r.optionalDate("endDate"_L1);
    e.isAllDay = r.boolean("isAllDay"_L1);
    e.location = r.text("location"_L1);
    e.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return e;
}

size_t qHash(const CalendarEvent &e, size_t seed)
{
    seed = qHashMulti(seed, e.id, e.vesselID, e.title, e.startDate, e.endDate.has_value());
    if (e.endDate)
        seed = qHash(*e.endDate, seed);
    return qHashMulti(seed, e.isAllDay, e.location, e.notes);
}
