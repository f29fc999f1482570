#pragma once

#include <QString>
#include <QStringList>

// Where the application keeps its data. One folder holds the defaults store and the attachment
// files; it can be chosen per run (--data-dir DIR, or CORVANTA_DATA_DIR) so that tests and several
// running instances never share one.
namespace AppPaths {

inline constexpr const char *dataDirEnvironmentVariable = "CORVANTA_DATA_DIR";

// Picks the data folder from the arguments, then the environment, then the platform's
// application-data location, and creates it. Call once at start-up.
QString configureDataDir(const QStringList &arguments);
// The folder chosen by configureDataDir (the platform default before it is called).
QString dataDir();
// The defaults store inside the data folder.
QString userDefaultsPath();

} // namespace AppPaths
