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
#include "cloud/sync/SyncTableStep.h"
#include "cloud/sync/SyncStepContext.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"
#include "model/YardPeriodOrdering.h"

using namespace Qt::Literals::StringLiterals;

QCoro::Task<> SyncSteps::ismDefinitions(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"ism_check_definitions"_s;
    const QString account = m.currentAccountID();
    const SyncTable::Spec spec {u"ismdefs"_s, u"⬆️ syncISMCheckDefinitions: uploading "_s, QString(), QString()};
    SyncTable::State state;
    co_await SyncTable::list(store, client, ctx, table, account, spec.order, &state);
    co_await SyncTable::pushDirty<ISMCheckDefinition>(store, client, ctx, table, spec, userID, account, &state);
    co_await SyncTable::pushDeletions(client, store, ctx, table, &state);

    // An account whose server holds none gets this device's list. That includes a server that
    // holds only what this step just sent: the library's first list (the built-in checks) carries
    // no marks, and would otherwise be replaced by the few definitions edited here.
    const QList<ISMCheckDefinition> now = store.read<ISMCheckDefinition>(table);
    const bool onlyOurs = std::all_of(state.listing.begin(), state.listing.end(),
        [&](const std::pair<QString, QString> &listed) { return state.pushed.contains(listed.first); });
    if (onlyOurs && !now.isEmpty()) {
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
        const QHash<QString, QJsonObject> fetched = co_await SyncTable::fetchChanged<ISMCheckDefinition>(
            store, client, ctx, table, account, spec.order, &state);
        QList<ISMCheckDefinition> merged = SyncTable::merge<ISMCheckDefinition, SBISMCheckDefinitionRow>(
            store, table, state, fetched, userID, account);
        store.records<ISMCheckDefinition>(table).applyPulled(std::move(merged));
    }
    qCInfo(syncLog).noquote() << u"📋 ism check definitions: "_s
            + QString::number(store.read<ISMCheckDefinition>(table).size());
    state.left.throwIfAny();
}

namespace {
template <typename Row>
QCoro::Task<QList<Row>> selectOrEmpty(SupabaseClient &client, SyncSteps::Context ctx, QString table, QString query)
{
    QList<Row> rows;
    try {
        rows = co_await client.select<Row>(table, query);
    } catch (...) {
        qCWarning(syncLog).noquote() << u"❌ "_s + table + u" decode: "_s
                + syncErrorDescription(std::current_exception());
    }
    ctx->check();
    co_return rows;
}

template <typename Child, typename Row>
QList<Child> childrenOf(const QList<Row> &rows, const QString &periodKey)
{
    QList<Child> children;
    for (const Row &row : rows) {
        if (RowCoding::idKey(row.yardPeriodId) == periodKey)
            children.append(fromRow(row));
    }
    return children;
}
} // namespace

QCoro::Task<> SyncSteps::yard(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const std::optional<QUuid> vessel = store.selectedVesselID();
    if (!vessel)
        co_return;
    const QString query = u"vessel_id=eq."_s + SyncMerge::idText(*vessel);

    const QList<SBYardPeriodRow> periodRows = co_await client.select<SBYardPeriodRow>(u"yard_periods"_s, query);
    ctx->check();
    if (periodRows.isEmpty()) {
        store.setYardPeriods({});
        co_return;
    }
    const auto orders = co_await selectOrEmpty<SBWorkOrderRow>(client, ctx, u"work_orders"_s, query);
    const auto items = co_await selectOrEmpty<SBPunchListItemRow>(client, ctx, u"punch_list_items"_s, query);
    const auto entries = co_await selectOrEmpty<SBYardLogEntryRow>(client, ctx, u"yard_log_entries"_s, query);

    QList<YardPeriod> periods;
    for (const SBYardPeriodRow &row : periodRows) {
        YardPeriod period = fromRow(row);
        const QString key = SyncMerge::idText(period.id);
        period.workOrders = childrenOf<WorkOrder>(orders, key);
        period.punchList = childrenOf<PunchListItem>(items, key);
        period.logEntries = childrenOf<YardLogEntry>(entries, key);
        periods.append(std::move(period));
    }
    sortYardPeriodsNewestFirst(periods);
    if (const std::optional<QByteArray> json = YardPeriod::encodeCache(periods))
        store.writeYardCache(*vessel, *json);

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

// The cloud row is read first; this device's row goes up only when it was changed here after the
// cloud row was written, so one device's stale values never overwrite another's newer ones.
QCoro::Task<> SyncSteps::userSettings(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"user_settings"_s;
    const QList<SBUserSettingsRow> rows = co_await client.select<SBUserSettingsRow>(table, u"user_id=eq."_s + userID);
    ctx->check();
    const std::optional<SBUserSettingsRow> remote = rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    const std::optional<QDateTime> changedAt = store.settingsChangedLocallyAt(userID);

    if (!remote || (changedAt && *changedAt > remote->updatedAt)) {
        const SBUserSettingsRow local = store.makeUserSettingsRow(userID);
        const std::optional<QJsonObject> localObject = SyncMerge::rowObject(local);
        if (!localObject)
            throw SyncStepError(u"the settings row cannot be written as JSON"_s);
        // Only what changed since the last agreement goes up, so another device's newer values in
        // the other columns stay.
        QStringList columns;
        QJsonObject object = *localObject;
        const std::optional<SBUserSettingsRow> agreed = store.agreedSettings(userID);
        const std::optional<QJsonObject> agreedObject = agreed ? SyncMerge::rowObject(*agreed) : std::nullopt;
        if (remote && agreedObject) {
            columns = SyncMerge::changedColumns(*localObject, *agreedObject);
            object = SyncMerge::restrictTo(*localObject, columns);
        }
        const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        const QJsonValue answer = co_await client.upsertRows(body, table, columns, true);
        ctx->check();
        // The row as the server now holds it (its stamp included), when it says.
        std::optional<SBUserSettingsRow> stored;
        if (answer.isArray() && !answer.toArray().isEmpty()) {
            if (auto row = SBUserSettingsRow::fromJSON(answer.toArray().first(), JsonCoding::cloud()))
                stored = std::move(row).value();
        }
        if (stored && !sameSettings(*stored, local))
            store.applyUserSettingsRow(*stored);
        store.settingsAgreed(userID, stored ? *stored : local);
        qCInfo(syncLog).noquote() << "⚙️ user settings: pushed local";
        co_return;
    }
    const SBUserSettingsRow local = store.makeUserSettingsRow(userID);
    if (sameSettings(local, *remote)) {
        store.settingsAgreed(userID, *remote);
        qCInfo(syncLog).noquote() << "⚙️ user settings: local in sync";
        co_return;
    }
    store.applyUserSettingsRow(*remote);
    store.settingsAgreed(userID, *remote);
    qCInfo(syncLog).noquote() << u"⚙️ user settings: applied newer remote (%1)"_s.arg(
        remote->updatedAt.toUTC().toString(u"yyyy-MM-dd HH:mm:ss +0000"_s));
}
