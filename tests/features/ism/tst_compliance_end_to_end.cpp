#include "SyncDevices.h"

#include "app/export/ExportFile.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/ism/AddISMCheckView.h"
#include "features/ism/ISMCheckEditSheet.h"
#include "features/ism/ISMCompletionView.h"
#include "features/ism/ISMRecordDetailView.h"
#include "features/ism/ISMSettingsView.h"
#include "features/ism/ISMView.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "features/marpol_gmdss/GMDSSComplianceView.h"
#include "features/marpol_gmdss/MarpolComplianceView.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"bosun@example.com"_s;
const QString password = u"correct horse battery"_s;

std::optional<ISMCheckDefinition> checkTitled(const ISMCheckLibrary &library, const QString &title)
{
    for (const ISMCheckDefinition &check : library.checks()) {
        if (check.title == title)
            return check;
    }
    return std::nullopt;
}

std::optional<ISMScheduleItem> itemTitled(const QList<ISMScheduleItem> &items, const QString &title)
{
    for (const ISMScheduleItem &item : items) {
        if (item.definition.title == title)
            return item;
    }
    return std::nullopt;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The vessel's compliance routine from one device to another of the same account, through the real
// server: checks logged and completed, the check library edited, MARPOL and GMDSS entries made and
// every ISM file exported on device A; device B sees the moved schedule, the counts, the
// definitions and the entries, and deletes the MARPOL entry, which device A then loses.
class TestComplianceEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_cloud = std::make_unique<SyncCloud>();
        if (!m_cloud->start(email, password))
            QSKIP(qPrintable(m_cloud->why()));
        NotificationCenter::resetShared();
        // The check library marks its edits in the shared tracker: keep that one in memory.
        UserDefaults::setStandard(UserDefaults::inMemory());
        LocalCacheDatabase::setShared(LocalCacheDatabase::inMemory());
        SyncDirtyTracker::resetShared();
        a = std::make_unique<SyncDevice>();
        b = std::make_unique<SyncDevice>();
        QVERIFY2(a->signIn(*m_cloud, email, password), "device A could not sign in");
        QVERIFY2(b->signIn(*m_cloud, email, password), "device B could not sign in");
        a->library->load();
        m_vessel.name = u"Sea Breeze"_s;
        a->store->addVessel(m_vessel);
        a->store->setSelectedVesselID(m_vessel.id);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        b->store->setSelectedVesselID(m_vessel.id);
    }
    void cleanup() { ExportFile::setPresenter({}); }

    void routineSyncedBothWays()
    {
        ISMView screen(*a->store, *a->library);
        QCOMPARE(screen.counts().value(0), int(a->library->scheduledChecks().size()));

        // A fire drill with a non-conformity, logged in the sheet.
        screen.present(ISMView::Sheet::logCheck);
        QPointer<AddISMCheckView> log = qobject_cast<AddISMCheckView *>(screen.shownSheet());
        QVERIFY2(log, "Log Check did not open the sheet");
        log->selectDefinition(checkTitled(*a->library, u"Fire Drill"_s));
        log->setPassed(false);
        QTest::keyClicks(log->correctiveField(), u"Replace the hose coupling"_s);
        QTest::mouseClick(log->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.shownSheet());

        // The overdue abandon-ship drill completed from its schedule row.
        screen.markComplete(*itemTitled(screen.scheduleItems(), u"Abandon Ship Drill"_s));
        QPointer<ISMCompletionView> completion = qobject_cast<ISMCompletionView *>(screen.shownSheet());
        QVERIFY(completion);
        QTest::mouseClick(completion->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.shownSheet());
        const int overdueBefore = int(a->library->scheduledChecks().size());
        QCOMPARE(screen.counts(), (QList<int> {overdueBefore - 2, 0, 1}));

        // The library: a 45-day custom check added, a built-in one disabled.
        auto *manager = qobject_cast<ISMSettingsView *>(screen.managePage());
        QVERIFY(manager);
        manager->openEditor(std::nullopt);
        QPointer<ISMCheckEditSheet> editor = qobject_cast<ISMCheckEditSheet *>(manager->shownSheet());
        QVERIFY(editor);
        QTest::keyClicks(editor->titleField(), u"Bilge Pump Test"_s);
        editor->selectPreset(-1);
        QTest::keyClicks(editor->customField(), u"45"_s);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!manager->shownSheet());
        QWidget *overboard = nullptr;
        for (QWidget *row : manager->listPage()->findChildren<QWidget *>(u"checkRow"_s)) {
            if (row->property("checkTitle").toString() == u"Man Overboard Drill"_s)
                overboard = row;
        }
        QVERIFY(overboard);
        overboard->findChild<ui::SymbolButton *>(u"Disable"_s)->click();
        QVERIFY(!checkTitled(*a->library, u"Man Overboard Drill"_s)->isEnabled);
        // The library marks its edits in the application's one tracker; here each device has its
        // own, so hand device A's marks over before it syncs.
        a->tracker->markDirty(u"ism_check_definitions"_s,
            [] {
                QList<QUuid> ids;
                for (const QString &id : SyncDirtyTracker::shared().dirtyIDs(u"ism_check_definitions"_s))
                    ids << QUuid::fromString(id);
                return ids;
            }());

        // One MARPOL and one GMDSS entry through their forms.
        MarpolComplianceView marpol(*a->store);
        marpol.openForm(std::nullopt);
        QPointer<AddMarpolRecordView> entry = qobject_cast<AddMarpolRecordView *>(marpol.shownSheet());
        QVERIFY(entry);
        QTest::keyClicks(entry->operationField(), u"Discharge of bilge water"_s);
        QTest::keyClicks(entry->quantityField(), u"50 L"_s);
        QTest::mouseClick(entry->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!marpol.shownSheet());
        GMDSSComplianceView gmdss(*a->store);
        gmdss.openForm(std::nullopt);
        QPointer<AddGMDSSTestLogView> test = qobject_cast<AddGMDSSTestLogView *>(gmdss.shownSheet());
        QVERIFY(test);
        QTest::keyClicks(test->performedByField(), u"Second Officer"_s);
        QTest::mouseClick(test->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!gmdss.shownSheet());

        // Every ISM file.
        QTemporaryDir dir;
        QStringList written;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            written << dir.filePath(name);
            done(dir.filePath(name));
        });
        screen.setTab(ISMView::Tab::history);
        screen.exportCSV(false);
        screen.exportCSV(true);
        screen.exportPDF();
        screen.openRecord(screen.filteredRecords().first().id);
        auto *detail = qobject_cast<ISMRecordDetailView *>(screen.shownSheet());
        QVERIFY(detail);
        detail->exportPDF();
        QCOMPARE(written.size(), 4);
        QVERIFY(readAll(written[0]).contains("\"Abandon Ship Drill\""));
        QVERIFY(readAll(written[1]).startsWith("\xEF\xBB\xBF"));
        QTRY_VERIFY(readAll(written[2]).startsWith("%PDF"));
        QTRY_VERIFY(readAll(written[3]).startsWith("%PDF"));
        detail->reject();

        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);

        // Device B: the schedule moved, the counts, the definitions and the entries.
        ISMView there(*b->store, *b->library);
        const QList<ISMScheduleItem> items = there.scheduleItems();
        QVERIFY(itemTitled(items, u"Fire Drill"_s)->lastCompleted);
        QVERIFY(itemTitled(items, u"Abandon Ship Drill"_s)->lastCompleted);
        QVERIFY(!itemTitled(items, u"Man Overboard Drill"_s));
        const std::optional<ISMScheduleItem> bilge = itemTitled(items, u"Bilge Pump Test"_s);
        QVERIFY2(bilge, "the custom check did not reach device B");
        QCOMPARE(bilge->definition.intervalDays, 45);
        QCOMPARE(there.counts(), (QList<int> {int(items.size()) - 2, 0, 1}));
        MarpolComplianceView marpolThere(*b->store);
        QCOMPARE(marpolThere.filteredRecords().size(), 1);
        QCOMPARE(marpolThere.filteredRecords().first().quantity, u"50 L"_s);
        GMDSSComplianceView gmdssThere(*b->store);
        QCOMPARE(gmdssThere.filteredRecords().size(), 1);
        QCOMPARE(gmdssThere.filteredRecords().first().performedBy, u"Second Officer"_s);

        // B deletes the MARPOL entry; A loses it after its sync.
        marpolThere.deleteRecord(marpolThere.filteredRecords().first().id);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        QVERIFY2(marpol.filteredRecords().isEmpty(), "the delete did not reach device A");
        QCOMPARE(gmdss.filteredRecords().size(), 1);
    }

private:
    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    Vessel m_vessel;
};

QTEST_MAIN(TestComplianceEndToEnd)
#include "tst_compliance_end_to_end.moc"
