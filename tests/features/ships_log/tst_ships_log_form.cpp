/*
 * Tests the form for a passage at two levels: the plain form object that maps fields to an entry,
 * and the sheet that fills it from number fields, roster rows and guest rows. The object is tested
 * without a store, by setting its fields and asking for a new or an edited entry. The sheet is
 * driven by key presses or field texts and checked by what reaches the store. Several cases use a
 * German locale, where comma and point swap roles, and cleanup puts the system locale back.
 */
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogForm.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The vessel is never put in a store; it only gives the form object a meter reading and an ID.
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

// Keeps the order of the list, so one comparison checks both who is offered and in what order.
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
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // What is typed into a number field of the sheet is stored as the user's locale writes it, a
    // point read too; a text that reads as no number saves nothing, and the field says so.
    void typedNumbersAreStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("stored");
        const std::optional<double> none;
        // In German the point of 1.234,5 groups thousands, while the point of 1234.5 is read as a
        // decimal one; both store 1234.5. Negative numbers and exponents are accepted too, 1e1
        // being stored as 10.
        QTest::newRow("hours with a decimal comma") << u"hoursUnderway"_s << u"6,5"_s << std::optional(6.5);
        QTest::newRow("distance with a comma") << u"distance"_s << u"38,7"_s << std::optional(38.7);
        QTest::newRow("fuel grouped") << u"fuelGallons"_s << u"1.234,5"_s << std::optional(1234.5);
        QTest::newRow("fuel with a point") << u"fuelGallons"_s << u"1234.5"_s << std::optional(1234.5);
        QTest::newRow("negative fuel") << u"fuelGallons"_s << u"-12"_s << std::optional(-12.0);
        QTest::newRow("wave with an exponent") << u"waveHeight"_s << u"1e1"_s << std::optional(10.0);
        // Rows that must store nothing: a number followed by a unit is not read as far as it goes,
        // 0x10 is not taken as 16, and 1e999, beyond the range of a double, is not stored as
        // infinity.
        QTest::newRow("distance with a unit") << u"distance"_s << u"12 nm"_s << none;
        QTest::newRow("hours of letters") << u"hoursUnderway"_s << u"abc"_s << none;
        QTest::newRow("wind in hexadecimal") << u"windSpeed"_s << u"0x10"_s << none;
        QTest::newRow("wind overflowing") << u"windSpeed"_s << u"1e999"_s << none;
    }
    void typedNumbersAreStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, stored);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StoreFixture fx;
        fx.store->setSelectedVesselID(fx.addVessel().id);
        AddShipsLogEntryView sheet(*fx.store, std::nullopt);
        auto *edit = sheet.findChild<ui::NumberField *>(field);
        QVERIFY(edit);
        // An entry needs its hours filled in before it can be saved, so they get a plain 1 unless
        // they are the field under test.
        if (field != u"hoursUnderway"_s)
            sheet.findChild<QLineEdit *>(u"hoursUnderway"_s)->setText(u"1"_s);
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->isAcceptable(), stored.has_value());
        // Save is offered even when the text is no number, "abc" in the hours included. The
        // refusal comes in save(), not from a disabled button.
        QVERIFY(sheet.saveButton()->isEnabled());
        sheet.save();
        // After a refusal the store is empty and the typed text is still in the field, ready to be
        // corrected.
        if (!stored) {
            QCOMPARE(fx.store->shipsLog().size(), 0);
            QCOMPARE(edit->text(), text);
            return;
        }
        QCOMPARE(fx.store->shipsLog().size(), 1);
        const ShipsLogEntry &entry = fx.store->shipsLog()[0];
        // Anything not named here falls through to the wave height, so a data row for another
        // field needs its own branch.
        const std::optional<double> saved = field == u"hoursUnderway"_s ? entry.hoursUnderway
            : field == u"distance"_s                                    ? entry.distanceNM
            : field == u"fuelGallons"_s                                 ? entry.fuelUsedGallons
            : field == u"windSpeed"_s                                   ? entry.windSpeedKnots
                                                                        : entry.waveHeightFeet;
        QCOMPARE(saved, stored);
    }

    // The crew count with an empty roster is the Crew number when it is a whole int; a roster
    // counts its kept rows.
    void crewCount_data()
    {
        QTest::addColumn<std::optional<double>>("crew");
        QTest::addColumn<QStringList>("rosterNames");
        QTest::addColumn<int>("count");
        // A count of 1 is the fallback for no number, for 2.5 and for 1e20, which no int can hold.
        // Zero and -3 are whole ints and pass through as they are. In the last row two named
        // people outweigh the typed 7, and the name made of a space and a tab does not count.
        QTest::newRow("no number") << std::optional<double>() << QStringList() << 1;
        QTest::newRow("zero") << std::optional(0.0) << QStringList() << 0;
        QTest::newRow("negative") << std::optional(-3.0) << QStringList() << -3;
        QTest::newRow("fraction") << std::optional(2.5) << QStringList() << 1;
        QTest::newRow("too large") << std::optional(1e20) << QStringList() << 1;
        QTest::newRow("roster with a blank row") << std::optional(7.0) << QStringList {u"Ann"_s, u" \t"_s, u"Bo"_s}
                                                 << 2;
    }
    void crewCount()
    {
        QFETCH(std::optional<double>, crew);
        QFETCH(QStringList, rosterNames);
        QFETCH(int, count);
        ShipsLogForm form = ShipsLogForm::forNew(vesselWithMeter(10), QDateTime::currentDateTimeUtc());
        form.crew = crew;
        for (const QString &name : rosterNames)
            form.crewRoster.append(CrewDutyEntry {.name = name});
        QCOMPARE(form.crewCount(), count);
    }

    // The Crew field takes whole numbers as the locale groups them.
    void crewFieldReadsWholeNumbers()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StoreFixture fx;
        fx.store->setSelectedVesselID(fx.addVessel().id);
        AddShipsLogEntryView sheet(*fx.store, std::nullopt);
        auto *crew = sheet.findChild<ui::NumberField *>(u"crew"_s);
        QCOMPARE(crew->text(), u"1"_s);
        // Selecting first makes the typed text replace the 1 that a new sheet starts with.
        crew->selectAll();
        QTest::keyClicks(crew, u"1.200"_s);
        // The point groups thousands here, so this is twelve hundred and not 1.2.
        QCOMPARE(sheet.form().crewCount(), 1200);
        // A roster counts the crew while it has rows; then what was typed is back.
        sheet.addCrewRow();
        QVERIFY(!crew->isEnabled());
        sheet.removeCrewRow(sheet.crewRoster()[0].id);
        QVERIFY(crew->isEnabled());
        // The text comes back exactly as typed, with its grouping point, not rebuilt from the
        // number 1200.
        QCOMPARE(crew->text(), u"1.200"_s);
        QCOMPARE(sheet.form().crewCount(), 1200);
        crew->selectAll();
        QTest::keyClicks(crew, u"2,5"_s);
        // 2,5 is a valid German number but not a whole one, so the field refuses it and the count
        // falls back to 1.
        QVERIFY(!crew->isAcceptable());
        QCOMPARE(sheet.form().crewCount(), 1);
    }

    void newEntryMapping()
    {
        const Vessel vessel = vesselWithMeter(1234.56);
        ShipsLogForm form = ShipsLogForm::forNew(vessel, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
        QVERIFY(!form.canSave());
        // Saving is gated by this flag and not by the number, so the entry below is built even
        // though its hours stay empty.
        form.hoursFilled = true; // a space counts as filled, and is no number
        QVERIFY(form.canSave());
        form.fuelGallons = -12.0; // a negative quantity is allowed
        // Quotes, a comma, a formula and markup: these must reach the entry character for
        // character, as compared below.
        form.departure = u"Fort \"Lauderdale\", =SUM(A1)"_s;
        form.arrival = u"<b>Bimini</b>"_s;
        form.crewRoster = {CrewDutyEntry {.name = u"Ann"_s}, CrewDutyEntry {.name = u"  "_s}};
        // A guest is kept or dropped by name alone. The first has a note but a blank name and is
        // dropped; the second keeps the spaces around "Lee".
        form.guests = {GuestManifestEntry {.name = u"  "_s, .note = u"VIP"_s},
            GuestManifestEntry {.name = u" Lee "_s, .note = u"owner"_s}};
        const std::optional<ShipsLogEntry> entry = form.newEntry();
        QVERIFY(entry);
        QCOMPARE(entry->vesselID, vessel.id);
        QCOMPARE(entry->engineHours, 1234.56); // the meter as read, unrounded
        QVERIFY(!entry->hoursUnderway);
        QVERIFY(!entry->distanceNM);
        QCOMPARE(entry->fuelUsedGallons, std::optional(-12.0));
        // The fuel is stored in gallons as entered, with no second figure in litres beside it.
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
        // Hours are given in full, so the missing vessel is the only thing left that can stop the
        // entry.
        orphan.hoursUnderway = 3.0;
        orphan.hoursFilled = true;
        QCOMPARE(orphan.vesselEngineHours, 0.0);
        QVERIFY(!orphan.newEntry());
    }

    // An edit writes only what changed, onto the passage as stored at save time.
    void editMapping()
    {
        // The figures have decimals that rounding for display could lose, such as 4.56 hours or
        // 100.04 litres, so a field written back from a rounded text would show up below.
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
        QVERIFY(form.canSave());
        QCOMPARE(form.crew, std::optional(5.0));
        // The only field changed before the first save; the others must come out as they were
        // stored.
        form.distance = 50.0;

        // Meanwhile a journal note and another device's notes change reached the store.
        ShipsLogEntry stored = was;
        stored.tripLog = {TripLogEntry {}};
        stored.skipper = u"Other device"_s;
        // The form was opened on the older copy, yet the result starts from the entry passed in.
        // That is how the journal note and the other device's skipper survive, although the form
        // knew of neither.
        const std::optional<ShipsLogEntry> saved = form.editedEntry(stored);
        QVERIFY(saved);
        QCOMPARE(saved->distanceNM, std::optional(50.0));
        QCOMPARE(saved->engineHours, 1500.25);
        QCOMPARE(saved->hoursUnderway, std::optional(4.56));
        // Fuel stored in litres stays in litres while untouched, and is not converted into gallons
        // by a save.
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
        form.windSpeed = 13.0;
        // An empty value differs from the 2.25 the form opened with, so it counts as a change and
        // clears the wave height. Fields left alone do not count as changed.
        form.waveHeight.reset();
        const std::optional<ShipsLogEntry> again = form.editedEntry(stored);
        QCOMPARE(again->windSpeedKnots, std::optional(13.0));
        QVERIFY(!again->waveHeightFeet);
    }

    // The edit sheet shows the stored figures as stored, in the locale, and saves them back exactly
    // while they are left as shown; a changed one is read as typed.
    void editSheetKeepsUntouchedFigures()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StoreFixture fx;
        const Vessel vessel = fx.addVessel();
        fx.store->setSelectedVesselID(vessel.id);
        ShipsLogEntry was;
        was.vesselID = vessel.id;
        was.hoursUnderway = 4.56;
        was.distanceNM = 300.5;
        was.fuelUsedGallons = 1234.56;
        was.windSpeedKnots = 12.4;
        fx.store->addShipsLogEntry(was);

        // The sheet gets its own copy of the entry, while save() writes to the stored one.
        AddShipsLogEntryView sheet(*fx.store, was);
        const auto field = [&](const QString &name) { return sheet.findChild<ui::NumberField *>(name); };
        QCOMPARE(field(u"hoursUnderway"_s)->text(), u"4,56"_s);
        QCOMPARE(field(u"distance"_s)->text(), u"300,5"_s);
        // Shown with the decimal comma but without a grouping point, unlike the formatted figures
        // of the log.
        QCOMPARE(field(u"fuelGallons"_s)->text(), u"1234,56"_s);
        QCOMPARE(field(u"windSpeed"_s)->text(), u"12,4"_s);
        field(u"distance"_s)->selectAll();
        QTest::keyClicks(field(u"distance"_s), u"310,25"_s);
        sheet.save();
        const ShipsLogEntry &saved = fx.store->shipsLog()[0];
        // Exact comparisons: an untouched 4.56 may not pick up any rounding on its way through the
        // text field.
        QCOMPARE(saved.hoursUnderway, std::optional(4.56));
        QCOMPARE(saved.distanceNM, std::optional(310.25));
        QCOMPARE(saved.fuelUsedGallons, std::optional(1234.56));
        QCOMPARE(saved.windSpeedKnots, std::optional(12.4));
    }

    void captainOrderAndCandidates()
    {
        const QUuid mine = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        // Covers each ordering case at once: a captain and a first officer listed late, a captain
        // of another vessel, and a member whose name is blank.
        const QList<CrewMember> library {member(mine, u"Zed"_s, u"Deck"_s, CrewRole::deckhand),
            member(mine, u"Amy"_s, u"Cook"_s, CrewRole::chef), member(other, u"Olga"_s, u"Else"_s, CrewRole::captain),
            member(mine, u"Fay"_s, u"Mate"_s, CrewRole::firstOfficer),
            member(mine, u"Cal"_s, u"Skip"_s, CrewRole::captain), member(mine, u""_s, u" "_s, CrewRole::medic)};
        // The captain leads, then the first officer, then the rest by name whatever their role.
        // The blank name is listed as "Unknown" and sorts under that word, between Amy and Zed.
        // Olga is left out because she belongs to the other vessel.
        QCOMPARE(names(captainCandidates(library, mine)),
            (QStringList {u"Cal Skip"_s, u"Fay Mate"_s, u"Amy Cook"_s, u"Unknown"_s, u"Zed Deck"_s}));
        // With no vessel given, nobody is filtered out.
        QCOMPARE(crewCandidates(library, std::nullopt).size(), library.size());
        QVERIFY(crewCandidates({library[2]}, mine).isEmpty());
    }

    void rosterPicks_data()
    {
        QTest::addColumn<CrewDutyRole>("before");
        QTest::addColumn<CrewRole>("memberRole");
        QTest::addColumn<CrewDutyRole>("after");
        // The picked member's role is taken over while the row is still a deckhand, the role of a
        // new row. A bosun was set by hand, so picking a captain leaves it alone.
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
        // Starts with a typed name and a watch, to show that a pick replaces the name but leaves
        // the watch.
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
        // The meter reading of 321 is expected in the saved entry, although nobody types it in the
        // sheet.
        const Vessel vessel = fx.addVessel(u"Aurora"_s, 321.0);
        fx.store->setSelectedVesselID(vessel.id);
        fx.store->setCrewMembers({member(vessel.id, u"Cal"_s, u"Skip"_s, CrewRole::captain)});

        AddShipsLogEntryView sheet(*fx.store, std::nullopt);
        QVERIFY(!sheet.saveButton()->isEnabled());
        // Filling in the hours is enough to enable Save; no port, crew or guest is needed.
        sheet.findChild<QLineEdit *>(u"hoursUnderway"_s)->setText(u"4.5"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        QCOMPARE(sheet.captainMenuItems(), (QStringList {u"Type a name…"_s, u"Cal Skip"_s}));
        QCOMPARE(sheet.libraryToolTip(false), u"Type a name above"_s);
        auto *crew = sheet.findChild<QLineEdit *>(u"crew"_s);
        QVERIFY(crew->isEnabled());
        sheet.addCrewRow();
        sheet.addCrewRow();
        sheet.addGuestRow();
        // The roster counts the crew now; the Crew field shows its named rows rather than take a
        // number for nothing.
        QVERIFY(!crew->isEnabled());
        QCOMPARE(crew->toolTip(), u"The duty roster counts the crew"_s);
        // Two rows exist but neither has a name yet, so the count reads 0 and rises to 1 after the
        // pick.
        QCOMPARE(crew->text(), u"0"_s);
        QCOMPARE(sheet.findChildren<QWidget *>(u"crewRow"_s).size(), 2);
        // Rows are addressed by their ID rather than by position, for picking as well as removing.
        sheet.pickCrew(sheet.crewRoster()[0].id, fx.store->crewMembers()[0]);
        QCOMPARE(sheet.crewRoster()[0].role, CrewDutyRole::captain);
        QCOMPARE(crew->text(), u"1"_s);
        sheet.removeCrewRow(sheet.crewRoster()[1].id);
        // One row is left, so the roster still does the counting and the field stays locked.
        QVERIFY(!crew->isEnabled());
        // Only one guest row was added, so looking the field up by object name finds the right
        // one.
        sheet.findChild<QLineEdit *>(u"guestName"_s)->setText(u"Lee"_s);
        sheet.save();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(fx.store->shipsLog().size(), 1);
        const ShipsLogEntry &entry = fx.store->shipsLog()[0];
        QCOMPARE(entry.hoursUnderway, std::optional(4.5));
        QCOMPARE(entry.engineHours, 321.0);
        // Comes from the one remaining roster row, as do the name and count the field showed
        // before saving.
        QCOMPARE(entry.crewCount, 1);
        QCOMPARE(entry.crewRoster[0].name, u"Cal Skip"_s);
        QCOMPARE(entry.guests[0].name, u"Lee"_s);
    }
};

QTEST_MAIN(TestShipsLogForm)
#include "tst_ships_log_form.moc"
