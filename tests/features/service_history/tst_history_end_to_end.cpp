#include "SyncPair.h"

#include "app/export/ExportFile.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/ExportDateRange.h"
#include "features/service_history/HistoryView.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "model/Clock.h"
#include "store/TaskCompletion.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"engineer@example.com"_s;

std::optional<ServiceLog> logOf(const AppViewModel &store, const QUuid &taskID)
{
    return SyncPair::findFirst(store.logs(), [&](const ServiceLog &log) { return log.taskID == taskID; });
}

} // namespace

// Completed work from one device to the other through the real server: two tasks completed (one
// with a part), the history filtered by category and day range and exported in all three formats,
// a record linked to an equipment item and printed, and the link found on the second device.
class TestHistoryEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { ExportFile::setPresenter({}); }
    void completedWorkFilteredExportedLinkedAndSynced();

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
    QTemporaryDir m_files;
};

void TestHistoryEndToEnd::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!m_pair.signIn(email))
        return m_pair.skipOrFail();
    a = m_pair.a.get();
    b = m_pair.b.get();
}

void TestHistoryEndToEnd::completedWorkFilteredExportedLinkedAndSynced()
{
    AppViewModel &storeA = *a->store;
    Vessel aurora;
    aurora.name = u"Aurora"_s;
    aurora.engineHours = 1200;
    storeA.addVessel(aurora);
    storeA.setSelectedVesselID(aurora.id);
    EquipmentItem pump;
    pump.vesselID = aurora.id;
    pump.component = u"Raw water pump"_s;
    storeA.addEquipment(pump);

    MaintenanceTask oil;
    oil.vesselID = aurora.id;
    oil.title = u"Change engine oil"_s;
    oil.category = TaskCategory::engine;
    MaintenanceTask hull;
    hull.vesselID = aurora.id;
    hull.title = u"Check anodes / \"zincs\""_s;
    hull.category = TaskCategory::hull;
    storeA.addTask(oil);
    storeA.addTask(hull);
    PartUsage filter;
    filter.name = u"Oil filter"_s;
    filter.quantity = 2;
    filter.cost = 12.5;
    completeTask(storeA, oil, u"Drained 18 l"_s, 150.0, std::nullopt, u"Ana"_s, {filter}, {});
    completeTask(storeA, hull, u"=1+1 stays text"_s, std::nullopt, std::nullopt, u"Ana"_s, {}, {});
    const std::optional<ServiceLog> oilLog = logOf(storeA, oil.id);
    QVERIFY2(oilLog && logOf(storeA, hull.id), "completing did not write both service records");

    // --- Filter by category and today's whole day --------------------------------------------
    HistoryView history(storeA);
    history.resize(1200, 800);
    history.show();
    QCOMPARE(history.filteredLogs().size(), 2);
    history.draft().category = TaskCategory::engine;
    history.draft().datePreset = HistoryDatePreset::custom;
    const QDateTime now = Clock::now();
    history.draft().customStart = now; // the range runs over whole days
    history.draft().customEnd = now;
    history.syncControls();
    QVERIFY(history.hasUnappliedChanges());
    QTest::mouseClick(history.applyButton(), Qt::LeftButton);
    QCOMPARE(history.filteredLogs().size(), 1);
    QCOMPARE(history.filteredLogs().first().id, oilLog->id);
    QCOMPARE(history.totalCostLabel()->text(), u"$175.00"_s);

    // --- All three exports of what is shown --------------------------------------------------
    QString target;
    ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, std::function<void(const QString &)> done) {
        done(target);
    });
    target = m_files.filePath(u"history.csv"_s);
    history.exportRecords(ExportFormat::csv, ExportDateRange::allTime(), std::nullopt);
    const QString csv = QString::fromUtf8(readFileBytes(target));
    QVERIFY(csv.contains(u"Change engine oil"_s));
    QVERIFY(csv.contains(u"Oil filter ×2"_s));
    QVERIFY(!csv.contains(u"zincs"_s));
    target = m_files.filePath(u"history-excel.csv"_s);
    history.exportRecords(ExportFormat::excel, ExportDateRange::allTime(), std::nullopt);
    QVERIFY(readFileBytes(target).startsWith("\xEF\xBB\xBF"));
    target = m_files.filePath(u"history.pdf"_s);
    history.exportRecords(ExportFormat::pdf, ExportDateRange::allTime(), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(readFileBytes(m_files.filePath(u"history.pdf"_s)).startsWith("%PDF"), 10000);

    // --- Link the record to the pump and print it ------------------------------------------
    ServiceLogDetailView detail(storeA, *oilLog, [] {});
    detail.linkEquipment(pump.id);
    QCOMPARE(logOf(storeA, oil.id)->equipmentID, std::optional(pump.id));
    target = m_files.filePath(u"record.pdf"_s);
    detail.exportPDF();
    QTRY_VERIFY_WITH_TIMEOUT(readFileBytes(m_files.filePath(u"record.pdf"_s)).startsWith("%PDF"), 10000);

    // --- The other device ------------------------------------------------------------------
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    const std::optional<ServiceLog> onB = logOf(*b->store, oil.id);
    QVERIFY2(onB, "the service record did not reach device B");
    QCOMPARE(onB->equipmentID, std::optional(pump.id));
    QCOMPARE(onB->partsUsed.size(), 1);
    QCOMPARE(onB->totalCost(), 175.0);
    QVERIFY2(logOf(*b->store, hull.id), "the second record did not reach device B");
}

QTEST_MAIN(TestHistoryEndToEnd)
#include "tst_history_end_to_end.moc"
