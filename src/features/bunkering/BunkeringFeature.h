#pragma once

#include "app/Feature.h"

// The Fuel Bunkering tab and its File menu command.
class BunkeringFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
