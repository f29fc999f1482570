#pragma once

#include "app/Feature.h"

// The galley module: for now only its announcement page, the screen of the pantry tab.
class GalleyFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
