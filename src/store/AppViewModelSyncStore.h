#pragma once

#include "cloud/sync/SyncStore.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>

class AppViewModel;
class ISMCheckLibrary;
class SupabaseStorage;
class SyncDirtyTracker;

// The store as the sync engine sees it: AppViewModel's collections, the dirty tracker it marks,
// the ISM check library and the settings kept in the user defaults.
//
// Pulled records go in through AppViewModel::applyRemote, so the change hooks are off for exactly
// the assignment and on for everything else. Never writes a user's settings stamp for a change
// that came from the cloud.
class AppViewModelSyncStore final : public QObject, public SyncStore {
    Q_OBJECT
public:
    AppViewModelSyncStore(
        AppViewModel &store, SyncDirtyTracker &tracker, ISMCheckLibrary &library, QObject *parent = nullptr);

    // How the account is learnt when the store has none yet; the view model's membership lookup
    // unless replaced (tests set the account directly).
    void setAccountResolver(std::function<QCoro::Task<>()> resolver) { m_resolver = std::move(resolver); }
    // Records that the user changed a synchronised setting now (the screens that edit the weather
    // location or the tide station call this; selection and display name are watched here).
    void noteSettingsChanged();
    // The storage client of the guests' photos; the shared one unless replaced. It must outlive
    // the downloads it serves.
    void setGuestPhotoStorage(SupabaseStorage *storage) { m_guestPhotos = storage; }
    // Guest photos being fetched now.
    int pendingGuestPhotos() const { return int(m_guestPhotosInFlight.size()); }

    QString accountID() const override;
    QCoro::Task<> resolveAccount() override;
    QCoro::Task<> retryPendingWork() override;
    QString userKey() const override;

    QList<Vessel> records(const Vessel *) const override;
    QList<VesselProfile> records(const VesselProfile *) const override;
    QList<MaintenanceTask> records(const MaintenanceTask *) const override;
    QList<ServiceLog> records(const ServiceLog *) const override;
    QList<ShipsLogEntry> records(const ShipsLogEntry *) const override;
    QList<BunkeringRecord> records(const BunkeringRecord *) const override;
    QList<ShipDocument> records(const ShipDocument *) const override;
    QList<ShipContact> records(const ShipContact *) const override;
    QList<EquipmentItem> records(const EquipmentItem *) const override;
    QList<VoyagePlan> records(const VoyagePlan *) const override;
    QList<SavedWaypoint> records(const SavedWaypoint *) const override;
    QList<CrewMember> records(const CrewMember *) const override;
    QList<GuestProfile> records(const GuestProfile *) const override;
    QList<CalendarEvent> records(const CalendarEvent *) const override;
    QList<ISMRecord> records(const ISMRecord *) const override;
    QList<MarpolRecord> records(const MarpolRecord *) const override;
    QList<GMDSSTestLog> records(const GMDSSTestLog *) const override;
    QList<SubscriptionAccount> records(const SubscriptionAccount *) const override;

    void applyPulled(QList<Vessel> records) override;
    void applyPulled(QList<VesselProfile> records) override;
    void applyPulled(QList<MaintenanceTask> records) override;
    void applyPulled(QList<ServiceLog> records) override;
    void applyPulled(QList<ShipsLogEntry> records) override;
    void applyPulled(QList<BunkeringRecord> records) override;
    void applyPulled(QList<ShipDocument> records) override;
    void applyPulled(QList<ShipContact> records) override;
    void applyPulled(QList<EquipmentItem> records) override;
    void applyPulled(QList<VoyagePlan> records) override;
    void applyPulled(QList<SavedWaypoint> records) override;
    void applyPulled(QList<CrewMember> records) override;
    void applyPulled(QList<GuestProfile> records) override;
    void applyPulled(QList<CalendarEvent> records) override;
    void applyPulled(QList<ISMRecord> records) override;
    void applyPulled(QList<MarpolRecord> records) override;
    void applyPulled(QList<GMDSSTestLog> records) override;
    void applyPulled(QList<SubscriptionAccount> records) override;

    QSet<QString> dirtyIDs(const QString &table) const override;
    void clearDirty(const QString &table, const QList<QUuid> &ids) override;
    QSet<QString> deletedIDs(const QString &table) const override;
    void clearDeleted(const QString &table, const QList<QUuid> &ids) override;

    std::optional<QUuid> selectedVesselID() const override;
    void applySelectedVessel(std::optional<QUuid> id) override;
    void setYardPeriods(QList<YardPeriod> periods) override;
    void writeYardCache(const QUuid &vesselID, const QByteArray &json) override;

    SBUserSettingsRow makeUserSettingsRow(const QString &userID) const override;
    void applyUserSettingsRow(const SBUserSettingsRow &row) override;
    std::optional<QDateTime> settingsChangedLocallyAt(const QString &userID) const override;
    void settingsAgreed(const QString &userID, const SBUserSettingsRow &row) override;

    QList<ISMCheckDefinition> ismChecks() const override;
    void applyPulledIsmChecks(QList<ISMCheckDefinition> checks) override;

    AttachmentStore &attachments() const override;
    void vesselPhotosDownloaded() override;
    void downloadMissingGuestPhotos() override;
    void saveLocal() override;

private:
    QString settingsKey(const QString &name) const;

    AppViewModel &m_store;
    SyncDirtyTracker &m_tracker;
    ISMCheckLibrary &m_library;
    std::function<QCoro::Task<>()> m_resolver;
    SupabaseStorage *m_guestPhotos = nullptr;
    QSet<QUuid> m_guestPhotosInFlight;
};
