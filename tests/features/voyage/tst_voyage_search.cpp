#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/voyage/VoyagePlanPDF.h"
#include "features/voyage/VoyagePlanSearchView.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/support/VoyageFixture.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

VoyagePlan planWith(const QString &name, const QStringList &ports, double distance = 0)
{
    VoyagePlan plan;
    plan.planName = name;
    plan.legs.clear();
    for (qsizetype i = 0; i + 1 < ports.size(); i += 2) {
        VoyageLeg leg;
        leg.fromPort = ports[i];
        leg.toPort = ports[i + 1];
        plan.legs << leg;
    }
    if (!plan.legs.isEmpty())
        plan.legs[0].distanceNM = distance;
    return plan;
}

} // namespace

// The plan search: what each filter lets through, the route texts, the table export's pieces and
// loading a plan back into the planner.
class TestVoyageSearch : public QObject {
    Q_OBJECT
private slots:
    void textMatches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("blanks filter nothing") << u"   "_s << true;
        QTest::newRow("second leg's port, any case") << u"NASSAU"_s << true;
        QTest::newRow("across name and notes") << u"spring trip"_s << true;
        QTest::newRow("words are not reordered") << u"trip spring"_s << false;
    }
    void textMatches()
    {
        QFETCH(QString, query);
        QFETCH(bool, found);
        VoyagePlan plan = planWith(u"Spring"_s, {u"Miami"_s, u"Bimini"_s, u"Bimini"_s, u"Nassau"_s});
        plan.notes = u"trip with guests"_s;
        VoyagePlanQuery q;
        q.text = query;
        QCOMPARE(q.matches(plan), found);
    }

    void dateRangeCoversWholeDays_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<bool>("found");
        const QDate from(2026, 3, 1);
        const QDate to(2026, 3, 10);
        QTest::newRow("start of the first day") << from.startOfDay() << true;
        QTest::newRow("last second of the last day") << QDateTime(to, QTime(23, 59, 59)) << true;
        QTest::newRow("next day") << to.addDays(1).startOfDay() << false;
        QTest::newRow("day before") << from.addDays(-1).startOfDay().addSecs(3600) << false;
    }
    void dateRangeCoversWholeDays()
    {
        QFETCH(QDateTime, created);
        QFETCH(bool, found);
        VoyagePlan plan = planWith(u"P"_s, {});
        plan.dateCreated = created;
        VoyagePlanQuery q;
        q.useDateRange = true;
        q.start = QDate(2026, 3, 1);
        q.end = QDate(2026, 3, 10);
        QCOMPARE(q.matches(plan), found);
        // A range given backwards is read forwards.
        std::swap(q.start, q.end);
        QCOMPARE(q.matches(plan), found);
    }

    // The least distance is typed as the user's locale writes numbers (or with a point); text that
    // reads as no number sets no minimum, and the field shows it.
    void minimumDistance_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("readable");
        QTest::newRow("C exactly the minimum") << u"C"_s << u"1234.5"_s << true << true;
        QTest::newRow("C blanks around") << u"C"_s << u" 1234.5 "_s << true << true;
        QTest::newRow("C above") << u"C"_s << u"1234.6"_s << false << true;
        QTest::newRow("de grouped, decimal comma") << u"de_DE"_s << u"1.234,5"_s << true << true;
        QTest::newRow("de above") << u"de_DE"_s << u"1234,6"_s << false << true;
        QTest::newRow("de with a point") << u"de_DE"_s << u"1234.6"_s << false << true;
        QTest::newRow("en grouped") << u"en_US"_s << u"1,234.6"_s << false << true;
        QTest::newRow("en decimal comma is no number") << u"en_US"_s << u"1234,6"_s << true << false;
        QTest::newRow("units are no number") << u"de_DE"_s << u"2000 nm"_s << true << false;
        QTest::newRow("empty") << u"de_DE"_s << QString() << true << true;
    }
    void minimumDistance()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(bool, readable);
        VoyageFixture fx;
        VoyagePlan plan = planWith(u"P"_s, {u"A"_s, u"B"_s}, 1234.5);
        plan.vesselID = fx.vessel.id;
        fx.store->addVoyagePlan(plan);
        VoyagePlanSearchView search(*fx.store, {});
        ui::NumberField *field = search.minDistanceField();
        QVERIFY(field->isFilter());
        field->setLocale(QLocale(locale));
        QTest::keyClicks(field, text);
        QCOMPARE(search.results().rowCount(), found ? 1 : 0);
        QCOMPARE(field->isAcceptable(), readable);
    }

    void routeTexts_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("route");
        QTest::newRow("no ports") << QStringList {QString(), QString()} << u"—"_s;
        QTest::newRow("round trip") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"C"_s, u"C"_s, u"A"_s}
                                    << u"A → B → C → A"_s;
        QTest::newRow("one leg to itself") << QStringList {u"A"_s, u"A"_s} << u"A"_s;
        QTest::newRow("empty from-port") << QStringList {QString(), u"B"_s} << u"B"_s;
    }
    void routeTexts()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, route);
        QCOMPARE(routeSummary(planWith(u"P"_s, ports)), route);
    }

    void tableExportPieces()
    {
        double total = 0;
        for (const PDFTableExporter::Column &column : VoyagePlanSearchExport::columns())
            total += column.width;
        QVERIFY(qAbs(total - 720) < 0.001);
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        QVERIFY(VoyagePlanSearchExport::subtitle(1, now).startsWith(u"1 plan · Exported "_s));
        QVERIFY(VoyagePlanSearchExport::subtitle(2, now).startsWith(u"2 plans · Exported "_s));
        const QStringList row = VoyagePlanSearchExport::row(planWith(u"P"_s, {u"A"_s, u"B,\"C\""_s}, 12), u"—"_s);
        QCOMPARE(row.size(), 9);
        QCOMPARE(row[3], u"A → B,\"C\""_s);
        QCOMPARE(row[5], u"12"_s);
    }

    void searchLoadsAndExports()
    {
        VoyageFixture fx;
        for (int day = 1; day <= 3; ++day)
            fx.store->addVoyagePlan(fx.plan(u"Plan %1"_s.arg(day), day == 3 ? fx.other.id : fx.vessel.id, day));
        VoyagePlannerView planner(*fx.store);
        planner.show();
        planner.presentSearch();
        auto *search = qobject_cast<VoyagePlanSearchView *>(planner.shownSheet());
        QVERIFY(search);
        QCOMPARE(search->summaryText(), u"3 of 3 plans  ·  0 selected"_s);
        QCOMPARE(search->results().planAt(0).planName, u"Plan 3"_s);
        QVERIFY(!search->loadButton()->isEnabled());
        QVERIFY(!search->tableButton()->isEnabled());

        // Ticks survive a filter that hides them; the actions take only the ticked plans shown.
        search->results().tickAllShown();
        VoyagePlanQuery q;
        q.vessel = fx.other.id;
        search->setQuery(q);
        QCOMPARE(search->summaryText(), u"1 of 3 plans  ·  3 selected"_s);
        QStringList written;
        QTemporaryDir dir;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            written << name;
            done(dir.filePath(u"out.pdf"_s));
        });
        search->exportTable();
        ExportFile::setPresenter({});
        QTRY_VERIFY(QFileInfo::exists(dir.filePath(u"out.pdf"_s)));
        QCOMPARE(written.size(), 1);
        QVERIFY(written[0].startsWith(u"Voyage Plans Search "_s));

        // The full plans, merged: the pages of each plan one after another.
        search->results().tickAllShown();
        search->setQuery(VoyagePlanQuery {});
        QStringList skipped;
        QList<std::pair<VoyagePlan, QString>> items;
        for (const VoyagePlan &p : search->results().tickedShown())
            items.append({p, search->vesselName(p.vesselID)});
        int pages = 0;
        for (const auto &item : items)
            pages += VoyagePlanPDF::pageCount(item.first);
        const QByteArray merged = VoyagePlanSearchExport::mergedPlans(items, QDateTime::currentDateTime(), &skipped);
        QCOMPARE(PdfAppend(merged).pageCount(), pages);
        QVERIFY(skipped.isEmpty());
        written.clear();
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            written << name;
            done(dir.filePath(u"full.pdf"_s));
        });
        search->exportFullPlans();
        ExportFile::setPresenter({});
        QTRY_VERIFY(QFileInfo(dir.filePath(u"full.pdf"_s)).size() > 0);
        QVERIFY(written.value(0).startsWith(u"Voyage Plans "_s));

        search->results().clearTicks();
        search->results().setTicked(search->results().planAt(0).id, true);
        QVERIFY(search->loadButton()->isEnabled());
        search->loadSelectedPlan();
        QCOMPARE(planner.plan().planName, u"Plan 3"_s);
        QCOMPARE(planner.plan().vesselID, fx.other.id);
    }
};

QTEST_MAIN(TestVoyageSearch)
#include "tst_voyage_search.moc"
