#pragma once

#include "app/Feature.h"

// The fleet: the Manage Vessels sheet with its add and edit forms, and the selected vessel's
// settings tab with its hour meters.
class VesselsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
