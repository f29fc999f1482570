#pragma once

#include "app/widgets/ExportDateRange.h"
#include "model/RawEnum.h"
#include "model/ServiceLog.h"
#include "model/TaskCategory.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// The date choices of the service history's filter panel; the raw value is the label shown.
enum class HistoryDatePreset { all, last30, last90, last365, ytd, custom };

struct HistoryDatePresetRow {
    HistoryDatePreset value;
    const char *raw;
};

template <>
struct RawEnumTable<HistoryDatePreset> {
    static constexpr std::array rows {
        HistoryDatePresetRow {HistoryDatePreset::all, "All time"},
        HistoryDatePresetRow {HistoryDatePreset::last30, "Last 30 days"},
        HistoryDatePresetRow {HistoryDatePreset::last90, "Last 90 days"},
        HistoryDatePresetRow {HistoryDatePreset::last365, "Last 12 months"},
        HistoryDatePresetRow {HistoryDatePreset::ytd, "Year to date"},
        HistoryDatePresetRow {HistoryDatePreset::custom, "Custom range"},
    };
};

// One set of the service history's filter values. The screen keeps two: the draft the controls
// edit and the applied set the list uses; only applying copies one over the other.
struct HistoryFilters {
    // Stands for "records without equipment" in the equipment choice; no equipment item uses it.
    static QUuid unassignedEquipmentID();

    QString search;
    std::optional<TaskCategory> category;
    std::optional<QUuid> equipmentID;
    HistoryDatePreset datePreset = HistoryDatePreset::all;
    QDateTime customStart;
    QDateTime customEnd;
    QString hoursMin;
    QString hoursMax;

    // The initial values at `now`: no filter, and a custom range from three calendar months before
    // `now` (in the user's zone) to `now`.
    static HistoryFilters initial(const QDateTime &now);

    // True when an applied set narrows the list.
    bool isActive() const;
    friend bool operator==(const HistoryFilters &, const HistoryFilters &) = default;

    // An hour bound as typed, read as the hours field reads it (the user's locale, then with a
    // point: LocaleFormat::readNumber); a text that is no number leaves the bound open.
    static std::optional<double> hourBound(const QString &text);

    // The range the preset stands for, read now; none for "All time". A custom range covers its
    // two days whole in the user's zone, a reversed pair swapped.
    std::optional<ExportDateRange> dateRange() const;
};

// The filters in the form a list tests each record against: the range read once and the bounds
// converted once.
class HistoryFilterMatcher {
public:
    explicit HistoryFilterMatcher(const HistoryFilters &filters);
    bool accepts(const ServiceLog &log) const;

private:
    HistoryFilters m_filters;
    std::optional<ExportDateRange> m_range;
    std::optional<double> m_hoursMin;
    std::optional<double> m_hoursMax;
};
