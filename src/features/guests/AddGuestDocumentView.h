#pragma once

#include "model/GuestProfile.h"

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

// The sheet that adds a document to a guest or edits one: category, names, number, optional issue
// and expiry dates, notes and one attached file kept byte for byte. A new document's expiry
// switch follows the category's default until the sheet closes. A picked file over 20,000,000
// bytes, or one that cannot be read, is refused with the reason shown and the earlier choice stays.
class AddGuestDocumentView : public QDialog {
    Q_OBJECT
public:
    AddGuestDocumentView(AppViewModel &vm, const GuestProfile &guest, const std::optional<GuestDocument> &editing,
        QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    void setCategory(GuestDocumentCategory category);
    GuestDocumentCategory category() const;
    GuestDocument builtDocument() const;
    void save();

    PickedFileRow *fileRow() const { return m_file; }
    QString nameCaption() const;
    QLineEdit *field(const QString &label) const;
    QPlainTextEdit *notes() const { return m_notes; }
    OptionalDateField *issueDate() const { return m_issueDate; }
    OptionalDateField *expiryDate() const { return m_expiryDate; }

private:
    void categoryChanged();

    AppViewModel &m_vm;
    QUuid m_guestID;
    std::optional<GuestDocument> m_editing;
    QList<QLineEdit *> m_fields;
    QComboBox *m_category = nullptr;
    ui::Label *m_nameCaption = nullptr;
    OptionalDateField *m_issueDate = nullptr;
    OptionalDateField *m_expiryDate = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    PickedFileRow *m_file = nullptr;
};
