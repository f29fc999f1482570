#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestUserDefaults : public QObject {
    Q_OBJECT
private slots:
    void valuesKeepTheirType()
    {
        auto d = UserDefaults::inMemory();
        QVERIFY(d->setString(u"name"_s, u"Aurora — ÿ"_s));
        QVERIFY(d->setData(u"blob"_s, QByteArray("\x00\x01\xff", 3)));
        QVERIFY(d->setBoolean(u"flag"_s, true));
        QVERIFY(d->setInteger(u"count"_s, -42));
        QVERIFY(d->setNumber(u"hours"_s, 12.75));

        QCOMPARE(d->string(u"name"_s), std::optional<QString>(u"Aurora — ÿ"_s));
        QCOMPARE(d->data(u"blob"_s), std::optional<QByteArray>(QByteArray("\x00\x01\xff", 3)));
        QCOMPARE(d->value(u"blob"_s).typeId(), int(QMetaType::QByteArray));
        QVERIFY(d->boolean(u"flag"_s));
        QCOMPARE(d->integer(u"count"_s), qint64(-42));
        QCOMPARE(d->number(u"hours"_s), 12.75);
        QCOMPARE(d->value(u"hours"_s).typeId(), int(QMetaType::Double));
    }

    void missingKeysReadAsNothingOrZero()
    {
        auto d = UserDefaults::inMemory();
        QVERIFY(!d->contains(u"x"_s));
        QVERIFY(!d->string(u"x"_s));
        QVERIFY(!d->data(u"x"_s));
        QVERIFY(!d->boolean(u"x"_s));
        QCOMPARE(d->integer(u"x"_s), qint64(0));
    }

    void overwriteAndRemove()
    {
        auto d = UserDefaults::inMemory();
        d->setString(u"k"_s, u"one"_s);
        d->setInteger(u"k"_s, 2);
        QCOMPARE(d->integer(u"k"_s), qint64(2));
        QVERIFY(d->remove(u"k"_s));
        QVERIFY(!d->contains(u"k"_s));
    }

    void instancesDoNotShare()
    {
        auto a = UserDefaults::inMemory();
        auto b = UserDefaults::inMemory();
        a->setString(u"k"_s, u"a"_s);
        QVERIFY(!b->contains(u"k"_s));
    }

    void keysByPrefix()
    {
        auto d = UserDefaults::inMemory();
        d->setValues({{u"u1_tasks"_s, u"[]"_s}, {u"u1_vessels"_s, u"[]"_s}, {u"u2_tasks"_s, u"[]"_s}});
        QCOMPARE(d->keys(u"u1_"_s), QStringList({u"u1_tasks"_s, u"u1_vessels"_s}));
        QCOMPARE(d->keys().size(), 3);
    }

    void failedBatchWritesNothing()
    {
        auto d = UserDefaults::inMemory();
        d->setString(u"kept"_s, u"old"_s);
        // A value of a type the store cannot hold fails the whole batch.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot store a value"_s));
        QVERIFY(!d->setValues({{u"kept"_s, u"new"_s}, {u"bad"_s, QVariant::fromValue(QPoint(1, 2))}}));
        QCOMPARE(d->string(u"kept"_s), std::optional<QString>(u"old"_s));
        QVERIFY(!d->contains(u"bad"_s));
    }

    // Storing what is stored already adds nothing to the write-ahead log, so its commit waits for
    // no disk; a value that differs only in its type is still written.
    void theSameValueAgainWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        const QByteArray cache(200'000, 'y');
        QVERIFY(d->setData(u"cache"_s, cache));
        QVERIFY(d->setString(u"place"_s, u"2"_s));
        const QFileInfo log(path + u"-wal"_s);
        const qint64 before = QFileInfo(log.filePath()).size();
        QVERIFY(before > 0);
        QVERIFY(d->setData(u"cache"_s, cache));
        QVERIFY(d->setString(u"place"_s, u"2"_s));
        QCOMPARE(QFileInfo(log.filePath()).size(), before);

        QVERIFY(d->setInteger(u"place"_s, 2));
        QVERIFY(QFileInfo(log.filePath()).size() > before);
        QCOMPARE(d->integer(u"place"_s), qint64(2));
        QCOMPARE(d->data(u"cache"_s), std::optional<QByteArray>(cache));
    }

    void persistsAcrossReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sub/defaults.sqlite"_s);
        {
            auto d = UserDefaults::open(path);
            QVERIFY(d);
            d->setString(u"sb_user_id"_s, u"ABC"_s);
            d->setNumber(u"n"_s, 0.1);
        }
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        QCOMPARE(d->string(u"sb_user_id"_s), std::optional<QString>(u"ABC"_s));
        QCOMPARE(d->number(u"n"_s), 0.1);
    }

    // A value handed to the writer thread reads back at once, is listed, and is in the file once
    // the store closes (its writes finished first), the newest of several.
    void backgroundWritesReadAtOnceAndReachTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        const QByteArray large(4 * 1024 * 1024, 'y');
        {
            auto d = UserDefaults::open(path);
            QVERIFY(d);
            d->setDataInBackground(u"yard.a"_s, "first");
            d->setDataInBackground(u"yard.b"_s, large);
            d->setDataInBackground(u"yard.a"_s, "second");
            QCOMPARE(d->data(u"yard.a"_s), std::optional<QByteArray>("second"));
            QVERIFY(d->contains(u"yard.b"_s));
            QCOMPARE(d->keys(u"yard."_s), QStringList({u"yard.a"_s, u"yard.b"_s}));
        }
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        QCOMPARE(d->data(u"yard.a"_s), std::optional<QByteArray>("second"));
        QCOMPARE(d->data(u"yard.b"_s), std::optional<QByteArray>(large));
    }

    // A write made at once after one handed over lands after it: the file ends with what was
    // written last. The value handed over is large, so its write is still running.
    void aKeysWritesLandInTheOrderMade_data()
    {
        QTest::addColumn<bool>("removeAfter");
        QTest::newRow("set at once after") << false;
        QTest::newRow("removed after") << true;
    }
    void aKeysWritesLandInTheOrderMade()
    {
        QFETCH(bool, removeAfter);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        {
            auto d = UserDefaults::open(path);
            QVERIFY(d);
            for (int round = 0; round < 3; ++round) {
                d->setDataInBackground(u"k"_s, QByteArray(8 * 1024 * 1024, char('a' + round)));
                QVERIFY(removeAfter ? d->remove(u"k"_s) : d->setData(u"k"_s, "small"));
                d->finishBackgroundWrites();
                if (removeAfter)
                    QVERIFY(!d->contains(u"k"_s));
                else
                    QCOMPARE(d->data(u"k"_s), std::optional<QByteArray>("small"));
            }
        }
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        QCOMPARE(d->data(u"k"_s), removeAfter ? std::nullopt : std::optional<QByteArray>("small"));
    }

    // Another key written at once while the writer thread commits a large value waits for the
    // commit and is written: neither write is refused as busy.
    void aSettingIsWrittenBesideABackgroundWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        const QByteArray large(8 * 1024 * 1024, 'z');
        {
            auto d = UserDefaults::open(path);
            QVERIFY(d);
            for (int round = 0; round < 5; ++round) {
                d->setDataInBackground(u"yard"_s, large + QByteArray::number(round));
                QVERIFY(d->setInteger(u"round"_s, round));
            }
        }
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        QCOMPARE(d->integer(u"round"_s), 4);
        QCOMPARE(d->data(u"yard"_s), std::optional<QByteArray>(large + "4"));
    }

    // The application's store writes everything in the background: every kind of write reads back
    // at once with its type (a removal included, over a value in the file), and all of it is in the
    // file after the quit's finish and a restart.
    void everyWriteInTheBackgroundReadsAtOnceAndSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        {
            auto d = UserDefaults::open(path);
            QVERIFY(d);
            QVERIFY(d->setString(u"gone"_s, u"in the file"_s));
            d->setWritesInBackground(true);
            QVERIFY(d->setString(u"name"_s, u"Aurora — ÿ"_s));
            QVERIFY(d->setBoolean(u"flag"_s, true));
            QVERIFY(d->setInteger(u"count"_s, -42));
            QVERIFY(d->setNumber(u"hours"_s, 12.75));
            QVERIFY(d->setValues({{u"u1_a"_s, QByteArray("\x00\x01", 2)}, {u"u1_b"_s, u"b"_s}}));
            QVERIFY(d->remove(u"gone"_s));
            QVERIFY(d->setString(u"name"_s, u"Aurora II"_s)); // the newest of a key's writes holds

            QCOMPARE(d->string(u"name"_s), std::optional<QString>(u"Aurora II"_s));
            QVERIFY(d->boolean(u"flag"_s));
            QCOMPARE(d->integer(u"count"_s), qint64(-42));
            QCOMPARE(d->value(u"hours"_s).typeId(), int(QMetaType::Double));
            QCOMPARE(d->data(u"u1_a"_s), std::optional<QByteArray>(QByteArray("\x00\x01", 2)));
            QVERIFY(!d->contains(u"gone"_s));
            QVERIFY(!d->string(u"gone"_s));
            QCOMPARE(d->keys(u"u1_"_s), QStringList({u"u1_a"_s, u"u1_b"_s}));
            QVERIFY(!d->keys().contains(u"gone"_s));
            // A failed batch still writes none of its values.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot store a value"_s));
            QVERIFY(!d->setValues({{u"count"_s, 7}, {u"bad"_s, QVariant::fromValue(QPoint(1, 2))}}));
            QCOMPARE(d->integer(u"count"_s), qint64(-42));
            d->finishBackgroundWrites(); // what the application does when it quits
        }
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        QCOMPARE(d->string(u"name"_s), std::optional<QString>(u"Aurora II"_s));
        QVERIFY(d->boolean(u"flag"_s));
        QCOMPARE(d->integer(u"count"_s), qint64(-42));
        QCOMPARE(d->number(u"hours"_s), 12.75);
        QCOMPARE(d->value(u"hours"_s).typeId(), int(QMetaType::Double));
        QCOMPARE(d->data(u"u1_a"_s), std::optional<QByteArray>(QByteArray("\x00\x01", 2)));
        QCOMPARE(d->string(u"u1_b"_s), std::optional<QString>(u"b"_s));
        QVERIFY(!d->contains(u"gone"_s));
        QVERIFY(!d->contains(u"bad"_s));
    }

    // In the background, a write of what a key holds already (in the file, or still waiting) is
    // dropped: the file's log does not grow. One that differs only in its type is written.
    void anUnchangedWriteInTheBackgroundWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        auto d = UserDefaults::open(path);
        QVERIFY(d);
        d->setWritesInBackground(true);
        const QByteArray library(200'000, 'c');
        QVERIFY(d->setData(u"checks"_s, library));
        QVERIFY(d->setString(u"place"_s, u"2"_s));
        QVERIFY(d->setData(u"checks"_s, library)); // the same as the one waiting
        d->finishBackgroundWrites();
        const QFileInfo log(path + u"-wal"_s);
        const qint64 before = QFileInfo(log.filePath()).size();
        QVERIFY(before > 0);
        for (int round = 0; round < 3; ++round) {
            QVERIFY(d->setData(u"checks"_s, library));
            QVERIFY(d->setValues({{u"place"_s, u"2"_s}, {u"checks"_s, library}}));
            QVERIFY(d->remove(u"never written"_s));
        }
        d->finishBackgroundWrites();
        QCOMPARE(QFileInfo(log.filePath()).size(), before);

        QVERIFY(d->setInteger(u"place"_s, 2));
        QCOMPARE(d->integer(u"place"_s), qint64(2));
        d->finishBackgroundWrites();
        QVERIFY(QFileInfo(log.filePath()).size() > before);
        QCOMPARE(d->data(u"checks"_s), std::optional<QByteArray>(library));
    }

    void backgroundWritesInMemoryAreMadeAtOnce()
    {
        auto d = UserDefaults::inMemory();
        d->setDataInBackground(u"k"_s, "v");
        QCOMPARE(d->data(u"k"_s), std::optional<QByteArray>("v"));
        QCOMPARE(d->keys(), QStringList({u"k"_s}));
    }

    void dataDirFromOptionThenEnvironment()
    {
        QTemporaryDir a, b;
        qputenv(AppPaths::dataDirEnvironmentVariable, b.path().toUtf8());
        QCOMPARE(AppPaths::configureDataDir({u"corvanta"_s, u"--data-dir"_s, a.path()}), a.path());
        QCOMPARE(AppPaths::configureDataDir({u"corvanta"_s, u"--data-dir="_s + a.path()}), a.path());
        QCOMPARE(AppPaths::configureDataDir({u"corvanta"_s}), b.path());
        QVERIFY(AppPaths::userDefaultsPath().startsWith(b.path()));
        qunsetenv(AppPaths::dataDirEnvironmentVariable);
    }

    // Records, settings and the session are the user's alone: a folder the application creates
    // and the store's files in it are closed to everyone else, whatever the umask says.
    void dataFilesAreTheUsersOnly()
    {
        constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        constexpr auto anyoneElse = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QTemporaryDir root;
        const QString dir = root.filePath(u"created"_s);
        QCOMPARE(AppPaths::configureDataDir({u"corvanta"_s, u"--data-dir"_s, dir}), dir);
        QCOMPARE(QFileInfo(dir).permissions() & anyoneElse, QFileDevice::Permissions());
        {
            auto d = UserDefaults::open(AppPaths::userDefaultsPath());
            QVERIFY(d);
            d->setString(u"k"_s, u"v"_s);
            QCOMPARE(QFileInfo(AppPaths::userDefaultsPath()).permissions() & (ownerOnly | anyoneElse), ownerOnly);
            const QString wal = AppPaths::userDefaultsPath() + u"-wal"_s;
            if (QFileInfo::exists(wal))
                QCOMPARE(QFileInfo(wal).permissions() & anyoneElse, QFileDevice::Permissions());
        }
        // A folder named on the command line that already exists keeps its mode.
        QFile::setPermissions(root.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup);
        AppPaths::configureDataDir({u"corvanta"_s, u"--data-dir"_s, root.path()});
        QVERIFY(QFileInfo(root.path()).permissions() & QFileDevice::ReadGroup);
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_user_defaults.moc"
