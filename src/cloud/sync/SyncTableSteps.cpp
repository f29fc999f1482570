// The run's steps in their order, and the two record steps that are not plain tables: vessels
// (sort orders and the selection follow the pull) and vessel profiles (an empty server is seeded
// from this device).

#include "cloud/rows/SBVesselProfileRow.h"
#include "cloud/rows/SBVesselRow.h"
#include "cloud/sync/SyncTableStep.h"

using namespace Qt::Literals::StringLiterals;

QCoro::Task<> SyncSteps::vessels(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    const QList<Vessel> before = store.read<Vessel>(u"vessels"_s);
    const SyncTable::Spec spec {
        u"vessels"_s, u"⬆️ syncVessels: uploading "_s, u"🔄 vessels: "_s, u"sort_order.asc,name.asc"_s};
    // Arguments of a coroutine are passed as named objects: a temporary converted on the way in
    // (a lambda becoming a std::function) is destroyed twice by this compiler.
    const QString acct = m.currentAccountID();
    SyncStore *s = &store;
    const std::function<void(const QList<Vessel> &)> after = [s, before](const QList<Vessel> &pulled) {
        SyncCollection<Vessel> &vessels = s->records<Vessel>(u"vessels"_s);
        // Vessels from before sort orders existed are numbered in the pulled order, in memory
        // only: the numbers are not pushed.
        const bool legacy = !before.isEmpty()
            && std::all_of(before.begin(), before.end(), [](const Vessel &v) { return v.sortOrder == 0; });
        if (legacy && !pulled.isEmpty()) {
            QList<Vessel> numbered = vessels.records();
            for (qsizetype i = 0; i < numbered.size(); ++i)
                numbered[i].sortOrder = int(i);
            vessels.applyPulled(numbered);
            qCInfo(syncLog).noquote() << "🔢 backfilled vessel sort orders (legacy data)";
        }
        // The selection must name a vessel this device now holds.
        const QList<Vessel> now = vessels.records();
        const std::optional<QUuid> selected = s->selectedVesselID();
        const bool found
            = selected && std::any_of(now.begin(), now.end(), [&](const Vessel &v) { return v.id == *selected; });
        if (!found)
            s->applySelectedVessel(now.isEmpty() ? std::nullopt : std::optional<QUuid>(now.first().id));
    };
    co_await SyncTable::tableStep<Vessel, SBVesselRow>(store, m.m_client, ctx, spec, userID, acct, after);
}

QCoro::Task<> SyncSteps::vesselProfiles(SyncManager &m, Context ctx, QString userID)
{
    SyncStore &store = m.m_store;
    SupabaseClient &client = m.m_client;
    const QString table = u"vessel_profiles"_s;
    const QString acct = m.currentAccountID();
    const SyncTable::Spec spec {u"vesselprofiles"_s, u"⬆️ syncVesselProfiles: uploading "_s, QString(), QString()};
    SyncTable::State state;
    const std::optional<QSet<QString>> dirtyOnes;
    co_await SyncTable::list(store, client, ctx, table, acct, spec.order, &state);
    co_await SyncTable::pushDirty<VesselProfile>(store, client, ctx, table, spec, userID, acct, &state, dirtyOnes);
    co_await SyncTable::pushDeletions(client, store, ctx, table, &state);

    // An account whose server holds no profile at all gets this device's (profiles from before
    // the cloud); profiles deleted here are not among them.
    if (state.listing.isEmpty() && state.returned.isEmpty()) {
        const QList<VesselProfile> local = store.read<VesselProfile>(table);
        const QSet<QString> deleted = store.deletedIDs(table);
        QSet<QString> seed;
        for (const VesselProfile &profile : local) {
            if (!deleted.contains(SyncMerge::idText(profile.id)))
                seed.insert(SyncMerge::idText(profile.id));
        }
        if (!seed.isEmpty()) {
            qCInfo(syncLog).noquote()
                << u"⬆️ syncVesselProfiles: uploading %1/%2 (force re-seed)"_s.arg(seed.size()).arg(local.size());
            const std::optional<QSet<QString>> only = seed;
            co_await SyncTable::pushDirty<VesselProfile>(store, client, ctx, table, spec, userID, acct, &state, only);
        }
    }
    SyncTable::FetchedRows<VesselProfile, SBVesselProfileRow> fetched
        = co_await SyncTable::fetchChanged<VesselProfile, SBVesselProfileRow>(
            store, client, ctx, table, acct, spec.order, &state);
    SyncTable::PulledRows<VesselProfile, SBVesselProfileRow> pulled
        = co_await SyncTable::readPulled<VesselProfile, SBVesselProfileRow>(ctx, std::move(fetched), &state);
    SyncCollection<VesselProfile> &profiles = store.records<VesselProfile>(table);
    profiles.applyPulledChanges(
        SyncTable::merge<VesselProfile, SBVesselProfileRow>(store, table, state, pulled, userID, acct));
    SyncTable::sayUndone<VesselProfile>(store, ctx, table, state);
    const QList<VesselProfile> merged = profiles.records();
    qCInfo(syncLog).noquote() << u"🔄 vessel profiles: "_s + QString::number(merged.size());
    downloadMissingVesselPhotos(m, merged);
    state.left.throwIfAny();
}

QList<std::pair<QString, SyncSteps::Step>> SyncSteps::table(SyncManager &manager, const QString &userID)
{
    SyncManager *m = &manager;
    auto own = [m, userID](QCoro::Task<> (*fn)(SyncManager &, Context, QString)) -> Step {
        return [m, userID, fn](Context ctx) { return fn(*m, ctx, userID); };
    };
    QHash<QString, Step> byLabel = fleetSteps(manager, userID);
    byLabel.insert(registerSteps(manager, userID));
    byLabel.insert(peopleSteps(manager, userID));
    byLabel.insert(u"vessels"_s, own(&SyncSteps::vessels));
    byLabel.insert(u"vesselprofiles"_s, own(&SyncSteps::vesselProfiles));
    byLabel.insert(u"ismdefs"_s, own(&SyncSteps::ismDefinitions));
    byLabel.insert(u"yard"_s, own(&SyncSteps::yard));
    byLabel.insert(u"settings"_s, own(&SyncSteps::userSettings));

    QList<std::pair<QString, Step>> steps;
    for (const QString &label : {u"vessels"_s, u"vesselprofiles"_s, u"tasks"_s, u"logs"_s, u"shipslog"_s,
             u"bunkering"_s, u"documents"_s, u"contacts"_s, u"equipment"_s, u"voyageplans"_s, u"waypoints"_s,
             u"crew"_s, u"guests"_s, u"calevents"_s, u"ism"_s, u"marpol"_s, u"gmdss"_s, u"ismdefs"_s, u"yard"_s,
             u"settings"_s, u"subscriptions"_s}) {
        Q_ASSERT(byLabel.contains(label));
        steps.append({label, byLabel.value(label)});
    }
    return steps;
}
