#pragma once

#include "app/Feature.h"

// The Statistics tab: the selected vessel's costs, tasks by category and registers in brief.
class StatisticsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
