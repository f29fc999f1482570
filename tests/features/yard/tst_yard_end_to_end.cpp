/*
 * Runs the yard screens of several devices in one process against one cloud. Edits go in through
 * the tabs and sheets, reach the cloud in the background, and come back on another device through
 * syncNow() and loadFromCloud(). The test is a single chain in which later stages use the records
 * made by earlier ones, so it waits for the pushes to finish before another device reads. Where
 * the cloud cannot be started, the test is skipped.
 */
#include "store/TeamService.h"
#include "SyncDevices.h"

#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/widgets/YardAttachmentsSection.h"
#include "features/yard/YardRefitView.h"
#include "features/yard/YardReports.h"
#include "features/yard/YardSheets.h"
#include "features/yard/YardTabs.h"
#include "store/YardCloud.h"
#include "store/YardPeriodStore.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ownerEmail = u"captain@example.com"_s;
const QString crewEmail = u"deckhand@example.com"_s;
const QString password = u"correct horse battery"_s;

// Returns the full path, or an empty string if the file cannot be opened. The bytes are flushed
// when the local QFile closes on return, and the file lasts as long as the directory object does.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

// Both conditions are needed: an edit may be waiting for its push to start, or the push may be
// running. Only when neither holds has the store nothing left to send for this period.
bool settled(YardPeriodStore &store, const QUuid &id)
{
    return !store.isPushing(id) && !store.isPending(id);
}
} // namespace

// Two devices of one account and a view-only member share a yard period through a real
// corvanta-cloud: a period with a work order (photo and PDF), a resolved punch item and a log
// entry, its full report, a delete made on the other device, and a refused write.
class TestYardEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void periodRoundTrip()
    {
        SyncCloud cloud;
        // The crew login is added before the cloud starts. If either step fails, the test is
        // skipped with the cloud's own reason.
        if (!cloud.addUser(crewEmail, password) || !cloud.start(ownerEmail, password))
            QSKIP(qPrintable(cloud.why()));
        NotificationCenter::resetShared();
        SyncDevice a;
        QVERIFY(a.signIn(cloud, ownerEmail, password));
        a.store->setCloudClient(a.client.get());
        SyncDevice b;
        QVERIFY(b.signIn(cloud, ownerEmail, password));
        b.store->setCloudClient(b.client.get());
        const Vessel boat(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        a.store->addVessel(boat);
        // The order matters: A has to send the boat before B syncs, or B would have no such vessel
        // to select.
        a.syncNow();
        b.syncNow();
        const QUuid vessel = boat.id;
        a.store->setSelectedVesselID(vessel);
        b.store->setSelectedVesselID(vessel);

        // A: a period, a work order with a photo and a PDF, a resolved punch item, a log entry.
        YardRefitView viewA(*a.store);
        viewA.store().loadCache();
        YardPeriod period;
        period.vesselID = vessel;
        period.name = u"Spring haul-out"_s;
        period.status = YardPeriodStatus::inYard;
        viewA.addNewPeriod(period);
        YardPeriodDetailView *detail = viewA.detailView();
        QVERIFY(detail);
        detail->setActiveTab(YardPeriodDetailView::DetailTab::workOrders);
        // Each change of tab gives another view, so the tab is fetched and cast again after every
        // setActiveTab().
        auto *orders = qobject_cast<YardWorkOrdersTab *>(detail->tabView());
        auto *sheet = qobject_cast<WorkOrderEditSheet *>(orders->openSheet(std::nullopt));
        sheet->titleField()->setText(u"Antifouling"_s);
        sheet->quotedField()->setText(u"12500"_s);
        QTemporaryDir picked;
        // Only the first bytes look like a JPEG and a PDF. The content is short and distinct so
        // that it can be compared byte for byte on the other device.
        const QString photo = writeFile(picked, u"hull.jpg"_s, "\xFF\xD8\xFF jpeg bytes");
        const QString quote = writeFile(picked, u"quote.pdf"_s, "%PDF-1.4 quote");
        QVERIFY(sheet->attachments()->importFilesQuietly({photo}, YardAttachmentsSection::Kind::photo).isEmpty());
        QVERIFY(sheet->attachments()->importFilesQuietly({quote}, YardAttachmentsSection::Kind::document).isEmpty());
        sheet->confirmButton()->click();
        detail->setActiveTab(YardPeriodDetailView::DetailTab::punchList);
        auto *punch = qobject_cast<YardPunchListTab *>(detail->tabView());
        PunchListItem item;
        item.vesselID = vessel;
        item.yardPeriodID = period.id;
        item.title = u"Scratch on the bow"_s;
        // Saved before it is resolved, because setResolved() refers to the item by its id.
        punch->saveItem(item);
        punch->setResolved(item.id, true);
        detail->setActiveTab(YardPeriodDetailView::DetailTab::log);
        auto *log = qobject_cast<YardLogTab *>(detail->tabView());
        log->titleField()->setText(u"Hauled out"_s);
        log->addEntry();
        // One wait covers all the edits above. The copy taken next keeps this state for the
        // report, whatever later happens in the store.
        QTRY_VERIFY_WITH_TIMEOUT(settled(viewA.store(), period.id), 30000);
        const YardPeriod sent = *viewA.store().find(period.id);
        QCOMPARE(sent.workOrders.size(), 1);
        QCOMPARE(sent.workOrders.first().quotedCost, std::optional(12500.0));

        // A exports the full report.
        QTemporaryDir out;
        YardFullReportSheet report(sent);
        // The spy is in place before writing starts, so the signal cannot be missed. Its second
        // argument is the error text, which is empty on success.
        QSignalSpy written(&report, &YardFullReportSheet::pdfWritten);
        report.writePDF(out.filePath(u"report.pdf"_s));
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
        QCOMPARE(written.first().at(1).toString(), QString());
        QVERIFY(QFile::exists(out.filePath(u"report.pdf"_s)));

        // B: the tab shows it all; the sync run brings the files.
        b.syncNow();
        YardRefitView viewB(*b.store);
        viewB.store().loadCache();
        run(viewB.store().loadFromCloud());
        const YardPeriod *seen = viewB.store().find(period.id);
        QVERIFY(seen);
        QCOMPARE(seen->name, u"Spring haul-out"_s);
        QCOMPARE(seen->workOrders.size(), 1);
        QCOMPARE(seen->punchList.size(), 1);
        QVERIFY(seen->punchList.first().isResolved);
        QCOMPARE(seen->logEntries.size(), 1);
        const WorkOrder &order = seen->workOrders.first();
        // The paths come from the order B received, and the bytes from B's own files, so this
        // checks that the record and the file arrived and still belong together.
        QCOMPARE(b.files->loadAttachmentFile(order.photoPaths.first(), u"yard_photos"_s, b.userID()),
            std::optional(QByteArray("\xFF\xD8\xFF jpeg bytes")));
        QCOMPARE(b.files->loadAttachmentFile(order.documentPaths.first(), u"yard_docs"_s, b.userID()),
            std::optional(QByteArray("%PDF-1.4 quote")));

        // B deletes the log entry; A's next load no longer has it.
        viewB.openPeriod(period.id);
        viewB.detailView()->setActiveTab(YardPeriodDetailView::DetailTab::log);
        qobject_cast<YardLogTab *>(viewB.detailView()->tabView())->deleteEntry(seen->logEntries.first().id);
        QTRY_VERIFY_WITH_TIMEOUT(settled(viewB.store(), period.id), 30000);
        // Deletions are tracked apart from the period's own push. A may load only when both are
        // finished, or the entry could still be in the cloud.
        QTRY_VERIFY_WITH_TIMEOUT(pendingYardDeletions(*b.store).isEmpty(), 10000);
        run(viewA.store().loadFromCloud());
        QVERIFY(viewA.store().find(period.id));
        QVERIFY(viewA.store().find(period.id)->logEntries.isEmpty());

        // A view-only member sees no create control, and a write it forces is refused.
        const QByteArray invitation
            = "{\"p_email\":\"" + crewEmail.toUtf8() + "\",\"p_name\":\"Deckhand\",\"p_role\":\"viewOnly\"}";
        // The owner sends the invitation before the member resolves a membership, which is what
        // places the member in A's account below.
        QVERIFY(!run(a.client->rpcJSON(u"invite_team_member"_s, invitation)).error);
        SyncDevice viewer;
        QVERIFY(viewer.signIn(cloud, crewEmail, password));
        viewer.store->setCloudClient(viewer.client.get());
        run(viewer.store->team().resolveAccountAndMembership());
        QCOMPARE(viewer.account, a.account);
        viewer.syncNow();
        viewer.store->setSelectedVesselID(vessel);
        YardRefitView viewerView(*viewer.store);
        QVERIFY(viewerView.newButton()->isHidden());
        // A copy of A's current record with only the name changed, pushed directly because the
        // member's view offers no way to do it.
        YardPeriod forced = *viewA.store().find(period.id);
        forced.name = u"Renamed by a viewer"_s;
        // A missing value counts as true and fails the check, so only an explicit false passes as
        // a refusal.
        QVERIFY(!run(pushYardPeriodRows(*viewer.store, forced)).value.value_or(true));
        // A reads the cloud again, so the old name shows that the write did not take effect there
        // either.
        run(viewA.store().loadFromCloud());
        QCOMPARE(viewA.store().find(period.id)->name, u"Spring haul-out"_s);
    }
};

QTEST_MAIN(TestYardEndToEnd)
#include "tst_yard_end_to_end.moc"
