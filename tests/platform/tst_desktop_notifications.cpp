#include "model/Clock.h"
#include "platform/DesktopNotifications.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestDesktopNotifications : public QObject {
    Q_OBJECT

    static LocalNotificationRequest request(const QString &id, QDate day)
    {
        return {id, u"Due: "_s + id, u"Aurora · Engine 1"_s, day, true};
    }

private slots:
    void showsWhatIsDueOnceAndKeepsTheRest()
    {
        // 23:30 UTC on the 16th is already the 17th in Berlin: the calendar's day decides.
        Clock::Override clock(QDateTime(QDate(2026, 12, 16), QTime(23, 30), Qt::UTC), QTimeZone("Europe/Berlin"));
        QStringList shown;
        DesktopNotifications alerts([&](const QString &title, const QString &) {
            shown.append(title);
            return true;
        });
        alerts.add(request(u"past"_s, QDate(2026, 12, 1)));
        alerts.add(request(u"today"_s, QDate(2026, 12, 17)));
        alerts.add(request(u"later"_s, QDate(2026, 12, 18)));
        QCOMPARE(alerts.showDue(), 2);
        shown.sort();
        QCOMPARE(shown, QStringList({u"Due: past"_s, u"Due: today"_s}));
        QCOMPARE(alerts.showDue(), 0);
        QCOMPARE(alerts.pending().size(), 1);

        clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(23, 0), Qt::UTC)); // the 18th in Berlin
        QCOMPARE(alerts.showDue(), 1);
        QVERIFY(alerts.pending().isEmpty());
    }

    void replacedAndRemovedRequests()
    {
        Clock::Override clock(QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC), QTimeZone("UTC"));
        QStringList bodies;
        DesktopNotifications alerts([&](const QString &, const QString &body) {
            bodies.append(body);
            return true;
        });
        alerts.add(request(u"a"_s, QDate(2026, 12, 20)));
        LocalNotificationRequest moved = request(u"a"_s, QDate(2026, 12, 16));
        moved.body = u"moved"_s;
        alerts.add(moved);
        alerts.add(request(u"b"_s, QDate(2026, 12, 16)));
        alerts.removePending({u"b"_s});
        QCOMPARE(alerts.showDue(), 1);
        QCOMPARE(bodies, QStringList({u"moved"_s}));
    }

    void fallsBackWhenTheDesktopCannotShow()
    {
        Clock::Override clock(QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC), QTimeZone("UTC"));
        int fallbackShown = 0;
        DesktopNotifications alerts([](const QString &, const QString &) { return false; });
        alerts.add(request(u"a"_s, QDate(2026, 12, 16)));
        alerts.add(request(u"b"_s, QDate(2026, 12, 16)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"dropped"_s));
        QCOMPARE(alerts.showDue(), 0); // dropped, never counted as shown
        alerts.setFallbackPresenter([&](const QString &, const QString &) { return ++fallbackShown > 0; });
        alerts.add(request(u"b"_s, QDate(2026, 12, 16)));
        QCOMPARE(alerts.showDue(), 1);
        QCOMPARE(fallbackShown, 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
