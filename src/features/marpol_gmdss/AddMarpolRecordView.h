#pragma once

#include "features/marpol_gmdss/LogEntrySheet.h"
#include "model/MarpolRecord.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class Label;
} // namespace ui

// The sheet that logs a MARPOL entry of the selected vessel or edits one: record type, date,
// operation (a preset of the type or any text), quantity, disposal, port, receipt, position,
// signature and notes. Saving needs a vessel and an operation that is more than blanks.
class AddMarpolRecordView : public LogEntrySheet {
    Q_OBJECT
public:
    AddMarpolRecordView(AppViewModel &vm, std::optional<MarpolRecord> editing, QWidget *parent = nullptr);

    static QStringList operationPresets(MarpolRecordType type);

    bool canSave() const override;
    // The entry as it would be saved now.
    MarpolRecord record() const;
    void setRecordType(MarpolRecordType type);

    QComboBox *presetPicker() const { return m_presets; }
    QLineEdit *operationField() const { return m_operation; }
    ui::Label *operationCaption() const { return m_operationCaption; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *portField() const { return m_port; }
    QPlainTextEdit *notesEditor() const { return m_notes; }

protected:
    void store() override;

private:
    void fillPresets();

    std::optional<MarpolRecord> m_editing;
    MarpolRecordType m_type = MarpolRecordType::oilRecordBook;
    QComboBox *m_recordType, *m_presets, *m_disposal;
    QLineEdit *m_operation, *m_quantity, *m_port, *m_receipt, *m_latitude, *m_longitude, *m_signedBy;
    QPlainTextEdit *m_notes;
    ui::Label *m_operationCaption;
};
