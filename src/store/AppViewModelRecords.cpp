// Vessel profiles, ship's log, bunkering, calendar, voyage plans, ISM/MARPOL/GMDSS records,
// equipment and subscriptions: add appends, update replaces the first record with the id (nothing
// without one), delete removes every record with the id. Each edits its one record in place, so
// only that record is marked for the sync engine and written to the local copy.

#include "store/AppViewModel.h"

#include "store/CollectionEdits.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Replaces the first record with the record's id in place; nothing without one. Every run is
// announced, even when the record reads as before: the screens look again after each edit.
template <typename T>
void replaceFirst(RecordListModel<T> &collection, const T &record)
{
    if (collection.find(record.id))
        editAndAnnounce(collection, [&] { collection.update(record); });
}
} // namespace

VesselProfile AppViewModel::vesselProfile(const QUuid &vesselID) const
{
    for (const VesselProfile &profile : vesselProfiles()) {
        if (profile.vesselID == vesselID)
            return profile;
    }
    return VesselProfile(vesselID);
}

void AppViewModel::saveVesselProfile(const VesselProfile &profile)
{
    VesselProfile copy = profile;
    persistVesselPhoto(copy);
    const QList<VesselProfile> &list = vesselProfiles();
    const auto found
        = std::find_if(list.cbegin(), list.cend(), [&](const auto &p) { return p.vesselID == copy.vesselID; });
    const qsizetype row = found - list.cbegin();
    if (found == list.cend()) {
        m_vesselProfiles.add(copy);
    } else if (m_vesselProfiles.rowOf(copy.id) == row) {
        editAndAnnounce(m_vesselProfiles, [&] { m_vesselProfiles.update(copy); });
    } else {
        // The vessel's profile under another id: the old record goes and the new one takes its row.
        QList<VesselProfile> next = list;
        next[row] = copy;
        setVesselProfiles(std::move(next));
    }
    if (copy.photoPath && !copy.photoPath->isEmpty() && m_isAuthenticated && m_uploader)
        m_uploader(UploadRequest {u"vessel_photos"_s, copy.vesselID, copy.id, *copy.photoPath}, [] {});
}

void AppViewModel::addShipsLogEntry(const ShipsLogEntry &entry)
{
    m_shipsLog.add(entry);
}

void AppViewModel::updateShipsLogEntry(const ShipsLogEntry &entry)
{
    if (!m_shipsLog.find(entry.id))
        return;
    replaceFirst(m_shipsLog, entry);
    if (m_isAuthenticated)
        syncNow();
}

void AppViewModel::addBunkeringRecord(const BunkeringRecord &record)
{
    m_bunkeringRecords.add(record);
}

void AppViewModel::updateBunkeringRecord(const BunkeringRecord &record)
{
    replaceFirst(m_bunkeringRecords, record);
}

void AppViewModel::addCalendarEvent(const CalendarEvent &event)
{
    m_calendarEvents.add(event);
    saveAndSyncNow();
}

void AppViewModel::updateCalendarEvent(const CalendarEvent &event)
{
    if (!m_calendarEvents.find(event.id))
        return;
    replaceFirst(m_calendarEvents, event);
    saveAndSyncNow();
}

void AppViewModel::deleteCalendarEvent(const QUuid &eventID)
{
    editAndAnnounce(m_calendarEvents, [&] { m_calendarEvents.remove(eventID); });
    saveAndSyncNow();
}

void AppViewModel::addVoyagePlan(const VoyagePlan &plan)
{
    m_voyagePlans.add(plan);
}

void AppViewModel::updateVoyagePlan(const VoyagePlan &plan)
{
    replaceFirst(m_voyagePlans, plan);
}

void AppViewModel::addISMRecord(const ISMRecord &record)
{
    m_ismRecords.add(record);
    qInfo().noquote()
        << u"➕ ISM addRecord: title='%1', now %2 records"_s.arg(record.displayTitle()).arg(ismRecords().size());
}

void AppViewModel::addMarpolRecord(const MarpolRecord &record)
{
    m_marpolRecords.add(record);
}

void AppViewModel::updateMarpolRecord(const MarpolRecord &record)
{
    replaceFirst(m_marpolRecords, record);
}

void AppViewModel::addGMDSSTestLog(const GMDSSTestLog &log)
{
    m_gmdssTestLogs.add(log);
}

void AppViewModel::updateGMDSSTestLog(const GMDSSTestLog &log)
{
    replaceFirst(m_gmdssTestLogs, log);
}

QList<EquipmentItem> AppViewModel::equipmentForSelectedVessel() const
{
    QList<EquipmentItem> result;
    if (!m_selectedVesselID)
        return result;
    for (const EquipmentItem &item : equipment()) {
        if (item.vesselID == *m_selectedVesselID)
            result.append(item);
    }
    return result;
}

void AppViewModel::addEquipment(const EquipmentItem &item)
{
    m_equipment.add(item);
}

void AppViewModel::updateEquipment(const EquipmentItem &item)
{
    replaceFirst(m_equipment, item);
}

void AppViewModel::addSubscription(const SubscriptionAccount &subscription)
{
    m_subscriptions.add(subscription);
}

void AppViewModel::updateSubscription(const SubscriptionAccount &subscription)
{
    replaceFirst(m_subscriptions, subscription);
}

void AppViewModel::setSubscriptionArchived(const QUuid &subscriptionID, bool archived)
{
    if (!m_subscriptions.find(subscriptionID))
        return;
    editAndAnnounce(m_subscriptions, [&] {
        m_subscriptions.modify(subscriptionID, [&](SubscriptionAccount &subscription) { subscription.isArchived = archived; });
    });
}
