/*
 * Checks when Analytics agrees to send and what then reaches the collector, which a
 * LoopbackHttpServer plays in this same process. One test runs through settings that must keep the
 * client silent; the other configures it from the environment and follows a signal from the call
 * to the recorded request.
 */
#include "platform/Analytics.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString appID = u"6F1D2C3B-4A59-4E8F-9D7C-1B2A3C4D5E6F"_s;
}

class TestAnalytics : public QObject {
    Q_OBJECT
private slots:
    void nothingIsSentWithoutAnEndpointAndAnApplicationID_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing configured") << QStringList {u"corvanta"_s};
        QTest::newRow("application id only") << QStringList {u"corvanta"_s, u"--analytics-app-id"_s, appID};
        // ENDPOINT is a marker: the real address has a port known only once the server listens, so
        // the test body swaps it in.
        QTest::newRow("endpoint only") << QStringList {u"corvanta"_s, u"--analytics-endpoint"_s, u"ENDPOINT"_s};
        // Both settings are present here, so it is the unencrypted address outside this machine
        // that must be refused; the loopback one below is accepted over HTTP.
        QTest::newRow("endpoint over plain HTTP elsewhere") << QStringList {u"corvanta"_s, u"--analytics-app-id"_s,
            appID, u"--analytics-endpoint"_s, u"http://collector.example.com/signals"_s};
    }
    void nothingIsSentWithoutAnEndpointAndAnApplicationID()
    {
        QFETCH(QStringList, arguments);
        LoopbackHttpServer server;
        server.serve("/signals", {200, "{}", {}});
        arguments.replaceInStrings(u"ENDPOINT"_s, server.url("/signals").toString());
        Analytics analytics;
        analytics.configure(Analytics::Configuration::fromSettings(arguments, {}));
        analytics.initialize();
        QVERIFY(!analytics.signal(u"app.launched"_s));
        // Gives a request sent by mistake time to arrive before the counts are read.
        QTest::qWait(200);
        QCOMPARE(analytics.sentCount(), 0);
        QVERIFY(server.requests().isEmpty());
    }

    void aConfiguredClientSendsOneSignal()
    {
        LoopbackHttpServer server;
        server.serve("/signals", {200, "{}", {}});
        QProcessEnvironment env;
        env.insert(u"CORVANTA_ANALYTICS_ENDPOINT"_s, server.url("/signals").toString());
        // Passed in lower case, so the comparison with appID below also covers the change to upper
        // case.
        env.insert(u"CORVANTA_ANALYTICS_APP_ID"_s, appID.toLower());
        Analytics analytics;
        analytics.configure(Analytics::Configuration::fromSettings({u"corvanta"_s}, env));
        // Not initialised yet: dropped.
        QVERIFY(!analytics.signal(u"early"_s));
        analytics.initialize();
        QSignalSpy delivered(&analytics, &Analytics::delivered);
        QVERIFY(analytics.signal(u"app.launched"_s));
        // Keeps the event loop turning, which client and server both need to finish the exchange.
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered.at(0).at(1).toBool(), true);
        QCOMPARE(server.requests().size(), 1);
        const LoopbackHttpServer::Request &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("appID"_L1).toString(), appID); // upper-case, as configured
        QCOMPARE(body.value("type"_L1).toString(), u"app.launched"_s);
        QCOMPARE(body.value("parameters"_L1).toObject(), QJsonObject());
        QVERIFY(!body.contains("value"_L1));
    }
};

QTEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
