/*
 * Keeps the date in m_value whether or not the switch is on; the switch decides only if the picker
 * shows and if date() returns it. The picker writes m_value, and refresh copies it back to the
 * picker.
 */
#include "app/widgets/OptionalDateField.h"

#include "model/Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QVBoxLayout>

// The switch starts off, so date() is empty until setOn(true) or a click, even though a value was
// given.
OptionalDateField::OptionalDateField(
    const QString &label, const QDateTime &value, const ui::TextStyle &labelStyle, QWidget *parent)
    : QWidget(parent), m_value(value)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_toggle = new QCheckBox(label, this);
    ui::setTextStyle(m_toggle, labelStyle);
    column->addWidget(m_toggle);
    m_picker = new QDateEdit(this);
    m_picker->setCalendarPopup(true);
    m_picker->setAccessibleName(label);
    column->addWidget(m_picker);
    connect(m_toggle, &QCheckBox::toggled, this, &OptionalDateField::refresh);
    connect(m_picker, &QDateEdit::userDateChanged, this, [this](const QDate &picked) {
        // Only the day changes: with 09:00 held, picking 12 August gives 12 August 09:00 in
        // Clock's zone.
        m_value = QDateTime(picked, m_value.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });
    refresh();
}

std::optional<QDateTime> OptionalDateField::date() const
{
    return m_toggle->isChecked() ? std::optional(m_value) : std::nullopt;
}

void OptionalDateField::setOn(bool on)
{
    m_toggle->setChecked(on);
}

void OptionalDateField::refresh()
{
    m_picker->setVisible(m_toggle->isChecked());
    // Keeps setDate from running the handler above, which would rewrite m_value.
    const QSignalBlocker blocker(m_picker);
    m_picker->setDate(m_value.toTimeZone(Clock::timeZone()).date());
}
