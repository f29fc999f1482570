#include "features/service_history/HistoryFilters.h"

#include "model/Clock.h"
#include "model/LocaleFormat.h"

QUuid HistoryFilters::unassignedEquipmentID()
{
    static const QUuid id(QStringLiteral("00000000-0000-0000-0000-000000000001"));
    return id;
}

HistoryFilters HistoryFilters::initial(const QDateTime &now)
{
    HistoryFilters filters;
    const QDateTime local = now.toTimeZone(Clock::timeZone());
    const QDateTime start = local.addMonths(-3);
    filters.customStart = start.isValid() ? start : now;
    filters.customEnd = now;
    return filters;
}

bool HistoryFilters::isActive() const
{
    return category || equipmentID || datePreset != HistoryDatePreset::all || !hoursMin.isEmpty() || !hoursMax.isEmpty()
        || !search.isEmpty();
}

std::optional<double> HistoryFilters::hourBound(const QString &text)
{
    return LocaleFormat::readNumber(text);
}

std::optional<ExportDateRange> HistoryFilters::dateRange() const
{
    switch (datePreset) {
    case HistoryDatePreset::all: return std::nullopt;
    case HistoryDatePreset::last30: return ExportDateRange::lastDays(30);
    case HistoryDatePreset::last90: return ExportDateRange::lastDays(90);
    case HistoryDatePreset::last365: return ExportDateRange::lastDays(365);
    case HistoryDatePreset::ytd: return ExportDateRange::yearToDate();
    case HistoryDatePreset::custom: {
        const QTimeZone zone = Clock::timeZone();
        return ExportDateRange::wholeDays(customStart.toTimeZone(zone).date(), customEnd.toTimeZone(zone).date(), zone);
    }
    }
    return std::nullopt;
}

HistoryFilterMatcher::HistoryFilterMatcher(const HistoryFilters &filters)
    : m_filters(filters), m_range(filters.dateRange()), m_hoursMin(HistoryFilters::hourBound(filters.hoursMin)),
      m_hoursMax(HistoryFilters::hourBound(filters.hoursMax))
{
}

bool HistoryFilterMatcher::accepts(const ServiceLog &log) const
{
    if (m_filters.category && log.category != *m_filters.category)
        return false;
    if (m_filters.equipmentID) {
        if (*m_filters.equipmentID == HistoryFilters::unassignedEquipmentID()) {
            if (log.equipmentID)
                return false;
        } else if (log.equipmentID != m_filters.equipmentID) {
            return false;
        }
    }
    if (m_range && (log.completedDate < m_range->start || log.completedDate > m_range->end))
        return false;
    if (m_hoursMin && !(log.engineHoursAtService >= *m_hoursMin))
        return false;
    if (m_hoursMax && !(log.engineHoursAtService <= *m_hoursMax))
        return false;
    if (!m_filters.search.isEmpty()) {
        const QString &s = m_filters.search;
        const bool found = log.taskTitle.contains(s, Qt::CaseInsensitive)
            || rawValue(log.category).contains(s, Qt::CaseInsensitive)
            || log.completedBy.contains(s, Qt::CaseInsensitive) || log.technicianNotes.contains(s, Qt::CaseInsensitive);
        if (!found)
            return false;
    }
    return true;
}
