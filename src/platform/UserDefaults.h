#pragma once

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
// the thread that created it.
class UserDefaults {
public:
    // Opens (creating if needed) the store at `path`; nothing when the file cannot be opened.
    static std::unique_ptr<UserDefaults> open(const QString &path, QString *error = nullptr);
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

    // Returns false (and logs) when the write did not reach the file.
    bool setValue(const QString &key, const QVariant &value);
    bool setString(const QString &key, const QString &value) { return setValue(key, value); }
    bool setData(const QString &key, const QByteArray &value) { return setValue(key, value); }
    bool setBoolean(const QString &key, bool value) { return setValue(key, value); }
    bool setInteger(const QString &key, qint64 value) { return setValue(key, value); }
    bool setNumber(const QString &key, double value) { return setValue(key, value); }
    bool remove(const QString &key);
    // Several writes in one transaction (all or none).
    bool setValues(const QList<std::pair<QString, QVariant>> &values);

    QStringList keys(const QString &prefix = {}) const;

private:
    explicit UserDefaults(QString connectionName);
    bool initialise(QString *error);
    struct Impl;
    std::unique_ptr<Impl> d;
};
