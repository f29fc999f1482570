#pragma once

// Creates the application's updater from the start-up settings (--update-feed, --update-public-key
// and their environment variables) and hands the "Check for Updates…" item to it. Without a feed the
// updater offers nothing and the item stays disabled.
void registerUpdateChecking();
