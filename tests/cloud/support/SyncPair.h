#pragma once

// Header-only, as SyncDevices.h: only the end-to-end tests of the feature screens use it.

#include "SyncDevices.h"

#include "app/export/ExportFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <optional>

// Two machines of one account on a corvanta-cloud of their own: A owns a vessel, B has learnt of
// it, and both have it selected. Where the end-to-end test of a feature starts.
class SyncPair {
public:
    // False (with the reason in why()) when the server cannot start, so the test skips, or when a
    // device cannot sign in or the vessel does not reach B, so the test fails.
    bool start(const QString &email, const Vessel &owned = seaBreeze())
    {
        cloud = std::make_unique<SyncCloud>();
        if (!cloud->start(email, password())) {
            m_serverMissing = true;
            m_why = cloud->why();
            return false;
        }
        NotificationCenter::resetShared();
        a = std::make_unique<SyncDevice>();
        b = std::make_unique<SyncDevice>();
        if (!a->signIn(*cloud, email, password()) || !b->signIn(*cloud, email, password()))
            return fail(QStringLiteral("a device could not sign in"));
        if (b->account != a->account)
            return fail(QStringLiteral("the devices signed in to different accounts"));
        vessel = owned;
        a->store->addVessel(vessel);
        a->store->setSelectedVesselID(vessel.id);
        if (const QString error = syncAThenB(); !error.isEmpty())
            return fail(error);
        if (!findByID(b->store->vessels(), vessel.id))
            return fail(QStringLiteral("the vessel did not reach device B"));
        b->store->setSelectedVesselID(vessel.id);
        return true;
    }
    // The server could not start: the test has nothing to run against.
    bool serverMissing() const { return m_serverMissing; }
    const QString &why() const { return m_why; }

    // A full run on A, then one on B, each waiting for the file downloads it started: afterwards
    // B holds what A had. Empty, or what went wrong.
    QString syncAThenB()
    {
        for (const auto &[device, name] : {std::pair {a.get(), "device A"}, std::pair {b.get(), "device B"}}) {
            device->syncNow();
            if (const std::optional<QString> error = device->sync->syncError())
                return QString::fromUtf8(name) + QStringLiteral(" could not sync: ") + *error;
            if (!device->downloadsDone())
                return QString::fromUtf8(name) + QStringLiteral("'s downloads did not finish");
        }
        return {};
    }

    static QString password() { return QStringLiteral("correct horse battery"); }
    // The vessel A owns unless a test brings its own.
    static Vessel seaBreeze()
    {
        Vessel vessel;
        vessel.name = QStringLiteral("Sea Breeze");
        vessel.engineHours = 1200;
        return vessel;
    }

    // The server keeps times to the millisecond at best; a time read back is the same moment when
    // it is within a second of the one sent.
    static bool sameMoment(const std::optional<QDateTime> &sent, const std::optional<QDateTime> &received)
    {
        if (!sent || !received)
            return sent.has_value() == received.has_value();
        return std::abs(sent->msecsTo(*received)) < 1000;
    }

    template <typename T>
    static std::optional<T> findByID(const QList<T> &items, const QUuid &id)
    {
        for (const T &item : items) {
            if (item.id == id)
                return item;
        }
        return std::nullopt;
    }

    std::unique_ptr<SyncCloud> cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    Vessel vessel;

private:
    bool fail(const QString &why)
    {
        m_why = why;
        return false;
    }

    bool m_serverMissing = false;
    QString m_why;
};

// The contents of a file, empty when it cannot be read.
inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every export's save panel with the proposed name in a private folder, while it lives.
class ExportsIntoFolder {
public:
    ExportsIntoFolder()
    {
        ExportFile::setPresenter([this](QWidget *, const QString &name, const QString &, auto done) {
            proposed.append(name);
            paths.append(m_dir.filePath(ExportFile::safeFileName(name)));
            done(paths.last());
        });
    }
    ~ExportsIntoFolder() { ExportFile::setPresenter({}); }
    ExportsIntoFolder(const ExportsIntoFolder &) = delete;
    ExportsIntoFolder &operator=(const ExportsIntoFolder &) = delete;

    // The bytes of the export written under `name` (as proposed), once the file is complete
    // enough to start with `head`; empty when it does not arrive in time.
    QByteArray waitFor(const QString &name, const QByteArray &head = {}, int ms = 10000) const
    {
        const QString path = m_dir.filePath(ExportFile::safeFileName(name));
        QByteArray bytes;
        const bool arrived = QTest::qWaitFor(
            [&] {
                bytes = readFileBytes(path);
                return !bytes.isEmpty() && bytes.startsWith(head);
            },
            ms);
        return arrived ? bytes : QByteArray();
    }

    QStringList proposed; // the names the exports proposed, in order
    QStringList paths; // where they were written

private:
    QTemporaryDir m_dir;
};
