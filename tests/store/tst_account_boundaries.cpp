#include "StoreFixture.h"

#include "cloud/rows/SBUserSettingsRow.h"
#include "store/AppViewModelSyncStore.h"
#include "store/DueAlerts.h"
#include "store/ISMCheckLibrary.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Two users of one machine and one data folder: what one keeps here (records, the ISM check
// library, the settings that travel in the user's settings row, the selection, the yard periods
// shown, the pending due-date alerts) is neither shown to the other nor written under the other's
// keys, and is there again when its user signs back in.
class TestAccountBoundaries : public QObject {
    Q_OBJECT

    static ISMCheckDefinition check(const QString &title)
    {
        ISMCheckDefinition d;
        d.title = title;
        d.category = u"Drills"_s;
        d.icon = u"flame.fill"_s;
        d.intervalDays = 30;
        return d;
    }
    static bool hasCheck(const ISMCheckLibrary &library, const QString &title)
    {
        return std::any_of(library.checks().begin(), library.checks().end(),
            [&](const ISMCheckDefinition &d) { return d.title == title; });
    }

    // What signing out and then in as `user` does to the store (ContentView, AuthView).
    static void switchTo(StoreFixture &f, const QString &user)
    {
        f.signIn({});
        f.store->setAuthenticated(false);
        f.signIn(user);
        f.store->setAuthenticated(true);
        f.store->reloadForUser();
    }

private slots:
    void eachUserSeesOnlyTheirOwn()
    {
        StoreFixture f(u"user-a"_s);
        ISMCheckLibrary library(f.defaults.get());
        library.load();
        AppViewModelSyncStore adapter(*f.store, *f.tracker, library);
        f.store->reloadForUser();

        // User A customises.
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.title = u"Impeller"_s;
        task.dueDate = QDateTime::currentDateTimeUtc().addDays(10);
        f.store->addTask(task);
        QVERIFY(f.store->dueAlerts().isPending(task.id));
        library.add(check(u"Tender drill"_s));
        f.store->setDisplayName(u"Captain Avery"_s);
        SBUserSettingsRow pulled;
        pulled.userId = u"user-a"_s;
        pulled.weatherLocation = u"Antibes"_s;
        pulled.tideStationId = u"8723214"_s;
        pulled.tideStationName = u"Virginia Key"_s;
        adapter.applyUserSettingsRow(pulled);
        YardPeriod period;
        period.vesselID = vessel.id;
        period.name = u"Winter refit"_s;
        f.store->setYardPeriods({period});

        // User B signs in on the same machine: nothing of A's.
        switchTo(f, u"user-b"_s);
        QVERIFY(f.store->vessels().isEmpty());
        QVERIFY(f.store->tasks().isEmpty());
        QVERIFY(f.store->yardPeriods().isEmpty());
        QCOMPARE(f.store->dueAlerts().pendingCount(), 0);
        QCOMPARE(f.alerts.withdrawals, 1); // and what A was shown leaves the desktop
        QVERIFY(!hasCheck(library, u"Tender drill"_s));
        QCOMPARE(library.checks().size(), ISMCheckLibrary::builtInChecks().size());
        QCOMPARE(f.store->displayName(), QString());
        const SBUserSettingsRow row = adapter.makeUserSettingsRow(u"user-b"_s);
        QCOMPARE(row.weatherLocation, std::nullopt);
        QCOMPARE(row.tideStationId, std::nullopt);
        QCOMPARE(row.tideStationName, std::nullopt);
        QCOMPARE(row.displayName, std::nullopt);
        QCOMPARE(row.selectedVesselId, std::nullopt);

        // B's own changes stay B's.
        library.add(check(u"Anchor watch"_s));
        f.store->setDisplayName(u"Bosun Blake"_s);
        f.addVessel(u"Blue Moon"_s);

        // A signs back in: all of A's is there, none of B's.
        switchTo(f, u"user-a"_s);
        QCOMPARE(f.store->vessels().size(), 1);
        QCOMPARE(f.store->vessels().first().id, vessel.id);
        QCOMPARE(f.store->selectedVesselID(), std::optional(vessel.id));
        QCOMPARE(f.store->tasks().size(), 1);
        QVERIFY(f.store->dueAlerts().isPending(task.id));
        QVERIFY(hasCheck(library, u"Tender drill"_s));
        QVERIFY(!hasCheck(library, u"Anchor watch"_s));
        QCOMPARE(f.store->displayName(), u"Captain Avery"_s);
        const SBUserSettingsRow back = adapter.makeUserSettingsRow(u"user-a"_s);
        QCOMPARE(back.weatherLocation, std::optional(u"Antibes"_s));
        QCOMPARE(back.tideStationName, std::optional(u"Virginia Key"_s));
        QCOMPARE(back.displayName, std::optional(u"Captain Avery"_s));
    }

    // Values older versions kept under plain keys belong, from the first start on, to the user
    // signed in then; another user does not inherit them.
    void plainSettingsKeysGoToTheSignedInUser()
    {
        StoreFixture f(u"user-a"_s);
        f.defaults->setString(u"user_display_name"_s, u"Captain Avery"_s);
        f.defaults->setString(u"weather_location"_s, u"Antibes"_s);
        f.makeStore();
        QCOMPARE(f.store->displayName(), u"Captain Avery"_s);
        QVERIFY(!f.defaults->contains(u"user_display_name"_s));
        QVERIFY(!f.defaults->contains(u"weather_location"_s));
        QCOMPARE(f.defaults->string(u"user-a_weather_location"_s), std::optional(u"Antibes"_s));

        switchTo(f, u"user-b"_s);
        QCOMPARE(f.store->displayName(), QString());
    }
};

QTEST_GUILESS_MAIN(TestAccountBoundaries)
#include "tst_account_boundaries.moc"
