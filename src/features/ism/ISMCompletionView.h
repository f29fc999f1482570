#pragma once

#include "model/ISMRecord.h"

#include <QDialog>

class AppViewModel;
class ParticipantsEditor;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
namespace ui {
class PillButton;
class SegmentedControl;
} // namespace ui

// The sheet that completes one scheduled check from a prepared record: date, completer,
// participants, location, result, notes and, for a deficiency, the corrective action. "Save
// Completion" appends the record; the next due date it was prepared with is kept as it is.
class ISMCompletionView : public QDialog {
    Q_OBJECT
public:
    ISMCompletionView(AppViewModel &vm, ISMRecord prepared, QWidget *parent = nullptr);

    // The record as it would be saved now.
    ISMRecord record() const;
    void save();
    void setPassed(bool passed);

    ParticipantsEditor *participants() const { return m_participants; }
    QLineEdit *completedByField() const { return m_completedBy; }
    QLineEdit *locationField() const { return m_location; }
    QPlainTextEdit *notesEditor() const { return m_notes; }
    QPlainTextEdit *correctiveEditor() const { return m_corrective; }
    QWidget *correctiveSection() const { return m_correctiveSection; }
    ui::PillButton *saveButton() const { return m_save; }

private:
    AppViewModel &m_vm;
    ISMRecord m_record;
    bool m_passed;
    QDateEdit *m_date;
    QLineEdit *m_completedBy, *m_location;
    ParticipantsEditor *m_participants;
    ui::SegmentedControl *m_result;
    QPlainTextEdit *m_notes, *m_corrective;
    QWidget *m_correctiveSection;
    ui::PillButton *m_save;
};
