#pragma once

#include "app/ui/Card.h"
#include "features/calendar/CalendarItems.h"

#include <functional>

namespace ui {
class Label;
}

// The cards of the selected day's panel: one per task, ISM check, birthday and event. Each is a
// fixed-width tile tinted by urgency or kind; only the event card reacts to a click (it opens the
// editor).
class FullCalendarDetailCard : public ui::Card {
    Q_OBJECT
public:
    FullCalendarDetailCard(const MaintenanceTask &task, TaskDueStatus status, QWidget *parent = nullptr);
    QString dueText() const { return m_dueText; }

private:
    QString m_dueText;
};

class ISMCalendarCard : public ui::Card {
    Q_OBJECT
public:
    explicit ISMCalendarCard(const ISMScheduleItem &item, QWidget *parent = nullptr);
};

class BirthdayCalendarCard : public ui::Card {
    Q_OBJECT
public:
    explicit BirthdayCalendarCard(const BirthdayEvent &birthday, QWidget *parent = nullptr);
    // "Crew · turns 40", "Guest · turns 0".
    static QString subtitle(const BirthdayEvent &birthday);
};

class CalendarEventCard : public ui::Card {
    Q_OBJECT
public:
    CalendarEventCard(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent = nullptr);
    // The title, or "(untitled)".
    static QString titleText(const CalendarEvent &event);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

namespace CalendarLooks {
ui::Tint taskTint(TaskDueStatus status);
ui::Tint ismTint(qint64 daysDue);
}
