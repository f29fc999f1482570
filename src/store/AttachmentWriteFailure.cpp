/*
 * Carries a failed attachment write to whoever waits for it, over the shared NotificationCenter.
 * post() packs the failure into a map and from() reads it back under the same keys, so both must
 * change together. A watch has to exist before the write starts, since it collects only what is
 * posted during its life.
 */
#include "store/AttachmentWriteFailure.h"

#include "platform/NotificationCenter.h"

using namespace Qt::Literals::StringLiterals;

const QString AttachmentWriteFailure::notificationName = u"corvantaAttachmentWriteFailed"_s;

void AttachmentWriteFailure::post() const
{
    NotificationCenter::shared().post(notificationName,
        {{u"folder"_s, folder}, {u"recordID"_s, recordID}, {u"fileName"_s, fileName}, {u"reason"_s, reason}});
}

AttachmentWriteFailure AttachmentWriteFailure::from(const Notification &notification)
{
    const QVariantMap &info = notification.userInfo;
    return {info.value(u"folder"_s).toString(), info.value(u"recordID"_s).toUuid(),
        info.value(u"fileName"_s).toString(), info.value(u"reason"_s).toString()};
}

AttachmentWriteWatch::AttachmentWriteWatch()
{
    NotificationCenter::shared().observe(AttachmentWriteFailure::notificationName, &m_observer,
        [this](const Notification &notification) { m_failures.append(AttachmentWriteFailure::from(notification)); });
}

std::optional<QString> AttachmentWriteWatch::failureFor(const QUuid &recordID) const
{
    // The first failure posted for the record wins, and an empty reason still gives a text.
    for (const AttachmentWriteFailure &failure : m_failures) {
        if (failure.recordID == recordID)
            return failure.reason.isEmpty() ? u"the file could not be written"_s : failure.reason;
    }
    return std::nullopt;
}
