#pragma once

#include "app/Feature.h"

// The voyage planner: the Voyage tab with its working plan, legs and fuel budget, the plan
// search, and the account's waypoint library.
class VoyageFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
