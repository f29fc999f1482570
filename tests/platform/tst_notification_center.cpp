/*
 * Registers handlers under names, posts to those names and counts what arrives. The tests follow
 * an observation through its life: delivery with its data, its end by removal or by the observer's
 * destruction, and its tie to one particular centre. Apart from the test of the shared instance,
 * each works on its own local centre, so no observation carries over.
 */
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Handlers capture locals by reference, so the posts that can reach them are made while those
// locals are alive.
class TestNotificationCenter : public QObject {
    Q_OBJECT
private slots:
    void namesAreTheFixedTexts()
    {
        // Spelled out here so that a changed constant shows up as a failure instead of moving both
        // ends together.
        QCOMPARE(NotificationName::corvantaRequestSync, u"corvantaRequestSync"_s);
        QCOMPARE(NotificationName::corvantaPromptChangePassword, u"corvantaPromptChangePassword"_s);
        QCOMPARE(NotificationName::corvantaWeatherLocationChanged, u"corvantaWeatherLocationChanged"_s);
    }

    void deliversByNameWithUserInfo()
    {
        NotificationCenter center;
        QObject observer;
        QList<Notification> seen;
        int otherCount = 0;
        // A handler may take the notification or, like the next one, nothing at all.
        center.observe(u"a"_s, &observer, [&](const Notification &n) { seen.append(n); });
        center.observe(u"b"_s, &observer, [&] { ++otherCount; });

        QObject poster;
        center.post(u"a"_s, {{u"key"_s, 7}}, &poster);
        // Posting a name that nobody observes is allowed and reaches neither handler.
        center.post(u"unobserved"_s);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().name, u"a"_s);
        QCOMPARE(seen.first().userInfo.value(u"key"_s).toInt(), 7);
        QCOMPARE(seen.first().object.data(), &poster);
        QCOMPARE(otherCount, 0);

        center.post(u"b"_s);
        QCOMPARE(otherCount, 1);
        QCOMPARE(seen.size(), 1);
    }

    void namesAreCaseSensitive()
    {
        NotificationCenter center;
        QObject observer;
        int count = 0;
        center.observe(NotificationName::corvantaRequestSync, &observer, [&] { ++count; });
        center.post(u"corvantarequestsync"_s);
        QCOMPARE(count, 0);
        center.post(NotificationName::corvantaRequestSync);
        QCOMPARE(count, 1);
    }

    void observationEndsWithTheObserver()
    {
        NotificationCenter center;
        int count = 0;
        {
            // The observer dies at the end of this block without being removed by hand. The post
            // inside counts, the one after it does not, so the count stays at 1.
            QObject observer;
            center.observe(u"a"_s, &observer, [&] { ++count; });
            center.post(u"a"_s);
        }
        center.post(u"a"_s);
        QCOMPARE(count, 1);
    }

    void removingObservers()
    {
        NotificationCenter center;
        QObject observer;
        int a = 0, b = 0, c = 0;
        center.observe(u"a"_s, &observer, [&] { ++a; });
        center.observe(u"b"_s, &observer, [&] { ++b; });
        const auto connection = center.observe(u"c"_s, &observer, [&] { ++c; });

        // Removes by the connection that observing returned; the next line removes by observer and
        // name. Of the three posts that follow, only "b" still has a handler, hence 0, 1, 0.
        QVERIFY(NotificationCenter::removeObservation(connection));
        center.removeObserver(&observer, u"a"_s);
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
            center.post(name);
        QCOMPARE(QList<int>({a, b, c}), QList<int>({0, 1, 0}));

        // Without a name, whatever the observer still has is removed, so "b" stays at 1.
        center.removeObserver(&observer);
        center.post(u"b"_s);
        QCOMPARE(b, 1);
    }

    void handlerRunsInTheObserversThread()
    {
        NotificationCenter center;
        QObject observer;
        QThread *handledIn = nullptr;
        center.observe(u"a"_s, &observer, [&] { handledIn = QThread::currentThread(); });

        std::unique_ptr<QThread> worker(QThread::create([&] { center.post(u"a"_s); }));
        worker->start();
        // Waiting blocks this thread without running its event loop, so the call queued from the
        // worker is still pending when the wait ends.
        QVERIFY(worker->wait(5000));
        // This comparison runs the event loop while it retries, which is what lets the queued
        // handler run here.
        QTRY_COMPARE(handledIn, QThread::currentThread());
    }

    void sharedCentreIsReplaceable()
    {
        NotificationCenter &first = NotificationCenter::shared();
        QCOMPARE(&NotificationCenter::defaultCenter(), &first);
        int count = 0;
        QObject observer;
        first.observe(u"a"_s, &observer, [&] { ++count; });

        auto replacement = std::make_unique<NotificationCenter>();
        // Kept because ownership moves away in the next line, and the address is needed for the
        // comparison.
        NotificationCenter *raw = replacement.get();
        NotificationCenter::setShared(std::move(replacement));
        QCOMPARE(&NotificationCenter::shared(), raw);
        // Observations stay with the centre they were made on, so the replacement knows nothing of
        // the handler.
        NotificationCenter::shared().post(u"a"_s);
        QCOMPARE(count, 0);

        // Resetting does not bring the earlier observation back: a post to the shared centre still
        // leaves the count at 0.
        NotificationCenter::resetShared();
        NotificationCenter::shared().post(u"a"_s);
        QCOMPARE(count, 0);
    }
};

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notification_center.moc"
