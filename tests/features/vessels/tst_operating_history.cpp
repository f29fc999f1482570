#include "app/ui/Card.h"
#include "app/ui/EmptyState.h"
#include "app/ui/PillButton.h"
#include "features/vessels/HistoryEventEditSheet.h"
#include "features/vessels/OperatingHistorySection.h"
#include "model/Clock.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
VesselHistoryEvent eventOn(const QString &title, QDateTime date)
{
    VesselHistoryEvent event;
    event.title = title;
    event.date = std::move(date);
    return event;
}

QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Clock::timeZone());
}

QStringList titles(const QList<VesselHistoryEvent> &events)
{
    QStringList out;
    for (const VesselHistoryEvent &event : events)
        out << event.title;
    return out;
}
} // namespace

class TestOperatingHistory : public QObject {
    Q_OBJECT
private slots:
    void newestFirstTiesInStoredOrder()
    {
        const QList<VesselHistoryEvent> stored = {eventOn(u"2021"_s, at(2021, 3, 1)),
            eventOn(u"2023"_s, at(2023, 3, 1)), eventOn(u"2022"_s, at(2022, 3, 1)),
            eventOn(u"same A"_s, at(2020, 1, 1)), eventOn(u"same B"_s, at(2020, 1, 1)),
            eventOn(u"morning"_s, at(2019, 1, 1, 9)), eventOn(u"evening"_s, at(2019, 1, 1, 18))};
        QCOMPARE(titles(OperatingHistorySection::displayOrder(stored)),
            QStringList({u"2023"_s, u"2022"_s, u"2021"_s, u"same A"_s, u"same B"_s, u"evening"_s, u"morning"_s}));
    }

    // An event's cost reads as every screen shows money, in the event's own currency.
    void costText()
    {
        VesselHistoryEvent event;
        QCOMPARE(OperatingHistorySection::costText(event), QString());
        QLocale::setDefault(QLocale(u"en_US"_s));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        event.cost = 1234.56;
        event.currency = u"EUR"_s;
        QCOMPARE(OperatingHistorySection::costText(event), u"€1,234.56"_s);
        event.cost = 12500;
        event.currency = u"USD"_s;
        QCOMPARE(OperatingHistorySection::costText(event), u"$12,500.00"_s);
        event.currency = u"NOK"_s;
        QCOMPARE(OperatingHistorySection::costText(event), u"NOK\u00a012,500.00"_s);
        QLocale::setDefault(QLocale(u"de_DE"_s));
        QCOMPARE(OperatingHistorySection::costText(event), u"12.500,00\u00a0NOK"_s);
    }

    void addEditDeleteOnTheWorkingCopy()
    {
        VesselProfile profile(QUuid::createUuid());
        OperatingHistorySection section(profile);
        QSignalSpy edited(&section, &OperatingHistorySection::edited);
        QVERIFY(section.emptyState()->isVisibleTo(&section));
        QVERIFY(!section.timeline()->isVisibleTo(&section));

        // Add through the sheet.
        section.startAdd();
        QVERIFY(section.openSheet());
        QVERIFY(section.openSheet()->isAdding());
        section.openSheet()->titleField()->setText(u"Launch"_s);
        section.openSheet()->save();
        QCOMPARE(profile.operatingHistory.size(), 1);
        QCOMPARE(edited.size(), 1);
        QVERIFY(!section.emptyState()->isVisibleTo(&section));
        QVERIFY(section.timeline()->isVisibleTo(&section));
        QCOMPARE(section.rows().size(), 1);

        const VesselHistoryEvent old = eventOn(u"Refit"_s, at(2010, 1, 1));
        section.saveEvent(old);
        QCOMPARE(section.rows().size(), 2);
        QCOMPARE(profile.operatingHistory.last().id, old.id);

        // An edit keeps its id and its place in the stored list, whatever its new date.
        section.startEdit(old.id);
        QVERIFY(section.openSheet());
        QVERIFY(!section.openSheet()->isAdding());
        section.openSheet()->titleField()->setText(u"Full refit"_s);
        section.openSheet()->save();
        QCOMPARE(profile.operatingHistory.size(), 2);
        QCOMPARE(profile.operatingHistory.at(1).id, old.id);
        QCOMPARE(profile.operatingHistory.at(1).title, u"Full refit"_s);
        QCOMPARE(edited.size(), 3);

        section.deleteEvent(old.id);
        QCOMPARE(profile.operatingHistory.size(), 1);
        QCOMPARE(section.rows().size(), 1);
        QCOMPARE(edited.size(), 4);
    }

    void readOnlyOffersNoChanges()
    {
        VesselProfile profile(QUuid::createUuid());
        profile.operatingHistory = {eventOn(u"Survey"_s, at(2022, 1, 1))};
        OperatingHistorySection section(profile);
        section.setEditable(false);
        QVERIFY(section.addButton()->isHidden());
        section.startAdd();
        QVERIFY(!section.openSheet());
        section.deleteEvent(profile.operatingHistory.first().id);
        QCOMPARE(profile.operatingHistory.size(), 1);
    }
};

QTEST_MAIN(TestOperatingHistory)
#include "tst_operating_history.moc"
