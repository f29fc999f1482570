#include "features/calendar/CalendarEventEditor.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QString trimmedSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The wall time `time` on `day`; when a clock change skips it, the first minute after that exists.
QDateTime wallTime(const QDate &day, const QTime &time, const QTimeZone &zone)
{
    for (int minutes = 0; minutes <= 24 * 60; ++minutes) {
        const QTime candidate = time.addSecs(minutes * 60);
        if (minutes > 0 && candidate < time)
            break; // ran past midnight
        const QDateTime moment(day, candidate, zone);
        if (moment.isValid() && moment.toTimeZone(zone).time() == candidate && moment.date() == day)
            return moment;
    }
    return {};
}

QWidget *formRow(const QString &label, QWidget *control, QLabel **labelOut = nullptr)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *caption = new ui::Label(label, Text::subheadline.medium(), ColorRole::secondaryText, row);
    caption->setFixedWidth(110);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(caption);
    control->setParent(row);
    layout->addWidget(control, 1);
    if (labelOut)
        *labelOut = caption;
    return row;
}

} // namespace

CalendarEventEditor::Prefill CalendarEventEditor::newEventPrefill(const QDateTime &initialDate, const QTimeZone &zone)
{
    const QDateTime local = initialDate.toTimeZone(zone);
    const int hour = std::max(local.time().hour(), 9);
    QDateTime start = wallTime(local.date(), QTime(hour, 0), zone);
    if (!start.isValid())
        start = initialDate;
    return {start, start.addSecs(3600)};
}

CalendarEventEditor::CalendarEventEditor(
    AppViewModel &vm, std::optional<CalendarEvent> editing, const QDateTime &initialDate, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    setObjectName(u"calendarEventEditor"_s);
    setWindowTitle(isEditing() ? u"Edit Event"_s : u"New Event"_s);
    setFixedSize(500, 480);
    // An edited event keeps its vessel; a new one takes the vessel selected now.
    m_vessel = m_editing ? std::optional(m_editing->vesselID) : vm.selectedVesselID();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 18, 18, 18);
    headerRow->addWidget(new ui::SymbolLabel(u"calendar.badge.plus"_s, 16, ColorRole::accentText, header));
    headerRow->addWidget(new ui::Label(isEditing() ? u"Edit Event"_s : u"New Event"_s, Text::headline.semibold(),
        ColorRole::text, header));
    headerRow->addStretch(1);
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::placeholder, header);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(18, 18, 18, 18);
    form->setSpacing(14);
    m_title = new QLineEdit;
    m_title->setObjectName(u"calendarEventTitle"_s);
    m_title->setPlaceholderText(u"e.g. Owner meeting, Provisioning, Drydock"_s);
    m_allDay = new QCheckBox(u"All-day event"_s);
    m_start = new QDateTimeEdit;
    m_start->setCalendarPopup(true);
    m_hasEnd = new QCheckBox(u"Set end time"_s);
    m_end = new QDateTimeEdit;
    m_end->setCalendarPopup(true);
    m_end->setDisplayFormat(LocaleFormat::dateTimeFormat());
    m_location = new QLineEdit;
    m_location->setPlaceholderText(u"Optional"_s);
    m_notes = new QPlainTextEdit;
    m_notes->setPlaceholderText(u"Optional"_s);
    m_notes->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(ui::font(Text::body)).lineSpacing();
    m_notes->setMinimumHeight(lineHeight * 3 + 12);
    m_notes->setMaximumHeight(lineHeight * 6 + 12);
    for (QWidget *field : std::initializer_list<QWidget *> {m_title, m_allDay, m_start, m_hasEnd, m_end, m_location, m_notes})
        ui::setTextStyle(field, Text::body);
    form->addWidget(formRow(u"Title"_s, m_title));
    form->addWidget(formRow(u"All day"_s, m_allDay));
    QLabel *startLabel = nullptr;
    form->addWidget(formRow(u"Starts"_s, m_start, &startLabel));
    m_startLabel = startLabel;
    m_hasEndRow = formRow(u"Has end time"_s, m_hasEnd);
    form->addWidget(m_hasEndRow);
    m_endRow = formRow(u"Ends"_s, m_end);
    form->addWidget(m_endRow);
    form->addWidget(formRow(u"Location"_s, m_location));
    form->addWidget(formRow(u"Notes"_s, m_notes));
    form->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 18, 18, 18);
    m_delete = new ui::PillButton(u"Delete"_s, ui::Tint::red, ui::Fill::bordered, footer);
    m_delete->setObjectName(u"calendarEventDelete"_s);
    m_delete->setSymbol(u"trash"_s, 12);
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteEvent(); });
    footerRow->addWidget(m_delete);
    footerRow->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, footer);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(cancel);
    m_save = new ui::PillButton(isEditing() ? u"Save Changes"_s : u"Add Event"_s, ColorRole::accent, ui::Fill::solid,
        footer);
    m_save->setObjectName(u"calendarEventSave"_s);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    footerRow->addWidget(m_save);
    column->addWidget(footer);

    prefill(initialDate);
    connect(m_title, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_allDay, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(m_hasEnd, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
    refresh();
}

void CalendarEventEditor::prefill(const QDateTime &initialDate)
{
    const QTimeZone zone = Clock::timeZone();
    if (m_editing) {
        const CalendarEvent &event = *m_editing;
        m_title->setText(event.title);
        m_start->setDateTime(event.startDate.toTimeZone(zone));
        m_end->setDateTime((event.endDate ? *event.endDate : event.startDate.addSecs(3600)).toTimeZone(zone));
        m_hasEnd->setChecked(event.endDate.has_value());
        m_allDay->setChecked(event.isAllDay);
        m_location->setText(event.location);
        m_notes->setPlainText(event.notes);
        return;
    }
    const Prefill values = newEventPrefill(initialDate, zone);
    m_start->setDateTime(values.start.toTimeZone(zone));
    m_end->setDateTime(values.end.toTimeZone(zone));
}

void CalendarEventEditor::refresh()
{
    const bool allDay = m_allDay->isChecked();
    m_startLabel->setText(allDay ? u"Date"_s : u"Starts"_s);
    m_start->setDisplayFormat(allDay ? LocaleFormat::dateFormat() : LocaleFormat::dateTimeFormat());
    m_hasEndRow->setVisible(!allDay);
    m_endRow->setVisible(!allDay && m_hasEnd->isChecked());
    const bool hasTitle = !trimmedSpaces(m_title->text()).isEmpty();
    if (isEditing()) {
        m_save->setVisible(m_vm.canEdit(AppTabPermissionKey::calendar));
        m_delete->setVisible(m_vm.canDelete(AppTabPermissionKey::calendar));
    } else {
        m_delete->setVisible(false);
    }
    m_save->setEnabled(hasTitle);
}

std::optional<CalendarEvent> CalendarEventEditor::buildEvent() const
{
    if (!m_vessel)
        return std::nullopt;
    CalendarEvent event = m_editing ? *m_editing : CalendarEvent();
    if (!m_editing) {
        event.id = QUuid::createUuid();
        event.vesselID = *m_vessel;
    }
    event.title = trimmedSpaces(m_title->text());
    event.startDate = m_start->dateTime();
    event.isAllDay = m_allDay->isChecked();
    event.endDate = !event.isAllDay && m_hasEnd->isChecked() ? std::optional(m_end->dateTime()) : std::nullopt;
    event.location = m_location->text();
    event.notes = m_notes->toPlainText();
    return event;
}

void CalendarEventEditor::save()
{
    if (trimmedSpaces(m_title->text()).isEmpty())
        return;
    // Rights are checked again here: the member's record may have changed while the sheet was open.
    if (isEditing() ? !m_vm.canEdit(AppTabPermissionKey::calendar) : !m_vm.canAdd(AppTabPermissionKey::calendar))
        return;
    const std::optional<CalendarEvent> event = buildEvent();
    if (!event)
        return;
    if (isEditing()) {
        // Only the fields changed here go onto the event as stored now; an event deleted
        // meanwhile stays deleted.
        if (const std::optional<CalendarEvent> saved
            = RecordEdits::ontoStored(m_vm.collection<CalendarEvent>(), *m_editing, *event))
            m_vm.updateCalendarEvent(*saved);
    } else {
        m_vm.addCalendarEvent(*event);
    }
    accept();
}

void CalendarEventEditor::deleteEvent()
{
    if (m_editing) {
        if (!m_vm.canDelete(AppTabPermissionKey::calendar))
            return;
        m_vm.deleteCalendarEvent(m_editing->id);
    }
    accept();
}
