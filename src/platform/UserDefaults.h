#pragma once

#include "platform/SqliteFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The application's typed key-value store: one SQLite file in the data folder.
//
// Every write is one transaction (atomic: after a crash a key holds its old or its new value,
// never a torn one). Values keep their type: texts, byte blocks, Booleans, integers and doubles
// read back as what was written. An in-memory instance serves tests. Not thread-safe: use it from
// the thread that created it. Checkpoints of the file's log run on a thread of their own.
//
// The application's store writes in the background (setWritesInBackground): a write keeps the
// new value in memory at once, where every read sees it, and a thread of the store commits it
// soon after, so the window never waits for the disk (a commit waits for fdatasync, and while a
// sync saves the local copy that wait reached a sixth of a second). A write of the value a key
// holds already is dropped. Nothing is lost at a regular end: finishBackgroundWrites() (and
// closing the store) waits for every write handed over.
class UserDefaults {
public:
    // Opens (creating if needed) the store at `path`; nothing when the file cannot be opened, is
    // damaged (a quick integrity check runs at open) or cannot be written.
    static std::unique_ptr<UserDefaults> open(const QString &path, QString *error = nullptr);

    // Why the store at a path could not be used, and what was done instead.
    struct OpenProblem {
        enum class Kind { damaged, unwritable } kind = Kind::damaged;
        QString path;
        QString reason; // SQLite's message
        // Where the file now lies; empty when it was left where it was (or there was none).
        QString keptAs;
        // True when not even a fresh file could be made: the fresh store lives in memory only.
        bool inMemory = false;
    };
    // The application's start: opens the store at `path`; when that fails, a damaged or unwritable
    // file is moved aside (never deleted, never overwritten) and a fresh store is started in its
    // place, or in memory when no file can be made. Never null; `problem` says what happened.
    static std::unique_ptr<UserDefaults> openOrStartFresh(const QString &path, std::optional<OpenProblem> *problem);
    // A private store that lives as long as the object.
    static std::unique_ptr<UserDefaults> inMemory();

    // The application's store, set once at start-up (or by a test).
    static UserDefaults &standard();
    static void setStandard(std::unique_ptr<UserDefaults> defaults);

    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;

    std::optional<QString> string(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    // Missing keys read as false / 0, as the platform's defaults do.
    bool boolean(const QString &key) const;
    qint64 integer(const QString &key) const;
    double number(const QString &key) const;

    // Returns false (and logs) when the write did not reach the file; written in the background, when
    // the value cannot be stored (the commit's failure is logged, and reads then answer what the
    // file holds).
    bool setValue(const QString &key, const QVariant &value);
    bool setString(const QString &key, const QString &value) { return setValue(key, value); }
    bool setData(const QString &key, const QByteArray &value) { return setValue(key, value); }
    bool setBoolean(const QString &key, bool value) { return setValue(key, value); }
    bool setInteger(const QString &key, qint64 value) { return setValue(key, value); }
    bool setNumber(const QString &key, double value) { return setValue(key, value); }
    bool remove(const QString &key);
    // Several writes in one transaction (all or none; in the background, in one with what else waits).
    bool setValues(const QList<std::pair<QString, QVariant>> &values);
    // For a large value rewritten on every edit: written on the store's writer thread, so the
    // caller never waits for the disk. Reads see the value at once; a later write of the same key
    // (here or in the background) lands after it. A write that fails there is logged, and reads
    // then answer what the file holds. In memory, or when no writer thread can be started, the
    // value is written at once.
    void setDataInBackground(const QString &key, const QByteArray &value);
    // From now on every write (setValue, setValues, remove) is handed to the writer thread as
    // setDataInBackground hands its values, and a write that changes nothing is dropped. For the
    // application's store, whose writes come from the window's thread. In memory, or when no
    // writer thread can be started, values are written at once.
    void setWritesInBackground(bool inBackground);
    // Returns once every value handed to the writer thread is in the file (or failed to get
    // there). The store does this itself when it closes.
    void finishBackgroundWrites();

    QStringList keys(const QString &prefix = {}) const;

private:
    explicit UserDefaults(QString connectionName);
    static std::unique_ptr<UserDefaults> openChecked(const QString &path, SqliteFile::Failure *failure, QString *error);
    bool initialise(QString *error, SqliteFile::Failure *failure = nullptr);
    struct Impl;
    std::unique_ptr<Impl> d;
};
