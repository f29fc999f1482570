#pragma once

#include "app/Feature.h"

// The fleet: the Manage Vessels sheet with its add and edit forms.
class VesselsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
