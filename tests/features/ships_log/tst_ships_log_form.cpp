#include "app/ui/PillButton.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogForm.h"
#include "features/ships_log/ShipsLogValues.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

Vessel vesselWithMeter(double hours)
{
    Vessel vessel;
    vessel.name = u"Aurora"_s;
    vessel.engineHours = hours;
    return vessel;
}

CrewMember member(const QUuid &vessel, const QString &first, const QString &last, CrewRole role)
{
    return CrewMember(vessel, first, last, role);
}

QStringList names(const QList<CrewMember> &members)
{
    QStringList out;
    for (const CrewMember &m : members)
        out << m.fullName();
    return out;
}

} // namespace

class TestShipsLogForm : public QObject {
    Q_OBJECT
private slots:
    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << u"4.5"_s << true << 4.5;
        QTest::newRow("negative") << u"-1"_s << true << -1.0;
        QTest::newRow("exponent") << u"1e3"_s << true << 1000.0;
        QTest::newRow("trailing point") << u"12."_s << true << 12.0;
        QTest::newRow("comma") << u"1,5"_s << false << 0.0;
        QTest::newRow("unit") << u"12 gal"_s << false << 0.0;
        QTest::newRow("leading blank") << u" 4.5"_s << false << 0.0;
        QTest::newRow("trailing blank") << u"4.5 "_s << false << 0.0;
        QTest::newRow("one space") << u" "_s << false << 0.0;
        QTest::newRow("overflow") << u"1e999"_s << false << 0.0;
        QTest::newRow("inf") << u"inf"_s << false << 0.0;
        QTest::newRow("nan") << u"nan"_s << false << 0.0;
        QTest::newRow("hex") << u"0x10"_s << false << 0.0;
        QTest::newRow("letters") << u"abc"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> read = ShipsLogValues::decimal(text);
        QCOMPARE(read.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*read, value);
    }

    // The crew count with an empty roster reads the Crew text; a roster counts its kept rows.
    void crewCount_data()
    {
        QTest::addColumn<QString>("crew");
        QTest::addColumn<QStringList>("rosterNames");
        QTest::addColumn<int>("count");
        QTest::newRow("letters") << u"abc"_s << QStringList() << 1;
        QTest::newRow("lone plus") << u"+"_s << QStringList() << 1;
        QTest::newRow("empty") << QString() << QStringList() << 1;
        QTest::newRow("zero") << u"0"_s << QStringList() << 0;
        QTest::newRow("negative") << u"-3"_s << QStringList() << -3;
        QTest::newRow("signed") << u"+4"_s << QStringList() << 4;
        QTest::newRow("decimal") << u"2.5"_s << QStringList() << 1;
        QTest::newRow("too large") << u"99999999999999999999"_s << QStringList() << 1;
        QTest::newRow("roster with a blank row") << u"7"_s << QStringList {u"Ann"_s, u" \t"_s, u"Bo"_s} << 2;
    }
    void crewCount()
    {
        QFETCH(QString, crew);
        QFETCH(QStringList, rosterNames);
        QFETCH(int, count);
        ShipsLogForm form = ShipsLogForm::forNew(vesselWithMeter(10), QDateTime::currentDateTimeUtc());
        form.crew = crew;
        for (const QString &name : rosterNames)
            form.crewRoster.append(CrewDutyEntry {.name = name});
        QCOMPARE(form.crewCount(), count);
    }

    void newEntryMapping()
    {
        const Vessel vessel = vesselWithMeter(1234.56);
        ShipsLogForm form = ShipsLogForm::forNew(vessel, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(form.engineHours, u"1234.6"_s);
        QVERIFY(!form.canSave());
        form.hoursUnderway = u" "_s; // a space counts as filled, and is no number
        QVERIFY(form.canSave());
        form.distance = u"1,5"_s;
        form.fuelGallons = u"-12"_s; // a negative quantity is allowed
        form.windSpeed = u"0x10"_s;
        form.departure = u"Fort \"Lauderdale\", =SUM(A1)"_s;
        form.arrival = u"<b>Bimini</b>"_s;
        form.crewRoster = {CrewDutyEntry {.name = u"Ann"_s}, CrewDutyEntry {.name = u"  "_s}};
        form.guests = {GuestManifestEntry {.name = u"  "_s, .note = u"VIP"_s},
            GuestManifestEntry {.name = u" Lee "_s, .note = u"owner"_s}};
        const std::optional<ShipsLogEntry> entry = form.newEntry();
        QVERIFY(entry);
        QCOMPARE(entry->vesselID, vessel.id);
        QCOMPARE(entry->engineHours, 1234.56); // the meter as read, unrounded
        QVERIFY(!entry->hoursUnderway);
        QVERIFY(!entry->distanceNM);
        QCOMPARE(entry->fuelUsedGallons, std::optional(-12.0));
        QVERIFY(!entry->fuelUsedLitres);
        QVERIFY(!entry->windSpeedKnots);
        QCOMPARE(entry->departurePort, form.departure);
        QCOMPARE(entry->arrivalPort, form.arrival);
        QCOMPARE(entry->crewCount, 1);
        QCOMPARE(entry->crewRoster.size(), 1);
        QCOMPARE(entry->guests.size(), 1);
        QCOMPARE(entry->guests[0].name, u" Lee "_s); // kept rows are stored as typed
        QVERIFY(entry->tripLog.isEmpty());

        // Without a vessel when the form opened nothing can be saved.
        ShipsLogForm orphan = ShipsLogForm::forNew(std::nullopt, QDateTime::currentDateTimeUtc());
        orphan.hoursUnderway = u"3"_s;
        QCOMPARE(orphan.engineHours, u"0.0"_s);
        QVERIFY(!orphan.newEntry());
    }

    // An edit writes only what changed, onto the passage as stored at save time; numbers whose
    // text was not touched keep their stored value, unrounded.
    void editMapping()
    {
        ShipsLogEntry was;
        was.vesselID = QUuid::createUuid();
        was.engineHours = 1500.25;
        was.hoursUnderway = 4.56;
        was.distanceNM = 42.04;
        was.fuelUsedLitres = 100.04;
        was.windSpeedKnots = 12.4;
        was.waveHeightFeet = 2.25;
        was.crewCount = 5;
        was.notes = u"calm crossing"_s;
        was.guests = {GuestManifestEntry {.name = u"Lee"_s}};

        ShipsLogForm form = ShipsLogForm::forEdit(was);
        QCOMPARE(form.windSpeed, u"12"_s);
        QCOMPARE(form.fuelGallons, QString());
        QCOMPARE(form.fuelLitres, u"100.0"_s);
        QCOMPARE(form.crew, u"5"_s);
        form.distance = u"50"_s;

        // Meanwhile a journal note and another device's notes change reached the store.
        ShipsLogEntry stored = was;
        stored.tripLog = {TripLogEntry {}};
        stored.skipper = u"Other device"_s;
        const std::optional<ShipsLogEntry> saved = form.editedEntry(stored);
        QVERIFY(saved);
        QCOMPARE(saved->distanceNM, std::optional(50.0));
        QCOMPARE(saved->engineHours, 1500.25);
        QCOMPARE(saved->hoursUnderway, std::optional(4.56));
        QCOMPARE(saved->fuelUsedLitres, std::optional(100.04));
        QVERIFY(!saved->fuelUsedGallons);
        QCOMPARE(saved->windSpeedKnots, std::optional(12.4));
        QCOMPARE(saved->waveHeightFeet, std::optional(2.25));
        QCOMPARE(saved->crewCount, 5);
        QCOMPARE(saved->vesselID, was.vesselID);
        QCOMPARE(saved->tripLog.size(), 1);
        QCOMPARE(saved->skipper, u"Other device"_s);
        QCOMPARE(saved->guests, was.guests);

        // A typed change is read as typed; a cleared field clears.
        form.windSpeed = u"13"_s;
        form.waveHeight.clear();
        const std::optional<ShipsLogEntry> again = form.editedEntry(stored);
        QCOMPARE(again->windSpeedKnots, std::optional(13.0));
        QVERIFY(!again->waveHeightFeet);
    }

    void captainOrderAndCandidates()
    {
        const QUuid mine = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        const QList<CrewMember> library {member(mine, u"Zed"_s, u"Deck"_s, CrewRole::deckhand),
            member(mine, u"Amy"_s, u"Cook"_s, CrewRole::chef), member(other, u"Olga"_s, u"Else"_s, CrewRole::captain),
            member(mine, u"Fay"_s, u"Mate"_s, CrewRole::firstOfficer),
            member(mine, u"Cal"_s, u"Skip"_s, CrewRole::captain), member(mine, u""_s, u" "_s, CrewRole::medic)};
        QCOMPARE(names(captainCandidates(library, mine)),
            (QStringList {u"Cal Skip"_s, u"Fay Mate"_s, u"Amy Cook"_s, u"Unknown"_s, u"Zed Deck"_s}));
        QCOMPARE(crewCandidates(library, std::nullopt).size(), library.size());
        QVERIFY(crewCandidates({library[2]}, mine).isEmpty());
    }

    void rosterPicks_data()
    {
        QTest::addColumn<CrewDutyRole>("before");
        QTest::addColumn<CrewRole>("memberRole");
        QTest::addColumn<CrewDutyRole>("after");
        QTest::newRow("chief engineer on a new row") << CrewDutyRole::deckhand << CrewRole::chiefEngineer
                                                     << CrewDutyRole::engineer;
        QTest::newRow("medic") << CrewDutyRole::deckhand << CrewRole::medic << CrewDutyRole::other;
        QTest::newRow("first officer") << CrewDutyRole::deckhand << CrewRole::firstOfficer << CrewDutyRole::mate;
        QTest::newRow("role set by hand stays") << CrewDutyRole::bosun << CrewRole::captain << CrewDutyRole::bosun;
    }
    void rosterPicks()
    {
        QFETCH(CrewDutyRole, before);
        QFETCH(CrewRole, memberRole);
        QFETCH(CrewDutyRole, after);
        CrewDutyEntry row {.name = u"typed"_s, .role = before, .watch = u"0-4"_s};
        pickCrewMember(row, member(QUuid::createUuid(), u"Ann"_s, QString(), memberRole));
        QCOMPARE(row.name, u"Ann"_s);
        QCOMPARE(row.role, after);
        QCOMPARE(row.watch, u"0-4"_s);
    }

    // The sheet: Save follows Voyage Hours, rows are added, picked and removed, and the store
    // receives the entry.
    void sheetSavesThroughTheStore()
    {
        StoreFixture fx;
        const Vessel vessel = fx.addVessel(u"Aurora"_s, 321.0);
        fx.store->setSelectedVesselID(vessel.id);
        fx.store->setCrewMembers({member(vessel.id, u"Cal"_s, u"Skip"_s, CrewRole::captain)});

        AddShipsLogEntryView sheet(*fx.store, std::nullopt);
        QVERIFY(!sheet.saveButton()->isEnabled());
        sheet.findChild<QLineEdit *>(u"hoursUnderway"_s)->setText(u"4.5"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        QCOMPARE(sheet.captainMenuItems(), (QStringList {u"Type a name…"_s, u"Cal Skip"_s}));
        QCOMPARE(sheet.libraryToolTip(false), u"Type a name above"_s);
        sheet.addCrewRow();
        sheet.addCrewRow();
        sheet.addGuestRow();
        QCOMPARE(sheet.findChildren<QWidget *>(u"crewRow"_s).size(), 2);
        sheet.pickCrew(sheet.crewRoster()[0].id, fx.store->crewMembers()[0]);
        QCOMPARE(sheet.crewRoster()[0].role, CrewDutyRole::captain);
        sheet.removeCrewRow(sheet.crewRoster()[1].id);
        sheet.findChild<QLineEdit *>(u"guestName"_s)->setText(u"Lee"_s);
        sheet.save();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(fx.store->shipsLog().size(), 1);
        const ShipsLogEntry &entry = fx.store->shipsLog()[0];
        QCOMPARE(entry.hoursUnderway, std::optional(4.5));
        QCOMPARE(entry.engineHours, 321.0);
        QCOMPARE(entry.crewCount, 1);
        QCOMPARE(entry.crewRoster[0].name, u"Cal Skip"_s);
        QCOMPARE(entry.guests[0].name, u"Lee"_s);
    }
};

QTEST_MAIN(TestShipsLogForm)
#include "tst_ships_log_form.moc"
