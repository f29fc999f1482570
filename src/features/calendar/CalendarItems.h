#pragma once

#include "model/CalendarEvent.h"
#include "model/CrewMember.h"
#include "model/GuestProfile.h"
#include "model/HourSource.h"
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"
#include "model/ISMScheduleItem.h"
#include "model/MaintenanceTask.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

class AppViewModel;

// A crew member's or guest's birthday in the displayed year.
struct BirthdayEvent {
    enum class Kind { crew, guest };
    QUuid id = QUuid::createUuid();
    QString name;
    Kind kind = Kind::crew;
    QDate date;
    int age = 0;
    friend bool operator==(const BirthdayEvent &, const BirthdayEvent &) = default;
};

// One calendar event as one day cell draws it, with where the day stands in the event's run and in
// its week row.
struct EventChipInfo {
    CalendarEvent event;
    bool isStartOfRun = false;
    bool isEndOfRun = false;
    bool isStartOfWeek = false;
    bool isEndOfWeek = false;
    // "<UPPER-CASE UUID>_true_false_true_false".
    QString id() const;
    friend bool operator==(const EventChipInfo &, const EventChipInfo &) = default;
};
size_t qHash(const EventChipInfo &chip, size_t seed = 0);

// What the calendar draws from: the store's collections, the selected vessel and its meters.
struct CalendarSources {
    std::optional<QUuid> vesselID;
    QList<MaintenanceTask> tasks; // every vessel's; the selected vessel's open ones are kept
    QList<ISMRecord> ismRecords;
    QList<ISMCheckDefinition> scheduledChecks; // enabled, with an interval, in library order
    QList<CrewMember> crewMembers;
    QList<GuestProfile> guestProfiles;
    QList<CalendarEvent> calendarEvents;
    std::function<double(HourSource)> hours; // the selected vessel's reading; 0 without one

    static CalendarSources of(const AppViewModel &vm);
};

// The calendar's day arithmetic: weekdays are numbered 1 (Sunday) to 7 (Saturday).
struct CalendarSettings {
    QTimeZone zone;
    int firstWeekday = 1;
    QLocale locale;

    // The user's: the locale's first day of the week, the clock's time zone.
    static CalendarSettings current();
    int weekday(const QDate &date) const; // 1 = Sunday
    int lastWeekday() const { return ((firstWeekday - 1 + 6) % 7) + 1; }
    QDate day(const QDateTime &moment) const { return moment.toOffsetFromUtc(zone.offsetFromUtc(moment)).date(); }
    QDateTime startOfDay(const QDate &date) const { return date.startOfDay(zone); }
};

// Everything the month shows, computed once per change of the store or the displayed year; a
// change of one collection works out only the part that reads it.
struct CalendarIndexes {
    // The parts, each from its own collections.
    enum Part {
        tasks = 1 << 0, // the selected vessel's open tasks, their counts and days
        ismChecks = 1 << 1, // the schedule of recurring checks
        birthdays = 1 << 2, // crew and guests
        events = 1 << 3, // calendar events
        allParts = tasks | ismChecks | birthdays | events,
        // The parts that read the displayed year (the others index every day they hold, whatever
        // the year) and those that read the clock (statuses, and what is pinned to today).
        yearParts = birthdays,
        clockParts = tasks | ismChecks,
    };

    QList<MaintenanceTask> allTasks;
    int overdueCount = 0;
    int dueSoonCount = 0;
    int onTrackCount = 0;
    QHash<QDate, QList<MaintenanceTask>> tasksByDate;
    QHash<QDate, QList<ISMScheduleItem>> ismItemsByDate;
    QHash<QDate, QList<BirthdayEvent>> birthdaysByDate;
    QHash<QDate, QList<CalendarEvent>> eventsByDate;

    static CalendarIndexes build(
        const CalendarSources &sources, int displayedYear, const QDateTime &now, const CalendarSettings &settings);
    // Works out the `parts` (a combination of Part) again, leaving the others as they are.
    void rebuild(int parts, const CalendarSources &sources, int displayedYear, const QDateTime &now,
        const CalendarSettings &settings);

    QList<EventChipInfo> eventChips(const QDate &day, const CalendarSettings &settings) const;
    // The selected day's lists in the panel's orders.
    QList<MaintenanceTask> dayTasks(const QDate &day) const;
    QList<ISMScheduleItem> dayISMItems(const QDate &day) const { return ismItemsByDate.value(day); }
    QList<BirthdayEvent> dayBirthdays(const QDate &day) const;
    QList<CalendarEvent> dayEvents(const QDate &day) const;
};

namespace CalendarItems {

// The slots of a month's grid: empty slots before day 1 and after the last day, so that the count
// is a multiple of 7.
QList<std::optional<QDate>> monthDays(const QDate &month, int firstWeekday);
// Short weekday names starting at the first weekday.
QStringList weekdaySymbols(const QLocale &locale, int firstWeekday);
// The selected vessel's open tasks in store order; empty without a selected vessel.
QList<MaintenanceTask> allTasks(const CalendarSources &sources);
// The vessel's schedule of recurring checks: each one's last completion, next due date and days.
QList<ISMScheduleItem> ismSchedule(const CalendarSources &sources, const QDateTime &now, const QTimeZone &zone);
// "Overdue 3d", "Due today", "In 12d"; empty without a due date.
QString taskDueText(const MaintenanceTask &task, const QDateTime &now, const QTimeZone &zone);
// "Overdue by 3d", "Due today", "Due in 14d".
QString ismDueText(qint64 daysDue);

} // namespace CalendarItems
