#pragma once

// Header-only, as SyncDevices.h: only the end-to-end tests of the feature screens use it.

#include "SyncDevices.h"

#include "app/export/ExportFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <optional>

// Two machines on a corvanta-cloud of their own: where the end-to-end test of a feature starts.
// After start(), both are of one account, A owns a vessel, B has learnt of it and both have it
// selected; after signIn() or signInInvited(), they are signed in and hold nothing yet.
class SyncPair {
public:
    // False (with the reason in why()) when the server cannot start, so the test skips, or when a
    // device cannot sign in or the vessel does not reach B, so the test fails.
    bool start(const QString &email, const Vessel &owned = seaBreeze())
    {
        if (!signIn(email))
            return false;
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
    // A and B signed in as the same user; false as for start().
    bool signIn(const QString &email)
    {
        if (!startCloud({email}))
            return false;
        a = std::make_unique<SyncDevice>();
        b = std::make_unique<SyncDevice>();
        if (!a->signIn(*cloud, email, password()) || !b->signIn(*cloud, email, password()))
            return fail(QStringLiteral("a device could not sign in"));
        return sameAccount();
    }
    // A signed in as the account's owner, B as a member A invited as `role` under `name`; false as
    // for start().
    bool signInInvited(const QString &ownerEmail, const QString &memberEmail, const QString &name, const QString &role)
    {
        if (!startCloud({memberEmail, ownerEmail}))
            return false;
        a = std::make_unique<SyncDevice>();
        if (!a->signIn(*cloud, ownerEmail, password()))
            return fail(QStringLiteral("the owner could not sign in"));
        const QByteArray invitation = "{\"p_email\":\"" + memberEmail.toUtf8() + "\",\"p_name\":\"" + name.toUtf8()
            + "\",\"p_role\":\"" + role.toUtf8() + "\"}";
        if (run(a->client->rpcJSON(QStringLiteral("invite_team_member"), invitation)).error)
            return fail(QStringLiteral("the owner could not invite ") + memberEmail);
        b = std::make_unique<SyncDevice>();
        if (!b->signIn(*cloud, memberEmail, password()))
            return fail(QStringLiteral("the invited member could not sign in"));
        return sameAccount();
    }
    // The server could not start: the test has nothing to run against.
    bool serverMissing() const { return m_serverMissing; }
    const QString &why() const { return m_why; }
    // Reports, in the test function, why the pair did not start: a skip where the server cannot
    // start here, else a failure. The test function returns after it.
    void skipOrFail() const
    {
        if (m_serverMissing)
            QTest::qSkip(qPrintable(m_why), __FILE__, __LINE__);
        else
            QTest::qFail(qPrintable(m_why), __FILE__, __LINE__);
    }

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

    // The first of `items` that `matches`, if any.
    template <typename T, typename Matches>
    static std::optional<T> findFirst(const QList<T> &items, Matches matches)
    {
        for (const T &item : items) {
            if (matches(item))
                return item;
        }
        return std::nullopt;
    }
    template <typename T>
    static std::optional<T> findByID(const QList<T> &items, const QUuid &id)
    {
        return findFirst(items, [&](const T &item) { return item.id == id; });
    }

    std::unique_ptr<SyncCloud> cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    Vessel vessel;

private:
    // The server, knowing every one of `emails`, and a fresh notification centre for the devices
    // made after it.
    bool startCloud(const QStringList &emails)
    {
        cloud = std::make_unique<SyncCloud>();
        for (qsizetype i = 0; i + 1 < emails.size(); ++i) {
            if (!cloud->addUser(emails[i], password()))
                return missing();
        }
        if (!cloud->start(emails.last(), password()))
            return missing();
        NotificationCenter::resetShared();
        return true;
    }
    bool missing()
    {
        m_serverMissing = true;
        m_why = cloud->why();
        return false;
    }
    bool sameAccount()
    {
        if (b->account != a->account)
            return fail(QStringLiteral("the devices signed in to different accounts"));
        return true;
    }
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
