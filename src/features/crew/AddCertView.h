#pragma once

#include "model/CrewMember.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The sheet that adds one certificate to a crew member: type (and a name for "Other
// Certificate"), issuing body, number, optional issue and expiry dates, notes and at most one
// attached PDF or picture. A file over 20 MB or one that cannot be read is refused with a message
// and attaches nothing. When the attachment cannot be stored as a file, the certificate keeps its
// bytes and the user is told.
class AddCertView : public QDialog {
    Q_OBJECT
public:
    AddCertView(AppViewModel &vm, const CrewMember &member, QWidget *parent = nullptr);

    CrewCertification builtCertification() const;
    void addCertificate();
    // Reads a picked file as the attach button does.
    void attachFile(const QString &path);
    void clearAttachment();

    QComboBox *typePicker() const { return m_type; }
    QLineEdit *field(const QString &key) const;
    QCheckBox *issueSwitch() const { return m_hasIssue; }
    QCheckBox *expirySwitch() const { return m_hasExpiry; }
    QDateEdit *issuePicker() const { return m_issuePicker; }
    QDateEdit *expiryPicker() const { return m_expiryPicker; }
    QWidget *customNameRow() const { return m_customRow; }
    ui::Label *fileError() const { return m_error; }
    ui::PillButton *attachButton() const { return m_attach; }
    ui::Label *chipName() const { return m_chipName; }
    QString attachedName() const { return m_attachedName; }

signals:
    // The attachment could not be written to disk; its bytes stay with the certificate.
    void attachmentNotStored(const QString &reason);

private:
    void refreshAttachment();

    AppViewModel &m_vm;
    CrewMember m_member;
    QComboBox *m_type = nullptr;
    QLineEdit *m_customName = nullptr;
    QLineEdit *m_issuingBody = nullptr;
    QLineEdit *m_certNumber = nullptr;
    QLineEdit *m_notes = nullptr;
    QWidget *m_customRow = nullptr;
    QCheckBox *m_hasIssue = nullptr;
    QCheckBox *m_hasExpiry = nullptr;
    QDateEdit *m_issuePicker = nullptr;
    QDateEdit *m_expiryPicker = nullptr;
    QWidget *m_issueRow = nullptr;
    QWidget *m_expiryRow = nullptr;
    QDateTime m_issueDate;
    QDateTime m_expiryDate;
    std::optional<QByteArray> m_attachedData;
    QString m_attachedName;
    QStackedWidget *m_attachment = nullptr;
    ui::PillButton *m_attach = nullptr;
    ui::Label *m_chipName = nullptr;
    ui::Label *m_error = nullptr;
};
