#pragma once

#include "cloud/rows/SBUserSettingsRow.h"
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
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <optional>

class AttachmentStore;

// What the sync engine needs of the store it synchronises, and nothing more.
//
// The engine reads a collection, works on the network, and hands the pulled records back through
// applyPulled(): the one entry that suspends the store's change hooks, and only while it assigns.
// Edits the user makes while a run waits on the network go through the ordinary hooks and are
// marked dirty, which is how the engine knows to keep them. The engine never saves per collection:
// it calls saveLocal() once at the end of a run.
//
// Dirty and deleted marks are per table (the cloud table name) and hold lower-case UUID texts. The
// engine clears a dirty mark only after the server accepted the record as it still stands, and a
// deleted mark only after the server confirmed the delete.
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
    // The user part of local keys and attachment folders: the signed-in user's id, or "local".
    virtual QString userKey() const = 0;

    // --- collections --------------------------------------------------------------------------
    virtual QList<Vessel> records(const Vessel *) const = 0;
    virtual QList<VesselProfile> records(const VesselProfile *) const = 0;
    virtual QList<MaintenanceTask> records(const MaintenanceTask *) const = 0;
    virtual QList<ServiceLog> records(const ServiceLog *) const = 0;
    virtual QList<ShipsLogEntry> records(const ShipsLogEntry *) const = 0;
    virtual QList<BunkeringRecord> records(const BunkeringRecord *) const = 0;
    virtual QList<ShipDocument> records(const ShipDocument *) const = 0;
    virtual QList<ShipContact> records(const ShipContact *) const = 0;
    virtual QList<EquipmentItem> records(const EquipmentItem *) const = 0;
    virtual QList<VoyagePlan> records(const VoyagePlan *) const = 0;
    virtual QList<SavedWaypoint> records(const SavedWaypoint *) const = 0;
    virtual QList<CrewMember> records(const CrewMember *) const = 0;
    virtual QList<GuestProfile> records(const GuestProfile *) const = 0;
    virtual QList<CalendarEvent> records(const CalendarEvent *) const = 0;
    virtual QList<ISMRecord> records(const ISMRecord *) const = 0;
    virtual QList<MarpolRecord> records(const MarpolRecord *) const = 0;
    virtual QList<GMDSSTestLog> records(const GMDSSTestLog *) const = 0;
    virtual QList<SubscriptionAccount> records(const SubscriptionAccount *) const = 0;

    // Replaces a collection with pulled records, change hooks suspended for the assignment only.
    virtual void applyPulled(QList<Vessel> records) = 0;
    virtual void applyPulled(QList<VesselProfile> records) = 0;
    virtual void applyPulled(QList<MaintenanceTask> records) = 0;
    virtual void applyPulled(QList<ServiceLog> records) = 0;
    virtual void applyPulled(QList<ShipsLogEntry> records) = 0;
    virtual void applyPulled(QList<BunkeringRecord> records) = 0;
    virtual void applyPulled(QList<ShipDocument> records) = 0;
    virtual void applyPulled(QList<ShipContact> records) = 0;
    virtual void applyPulled(QList<EquipmentItem> records) = 0;
    virtual void applyPulled(QList<VoyagePlan> records) = 0;
    virtual void applyPulled(QList<SavedWaypoint> records) = 0;
    virtual void applyPulled(QList<CrewMember> records) = 0;
    virtual void applyPulled(QList<GuestProfile> records) = 0;
    virtual void applyPulled(QList<CalendarEvent> records) = 0;
    virtual void applyPulled(QList<ISMRecord> records) = 0;
    virtual void applyPulled(QList<MarpolRecord> records) = 0;
    virtual void applyPulled(QList<GMDSSTestLog> records) = 0;
    virtual void applyPulled(QList<SubscriptionAccount> records) = 0;

    template <typename T>
    QList<T> read() const
    {
        return records(static_cast<const T *>(nullptr));
    }

    // --- marks --------------------------------------------------------------------------------
    virtual QSet<QString> dirtyIDs(const QString &table) const = 0;
    virtual void clearDirty(const QString &table, const QList<QUuid> &ids) = 0;
    virtual QSet<QString> deletedIDs(const QString &table) const = 0;
    virtual void clearDeleted(const QString &table, const QList<QUuid> &ids) = 0;

    // --- selection, yard, settings ------------------------------------------------------------
    virtual std::optional<QUuid> selectedVesselID() const = 0;
    // Sets the selection as pulled data does: not stored as the user's choice, no sync request.
    virtual void applySelectedVessel(std::optional<QUuid> id) = 0;
    virtual void setYardPeriods(QList<YardPeriod> periods) = 0;
    // The per-vessel yard cache shared with the yard screen.
    virtual void writeYardCache(const QUuid &vesselID, const QByteArray &json) = 0;

    // This device's settings row for the user, stamped now.
    virtual SBUserSettingsRow makeUserSettingsRow(const QString &userID) const = 0;
    virtual void applyUserSettingsRow(const SBUserSettingsRow &row) = 0;
    // When this device's settings were last changed, if after the last agreement with the cloud.
    virtual std::optional<QDateTime> settingsChangedLocallyAt(const QString &userID) const = 0;
    // Records that this device and the cloud agree on the user's settings as of `stamp`.
    virtual void settingsAgreed(const QString &userID, const SBUserSettingsRow &row) = 0;

    // --- ISM check definitions (their own library, not a store collection) ---------------------
    virtual QList<ISMCheckDefinition> ismChecks() const = 0;
    // Replaces the library's list and saves it; marks nothing.
    virtual void applyPulledIsmChecks(QList<ISMCheckDefinition> checks) = 0;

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
};
