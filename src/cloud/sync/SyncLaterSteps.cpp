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
#include "model/YardPeriodOrdering.h"

using namespace Qt::Literals::StringLiterals;

QCoro::Task<> SyncSteps::ismDefinitions(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"ism_check_definitions"_s;
    const QString account = m.currentAccountID();
    QStringList problems;
    QSet<QString> sent; // ids the server took during this step

    // Pushes `definitions` one row each; clears the marks of those the library still holds as sent.
    auto upload = [&](QList<ISMCheckDefinition> definitions) -> QCoro::Task<> {
        QList<ISMCheckDefinition> pushed;
        std::exception_ptr failure;
        for (const ISMCheckDefinition &definition : definitions) {
            auto row = toRow(definition, userID, account);
            if (!row) {
                problems.append(definition.title + u" not sent: "_s + row.error().message());
                continue;
            }
            try {
                co_await client.upsert(std::move(row).value(), table, true);
            } catch (...) {
                failure = std::current_exception();
            }
            ctx->check();
            if (failure)
                break;
            pushed.append(definition);
            sent.insert(SyncMerge::idText(definition.id));
        }
        QHash<QUuid, QByteArray> current;
        for (const ISMCheckDefinition &definition : store.ismChecks())
            current.insert(definition.id, encodeJSON(definition).value_or(QByteArray()));
        QList<QUuid> clear;
        for (const ISMCheckDefinition &definition : pushed) {
            if (current.value(definition.id) == encodeJSON(definition).value_or(QByteArray()))
                clear.append(definition.id);
        }
        store.clearDirty(table, clear);
        if (failure)
            std::rethrow_exception(failure);
    };

    const QList<ISMCheckDefinition> library = store.ismChecks();
    const QSet<QString> dirty = store.dirtyIDs(table);
    QList<ISMCheckDefinition> toPush;
    for (const ISMCheckDefinition &definition : library) {
        if (dirty.contains(SyncMerge::idText(definition.id)))
            toPush.append(definition);
    }
    if (!toPush.isEmpty()) {
        qCInfo(syncLog).noquote()
            << u"⬆️ syncISMCheckDefinitions: uploading %1/%2"_s.arg(toPush.size()).arg(library.size());
        co_await upload(toPush);
    }

    for (const QString &text : store.deletedIDs(table)) {
        const QUuid id = QUuid::fromString(text);
        if (id.isNull())
            continue;
        std::exception_ptr failure;
        try {
            co_await client.deleteRow(table, id);
        } catch (...) {
            failure = std::current_exception();
        }
        ctx->check();
        if (failure) {
            if (!isServerRefusal(failure))
                std::rethrow_exception(failure);
            problems.append(u"delete "_s + text + u": "_s + syncErrorDescription(failure));
            continue;
        }
        store.clearDeleted(table, {id});
    }

    const QList<SBISMCheckDefinitionRow> rows
        = co_await client.select<SBISMCheckDefinitionRow>(table, u"account_id=eq."_s + account);
    ctx->check();

    const QList<ISMCheckDefinition> now = store.ismChecks();
    const QSet<QString> deleted = store.deletedIDs(table);
    // An account whose server holds none gets this device's list. That includes a server that
    // holds only what this step just sent: the library's first list (the built-in checks) carries
    // no marks, and would otherwise be replaced by the few definitions edited here.
    const bool onlyOurs = std::all_of(rows.begin(), rows.end(),
        [&](const SBISMCheckDefinitionRow &row) { return sent.contains(RowCoding::idKey(row.id)); });
    if (onlyOurs && !now.isEmpty()) {
        QList<ISMCheckDefinition> seed;
        for (const ISMCheckDefinition &definition : now) {
            const QString key = SyncMerge::idText(definition.id);
            if (!deleted.contains(key) && !sent.contains(key))
                seed.append(definition);
        }
        if (!seed.isEmpty()) {
            qCInfo(syncLog).noquote()
                << u"⬆️ syncISMCheckDefinitions: seeding empty server with %1 local definitions"_s.arg(seed.size());
            co_await upload(seed);
        }
    } else if (!rows.isEmpty()) {
        QList<ISMCheckDefinition> merged
            = SyncMerge::merge<ISMCheckDefinition>(rows, store.ismChecks(), store.dirtyIDs(table), deleted);
        store.applyPulledIsmChecks(std::move(merged));
    }
    qCInfo(syncLog).noquote() << u"📋 ism check definitions: "_s + QString::number(store.ismChecks().size());
    if (!problems.isEmpty())
        throw SyncStepError(problems.join(u"; "_s));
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
        co_await client.upsert(local, table, true);
        ctx->check();
        store.settingsAgreed(userID, local);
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
