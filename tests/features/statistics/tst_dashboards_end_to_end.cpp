#include "SyncPair.h"

#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/UpdateHoursView.h"
#include "features/statistics/DashboardView.h"
#include "features/weather/WeatherService.h"
#include "model/LocaleFormat.h"
#include "platform/UserKeyPrefix.h"
#include "store/CrewBoardLoad.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList texts(const QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out.append(label->text());
    return out;
}

ServiceEndpoints endpointsOf(const SyncCloud &cloud)
{
    return ServiceEndpoints::fromSettings({}, QProcessEnvironment(), cloud.url());
}

} // namespace

// Two devices of one account on a real corvanta-cloud: what A records shows on B's home and
// statistics screens, A's hours clear B's stale notice, A's weather place and tide station reach
// B and are served by the stand-ins, and a crew board post shows on both crew board cards.
class TestDashboardsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void dashboardsFollowTheOtherDevice()
    {
        SyncPair pair;
        if (!pair.start(u"owner@example.com"_s))
            return pair.skipOrFail();
        AppViewModel &a = *pair.a->store;
        AppViewModel &b = *pair.b->store;
        ShipsLogEntry passage;
        passage.vesselID = pair.vessel.id;
        passage.distanceNM = 48;
        passage.hoursUnderway = 6.5;
        passage.fuelUsedGallons = 120;
        a.collection<ShipsLogEntry>().add(passage);
        ServiceLog service;
        service.vesselID = pair.vessel.id;
        service.taskTitle = u"Oil change"_s;
        service.cost = 420;
        a.addServiceLog(service);
        Vessel stale = *a.collection<Vessel>().find(pair.vessel.id);
        stale.engineHoursUpdatedAt = QDateTime::currentDateTimeUtc().addDays(-40);
        a.updateVessel(stale);
        QCOMPARE(pair.syncAThenB(), QString());

        HomeDashboardView home(b);
        QTRY_VERIFY(texts(home.section(u"fleetTiles"_s)).contains(u"48"_s));
        QVERIFY(home.section(u"staleNotices"_s));
        DashboardView statistics(b);
        QTRY_VERIFY(texts(&statistics).contains(LocaleFormat::money(420)));

        // A enters the hours in the sheet; B's notice goes after the next sync.
        UpdateHoursView sheet(a, true);
        sheet.selectVessel(pair.vessel.id);
        sheet.field(HourSource::engine)->setText(u"1500"_s);
        QCOMPARE(sheet.save(), UpdateHoursView::SaveResult::saved);
        QCOMPARE(pair.syncAThenB(), QString());
        QTRY_VERIFY(!home.section(u"staleNotices"_s));
        QCOMPARE(b.collection<Vessel>().find(pair.vessel.id)->engineHours, 1500.0);

        // A's weather place and tide station travel in the settings row.
        WeatherService weatherA(*pair.a->defaults, endpointsOf(*pair.cloud));
        TideService tidesA(*pair.a->defaults, endpointsOf(*pair.cloud));
        weatherA.setLocation(u"Nassau, BS"_s);
        tidesA.selectTideStation(u"8724580"_s, u"Key West, FL"_s);
        QCOMPARE(pair.syncAThenB(), QString());
        QCOMPARE(pair.b->defaults->string(UserKeyPrefix::key(*pair.b->defaults, WeatherService::locationKey)),
            std::optional(u"Nassau, BS"_s));
        QCOMPARE(pair.b->defaults->string(UserKeyPrefix::key(*pair.b->defaults, TideService::stationIDKey)),
            std::optional(u"8724580"_s));
        WeatherService weatherB(*pair.b->defaults, endpointsOf(*pair.cloud));
        TideService tidesB(*pair.b->defaults, endpointsOf(*pair.cloud));
        QCOMPARE(weatherB.location(), u"Nassau, BS"_s);
        weatherB.fetchWeather();
        tidesB.fetchTides();
        QTRY_VERIFY_WITH_TIMEOUT(!weatherB.isLoading() && !tidesB.isLoading(), 10000);
        QVERIFY2(weatherB.weather(), qPrintable(weatherB.errorMsg().value_or(QString())));
        QVERIFY2(!tidesB.error(), qPrintable(tidesB.error().value_or(QString())));

        // A post on the board shows on both devices' crew board cards.
        const auto cloudA = CrewBoardCloud::over(*pair.a->client);
        const auto cloudB = CrewBoardCloud::over(*pair.b->client);
        CrewBoardPost post;
        post.title = u"Shore power off at 16:00"_s;
        post.userID = pair.a->userID();
        SBCrewBoardPostRow row = post.toRow(pair.a->account);
        QCoro::waitFor(cloudA->upsertPost(row));
        HomeDashboardView homeA(a);
        homeA.setCrewBoardCloud(cloudA.get());
        home.setCrewBoardCloud(cloudB.get());
        QCoro::waitFor(homeA.loadCrewBoardPosts());
        QCoro::waitFor(home.loadCrewBoardPosts());
        QTRY_VERIFY(texts(homeA.section(u"summaryCards"_s)).contains(post.title));
        QTRY_VERIFY(texts(home.section(u"summaryCards"_s)).contains(post.title));
    }
};

QTEST_MAIN(TestDashboardsEndToEnd)
#include "tst_dashboards_end_to_end.moc"
