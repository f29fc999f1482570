#pragma once

// Registers every feature's screens, sheets and gate screens with the application shell. Called
// once at start-up, before the main window is made; tests that need a feature call its own
// register function instead.
void registerFeatures();
