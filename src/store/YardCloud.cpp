// Writing yard periods to the cloud on behalf of the yard screens: the period row, then each work
// order, punch-list item and log entry, with the children's files.
//
// Rows are sent only once the account is known: a row without its account would be refused, and
// the account is what lets the other members see it. Yard rows removed locally are recorded (per
// user, in the defaults) and deleted on the server; each mark is cleared when the server
// confirmed the delete, so a delete that could not be sent is tried again at the next push or run.

#include "store/YardCloud.h"

#include "store/AppViewModel.h"

#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "model/JsonReader.h"
#include "platform/UserDefaults.h"
#include "store/CloudErrorText.h"
#include "store/YardPeriodStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
const QStringList yardTables {u"work_orders"_s, u"punch_list_items"_s, u"yard_log_entries"_s, u"yard_periods"_s};

QString yardDeletionsKey(const QString &userKey)
{
    return u"pendingYardDeletes_"_s + userKey;
}

QStringList readMarks(const UserDefaults &defaults, const QString &userKey)
{
    QStringList marks;
    const std::optional<QByteArray> stored = defaults.data(yardDeletionsKey(userKey));
    if (!stored)
        return marks;
    for (const QJsonValue &value : QJsonDocument::fromJson(*stored).array()) {
        if (value.isString())
            marks.append(value.toString());
    }
    return marks;
}

void writeMarks(UserDefaults &defaults, const QString &userKey, const QStringList &marks)
{
    if (marks.isEmpty())
        defaults.remove(yardDeletionsKey(userKey));
    else
        defaults.setData(
            yardDeletionsKey(userKey), QJsonDocument(QJsonArray::fromStringList(marks)).toJson(QJsonDocument::Compact));
}
} // namespace

QCoro::Task<> pushYardPeriod(AppViewModel &store, YardPeriod period)
{
    co_await pushYardPeriodRows(store, period);
}

QCoro::Task<> deleteYardPeriodFromCloud(AppViewModel &store, QUuid periodID)
{
    const QString table = u"yard_periods"_s;
    recordYardDeletion(store, table, periodID);
    co_await flushYardDeletions(store);
}

void recordYardDeletion(AppViewModel &store, const QString &table, const QUuid &id)
{
    if (!yardTables.contains(table) || id.isNull())
        return;
    const QString userKey = store.currentStorageUserKey();
    QStringList marks = readMarks(store.defaults(), userKey);
    const QString mark = table + u'/' + JsonValues::uuidText(id);
    if (marks.contains(mark))
        return;
    marks.append(mark);
    writeMarks(store.defaults(), userKey, marks);
}

QStringList pendingYardDeletions(const AppViewModel &store)
{
    return readMarks(store.defaults(), store.currentStorageUserKey());
}

// The store is read through a guard after each request: it may be gone when the answer comes.
QCoro::Task<> flushYardDeletions(AppViewModel &store)
{
    const QString user = store.defaults().string(u"sb_user_id"_s).value_or(QString());
    if (user.isEmpty() || !store.cloudClient())
        co_return;
    QStringList marks = readMarks(store.defaults(), user);
    // Children first, periods last: nothing depends on the server's cascade.
    std::stable_sort(marks.begin(), marks.end(), [](const QString &a, const QString &b) {
        return yardTables.indexOf(a.section(u'/', 0, 0)) < yardTables.indexOf(b.section(u'/', 0, 0));
    });
    QPointer<AppViewModel> self(&store);
    SupabaseClient *cloud = store.cloudClient();
    for (const QString &mark : std::as_const(marks)) {
        const QString table = mark.section(u'/', 0, 0);
        const std::optional<QUuid> id = JsonRead::uuid(QJsonValue(mark.section(u'/', 1)));
        bool confirmed = !id || !yardTables.contains(table); // a mark that reads as nothing is dropped
        if (!confirmed) {
            try {
                co_await cloud->deleteRow(table, *id);
                confirmed = true;
            } catch (const std::exception &error) {
                qInfo().noquote() << u"❌ Yard delete: "_s + cloudErrorText(error);
                // Refused for the member's rights, it would be refused again at every run: the mark
                // goes, and the next pull brings the row back.
                confirmed = UserSentences::isRightsRefusal(std::current_exception());
            }
        }
        if (!self)
            co_return;
        if (confirmed) {
            QStringList current = readMarks(self->defaults(), user);
            current.removeAll(mark);
            writeMarks(self->defaults(), user, current);
        }
    }
}
