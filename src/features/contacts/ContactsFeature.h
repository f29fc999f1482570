#pragma once

#include "app/Feature.h"

// The Contacts tab (contacts with their vendor papers and cards) and the Subscriptions tab.
class ContactsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
