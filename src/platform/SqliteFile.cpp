#include "platform/SqliteFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace SqliteFile {

Failure classify(const QSqlError &error)
{
    if (!error.isValid())
        return Failure::none;
    bool ok = false;
    // The driver reports SQLite's result code; extended codes keep the primary one in the low byte.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return Failure::other;
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Failure::damaged;
    case 3: // SQLITE_PERM
    case 8: // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
    case 14: // SQLITE_CANTOPEN
        return Failure::unwritable;
    default: return Failure::other;
    }
}

std::optional<QString> setAside(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return QString();
    const QString stem = path + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QStringList companions {u"-wal"_s, u"-shm"_s};
    // A name that is free for the file and both companions.
    QString target = stem;
    for (int n = 2;; ++n) {
        bool taken = QFileInfo::exists(target);
        for (const QString &suffix : companions)
            taken = taken || QFileInfo::exists(target + suffix);
        if (!taken)
            break;
        target = stem + u'-' + QString::number(n);
    }
    QFile file(path);
    if (!file.rename(target)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The journal goes with its file: it may hold the last committed changes.
    for (const QString &suffix : companions) {
        QFile companion(path + suffix);
        if (!companion.exists() || companion.rename(target + suffix))
            continue;
        if (suffix == u"-wal"_s) {
            if (error)
                *error = companion.errorString();
            // The file is already aside; put it back rather than split it from its journal.
            QFile::rename(target, path);
            return std::nullopt;
        }
        companion.remove(); // the shared-memory index is rebuilt from the journal; a stale one must go
    }
    return target;
}

void restrictToOwner(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return;
    for (const QString &file : {path, path + QLatin1String("-wal"), path + QLatin1String("-shm")}) {
        if (QFileInfo::exists(file))
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace SqliteFile
