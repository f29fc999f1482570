#pragma once

#include "model/GuestProfile.h"

#include <QDialog>

#include <optional>

class AppViewModel;
namespace ui {
class PillButton;
} // namespace ui

// The read-only sheet of one guest document: its name, guest and category, the expiry status,
// the details, and the attached file with Open, "Save a copy…" and "Show in Folder" — or a notice
// while the file has not reached this device. Open hands only PDFs and pictures to the desktop;
// any other file is offered for saving instead. Shows the copies it was given; the file is looked
// for again whenever the store changes.
class GuestDocumentDetailView : public QDialog {
    Q_OBJECT
public:
    GuestDocumentDetailView(AppViewModel &vm, const GuestProfile &guest, const GuestDocument &document,
        QWidget *parent = nullptr);

    // The stored file on this device, if it is there.
    std::optional<QString> localFilePath() const;
    void openFile();
    void saveCopy();
    void revealFile();

private:
    void rebuild();
    QWidget *buildAttachment(QWidget *parent);

    AppViewModel &m_vm;
    GuestProfile m_guest;
    GuestDocument m_document;
    QWidget *m_body = nullptr;
    std::optional<QString> m_shownFile;
};
