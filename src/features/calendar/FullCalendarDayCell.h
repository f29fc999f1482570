#pragma once

#include "features/calendar/CalendarItems.h"

#include <QWidget>

#include <array>
#include <functional>

// One slot of the month grid: the day number (in a circle today), the task count badge coloured by
// the most urgent task, markers for tasks, ISM checks and birthdays, and event chips that join
// into one bar across the days of a run. A click on a day of the shown month asks to select it.
class FullCalendarDayCell : public QWidget {
    Q_OBJECT
public:
    struct Day {
        std::optional<QDate> date;
        QDate displayedMonth;
        std::optional<QDate> selectedDate;
        QDate today;
        QList<MaintenanceTask> tasks;
        QList<ISMScheduleItem> ismItems;
        QList<BirthdayEvent> birthdays;
        QList<EventChipInfo> eventChips;
    };

    explicit FullCalendarDayCell(QWidget *parent = nullptr);
    // The height a cell keeps at the least: its day number, one marker and an overflow line.
    static int minimumHeight();

    // `hours` gives the meter reading a task's status is taken at. A day that draws as the one
    // shown (the same contents, its tasks in the same statuses) is not painted again.
    void setDay(Day day, std::function<double(HourSource)> hours);
    const Day &day() const { return m_day; }

    bool isSelected() const;
    bool isInDisplayedMonth() const;
    bool isToday() const;
    QString dayNumberText() const;
    // The badge's colour name: "red", "orange" or "blue".
    QString badgeColor() const;
    // The lines drawn under the header, as text: markers by title, overflow lines as shown.
    QStringList itemLines() const;

    // What the item list shows of each group (tasks, ISM checks, birthdays, events). Where every
    // group with its own overflow line fits the room, each shows up to its cap; a busy day in a
    // short cell shows one marker of each group first, then more in order, and one line counts
    // every entry left out ("+ 4 more").
    struct Plan {
        std::array<qsizetype, 4> shown {};
        bool combined = false;
        qsizetype hidden = 0; // with `combined`, the entries of every group not shown
    };
    static Plan plan(const std::array<qsizetype, 4> &sizes, double room, double markerStep, double overflowStep);

signals:
    void clicked(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TaskDueStatus statusOf(const MaintenanceTask &task) const;
    Plan plan() const;

    Day m_day;
    QList<TaskDueStatus> m_statuses; // of m_day's tasks when it was set
    std::function<double(HourSource)> m_hours;
};
