#pragma once

#include "model/MarpolRecord.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The sheet that logs a MARPOL entry of the selected vessel or edits one: record type, date,
// operation (a preset of the type or any text), quantity, disposal, port, receipt, position,
// signature and notes. Saving needs a vessel and an operation that is more than blanks.
class AddMarpolRecordView : public QDialog {
    Q_OBJECT
public:
    AddMarpolRecordView(AppViewModel &vm, std::optional<MarpolRecord> editing, QWidget *parent = nullptr);

    static QStringList operationPresets(MarpolRecordType type);

    bool canSave() const;
    // The entry as it would be saved now.
    MarpolRecord record() const;
    // Adds or updates the entry and closes; without a vessel it does nothing and stays open.
    void save();
    void setRecordType(MarpolRecordType type);

    ui::PillButton *saveButton() const { return m_save; }
    QComboBox *presetPicker() const { return m_presets; }
    QLineEdit *operationField() const { return m_operation; }
    ui::Label *operationCaption() const { return m_operationCaption; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *portField() const { return m_port; }
    QPlainTextEdit *notesEditor() const { return m_notes; }

private:
    void fillPresets();
    void refresh();

    AppViewModel &m_vm;
    std::optional<MarpolRecord> m_editing;
    MarpolRecordType m_type = MarpolRecordType::oilRecordBook;
    QDateTime m_date;
    QComboBox *m_recordType, *m_presets, *m_disposal;
    QDateEdit *m_dateEdit;
    QLineEdit *m_operation, *m_quantity, *m_port, *m_receipt, *m_latitude, *m_longitude, *m_signedBy;
    QPlainTextEdit *m_notes;
    ui::Label *m_operationCaption;
    ui::PillButton *m_save;
};
