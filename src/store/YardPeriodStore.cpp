/*
 * Keeps a vessel's yard periods in a local cache, sends changed periods to the cloud and merges
 * cloud loads back in. A save changes the list in memory, sets a pending mark, writes the cache
 * and starts a push; the mark goes once the latest state was sent. A cloud load puts the marked
 * periods from the cache over the answer, so mark and cache have to be written for an edit to
 * survive it. m_periods and m_encoded run in parallel by index and have to change together. The
 * coroutines keep a QPointer because their owner may be destroyed while they wait.
 */
#include "store/YardPeriodStore.h"

#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "cloud/rows/SBPunchListItemRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardLogEntryRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "model/JsonWriter.h"
#include "model/YardPeriodOrdering.h"
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/CloudErrorText.h"
#include "store/TeamService.h"
#include "store/UploadService.h"
#include "store/YardCloud.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QCoroTimer>

using namespace Qt::Literals::StringLiterals;

namespace YardCache {

// Upper case here, while the cloud query and the row matching below use lower case. A key built in
// another case would miss the entries already stored.
QString cacheKey(const QUuid &vesselID)
{
    return vesselID.toString(QUuid::WithoutBraces).toUpper() + u"_yard_periods"_s;
}

// The user key is part of the name, so the marks of one user are not read as those of another
// after a change of user.
QString pendingKey(const QString &userKey)
{
    return u"pendingYardPeriods_"_s + userKey;
}

namespace {
// A slash does not occur in an id's text, so pendingMarks can split the mark at it again.
QString markText(const PendingMark &mark)
{
    return JsonValues::uuidText(mark.vesselID) + u'/' + JsonValues::uuidText(mark.periodID);
}

// An empty list removes the key instead of storing an empty array; pendingMarks returns an empty
// list in both cases.
void writeMarks(UserDefaults &defaults, const QString &userKey, const QList<PendingMark> &marks)
{
    if (marks.isEmpty()) {
        defaults.remove(pendingKey(userKey));
        return;
    }
    QJsonArray array;
    for (const PendingMark &mark : marks)
        array.append(markText(mark));
    // On the store's writer thread, as the cache entry it marks: an edit's first mark waited for the
    // disk in the edit. Reads see it at once, and a later write of the key waits for it.
    defaults.setDataInBackground(pendingKey(userKey), QJsonDocument(array).toJson(QJsonDocument::Compact));
}
} // namespace

// Reads leniently: text that is not a JSON array gives no marks, and an element without two
// readable ids is skipped. Adding or removing a mark writes back what was read here, so skipped
// elements are gone after the next such write.
QList<PendingMark> pendingMarks(const UserDefaults &defaults, const QString &userKey)
{
    QList<PendingMark> marks;
    const std::optional<QByteArray> stored = defaults.data(pendingKey(userKey));
    if (!stored)
        return marks;
    for (const QJsonValue &value : QJsonDocument::fromJson(*stored).array()) {
        // An element that is not a string gives an empty text, which parses to null ids and is
        // dropped by the test below.
        const QString text = value.toString();
        const QUuid vessel = QUuid::fromString(text.section(u'/', 0, 0));
        const QUuid period = QUuid::fromString(text.section(u'/', 1, 1));
        if (!vessel.isNull() && !period.isNull())
            marks.append({vessel, period});
    }
    return marks;
}

// A period edited many times before its push carries one mark, and the repeated saves write
// nothing here.
void addPendingMark(UserDefaults &defaults, const QString &userKey, const PendingMark &mark)
{
    QList<PendingMark> marks = pendingMarks(defaults, userKey);
    if (marks.contains(mark))
        return;
    marks.append(mark);
    writeMarks(defaults, userKey, marks);
}

void removePendingMark(UserDefaults &defaults, const QString &userKey, const PendingMark &mark)
{
    // Reads the stored list afresh, since other marks may have been added while a push was
    // running; the list is written only when something was removed.
    QList<PendingMark> marks = pendingMarks(defaults, userKey);
    if (marks.removeAll(mark) > 0)
        writeMarks(defaults, userKey, marks);
}

std::optional<QList<YardPeriod>> read(
    UserDefaults &defaults, const QUuid &vesselID, QByteArray *entry, QList<QByteArray> *encoded)
{
    const QString key = cacheKey(vesselID);
    const std::optional<QByteArray> stored = defaults.data(key);
    if (!stored)
        return std::nullopt;
    QList<QByteArrayView> texts;
    // The texts are asked for only when the caller wants the encodings.
    Result<QList<YardPeriod>> decoded = YardPeriod::decodeCache(*stored, encoded ? &texts : nullptr);
    if (!decoded) {
        // The bytes are kept aside already at the read, and the caller gets the same answer as for
        // a missing entry.
        UnreadableBlob::keep(defaults, key, *stored, decoded.error().message());
        return std::nullopt;
    }
    QList<YardPeriod> periods = std::move(decoded).value();
    if (encoded) {
        // Each period keeps its own bytes through the sort; none when the text was not the writer's.
        encoded->clear();
        encoded->reserve(periods.size());
        // The views own no bytes, so each text is copied before the stored entry goes out of
        // scope. An empty array stands for a period that has to be encoded at the next save.
        for (qsizetype i = 0; i < periods.size(); ++i)
            encoded->append(texts.isEmpty() ? QByteArray() : texts[i].toByteArray());
        sortYardPeriodsNewestFirst(periods, *encoded);
    } else {
        sortYardPeriodsNewestFirst(periods);
    }
    // Set only after a successful decode, because writeEncoded takes these bytes as known to read
    // and skips its own check for them.
    if (entry)
        *entry = *stored;
    return periods;
}

// Encodes every period and passes no known bytes, so writeEncoded decodes the stored entry before
// replacing it. It serves lists that are not the ones on screen, for which no encodings are kept.
bool write(UserDefaults &defaults, const QUuid &vesselID, const QList<YardPeriod> &periods)
{
    const std::optional<QByteArray> json = YardPeriod::encodeCache(periods);
    return json && writeEncoded(defaults, vesselID, *json);
}

// The tests run from cheap to dear: is anything stored, is it the entry already known to read, and
// only then a full decode. When the store passes its last entry and the stored bytes equal it, the
// decode is spared.
bool writeEncoded(UserDefaults &defaults, const QUuid &vesselID, const QByteArray &json, const QByteArray &readable)
{
    const QString key = cacheKey(vesselID);
    // Bytes that could not be read are kept aside before anything replaces them.
    if (const std::optional<QByteArray> stored = defaults.data(key);
        stored && (readable.isEmpty() || *stored != readable) && !YardPeriod::decodeCache(*stored)) {
        // Going on after a failed keep would overwrite the only copy of the bytes.
        if (!UnreadableBlob::keep(defaults, key, *stored, u"unreadable yard cache replaced"_s))
            return false;
    }
    // A vessel's periods are one entry, hundreds of kilobytes at a yard period's height, rewritten
    // on every edit: the disk is waited for on the store's writer thread, not in the edit.
    defaults.setDataInBackground(key, json);
    // True says that the entry was handed to the writer thread, not that it has reached the disk.
    return true;
}

// The marks hold ids only; the content comes from the cache entry. A mark whose period is not in
// the entry therefore yields nothing, and without marks for this vessel the entry is not decoded
// at all.
QList<YardPeriod> pendingPeriods(UserDefaults &defaults, const QString &userKey, const QUuid &vesselID)
{
    QSet<QUuid> ids;
    for (const PendingMark &mark : pendingMarks(defaults, userKey)) {
        if (mark.vesselID == vesselID)
            ids.insert(mark.periodID);
    }
    QList<YardPeriod> pending;
    if (ids.isEmpty())
        return pending;
    const std::optional<QList<YardPeriod>> cached = read(defaults, vesselID);
    if (!cached)
        return pending;
    for (const YardPeriod &period : *cached) {
        if (ids.contains(period.id))
            pending.append(period);
    }
    return pending;
}

// With A and B loaded and B and C pending, the result holds the loaded A, the local B and the
// local C. C is a period the cloud has not returned, such as one created here, and would vanish
// from the list if it were not appended.
QList<YardPeriod> keepPending(QList<YardPeriod> loaded, const QList<YardPeriod> &pending)
{
    for (const YardPeriod &local : pending) {
        const auto it = std::find_if(
            loaded.begin(), loaded.end(), [&](const YardPeriod &period) { return period.id == local.id; });
        if (it != loaded.end())
            *it = local;
        else
            loaded.append(local);
    }
    sortYardPeriodsNewestFirst(loaded);
    return loaded;
}

} // namespace YardCache

namespace {
void yardFailure(const QString &error)
{
    qInfo().noquote() << u"❌ Yard sync: "_s + error;
}

// A set, because recordRemovedChildren looks up each earlier id in it.
template <typename Child>
QSet<QUuid> idsOf(const QList<Child> &children)
{
    QSet<QUuid> ids;
    for (const Child &child : children)
        ids.insert(child.id);
    return ids;
}

// The period key has to be in lower case, as only the row's side is converted here. The children
// keep the order of the rows.
template <typename Child, typename Row>
QList<Child> childrenOf(const QList<Row> &rows, const QString &periodKey)
{
    QList<Child> children;
    for (const Row &row : rows) {
        if (row.yardPeriodId.toLower() == periodKey)
            children.append(fromRow(row));
    }
    return children;
}
} // namespace

// The period is taken by value, because the coroutine goes on after its caller has returned or
// changed its own copy. Rows go out one at a time and the first failure ends the push; rows sent
// before it stay in the cloud, and the next push sends the whole period again.
QCoro::Task<bool> pushYardPeriodRows(AppViewModel &vm, YardPeriod period)
{
    const QString user = vm.defaults().string(u"sb_user_id"_s).value_or(QString());
    if (user.isEmpty() || !vm.cloudClient())
        co_return false;
    QPointer<AppViewModel> self(&vm);
    SupabaseClient *cloud = vm.cloudClient();
    if (vm.accountID().isEmpty())
        co_await vm.team().resolveAccountAndMembership();
    if (!self)
        co_return false;
    // Read again after the wait, since resolving may have filled it in. When it is still empty the
    // push ends with false, and the period's pending mark stays for a later try.
    const QString account = self->accountID();
    if (account.isEmpty()) {
        yardFailure(u"account not known yet — period not sent"_s);
        co_return false;
    }
    // Deletions recorded by the save go out before the new state is written. A delete that fails
    // is caught in there and keeps its own mark, so it does not stop this push.
    co_await flushYardDeletions(*self);
    if (!self)
        co_return false;
    // Named here: temporaries inside co_await expressions are not safe with every compiler.
    const QString periodsTable = u"yard_periods"_s, ordersTable = u"work_orders"_s, punchTable = u"punch_list_items"_s,
                  logTable = u"yard_log_entries"_s;
    const QString photosKind = u"yard_photos"_s, docsKind = u"yard_docs"_s;

    // A row that cannot be built is thrown as an exception too, so that it ends in the same
    // handler as a refused request.
    try {
        RowResult<SBYardPeriodRow> periodRow = toRow(period, user, account);
        if (!periodRow)
            throw std::runtime_error(periodRow.error().message().toStdString());
        const SBYardPeriodRow sent = std::move(periodRow).value();
        // The period row goes first, because the children's rows refer to it by its id.
        co_await cloud->upsert(sent, periodsTable, true);

        for (const WorkOrder &order : std::as_const(period.workOrders)) {
            RowResult<SBWorkOrderRow> row = toRow(order, user, account);
            if (!row)
                throw std::runtime_error(row.error().message().toStdString());
            const SBWorkOrderRow sentOrder = std::move(row).value();
            co_await cloud->upsert(sentOrder, ordersTable, true);
            if (!self)
                co_return false;
            // The files go up under the id of their order, after its row has been written.
            const QString id = JsonValues::uuidText(order.id);
            co_await self->uploads().uploadYardFiles(order.photoPaths, photosKind, id, user);
            if (!self)
                co_return false;
            co_await self->uploads().uploadYardFiles(order.documentPaths, docsKind, id, user);
        }
        for (const PunchListItem &item : std::as_const(period.punchList)) {
            RowResult<SBPunchListItemRow> row = toRow(item, user, account);
            if (!row)
                throw std::runtime_error(row.error().message().toStdString());
            const SBPunchListItemRow sentItem = std::move(row).value();
            co_await cloud->upsert(sentItem, punchTable, true);
            if (!self)
                co_return false;
            const QString id = JsonValues::uuidText(item.id);
            co_await self->uploads().uploadYardFiles(item.photoPaths, photosKind, id, user);
            if (!self)
                co_return false;
            co_await self->uploads().uploadYardFiles(item.documentPaths, docsKind, id, user);
        }
        // Log entries go last and, unlike orders and punch-list items, have no files sent with
        // them.
        for (const YardLogEntry &entry : std::as_const(period.logEntries)) {
            RowResult<SBYardLogEntryRow> row = toRow(entry, user, account);
            if (!row)
                throw std::runtime_error(row.error().message().toStdString());
            const SBYardLogEntryRow sentEntry = std::move(row).value();
            co_await cloud->upsert(sentEntry, logTable, true);
        }
    } catch (const std::exception &error) {
        // The rights test below reads the exception being handled through std::current_exception,
        // so it has to stay inside this block. After other failures the mark stays, and the period
        // is still pending.
        yardFailure(cloudErrorText(error));
        // The member may no longer change the yard: sent again at every run, it would be refused at
        // every run. Without its mark the next pull shows the period as the cloud holds it.
        if (self && UserSentences::isRightsRefusal(std::current_exception())) {
            YardCache::removePendingMark(self->defaults(), self->currentStorageUserKey(), {period.vesselID, period.id});
            qInfo().noquote() << u"↩️ Yard period refused for the member's rights, left as the cloud holds it: "_s
                    + period.name;
        }
        co_return false;
    }
    qInfo().noquote() << u"✅ Yard period synced: "_s + period.name;
    co_return true;
}

// Nothing is loaded here: m_vessel stays empty until loadCache or the first save sets it from the
// selection.
YardPeriodStore::YardPeriodStore(AppViewModel &vm, QObject *parent) : QObject(parent), m_vm(vm)
{
    // One vessel per store: a new selection shows and loads the new vessel's periods.
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        // A signal for the vessel already shown starts no second load.
        if (m_vm.selectedVesselID() != m_vessel)
            startLoad();
    });
}

// The pointer leads into m_periods and holds only until the list changes. Copy the period before
// waiting or saving, as runPushes does.
const YardPeriod *YardPeriodStore::find(const QUuid &id) const
{
    for (const YardPeriod &period : m_periods) {
        if (period.id == id)
            return &period;
    }
    return nullptr;
}

// Asks the stored marks, not the running pushes: a period whose push failed, or which was left
// unsent in an earlier run, is pending although isPushing is false.
bool YardPeriodStore::isPending(const QUuid &periodID) const
{
    if (!m_vessel)
        return false;
    return YardCache::pendingMarks(m_vm.defaults(), m_vm.currentStorageUserKey())
        .contains(YardCache::PendingMark {*m_vessel, periodID});
}

void YardPeriodStore::setLoading(bool loading)
{
    // Without this test, listeners would be told of a change on calls that change nothing.
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}

void YardPeriodStore::startLoad()
{
    // The cache is read at once, so there is something to show during the delay. The cloud load
    // reads the selected vessel when the timer fires, so it follows a selection changed in
    // between.
    loadCache();
    QPointer<YardPeriodStore> self(this);
    QTimer::singleShot(500, this, [self] {
        if (self)
            self->loadFromCloud();
    });
}

// On a change of vessel the load counter goes up, so an answer still on its way for the previous
// vessel no longer matches and goes to that vessel's cache instead of the screen. A missing or
// unreadable entry leaves the list as it is, which after a change of vessel means empty.
void YardPeriodStore::loadCache()
{
    const std::optional<QUuid> vessel = m_vm.selectedVesselID();
    if (vessel != m_vessel) {
        // Another vessel: nothing of the previous one stays on screen.
        ++m_loadGeneration;
        m_vessel = vessel;
        m_periods.clear();
        m_encoded.clear();
        m_entry.clear();
        // The outdated load no longer clears the flag itself, so it is cleared here.
        setLoading(false);
        emit periodsChanged();
    }
    if (!vessel)
        return;
    // The periods' bytes as stored are kept: the first save then encodes only what it changed.
    QList<QByteArray> encoded;
    // The encodings arrive in a local list and are moved in together with the periods, so that the
    // two lists stay in step when the read gives nothing.
    if (std::optional<QList<YardPeriod>> cached = YardCache::read(m_vm.defaults(), *vessel, &m_entry, &encoded)) {
        m_periods = std::move(*cached);
        m_encoded = std::move(encoded);
        emit periodsChanged();
    }
}

// Fetches the four tables, joins the children to their periods in memory and lays pending local
// periods over the result. A failed request leaves both the list and the cache untouched.
QCoro::Task<> YardPeriodStore::loadFromCloud()
{
    const std::optional<QUuid> selected = m_vm.selectedVesselID();
    if (!selected) {
        qInfo().noquote() << u"❌ Yard loadFromSupabase: no selectedVesselID"_s;
        co_return;
    }
    SupabaseClient *client = m_vm.cloudClient();
    if (!client)
        co_return;
    const QUuid vessel = *selected;
    const QString idText = vessel.toString(QUuid::WithoutBraces).toLower();
    qInfo().noquote() << u"🏗 loadFromSupabase starting for vessel "_s + idText;
    const QString query = u"vessel_id=eq."_s + idText;
    const QString periodsTable = u"yard_periods"_s, ordersTable = u"work_orders"_s, punchTable = u"punch_list_items"_s,
                  logTable = u"yard_log_entries"_s;
    QPointer<YardPeriodStore> self(this);
    // Each load takes a new number and only the newest may change the screen. If load 5 starts
    // while load 4 waits, the answer of 4 finds the counter at 5 and is only cached.
    const quint64 generation = ++m_loadGeneration;
    // Loading is shown only when there is nothing to look at; cached periods stay up without it.
    setLoading(m_periods.isEmpty());

    QList<SBYardPeriodRow> periodRows;
    QList<SBWorkOrderRow> orders;
    QList<SBPunchListItemRow> items;
    QList<SBYardLogEntryRow> entries;
    // Names the request under way, so that the handler can log which of the four failed.
    QString stage = u"Yard Supabase load"_s;
    try {
        periodRows = co_await client->select<SBYardPeriodRow>(periodsTable, query);
        qInfo().noquote() << u"🏗 periods from Supabase: "_s + QString::number(periodRows.size());
        if (!periodRows.isEmpty()) {
            // A child that cannot be read stops the load: an empty list would read as deletions.
            stage = u"work_orders decode"_s;
            orders = co_await client->select<SBWorkOrderRow>(ordersTable, query);
            stage = u"punch_list decode"_s;
            items = co_await client->select<SBPunchListItemRow>(punchTable, query);
            stage = u"yard_log decode"_s;
            entries = co_await client->select<SBYardLogEntryRow>(logTable, query);
            qInfo().noquote() << u"🏗 wo:%1 pl:%2 log:%3"_s.arg(orders.size()).arg(items.size()).arg(entries.size());
        }
    } catch (const std::exception &error) {
        // Only the newest load clears the flag; an older one that fails must not end the display
        // of a load still running.
        qInfo().noquote() << u"❌ "_s + stage + u": "_s + cloudErrorText(error);
        if (self && self->m_loadGeneration == generation)
            self->setLoading(false);
        co_return;
    }
    if (!self)
        co_return;

    QList<YardPeriod> periods;
    for (const SBYardPeriodRow &row : std::as_const(periodRows)) {
        YardPeriod period = fromRow(row);
        // Lower case, as childrenOf expects it.
        const QString key = period.id.toString(QUuid::WithoutBraces).toLower();
        period.workOrders = childrenOf<WorkOrder>(orders, key);
        period.punchList = childrenOf<PunchListItem>(items, key);
        period.logEntries = childrenOf<YardLogEntry>(entries, key);
        periods.append(std::move(period));
    }
    // Local work that has not reached the cloud wins over the answer, which may predate it.
    const QList<YardPeriod> pending = YardCache::pendingPeriods(m_vm.defaults(), m_vm.currentStorageUserKey(), vessel);
    // The pending periods are read after the last request, so an edit saved while the requests ran
    // is kept as well.
    periods = YardCache::keepPending(std::move(periods), pending);
    if (m_loadGeneration == generation && m_vessel == vessel) {
        setLoading(false);
        replacePeriods(periods, vessel);
    } else {
        // An answer that has been overtaken, or belongs to a vessel no longer shown, does not
        // touch the list on screen.
        YardCache::write(m_vm.defaults(), vessel, periods);
    }
    qInfo().noquote() << u"✅ Yard loaded from Supabase: "_s + QString::number(periods.size()) + u" periods"_s;
}

void YardPeriodStore::replacePeriods(QList<YardPeriod> periods, const QUuid &vesselID)
{
    m_periods = std::move(periods);
    // One empty encoding per period: the old bytes belong to the old list, so the next write
    // encodes every period anew.
    m_encoded = QList<QByteArray>(m_periods.size());
    if (m_vessel == vesselID)
        writeCache();
    else
        YardCache::write(m_vm.defaults(), vesselID, m_periods);
    // Sent after the cache write, so a listener that reads the cache finds the new list.
    emit periodsChanged();
}

// Fills the gaps in m_encoded and joins the texts into one JSON array. If one period cannot be
// encoded there is no result, but encodings made before it are kept for the next try.
std::optional<QByteArray> YardPeriodStore::encodedPeriods()
{
    Q_ASSERT(m_encoded.size() == m_periods.size());
    // Two brackets and one comma per period, which is one more than needed. Three periods of 10
    // bytes reserve 2 + 3 + 30 = 35 bytes and use 34; an empty list gives the two brackets alone.
    qsizetype size = 2 + m_periods.size();
    for (qsizetype i = 0; i < m_periods.size(); ++i) {
        if (m_encoded[i].isEmpty()) {
            // The joined text has to equal what YardPeriod::encodeCache gives for the list, so the
            // date coding here must stay the one used there.
            std::optional<QByteArray> json = encodeJSON(m_periods[i], JsonCoding::isoDates());
            if (!json)
                return std::nullopt;
            m_encoded[i] = std::move(*json);
        }
        size += m_encoded[i].size();
    }
    // The entry is the periods' texts in one array, put together in room made once: it is hundreds
    // of kilobytes, and grown step by step it was copied again at every step.
    QByteArray json;
    json.reserve(size);
    json.append('[');
    for (qsizetype i = 0; i < m_encoded.size(); ++i) {
        if (i > 0)
            json.append(',');
        json.append(m_encoded[i]);
    }
    json.append(']');
    return json;
}

void YardPeriodStore::writeCache()
{
    if (!m_vessel)
        return;
    // Only the periods changed since the last read or write are encoded; the others keep their
    // bytes. The entry as last read or written spares decoding the stored bytes to know they read.
    const std::optional<QByteArray> json = encodedPeriods();
    // m_entry moves on only after a successful write. It then equals the stored bytes, which lets
    // the next save skip the decode.
    if (json && YardCache::writeEncoded(m_vm.defaults(), *m_vessel, *json, m_entry))
        m_entry = *json;
}

// Compares ids only: with a, b and c before and b, c and d after, a is recorded for deletion,
// while d is new and goes out with the push. Nothing is sent from here; flushYardDeletions does
// that, at the latest when the next push starts.
void YardPeriodStore::recordRemovedChildren(const YardPeriod &before, const YardPeriod &after)
{
    const auto record = [this](const QString &table, const QSet<QUuid> &was, const QSet<QUuid> &is) {
        for (const QUuid &id : was) {
            if (!is.contains(id))
                recordYardDeletion(m_vm, table, id);
        }
    };
    record(u"work_orders"_s, idsOf(before.workOrders), idsOf(after.workOrders));
    record(u"punch_list_items"_s, idsOf(before.punchList), idsOf(after.punchList));
    record(u"yard_log_entries"_s, idsOf(before.logEntries), idsOf(after.logEntries));
}

// The order matters: the list is changed first, because both the cache write and the push take the
// period from it, and the mark is set before the push that may remove it.
void YardPeriodStore::savePeriod(const YardPeriod &period)
{
    // A save before the first load takes the selected vessel, so that the period can be cached and
    // sent.
    if (!m_vessel)
        m_vessel = m_vm.selectedVesselID();
    if (!m_vessel) {
        // No vessel: a new period shows (and opens) but stays in memory, neither cached nor sent.
        if (!find(period.id)) {
            m_periods.prepend(period);
            m_encoded.prepend(QByteArray());
            emit periodsChanged();
        }
        return;
    }
    const auto it
        = std::find_if(m_periods.begin(), m_periods.end(), [&](const YardPeriod &p) { return p.id == period.id; });
    if (it != m_periods.end()) {
        // Has to come before the assignment, which overwrites the children it compares with.
        recordRemovedChildren(*it, period);
        *it = period;
        // Without this the cache write would store the period's old bytes again.
        m_encoded[it - m_periods.begin()].clear();
    } else {
        m_periods.prepend(period);
        // Keeps the indexes of the two lists aligned; the empty entry has the new period encoded
        // at the next write.
        m_encoded.prepend(QByteArray());
    }
    YardCache::addPendingMark(m_vm.defaults(), m_vm.currentStorageUserKey(), {*m_vessel, period.id});
    writeCache();
    emit periodsChanged();
    schedulePush(period);
}

void YardPeriodStore::deletePeriod(const QUuid &id)
{
    const auto it = std::find_if(m_periods.begin(), m_periods.end(), [&](const YardPeriod &p) { return p.id == id; });
    if (it == m_periods.end())
        return;
    // A copy, because the children's ids are needed after the element is erased.
    const YardPeriod removed = *it;
    // The index is taken from the iterator before the erase below makes it invalid.
    m_encoded.removeAt(it - m_periods.begin());
    m_periods.erase(it);
    emit periodsChanged();
    if (!m_vessel)
        return;
    // A push waiting for this period would bring it back.
    if (m_pushes.contains(id))
        m_pushes[id].reset();
    // A deleted period must not stay marked, as it has nothing left to send.
    YardCache::removePendingMark(m_vm.defaults(), m_vm.currentStorageUserKey(), {*m_vessel, id});
    // Compared with an empty period, every child counts as removed and is recorded.
    recordRemovedChildren(removed, YardPeriod {});
    writeCache();
    // Recorded before the flush below, which sends what it finds in the stored marks.
    recordYardDeletion(m_vm, u"yard_periods"_s, id);
    // A push still running would write the rows again after the delete: send it when that ends.
    if (m_pushes.contains(id))
        m_deleteAfterPush.insert(id);
    else
        flushYardDeletions(m_vm);
}

// A key in m_pushes means that a push is running, and its value is the state waiting behind it.
// With three quick saves the first is sent, the second is replaced by the third while waiting, and
// the third goes out next: two pushes in all.
void YardPeriodStore::schedulePush(const YardPeriod &period)
{
    if (m_pushes.contains(period.id)) {
        m_pushes[period.id] = period; // sent, as the latest state, when the running push ends
        return;
    }
    // The key is set before the call, because a QCoro task runs at once up to its first wait, and
    // a save made from then on has to find the push running.
    m_pushes.insert(period.id, std::nullopt);
    runPushes(period.id);
}

QCoro::Task<> YardPeriodStore::runPushes(QUuid periodID)
{
    QPointer<YardPeriodStore> self(this);
    // Vessel and user are taken at the start, since either may change during a push and the mark
    // has to be removed under the keys it was set with.
    const QUuid vessel = m_vessel.value_or(QUuid());
    const QString userKey = m_vm.currentStorageUserKey();
    const YardPeriod *first = find(periodID);
    // A copy, as the pointer from find does not outlast a change of the list.
    std::optional<YardPeriod> next = first ? std::optional<YardPeriod>(*first) : std::nullopt;
    AppViewModel &vm = m_vm;
    while (next) {
        const YardPeriod sending = *next;
        const bool ok = co_await pushYardPeriodRows(vm, sending);
        if (!self)
            co_return;
        // Takes the waiting state and empties its place, so a save made during the next push can
        // wait there in turn. If the first state went out while a second was waiting, the mark
        // stays until the second has been sent.
        next = self->m_pushes.value(periodID);
        self->m_pushes[periodID].reset();
        // The mark goes only when the latest state reached the cloud.
        if (ok && !next && self->find(periodID))
            YardCache::removePendingMark(vm.defaults(), userKey, {vessel, periodID});
        emit self->pushFinished(periodID, ok);
    }
    // Tested again because a slot connected to pushFinished may have destroyed the store.
    if (!self)
        co_return;
    // From here on the period counts as not being pushed, and a later save starts a new run.
    self->m_pushes.remove(periodID);
    // The delete was held back by deletePeriod; sent now, it also removes the rows that the last
    // push wrote.
    if (self->m_deleteAfterPush.remove(periodID))
        flushYardDeletions(vm);
}
