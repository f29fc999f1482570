// Store lifecycle (reload per user, launch sync) and the three ways the store asks the sync
// engine for a run: the debounced auto-push, the periodic run and the immediate run.

#include "store/AppViewModel.h"

#include "cloud/sync/SyncRunner.h"
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

void AppViewModel::reloadForUser()
{
    const QString user = currentStorageUserKey();
    qInfo().noquote() << u"🔄 reloadForUser — uid: %1"_s.arg(user);
    m_isReloading = true;
    m_tracker->load();
    m_autoPushTimer.stop(); // a push for the previous user's data would push nothing of this one
    resetCollections();
    setYardPeriods({});
    setAccountID(QString());
    setAccountMembers({});
    setSelectedVesselID(std::nullopt);
    loadLocal();
    m_displayName = m_defaults->string(UserKeyPrefix::key(*m_defaults, displayNameKey)).value_or(QString());
    emit displayNameChanged();
    finishLoadingForUser(user);
}

void AppViewModel::resumeForUser()
{
    const QString user = currentStorageUserKey();
    if (user != m_loadedUserKey) {
        reloadForUser();
        return;
    }
    qInfo().noquote() << u"🔄 resumeForUser — uid: %1 (the copy read at start)"_s.arg(user);
    m_isReloading = true;
    finishLoadingForUser(user);
}

// What follows the reading of a user's copy: the account, a check of the vessels, the user's
// selection, then the launch sync.
void AppViewModel::finishLoadingForUser(const QString &user)
{
    if (m_accountResolver)
        m_accountResolver();

    QSet<QUuid> distinct;
    for (const Vessel &vessel : vessels())
        distinct.insert(vessel.id);
    if (distinct.size() != vessels().size()) {
        qWarning().noquote()
            << u"⚠️ Vessel cache CORRUPT — %1 vessels but only %2 unique IDs. Purging local cache; "
               u"sync will rebuild from Supabase."_s.arg(vessels().size())
                   .arg(distinct.size());
        const QString key = user + vesselsSpec.suffix;
        // The duplicated list is kept aside, never simply dropped: each incident under a key of its
        // own, and nothing is purged unless that copy reached the store.
        bool keptAside = true;
        if (std::optional<QList<LocalCacheDatabase::Row>> rows = m_cache->rows(key)) {
            QByteArray bytes = "[";
            for (qsizetype i = 0; i < rows->size(); ++i)
                bytes += (i ? "," : "") + rows->at(i).json;
            bytes += ']';
            keptAside = UnreadableBlob::keep(*m_defaults, key, bytes, u"duplicate vessel ids"_s);
        }
        if (keptAside) {
            m_cache->removeCollection(key);
            m_vessels.setStored({}, {}, key);
            m_defaults->remove(key);
        }
    }

    const std::optional<QUuid> saved = savedSelectedVesselID();
    const bool savedExists
        = saved && std::any_of(vessels().begin(), vessels().end(), [&](const Vessel &v) { return v.id == *saved; });
    if (savedExists)
        setSelectedVesselID(saved);
    else if (!vessels().isEmpty())
        setSelectedVesselID(vessels().first().id);
    m_isReloading = false;

    qInfo().noquote() << u"🔄 loaded %1 vessels from key %2_vessels, selected=%3"_s.arg(vessels().size())
                             .arg(user,
                                 m_selectedVesselID ? JsonValues::uuidText(*m_selectedVesselID).left(8) : u"nil"_s);
    emit reloadedForUser();
    launchForceSync();
}

// Waits a moment, then for any run in progress (twice, with a pause between), then runs a full
// sync if still signed in. A later reload supersedes a waiting launch.
void AppViewModel::launchForceSync()
{
    const int generation = ++m_launchGeneration;
    QTimer::singleShot(m_timings.launchFirstDelay, this, [this, generation] {
        if (generation == m_launchGeneration)
            launchPoll(1, 0);
    });
}

void AppViewModel::launchPoll(int phase, int polls)
{
    const int generation = m_launchGeneration;
    if (m_sync->isSyncing() && polls < m_timings.launchMaxPolls) {
        QTimer::singleShot(m_timings.launchPollInterval, this, [this, generation, phase, polls] {
            if (generation == m_launchGeneration)
                launchPoll(phase, polls + 1);
        });
        return;
    }
    if (phase == 1) {
        QTimer::singleShot(m_timings.launchSettleDelay, this, [this, generation] {
            if (generation == m_launchGeneration)
                launchPoll(2, 0);
        });
        return;
    }
    if (m_isAuthenticated) {
        qInfo().noquote() << "🚀 Launch force-sync (post-login sweep)";
        m_sync->requestFullSync();
    }
}

void AppViewModel::scheduleAutoPush()
{
    if (!m_isAuthenticated || m_isReloading)
        return;
    m_autoPushTimer.start(m_timings.autoPushDelay); // restarts a waiting push
}

void AppViewModel::startPeriodicSync()
{
    ++m_periodicGeneration;
    m_periodicRunning = true;
    m_periodicTimer.start(m_timings.periodicInterval);
}

void AppViewModel::stopPeriodicSync()
{
    ++m_periodicGeneration;
    m_periodicRunning = false;
    m_periodicTimer.stop();
}

void AppViewModel::periodicTick()
{
    if (!m_periodicRunning)
        return;
    if (!m_isAuthenticated) {
        m_periodicRunning = false; // resumes only through a new startPeriodicSync()
        return;
    }
    qInfo().noquote() << "☁️ Periodic 5-min sync";
    const int generation = m_periodicGeneration;
    QPointer<AppViewModel> self(this);
    // The next interval counts from the end of this run.
    m_sync->requestFullSync([self, generation] {
        if (self && self->m_periodicRunning && generation == self->m_periodicGeneration)
            self->m_periodicTimer.start(self->m_timings.periodicInterval);
    });
}

void AppViewModel::syncNow(std::function<void()> onFinished)
{
    m_sync->requestFullSync(std::move(onFinished));
}
