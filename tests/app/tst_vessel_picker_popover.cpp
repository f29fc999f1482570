/*
 * Checks the static helpers and the selection path of the vessel picker. Ordering and detail text
 * are tested through static functions that need no popover or store, with the detail cases fed
 * from a data table. The selection test builds a popover on a fixture's store and watches two
 * counters that its callbacks raise.
 */
#include "app/widgets/VesselPickerPopover.h"
#include "store/support/StoreFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

Vessel vessel(const QString &name, int sortOrder)
{
    Vessel v;
    v.name = name;
    v.sortOrder = sortOrder;
    return v;
}

} // namespace

class TestVesselPickerPopover : public QObject {
    Q_OBJECT
private slots:
    void orderIsStableBySortOrder()
    {
        // A and B tie on 1 and are expected in the order given, while Z, with 0, moves from last
        // to first.
        const QList<Vessel> list {vessel(u"C"_s, 2), vessel(u"A"_s, 1), vessel(u"B"_s, 1), vessel(u"Z"_s, 0)};
        QStringList names;
        for (const Vessel &v : VesselPickerPopover::sortedVessels(list))
            names.append(v.name);
        QCOMPARE(names, (QStringList {u"Z"_s, u"A"_s, u"B"_s, u"C"_s}));
    }

    void detailLine_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("neither") << QString() << QString() << QStringList {};
        QTest::newRow("type only") << u"Motor Yacht"_s << QString() << QStringList {u"Motor Yacht"_s};
        QTest::newRow("number only") << QString() << u"IMO 123"_s << QStringList {u"IMO 123"_s};
        // The middle dot is a list element of its own, expected just when both values are present.
        QTest::newRow("both") << u"Motor Yacht"_s << u"IMO 123"_s
                              << QStringList {u"Motor Yacht"_s, u"\u00B7"_s, u"IMO 123"_s};
        QTest::newRow("blank type is shown") << u" "_s << QString() << QStringList {u" "_s};
    }
    void detailLine()
    {
        QFETCH(QString, type);
        QFETCH(QString, registration);
        QFETCH(QStringList, parts);
        QCOMPARE(VesselPickerPopover::detailParts(type, registration), parts);
    }

    void pickingSelectsAndReportsEvenWhenAlreadySelected()
    {
        StoreFixture f;
        const Vessel a = vessel(u"Aurora"_s, 0);
        f.store->setVessels({a});
        // Declared before the popover because its callbacks hold references to them.
        int picks = 0, adds = 0;
        VesselPickerPopover popover(
            *f.store, [&picks] { ++picks; }, [&adds] { ++adds; });
        popover.selectVessel(a.id);
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>(a.id));
        // The selection is already a.id here, yet the pick callback must run again, taking picks
        // from 1 to 2.
        popover.selectVessel(a.id);
        QCOMPARE(picks, 2);
        QCOMPARE(adds, 0);
    }
};

QTEST_MAIN(TestVesselPickerPopover)
#include "tst_vessel_picker_popover.moc"
