/*
 * Plays several launches of the program within one test process. The first instance on a socket
 * path becomes primary, and later ones hand it their arguments over the socket and report that
 * they were forwarded. A lock file beside the socket, with ".lock" added to its name, decides who
 * is primary. The remaining tests prepare leftovers of dead or silent processes and check which
 * role start returns.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    // Shared by all tests of the class, so each one uses a socket name of its own to keep clear of
    // the others.
    QTemporaryDir dir;
    QString socketPath(const QString &name) const { return dir.filePath(name + u".sock"_s); }

private slots:
    void aSecondLaunchHandsItsArgumentsToTheFirst()
    {
        const QString path = socketPath(u"forward"_s);
        SingleInstance first(path);
        QCOMPARE(first.start({}), SingleInstance::Role::primary);
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);

        const QStringList link {u"corvanta://reset-password#type=recovery&access_token=abc"_s};
        SingleInstance second(path);
        QCOMPARE(second.start(link, 3000), SingleInstance::Role::forwarded);
        // Delivery may need the event loop, which this macro runs while it waits. A plain
        // comparison could look too early.
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), link);

        // A launch without arguments only asks the running one to come to the front.
        SingleInstance third(path);
        QCOMPARE(third.start({}, 3000), SingleInstance::Role::forwarded);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(1).at(0).toStringList(), QStringList());
    }

    void theNameIsPerDataFolder()
    {
        // The same folder must give the same name in each launch, or a second launch would not
        // find the first.
        const QString a = SingleInstance::defaultPath(dir.filePath(u"a"_s));
        QCOMPARE(SingleInstance::defaultPath(dir.filePath(u"a"_s)), a);
        QVERIFY(SingleInstance::defaultPath(dir.filePath(u"b"_s)) != a);
    }

    void aSocketLeftByACrashDoesNotBlockStartUp()
    {
        // A bound socket file nobody listens on, as a killed process leaves it.
        const QString path = socketPath(u"stale-socket"_s);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // Zeroed, so the path copied in below stays terminated. The strict size check leaves room
        // for that final zero.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(size_t(native.size()) < sizeof(address.sun_path));
        memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // Binding creates the file, and closing the descriptor does not remove it. As listen was
        // never called, connecting to it is refused.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        SingleInstance instance(path);
        QCOMPARE(instance.start({}), SingleInstance::Role::primary);
        // A later launch that gets through proves that the first one listens on the path again and
        // does not merely hold the lock.
        SingleInstance later(path);
        QCOMPARE(later.start({u"x"_s}, 3000), SingleInstance::Role::forwarded);
    }

    void aLockLeftByADeadProcessIsTakenOver()
    {
        const QString path = socketPath(u"stale-lock"_s);
        // The lock of a process that has ended: its id, the program's name and this host.
        QProcess ended;
        ended.start(u"true"_s);
        QVERIFY(ended.waitForFinished());
        // QProcess gives 0 as the id once its process has ended, and the fixed number is used
        // then.
        const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
        QFile lock(path + u".lock"_s);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The host name has to be this machine's, because a process id says nothing about
        // processes on another host.
        lock.write(QByteArray::number(deadPid) + "\ncorvanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        SingleInstance instance(path);
        QCOMPARE(instance.start({}, 2000), SingleInstance::Role::primary);
    }

    void aHeldLockWithNobodyAnsweringIsReported()
    {
        const QString path = socketPath(u"silent"_s);
        // The lock belongs to this running process, so it does not count as stale and cannot be
        // taken over.
        QLockFile held(path + u".lock"_s);
        QVERIFY(held.tryLock(0));
        SingleInstance instance(path);
        QCOMPARE(instance.start({u"x"_s}, 300), SingleInstance::Role::unreachable);
    }

    void theSocketIsRemovedOnExit()
    {
        const QString path = socketPath(u"exit"_s);
        {
            SingleInstance instance(path);
            QCOMPARE(instance.start({}), SingleInstance::Role::primary);
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        SingleInstance next(path);
        // The next instance becomes primary, so the lock was released along with the socket.
        QCOMPARE(next.start({}), SingleInstance::Role::primary);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
