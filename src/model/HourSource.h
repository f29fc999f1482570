#pragma once

#include "model/RawEnum.h"

// The hour meter that a task's engine-hour target refers to. The raw text is also its label.
enum class HourSource { engine, engine2, engine3, generator1, generator2, hydraulic };

struct HourSourceRow {
    HourSource value;
    const char *raw;
};

template <>
struct RawEnumTable<HourSource> {
    static constexpr std::array rows {
        HourSourceRow {HourSource::engine, "Engine 1"},
        HourSourceRow {HourSource::engine2, "Engine 2"},
        HourSourceRow {HourSource::engine3, "Engine 3"},
        HourSourceRow {HourSource::generator1, "Generator 1"},
        HourSourceRow {HourSource::generator2, "Generator 2"},
        HourSourceRow {HourSource::hydraulic, "Hydraulic"},
    };
};
