#pragma once

#include "app/Feature.h"

// The yard and refit centre: the selected vessel's yard periods with their work orders, punch
// list, daily log and budget.
class YardFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
