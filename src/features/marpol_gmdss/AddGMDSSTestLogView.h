#pragma once

#include "model/GMDSSTestLog.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class PillButton;
class SegmentedControl;
} // namespace ui

// The sheet that logs one test of the vessel's GMDSS radio equipment, or edits one: type, date,
// result, who performed it and notes. An edited entry stays on the vessel it was logged for.
class AddGMDSSTestLogView : public QDialog {
    Q_OBJECT
public:
    AddGMDSSTestLogView(AppViewModel &vm, std::optional<GMDSSTestLog> editing, QWidget *parent = nullptr);

    GMDSSTestLog log() const;
    // Adds or updates the entry and closes; without a vessel it does nothing and stays open.
    void save();
    void setResult(GMDSSTestResult result);

    ui::PillButton *saveButton() const { return m_save; }
    QComboBox *typePicker() const { return m_type; }
    QLineEdit *performedByField() const { return m_performedBy; }
    QPlainTextEdit *notesEditor() const { return m_notes; }

private:
    AppViewModel &m_vm;
    std::optional<GMDSSTestLog> m_editing;
    QDateTime m_date;
    GMDSSTestResult m_result = GMDSSTestResult::pass;
    QComboBox *m_type;
    QDateEdit *m_dateEdit;
    ui::SegmentedControl *m_resultControl;
    QLineEdit *m_performedBy;
    QPlainTextEdit *m_notes;
    ui::PillButton *m_save;
};
