#pragma once

#include "app/Feature.h"

class AppUpdater;

// Update checking: the "Check for Updates…" command, served by the application's updater. The
// updater is made once, from the start-up settings (--update-feed, --update-public-key and their
// environment variables), the first time a window registers the feature; without a feed it offers
// nothing and the command stays disabled.
class UpdaterFeature : public Feature {
public:
    // `updater`: the updater to serve the command (tests); none: the application's own.
    explicit UpdaterFeature(AppUpdater *updater = nullptr) : m_updater(updater) { }
    void registerWith(Shell &shell) override;

private:
    AppUpdater *m_updater;
};
