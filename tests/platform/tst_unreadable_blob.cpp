/*
 * Checks how data that could not be read is kept aside in the settings store. Each new incident
 * gets a key made from the original one: the first ends in ".unreadable", later ones add a number
 * from 2 upwards. Once a key has its full number of copies, the oldest makes room for the next.
 * The store is in memory, so the tests share nothing.
 */
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestUnreadableBlob : public QObject {
    Q_OBJECT
private slots:
    void everyIncidentIsKept()
    {
        auto d = UserDefaults::inMemory();
        const QString key = u"u1_tasks"_s;
        QVERIFY(UnreadableBlob::keep(*d, key, "first damage", u"test"_s));
        QVERIFY(UnreadableBlob::keep(*d, key, "second damage", u"test"_s));
        QVERIFY(UnreadableBlob::keep(*d, key, "third damage", u"test"_s));
        QCOMPARE(d->data(u"u1_tasks.unreadable"_s), std::optional<QByteArray>("first damage"));
        QCOMPARE(d->data(u"u1_tasks.unreadable.2"_s), std::optional<QByteArray>("second damage"));
        QCOMPARE(d->data(u"u1_tasks.unreadable.3"_s), std::optional<QByteArray>("third damage"));

        // The same bytes read again are the same incident, not a new copy.
        QVERIFY(UnreadableBlob::keep(*d, key, "second damage", u"read again"_s));
        QCOMPARE(UnreadableBlob::keptKeys(*d, key),
            QStringList({u"u1_tasks.unreadable"_s, u"u1_tasks.unreadable.2"_s, u"u1_tasks.unreadable.3"_s}));

        // Keys that only look alike belong to other keys.
        d->setData(u"u1_tasks2.unreadable"_s, "other key");
        // A leading zero is not a form that numbering produces, so this key is not taken for copy
        // 2.
        d->setData(u"u1_tasks.unreadable.02"_s, "not a copy");
        d->setData(u"u1_tasks.unreadable.x"_s, "not a copy");
        QCOMPARE(UnreadableBlob::keptKeys(*d, key).size(), 3);
    }

    void theOldestGoesOnlyBeyondTheCapAndIsLoggedFirst()
    {
        auto d = UserDefaults::inMemory();
        const QString key = u"local_dirtyTracker"_s;
        for (int i = 1; i <= UnreadableBlob::maxKeptPerKey; ++i)
            QVERIFY(UnreadableBlob::keep(*d, key, "incident " + QByteArray::number(i), u"test"_s));
        QCOMPARE(UnreadableBlob::keptKeys(*d, key).size(), UnreadableBlob::maxKeptPerKey);
        QCOMPARE(d->data(u"local_dirtyTracker.unreadable"_s), std::optional<QByteArray>("incident 1"));

        // ignoreMessage also fails the test if the message does not appear, so both warnings are
        // required. The number goes on to 11 and does not fill a gap.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"kept under local_dirtyTracker\\.unreadable\\.11$"_s));
        // "incident 1" is 10 bytes long, which shows that the oldest copy is the one dropped.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"dropping local_dirtyTracker\\.unreadable \\(10 bytes\\)"_s));
        QVERIFY(UnreadableBlob::keep(*d, key, "incident 11", u"test"_s));
        const QStringList kept = UnreadableBlob::keptKeys(*d, key);
        QCOMPARE(kept.size(), UnreadableBlob::maxKeptPerKey);
        QCOMPARE(kept.first(), u"local_dirtyTracker.unreadable.2"_s);
        // Keys are ordered by number: sorted as text, ".11" would come before ".2" and would not
        // be last.
        QCOMPARE(d->data(kept.last()), std::optional<QByteArray>("incident 11"));
        QVERIFY(!d->contains(u"local_dirtyTracker.unreadable"_s));
    }
};

QTEST_GUILESS_MAIN(TestUnreadableBlob)
#include "tst_unreadable_blob.moc"
