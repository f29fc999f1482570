#pragma once

#include "app/Feature.h"

// The safety-management screens: the ISM tab and the Compliance tab (the same screen), and the
// File menu's "Add ISM Check…".
class ISMFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
