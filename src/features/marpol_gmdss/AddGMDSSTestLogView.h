#pragma once

#include "features/marpol_gmdss/LogEntrySheet.h"
#include "model/GMDSSTestLog.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class SegmentedControl;
} // namespace ui

// The sheet that logs one test of the vessel's GMDSS radio equipment, or edits one: type, date,
// result, who performed it and notes. An edited entry stays on the vessel it was logged for.
class AddGMDSSTestLogView : public LogEntrySheet {
    Q_OBJECT
public:
    AddGMDSSTestLogView(AppViewModel &vm, std::optional<GMDSSTestLog> editing, QWidget *parent = nullptr);

    GMDSSTestLog log() const;
    void setResult(GMDSSTestResult result);

    QComboBox *typePicker() const { return m_type; }
    QLineEdit *performedByField() const { return m_performedBy; }
    QPlainTextEdit *notesEditor() const { return m_notes; }

protected:
    void store() override;

private:
    std::optional<GMDSSTestLog> m_editing;
    GMDSSTestResult m_result = GMDSSTestResult::pass;
    QComboBox *m_type;
    ui::SegmentedControl *m_resultControl;
    QLineEdit *m_performedBy;
    QPlainTextEdit *m_notes;
};
