/*
 * Tests the GMDSS log from its plain functions up to the screen inside a real window. GMDSSLog
 * picks a vessel's licences, equipment and certificates for the summary and supplies export rows,
 * while GMDSSComplianceView lists the tests and follows changes in the store. The fixture fixes
 * the time, signs in users for the rights test and answers the save dialog with a temporary file,
 * so exports can be read back directly. One test shows a window and waits for its layout, because
 * overlapping text can be measured only on laid-out widgets.
 */
#include "app/Shell.h"
#include "app/TabRouter.h"
#include "app/ui/Label.h"
#include "features/marpol_gmdss/MarpolGmdssFeature.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/GMDSSComplianceView.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/marpol_gmdss/support/ComplianceFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using Who = ComplianceFixture::Who;

namespace {
// Builds a log entry at 09:00 UTC on the given day of May 2026, so tests can set the order of
// entries by day number alone.
GMDSSTestLog test(const QUuid &vessel, GMDSSTestType type, int day, GMDSSTestResult result = GMDSSTestResult::pass)
{
    GMDSSTestLog log;
    log.vesselID = vessel;
    log.testType = type;
    log.result = result;
    log.date = QDateTime(QDate(2026, 5, day), QTime(9, 0), Qt::UTC);
    return log;
}
} // namespace

class TestGmdss : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The summary reads the vessel's radio licences, communications equipment and live radio
    // operator certificates; dates read expired, soon (under 31 days) or later.
    void summary()
    {
        ComplianceFixture fx;
        ShipDocument licence;
        licence.vesselID = fx.vessel.id;
        licence.title = u"Ship Radio Licence"_s;
        licence.category = DocumentCategory::radio;
        licence.expiryDate = fx.now.addDays(-1);
        ShipDocument otherKind = licence;
        // The copy would otherwise share the licence's id. With a new one, the category is the
        // only meaningful difference between the two documents.
        otherKind.id = QUuid::createUuid();
        otherKind.category = DocumentCategory::other;
        // The component name is left empty so that the summary has to fall back on "Unnamed
        // Component".
        EquipmentItem epirb;
        epirb.vesselID = fx.vessel.id;
        epirb.system = EquipmentSystem::communications;
        // The member has no name and is inactive: the summary shows "Unknown" for the name and
        // still lists the certificate, so being inactive does not hide it.
        CrewMember member(fx.vessel.id, QString(), QString(), CrewRole {});
        member.isActive = false;
        CrewCertification radio;
        radio.type = CertificationType::gmdssRadio;
        radio.expiryDate = fx.now.addDays(30);
        // A copy that differs only in being archived; exactly one label in the result proves that
        // it was left out.
        CrewCertification archived = radio;
        archived.isArchived = true;
        member.certifications = {radio, archived};

        const auto labels = [](const QList<GMDSSLog::SummaryItem> &items) {
            QStringList found;
            for (const auto &item : items)
                found << item.label;
            return found;
        };
        QCOMPARE(labels(GMDSSLog::radioLicenses({licence, otherKind}, fx.vessel.id)),
            QStringList {u"Ship Radio Licence"_s});
        QCOMPARE(labels(GMDSSLog::radioEquipment({epirb}, fx.vessel.id)), QStringList {u"Unnamed Component"_s});
        QCOMPARE(labels(GMDSSLog::operatorCertifications({member}, fx.vessel.id)),
            QStringList {u"GMDSS Radio Operator — Unknown"_s});
        QVERIFY(GMDSSLog::radioEquipment({epirb}, fx.other.id).isEmpty());
        // Only the date is passed in, so "now" comes from the clock that the fixture overrides;
        // the fixture has to be alive for these lines.
        QCOMPARE(GMDSSLog::urgency(fx.now.addDays(-1)), GMDSSLog::DateUrgency::expired);
        // The limit lies between these two values: 30 days ahead is still soon, 31 is later.
        QCOMPARE(GMDSSLog::urgency(fx.now.addDays(30)), GMDSSLog::DateUrgency::soon);
        QCOMPARE(GMDSSLog::urgency(fx.now.addDays(31)), GMDSSLog::DateUrgency::later);
    }

    // The log: the vessel's tests newest first, count wording, empty text, CSV and PDF rows.
    void logAndExports()
    {
        ComplianceFixture fx;
        GMDSSTestLog weekly = test(fx.vessel.id, GMDSSTestType::weeklyDSCTest, 3, GMDSSTestResult::fail);
        // The comma and the quotes test the CSV quoting: inner quotes are doubled and the whole
        // field is enclosed.
        weekly.notes = u"a, \"b\""_s;
        // The other vessel's entry is dated 9 May, the newest of the three, so it would come first
        // if the view did not filter by vessel. The two that remain are stored oldest first and
        // must be reversed.
        fx.store->setGmdssTestLogs({test(fx.vessel.id, GMDSSTestType::dailyBatteryCheck, 1), weekly,
            test(fx.other.id, GMDSSTestType::other, 9)});
        GMDSSComplianceView view(*fx.store);
        QCOMPARE(view.filteredRecords().size(), 2);
        QCOMPARE(view.filteredRecords().first().id, weekly.id);
        QCOMPARE(view.countLabel()->text(), u"2 entries"_s);
        QVERIFY(view.emptyLabel()->isHidden());
        // The fixture's presenter calls back at once, so the file name and the contents are ready
        // when this returns.
        view.exportCSV();
        QCOMPARE(fx.proposedName, u"Aurora GMDSS Log.csv"_s);
        // The header is written without quotes, while values are quoted even when empty, and every
        // line ends with a newline, the last included.
        QCOMPARE(QString::fromUtf8(fx.exported()),
            u"Date,Test Type,Result,Performed By,Notes\n"
            "\"2026-05-03\",\"Weekly DSC Test Call\",\"Fail\",\"\",\"a, \"\"b\"\"\"\n"
            "\"2026-05-01\",\"Daily Battery/DSC Check\",\"Pass\",\"\",\"\""_s);
        // Index 3 is the performer. An empty one is printed as a dash in the PDF but stays an
        // empty field in the CSV.
        QCOMPARE(GMDSSLog::pdfRow(weekly).value(3), u"—"_s);

        // The same view must update by itself after the deletion, and its count must switch to the
        // singular.
        view.deleteRecord(weekly.id);
        QCOMPARE(view.countLabel()->text(), u"1 entry"_s);
        fx.store->setSelectedVesselID(fx.other.id);
        // Emptying the store is needed as well as switching vessels, because the other vessel has
        // an entry of its own.
        fx.store->setGmdssTestLogs({});
        QVERIFY(!view.emptyLabel()->isHidden());
        QVERIFY(view.exportButton()->isHidden());
    }

    // No text of the summary is drawn over another, before a test is logged and after (when the
    // log's list takes its share of the height), where the window's tab area is roomy and where it
    // is a small laptop's (1366 × 768 at 125 %): there the screen scrolls rather than squeeze it.
    void summaryTextsNeverOverlap_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("large screen") << QSize(1400, 820);
        // 1366 / 1.25 is 1092.8, hence 1093. The height is well below 768 / 1.25, about 614,
        // because this is the tab area and not the whole screen.
        QTest::newRow("laptop at 125 %") << QSize(1093, 430);
    }
    void summaryTextsNeverOverlap()
    {
        QFETCH(QSize, area);
        ui::install(*qApp); // the application's fonts, whose lines are taller than the platform's
        ComplianceFixture fx;
        EquipmentItem epirb;
        epirb.vesselID = fx.vessel.id;
        epirb.component = u"EPIRB"_s;
        epirb.system = EquipmentSystem::communications;
        fx.store->setEquipment({epirb});
        Shell shell(*fx.store);
        MarpolGmdssFeature().registerWith(shell);
        // The tab area of a window of that size, which gives its screen no more than that.
        QWidget window;
        // A fixed size stops the layout from enlarging the window to fit its content, which would
        // hide the very squeezing being looked for.
        window.setFixedSize(area);
        auto *router = new TabRouter(shell, &window);
        (new QVBoxLayout(&window))->addWidget(router);
        // Default margins would make the screen smaller than the size given in the table.
        window.layout()->setContentsMargins(0, 0, 0, 0);
        router->setTab(AppTab::gmdss);
        window.show();
        // Visibility and geometry of the labels mean something only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *view = qobject_cast<GMDSSComplianceView *>(router->currentScreen());
        QVERIFY(view);
        // Returns a description of each problem rather than a yes or no, so a failed comparison
        // names the labels concerned.
        const auto overlaps = [view] {
            QStringList found;
            QList<const QLabel *> shown;
            for (const QLabel *label : view->summary()->findChildren<QLabel *>()) {
                // Hidden or empty labels draw no text, so their rectangles may lie under others
                // without harm.
                if (label->isVisible() && !label->text().isEmpty())
                    shown.append(label);
            }
            for (qsizetype i = 0; i < shown.size(); ++i) {
                // Labels sit in different parent widgets, so their positions are converted to the
                // view's coordinates before they are compared.
                const QRect a(shown[i]->mapTo(view, QPoint(0, 0)), shown[i]->size());
                // A label lower than its preferred height cuts off its text even where it touches
                // no other label.
                if (a.height() < shown[i]->sizeHint().height())
                    found << u"\"%1\" squeezed"_s.arg(shown[i]->text());
                // Starting after i tests each pair once and never a label against itself.
                for (qsizetype j = i + 1; j < shown.size(); ++j) {
                    if (a.intersects(QRect(shown[j]->mapTo(view, QPoint(0, 0)), shown[j]->size())))
                        found << u"\"%1\" over \"%2\""_s.arg(shown[i]->text(), shown[j]->text());
                }
            }
            return found;
        };
        QCOMPARE(overlaps(), QStringList());
        fx.store->setGmdssTestLogs({test(fx.vessel.id, GMDSSTestType::dailyBatteryCheck, 1)});
        // The list may appear only after pending events have run, so this retries instead of
        // checking once.
        QTRY_VERIFY(!view->list()->isHidden());
        // Gives the event loop a turn, so that the layout can settle around the new list before
        // the second measurement.
        QTest::qWait(0);
        QCOMPARE(overlaps(), QStringList());
    }

    void featureRegistersBothTabs()
    {
        ComplianceFixture fx;
        Shell shell(*fx.store);
        MarpolGmdssFeature().registerWith(shell);
        QVERIFY(shell.tabScreen(AppTab::marpol));
        QVERIFY(shell.tabScreen(AppTab::gmdss));
    }

    void rights_data()
    {
        ComplianceFixture::addRightsColumns();
        QTest::newRow("signed out") << Who::nobody << true << true << true;
        // An editor may add and edit but not remove, which is why the three rights are separate
        // columns.
        QTest::newRow("editor") << Who::editor << true << true << false;
        QTest::newRow("view only") << Who::viewOnly << false << false << false;
    }
    void rights()
    {
        // The names are bound by position, so they must follow the order of the fields in Rights.
        const auto [who, add, edit, remove] = ComplianceFixture::fetchRights();
        ComplianceFixture fx;
        fx.become(who, AppTabPermissionKey::gmdss);
        GMDSSComplianceView view(*fx.store);
        QCOMPARE(!view.addButton()->isHidden(), add);
        ComplianceFixture::checkRowButtons(*view.delegate(), edit, remove);
    }

    // The form: a new test on the selected vessel; an edit stays on its own vessel and keeps its
    // identity; without a vessel nothing is saved.
    void form()
    {
        ComplianceFixture fx;
        AddGMDSSTestLogView sheet(*fx.store, std::nullopt);
        // Saving is possible at once, since the form needs a vessel but no field filled in.
        QVERIFY(sheet.saveButton()->isEnabled());
        sheet.setResult(GMDSSTestResult::passWithNotes);
        sheet.performedByField()->setText(u" Anna "_s);
        sheet.save();
        const GMDSSTestLog saved = fx.store->gmdssTestLogs().first();
        QCOMPARE(saved.vesselID, fx.vessel.id);
        QCOMPARE(saved.result, GMDSSTestResult::passWithNotes);
        QCOMPARE(saved.performedBy, u" Anna "_s);
        QCOMPARE(saved.date, fx.now);

        // Another vessel is selected before the edit, so a form that used the selection would move
        // the entry, and the vessel check below would fail.
        fx.store->setSelectedVesselID(fx.other.id);
        AddGMDSSTestLogView edit(*fx.store, saved);
        edit.notesEditor()->setPlainText(u"checked"_s);
        edit.save();
        // Still one entry: the edited test replaces the stored one because it keeps its id.
        QCOMPARE(fx.store->gmdssTestLogs().size(), 1);
        QCOMPARE(fx.store->gmdssTestLogs().first().vesselID, fx.vessel.id);
        QCOMPARE(fx.store->gmdssTestLogs().first().notes, u"checked"_s);

        fx.store->setSelectedVesselID(std::nullopt);
        AddGMDSSTestLogView none(*fx.store, std::nullopt);
        QVERIFY(!none.saveButton()->isEnabled());
        // Called directly despite the disabled button, because save itself must also refuse when
        // there is no vessel.
        none.save();
        QCOMPARE(fx.store->gmdssTestLogs().size(), 1);
    }
};

QTEST_MAIN(TestGmdss)
#include "tst_gmdss.moc"
