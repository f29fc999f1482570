#pragma once

#include "cloud/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;

// A secret store the window's thread uses without waiting for the desktop's keyring.
//
// The store behind it is made by `open`, and every call to it made, on a thread of its own, one
// after the other in the order they were asked for: making it asks the bus which store the machine
// has, and a keyring answers when it does (its wait runs there, not in a nested event loop on the
// window's thread). The values are kept here: the `known` keys are read as the store opens, and
// reads answer from memory from then on (isReady(); whenReady() tells when); a write or removal is
// taken at once, read back at once, and reaches the store behind the caller (writeThen() tells
// whether it did). A read never waits: one that comes before the known keys have been read, or of
// a key not known, finds nothing (a warning says so). The application reads the session once the
// store is ready.
class BackgroundSecretStore final : public SecretStore {
public:
    BackgroundSecretStore(std::function<std::unique_ptr<SecretStore>()> open, QStringList known);
    // Gives the writes still on their way a few seconds, then ends the thread (leaves it, when the
    // store behind still holds it).
    ~BackgroundSecretStore() override;

    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
    void writeThen(const QString &key, const QString &value, std::function<void(bool written)> done) override;
    bool remove(const QString &key) override;
    bool isReady() const override;
    void whenReady(QObject *context, std::function<void()> ready) override;
    bool finishWrites(int timeoutMs) override;

private:
    // Runs `work` with the store behind (null when it could not be made), on its thread, after the
    // work asked for before it.
    void post(std::function<void(SecretStore *store)> work);
    void changeValue(const QString &key, std::optional<QString> value, std::function<void(bool)> done);

    QThread *m_thread;
    QObject *m_worker; // lives on m_thread
    std::unique_ptr<SecretStore> m_store; // made and used on m_thread only

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QHash<QString, std::optional<QString>> m_values;
    bool m_ready = false;
    int m_unfinished = 0; // writes and removals not done yet
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
    bool m_warned = false;
};
