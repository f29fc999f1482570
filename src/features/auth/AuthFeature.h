#pragma once

struct GateScreens;

// Registers the sign-in, terms and onboarding screens with the application shell, the
// change-password sheet, the coming-soon page of the galley module and the handling of
// password-reset links.
void registerAuthFeature();

// The welcome, terms, onboarding and feature-tour screens as the shell's gates use them.
GateScreens authGateScreens();
