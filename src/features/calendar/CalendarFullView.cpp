#include "features/calendar/CalendarFullView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/widgets/FormControls.h"
#include "features/calendar/CalendarCards.h"
#include "features/calendar/CalendarEventEditor.h"
#include "features/calendar/FullCalendarDayCell.h"
#include "features/calendar/ICalendarExport.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// The month grid's background: the cells sit 1 pt apart, so the separator colour draws the lines.
class MonthGridArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), ui::Theme::of(this).color(ColorRole::separator));
    }
};

class DayCellBackground : public FullCalendarDayCell {
public:
    using FullCalendarDayCell::FullCalendarDayCell;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            p.fillRect(rect(), ui::Theme::of(this).color(ColorRole::window));
        }
        FullCalendarDayCell::paintEvent(event);
    }
};

QDate monthStart(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

CalendarSummaryPill::CalendarSummaryPill(const QString &color, const QString &label, QWidget *parent)
    : QWidget(parent), m_color(color), m_label(label)
{
}

void CalendarSummaryPill::setCount(int count)
{
    m_count = count;
    updateGeometry();
    update();
}

QString CalendarSummaryPill::text() const
{
    return LocaleFormat::count(m_count) + u' ' + m_label;
}

QSize CalendarSummaryPill::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(Text::footnote.medium()));
    return {static_cast<int>(std::ceil(10 + 8 + 5 + metrics.horizontalAdvance(text()) + 10)),
        static_cast<int>(std::ceil(metrics.height() + 10))};
}

void CalendarSummaryPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const QColor tint = theme.tint(ui::tintNamed(m_color));
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    const QColor background = m_count > 0 ? ui::withAlpha(tint, 0.08) : theme.color(ColorRole::control);
    p.fillPath(shape, background);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QRectF(10, bounds.center().y() - 4, 8, 8));
    const QColor textColor
        = m_count > 0 ? theme.readable(tint, theme.color(ColorRole::window)) : theme.color(ColorRole::secondaryText);
    ui::paintText(p, bounds.adjusted(23, 0, -8, 0), text(), Text::footnote.medium(), textColor);
}

CalendarFullView::CalendarFullView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_settings(CalendarSettings::current())
{
    setObjectName(u"calendarFullView"_s);
    setWindowTitle(u"Calendar"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_displayedMonth = monthStart(m_settings.day(Clock::now()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));

    auto *weekdays = new QWidget(this);
    weekdays->setAutoFillBackground(true);
    weekdays->setBackgroundRole(QPalette::Button);
    auto *weekdayRow = new QHBoxLayout(weekdays);
    weekdayRow->setContentsMargins(0, 8, 0, 8);
    weekdayRow->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto *label = new ui::Label(QString(), Text::footnote.semibold(), ColorRole::secondaryText, weekdays);
        label->setAlignment(Qt::AlignCenter);
        weekdayRow->addWidget(label, 1);
        m_weekdays.append(label);
    }
    column->addWidget(weekdays);
    column->addWidget(new ui::Divider(this));

    m_gridArea = new MonthGridArea(this);
    m_grid = new QGridLayout(m_gridArea);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(1);
    for (int i = 0; i < 42; ++i) {
        auto *cell = new DayCellBackground(m_gridArea);
        connect(cell, &FullCalendarDayCell::clicked, this, [this](const QDate &date) {
            if (m_selectedDate && m_settings.day(*m_selectedDate) == date)
                selectDay(std::nullopt);
            else
                selectDay(m_settings.startOfDay(date));
        });
        m_cells.append(cell);
    }
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnStretch(c, 1);
    // The weeks share the height; where it is too short for every week's cells to say what they
    // hold (a small screen, the day panel open), the month scrolls instead of squashing them.
    m_gridScroll = new QScrollArea(this);
    m_gridScroll->setObjectName(u"calendarMonthScroll"_s);
    m_gridScroll->setFrameShape(QFrame::NoFrame);
    m_gridScroll->setWidgetResizable(true);
    m_gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridScroll->setFocusPolicy(Qt::NoFocus);
    m_gridScroll->setWidget(m_gridArea);
    column->addWidget(m_gridScroll, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"calendarDayPanel"_s);
    auto *panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    panelColumn->addWidget(new ui::Divider(m_panel));
    auto *panelHeader = new QWidget(m_panel);
    panelHeader->setAutoFillBackground(true);
    panelHeader->setBackgroundRole(QPalette::Button);
    auto *panelHeaderRow = new QHBoxLayout(panelHeader);
    panelHeaderRow->setContentsMargins(20, 10, 20, 10);
    m_panelDate = new ui::Label(QString(), Text::body.semibold(), ColorRole::text, panelHeader);
    panelHeaderRow->addWidget(m_panelDate);
    panelHeaderRow->addStretch(1);
    m_panelCount = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, panelHeader);
    panelHeaderRow->addWidget(m_panelCount);
    auto *closePanel = new ui::SymbolButton(u"xmark"_s, 11, ColorRole::secondaryText, panelHeader);
    closePanel->setObjectName(u"calendarClosePanel"_s);
    closePanel->setToolTip(u"Close"_s);
    connect(closePanel, &QToolButton::clicked, this, [this] { closeDayPanel(); });
    panelHeaderRow->addWidget(closePanel);
    panelColumn->addWidget(panelHeader);
    m_panelBody = new QStackedWidget(m_panel);
    auto *cardsScroll = new QScrollArea(m_panelBody);
    cardsScroll->setFrameShape(QFrame::NoFrame);
    cardsScroll->setWidgetResizable(true);
    cardsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *cards = new QWidget(cardsScroll);
    m_cardsRow = new QHBoxLayout(cards);
    m_cardsRow->setContentsMargins(20, 10, 20, 10);
    m_cardsRow->setSpacing(10);
    cardsScroll->setWidget(cards);
    // The strip makes its cards as they come into view: today's panel holds every overdue task,
    // thousands on a fleet's account, and making them all at once held the window for seconds.
    const auto nearTheEnd = [this, cardsScroll] {
        const QScrollBar *bar = cardsScroll->horizontalScrollBar();
        if (m_panelMade < m_panelItems && bar->value() >= bar->maximum() - 2 * cardsScroll->viewport()->width())
            addCards(cardsPerStep);
    };
    connect(cardsScroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, nearTheEnd);
    connect(cardsScroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, nearTheEnd);
    m_panelBody->addWidget(cardsScroll);
    auto *nothing = new ui::Label(u"Nothing scheduled on this date"_s, Text::body, ColorRole::placeholder, m_panelBody);
    nothing->setAlignment(Qt::AlignCenter);
    nothing->setContentsMargins(0, 14, 0, 14);
    m_panelBody->addWidget(nothing);
    panelColumn->addWidget(m_panelBody);
    column->addWidget(m_panel);

    // A collection's change works out again the part of the month that reads it.
    const std::array<std::pair<void (AppViewModel::*)(), int>, 8> sources {{
        {&AppViewModel::tasksChanged, CalendarIndexes::tasks},
        {&AppViewModel::ismRecordsChanged, CalendarIndexes::ismChecks},
        {&AppViewModel::crewMembersChanged, CalendarIndexes::birthdays},
        {&AppViewModel::guestProfilesChanged, CalendarIndexes::birthdays},
        {&AppViewModel::calendarEventsChanged, CalendarIndexes::events},
        {&AppViewModel::vesselsChanged, CalendarIndexes::allParts},
        {&AppViewModel::selectedVesselIDChanged, CalendarIndexes::allParts},
        {&AppViewModel::accountMembersChanged, CalendarIndexes::allParts},
    }};
    for (const auto &[signal, parts] : sources)
        connect(&vm, signal, this, [this, parts] { scheduleRebuild(parts); });
    connect(&ISMCheckLibrary::shared(), &ISMCheckLibrary::changed, this,
        [this] { scheduleRebuild(CalendarIndexes::ismChecks); });
    rebuild();
}

QWidget *CalendarFullView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(16);
    const auto chevron = [header](const QString &symbol, const QString &tip) {
        auto *button = new ui::PillButton(QString(), ColorRole::text, ui::Fill::bordered, header);
        button->setSymbol(symbol, 13);
        button->setPadding(7, 7);
        button->setRadius(6);
        button->setToolTip(tip);
        return button;
    };
    auto *previous = chevron(u"chevron.left"_s, u"Previous month"_s);
    previous->setObjectName(u"calendarPrevious"_s);
    connect(previous, &QPushButton::clicked, this, [this] { shiftMonth(-1); });
    row->addWidget(previous);
    m_title = new ui::Label(QString(), Text::screenTitle.bold(), ColorRole::text, header);
    row->addWidget(m_title);
    auto *next = chevron(u"chevron.right"_s, u"Next month"_s);
    next->setObjectName(u"calendarNext"_s);
    connect(next, &QPushButton::clicked, this, [this] { shiftMonth(1); });
    row->addWidget(next);
    auto *today = new ui::PillButton(u"Today"_s, ColorRole::text, ui::Fill::bordered, header);
    today->setObjectName(u"calendarToday"_s);
    today->setTextStyle(Text::subheadline.medium());
    connect(today, &QPushButton::clicked, this, [this] { goToToday(); });
    row->addWidget(today);
    m_newEvent = new ui::PillButton(u"New Event"_s, ColorRole::accent, ui::Fill::solid, header);
    m_newEvent->setObjectName(u"calendarNewEvent"_s);
    FormControls::addButtonLabel(m_newEvent, u"New Event"_s, 12);
    connect(m_newEvent, &QPushButton::clicked, this, [this] { startNewEvent(); });
    row->addWidget(m_newEvent);
    row->addStretch(1);
    for (const auto &[color, label] : {std::pair {u"red"_s, u"Overdue"_s}, std::pair {u"orange"_s, u"Due Soon"_s},
             std::pair {u"blue"_s, u"Scheduled"_s}}) {
        auto *pill = new CalendarSummaryPill(color, label, header);
        row->addWidget(pill);
        m_pills.append(pill);
    }
    auto *divider = new ui::Divider(header, Qt::Vertical);
    divider->setFixedHeight(24);
    row->addWidget(divider);
    m_export = new ui::PillButton(u"Export iCal"_s, ColorRole::accent, ui::Fill::solid, header);
    m_export->setObjectName(u"calendarExport"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    connect(m_export, &QPushButton::clicked, this, [this] { exportICal(); });
    row->addWidget(m_export);
    return header;
}

void CalendarFullView::setSettings(const CalendarSettings &settings)
{
    m_settings = settings;
    rebuild();
}

void CalendarFullView::scheduleRebuild(int parts)
{
    // Several collections change in one sync run: rebuild the indexes once, when it is over.
    m_pendingParts |= parts;
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildScheduled = false;
        rebuild(std::exchange(m_pendingParts, 0));
    });
}

void CalendarFullView::rebuild(int parts)
{
    // Another year needs only the parts that read it: a fleet's open tasks, the most of the work,
    // are indexed by their own days whatever year is shown. Another day moves what is pinned to
    // today and the statuses.
    const QDateTime now = Clock::now();
    const QDate today = m_settings.day(now);
    if (m_displayedMonth.year() != m_indexedYear)
        parts |= CalendarIndexes::yearParts;
    if (today != m_indexedDay)
        parts |= CalendarIndexes::clockParts;
    m_indexedYear = m_displayedMonth.year();
    m_indexedDay = today;
    if (parts != 0)
        m_indexes.rebuild(parts, CalendarSources::of(m_vm), m_indexedYear, now, m_settings);
    refreshHeader();
    refreshGrid();
    refreshPanel();
}

void CalendarFullView::shiftMonth(int months)
{
    const QDate shifted = m_displayedMonth.addMonths(months);
    if (!shifted.isValid())
        return;
    m_displayedMonth = monthStart(shifted);
    if (m_displayedMonth.year() != m_indexedYear) {
        rebuild(0);
        return;
    }
    refreshHeader();
    refreshGrid();
}

void CalendarFullView::goToToday()
{
    const QDateTime now = Clock::now();
    m_displayedMonth = monthStart(m_settings.day(now));
    m_selectedDate = now;
    rebuild(0);
}

void CalendarFullView::selectDay(const std::optional<QDateTime> &date)
{
    m_selectedDate = date;
    refreshGrid();
    refreshPanel();
}

QString CalendarFullView::monthTitle() const
{
    return m_settings.locale.toString(m_displayedMonth, u"MMMM yyyy"_s);
}

QStringList CalendarFullView::weekdayHeader() const
{
    QStringList texts;
    for (const ui::Label *label : m_weekdays)
        texts.append(label->text());
    return texts;
}

void CalendarFullView::refreshHeader()
{
    m_title->setText(monthTitle());
    const bool hasVessel = m_vm.selectedVesselID().has_value();
    m_newEvent->setVisible(m_vm.canAdd(AppTabPermissionKey::calendar));
    m_newEvent->setEnabled(hasVessel);
    m_newEvent->setToolTip(hasVessel ? u"Add a meeting, appointment, or other event"_s : u"Select a vessel first"_s);
    m_pills[0]->setCount(m_indexes.overdueCount);
    m_pills[1]->setCount(m_indexes.dueSoonCount);
    m_pills[2]->setCount(m_indexes.onTrackCount);
    m_export->setEnabled(!m_indexes.allTasks.isEmpty());
    const QStringList symbols = CalendarItems::weekdaySymbols(m_settings.locale, m_settings.firstWeekday);
    for (int i = 0; i < m_weekdays.size() && i < symbols.size(); ++i)
        m_weekdays[i]->setText(symbols[i].toUpper());
}

void CalendarFullView::refreshGrid()
{
    const QList<std::optional<QDate>> daySlots = CalendarItems::monthDays(m_displayedMonth, m_settings.firstWeekday);
    m_rows = static_cast<int>(daySlots.size() / 7);
    const QDate today = m_settings.day(Clock::now());
    const std::optional<QDate> selected
        = m_selectedDate ? std::optional(m_settings.day(*m_selectedDate)) : std::nullopt;
    const AppViewModel *store = &m_vm;
    const auto hours = [store](HourSource source) { return store->currentHours(source); };
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    for (int i = 0; i < m_cells.size(); ++i) {
        FullCalendarDayCell *cell = m_cells[i];
        if (i >= daySlots.size()) {
            cell->hide();
            continue;
        }
        FullCalendarDayCell::Day day;
        day.date = daySlots[i];
        day.displayedMonth = m_displayedMonth;
        day.selectedDate = selected;
        day.today = today;
        if (const std::optional<QDate> &date = daySlots[i]) {
            day.tasks = m_indexes.tasksByDate.value(*date);
            day.ismItems = m_indexes.ismItemsByDate.value(*date);
            day.birthdays = m_indexes.birthdaysByDate.value(*date);
            day.eventChips = m_indexes.eventChips(*date, m_settings);
        }
        cell->setDay(std::move(day), hours);
        m_grid->addWidget(cell, i / 7, i % 7);
        cell->show();
    }
    for (int r = 0; r < 6; ++r)
        m_grid->setRowStretch(r, r < m_rows ? 1 : 0);
}

QString CalendarFullView::panelCountText() const
{
    return m_panelCount->isVisible() || !m_panelCount->isHidden() ? m_panelCount->text() : QString();
}

void CalendarFullView::addCards(qsizetype count)
{
    QWidget *parent = m_cardsRow->parentWidget();
    const qsizetype end = std::min(m_panelMade + count, m_panelItems);
    for (; m_panelMade < end; ++m_panelMade) {
        // The day's lists one after another: events, tasks, ISM checks, birthdays.
        qsizetype i = m_panelMade;
        QWidget *card = nullptr;
        if (i < m_panelEvents.size()) {
            const CalendarEvent &event = m_panelEvents[i];
            card = new CalendarEventCard(
                event, [this, event] { editEvent(event); }, parent);
        } else if ((i -= m_panelEvents.size()) < m_panelTasks.size()) {
            const MaintenanceTask &task = m_panelTasks[i];
            card = new FullCalendarDetailCard(task, task.dueStatus(m_vm.currentHours(task.hourSource)), parent);
        } else if ((i -= m_panelTasks.size()) < m_panelISMItems.size()) {
            card = new ISMCalendarCard(m_panelISMItems[i], parent);
        } else {
            card = new BirthdayCalendarCard(m_panelBirthdays[i - m_panelISMItems.size()], parent);
        }
        m_cardsRow->insertWidget(m_cardsRow->count() - 1, card, 0, Qt::AlignTop);
    }
}

void CalendarFullView::refreshPanel()
{
    m_panelEvents.clear();
    m_panelTasks.clear();
    m_panelISMItems.clear();
    m_panelBirthdays.clear();
    m_panelMade = m_panelItems = 0;
    while (QLayoutItem *item = m_cardsRow->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!m_selectedDate) {
        m_panel->hide();
        return;
    }
    const QDate day = m_settings.day(*m_selectedDate);
    m_panelEvents = m_indexes.dayEvents(day);
    m_panelTasks = m_indexes.dayTasks(day);
    m_panelISMItems = m_indexes.dayISMItems(day);
    m_panelBirthdays = m_indexes.dayBirthdays(day);
    const qsizetype count
        = m_panelEvents.size() + m_panelTasks.size() + m_panelISMItems.size() + m_panelBirthdays.size();
    m_panelItems = count;
    m_panelDate->setText(m_settings.locale.toString(day, QLocale::LongFormat));
    m_panelCount->setText(count > 0 ? LocaleFormat::counted(count, u"item") : QString());
    m_panelCount->setVisible(count > 0);
    m_cardsRow->addStretch(1);
    addCards(cardsPerStep);
    m_panelBody->setCurrentIndex(count > 0 ? 0 : 1);
    // Room for one row of cards and the strip's scroll bar; one line of text otherwise.
    m_panelBody->setFixedHeight(count > 0 ? 104 : 46);
    m_panel->show();
    // The panel takes its height from the month: the chosen day stays in view.
    if (FullCalendarDayCell *cell = cellFor(day)) {
        layout()->activate();
        m_gridScroll->ensureWidgetVisible(cell, 0, 0);
    }
}

QList<QWidget *> CalendarFullView::panelCards() const
{
    QList<QWidget *> cards;
    for (int i = 0; i < m_cardsRow->count(); ++i) {
        if (QWidget *widget = m_cardsRow->itemAt(i)->widget())
            cards.append(widget);
    }
    return cards;
}

FullCalendarDayCell *CalendarFullView::cellFor(const QDate &date) const
{
    for (FullCalendarDayCell *cell : m_cells) {
        if (!cell->isHidden() && cell->day().date == date)
            return cell;
    }
    return nullptr;
}

CalendarEventEditor *CalendarFullView::eventSheet() const
{
    return m_sheet;
}

CalendarEventEditor *CalendarFullView::startNewEvent()
{
    if (!m_vm.canAdd(AppTabPermissionKey::calendar) || !m_vm.selectedVesselID())
        return nullptr;
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new CalendarEventEditor(m_vm, std::nullopt, m_selectedDate.value_or(Clock::now()), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheet = sheet;
    sheet->open();
    return sheet;
}

CalendarEventEditor *CalendarFullView::editEvent(const CalendarEvent &event)
{
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new CalendarEventEditor(m_vm, event, m_selectedDate.value_or(Clock::now()), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheet = sheet;
    sheet->open();
    return sheet;
}

void CalendarFullView::exportICal()
{
    if (m_indexes.allTasks.isEmpty())
        return;
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    ICalendarExport::exportMaintenanceICal(this, m_indexes.allTasks, vessel ? vessel->name : u"Vessel"_s);
}
