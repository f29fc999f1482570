#pragma once

#include <QLoggingCategory>

// The log channel of the cloud client and the sync engine: category "sync". Console lines of the
// cloud code begin with a symbol ("🔐", "🔑", "✅", "⚠️", "❌") and never carry a token value, a
// password or a personal number.
Q_DECLARE_LOGGING_CATEGORY(syncLog)
