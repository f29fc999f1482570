#include "platform/UnreadableBlob.h"

#include "platform/UserDefaults.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcUnreadable, "corvanta.defaults")
}

namespace UnreadableBlob {

QString backupKey(const QString &key)
{
    return key + u".unreadable"_s;
}

bool keep(UserDefaults &defaults, const QString &key, const QByteArray &bytes, const QString &reason)
{
    const QString backup = backupKey(key);
    if (!defaults.setData(backup, bytes)) {
        qCCritical(lcUnreadable).noquote()
            << u"❌ could not keep the unreadable data under %1 (%2); it is left in place"_s.arg(key, reason);
        return false;
    }
    qCWarning(lcUnreadable).noquote() << u"⚠️ unreadable data under %1 (%2, %3 bytes) kept under %4"_s
                                             .arg(key, reason)
                                             .arg(bytes.size())
                                             .arg(backup);
    return true;
}

} // namespace UnreadableBlob
