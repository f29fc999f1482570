#include "SyncDevices.h"

#include "cloud/TransportError.h"

#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"bosun@example.com"_s;
const QString password = u"correct horse battery"_s;

// The server's transport, except that the reads of the task table get the answer a test sets: a
// failure to reach the server, a refusal, or a body that is not a list of tasks.
class SabotagedTransport final : public HttpTransport {
public:
    using Sabotage = std::function<HttpReply()>;

    explicit SabotagedTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        if (sabotage && request.method == "GET" && request.url.path().endsWith(u"/rest/v1/maintenance_tasks"_s))
            co_return sabotage();
        co_return co_await m_inner->send(std::move(request));
    }
    Sabotage sabotage;

private:
    std::shared_ptr<HttpTransport> m_inner;
};
} // namespace

Q_DECLARE_METATYPE(SabotagedTransport::Sabotage)

// What the run keeps of a step that failed: for the log, the step's label and the error's own text,
// whatever kind of error the cloud client raised; for the user, a plain sentence.
class TestSyncErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failedStepIsReportedInTheErrorsOwnWords_data();
    void failedStepIsReportedInTheErrorsOwnWords();

private:
    std::unique_ptr<SyncCloud> m_cloud;
    std::shared_ptr<SabotagedTransport> m_transport;
    std::unique_ptr<SyncDevice> m_device;
};

void TestSyncErrors::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->start(email, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    m_transport = std::make_shared<SabotagedTransport>(SupabaseClient::makeSession());
    m_device = std::make_unique<SyncDevice>();
    QVERIFY(m_device->signIn(m_cloud->url(), m_cloud->anonKey(), email, password, m_transport));
    m_device->syncNow();
    QCOMPARE(m_device->sync->syncError(), std::nullopt);
}

void TestSyncErrors::failedStepIsReportedInTheErrorsOwnWords_data()
{
    QTest::addColumn<SabotagedTransport::Sabotage>("sabotage");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("shown");
    const QString unreadable
        = u"Maintenance Tasks could not be synced. The cloud server’s answer could not be read."_s;

    QTest::newRow("no connection") << SabotagedTransport::Sabotage([]() -> HttpReply {
        throw TransportError(TransportError::Kind::other, u"Could not connect to the server."_s, 1);
    }) << u"tasks: Could not connect to the server."_s
       << u"The cloud server is not answering.\nYour changes are kept on this computer and sent at the next sync."_s;
    QTest::newRow("refused") << SabotagedTransport::Sabotage([] {
        return HttpReply {400, R"({"code":"PGRST100","message":"unexpected \"x\" in filter"})"};
    }) << uR"(tasks: Server error 400: {"code":"PGRST100","message":"unexpected \"x\" in filter"})"_s
       << u"Maintenance Tasks could not be synced. The cloud server did not accept the data that was sent."_s;
    QTest::newRow("not a list of tasks") << SabotagedTransport::Sabotage([] {
        return HttpReply {200, R"({"id":"one"})"};
    }) << u"tasks: Expected an array of rows."_s << unreadable;
    QTest::newRow("a task that does not read") << SabotagedTransport::Sabotage([] {
        return HttpReply {200, R"([{"id":"one","updated_at":7}])"};
    }) << u"tasks: [one] user_id: missing"_s << unreadable;
    // Enough rows that the pull takes the whole table in one select, read away from the window.
    QTest::newRow("a first pull that does not read") << SabotagedTransport::Sabotage([] {
        QByteArray rows = "[";
        for (int i = 0; i < 1500; ++i)
            rows += (i > 0 ? "," : "") + QByteArray(R"({"id":"row-)") + QByteArray::number(i) + R"(","updated_at":7})";
        return HttpReply {200, rows + ']'};
    }) << u"tasks: [row-0] user_id: missing"_s << unreadable;
}

void TestSyncErrors::failedStepIsReportedInTheErrorsOwnWords()
{
    QFETCH(SabotagedTransport::Sabotage, sabotage);
    QFETCH(QString, reported);
    QFETCH(QString, shown);

    m_transport->sabotage = sabotage;
    m_device->syncNow();
    m_transport->sabotage = {};
    QCOMPARE(m_device->sync->syncError(), std::optional<QString>(reported));
    QCOMPARE(m_device->sync->shownSyncError(), std::optional<QString>(shown));

    m_device->syncNow();
    QCOMPARE(m_device->sync->syncError(), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSyncErrors)
#include "tst_sync_errors.moc"
