#pragma once

#include "app/Feature.h"

// The Crew tab: the roster with certificate alerts, the member detail, the member and
// certificate forms, the certificate detail and the crew exports.
class CrewFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
