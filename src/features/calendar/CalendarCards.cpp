/*
 * Builds the calendar's small cards for tasks, ISM items, birthdays and events. Each constructor
 * reads its item once and lays out labels that do not follow later changes, so a changed item
 * needs a new card. The helpers at the top give the cards their common frame and their text rules:
 * titles and categories may be cut, due texts are not. Only the event card reacts to a click,
 * through the callback it is given.
 */
#include "features/calendar/CalendarCards.h"

#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "model/Clock.h"
#include "model/RawEnum.h"
#include "model/TaskCategory.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace CalendarLooks {

// A status without a case of its own counts as an ordinary open task and gets blue.
Tint taskTint(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return Tint::red;
    case TaskDueStatus::dueSoon: return Tint::orange;
    case TaskDueStatus::completed: return Tint::gray;
    default: return Tint::blue;
    }
}

Tint ismTint(qint64 daysDue)
{
    // Late is red, the next two weeks including today orange, anything later purple: -1 gives red,
    // 0 and 14 orange, 15 purple.
    return daysDue < 0 ? Tint::red : daysDue <= 14 ? Tint::orange : Tint::purple;
}

} // namespace CalendarLooks

namespace {

// One tint gives both the faint fill and the slightly stronger outline. The width is fixed, so
// long texts must be cut or yield inside the card; the height is left to the content.
void frame(ui::Card *card, const ui::Ink &tint, double fill, int width)
{
    card->setFill(ui::Ink(tint).withAlpha(fill));
    card->setOutline(ui::Ink(tint).withAlpha(0.2), 1);
    card->setRadius(8);
    card->setFixedWidth(width);
}

ui::Label *line(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    // Names and other entered texts are shown as written; without this a label could take
    // something like "<b>" for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A text limited to one line: cut with "…" when longer, the whole text in its tooltip.
ui::Label *oneLine(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    return new ui::ElidedLabel(text, style, ink, parent);
}

// The first text of a card's detail row: it gives up width to the due text beside it, so a long
// category ends with "…" rather than push the due text out of the card.
ui::Label *yielding(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::ElidedLabel(text, style, ink, parent);
    // A Preferred width may shrink below its hint as well as grow, which is what lets the layout
    // take room from this label.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

QWidget *badge(const QString &symbol, Tint tint, QWidget *parent)
{
    auto *circle = new ui::Card(parent);
    circle->setFixedSize(30, 30);
    // Half of the fixed side of 30, which makes the card a circle.
    circle->setRadius(15);
    circle->setFill(ui::Ink(tint).withAlpha(0.15));
    circle->setOutline(std::nullopt);
    auto *layout = new QHBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::SymbolLabel(symbol, 14, tint, circle), 0, Qt::AlignCenter);
    return circle;
}

QHBoxLayout *row(int spacing)
{
    // The layout has no parent yet. The caller must add it to another layout, which then owns it.
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

FullCalendarDetailCard::FullCalendarDetailCard(const MaintenanceTask &task, TaskDueStatus status, QWidget *parent)
    : ui::Card(parent)
{
    setObjectName(u"calendarTaskCard"_s);
    // The tint follows the status passed in; the card does not work the status out from the task
    // itself.
    const Tint tint = CalendarLooks::taskTint(status);
    // Done tasks take the secondary text colour, the others their status colour.
    const ui::Ink ink = status == TaskDueStatus::completed ? ui::Ink(ColorRole::secondaryText) : ui::Ink(tint);
    frame(this, ink, 0.07, 200);
    // Worded against the clock at the moment the card is built, so the text does not move on by
    // itself when the day changes. It is kept in a member as well as shown in the label.
    m_dueText = CalendarItems::taskDueText(task, Clock::now(), Clock::timeZone());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    auto *bar = new ui::Card(this);
    // The coloured bar at the leading edge; a radius of half its width rounds its ends.
    bar->setFixedWidth(4);
    bar->setRadius(2);
    bar->setFill(ink);
    bar->setOutline(std::nullopt);
    layout->addWidget(bar);
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    QHBoxLayout *first = row(6);
    first->addWidget(new ui::SymbolLabel(icon(task.category), 11, ink, this));
    // The stretch gives the title all the width the symbol leaves, and it is cut only beyond that.
    first->addWidget(oneLine(task.title, Text::subheadline.semibold(), ColorRole::text, this), 1);
    column->addLayout(first);
    QHBoxLayout *second = row(6);
    second->addWidget(yielding(rawValue(task.category), Text::caption, ColorRole::secondaryText, this));
    second->addWidget(line(u"·"_s, Text::caption, ColorRole::secondaryText, this));
    auto *due = line(m_dueText, Text::caption.semibold(), ink, this);
    due->setObjectName(u"calendarTaskDue"_s);
    second->addWidget(due);
    // Takes up what is left, so that short texts stay together at the leading edge instead of
    // spreading over the row.
    second->addStretch(1);
    column->addLayout(second);
    layout->addLayout(column, 1);
}

ISMCalendarCard::ISMCalendarCard(const ISMScheduleItem &item, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"calendarISMCard"_s);
    // The tint comes from the days left alone, and the frame, both symbols and the due text share
    // it.
    const Tint tint = CalendarLooks::ismTint(item.daysDue);
    frame(this, tint, 0.07, 200);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    auto *symbol = new ui::SymbolLabel(item.definition.icon, 20, tint, this);
    // A fixed width for the symbol keeps the texts of cards below one another aligned, however
    // wide each icon is.
    symbol->setFixedWidth(32);
    layout->addWidget(symbol);
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    QHBoxLayout *first = row(6);
    first->addWidget(new ui::SymbolLabel(u"shield.lefthalf.filled"_s, 11, tint, this));
    first->addWidget(oneLine(item.definition.title, Text::subheadline.semibold(), ColorRole::text, this), 1);
    column->addLayout(first);
    QHBoxLayout *second = row(6);
    second->addWidget(yielding(item.definition.category, Text::caption, ColorRole::secondaryText, this));
    second->addWidget(line(u"·"_s, Text::caption, ColorRole::secondaryText, this));
    second->addWidget(line(CalendarItems::ismDueText(item.daysDue), Text::caption.semibold(), tint, this));
    // This mark keeps its purple whatever the due colour, so an overdue card in red is still
    // recognisable as an ISM one.
    second->addWidget(line(u"· ISM"_s, Text::caption, ui::Ink(Tint::purple).withAlpha(0.7), this));
    second->addStretch(1);
    column->addLayout(second);
    layout->addLayout(column, 1);
}

QString BirthdayCalendarCard::subtitle(const BirthdayEvent &birthday)
{
    // Any kind other than crew reads as a guest: a crew member with age 40 gives "Crew · turns
    // 40".
    return (birthday.kind == BirthdayEvent::Kind::crew ? u"Crew · turns %1"_s : u"Guest · turns %1"_s)
        .arg(birthday.age);
}

BirthdayCalendarCard::BirthdayCalendarCard(const BirthdayEvent &birthday, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"calendarBirthdayCard"_s);
    frame(this, Tint::pink, 0.06, 200);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(badge(u"birthday.cake.fill"_s, Tint::pink, this));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(oneLine(birthday.name, Text::subheadline.semibold(), ColorRole::text, this));
    column->addWidget(line(subtitle(birthday), Text::caption, ColorRole::secondaryText, this));
    layout->addLayout(column, 1);
}

QString CalendarEventCard::titleText(const CalendarEvent &event)
{
    return event.title.isEmpty() ? u"(untitled)"_s : event.title;
}

// The callback may be empty, in which case a click does nothing, though the pointer and the
// tooltip are set all the same.
CalendarEventCard::CalendarEventCard(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent)
    : ui::Card(parent), m_onTap(std::move(onTap))
{
    setObjectName(u"calendarEventCard"_s);
    setToolTip(u"Click to edit this event"_s);
    setCursor(Qt::PointingHandCursor);
    frame(this, Tint::green, 0.06, 220);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(badge(u"calendar.badge.clock"_s, Tint::green, this));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(oneLine(titleText(event), Text::subheadline.semibold(), ColorRole::text, this));
    column->addWidget(line(event.timeText(), Text::caption, ColorRole::secondaryText, this));
    // Without a location the line is left out altogether, so no blank row remains.
    if (!event.location.isEmpty())
        column->addWidget(oneLine(event.location, Text::caption, ColorRole::secondaryText, this));
    layout->addLayout(column, 1);
}

void CalendarEventCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the card, so dragging off it before letting go cancels the
    // click. The callback is the last thing done here, and nothing of the card is used after it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}
