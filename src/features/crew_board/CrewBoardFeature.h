#pragma once

#include "app/Feature.h"

// The Crew Board tab: the account's notice board, read from and written to the cloud directly.
class CrewBoardFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
