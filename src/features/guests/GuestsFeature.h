#pragma once

#include "app/Feature.h"

// The Guest Preferences tab: guest profiles with their preferences, photo and documents.
class GuestsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
