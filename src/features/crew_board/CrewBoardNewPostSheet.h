#pragma once

#include "model/CrewBoardPost.h"

#include <QDialog>

#include <functional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class YardAttachmentsSection;
namespace ui {
class PillButton;
}

// The sheet in which a crew member writes a new board notice: type, department, priority, title,
// details, pin, acknowledgement, expiry and attached files. "Post" builds the finished post (author,
// times and expiry taken at that moment), hands it to `onCreate` and closes; "Cancel" keeps
// nothing but the files already copied into the attachment folders.
class CrewBoardNewPostSheet : public QDialog {
    Q_OBJECT
public:
    using OnCreate = std::function<void(const CrewBoardPost &)>;
    CrewBoardNewPostSheet(AppViewModel &vm, OnCreate onCreate, QWidget *parent = nullptr);

    // The post "Post" would create now.
    CrewBoardPost buildPost() const;
    bool canPost() const;
    void createPost();

    QComboBox *typePicker() const { return m_type; }
    QComboBox *departmentPicker() const { return m_department; }
    QComboBox *priorityPicker() const { return m_priority; }
    QComboBox *expiryPicker() const { return m_expiry; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *bodyField() const { return m_body; }
    QCheckBox *pinBox() const { return m_pinned; }
    QCheckBox *acknowledgmentBox() const { return m_requiresAck; }
    YardAttachmentsSection *attachments() const { return m_attachments; }
    ui::PillButton *postButton() const { return m_post; }

private:
    AppViewModel &m_vm;
    OnCreate m_onCreate;
    QComboBox *m_type;
    QComboBox *m_department;
    QComboBox *m_priority;
    QComboBox *m_expiry;
    QLineEdit *m_title;
    QPlainTextEdit *m_body;
    QCheckBox *m_pinned;
    QCheckBox *m_requiresAck;
    YardAttachmentsSection *m_attachments;
    ui::PillButton *m_post;
};
