#pragma once

#include "model/RawEnum.h"

// What makes a task fall due. Records the user's choice; the due status looks at which targets
// are present, not at this.
enum class TriggerType { date, engineHours, both };

struct TriggerTypeRow {
    TriggerType value;
    const char *raw;
};

template <>
struct RawEnumTable<TriggerType> {
    static constexpr std::array rows{
        TriggerTypeRow{TriggerType::date, "date"},
        TriggerTypeRow{TriggerType::engineHours, "engineHours"},
        TriggerTypeRow{TriggerType::both, "both"},
    };
};

enum class TaskPriority { low, medium, high };

struct TaskPriorityRow {
    TaskPriority value;
    const char *raw;
    const char *displayName;
};

template <>
struct RawEnumTable<TaskPriority> {
    static constexpr std::array rows{
        TaskPriorityRow{TaskPriority::low, "low", "Low"},
        TaskPriorityRow{TaskPriority::medium, "medium", "Medium"},
        TaskPriorityRow{TaskPriority::high, "high", "High"},
    };
};

inline QString displayName(TaskPriority priority)
{
    return QString::fromUtf8(enumRow(priority).displayName);
}

// Planned maintenance, a deficiency found on board, or a warranty item.
enum class TaskKind { plannedMaintenance, deficiencySquawk, warranty };

struct TaskKindRow {
    TaskKind value;
    const char *raw;
    const char *label;
};

template <>
struct RawEnumTable<TaskKind> {
    static constexpr std::array rows{
        TaskKindRow{TaskKind::plannedMaintenance, "planned", "Planned Maintenance"},
        TaskKindRow{TaskKind::deficiencySquawk, "squawk", "Deficiency / Squawk"},
        TaskKindRow{TaskKind::warranty, "warranty", "Warranty"},
    };
};

inline QString label(TaskKind kind)
{
    return QString::fromUtf8(enumRow(kind).label);
}
