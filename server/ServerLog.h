#pragma once

#include <QString>

// The server's log: one line per event on standard error, with the UTC time. Callers pass only
// what an operator needs (method, path, the SQL error text); never a token, a password, a query
// string or a row value.
namespace ServerLog {

void write(const QString &message);

} // namespace ServerLog
