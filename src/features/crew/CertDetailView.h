#pragma once

#include "model/CrewMember.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The read-only sheet of one certificate: its name and holder, expiry status with the day count,
// details, and the attached file with Open, "Save a copy…" and "Show in Folder". Only PDFs and
// pictures are opened; any other file is offered for saving. The attachment is looked for on disk
// whenever the store changes, so a file that arrives with a sync shows without reopening.
class CertDetailView : public QDialog {
    Q_OBJECT
public:
    CertDetailView(AppViewModel &vm, const CrewMember &member, const CrewCertification &cert, QWidget *parent = nullptr);

    // "No expiry", "Expired", "Expiring soon" or "Valid", and the day-count text ("" for none).
    static QString statusText(const std::optional<int> &days);
    static QString dayCountText(const std::optional<int> &days);

    // The attachment's path on disk, when it is there.
    std::optional<QString> attachmentPath() const;
    void openAttachment();
    void saveCopy();
    void reveal();

    ui::Label *statusLabel() const { return m_status; }
    QWidget *attachmentBox() const { return m_attachmentBox; }
    QWidget *waitingRow() const { return m_waiting; }
    QWidget *fileRow() const { return m_fileRow; }
    QStringList detailLabels() const;

private:
    void refreshAttachment();

    AppViewModel &m_vm;
    CrewMember m_member;
    CrewCertification m_cert;
    ui::Label *m_status = nullptr;
    QVBoxLayout *m_details = nullptr;
    QWidget *m_attachmentBox = nullptr;
    QWidget *m_waiting = nullptr;
    QWidget *m_fileRow = nullptr;
    ui::Label *m_fileSize = nullptr;
    ui::Label *m_openError = nullptr;
};
