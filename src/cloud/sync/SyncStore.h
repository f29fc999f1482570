#pragma once

#include "cloud/rows/SBUserSettingsRow.h"
#include "cloud/sync/RowStamp.h"
#include "model/BunkeringRecord.h"
#include "model/CalendarEvent.h"
#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/GMDSSTestLog.h"
#include "model/GuestProfile.h"
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"
#include "model/MaintenanceTask.h"
#include "model/MarpolRecord.h"
#include "model/SavedWaypoint.h"
#include "model/ServiceLog.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/ShipsLogEntry.h"
#include "model/SubscriptionAccount.h"
#include "model/Vessel.h"
#include "model/VesselProfile.h"
#include "model/VoyagePlan.h"
#include "model/YardPeriod.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <optional>

class AttachmentStore;

// What a pull makes of a collection, as changes to its records as they stand: the new list row
// by row, each either a record kept exactly as it is (its row now) or one of `fresh` (pulled, or
// merged with the work done here). A pull that changed a few records of a long collection holds
// only those.
template <typename T>
struct PulledRecords {
    // Per row of the new list: the row of a kept record (>= 0), or -1 - its place in `fresh`.
    QList<qsizetype> order;
    QList<T> fresh;
    // Where `fresh` is the whole new list in its order (order -1, -2, …, a first pull): its rows by
    // id as rowsById() makes them, made with it away from the window's thread. Else empty.
    QHash<QUuid, qsizetype> freshIndex;

    void keep(qsizetype row) { order.append(row); }
    void add(T record)
    {
        fresh.append(std::move(record));
        order.append(-fresh.size());
    }
    // The new list in full, over `current`, the records as they stood when it was made.
    QList<T> list(const QList<T> &current) const
    {
        QList<T> records;
        records.reserve(order.size());
        for (const qsizetype row : order)
            records.append(row >= 0 ? current.at(row) : fresh.at(-1 - row));
        return records;
    }
};

// One synchronised collection as the sync engine sees it: its records, and the ways pulled
// records go in.
class SyncCollectionBase {
public:
    virtual ~SyncCollectionBase() = default;
};
template <typename T>
class SyncCollection : public SyncCollectionBase {
public:
    virtual const QList<T> &records() const = 0;
    virtual const T *find(const QUuid &id) const = 0;
    // The row of the first record with `id`; -1 when none has it.
    virtual qsizetype rowOf(const QUuid &id) const
    {
        const QList<T> &all = records();
        for (qsizetype row = 0; row < all.size(); ++row) {
            if (all[row].id == id)
                return row;
        }
        return -1;
    }
    // Whether no two records share an id (the rule; damaged data may break it).
    virtual bool holdsEachIdOnce() const { return false; }
    // Replaces the collection with pulled records, the store's change hooks suspended for this
    // assignment only (pulled records are neither marked nor pushed back).
    virtual void applyPulled(QList<T> records) = 0;
    // The same, given as changes to the records as they stand (nothing may change them between
    // the making of `pulled` and this call).
    virtual void applyPulledChanges(PulledRecords<T> pulled) { applyPulled(pulled.list(records())); }
};

// What the sync engine needs of the store it synchronises, and nothing more.
//
// The engine reads a collection, works on the network, and hands the pulled records back through
// SyncCollection::applyPulledChanges() (or applyPulled(), whole). Edits the user makes while a run
// waits on the network go through the ordinary hooks and are marked dirty, which is how the engine
// knows to keep them. The engine saves once at the end of a run (saveLocal()), and after a step
// only what a large pull brought (saveLargePull()).
//
// Dirty and deleted marks are per table (the cloud table name) and hold lower-case UUID texts. A
// dirty mark may carry a base: the record (in its local-copy JSON form) as the server last had it.
// The engine clears a dirty mark only after the server accepted the record as it still stands, and
// a deleted mark only after the server confirmed the delete. Per table the store also keeps the
// `updated_at` stamp of every row as this device last pulled it, so a run fetches only what
// changed.
//
// Implemented by the store (AppViewModelSyncStore); tests may implement it too. Main thread only.
class SyncStore {
public:
    virtual ~SyncStore() = default;

    // --- identity -----------------------------------------------------------------------------
    // The account the run works for; empty while unknown.
    virtual QString accountID() const = 0;
    // Tries to learn the account (membership lookup); the run asks only when accountID() is empty.
    virtual QCoro::Task<> resolveAccount() = 0;
    // Reads the known account's member list again, as the run does at its start, so that the
    // member's rights follow what an administrator changed meanwhile. `ended`: the list no longer
    // holds the signed-in user, and the run applies nothing (what it would read of an account the
    // user is no longer part of is nothing). `unread`: the list could not be read; the run goes on.
    enum class Membership { member, ended, unread };
    virtual QCoro::Task<Membership> refreshMembership() { co_return Membership::member; }
    // The user part of local keys and attachment folders: the signed-in user's id, or "local".
    virtual QString userKey() const = 0;
    // Whether the store is still reading its local copy: no run may start before it holds it.
    virtual bool isLoadingLocal() const { return false; }

    // --- collections --------------------------------------------------------------------------
    // The collection of a cloud table; null when the store keeps none for it.
    virtual SyncCollectionBase *collection(const QString &table) = 0;
    template <typename T>
    SyncCollection<T> &records(const QString &table)
    {
        auto *typed = dynamic_cast<SyncCollection<T> *>(collection(table));
        Q_ASSERT_X(typed, "SyncStore::records", "no collection of that record type for the table");
        return *typed;
    }
    template <typename T>
    QList<T> read(const QString &table)
    {
        return records<T>(table).records();
    }

    // --- marks --------------------------------------------------------------------------------
    virtual QSet<QString> dirtyIDs(const QString &table) const = 0;
    virtual void clearDirty(const QString &table, const QList<QUuid> &ids) = 0;
    virtual QSet<QString> deletedIDs(const QString &table) const = 0;
    virtual void clearDeleted(const QString &table, const QList<QUuid> &ids) = 0;
    virtual std::optional<QByteArray> base(const QString &table, const QUuid &id) const = 0;
    // Moves the base of a dirty record to the row just merged into it.
    virtual void setBase(const QString &table, const QUuid &id, const QByteArray &base) = 0;
    // Records edited here that are not marked dirty yet gain a mark (used when a pulled row is
    // merged into a record that an edit changed during the run).
    virtual void markDirty(const QString &table, const QUuid &id, std::optional<QByteArray> base) = 0;

    // --- pulled stamps --------------------------------------------------------------------------
    // The `updated_at` text of each row of `table` this device last pulled, by lower-case id.
    virtual QHash<QString, QString> pulledStamps(const QString &table) const = 0;
    // The same read, to run on another thread: empty when the store has none, and nothing when it
    // failed (pulledStamps() is asked then).
    virtual std::function<std::optional<QHash<QString, QString>>()> pulledStampsReader(const QString &table) const
    {
        Q_UNUSED(table);
        return {};
    }
    // Stores stamps (an empty text removes one); `replaceAll` first forgets every stamp of the table.
    // A store may keep them back until the records they stand for are saved (the stamp of a row
    // the copy does not hold would keep the next run from fetching it); the reads above see them
    // at once.
    virtual void writePulledStamps(const QString &table, QList<RowStamp> stamps, bool replaceAll) = 0;

    // --- selection, yard, settings ------------------------------------------------------------
    virtual std::optional<QUuid> selectedVesselID() const = 0;
    // Sets the selection as pulled data does: not stored as the user's choice, no sync request.
    virtual void applySelectedVessel(std::optional<QUuid> id) = 0;
    virtual void setYardPeriods(QList<YardPeriod> periods) = 0;
    // The per-vessel yard cache shared with the yard screen, written with the vessel's periods as
    // pulled; the cache is read and encoded away from the window's thread.
    virtual QCoro::Task<> writeYardCache(QUuid vesselID, QList<YardPeriod> periods) = 0;
    // The vessel's periods changed here whose push has not succeeded yet; a pull keeps them.
    virtual QList<YardPeriod> pendingYardPeriods(const QUuid &vesselID) { Q_UNUSED(vesselID); return {}; }

    // This device's settings row for the user, stamped now.
    virtual SBUserSettingsRow makeUserSettingsRow(const QString &userID) const = 0;
    virtual void applyUserSettingsRow(const SBUserSettingsRow &row) = 0;
    // When this device's settings were last changed, if after the last agreement with the cloud.
    virtual std::optional<QDateTime> settingsChangedLocallyAt(const QString &userID) const = 0;
    // Records that this device and the cloud agree on the user's settings as of `row`.
    virtual void settingsAgreed(const QString &userID, const SBUserSettingsRow &row) = 0;
    // The settings row both sides last agreed on, if any: the base of a settings push.
    virtual std::optional<SBUserSettingsRow> agreedSettings(const QString &userID) const = 0;

    // --- ISM check definitions (their own library, exposed as the "ism_check_definitions"
    // collection) ----------------------------------------------------------------------------------

    // --- files and the end of a run -----------------------------------------------------------
    virtual AttachmentStore &attachments() const = 0;
    // Downloaded vessel photos were written: screens that show them must load the files again.
    virtual void vesselPhotosDownloaded() { }
    // Fetches the cloud photo of every guest that names one and holds no photo bytes; returns at
    // once (the downloads run on by themselves). Queued by the engine at the end of each run.
    virtual void downloadMissingGuestPhotos() { }
    // Cloud work the store queued outside the table steps (uploads that failed, yard deletions not
    // yet confirmed); tried again at the start of every run. Throws what the cloud threw.
    virtual QCoro::Task<> retryPendingWork() { co_return; }
    // Writes the local copy once (the applies of a run do not save).
    virtual void saveLocal() = 0;
    // Writes the local copy now when the steps so far pulled more records than a run should hold
    // unwritten until its end (a first pull of a fleet); otherwise does nothing. After each step.
    virtual void saveLargePull() { }
};
