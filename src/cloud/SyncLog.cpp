/*
 * Defines the logging category that the cloud code's console lines go through.
 */
#include "cloud/SyncLog.h"

Q_LOGGING_CATEGORY(syncLog, "sync")
