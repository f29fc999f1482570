/*
 * Exercises EquipmentRegisterModel directly on a store collection, without a view. A model shows
 * nothing of interest until setVessel() picks the vessel; search, system and critical filters then
 * narrow its items, and toggleSort() orders what is left. Tests compare the component names in row
 * order. Two of them attach a QAbstractItemModelTester before the first change, so that the
 * model's row signals are checked along with its contents.
 */
#include "EquipmentFixture.h"
#include "features/equipment_documents/EquipmentRegisterModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Column = EquipmentRegisterModel::SortColumn;

// The register's rows: the vessel's items through the filters, in a stable plain-text sort.
class TestEquipmentRegisterModel : public QObject {
    Q_OBJECT

    static QStringList components(const EquipmentRegisterModel &model)
    {
        // Keeps the model's row order, so comparing the result checks sorting as well as
        // filtering.
        QStringList names;
        for (const EquipmentItem &item : model.shownItems())
            names.append(item.component);
        return names;
    }

private slots:
    void opensSortedBySystemKeepingStoredOrderOfEqualKeys()
    {
        EquipmentFixture f;
        f.add(f.item(u"Radar"_s, EquipmentSystem::navigation));
        f.add(f.item(u"Stove"_s, EquipmentSystem::galley));
        f.add(f.item(u"Plotter"_s, EquipmentSystem::navigation));
        f.add(f.item(u"Fridge"_s, EquipmentSystem::galley));
        // Belongs to a vessel that is not selected, so it must be missing from the rows and from
        // the count of 4.
        EquipmentItem elsewhere = f.item(u"Other vessel"_s);
        elsewhere.vesselID = QUuid::createUuid();
        f.add(elsewhere);
        EquipmentRegisterModel model(f.store->collection<EquipmentItem>());
        // Attached before setVessel() so that it also watches the rows arrive; a breach of the
        // item model rules fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setVessel(f.vessel.id);
        QCOMPARE(model.sortColumn(), Column::system);
        QVERIFY(model.sortAscending());
        // Galley comes before Navigation. Within Galley, Stove stays ahead of Fridge because it
        // was stored first, although F sorts before S.
        QCOMPARE(components(model), (QStringList {u"Stove"_s, u"Fridge"_s, u"Radar"_s, u"Plotter"_s}));
        QCOMPARE(model.vesselCount(), 4);

        // Descending turns the keys round, equal keys still in stored order.
        model.toggleSort(Column::system);
        // This is not the ascending list read backwards, which would give Plotter, Radar, Fridge,
        // Stove.
        QCOMPARE(components(model), (QStringList {u"Radar"_s, u"Plotter"_s, u"Stove"_s, u"Fridge"_s}));
    }

    void toggleSort()
    {
        EquipmentFixture f;
        EquipmentRegisterModel model(f.store->collection<EquipmentItem>());
        // A column that is not the current one starts ascending, and the same column again flips
        // the direction. Moving to another column drops the earlier descending state.
        model.toggleSort(Column::make);
        QCOMPARE(model.sortColumn(), Column::make);
        QVERIFY(model.sortAscending());
        model.toggleSort(Column::make);
        QVERIFY(!model.sortAscending());
        model.toggleSort(Column::model);
        QCOMPARE(model.sortColumn(), Column::model);
        QVERIFY(model.sortAscending());
    }

    void plainTextOrder()
    {
        EquipmentFixture f;
        // Two names start with É, one as the single character U+00C9 and one as E followed by the
        // combining accent U+0301.
        for (const QString &name : {u"alpha"_s, u"Zeta"_s, QString(), u"\u00c9clair"_s, u"E\u0301cho"_s, u"beta"_s})
            f.add(f.item(name));
        EquipmentRegisterModel model(f.store->collection<EquipmentItem>());
        model.setVessel(f.vessel.id);
        model.toggleSort(Column::component);
        // Capitals first, the empty text first; a composed and a decomposed É sort as one letter.
        QCOMPARE(components(model),
            (QStringList {QString(), u"Zeta"_s, u"alpha"_s, u"beta"_s, u"E\u0301cho"_s, u"\u00c9clair"_s}));
        model.toggleSort(Column::component);
        QCOMPARE(components(model).constLast(), QString());
        QVERIFY(comparePlain(u"E\u0301cho"_s, u"\u00c9clair"_s) < 0);
        // Zero here means that different spellings of the same letter are equal keys, which then
        // keep their stored order.
        QCOMPARE(comparePlain(u"E\u0301"_s, u"\u00c9"_s), 0);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("system"); // -1: all
        QTest::addColumn<bool>("criticalOnly");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QString() << -1 << false
                              << QStringList {u"Main Engine"_s, u"Watermaker"_s, u"Oven"_s, u"Bilge pump"_s};
        // "gal" occurs in no component name; the oven is found through its system, Galley.
        QTest::newRow("system name matches") << u"gal"_s << -1 << false << QStringList {u"Oven"_s};
        QTest::newRow("make, any case") << u"CATER"_s << -1 << false << QStringList {u"Main Engine"_s};
        // Part of a value is enough and case is ignored: "SN-77" finds "sn-7781".
        QTest::newRow("serial") << u"SN-77"_s << -1 << false << QStringList {u"Watermaker"_s};
        QTest::newRow("location is not searched") << u"lazarette"_s << -1 << false << QStringList {};
        QTest::newRow("notes are not searched") << u"weekly"_s << -1 << false << QStringList {};
        // The search text is not trimmed, so a single blank has to occur in a searched field, and
        // Oven drops out.
        QTest::newRow("one blank is a search")
            << u" "_s << -1 << false << QStringList {u"Main Engine"_s, u"Watermaker"_s, u"Bilge pump"_s};
        QTest::newRow("critical only") << QString() << -1 << true << QStringList {u"Main Engine"_s, u"Bilge pump"_s};
        // Both conditions must hold. The watermaker is plumbing but not critical, the engine
        // critical but not plumbing.
        QTest::newRow("critical and a system")
            << QString() << int(EquipmentSystem::plumbing) << true << QStringList {u"Bilge pump"_s};
    }

    void filters()
    {
        QFETCH(QString, search);
        QFETCH(int, system);
        QFETCH(bool, criticalOnly);
        QFETCH(QStringList, shown);
        EquipmentFixture f;
        f.add(f.item(u"Main Engine"_s, EquipmentSystem::propulsion, u"Caterpillar"_s, true));
        EquipmentItem watermaker = f.item(u"Watermaker"_s, EquipmentSystem::plumbing);
        watermaker.serialNumber = u"sn-7781"_s;
        watermaker.location = u"Lazarette"_s;
        watermaker.notes = u"Flush weekly"_s;
        f.add(watermaker);
        f.add(f.item(u"Oven"_s, EquipmentSystem::galley));
        f.add(f.item(u"Bilge pump"_s, EquipmentSystem::plumbing, {}, true));
        EquipmentRegisterModel model(f.store->collection<EquipmentItem>());
        model.setVessel(f.vessel.id);
        model.toggleSort(Column::system); // descending by system, then back: stored order for the check
        model.toggleSort(Column::system);
        model.setSearch(search);
        // The data table uses a plain int for the system, and a negative one becomes nullopt,
        // which lifts the filter.
        model.setSystem(system < 0 ? std::nullopt : std::optional(EquipmentSystem(system)));
        model.setCriticalOnly(criticalOnly);
        QStringList expected = shown;
        QStringList actual = components(model);
        // The rows in the table list names without regard to the model's order, so both sides are
        // sorted and just the membership is compared.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        QCOMPARE(actual, expected);
        // A critical-only filter or a chosen system counts as filtering even with an empty search.
        QCOMPARE(model.isFiltering(), !search.isEmpty() || system >= 0 || criticalOnly);
        // The counts ignore the filters.
        QCOMPARE(model.vesselCount(), 4);
        // The engine and the bilge pump, also in the rows whose filters hide one or both.
        QCOMPARE(model.vesselCriticalCount(), 2);
    }

    void followsTheStoreRowByRow()
    {
        EquipmentFixture f;
        const EquipmentItem radar = f.add(f.item(u"Radar"_s, EquipmentSystem::navigation));
        f.add(f.item(u"Stove"_s, EquipmentSystem::galley));
        EquipmentRegisterModel model(f.store->collection<EquipmentItem>());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setVessel(f.vessel.id);
        // Sorted by system: Galley's stove before Navigation's radar; one edit moves one row.
        QCOMPARE(components(model), (QStringList {u"Stove"_s, u"Radar"_s}));
        // Electrical sorts before Galley, so the radar has to move from the second row to the
        // first when its sort key changes.
        f.store->collection<EquipmentItem>().modify(
            radar.id, [](EquipmentItem &item) { item.system = EquipmentSystem::electrical; });
        QCOMPARE(components(model), (QStringList {u"Radar"_s, u"Stove"_s}));
        // An edit that stops matching the search leaves the list; one that matches comes back.
        model.setSearch(u"so"_s);
        // Neither item has "so" in a searched field, so the list starts empty and the next edit
        // has to insert a row.
        QCOMPARE(model.rowCount(), 0);
        // "Sonar" matches "so" in spite of the capital. The row appears through the store's change
        // alone, as the search is not set again.
        f.store->collection<EquipmentItem>().modify(radar.id, [](EquipmentItem &item) { item.component = u"Sonar"_s; });
        QCOMPARE(components(model), (QStringList {u"Sonar"_s}));
        f.store->collection<EquipmentItem>().modify(radar.id, [](EquipmentItem &item) { item.component = u"Echo"_s; });
        QCOMPARE(model.rowCount(), 0);
        model.setVessel(std::nullopt);
        QCOMPARE(model.rowCount(), 0);
        // The list was already empty because of the search, so it is this count that shows the
        // vessel's items being dropped.
        QCOMPARE(model.vesselCount(), 0);
    }
};

QTEST_MAIN(TestEquipmentRegisterModel)
#include "tst_equipment_register_model.moc"
