#pragma once

// Header-only: the store and window tests damage real SQLite files the same way.

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>

// Damage done in place to a closed SQLite file, the way a failing disk, a crash during a copy or a
// stray write would leave it.
namespace DamagedSqlite {

enum class Kind {
    notADatabase, // every byte replaced: no header at all
    damagedPages, // the first four pages (header, schema, table roots) and the last intact; those between garbled
    truncated, // cut short in the middle
};

// Damages the file and returns its bytes as they now are (empty when it could not be read).
inline QByteArray damage(const QString &path, Kind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray bytes = file.readAll();
    switch (kind) {
    case Kind::notADatabase: {
        const QByteArray pattern("this is no database. ");
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = pattern.at(i % pattern.size());
        break;
    }
    case Kind::damagedPages: {
        // The page size is the big-endian 16-bit number at offset 16.
        const qsizetype pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
        const qsizetype pages = bytes.size() / pageSize;
        for (qsizetype page = 4; page + 1 < pages; ++page) {
            for (qsizetype i = 0; i < pageSize; ++i)
                bytes[page * pageSize + i] = char(0x5a);
        }
        break;
    }
    case Kind::truncated: bytes.truncate(bytes.size() / 2); break;
    }
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    return bytes;
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another hand on an open file: runs one statement through a connection of its own; false when it
// could not.
inline bool runOnTheSide(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("on-the-side");
    bool ran = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ran = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ran;
}

} // namespace DamagedSqlite
