#pragma once

#include "features/calendar/CalendarItems.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class CalendarEventEditor;
class FullCalendarDayCell;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
} // namespace ui
class CalendarSummaryPill;

// The calendar tab: a month grid of the selected vessel's due tasks, ISM checks, crew and guest
// birthdays and the users' own events, with a panel of cards for the selected day, the event editor
// and the iCalendar export of the due dates.
//
// The by-day indexes are built once per change of the store or of the displayed year, never per
// cell; the cells and the panel read them.
class CalendarFullView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarFullView(AppViewModel &vm, QWidget *parent = nullptr);

    QDate displayedMonth() const { return m_displayedMonth; }
    std::optional<QDateTime> selectedDate() const { return m_selectedDate; }
    void shiftMonth(int months);
    void goToToday();
    void selectDay(const std::optional<QDateTime> &date);
    void closeDayPanel() { selectDay(std::nullopt); }
    CalendarEventEditor *startNewEvent();
    CalendarEventEditor *editEvent(const CalendarEvent &event);
    void exportICal();

    const CalendarIndexes &indexes() const { return m_indexes; }
    const CalendarSettings &settings() const { return m_settings; }
    void setSettings(const CalendarSettings &settings);

    // Parts for tests and pictures.
    QList<FullCalendarDayCell *> cells() const { return m_cells; }
    FullCalendarDayCell *cellFor(const QDate &date) const;
    int weekRows() const { return m_rows; }
    QStringList weekdayHeader() const;
    QString monthTitle() const;
    ui::PillButton *newEventButton() const { return m_newEvent; }
    ui::PillButton *exportButton() const { return m_export; }
    QWidget *dayPanel() const { return m_panel; }
    QScrollArea *monthScroll() const { return m_gridScroll; }
    QString panelCountText() const;
    // The cards made so far: the strip makes them as they scroll into view, cardsPerStep at a time.
    QList<QWidget *> panelCards() const;
    static constexpr qsizetype cardsPerStep = 24;
    QList<CalendarSummaryPill *> pills() const { return m_pills; }
    CalendarEventEditor *eventSheet() const;

private:
    void scheduleRebuild(int parts);
    // Works out the parts of the month (CalendarIndexes::Part) again, with those that read the
    // displayed year when it changed and those that read the clock when the day did, and shows it.
    void rebuild(int parts = CalendarIndexes::allParts);
    void refreshHeader();
    void refreshGrid();
    void refreshPanel();
    void addCards(qsizetype count);
    QWidget *buildHeader();

    AppViewModel &m_vm;
    CalendarSettings m_settings;
    QDate m_displayedMonth;
    std::optional<QDateTime> m_selectedDate;
    CalendarIndexes m_indexes;
    int m_indexedYear = 0;
    QDate m_indexedDay; // the day the clock's parts were worked out on
    bool m_rebuildScheduled = false;
    int m_pendingParts = 0;

    ui::Label *m_title = nullptr;
    ui::PillButton *m_newEvent = nullptr;
    ui::PillButton *m_export = nullptr;
    QList<CalendarSummaryPill *> m_pills;
    QList<ui::Label *> m_weekdays;
    QWidget *m_gridArea = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<FullCalendarDayCell *> m_cells;
    int m_rows = 0;
    QWidget *m_panel = nullptr;
    ui::Label *m_panelDate = nullptr;
    ui::Label *m_panelCount = nullptr;
    QStackedWidget *m_panelBody = nullptr;
    QHBoxLayout *m_cardsRow = nullptr;
    // The shown day's lists, whose cards are made in this order (events, tasks, ISM checks,
    // birthdays) as the strip scrolls: the first m_panelMade of the m_panelItems are made.
    QList<CalendarEvent> m_panelEvents;
    QList<MaintenanceTask> m_panelTasks;
    QList<ISMScheduleItem> m_panelISMItems;
    QList<BirthdayEvent> m_panelBirthdays;
    qsizetype m_panelItems = 0;
    qsizetype m_panelMade = 0;
    QPointer<CalendarEventEditor> m_sheet;
};

// One of the header's status counts: a dot, the count and its label, tinted when not zero.
class CalendarSummaryPill : public QWidget {
    Q_OBJECT
public:
    CalendarSummaryPill(const QString &color, const QString &label, QWidget *parent = nullptr);
    void setCount(int count);
    QString text() const;
    int count() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_color;
    QString m_label;
    int m_count = 0;
};
