#pragma once

#include "app/Feature.h"

struct GateScreens;

// The sign-in screens: the welcome, terms, onboarding and feature-tour gates, the change-password
// sheet and the handling of password-reset links.
class AuthFeature : public Feature {
public:
    void registerWith(Shell &shell) override;

    // The welcome, terms, onboarding and feature-tour screens as the shell's gates use them.
    static GateScreens gateScreens();
};
