// The record tables of a run: push the dirty records, delete on the server exactly the records
// deleted here, pull the account's rows and merge them into the collection without losing local
// work.

#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/rows/SBBunkeringRow.h"
#include "cloud/rows/SBCalendarEventRow.h"
#include "cloud/rows/SBContactRow.h"
#include "cloud/rows/SBCrewMemberRow.h"
#include "cloud/rows/SBDocumentRow.h"
#include "cloud/rows/SBEquipmentRow.h"
#include "cloud/rows/SBGMDSSTestLogRow.h"
#include "cloud/rows/SBGuestProfileRow.h"
#include "cloud/rows/SBISMRecordRow.h"
#include "cloud/rows/SBMarpolRecordRow.h"
#include "cloud/rows/SBSavedWaypointRow.h"
#include "cloud/rows/SBServiceLogRow.h"
#include "cloud/rows/SBShipsLogRow.h"
#include "cloud/rows/SBSubscriptionAccountRow.h"
#include "cloud/rows/SBTaskRow.h"
#include "cloud/rows/SBVesselProfileRow.h"
#include "cloud/rows/SBVesselRow.h"
#include "cloud/rows/SBVoyagePlanRow.h"
#include "cloud/sync/SyncErrors.h"
#include "cloud/sync/SyncMerge.h"
#include "cloud/sync/SyncStepContext.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// How one record table differs from the others.
struct TableStep {
    QString label; // the run's name for the step
    QString uploadLine; // printed before the pushes ("⬆️ syncTasks: uploading "); empty: none
    QString resultLine; // printed after the apply with the collection's size; empty: none
    QString order; // appended to the pull query
};

template <typename Record>
QString recordName(const Record &record)
{
    if constexpr (requires { record.planName; })
        return record.planName;
    else if constexpr (std::is_same_v<Record, CrewMember>) {
        const QString name = (record.firstName + u' ' + record.lastName).trimmed();
        return name.isEmpty() ? u"Unknown"_s : name;
    } else if constexpr (std::is_same_v<Record, GuestProfile>)
        return record.displayName();
    else if constexpr (requires { QString(record.title); }) {
        if (!record.title.trimmed().isEmpty())
            return record.title;
    }
    return SyncMerge::idText(record.id);
}

// What a step could not finish; reported once the step has applied what it pulled.
struct Leftovers {
    QStringList problems;
    void add(const QString &what) { problems.append(what); }
    void throwIfAny() const
    {
        if (!problems.isEmpty())
            throw SyncStepError(problems.join(u"; "_s));
    }
};

// One upsert request; its failure as a value (wrapped: a task cannot give an exception_ptr).
struct Sent {
    std::exception_ptr failure;
};
QCoro::Task<Sent> sendRows(SupabaseClient &client, QByteArray body, QString table)
{
    Sent sent;
    try {
        co_await client.upsertJSON(std::move(body), std::move(table), true);
    } catch (...) {
        sent.failure = std::current_exception();
    }
    co_return sent;
}

// Rows per upsert request, and the most bytes one request body may carry (the server refuses
// larger bodies; a body cut at this size stays far below its limit).
constexpr qsizetype batchRows = 500;
constexpr qsizetype batchBytes = 2 * 1024 * 1024;

// Sends `records` as rows, many to a request (a JSON array: the server writes a request's rows all
// or none, in one transaction), and clears the marks of those the server confirmed and the store
// still holds unchanged. A record that cannot be encoded is not sent. When the server refuses a
// batch, its rows go again one at a time, so that one bad row does not hold back the others; a row
// the server refuses keeps its mark and is noted in `left`. A failure that is not about the rows
// (no reply, the session, an overloaded server) ends the push with that error, after the marks of
// what got through are cleared.
template <typename Record>
QCoro::Task<> pushRecords(SupabaseClient &client, SyncStore &store, SyncSteps::Context ctx, QString table,
    QList<Record> records, QString userID, QString account, Leftovers *left)
{
    struct Encoded {
        qsizetype index;
        QByteArray json;
    };
    QList<Encoded> encoded;
    encoded.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        auto row = toRow(records[i], userID, account);
        std::optional<QByteArray> json;
        QString why;
        if (!row)
            why = row.error().message();
        else if (!(json = encodeJSON(*row, JsonCoding::cloud())))
            why = u"the row cannot be written as JSON"_s;
        if (!json) {
            const QString line = recordName(records[i]) + u" not sent: "_s + why;
            qCWarning(syncLog).noquote() << u"❌ "_s + table + u' ' + line;
            left->add(line);
            continue;
        }
        encoded.append({i, std::move(*json)});
    }

    QList<Record> pushed;
    pushed.reserve(encoded.size());
    std::exception_ptr failure;
    auto refused = [&](qsizetype i, const std::exception_ptr &error) {
        const QString line = recordName(records[encoded[i].index]) + u": "_s + syncErrorDescription(error);
        qCWarning(syncLog).noquote() << u"❌ "_s + table + u" upsert "_s + line;
        left->add(line);
    };

    qsizetype begin = 0;
    while (begin < encoded.size() && !failure && !ctx->cancelled) {
        qsizetype end = begin + 1;
        qsizetype bytes = encoded[begin].json.size() + 2;
        while (end < encoded.size() && end - begin < batchRows && bytes + encoded[end].json.size() + 1 <= batchBytes)
            bytes += encoded[end++].json.size() + 1;

        QByteArray body;
        if (end - begin == 1) {
            body = encoded[begin].json;
        } else {
            body.reserve(bytes);
            body += '[';
            for (qsizetype i = begin; i < end; ++i) {
                if (i > begin)
                    body += ',';
                body += encoded[i].json;
            }
            body += ']';
        }
        const Sent batch = co_await sendRows(client, std::move(body), table);
        const std::exception_ptr batchFailure = batch.failure;
        if (!batchFailure) {
            for (qsizetype i = begin; i < end; ++i)
                pushed.append(records[encoded[i].index]);
        } else if (ctx->cancelled) {
            break;
        } else if (!isRowRefusal(batchFailure)) {
            failure = batchFailure;
        } else if (end - begin == 1) {
            refused(begin, batchFailure);
        } else {
            for (qsizetype i = begin; i < end && !ctx->cancelled; ++i) {
                const Sent single = co_await sendRows(client, encoded[i].json, table);
                const std::exception_ptr rowFailure = single.failure;
                if (!rowFailure) {
                    pushed.append(records[encoded[i].index]);
                } else if (ctx->cancelled) {
                    break;
                } else if (isRowRefusal(rowFailure)) {
                    refused(i, rowFailure);
                } else {
                    failure = rowFailure;
                    break;
                }
            }
        }
        begin = end;
    }
    // Also when cut off by the time-out: what reached the server is done, so the next run goes on
    // from there instead of starting over.
    SyncMerge::clearPushed(store, table, pushed);
    ctx->check();
    if (failure)
        std::rethrow_exception(failure);
}

// Pushes the dirty records of the snapshot (see pushRecords).
template <typename Record>
QCoro::Task<> pushDirty(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, QString table, TableStep spec,
    QString userID, QString account, Leftovers *left)
{
    const QList<Record> snapshot = store.read<Record>();
    const QSet<QString> dirty = store.dirtyIDs(table);
    QList<Record> toPush;
    for (const Record &record : snapshot) {
        if (dirty.contains(SyncMerge::idText(record.id)))
            toPush.append(record);
    }
    if (toPush.isEmpty())
        co_return;
    if (!spec.uploadLine.isEmpty())
        qCInfo(syncLog).noquote() << spec.uploadLine + u"%1/%2"_s.arg(toPush.size()).arg(snapshot.size());
    co_await pushRecords<Record>(client, store, ctx, table, std::move(toPush), userID, account, left);
}

// Deletes on the server exactly the ids recorded as deleted here, clearing each mark once the
// server has confirmed. A refused delete keeps its mark and is noted; the step goes on, and the
// mark keeps the pulled row out of the collection.
QCoro::Task<> pushDeletions(
    SupabaseClient &client, SyncStore &store, SyncSteps::Context ctx, QString table, Leftovers *left)
{
    const QSet<QString> deleted = store.deletedIDs(table);
    for (const QString &text : deleted) {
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
                std::rethrow_exception(failure); // no reply: the pull would fail as well
            left->add(u"delete "_s + text + u": "_s + syncErrorDescription(failure));
            continue;
        }
        store.clearDeleted(table, {id});
        qCInfo(syncLog).noquote() << u"🗑 deleted "_s + table + u' ' + text;
    }
}

template <typename Record, typename Row>
QCoro::Task<QList<Row>> pull(
    SupabaseClient &client, SyncSteps::Context ctx, QString table, QString account, QString order)
{
    QList<Row> rows = co_await client.select<Row>(table, u"account_id=eq."_s + account + order);
    ctx->check();
    co_return rows;
}

// The common step: push, delete, pull, merge, apply.
template <typename Record, typename Row>
QCoro::Task<> tableStep(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, TableStep spec,
    QString userID, QString account, std::function<void(const QList<Record> &)> afterApply = {})
{
    const QString table = QString(Row::tableName);
    Leftovers left;
    co_await pushDirty<Record>(store, client, ctx, table, spec, userID, account, &left);
    co_await pushDeletions(client, store, ctx, table, &left);
    const QList<Row> rows = co_await pull<Record, Row>(client, ctx, table, account, spec.order);

    const QList<Record> merged = SyncMerge::merge<Record>(rows, store, table);
    store.applyPulled(merged);
    if (!spec.resultLine.isEmpty())
        qCInfo(syncLog).noquote() << spec.resultLine + QString::number(merged.size());
    if (afterApply)
        afterApply(merged);
    left.throwIfAny();
}

QString account(const SyncManager &m)
{
    return m.currentAccountID();
}

} // namespace

QCoro::Task<> SyncSteps::vessels(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    const QList<Vessel> before = store.read<Vessel>();
    const TableStep spec {
        u"vessels"_s, u"⬆️ syncVessels: uploading "_s, u"🔄 vessels: "_s, u"&order=sort_order.asc,name.asc"_s};
    // Arguments of a coroutine are passed as named objects: a temporary converted on the way in
    // (a lambda becoming a std::function) is destroyed twice by this compiler.
    const QString acct = account(m);
    SyncStore *s = &store;
    const std::function<void(const QList<Vessel> &)> after = [s, before](const QList<Vessel> &pulled) {
        SyncStore &store = *s;
        // Vessels from before sort orders existed are numbered in the pulled order, in memory
        // only: the numbers are not pushed.
        const bool legacy = !before.isEmpty()
            && std::all_of(before.begin(), before.end(), [](const Vessel &v) { return v.sortOrder == 0; });
        if (legacy && !pulled.isEmpty()) {
            QList<Vessel> numbered = store.read<Vessel>();
            for (qsizetype i = 0; i < numbered.size(); ++i)
                numbered[i].sortOrder = int(i);
            store.applyPulled(numbered);
            qCInfo(syncLog).noquote() << "🔢 backfilled vessel sort orders (legacy data)";
        }
        // The selection must name a vessel this device now holds.
        const QList<Vessel> now = store.read<Vessel>();
        const std::optional<QUuid> selected = store.selectedVesselID();
        const bool found
            = selected && std::any_of(now.begin(), now.end(), [&](const Vessel &v) { return v.id == *selected; });
        if (!found)
            store.applySelectedVessel(now.isEmpty() ? std::nullopt : std::optional<QUuid>(now.first().id));
    };
    co_await tableStep<Vessel, SBVesselRow>(store, m.m_client, ctx, spec, userID, acct, after);
}

QCoro::Task<> SyncSteps::vesselProfiles(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"vessel_profiles"_s;
    const QString acct = account(m);
    const QString noOrder;
    const TableStep spec {u"vesselprofiles"_s, u"⬆️ syncVesselProfiles: uploading "_s, QString(), QString()};
    Leftovers left;
    co_await pushDirty<VesselProfile>(store, client, ctx, table, spec, userID, acct, &left);
    co_await pushDeletions(client, store, ctx, table, &left);
    QList<SBVesselProfileRow> rows
        = co_await pull<VesselProfile, SBVesselProfileRow>(client, ctx, table, acct, noOrder);

    // An account whose server holds no profile at all gets this device's (profiles from before
    // the cloud); profiles deleted here are not among them.
    const QList<VesselProfile> local = store.read<VesselProfile>();
    const QSet<QString> deleted = store.deletedIDs(table);
    if (rows.isEmpty() && !local.isEmpty()) {
        QList<VesselProfile> seed;
        for (const VesselProfile &profile : local) {
            if (!deleted.contains(SyncMerge::idText(profile.id)))
                seed.append(profile);
        }
        if (!seed.isEmpty()) {
            qCInfo(syncLog).noquote()
                << u"⬆️ syncVesselProfiles: uploading %1/%2 (force re-seed)"_s.arg(seed.size()).arg(local.size());
            co_await pushRecords<VesselProfile>(client, store, ctx, table, seed, userID, acct, &left);
            rows = co_await pull<VesselProfile, SBVesselProfileRow>(client, ctx, table, acct, noOrder);
        }
    }

    const QList<VesselProfile> merged = SyncMerge::merge<VesselProfile>(rows, store, table);
    store.applyPulled(merged);
    qCInfo(syncLog).noquote() << u"🔄 vessel profiles: "_s + QString::number(merged.size());
    downloadMissingVesselPhotos(m, merged);
    left.throwIfAny();
}

QList<std::pair<QString, SyncSteps::Step>> SyncSteps::table(SyncManager &manager, const QString &userID)
{
    SyncManager *m = &manager;
    auto plain = [m, userID](TableStep spec, auto recordTag, auto rowTag,
                     std::function<void(SyncManager &, QList<typename decltype(recordTag)::type>)> after = {}) -> Step {
        using Record = typename decltype(recordTag)::type;
        using Row = typename decltype(rowTag)::type;
        return [m, userID, spec, after](Context ctx) -> QCoro::Task<> {
            std::function<void(const QList<Record> &)> then;
            if (after)
                then = [m, after](const QList<Record> &records) { after(*m, records); };
            return tableStep<Record, Row>(m->m_store, m->m_client, ctx, spec, userID, m->currentAccountID(), then);
        };
    };
    auto own = [m, userID](QCoro::Task<> (*fn)(SyncManager &, Context, QString)) -> Step {
        return [m, userID, fn](Context ctx) { return fn(*m, ctx, userID); };
    };

    QList<std::pair<QString, Step>> steps;
    steps.append({u"vessels"_s, own(&SyncSteps::vessels)});
    steps.append({u"vesselprofiles"_s, own(&SyncSteps::vesselProfiles)});
    steps.append({u"tasks"_s,
        plain({u"tasks"_s, u"⬆️ syncTasks: uploading "_s, u"🔄 tasks: "_s, QString()},
            std::type_identity<MaintenanceTask>(), std::type_identity<SBTaskRow>(),
            [](SyncManager &sm, QList<MaintenanceTask> tasks) { downloadMissingTaskPhotos(sm, std::move(tasks)); })});
    steps.append({u"logs"_s,
        plain({u"logs"_s, u"⬆️ syncServiceLogs: uploading "_s, QString(), u"&order=completed_date.desc"_s},
            std::type_identity<ServiceLog>(), std::type_identity<SBServiceLogRow>())});
    steps.append({u"shipslog"_s,
        plain({u"shipslog"_s, u"⬆️ syncShipsLog: uploading "_s, QString(), u"&order=date.desc"_s},
            std::type_identity<ShipsLogEntry>(), std::type_identity<SBShipsLogRow>())});
    steps.append({u"bunkering"_s,
        plain({u"bunkering"_s, u"⬆️ syncBunkering: uploading "_s, QString(), u"&order=date.desc"_s},
            std::type_identity<BunkeringRecord>(), std::type_identity<SBBunkeringRow>())});
    steps.append({u"documents"_s,
        plain({u"documents"_s, u"⬆️ syncDocuments: uploading "_s, QString(), QString()},
            std::type_identity<ShipDocument>(), std::type_identity<SBDocumentRow>(),
            [](SyncManager &sm, QList<ShipDocument> documents) {
                downloadMissingShipDocuments(sm, std::move(documents));
            })});
    steps.append({u"contacts"_s,
        plain({u"contacts"_s, u"⬆️ syncContacts: uploading "_s, QString(), QString()},
            std::type_identity<ShipContact>(), std::type_identity<SBContactRow>())});
    steps.append({u"equipment"_s,
        plain({u"equipment"_s, u"⬆️ syncEquipment: uploading "_s, QString(), QString()},
            std::type_identity<EquipmentItem>(), std::type_identity<SBEquipmentRow>())});
    steps.append({u"voyageplans"_s,
        plain({u"voyageplans"_s, u"⬆️ syncVoyagePlans: uploading "_s, QString(), u"&order=date_created.desc"_s},
            std::type_identity<VoyagePlan>(), std::type_identity<SBVoyagePlanRow>())});
    steps.append({u"waypoints"_s,
        plain({u"waypoints"_s, u"⬆️ syncSavedWaypoints: uploading "_s, u"🧭 saved waypoints: pulled "_s,
                  u"&order=name.asc"_s},
            std::type_identity<SavedWaypoint>(), std::type_identity<SBSavedWaypointRow>())});
    steps.append({u"crew"_s,
        plain({u"crew"_s, u"⬆️ syncCrew: uploading "_s, u"🔄 crew: "_s, QString()}, std::type_identity<CrewMember>(),
            std::type_identity<SBCrewMemberRow>(),
            [](SyncManager &sm, QList<CrewMember> crew) { downloadMissingCertAttachments(sm, std::move(crew)); })});
    steps.append({u"guests"_s,
        plain({u"guests"_s, u"⬆️ syncGuests: uploading "_s, u"🔄 guests: "_s, QString()},
            std::type_identity<GuestProfile>(), std::type_identity<SBGuestProfileRow>(),
            [](SyncManager &sm, QList<GuestProfile> guests) {
                downloadMissingGuestDocuments(sm, std::move(guests));
            })});
    steps.append({u"calevents"_s,
        plain({u"calevents"_s, u"⬆️ syncCalendarEvents: uploading "_s, u"📅 calendar events: "_s,
                  u"&order=start_date.asc"_s},
            std::type_identity<CalendarEvent>(), std::type_identity<SBCalendarEventRow>())});
    steps.append({u"ism"_s,
        plain({u"ism"_s, u"⬆️ syncISMRecords: uploading "_s, u"🛟 ism records: "_s,
                  u"&order=completed_date.desc"_s},
            std::type_identity<ISMRecord>(), std::type_identity<SBISMRecordRow>())});
    steps.append({u"marpol"_s,
        plain({u"marpol"_s, QString(), u"🛢 marpol records: "_s, u"&order=date.desc"_s},
            std::type_identity<MarpolRecord>(), std::type_identity<SBMarpolRecordRow>())});
    steps.append({u"gmdss"_s,
        plain({u"gmdss"_s, QString(), u"📻 gmdss test logs: "_s, u"&order=date.desc"_s},
            std::type_identity<GMDSSTestLog>(), std::type_identity<SBGMDSSTestLogRow>())});
    steps.append({u"ismdefs"_s, own(&SyncSteps::ismDefinitions)});
    steps.append({u"yard"_s, own(&SyncSteps::yard)});
    steps.append({u"settings"_s, own(&SyncSteps::userSettings)});
    steps.append({u"subscriptions"_s,
        plain({u"subscriptions"_s, u"⬆️ syncSubscriptions: uploading "_s, u"💳 subscriptions: "_s, QString()},
            std::type_identity<SubscriptionAccount>(), std::type_identity<SBSubscriptionAccountRow>())});
    return steps;
}
