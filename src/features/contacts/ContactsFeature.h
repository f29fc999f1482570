#pragma once

#include "app/Feature.h"

// The Contacts tab.
class ContactsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
