#pragma once

#include <QString>

#include <optional>

class QSqlError;

// What the application's SQLite files (the defaults store, the local copy) share when something
// goes wrong with the file itself: what kind of failure an error is, and how a damaged file is
// moved out of the way without losing a byte of it.
namespace SqliteFile {

enum class Failure {
    none,
    // The file is not a database or its pages are malformed: it cannot be trusted.
    damaged,
    // The file or its folder cannot be opened for writing (permissions, read-only medium, full disk).
    unwritable,
    // Anything else (another process holds a lock, out of memory): the file itself is not at fault.
    other,
};

Failure classify(const QSqlError &error);

// Moves the file at `path`, with SQLite's "-wal" and "-shm" files beside it, to
// "<path>.damaged-<yyyyMMdd-HHmmss>" (then "-2", "-3", ... when that name is taken), never over an
// existing file. Close every connection to it first. Returns the new path of the file; nothing,
// with the reason in `error`, when it could not be moved (the file then stays where it was).
// Nothing to move is not an error: the answer is then the empty text.
std::optional<QString> setAside(const QString &path, QString *error = nullptr);

// Makes the file at `path` and SQLite's "-wal" and "-shm" files beside it readable and writable by
// the user only (0600). They hold the user's records and settings; the files SQLite creates later
// take their mode from the database file. Files that do not exist yet are skipped.
void restrictToOwner(const QString &path);

} // namespace SqliteFile
