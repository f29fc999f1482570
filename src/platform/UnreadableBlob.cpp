/*
 * Stores undecodable bytes under numbered keys derived from the original key. keep() and
 * keptKeys() both rely on numberedCopies(), which finds the existing copies and sorts them by
 * incident number. keep() then looks for identical bytes, writes the new copy, and only after that
 * removes old ones.
 */
#include "platform/UnreadableBlob.h"

#include "platform/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcUnreadable, "corvanta.defaults")

// The incident number a kept key stands for: 1 for "<key>.unreadable", n for "<key>.unreadable.n"
// (n >= 2); 0 for any other key.
int incidentNumber(const QString &keptKey, const QString &first)
{
    if (keptKey == first)
        return 1;
    // Beyond the first key there must be a dot and at least one more character, hence the 2.
    if (!keptKey.startsWith(first) || keptKey.size() < first.size() + 2 || keptKey.at(first.size()) != u'.')
        return 0;
    bool ok = false;
    const int n = QStringView(keptKey).sliced(first.size() + 1).toInt(&ok);
    // Only the canonical spelling counts (no sign, no leading zero).
    return ok && n >= 2 && keptKey.sliced(first.size() + 1) == QString::number(n) ? n : 0;
}

// Pairs sort by number first, so ".10" comes after ".2"; sorting the keys as text would reverse
// them and drop the wrong copy as the oldest.
QList<std::pair<int, QString>> numberedCopies(const UserDefaults &defaults, const QString &key)
{
    const QString first = UnreadableBlob::backupKey(key);
    QList<std::pair<int, QString>> copies;
    for (const QString &candidate : defaults.keys(first)) {
        if (const int n = incidentNumber(candidate, first))
            copies.append({n, candidate});
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}
} // namespace

namespace UnreadableBlob {

QString backupKey(const QString &key)
{
    return key + u".unreadable"_s;
}

QStringList keptKeys(const UserDefaults &defaults, const QString &key)
{
    QStringList keys;
    for (const auto &copy : numberedCopies(defaults, key))
        keys.append(copy.second);
    return keys;
}

bool keep(UserDefaults &defaults, const QString &key, const QByteArray &bytes, const QString &reason)
{
    const QList<std::pair<int, QString>> copies = numberedCopies(defaults, key);
    for (const auto &copy : copies) {
        if (defaults.data(copy.second) == bytes) {
            qCInfo(lcUnreadable).noquote()
                << u"unreadable data under %1 (%2) is already kept under %3"_s.arg(key, reason, copy.second);
            return true;
        }
    }

    // Counts on from the highest number, not from the number of copies. Once the first has been
    // dropped, copies 2 to 11 are ten in all, and the next must be 12; counting would give 11 and
    // overwrite a kept copy.
    const int number = copies.isEmpty() ? 1 : copies.last().first + 1;
    const QString target = number == 1 ? backupKey(key) : backupKey(key) + u'.' + QString::number(number);
    if (!defaults.setData(target, bytes)) {
        qCCritical(lcUnreadable).noquote()
            << u"❌ could not keep the unreadable data under %1 (%2); it is left in place"_s.arg(key, reason);
        return false;
    }
    qCWarning(lcUnreadable).noquote() << u"⚠️ unreadable data under %1 (%2, %3 bytes) kept under %4"_s
                                             .arg(key, reason)
                                             .arg(bytes.size())
                                             .arg(target);

    // The new copy is safe; only now do the oldest ones beyond the cap go, each logged first.
    for (qsizetype i = 0; i + maxKeptPerKey < copies.size() + 1; ++i) {
        // The list was read before the new copy was written, hence the + 1 in the loop condition.
        // With 9 older copies nothing is dropped, with 10 only index 0 is, and with 12 the first
        // three are, which leaves ten including the new one.
        const QString &oldest = copies.at(i).second;
        qCWarning(lcUnreadable).noquote()
            << u"⚠️ dropping %1 (%2 bytes): more than %3 unreadable copies are kept for %4"_s.arg(oldest)
                   .arg(defaults.data(oldest).value_or(QByteArray()).size())
                   .arg(maxKeptPerKey)
                   .arg(key);
        defaults.remove(oldest);
    }
    return true;
}

} // namespace UnreadableBlob
