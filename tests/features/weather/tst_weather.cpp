/*
 * Covers the weather and tide code on two levels: parsers, URL builders and curve geometry are
 * called directly with literal input, while the services and the card run against a StubHttpServer
 * on the loopback address. A test of the second kind sets the stub's answers, points services with
 * in-memory settings at it, puts a WeatherWidget on top where needed, and then lets the event loop
 * run until a condition holds. The widget uses the services and the services use the settings, so
 * locals are declared in that order and destroyed in reverse. NotificationCenter and the
 * environment are shared by the whole process and have to be reset or restored between tests.
 */
#include "StubHttpServer.h"
#include "app/support/Pictures.h"
#include "features/weather/TideCurveView.h"
#include "features/weather/WeatherService.h"
#include "features/weather/WeatherWidget.h"
#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace WeatherParsing;

namespace {

// A fixed "now" handed to the parsers and the clock, so that age limits and labels give the same
// result on whatever day the tests run.
const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());

// Puts each service address under one base, normally the stub's, so requests stay on this machine.
// The differing paths matter: the tests set answers by fragments such as "stations.json" and
// "datagetter", and the stub matches those against the whole target.
ServiceEndpoints endpoints(const QString &base)
{
    ServiceEndpoints e;
    e.backendURL = base;
    e.weatherURL = base + u"/stub/owm"_s;
    e.weatherKey = u"0123456789abcdef0123456789abcdef"_s;
    e.tideURL = base + u"/stub/noaa"_s;
    e.tideStationsURL = base + u"/stub/noaa/mdapi/prod/webapi/stations.json"_s;
    return e;
}

// A complete weather reply in which just the city and the icon vary. Both go through one arg(city,
// icon) call, which substitutes in a single pass, so a "%2" inside the city would not be replaced
// in turn.
QByteArray reply(const QString &city, const QString &icon = u"01d"_s)
{
    return uR"({"cod":200,"name":"%1","sys":{"country":"US","sunrise":1781085600,"sunset":1781136000},
        "main":{"temp":82.7,"feels_like":88.4,"humidity":70,"pressure":1014},"wind":{"speed":12.6,"deg":135},
        "visibility":16093,"clouds":{"all":20},"weather":[{"description":"scattered clouds","icon":"%2"}]})"_s
        .arg(city, icon)
        .toUtf8();
}

// Counts the recorded requests whose target contains the fragment. Targets are kept as they came
// over the wire, so the fragment has to be written in its percent-encoded form. The stub records a
// target before its delay starts, so a request still waiting for its answer counts too.
int requestsCounting(const QStringList &targets, const QString &fragment)
{
    return int(std::count_if(targets.begin(), targets.end(), [&](const QString &t) { return t.contains(fragment); }));
}

} // namespace

class TestWeather : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Some tests register
    // observers that capture a counter on their own stack, so a shared centre must not carry over
    // from one test to the next.
    void init() { NotificationCenter::resetShared(); }

    // With exactly two parts, a US state as the second one is replaced by the country: "FL"
    // becomes "US", in either case and with spaces trimmed around both parts. "BS" is no state, so
    // it stays and just loses its space. One part, three parts or an empty second part pass
    // through untouched, spaces included.
    void placesAreNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("US state") << u"Miami, FL"_s << u"Miami,US"_s;
        QTest::newRow("state in lower case") << u"Key West , fl"_s << u"Key West,US"_s;
        QTest::newRow("country") << u"Nassau, BS"_s << u"Nassau,BS"_s;
        QTest::newRow("one part") << u"Paris"_s << u"Paris"_s;
        QTest::newRow("three parts") << u"Portland, OR, USA"_s << u"Portland, OR, USA"_s;
        QTest::newRow("empty second part") << u"Miami,"_s << u"Miami,"_s;
    }
    void placesAreNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(normalizeWeatherLocation(typed), sent);
    }

    // The comparisons use the fully encoded form because QUrl's default text shows some escapes
    // decoded, which would hide a wrongly encoded query.
    void requestURLs()
    {
        QCOMPARE(weatherURL(u"Fort Lauderdale, FL"_s, u"http://h"_s, u"http://w"_s, u"k"_s).toString(QUrl::FullyEncoded),
            u"http://h/api/weather?q=Fort%20Lauderdale,US"_s);
        // The ampersand has to become %26. Left as it is, it would end the q value and start a new
        // parameter, and the place would be cut to "Cap d'Antibes ".
        QCOMPARE(weatherURL(u"Cap d'Antibes & co"_s, u"http://h"_s, u"http://w"_s, u"k"_s).toString(QUrl::FullyEncoded),
            u"http://h/api/weather?q=Cap%20d%27Antibes%20%26%20co"_s);
        // With this backend address the request goes straight to the weather service, with the key
        // and the units in the query. The two URLs above go through the backend and carry neither,
        // although a key is passed in.
        const QUrl direct = weatherURL(u"Nassau, BS"_s, u"https://your-app.example"_s, u"http://w"_s, u"secretkey"_s);
        QCOMPARE(direct.toString(QUrl::FullyEncoded), u"http://w/data/2.5/weather?q=Nassau,BS&appid=secretkey&units=imperial"_s);
        QVERIFY(!redactedURL(direct).contains(u"secretkey"_s)); // the key never reaches a log
        // Tides in UTC: a day seen from New York starts and ends in the UTC dates it spans.
        const QTimeZone newYork("America/New_York");
        // 22:00 in New York, five hours behind UTC in winter, is already 03:00 UTC on 1 January
        // 2027. The range must still begin on 31 December, the UTC date on which that New York day
        // started (05:00 UTC).
        const QDateTime lateEvening(QDate(2026, 12, 31), QTime(22, 0), newYork);
        // The space in the station id is there to show that the id is percent-encoded as well.
        const QString tide = tideURL(u"http://n"_s, u"87 24580"_s, lateEvening, newYork).toString(QUrl::FullyEncoded);
        QVERIFY(tide.contains(u"begin_date=20261231&end_date=20270102"_s));
        QVERIFY(tide.contains(u"station=87%2024580&time_zone=gmt&interval=hilo"_s));
    }

    // Each address is taken from the command line first, then from the environment, and otherwise
    // from the given base with a stub path, as weatherURL shows. The trailing slash of the backend
    // address is removed so that paths can be appended. The stations address is built from the
    // tide address finally chosen, so it follows the option too.
    void endpointsFromSettings()
    {
        QProcessEnvironment environment;
        environment.insert(u"CORVANTA_BACKEND_URL"_s, u"https://backend.example/"_s);
        environment.insert(u"CORVANTA_TIDE_URL"_s, u"https://tides.example"_s);
        const auto e = ServiceEndpoints::fromSettings(
            {u"corvanta"_s, u"--tide-url"_s, u"https://flag.example"_s}, environment, u"http://127.0.0.1:54321"_s);
        QCOMPARE(e.backendURL, u"https://backend.example"_s);
        QCOMPARE(e.tideURL, u"https://flag.example"_s); // the option before the variable
        QCOMPARE(e.weatherURL, u"http://127.0.0.1:54321/stub/owm"_s);
        QVERIFY(e.tideStationsURL.startsWith(u"https://flag.example/mdapi/prod/webapi/stations.json"_s));
    }

    void weatherReplies()
    {
        // The visibility arrives in metres and is kept in miles: 16093 m is 10 miles within the
        // tolerance. The description gets a capital on each word.
        const auto good = parseWeather(reply(u"Miami"_s), u"Miami, FL"_s, noon);
        QVERIFY(good.weather);
        QCOMPARE(good.weather->description, u"Scattered Clouds"_s);
        QCOMPARE(good.weather->pressure, 1014);
        QVERIFY(qAbs(good.weather->visibility - 10.0) < 0.01);
        // The code may be a string or a number. The reply's own message is passed on when there is
        // one; without it a fixed text is used. Valid JSON that is not an object counts as a bad
        // response.
        QCOMPARE(parseWeather(R"({"cod":"404","message":"city not found"})", u"x"_s, noon).error, u"city not found"_s);
        QCOMPARE(parseWeather(R"({"cod":401})", u"x"_s, noon).error, u"Location not found"_s);
        QCOMPARE(parseWeather("[1,2]", u"x"_s, noon).error, u"Bad response"_s);
        QVERIFY(!parseWeather("not json", u"x"_s, noon).error.isEmpty());
        // Odd types count as absent: never a crash, never a made-up figure.
        const auto odd = parseWeather(
            R"({"main":{"humidity":80,"pressure":1013.5,"temp":"hot"},"weather":"rain","wind":[],"visibility":10000})",
            u"Somewhere"_s, noon);
        // One bad field must not cost its neighbours: humidity 80 is kept although pressure
        // (1013.5, not a whole number) and temp (a string) fall back to 0. Without a name the city
        // is the place that was asked for, and without a usable weather list the icon is "01d",
        // which maps to the sun symbol.
        QVERIFY(odd.weather);
        QCOMPARE(odd.weather->city, u"Somewhere"_s);
        QCOMPARE(odd.weather->humidity, 80);
        QCOMPARE(odd.weather->pressure, 0);
        QCOMPARE(odd.weather->temp, 0.0);
        QCOMPARE(odd.weather->icon, u"01d"_s);
        QCOMPARE(odd.weather->weatherSymbolName(), u"sun.max.fill"_s);
    }

    void compassAndBeaufort()
    {
        // Each of the 16 points covers 22.5 degrees around its own bearing, so north runs from
        // 348.75 to 11.25. 349 / 22.5 rounds to 16, as does 360 / 22.5, and that index has to wrap
        // round to 0; 348 rounds to 15, NNW.
        WeatherData w;
        const QList<std::pair<int, QString>> bearings {{11, u"N"_s}, {12, u"NNE"_s}, {348, u"NNW"_s}, {349, u"N"_s},
            {360, u"N"_s}, {135, u"SE"_s}};
        for (const auto &[deg, point] : bearings) {
            w.windDeg = deg;
            QCOMPARE(w.compassPoint(), point);
        }
        // Speeds are in miles per hour, and a force begins exactly at its lower bound: 3.99 is
        // still force 1, 4 is force 2. From 73 up it is 12.
        const QList<std::pair<double, int>> forces {{0.99, 0}, {1, 1}, {3.99, 1}, {4, 2}, {72.9, 11}, {73, 12}};
        for (const auto &[speed, force] : forces) {
            w.windSpeed = speed;
            QCOMPARE(w.beaufortForce(), force);
        }
        QCOMPARE(WeatherWidget::beaufortWord(7), u"Near"_s);
        w.fetchedAt = noon;
        // Below one minute the label is "now"; after that it counts minutes and does not change to
        // hours, so 7200 seconds read "120m".
        QCOMPARE(WeatherWidget::ageLabel(w, noon.addSecs(59)), u"now"_s);
        QCOMPARE(WeatherWidget::ageLabel(w, noon.addSecs(7200)), u"120m"_s);
        // The second argument is the hour. 5 and 20 share a first colour and 6 has another, which
        // puts the morning change exactly at 6.
        QCOMPARE(WeatherWidget::cardGradient(w, 5).first, WeatherWidget::cardGradient(w, 20).first);
        QVERIFY(WeatherWidget::cardGradient(w, 6).first != WeatherWidget::cardGradient(w, 5).first);
    }

    void tideReplies()
    {
        // The four elements after the first two fail in one way each: a height padded with a
        // space, an empty height, a date in another format, and no type. Noon less six hours is
        // 06:00, so the entry at 06:01 is the only one left.
        const QByteArray body = R"({"predictions":[
            {"t":"2026-06-10 06:00","v":"1.2","type":"H"},{"t":"2026-06-10 06:01","v":"-0.35","type":"L"},
            {"t":"2026-06-10 09:00","v":" 1.0","type":"H"},{"t":"2026-06-10 10:00","v":"","type":"H"},
            {"t":"10/06/2026","v":"1","type":"H"},{"t":"2026-06-10 18:00","v":"2.4"}]})";
        const auto parsed = parseTides(body, noon);
        QVERIFY(parsed.tides);
        QCOMPARE(parsed.tides->size(), 1); // exactly six hours old is dropped; bad elements skipped
        QCOMPARE(parsed.tides->first().height, -0.35);
        QCOMPARE(parsed.tides->first().time, QDateTime(QDate(2026, 6, 10), QTime(6, 1), QTimeZone::utc()));
        // A reply with an error member is a failure, whereas an empty prediction list is a success
        // with no tides. Callers can therefore tell a wrong station from a quiet one.
        QCOMPARE(parseTides(R"({"error":{}})", noon).error, u"No tide data for this station"_s);
        QCOMPARE(parseTides(R"({"predictions":[]})", noon).tides->size(), 0);
    }

    // Times come in GMT and are read as UTC directly: one that falls in the local clock's
    // daylight-saving gap is kept as it is.
    void tideTimesAreUTCWhateverTheLocalZone()
    {
        // The local zone is read from TZ, and tzset() makes the C library take up the change. In
        // New York the clock jumps from 02:00 to 03:00 on 8 March 2026, so 02:30 does not exist
        // there and a detour through local time would shift it.
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        tzset();
        // 05:00 makes the 02:30 tide two and a half hours old, well inside the six-hour limit, so
        // age cannot be the reason if it is missing.
        const QDateTime morning(QDate(2026, 3, 8), QTime(5, 0), QTimeZone::utc());
        const auto parsed = parseTides(R"({"predictions":[{"t":"2026-03-08 02:30","v":"1.5","type":"H"}]})", morning);
        // The zone is put back before the checks: a failing QVERIFY returns from the function at
        // once and would leave New York time to the tests that follow.
        qputenv("TZ", previous);
        tzset();
        QVERIFY(parsed.tides);
        QCOMPARE(parsed.tides->size(), 1);
        QCOMPARE(parsed.tides->first().time, QDateTime(QDate(2026, 3, 8), QTime(2, 30), QTimeZone::utc()));
    }

    void curveGeometry()
    {
        // The high comes six hours after the low but is listed first, so the sorting has something
        // to do. Heights of 0 and 4 keep the expected values below easy to work out.
        const TideEvent high {QUuid::createUuid(), u"H"_s, noon.addSecs(6 * 3600), 4.0};
        const TideEvent low {QUuid::createUuid(), u"L"_s, noon, 0.0};
        const QList<TideEvent> given {high, low};
        const auto sorted = TideCurveView::sorted(given);
        QCOMPARE(sorted.first().type, u"L"_s);
        QCOMPARE(given.first().type, u"H"_s); // the given list is kept
        QVERIFY(TideCurveView::isDrawable(sorted));
        // A curve needs at least two events at different times. A single low is not enough, and
        // neither are two events at the same instant, since they leave a time span of zero.
        QVERIFY(!TideCurveView::isDrawable(TideCurveView::sorted({low})));
        QVERIFY(!TideCurveView::isDrawable(TideCurveView::sorted({low, TideEvent {QUuid(), u"H"_s, noon, 2.0}})));
        const QSizeF size(268, 52);
        QCOMPARE(TideCurveView::curvePoints(sorted, size).size(), 403);
        // y grows downwards, so low water has the larger value. Both extremes keep the same margin
        // of 3.4 from the edge: 52 - 48.6 = 3.4.
        QVERIFY(qAbs(TideCurveView::eventPoint(sorted, low, size).y() - 48.6) < 0.05);
        QVERIFY(qAbs(TideCurveView::eventPoint(sorted, high, size).y() - 3.4) < 0.05);
        const double t0 = noon.toMSecsSinceEpoch() / 1000.0;
        // Times are seconds since the epoch. Between two events the height follows half a cosine
        // wave: halfway it is 2.0, but after a quarter of the time it is 4 × (1 - cos 45°) / 2 =
        // 0.586, where a straight line would give 1.0.
        QVERIFY(qAbs(TideCurveView::heightAt(sorted, t0 + 3 * 3600) - 2.0) < 1e-9);
        QVERIFY(qAbs(TideCurveView::heightAt(sorted, t0 + 1.5 * 3600) - 0.586) < 0.001);
        // An x position is held at least 14 from either side: 0 moves to 14 and 300 to 268 - 14 =
        // 254.
        QCOMPARE(TideCurveView::heldInside(0, 268), 14.0);
        QCOMPARE(TideCurveView::heldInside(300, 268), 254.0);
        // Every height label stays inside the 52-point view: the highest dot's below it, the
        // lowest's above it, a dot in the middle's on its own side.
        for (const TideEvent &event : sorted) {
            // A label reaches 10 above and below its centre. The high dot is at 3.4, so a label
            // above it would leave the view; that is why the label changes sides near an edge.
            const QPointF dot = TideCurveView::eventPoint(sorted, event, size);
            const bool isHigh = event.type == u"H"_s;
            const double centre = TideCurveView::labelCentreY(dot.y(), isHigh, size.height());
            QVERIFY(centre - 10 >= 0 && centre + 10 <= size.height());
            QVERIFY(std::abs(centre - dot.y()) >= 10); // clear of the dot
        }
        // With room on both sides the label's centre is 14 from the dot: 26 - 14 = 12 above for a
        // high, 26 + 14 = 40 below for a low.
        QCOMPARE(TideCurveView::labelCentreY(26, true, 52), 12.0);
        QCOMPARE(TideCurveView::labelCentreY(26, false, 52), 40.0);
    }

    void stationSearch()
    {
        // The search text is trimmed and compared without case, against the state as well as the
        // name. The result is sorted by plain character order: the space in "Key West" comes
        // before the "p" of "Keyport", and capitals come before the small "k" of "key Largo". The
        // station whose id is a number is skipped, so "fl" finds three, not four.
        const QByteArray body = R"({"stations":[{"id":"3","name":"key Largo","state":"FL"},
            {"id":"1","name":"Key West","state":"FL"},{"id":"2","name":"Miami Beach","state":"FL"},
            {"id":"4","name":"Keyport","state":"NJ"},{"id":5,"name":"Bad","state":"FL"}]})";
        QStringList labels;
        for (const auto &s : parseStations(body, u"  Key "_s))
            labels.append(s.label);
        QCOMPARE(labels, (QStringList {u"Key West, FL"_s, u"Keyport, NJ"_s, u"key Largo, FL"_s}));
        QCOMPARE(parseStations(body, u"fl"_s).size(), 3);
        QCOMPARE(parseStations("[]", QString()).size(), 0);
    }

    void staleWeatherRepliesAreDropped()
    {
        StubHttpServer server;
        auto defaults = UserDefaults::inMemory();
        WeatherService service(*defaults, endpoints(server.base()));
        // The first request gets the slower answer, so the replies arrive in the opposite order to
        // the requests. The wait of 600 ms further down has to stay longer than this delay, or the
        // test would end before the late reply comes.
        server.answer(u"q=Slowtown"_s, {reply(u"Slowtown"_s), 400});
        server.answer(u"q=Fastville"_s, {reply(u"Fastville"_s), 0});
        service.setLocation(u"Slowtown"_s);
        service.fetchWeather();
        service.setLocation(u"Fastville"_s);
        service.fetchWeather();
        QTRY_VERIFY(service.weather() && !service.isLoading());
        QCOMPARE(service.weather()->city, u"Fastville"_s);
        QTest::qWait(600); // the slow answer arrives and is ignored
        QCOMPARE(service.weather()->city, u"Fastville"_s);
        // The place is stored under a key that belongs to the current user, so it is read back
        // through UserKeyPrefix and not by the bare name.
        QCOMPARE(*defaults->string(UserKeyPrefix::key(*defaults, WeatherService::locationKey)), u"Fastville"_s);
    }

    // Another place shows none of the old place's figures, and a fetch that fails says why on the
    // card ("city not found"), also over the last reading of the same place.
    void anotherPlaceDropsTheOldFiguresAndAFailureSaysSo()
    {
        StubHttpServer server;
        server.answer(u"q=Miami"_s, {reply(u"Miami"_s), 0});
        server.answer(u"q=Nowhere"_s, {R"({"cod":"404","message":"city not found"})", 0});
        auto defaults = UserDefaults::inMemory();
        WeatherService weather(*defaults, endpoints(server.base()));
        TideService tides(*defaults, endpoints(server.base()));
        WeatherWidget widget(weather, tides);
        weather.setLocation(u"Miami, FL"_s);
        weather.fetchWeather();
        QTRY_VERIFY(weather.weather() && !weather.isLoading());
        // A redraw discards the old card with a deferred delete, and until that is carried out
        // findChild() can still find its labels. Running the deletes first makes each check below
        // look at the current card only.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(widget.findChild<QLabel *>(u"temperature"_s));

        // Changing the place clears the reading at once, before any request is made.
        weather.setLocation(u"Nowhere"_s);
        QVERIFY(!weather.weather());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!widget.findChild<QLabel *>(u"temperature"_s));
        weather.fetchWeather();
        QTRY_VERIFY(!weather.isLoading());
        QCOMPARE(weather.errorMsg(), std::optional(u"city not found"_s));
        QVERIFY(!weather.weather());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!widget.findChild<QLabel *>(u"temperature"_s));
        auto *error = widget.findChild<QLabel *>(u"weatherError"_s);
        QVERIFY(error);
        QCOMPARE(error->text(), u"Weather unavailable: city not found"_s);

        // The same place failing later keeps its reading and still says so.
        weather.setLocation(u"Miami, FL"_s);
        // Back to a place that answers, so that the next failure has a reading to keep.
        weather.fetchWeather();
        QTRY_VERIFY(weather.weather() && !weather.isLoading());
        server.answer(u"q=Miami"_s, {R"({"cod":"404","message":"city not found"})", 0});
        weather.fetchWeather();
        // The wait is for the error: weather() already holds the earlier reading and would tell
        // nothing about the new request.
        QTRY_VERIFY(weather.errorMsg() && !weather.isLoading());
        QCOMPARE(weather.weather()->city, u"Miami"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(widget.findChild<QLabel *>(u"weatherError"_s));
        QVERIFY(widget.findChild<QLabel *>(u"temperature"_s));
    }

    void pulledPlaceIsAppliedWithoutASync()
    {
        auto defaults = UserDefaults::inMemory();
        WeatherService service(*defaults, endpoints(u"http://127.0.0.1:9"_s));
        // The counter stands for requested syncs. A place that comes in by notification must not
        // request one, or each pull would set off the next; setLocation(), used for a change made
        // here, requests exactly one. Observers run inside post(), so the checks need no event
        // loop.
        int syncs = 0;
        QObject observer;
        NotificationCenter::shared().observe(NotificationName::corvantaRequestSync, &observer,
            [&syncs](const Notification &) { ++syncs; });
        NotificationCenter::shared().post(NotificationName::corvantaWeatherLocationChanged, {{u"location"_s, u"Nassau, BS"_s}});
        QCOMPARE(service.location(), u"Nassau, BS"_s);
        QCOMPARE(syncs, 0);
        service.setLocation(u"Antibes, FR"_s);
        QCOMPARE(syncs, 1);
    }

    // The place and the station are the signed-in user's: another user signing in on this machine
    // starts from their own (none yet), with no reading of the previous user's place.
    void eachUserHasTheirOwnPlaceAndStation()
    {
        auto defaults = UserDefaults::inMemory();
        defaults->setString(u"sb_user_id"_s, u"user-a"_s);
        WeatherService::shared(*defaults).setLocation(u"Antibes, FR"_s);
        TideService::shared(*defaults).selectTideStation(u"8724580"_s, u"Key West, FL"_s);

        // The user id in the settings decides whose values shared() gives, so the test calls it
        // again after each change of id.
        defaults->setString(u"sb_user_id"_s, u"user-b"_s);
        QCOMPARE(WeatherService::shared(*defaults).location(), WeatherService::defaultLocation);
        QVERIFY(!WeatherService::shared(*defaults).weather());
        QCOMPARE(TideService::shared(*defaults).stationID(), QString());
        QVERIFY(TideService::shared(*defaults).tides().isEmpty());

        // Going back to the first user shows that their place and station were kept while the
        // other one was signed in.
        defaults->setString(u"sb_user_id"_s, u"user-a"_s);
        QCOMPARE(WeatherService::shared(*defaults).location(), u"Antibes, FR"_s);
        QCOMPARE(TideService::shared(*defaults).stationName(), u"Key West, FL"_s);
    }

    void tidesForTheChosenStation()
    {
        StubHttpServer server;
        // Holds the time at noon, so that both predictions lie ahead. With the real clock they
        // would fall past the six-hour limit and be dropped.
        Clock::Override clock(noon, QTimeZone::utc());
        server.answer(u"datagetter"_s,
            {R"({"predictions":[{"t":"2026-06-10 14:12","v":"2.31","type":"H"},{"t":"2026-06-10 20:30","v":"0.12","type":"L"}]})",
                0});
        auto defaults = UserDefaults::inMemory();
        TideService service(*defaults, endpoints(server.base()));
        int syncs = 0;
        QObject observer;
        NotificationCenter::shared().observe(NotificationName::corvantaRequestSync, &observer,
            [&syncs](const Notification &) { ++syncs; });
        // Choosing a station is enough: this one call stores it, requests one sync and fetches its
        // tides. The last check makes sure that it asks the tide service just once.
        service.selectTideStation(u"8724580"_s, u"Key West, FL"_s);
        QCOMPARE(syncs, 1);
        QCOMPARE(*defaults->string(UserKeyPrefix::key(*defaults, TideService::stationIDKey)), u"8724580"_s);
        QTRY_COMPARE(service.tides().size(), 2);
        QVERIFY(requestsCounting(server.targets, u"station=8724580&time_zone=gmt"_s) == 1);
    }

    // The picker keeps its search and list between openings; a search overtaken by a newer one
    // leaves the list as the newer one left it; the chosen station's row carries the checkmark.
    void stationPickerKeepsItsListAndMarksTheStation()
    {
        StubHttpServer server;
        const QByteArray stations = R"({"stations":[{"id":"8724580","name":"Key West","state":"FL"},
            {"id":"8723214","name":"Virginia Key","state":"FL"},{"id":"8722670","name":"Lake Worth Pier","state":"FL"}]})";
        server.answer(u"stations.json"_s, {stations, 0});
        auto defaults = UserDefaults::inMemory();
        // The station is stored before the service is built, so the service starts with it already
        // chosen.
        defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationIDKey), u"8723214"_s);
        defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationNameKey), u"Virginia Key, FL"_s);
        WeatherService weather(*defaults, endpoints(server.base()));
        TideService tides(*defaults, endpoints(server.base()));
        WeatherWidget widget(weather, tides);
        QWidget *picker = widget.openStationPicker();
        auto *list = picker->findChild<QListWidget *>(u"stationList"_s);
        auto *search = picker->findChild<QLineEdit *>(u"stationSearch"_s);
        auto *count = picker->findChild<QLabel *>(u"stationCount"_s);
        QTRY_COMPARE(list->count(), 3);
        // Checks both directions, the mark on the chosen row and its absence on the others,
        // without relying on the order of the rows.
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->data(WeatherWidget::currentStationRole).toBool(),
                list->item(row)->data(WeatherWidget::stationIDRole).toString() == u"8723214"_s);

        // "K" is answered slowly, "Ke" at once: the late answer to "K" changes nothing.
        server.answer(u"stations.json"_s, {stations, 500});
        // The stub picks an answer when a request arrives. The test therefore waits until the
        // search for "K" has been recorded before it sets the quick answer again; otherwise both
        // searches could be answered at once and nothing would be overtaken.
        const qsizetype asked = server.targets.size();
        search->setText(u"K"_s);
        QTRY_COMPARE(server.targets.size(), asked + 1);
        server.answer(u"stations.json"_s, {stations, 0});
        search->setText(u"Lake"_s);
        QTRY_COMPARE(list->count(), 1);
        // Longer than the 500 ms delay, so the late answer has come by then. All three names
        // contain a "k", so applying that answer would bring the list back to three rows.
        QTest::qWait(700);
        QCOMPARE(list->count(), 1);
        QCOMPARE(count->text(), u"1 station — select the one closest to your vessel"_s);

        // Reopened: the last search and list first, then the whole list again.
        picker->close();
        // The closed picker disappears only after the event loop has run. Waiting for that ensures
        // that the list looked up next belongs to the new one.
        QTRY_VERIFY(!widget.findChild<QListWidget *>(u"stationList"_s));
        picker = widget.openStationPicker();
        QCOMPARE(picker->findChild<QLineEdit *>(u"stationSearch"_s)->text(), u"Lake"_s);
        list = picker->findChild<QListWidget *>(u"stationList"_s);
        QCOMPARE(list->count(), 1);
        QTRY_COMPARE(list->count(), 3);
        // Emits the list's signal directly in place of a mouse click. Row 0 is Key West, first in
        // sorted order, and so a different station from the one chosen before.
        list->itemClicked(list->item(0));
        QCOMPARE(tides.stationID(), u"8724580"_s);
    }

    // What is typed into the place editor survives a redraw of the card; Go stores it as typed.
    void placeEditorKeepsItsText()
    {
        StubHttpServer server;
        // The delay leaves the request open for a while, and the stored station gives fetchTides()
        // something to ask for.
        server.answer(u"datagetter"_s, {R"({"predictions":[]})", 100});
        auto defaults = UserDefaults::inMemory();
        defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationIDKey), u"8724580"_s);
        WeatherService weather(*defaults, endpoints(server.base()));
        TideService tides(*defaults, endpoints(server.base()));
        WeatherWidget widget(weather, tides);
        widget.openLocationEditor();
        auto *field = widget.findChild<QLineEdit *>(u"locationField"_s);
        field->clear();
        QTest::keyClicks(field, u" Antib"_s);
        tides.fetchTides(); // the card redraws while the user types
        QTRY_VERIFY(!tides.isLoading());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old card
        // The field is looked up again because the redraw replaced it; the old pointer must not be
        // used after the deferred delete.
        field = widget.findChild<QLineEdit *>(u"locationField"_s);
        QVERIFY(field);
        QCOMPARE(field->text(), u" Antib"_s);
        QTest::keyClick(field, Qt::Key_Return);
        // The leading space is still there: the place is stored as typed, and tidying it up is
        // left to the building of the request.
        QCOMPARE(weather.location(), u" Antib"_s);
        QVERIFY(!widget.isEditingLocation());
    }

    // The card fetches the tides when it appears with a station and none are held.
    void tidesAreFetchedWhenTheCardAppears()
    {
        StubHttpServer server;
        // This test leaves the real clock running, so the tides are dated far ahead to stay clear
        // of the age limit.
        server.answer(u"datagetter"_s,
            {R"({"predictions":[{"t":"2099-06-10 14:12","v":"2.31","type":"H"},{"t":"2099-06-10 20:30","v":"0.12","type":"L"}]})",
                0});
        auto defaults = UserDefaults::inMemory();
        defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationIDKey), u"8724580"_s);
        WeatherService weather(*defaults, endpoints(server.base()));
        TideService tides(*defaults, endpoints(server.base()));
        {
            // The inner block destroys the first card while the services live on with the tides
            // they hold, which is the state the second card has to find.
            WeatherWidget widget(weather, tides);
            widget.show();
            QTRY_COMPARE(tides.tides().size(), 2);
        }
        WeatherWidget again(weather, tides);
        again.show();
        // Gives an unwanted request time to reach the stub; without the pause the count below
        // would be 1 in any case.
        QTest::qWait(200);
        QCOMPARE(requestsCounting(server.targets, u"datagetter"_s), 1); // tides held: none fetched again
    }

    void pictures()
    {
        // The pictures are made only when a folder is named in the environment; an ordinary run
        // skips this test.
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        StubHttpServer server;
        server.answer(u"api/weather"_s, {reply(u"Antibes"_s, u"02d"_s), 0});
        server.answer(u"datagetter"_s,
            {R"({"predictions":[{"t":"2026-06-10 14:12","v":"2.31","type":"H"},{"t":"2026-06-10 20:30","v":"0.12","type":"L"},
                {"t":"2026-06-11 02:41","v":"2.05","type":"H"},{"t":"2026-06-11 08:55","v":"-0.20","type":"L"}]})",
                0});
        server.answer(u"stations.json"_s,
            {R"({"stations":[{"id":"8724580","name":"Key West","state":"FL"},{"id":"8723214","name":"Virginia Key","state":"FL"},
                {"id":"8722670","name":"Lake Worth Pier","state":"FL"}]})",
                0});
        for (const auto &[name, time] : {std::pair {u"weather-day"_s, QTime(12, 0)}, std::pair {u"weather-night"_s, QTime(23, 0)}}) {
            // The clock is set before the services and the card are built, and released at the end
            // of each round. At 23:00 the age limit is 17:00, so the tide of 14:12 drops out of
            // the night picture, which shows three tides where the day shows four.
            Clock::Override clock(QDateTime(QDate(2026, 6, 10), time, QTimeZone::utc()), QTimeZone::utc());
            auto defaults = UserDefaults::inMemory();
            defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationIDKey), u"8724580"_s);
            defaults->setString(UserKeyPrefix::key(*defaults, TideService::stationNameKey), u"Key West, FL"_s);
            WeatherService weather(*defaults, endpoints(server.base()));
            server.answer(u"api/weather"_s, {reply(u"Antibes"_s, time.hour() < 20 ? u"02d"_s : u"01n"_s), 0});
            TideService tides(*defaults, endpoints(server.base()));
            tides.fetchTides();
            WeatherWidget widget(weather, tides);
            widget.resize(1180, 190);
            widget.show();
            // The test itself fetches just the tides; the weather is requested by the card. Both
            // have to be in before the picture is taken, and the pending events after that let the
            // card redraw.
            QTRY_VERIFY(weather.weather() && !tides.tides().isEmpty());
            QCoreApplication::processEvents();
            QVERIFY(widget.grab().save(folder + u"/"_s + name + u".png"_s));
            if (name == u"weather-day"_s) {
                QWidget *picker = widget.openStationPicker();
                // Waits for the stations, as the picker would otherwise be pictured with an empty
                // list.
                QTRY_COMPARE(picker->findChild<QListWidget *>()->count(), 3);
                QVERIFY(picker->grab().save(folder + u"/station-picker.png"_s));
            }
        }
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class; without it the test
// slots would have no meta-object and the program would not link.
QTEST_MAIN(TestWeather)
#include "tst_weather.moc"
