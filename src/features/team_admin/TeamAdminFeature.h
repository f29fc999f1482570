#pragma once

#include "app/Feature.h"

// Preferences, the team screens and the platform administrator's panel.
class TeamAdminFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
