// The steps that are not plain record tables: ISM check definitions (their own library), the
// yard (pull only, per vessel) and the user's settings row.

#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/rows/SBISMCheckDefinitionRow.h"
#include "cloud/rows/SBPunchListItemRow.h"
#include "cloud/rows/SBUserSettingsRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardLogEntryRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "cloud/sync/SyncErrors.h"
#include "cloud/sync/SyncMerge.h"
#include "cloud/sync/SyncStepContext.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"
#include "cloud/sync/SyncTableStep.h"
#include "model/YardPeriodOrdering.h"

using namespace Qt::Literals::StringLiterals;
using SyncTable::DoneAway;

QCoro::Task<> SyncSteps::ismDefinitions(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"ism_check_definitions"_s;
    const QString account = m.currentAccountID();
    const SyncTable::Spec spec {u"ismdefs"_s, u"⬆️ syncISMCheckDefinitions: uploading "_s, QString(), QString()};
    SyncTable::State state;
    const std::optional<QSet<QString>> dirtyOnes;
    co_await SyncTable::list(store, client, ctx, table, account, spec.order, &state);
    co_await SyncTable::pushDirty<ISMCheckDefinition>(
        store, client, ctx, table, spec, userID, account, &state, dirtyOnes);
    co_await SyncTable::pushDeletions(client, store, ctx, table, &state);

    // An account whose server holds none gets this device's list. That includes a server that
    // holds only what this step just sent: the library's first list (the built-in checks) carries
    // no marks, and would otherwise be replaced by the few definitions edited here.
    const QList<ISMCheckDefinition> now = store.read<ISMCheckDefinition>(table);
    const bool onlyOurs = std::all_of(state.listing.begin(), state.listing.end(),
        [&](const std::pair<QString, QString> &listed) { return state.pushed.contains(listed.first); });
    if (onlyOurs && !now.isEmpty()) {
        // A server that holds none has no version to put a refused change back to: it stays as it
        // is here, unmarked, so that it is not sent again and again.
        QList<QUuid> refused;
        for (const SyncTable::Refusal &refusal : std::as_const(state.refusals)) {
            if (refusal.kind != UserSentences::Undone::remove)
                refused.append(refusal.id);
        }
        store.clearDirty(table, refused);
        const QSet<QString> deleted = store.deletedIDs(table);
        QSet<QString> seed;
        for (const ISMCheckDefinition &definition : now) {
            const QString key = SyncMerge::idText(definition.id);
            if (!deleted.contains(key) && !state.pushed.contains(key))
                seed.insert(key);
        }
        if (!seed.isEmpty()) {
            qCInfo(syncLog).noquote()
                << u"⬆️ syncISMCheckDefinitions: seeding empty server with %1 local definitions"_s.arg(seed.size());
            const std::optional<QSet<QString>> only = seed;
            co_await SyncTable::pushDirty<ISMCheckDefinition>(
                store, client, ctx, table, spec, userID, account, &state, only);
        }
    } else {
        SyncTable::FetchedRows<ISMCheckDefinition, SBISMCheckDefinitionRow> fetched
            = co_await SyncTable::fetchChanged<ISMCheckDefinition, SBISMCheckDefinitionRow>(
                store, client, ctx, table, account, spec.order, &state);
        SyncTable::PulledRows<ISMCheckDefinition, SBISMCheckDefinitionRow> pulled
            = co_await SyncTable::readPulled<ISMCheckDefinition, SBISMCheckDefinitionRow>(
                ctx, std::move(fetched), &state);
        store.records<ISMCheckDefinition>(table).applyPulledChanges(
            SyncTable::merge<ISMCheckDefinition, SBISMCheckDefinitionRow>(
                store, table, state, pulled, userID, account));
        SyncTable::sayUndone<ISMCheckDefinition>(store, ctx, table, state);
    }
    qCInfo(syncLog).noquote() << u"📋 ism check definitions: "_s
            + QString::number(store.read<ISMCheckDefinition>(table).size());
    state.left.throwIfAny();
}

namespace {
// The periods' children by the key of their period, as records.
template <typename Child, typename Row>
QHash<QString, QList<Child>> childrenByPeriod(const QByteArray &body)
{
    QHash<QString, QList<Child>> children;
    if (body.isEmpty())
        return children;
    for (const Row &row : SupabaseClient::decodeRows<Row>(SupabaseClient::parseJSON(body)))
        children[RowCoding::idKey(row.yardPeriodId)].append(fromRow(row));
    return children;
}

// The bodies of the four yard tables of a vessel made its periods, children joined, in the order
// the server listed the periods. A vessel's work orders run to thousands: read on the thread pool.
QList<YardPeriod> yardPeriodsOf(const QList<SBYardPeriodRow> &periodRows, const QByteArray &ordersBody,
    const QByteArray &itemsBody, const QByteArray &entriesBody)
{
    QHash<QString, QList<WorkOrder>> orders = childrenByPeriod<WorkOrder, SBWorkOrderRow>(ordersBody);
    QHash<QString, QList<PunchListItem>> items = childrenByPeriod<PunchListItem, SBPunchListItemRow>(itemsBody);
    QHash<QString, QList<YardLogEntry>> entries = childrenByPeriod<YardLogEntry, SBYardLogEntryRow>(entriesBody);
    QList<YardPeriod> periods;
    periods.reserve(periodRows.size());
    for (const SBYardPeriodRow &row : periodRows) {
        YardPeriod period = fromRow(row);
        const QString key = SyncMerge::idText(period.id);
        period.workOrders = orders.take(key);
        period.punchList = items.take(key);
        period.logEntries = entries.take(key);
        periods.append(std::move(period));
    }
    return periods;
}
} // namespace

QCoro::Task<> SyncSteps::yard(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const std::optional<QUuid> vessel = store.selectedVesselID();
    if (!vessel)
        co_return;
    const std::optional<QString> query = u"vessel_id=eq."_s + SyncMerge::idText(*vessel);

    // Named here: temporaries inside co_await expressions are not safe with every compiler.
    const QString periodsTable = u"yard_periods"_s, ordersTable = u"work_orders"_s, punchTable = u"punch_list_items"_s,
                  logTable = u"yard_log_entries"_s;
    // Every body is read on the thread pool: decoding a vessel's work orders on the window's thread
    // held it for a frame and more on every run.
    QByteArray periodsBody = co_await client.selectBody(periodsTable, query);
    ctx->check();
    ctx->answered();
    QFuture<std::shared_ptr<DoneAway<QList<SBYardPeriodRow>>>> readingPeriods
        = SyncTable::runAway([body = std::move(periodsBody)] {
              return SupabaseClient::decodeRows<SBYardPeriodRow>(SupabaseClient::parseJSON(body));
          });
    const std::shared_ptr<DoneAway<QList<SBYardPeriodRow>>> readPeriods = co_await readingPeriods;
    QList<SBYardPeriodRow> periodRows = readPeriods->take();
    ctx->check();
    // A child select that fails ends the step (the run reports it): reading it as empty would show
    // the periods without their work orders and write that over the cache.
    QByteArray orders, items, entries;
    if (!periodRows.isEmpty()) {
        orders = co_await client.selectBody(ordersTable, query);
        ctx->check();
        ctx->answered();
        items = co_await client.selectBody(punchTable, query);
        ctx->check();
        ctx->answered();
        entries = co_await client.selectBody(logTable, query);
        ctx->check();
    }
    QFuture<std::shared_ptr<DoneAway<QList<YardPeriod>>>> reading = SyncTable::runAway(
        [periodRows = std::move(periodRows), orders = std::move(orders), items = std::move(items),
            entries = std::move(entries)] { return yardPeriodsOf(periodRows, orders, items, entries); });
    const std::shared_ptr<DoneAway<QList<YardPeriod>>> read = co_await reading;
    QList<YardPeriod> periods = read->take();
    ctx->check();

    // Periods changed here whose push has not succeeded keep their local state (children
    // included); an empty answer leaves only those.
    for (const YardPeriod &local : store.pendingYardPeriods(*vessel)) {
        const auto it = std::find_if(
            periods.begin(), periods.end(), [&](const YardPeriod &period) { return period.id == local.id; });
        if (it != periods.end())
            *it = local;
        else
            periods.append(local);
    }
    sortYardPeriodsNewestFirst(periods);
    const QUuid vesselID = *vessel;
    co_await store.writeYardCache(vesselID, periods);
    ctx->check();

    const QString account = m.currentAccountID();
    // The files the work orders and punch-list items name, in order; names that are not plain
    // file names are never asked for.
    int workOrders = 0;
    QList<FileRequest> files;
    auto add = [&](const QUuid &record, const QList<QString> &names, const QString &bucket) {
        for (const QString &name : names) {
            if (name.isEmpty() || name.contains(u'/') || name == u"."_s || name == u".."_s)
                continue;
            files.append({bucket, RowCoding::uuidText(record), name, name});
        }
    };
    for (const YardPeriod &period : periods) {
        workOrders += int(period.workOrders.size());
        for (const WorkOrder &order : period.workOrders) {
            add(order.id, order.photoPaths, u"yard_photos"_s);
            add(order.id, order.documentPaths, u"yard_docs"_s);
        }
        for (const PunchListItem &item : period.punchList) {
            add(item.id, item.photoPaths, u"yard_photos"_s);
            add(item.id, item.documentPaths, u"yard_docs"_s);
        }
    }
    // Awaited with named arguments only: this compiler destroys temporaries made inside an await
    // expression twice.
    for (const FileRequest &file : files) {
        co_await fetchIfMissing(m, file, account, userID);
        ctx->check();
    }
    store.setYardPeriods(periods);
    qCInfo(syncLog).noquote() << u"🏗 Yard sync: %1 periods, %2 WOs"_s.arg(periods.size()).arg(workOrders);
}

namespace {
// The values of a settings row that a user sets (not its stamp or the writing app's version).
bool sameSettings(const SBUserSettingsRow &a, const SBUserSettingsRow &b)
{
    return a.selectedVessel() == b.selectedVessel() && a.weatherLocation == b.weatherLocation
        && a.tideStationId == b.tideStationId && a.tideStationName == b.tideStationName
        && a.onboardingComplete == b.onboardingComplete && a.displayName == b.displayName;
}
} // namespace

namespace {
// Columns of the settings row that are not the user's values: never counted as a change, always
// sent with one.
bool isSettingsBookkeeping(const QString &column)
{
    return SyncMerge::isKeyColumn(column) || column == QLatin1StringView("app_version");
}
// The row's JSON object, its vessel id in one spelling (the server may return another case).
std::optional<QJsonObject> settingsObject(SBUserSettingsRow row)
{
    row.selectedVesselId = SBUserSettingsRow::vesselIdText(row.selectedVessel());
    return SyncMerge::rowObject(row);
}

QStringList userChanges(const QJsonObject &now, const QJsonObject &before)
{
    QStringList changed;
    for (const QString &column : SyncMerge::changedColumns(now, before)) {
        if (!isSettingsBookkeeping(column))
            changed.append(column);
    }
    return changed;
}
} // namespace

// The cloud row is read first. Once this device and the cloud have agreed on a row, each side's
// changes are the columns that differ from it: this device's go up (only those columns, so another
// device's newer values in the others stay), the cloud's are taken here, and a column changed on
// both keeps this device's value, which goes up last. No clocks are compared. A device that never
// agreed takes the cloud's row unless the user changed a setting here after that row was written.
QCoro::Task<> SyncSteps::userSettings(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"user_settings"_s;
    // Arguments of a coroutine are named objects: this compiler destroys a temporary converted
    // inside an await expression twice.
    const std::optional<QString> query = u"user_id=eq."_s + userID;
    const QList<SBUserSettingsRow> rows = co_await client.select<SBUserSettingsRow>(table, query);
    ctx->check();
    const std::optional<SBUserSettingsRow> remote = rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    const SBUserSettingsRow local = store.makeUserSettingsRow(userID);
    const std::optional<QJsonObject> localObject = settingsObject(local);
    const std::optional<QJsonObject> remoteObject = remote ? settingsObject(*remote) : std::nullopt;
    if (!localObject || (remote && !remoteObject))
        throw SyncStepError(u"the settings row cannot be written as JSON"_s);
    const std::optional<SBUserSettingsRow> agreed = store.agreedSettings(userID);
    const std::optional<QJsonObject> agreedObject = agreed ? settingsObject(*agreed) : std::nullopt;

    QStringList push; // this device's changes to send; empty: nothing goes up
    if (!remote) {
        push = userChanges(*localObject, QJsonObject());
        push.append(u"user_id"_s); // a first row goes whole
    } else if (agreedObject) {
        push = userChanges(*localObject, *agreedObject);
    } else {
        const std::optional<QDateTime> changedAt = store.settingsChangedLocallyAt(userID);
        if (changedAt && *changedAt > remote->updatedAt)
            push = userChanges(*localObject, *remoteObject);
    }

    std::optional<SBUserSettingsRow> stored = remote;
    if (!push.isEmpty()) {
        QStringList columns = push;
        for (const QString &column : localObject->keys()) {
            if (isSettingsBookkeeping(column) && !columns.contains(column))
                columns.append(column);
        }
        columns.sort();
        const QByteArray body
            = QJsonDocument(SyncMerge::restrictTo(*localObject, columns)).toJson(QJsonDocument::Compact);
        const QStringList named = remote ? columns : QStringList();
        const QJsonValue answer = co_await client.upsertRows(body, table, named, true);
        ctx->check();
        stored.reset();
        if (answer.isArray() && !answer.toArray().isEmpty()) {
            if (auto row = SBUserSettingsRow::fromJSON(answer.toArray().first(), JsonCoding::cloud()))
                stored = std::move(row).value();
        }
        qCInfo(syncLog).noquote() << "⚙️ user settings: pushed local";
    }

    // The row both sides hold now: the cloud's with this device's changes laid over it.
    SBUserSettingsRow agreedNow = stored.value_or(local);
    if (stored) {
        const std::optional<QJsonObject> storedObject = settingsObject(*stored);
        if (storedObject && remote && push.isEmpty()) {
            QJsonObject merged = *storedObject;
            if (agreedObject) {
                for (const QString &column : userChanges(*localObject, *agreedObject))
                    merged.insert(column, localObject->value(column));
            }
            if (auto row = SBUserSettingsRow::fromJSON(QJsonValue(merged), JsonCoding::cloud()))
                agreedNow = std::move(row).value();
        }
        if (!sameSettings(agreedNow, local)) {
            store.applyUserSettingsRow(agreedNow);
            qCInfo(syncLog).noquote() << u"⚙️ user settings: applied newer remote (%1)"_s.arg(
                stored->updatedAt.toUTC().toString(u"yyyy-MM-dd HH:mm:ss +0000"_s));
        } else if (push.isEmpty()) {
            qCInfo(syncLog).noquote() << "⚙️ user settings: local in sync";
        }
    }
    // Kept in the one spelling the comparisons read: the server answers a push with the vessel id
    // as it stores it, and a later run's row spells it as this device writes ids. The same row
    // agreed again is then the same value, and nothing is written.
    agreedNow.selectedVesselId = SBUserSettingsRow::vesselIdText(agreedNow.selectedVessel());
    store.settingsAgreed(userID, agreedNow);
}
