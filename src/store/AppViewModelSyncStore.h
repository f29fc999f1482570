#pragma once

#include "cloud/sync/SyncStore.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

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
    QCoro::Task<Membership> refreshMembership() override;
    QCoro::Task<> retryPendingWork() override;
    QString userKey() const override;
    bool isLoadingLocal() const override;

    SyncCollectionBase *collection(const QString &table) override;

    QSet<QString> dirtyIDs(const QString &table) const override;
    void clearDirty(const QString &table, const QList<QUuid> &ids) override;
    QSet<QString> deletedIDs(const QString &table) const override;
    void clearDeleted(const QString &table, const QList<QUuid> &ids) override;
    std::optional<QByteArray> base(const QString &table, const QUuid &id) const override;
    void setBase(const QString &table, const QUuid &id, const QByteArray &base) override;
    void markDirty(const QString &table, const QUuid &id, std::optional<QByteArray> base) override;
    QHash<QString, QString> pulledStamps(const QString &table) const override;
    std::function<std::optional<QHash<QString, QString>>()> pulledStampsReader(const QString &table) const override;
    void writePulledStamps(const QString &table, QList<RowStamp> stamps, bool replaceAll) override;

    std::optional<QUuid> selectedVesselID() const override;
    void applySelectedVessel(std::optional<QUuid> id) override;
    void setYardPeriods(QList<YardPeriod> periods) override;
    QCoro::Task<> writeYardCache(QUuid vesselID, QList<YardPeriod> periods) override;
    QList<YardPeriod> pendingYardPeriods(const QUuid &vesselID) override;

    SBUserSettingsRow makeUserSettingsRow(const QString &userID) const override;
    void applyUserSettingsRow(const SBUserSettingsRow &row) override;
    std::optional<QDateTime> settingsChangedLocallyAt(const QString &userID) const override;
    void settingsAgreed(const QString &userID, const SBUserSettingsRow &row) override;
    std::optional<SBUserSettingsRow> agreedSettings(const QString &userID) const override;

    AttachmentStore &attachments() const override;
    void vesselPhotosDownloaded() override;
    void downloadMissingGuestPhotos() override;
    void saveLocal() override;
    void saveLargePull() override;

private:
    QCoro::Task<> pushPendingYardPeriods();
    QString settingsKey(const QString &name) const;
    // The key of one value of `userID`'s settings row kept on this machine.
    static QString userSettingKey(const QString &userID, const QString &name);

    AppViewModel &m_store;
    SyncDirtyTracker &m_tracker;
    ISMCheckLibrary &m_library;
    // The store's collections (and the ISM check library) as the engine sees them, by table.
    QHash<QString, std::shared_ptr<SyncCollectionBase>> m_collections;
    std::function<QCoro::Task<>()> m_resolver;
    SupabaseStorage *m_guestPhotos = nullptr;
    QSet<QUuid> m_guestPhotosInFlight;
};
