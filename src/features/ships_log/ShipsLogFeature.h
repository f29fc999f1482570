#pragma once

#include "app/Feature.h"

// The ship's log: the screen of its tab, with the entry form, and the commands that add an entry
// and search the log.
class ShipsLogFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
