#pragma once

#include "model/CalendarEvent.h"

#include <QDateTime>
#include <QDialog>
#include <QTimeZone>

#include <optional>

class AppViewModel;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
namespace ui {
class PillButton;
}

// The sheet that adds an event to the selected vessel's calendar, or changes or deletes one. It
// writes only through the store's calendar-event operations.
//
// A new event takes the vessel selected when the sheet opens; an edited one keeps its own vessel
// and saves whatever is selected now. Save and Delete are offered by the member's calendar rights,
// checked again when they are used.
class CalendarEventEditor : public QDialog {
    Q_OBJECT
public:
    CalendarEventEditor(AppViewModel &vm, std::optional<CalendarEvent> editing, const QDateTime &initialDate,
        QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }

    // The form a new event starts from: `initialDate`'s day at its hour, 09:00 at the earliest, and
    // an end one hour later. A wall time that a clock change skips moves to the next one that exists.
    struct Prefill {
        QDateTime start;
        QDateTime end;
    };
    static Prefill newEventPrefill(const QDateTime &initialDate, const QTimeZone &zone);
    // The record a save would store now; none when no vessel can be given to a new event.
    std::optional<CalendarEvent> buildEvent() const;

    void save();
    void deleteEvent();

    // Parts for tests.
    QLineEdit *titleField() const { return m_title; }
    QCheckBox *allDayBox() const { return m_allDay; }
    QCheckBox *endBox() const { return m_hasEnd; }
    QDateTimeEdit *startField() const { return m_start; }
    QDateTimeEdit *endField() const { return m_end; }
    QLineEdit *locationField() const { return m_location; }
    QPlainTextEdit *notesField() const { return m_notes; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *deleteButton() const { return m_delete; }
    QWidget *endRow() const { return m_endRow; }
    QWidget *hasEndRow() const { return m_hasEndRow; }

private:
    void prefill(const QDateTime &initialDate);
    void refresh();

    AppViewModel &m_vm;
    std::optional<CalendarEvent> m_editing;
    std::optional<QUuid> m_vessel;
    QLineEdit *m_title;
    QCheckBox *m_allDay;
    QLabel *m_startLabel;
    QDateTimeEdit *m_start;
    QCheckBox *m_hasEnd;
    QDateTimeEdit *m_end;
    QLineEdit *m_location;
    QPlainTextEdit *m_notes;
    QWidget *m_hasEndRow;
    QWidget *m_endRow;
    ui::PillButton *m_save;
    ui::PillButton *m_delete;
};
