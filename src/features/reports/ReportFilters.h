#pragma once

// The record tests of the reports, each built once per selection or count from the centre's state
// and a vessel, so that a pass over a long list reads the state, the date range and the typed
// texts only once. Private to the reports: callers use ReportSelection.h and ReportCounts.h.

#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "model/GuestNameOrder.h"

#include <QCollator>

#include <cmath>

namespace reports {

// The parts every vessel-bound test starts with.
class VesselDateFilter {
public:
    VesselDateFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : m_vessel(vessel), m_window(dateWindow(state))
    {
    }

    bool ofVessel(const QUuid &recordVessel) const { return m_vessel && recordVessel == *m_vessel; }
    bool inRange(const QDateTime &date) const { return !m_window || m_window->contains(date); }

    // Records with a `vesselID` and a `date`.
    template <typename Record>
    bool operator()(const Record &record) const
    {
        return ofVessel(record.vesselID) && inRange(record.date);
    }

private:
    std::optional<QUuid> m_vessel;
    std::optional<DateWindow> m_window;
};

class TaskFilter : VesselDateFilter {
public:
    TaskFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_showOpen(state.taskShowOpen), m_showCompleted(state.taskShowCompleted),
          m_categories(state.selectedCategories), m_anyTrigger(state.taskTrigger == QLatin1String("All")),
          m_trigger(fromRawValue<TriggerType>(state.taskTrigger))
    {
    }

    bool operator()(const MaintenanceTask &task) const
    {
        if (!ofVessel(task.vesselID))
            return false;
        if (!(task.isCompleted ? m_showCompleted : m_showOpen))
            return false;
        if (!m_categories.isEmpty() && !m_categories.contains(task.category))
            return false;
        if (!m_anyTrigger && (!m_trigger || task.triggerType != *m_trigger))
            return false;
        return !task.dueDate || inRange(*task.dueDate);
    }

private:
    bool m_showOpen;
    bool m_showCompleted;
    QSet<TaskCategory> m_categories;
    bool m_anyTrigger;
    std::optional<TriggerType> m_trigger;
};

class ServiceLogFilter : VesselDateFilter {
public:
    ServiceLogFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_categories(state.selectedCategories)
    {
    }

    bool operator()(const ServiceLog &log) const
    {
        return ofVessel(log.vesselID) && (m_categories.isEmpty() || m_categories.contains(log.category))
            && inRange(log.completedDate);
    }

private:
    QSet<TaskCategory> m_categories;
};

class BunkeringFilter : VesselDateFilter {
public:
    BunkeringFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_fuelTypes(state.selectedFuelTypes)
    {
    }

    bool operator()(const BunkeringRecord &record) const
    {
        return ofVessel(record.vesselID) && (m_fuelTypes.isEmpty() || m_fuelTypes.contains(record.fuelType))
            && inRange(record.date);
    }

private:
    QSet<FuelType> m_fuelTypes;
};

class ShipsLogFilter : VesselDateFilter {
public:
    ShipsLogFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_captain(trimmedHorizontally(state.selectedCaptain.value_or(QString())))
    {
        if (!m_captain.isEmpty())
            m_collator = GuestNameOrder::collator();
    }

    bool matchesCaptain(const ShipsLogEntry &entry) const
    {
        return m_captain.isEmpty() || m_collator->compare(trimmedHorizontally(entry.skipper), m_captain) == 0;
    }

    bool operator()(const ShipsLogEntry &entry) const
    {
        return ofVessel(entry.vesselID) && inRange(entry.date) && matchesCaptain(entry);
    }

private:
    QString m_captain;
    std::optional<QCollator> m_collator;
};

class ISMFilter : VesselDateFilter {
public:
    ISMFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_passedOnly(state.ismPassedOnly), m_failedOnly(state.ismFailedOnly),
          m_categories(state.selectedISMCategories)
    {
    }

    bool operator()(const ISMRecord &record) const
    {
        if (!ofVessel(record.vesselID))
            return false;
        if ((m_passedOnly && !record.passed) || (m_failedOnly && record.passed))
            return false;
        if (!m_categories.isEmpty() && !m_categories.contains(record.displayCategory()))
            return false;
        return inRange(record.completedDate);
    }

private:
    bool m_passedOnly;
    bool m_failedOnly;
    QSet<QString> m_categories;
};

class EquipmentFilter : VesselDateFilter {
public:
    EquipmentFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_systems(state.selectedEquipSystems), m_criticalOnly(state.criticalOnly)
    {
    }

    bool operator()(const EquipmentItem &item) const
    {
        return ofVessel(item.vesselID) && (m_systems.isEmpty() || m_systems.contains(item.system))
            && (!m_criticalOnly || item.isCritical);
    }

private:
    QSet<EquipmentSystem> m_systems;
    bool m_criticalOnly;
};

class DocumentFilter : VesselDateFilter {
public:
    DocumentFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_categories(state.selectedDocCategories),
          m_expiredOnly(state.docExpiredOnly), m_expiringSoon(state.docExpiringSoon),
          m_now(Clock::now().toMSecsSinceEpoch())
    {
    }

    bool operator()(const ShipDocument &document) const
    {
        if (!ofVessel(document.vesselID))
            return false;
        if (!m_categories.isEmpty() && !m_categories.contains(document.category))
            return false;
        if (m_expiredOnly && !(document.expiryDate && document.expiryDate->toMSecsSinceEpoch() < m_now))
            return false;
        return !m_expiringSoon || (document.expiryDate && documentExpiresSoon(*document.expiryDate));
    }

private:
    QSet<DocumentCategory> m_categories;
    bool m_expiredOnly;
    bool m_expiringSoon;
    qint64 m_now;
};

class ContactFilter : VesselDateFilter {
public:
    ContactFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_roles(state.selectedContactRoles), m_emergencyOnly(state.emergencyOnly),
          m_dealersOnly(state.authorizedDealersOnly)
    {
    }

    bool operator()(const ShipContact &contact) const
    {
        return ofVessel(contact.vesselID) && (m_roles.isEmpty() || m_roles.contains(contact.role))
            && (!m_emergencyOnly || isEmergency(contact.role)) && (!m_dealersOnly || contact.isAuthorizedDealer);
    }

private:
    QSet<ContactRole> m_roles;
    bool m_emergencyOnly;
    bool m_dealersOnly;
};

class CrewFilter : VesselDateFilter {
public:
    CrewFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : VesselDateFilter(state, vessel), m_activeOnly(state.activeOnly), m_roles(state.selectedRoles),
          m_expiredOnly(state.certsExpiredOnly), m_expiringSoon(state.certsExpiringSoon)
    {
    }

    bool operator()(const CrewMember &member) const
    {
        if (!ofVessel(member.vesselID))
            return false;
        if (m_activeOnly && !member.isActive)
            return false;
        if (!m_roles.isEmpty() && !m_roles.contains(member.role))
            return false;
        if (m_expiredOnly && member.expiredCertifications().isEmpty())
            return false;
        return !m_expiringSoon || !member.expiringCertifications().isEmpty();
    }

private:
    bool m_activeOnly;
    QSet<CrewRole> m_roles;
    bool m_expiredOnly;
    bool m_expiringSoon;
};

// Voyage plans take every vessel's plans when no vessel is given.
class VoyageFilter {
public:
    VoyageFilter(const ReportsState &state, const std::optional<QUuid> &vessel)
        : m_vessel(vessel), m_window(dateWindow(state)), m_filter(voyagePlanFilter(state))
    {
    }

    bool operator()(const VoyagePlan &plan) const
    {
        if (m_vessel && plan.vesselID != *m_vessel)
            return false;
        if (m_window && !m_window->contains(plan.dateCreated))
            return false;
        if (m_filter.minDistanceNM && plan.totalDistanceNM() < *m_filter.minDistanceNM)
            return false;
        if (m_filter.minLegs && qint64(plan.legs.size()) < *m_filter.minLegs)
            return false;
        return m_filter.search.isEmpty() || haystack(plan).contains(m_filter.search);
    }

private:
    static QString haystack(const VoyagePlan &plan)
    {
        QString text = plan.planName + u' ' + plan.notes;
        for (const VoyageLeg &leg : plan.legs)
            text += u' ' + leg.fromPort + u' ' + leg.toPort;
        return text.toLower();
    }

    std::optional<QUuid> m_vessel;
    std::optional<DateWindow> m_window;
    VoyagePlanFilter m_filter;
};

inline bool isOpenItem(const MaintenanceTask &task, const std::optional<QUuid> &vessel, TaskKind kind)
{
    return belongsToVessel(task, vessel) && task.kind == kind && !task.isCompleted;
}

inline bool isClosedItem(const ServiceLog &log, const std::optional<QUuid> &vessel, TaskKind kind)
{
    return belongsToVessel(log, vessel) && log.kind == kind;
}

inline bool isListedSubscription(const SubscriptionAccount &account)
{
    return !account.isArchived;
}

// The narrowing of one yard period by the work-order choices and the resolved-items switch.
class YardNarrowing {
public:
    explicit YardNarrowing(const ReportsState &state)
        : m_statuses(state.yardStatuses), m_trades(state.yardTrades), m_priorities(state.yardPriorities),
          m_showResolved(state.yardShowResolved)
    {
    }

    bool keeps(const WorkOrder &order) const
    {
        return (m_statuses.isEmpty() || m_statuses.contains(order.status))
            && (m_trades.isEmpty() || m_trades.contains(order.trade))
            && (m_priorities.isEmpty() || m_priorities.contains(order.priority));
    }

    YardPeriod operator()(YardPeriod period) const
    {
        period.workOrders.removeIf([this](const WorkOrder &order) { return !keeps(order); });
        if (!m_showResolved)
            period.punchList.removeIf([](const PunchListItem &item) { return item.isResolved; });
        return period;
    }

private:
    QSet<WorkOrderStatus> m_statuses;
    QSet<WorkOrderTrade> m_trades;
    QSet<WorkOrderPriority> m_priorities;
    bool m_showResolved;
};

} // namespace reports
