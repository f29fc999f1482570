// Vessel profiles, ship's log, bunkering, calendar, voyage plans, ISM/MARPOL/GMDSS records,
// equipment and subscriptions: add appends, update replaces the first record with the id (nothing
// without one), delete removes every record with the id.

#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {
template <typename T>
bool replaceFirst(QList<T> &list, const T &record)
{
    for (T &existing : list) {
        if (existing.id == record.id) {
            existing = record;
            return true;
        }
    }
    return false;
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
    QList<VesselProfile> list = vesselProfiles();
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.vesselID == copy.vesselID; });
    if (found != list.end())
        *found = copy;
    else
        list.append(copy);
    setVesselProfiles(std::move(list));
    if (copy.photoPath && !copy.photoPath->isEmpty() && m_isAuthenticated && m_uploader)
        m_uploader(UploadRequest {u"vessel_photos"_s, copy.vesselID, copy.id, *copy.photoPath}, [] {});
}

void AppViewModel::addShipsLogEntry(const ShipsLogEntry &entry)
{
    QList<ShipsLogEntry> list = shipsLog();
    list.append(entry);
    setShipsLog(std::move(list));
}

void AppViewModel::updateShipsLogEntry(const ShipsLogEntry &entry)
{
    QList<ShipsLogEntry> list = shipsLog();
    if (!replaceFirst(list, entry))
        return;
    setShipsLog(std::move(list));
    if (m_isAuthenticated)
        syncNow();
}

void AppViewModel::addBunkeringRecord(const BunkeringRecord &record)
{
    QList<BunkeringRecord> list = bunkeringRecords();
    list.append(record);
    setBunkeringRecords(std::move(list));
}

void AppViewModel::updateBunkeringRecord(const BunkeringRecord &record)
{
    QList<BunkeringRecord> list = bunkeringRecords();
    if (replaceFirst(list, record))
        setBunkeringRecords(std::move(list));
}

void AppViewModel::addCalendarEvent(const CalendarEvent &event)
{
    QList<CalendarEvent> list = calendarEvents();
    list.append(event);
    setCalendarEvents(std::move(list));
    saveAndSyncNow();
}

void AppViewModel::updateCalendarEvent(const CalendarEvent &event)
{
    QList<CalendarEvent> list = calendarEvents();
    if (!replaceFirst(list, event))
        return;
    setCalendarEvents(std::move(list));
    saveAndSyncNow();
}

void AppViewModel::deleteCalendarEvent(const QUuid &eventID)
{
    QList<CalendarEvent> list = calendarEvents();
    list.removeIf([&](const CalendarEvent &e) { return e.id == eventID; });
    setCalendarEvents(std::move(list));
    saveAndSyncNow();
}

void AppViewModel::addVoyagePlan(const VoyagePlan &plan)
{
    QList<VoyagePlan> list = voyagePlans();
    list.append(plan);
    setVoyagePlans(std::move(list));
}

void AppViewModel::updateVoyagePlan(const VoyagePlan &plan)
{
    QList<VoyagePlan> list = voyagePlans();
    if (replaceFirst(list, plan))
        setVoyagePlans(std::move(list));
}

void AppViewModel::addISMRecord(const ISMRecord &record)
{
    QList<ISMRecord> list = ismRecords();
    list.append(record);
    setIsmRecords(std::move(list));
    qInfo().noquote()
        << u"➕ ISM addRecord: title='%1', now %2 records"_s.arg(record.displayTitle()).arg(ismRecords().size());
}

void AppViewModel::addMarpolRecord(const MarpolRecord &record)
{
    QList<MarpolRecord> list = marpolRecords();
    list.append(record);
    setMarpolRecords(std::move(list));
}

void AppViewModel::updateMarpolRecord(const MarpolRecord &record)
{
    QList<MarpolRecord> list = marpolRecords();
    if (replaceFirst(list, record))
        setMarpolRecords(std::move(list));
}

void AppViewModel::addGMDSSTestLog(const GMDSSTestLog &log)
{
    QList<GMDSSTestLog> list = gmdssTestLogs();
    list.append(log);
    setGmdssTestLogs(std::move(list));
}

void AppViewModel::updateGMDSSTestLog(const GMDSSTestLog &log)
{
    QList<GMDSSTestLog> list = gmdssTestLogs();
    if (replaceFirst(list, log))
        setGmdssTestLogs(std::move(list));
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
    QList<EquipmentItem> list = equipment();
    list.append(item);
    setEquipment(std::move(list));
}

void AppViewModel::updateEquipment(const EquipmentItem &item)
{
    QList<EquipmentItem> list = equipment();
    if (replaceFirst(list, item))
        setEquipment(std::move(list));
}

void AppViewModel::addSubscription(const SubscriptionAccount &subscription)
{
    QList<SubscriptionAccount> list = subscriptions();
    list.append(subscription);
    setSubscriptions(std::move(list));
}

void AppViewModel::updateSubscription(const SubscriptionAccount &subscription)
{
    QList<SubscriptionAccount> list = subscriptions();
    if (replaceFirst(list, subscription))
        setSubscriptions(std::move(list));
}

void AppViewModel::setSubscriptionArchived(const QUuid &subscriptionID, bool archived)
{
    QList<SubscriptionAccount> list = subscriptions();
    for (SubscriptionAccount &subscription : list) {
        if (subscription.id == subscriptionID) {
            subscription.isArchived = archived;
            setSubscriptions(std::move(list));
            return;
        }
    }
}
