#pragma once

#include "model/ShipContact.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class AppViewModel;
class OptionalDateField;
class PickedFileRow;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The sheet that adds one compliance document to a vendor contact: its type, names, number,
// dates, notes and one attached file, kept byte for byte. A file over 20,000,000 bytes or one
// that cannot be read is refused with the reason shown, and the earlier choice stays. A file that
// cannot be written when saving is shown as "Could not save file: " with the reason; the sheet
// stays open and Save tries again.
class AddComplianceDocumentView : public QDialog {
    Q_OBJECT
public:
    AddComplianceDocumentView(AppViewModel &vm, const ShipContact &contact, QWidget *parent = nullptr);

    VendorComplianceDocument builtDocument() const;
    void save();

    PickedFileRow *fileRow() const { return m_file; }
    QComboBox *typePicker() const { return m_type; }
    QLineEdit *field(const QString &label) const;
    OptionalDateField *issueDate() const { return m_issueDate; }
    OptionalDateField *expiryDate() const { return m_expiryDate; }

private:
    AppViewModel &m_vm;
    QUuid m_contactID;
    // The document a save stored without writing its file: later saves update it.
    std::optional<QUuid> m_storedID;
    QList<QLineEdit *> m_fields;
    QComboBox *m_type = nullptr;
    OptionalDateField *m_issueDate = nullptr;
    OptionalDateField *m_expiryDate = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ui::PillButton *m_save = nullptr;
    PickedFileRow *m_file = nullptr;
};
