/*
 * Qt Test cases for the wording, linking, sorting and PDF pages of service records. The text cases
 * call the formatters on hand-built records, while the view cases start from a fixture whose store
 * holds one vessel, one pump and one record not yet linked to the pump. Linking runs from the
 * detail view's menu into the store, and the equipment history is then read back through its proxy
 * model. Expected texts rest on a US English default locale and a fixed clock, so both must be in
 * place before a text is built.
 */
#include "features/service_history/EquipmentServiceHistoryView.h"
#include "features/service_history/HistoryTableModel.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/service_history/ServiceLogTexts.h"

#include "app/support/DateColumn.h"
#include "app/ui/PillButton.h"
#include "model/AccountMember.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A constant instant, 15:05 UTC on 4 March 2025. The expected PDF name contains 2025-03-04, which
// would drift with the machine's clock or time zone otherwise.
QDateTime fixedNow()
{
    return QDateTime(QDate(2025, 3, 4), QTime(15, 5), QTimeZone(QByteArrayLiteral("UTC")));
}

// The name is the same for each part because the tests look only at quantity and cost. A cost of
// nullopt means no price is known, which is shown differently from a price of zero.
PartUsage part(double quantity, std::optional<double> cost)
{
    PartUsage p;
    p.name = u"Filter"_s;
    p.quantity = quantity;
    p.cost = cost;
    return p;
}

// The clock override is a member, so it is set before the constructor body fills the store and
// lasts as long as the fixture does.
struct DetailFixture : StoreFixture {
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;
    EquipmentItem pump;
    ServiceLog log;

    DetailFixture()
    {
        vessel = addVessel(u"Aurora"_s);
        store->setSelectedVesselID(vessel.id);
        pump.vesselID = vessel.id;
        pump.component = u"Pump"_s;
        store->addEquipment(pump);
        // No equipment ID is set here. The record therefore starts unlinked, and the history of
        // the pump starts empty; several tests count on both.
        log.vesselID = vessel.id;
        log.taskTitle = u"Oil/filter change"_s;
        log.completedDate = fixedNow();
        store->addServiceLog(log);
    }

    // Signs in and replaces the account's members with a single one. Its userId is built from the
    // same string as the sign-in, which is what ties the role, ownership and tasks override to the
    // current user.
    void becomeMember(TeamRole role, bool owner, ModuleAccess access)
    {
        const QString userID = u"6f1c0a9e-0000-4000-8000-000000000001"_s;
        signIn(userID);
        AccountMember member;
        member.role = role;
        member.isOwner = owner;
        member.moduleOverrides.insert(AppTabPermissionKey::tasks, access);
        member.userId = QUuid::fromString(userID);
        store->setAccountMembers({member});
    }
};
} // namespace

class TestServiceLogDetail : public QObject {
    Q_OBJECT
private slots:
    // The default locale holds for the whole run; texts such as "$120.00" need its currency sign
    // and decimal point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void costTexts_data()
    {
        // A breakdown is expected only when labour and parts both add something: 100 + 2 × 25
        // gives $150.00 with its two shares. Labour of 0 beside parts of 50 gives a total alone.
        // With no price anywhere the total is a dash, not $0.00.
        QTest::addColumn<std::optional<double>>("labour");
        QTest::addColumn<QList<PartUsage>>("parts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("breakdown");
        QTest::newRow("labour only") << std::optional<double>(120) << QList<PartUsage>() << u"$120.00"_s << QString();
        QTest::newRow("parts only") << std::optional<double>(0) << QList<PartUsage> {part(2, 25)} << u"$50.00"_s
                                    << QString();
        QTest::newRow("both") << std::optional<double>(100) << QList<PartUsage> {part(2, 25)} << u"$150.00"_s
                              << u"Labor $100.00 + Parts $50.00"_s;
        QTest::newRow("nothing priced") << std::optional<double>() << QList<PartUsage> {part(1, std::nullopt)} << u"—"_s
                                        << QString();
    }

    void costTexts()
    {
        QFETCH(std::optional<double>, labour);
        QFETCH(QList<PartUsage>, parts);
        QFETCH(QString, total);
        QFETCH(QString, breakdown);
        ServiceLog log;
        log.cost = labour;
        log.partsUsed = parts;
        QCOMPARE(ServiceLogTexts::totalCostText(log), total);
        // A missing breakdown and an empty one compare equal here, because value_or turns nullopt
        // into an empty string.
        QCOMPARE(ServiceLogTexts::costBreakdownText(log).value_or(QString()), breakdown);
    }

    void quantitiesAndLines()
    {
        // Whole quantities show no decimals and others show two, so 2.5 gains a zero and 0.333 is
        // cut to 0.33.
        QCOMPARE(ServiceLogTexts::quantityText(2), u"× 2"_s);
        QCOMPARE(ServiceLogTexts::quantityText(2.5), u"× 2.50"_s);
        QCOMPARE(ServiceLogTexts::quantityText(0.333), u"× 0.33"_s);
        QCOMPARE(ServiceLogTexts::lineCostText(part(2, 12.5)), u"$25.00"_s);
        QCOMPARE(ServiceLogTexts::lineCostText(part(2, std::nullopt)), u"—"_s);
        ServiceLog log;
        log.taskTitle = u"Oil/filter change"_s;
        log.completedDate = fixedNow();
        // There is no fixture in this test, so it fixes the clock and zone itself before asking
        // for a name with a date. The slash of the title must come out as a hyphen, since it would
        // otherwise split the file name into a path.
        const Clock::Override clock(fixedNow(), QTimeZone(QByteArrayLiteral("UTC")));
        QCOMPARE(ServiceLogTexts::proposedPDFName(u"Aurora"_s, log), u"Aurora - Oil-filter change - 2025-03-04.pdf"_s);
    }

    // Linking needs the right to edit tasks.
    void linkRights_data()
    {
        QTest::addColumn<int>("membership"); // 0 no member record, 1 a member
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<ModuleAccess>("access");
        QTest::addColumn<bool>("offered");
        // With membership 0 nobody signs in, and role, owner and access go unused. The owner row
        // is paired with viewOnly to show that ownership outweighs the role, and the last row
        // shows that a readOnly override takes away what the editor role gives.
        QTest::newRow("no member") << 0 << TeamRole::viewOnly << false << ModuleAccess::inherit << true;
        QTest::newRow("owner") << 1 << TeamRole::viewOnly << true << ModuleAccess::inherit << true;
        QTest::newRow("admin") << 1 << TeamRole::admin << false << ModuleAccess::inherit << true;
        QTest::newRow("editor") << 1 << TeamRole::editor << false << ModuleAccess::inherit << true;
        QTest::newRow("view only") << 1 << TeamRole::viewOnly << false << ModuleAccess::inherit << false;
        QTest::newRow("editor, read only") << 1 << TeamRole::editor << false << ModuleAccess::readOnly << false;
    }

    void linkRights()
    {
        QFETCH(int, membership);
        QFETCH(TeamRole, role);
        QFETCH(bool, owner);
        QFETCH(ModuleAccess, access);
        QFETCH(bool, offered);
        DetailFixture f;
        if (membership == 1)
            f.becomeMember(role, owner, access);
        ServiceLogDetailView view(*f.store, f.log, {});
        // Without the right, the button does not exist at all, rather than being present and
        // disabled.
        QCOMPARE(view.linkButton() != nullptr, offered);
    }

    void linkSavesAndCloses()
    {
        DetailFixture f;
        bool closed = false;
        // The callback writes to a local by reference, so that local is declared first and
        // outlives the view.
        ServiceLogDetailView view(*f.store, f.log, [&] { closed = true; });
        QVERIFY(view.linkMenu());
        QStringList entries;
        for (QAction *action : view.linkMenu()->actions())
            entries << action->text();
        // The entry with empty text also takes a place in the action list, which puts the pump at
        // index 2 for the trigger below.
        QCOMPARE(entries, (QStringList {u"Not linked"_s, QString(), u"Pump"_s}));
        view.linkMenu()->actions().at(2)->trigger();
        QVERIFY(closed);
        QCOMPARE(f.store->collection<ServiceLog>().find(f.log.id)->equipmentID, std::optional<QUuid>(f.pump.id));

        // The equipment item's own history now lists the record, with its figures.
        EquipmentServiceHistoryView history(*f.store, f.pump, {});
        QCOMPARE(history.proxy().rowCount(), 1);
        QCOMPARE(history.figures().first(), u"1"_s);

        // Read again from the store, because f.log is still the copy made before the link was
        // saved.
        ServiceLog linked = *f.store->collection<ServiceLog>().find(f.log.id);
        ServiceLogDetailView again(*f.store, linked, {});
        again.unlinkEquipment();
        QCOMPARE(f.store->collection<ServiceLog>().find(f.log.id)->equipmentID, std::nullopt);
        // The history view was opened before the unlinking and is not rebuilt. The comparison does
        // not wait, so the view has to follow the store within the call.
        QCOMPARE(history.proxy().rowCount(), 0);
    }

    // An equipment item's history sorts texts as people read them (case ignored, numbers by value)
    // and keeps records that sort equal in the collection's order, either way round.
    void equipmentHistoryOrder()
    {
        // The fixture's own record has no equipment, so only the four added below appear in the
        // pump's history.
        DetailFixture f;
        const auto add = [&](const QString &title, const QString &by, int daysAgo) {
            ServiceLog log;
            log.vesselID = f.vessel.id;
            log.equipmentID = f.pump.id;
            log.taskTitle = title;
            log.completedBy = by;
            log.completedDate = fixedNow().addDays(-daysAgo);
            f.store->addServiceLog(log);
        };
        // Added in an order that matches neither title nor date (5, 1, 3 and 2 days ago), so a
        // sort that falls back on either would show up in the ties.
        add(u"Zeta seal"_s, u"Sam"_s, 5);
        add(u"alpha impeller"_s, u"sam"_s, 1);
        add(u"Impeller 10"_s, u"Sam"_s, 3);
        add(u"Impeller 9"_s, u"Ann"_s, 2);
        EquipmentServiceHistoryView history(*f.store, f.pump, {});
        const auto column = [&](int col) {
            QStringList shown;
            for (int row = 0; row < history.proxy().rowCount(); ++row)
                shown << history.proxy().index(row, col).data().toString();
            return shown;
        };
        // Comparing character by character would put "Impeller 10" before "Impeller 9", and "Zeta"
        // before "alpha".
        history.proxy().sort(ServiceLogTable::task, Qt::AscendingOrder);
        QCOMPARE(column(ServiceLogTable::task),
            (QStringList {u"alpha impeller"_s, u"Impeller 9"_s, u"Impeller 10"_s, u"Zeta seal"_s}));
        // "Sam" and "sam" are equal: the collection's order, ascending and descending alike.
        history.proxy().sort(ServiceLogTable::completedBy, Qt::AscendingOrder);
        QCOMPARE(column(ServiceLogTable::task),
            (QStringList {u"Impeller 9"_s, u"Zeta seal"_s, u"alpha impeller"_s, u"Impeller 10"_s}));
        // Only the groups change places: Ann moves last, while the three Sam records stay in the
        // order they were added. Reversing the ascending list would turn those three round as
        // well.
        history.proxy().sort(ServiceLogTable::completedBy, Qt::DescendingOrder);
        QCOMPARE(column(ServiceLogTable::task),
            (QStringList {u"Zeta seal"_s, u"alpha impeller"_s, u"Impeller 10"_s, u"Impeller 9"_s}));
    }

    // Short records fit one page; long notes run on to more pages, nothing cut off.
    void equipmentHistoryDateColumnFitsTheLocale_data() { DateColumnCase::addRows(); }
    void equipmentHistoryDateColumnFitsTheLocale()
    {
        const DateColumnCase row;
        DetailFixture f;
        // The history has no rows here, so the column's width cannot come from dates already
        // shown.
        EquipmentServiceHistoryView history(*f.store, f.pump, {});
        row.verifyFits(*history.table(), ServiceLogTable::date, 12);
    }

    void pages()
    {
        ServiceLogPage::Content content;
        content.log.taskTitle = u"<b>Raw water pump</b>"_s;
        content.vesselName = u"Aurora"_s;
        content.costText = u"—"_s;
        int pages = 0;
        QVERIFY(ServiceLogPage::render(content, &pages).startsWith("%PDF"));
        QCOMPARE(pages, 1);
        QStringList paragraphs;
        for (int i = 0; i < 200; ++i)
            paragraphs << u"Paragraph %1: checked the impeller, replaced the gasket and ran the engine."_s.arg(i);
        content.log.technicianNotes = paragraphs.join(u'\n');
        ServiceLogPage::render(content, &pages);
        // A lower bound rather than an exact count, as the number of pages depends on the fonts of
        // the machine.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // Line breaks in the notes are kept: sixty one-word lines run past the first page.
        content.log.technicianNotes = QStringList(60, u"ok"_s).join(u'\n');
        // Folded into one paragraph, the sixty words would be about 180 characters and stay on
        // page one, so a second page proves the breaks survive.
        ServiceLogPage::render(content, &pages);
        QVERIFY(pages >= 2);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestServiceLogDetail)
#include "tst_service_log_detail.moc"
