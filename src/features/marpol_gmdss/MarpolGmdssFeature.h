#pragma once

#include "app/Feature.h"

// The MARPOL record book and the GMDSS compliance log: the screens of their two tabs.
class MarpolGmdssFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
