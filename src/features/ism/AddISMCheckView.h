#pragma once

#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class ISMCheckLibrary;
class ParticipantsEditor;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
namespace ui {
class FormRow;
class Label;
class PillButton;
class SegmentedControl;
} // namespace ui

// The sheet that logs a check carried out on the selected vessel: the check from the library's
// enabled definitions, when and by whom, the crew present, where, the result with its corrective
// action, and optionally when it falls due next. "Log Check" appends one record and closes.
class AddISMCheckView : public QDialog {
    Q_OBJECT
public:
    AddISMCheckView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent = nullptr);

    // Chooses the check (none: "Select a check…"), as the picker does.
    void selectDefinition(const std::optional<ISMCheckDefinition> &definition);
    std::optional<ISMCheckDefinition> selectedDefinition() const { return m_selected; }
    // The record "Log Check" would store now.
    ISMRecord record() const;
    // Stores the record and closes; without a vessel or a check it does nothing and stays open.
    void save();

    ui::PillButton *saveButton() const { return m_save; }
    QComboBox *checkPicker() const { return m_picker; }
    QCheckBox *setNextDueBox() const { return m_setNextDue; }
    QDateEdit *nextDueEdit() const { return m_nextDue; }
    QDateEdit *completedDateEdit() const { return m_completedDate; }
    ui::FormRow *nextDueRow() const { return m_nextDueRow; }
    ui::FormRow *correctiveRow() const { return m_correctiveRow; }
    ui::Label *intervalCaption() const { return m_intervalCaption; }
    ParticipantsEditor *participants() const { return m_participants; }
    QLineEdit *completedByField() const { return m_completedBy; }
    QLineEdit *locationField() const { return m_location; }
    QLineEdit *correctiveField() const { return m_corrective; }
    QLineEdit *notesField() const { return m_notes; }
    // Chooses the result: true "Passed / Satisfactory", false "Non-Conformity Found".
    void setPassed(bool passed);

private:
    void applyDefinitionInterval();
    void refresh();

    AppViewModel &m_vm;
    QList<ISMCheckDefinition> m_offered;
    std::optional<ISMCheckDefinition> m_selected;
    QDateTime m_opened;
    QDateTime m_nextDueMoment;
    bool m_passed = true;
    QComboBox *m_picker;
    QDateEdit *m_completedDate;
    QLineEdit *m_completedBy, *m_location, *m_corrective, *m_notes;
    ParticipantsEditor *m_participants;
    ui::SegmentedControl *m_result;
    QCheckBox *m_setNextDue;
    QDateEdit *m_nextDue;
    ui::Label *m_intervalCaption;
    ui::FormRow *m_nextDueRow, *m_correctiveRow;
    ui::PillButton *m_save;
};
