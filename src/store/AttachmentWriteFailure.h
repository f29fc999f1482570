#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

struct Notification;

// An attached file whose bytes could not be written (a full or read-only disk, a folder that
// cannot be made). The store then keeps the bytes in their record, and in its local copy, and
// leaves the record's file name as it was; the next save or load tries again. It posts the
// failure through the shared NotificationCenter, so that the screen that handed the bytes over
// can tell the user why.
struct AttachmentWriteFailure {
    static const QString notificationName;

    QString folder; // the attachment folder: "ship_documents", "vendor_compliance", ...
    QUuid recordID;
    QString fileName;
    QString reason;

    void post() const;
    static AttachmentWriteFailure from(const Notification &notification);
};

// Collects the failures posted while it lives; a form wraps the store call that takes its file
// in one.
class AttachmentWriteWatch {
public:
    AttachmentWriteWatch();
    AttachmentWriteWatch(const AttachmentWriteWatch &) = delete;
    AttachmentWriteWatch &operator=(const AttachmentWriteWatch &) = delete;

    // Why the file of `recordID` was not written; nothing when it was, or when none was written.
    std::optional<QString> failureFor(const QUuid &recordID) const;

private:
    QList<AttachmentWriteFailure> m_failures;
    QObject m_observer; // last, so that its observation ends first
};
