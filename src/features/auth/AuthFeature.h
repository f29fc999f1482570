#pragma once

// Registers the sign-in, terms and onboarding screens with the application shell.
void registerAuthFeature();
