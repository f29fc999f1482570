/*
 * Runs the store's add, update and delete calls through one table-driven check, then tests guest
 * photos separately. Each table row pairs a store call with the signal it must emit and the full
 * syncs it must start, and operation() packs these into a closure. Qt Test then hands each closure
 * a new fixture, where it seeds a collection, makes the call and compares the signal count, sync
 * count, dirty marks, deletion marks and record addresses. The order matters: seeding goes through
 * applyRemote, and the baselines are taken after it, so that only the tested call is measured.
 */
#include "StoreFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Kind { add, update, remove };

// One record operation of the store, with what it must do beside editing its record.
struct RecordOperation {
    // Reports through QVERIFY and QCOMPARE, so a failed check returns from this function only, not
    // from the slot that called it.
    std::function<void(StoreFixture &)> exercise;
};

// The checks need every new record to have an id of its own: a delete of a new record must hit
// nothing, and an added one must be told apart from the five seeded.
template <typename T>
T newRecord()
{
    if constexpr (std::is_same_v<T, VesselProfile>)
        return VesselProfile(QUuid::createUuid()); // profiles are found by their vessel
    else
        return T();
}

// Changes a field that shows in the record's encoding. A vessel profile is given its text in
// homePort instead of notes.
template <typename T>
void setNotes(T &record, const QString &text)
{
    if constexpr (std::is_same_v<T, VesselProfile>)
        record.homePort = text;
    else
        record.notes = text;
}

// Seeds five stored, unmarked records, runs `operation` on the third (a new record for an add)
// and checks that it touched that record alone, announced once and synced as it should.
template <typename T>
RecordOperation operation(Kind kind, void (AppViewModel::*changed)(),
    std::function<void(AppViewModel &, const T &)> run, int fullSyncs,
    std::function<void(T &)> edit = [](T &record) { setNotes(record, u"Edited"_s); })
{
    // Captures by value because the closure is kept in the test table and runs long after
    // operation() has returned.
    return {[=](StoreFixture &f) {
        f.store->setAuthenticated(true);
        RecordListModel<T> &records = f.store->collection<T>();
        const QString table = records.spec().table;
        {
            // The list lives in its own block and is moved out, so no second owner of the buffer
            // is left. A shared QList would detach on the next write and every record address
            // would change.
            QList<T> seeded;
            seeded.reserve(8); // room to append without moving the others
            for (int i = 0; i < 5; ++i) {
                seeded.append(newRecord<T>());
                setNotes(seeded.last(), u"Record %1"_s.arg(i));
            }
            // Applied as remote data so that the seeds carry no marks; otherwise the dirty set
            // compared below would hold more than the target.
            f.store->applyRemote([&] { records.assign(std::move(seeded)); });
        }
        f.store->saveLocal();
        QVERIFY(f.tracker->dirtyIDs(table).isEmpty());

        // Addresses, not copies: comparing them later shows that an edit neither reallocated the
        // list nor detached it.
        QList<const T *> objects;
        for (const T &record : records.items())
            objects.append(&record);
        // Created after seeding, so signals from the seeding are not counted.
        QSignalSpy announced(f.store.get(), changed);
        const int syncsBefore = f.sync.fullSyncs;

        // A copy, so editing it leaves the stored record alone until the store call is made.
        T target = kind == Kind::add ? newRecord<T>() : records.at(2);
        // Encoded before the edit, to prove later that the stored row really changed. With the
        // default edit, row 2 goes from "Record 2" to "Edited".
        const std::optional<QByteArray> stored = encodeJSON(target);
        if (kind == Kind::update)
            edit(target);
        run(*f.store, target);

        QCOMPARE(announced.count(), 1);
        QCOMPARE(f.sync.fullSyncs - syncsBefore, fullSyncs);
        const QSet<QString> onlyTarget {SyncDirtyTracker::idText(target.id)};
        // A delete leaves its id among the deletions and not among the dirty records; an add or
        // update does the reverse.
        QCOMPARE(f.tracker->dirtyIDs(table), kind == Kind::remove ? QSet<QString>() : onlyTarget);
        QCOMPARE(f.tracker->deletedIds(table), kind == Kind::remove ? onlyTarget : QSet<QString>());
        switch (kind) {
        case Kind::add:
            QCOMPARE(records.count(), 6);
            QCOMPARE(records.rowOf(target.id), 5); // appended
            // Five records plus one fit in the eight reserved places, so an append has no reason
            // to move the older ones.
            for (qsizetype row = 0; row < 5; ++row)
                QCOMPARE(&records.at(row), objects[row]);
            break;
        case Kind::update:
            QCOMPARE(records.rowOf(target.id), 2);
            QVERIFY(encodeJSON(records.at(2)) != stored);
            // Includes row 2 itself: the edited record must be overwritten where it stands.
            for (qsizetype row = 0; row < 5; ++row)
                QCOMPARE(&records.at(row), objects[row]);
            break;
        case Kind::remove:
            QCOMPARE(records.count(), 4);
            QVERIFY(!records.find(target.id));
            // Only the rows before the removed one are compared, since those after it move up by
            // one place.
            for (qsizetype row = 0; row < 2; ++row)
                QCOMPARE(&records.at(row), objects[row]);
            break;
        }

        // Run again with nothing to change (the stored record; an unknown id for a delete): the
        // screens still hear of it, and nothing more is marked.
        announced.clear();
        // Drops the mark of the first run, so any mark found afterwards comes from the second. A
        // deletion mark is expected to outlast this.
        f.tracker->clearDirty(table, {target.id});
        // Passes a reference to the record inside the collection itself, so the store call must
        // cope with an argument that aliases the row it updates.
        if (kind == Kind::update)
            run(*f.store, *records.find(target.id));
        else if (kind == Kind::remove)
            run(*f.store, newRecord<T>());
        else
            return;
        QCOMPARE(announced.count(), 1);
        if constexpr (!std::is_same_v<T, GuestProfile>) // a guest's edit is stamped anew each time
            QVERIFY(f.tracker->dirtyIDs(table).isEmpty());
        QCOMPARE(f.tracker->deletedIds(table), kind == Kind::remove ? onlyTarget : QSet<QString>());
        // Gives 5 for an update, which keeps all the records, and 4 for a delete, where the
        // unknown id must remove nothing more.
        QCOMPARE(records.count(), 4 + int(kind == Kind::update));
    }};
}

} // namespace

// Lets QTest keep the struct in a data column and QFETCH read it back. It stands outside the
// unnamed namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(RecordOperation)

class TestRecordOperations : public QObject {
    Q_OBJECT
private slots:
    void editsTouchOneRecord_data()
    {
        using S = AppViewModel;
        // The column name must match the variable named in QFETCH, which looks the value up by
        // that name.
        QTest::addColumn<RecordOperation>("operation");
        const auto row = [](const char *name, RecordOperation operation) {
            QTest::newRow(name) << std::move(operation);
        };
        // Crew, guests and calendar events sync at once; a ship's log edit syncs when signed in;
        // the rest are pushed after the delay.
        row("addCrewMember",
            operation<CrewMember>(Kind::add, &S::crewMembersChanged,
                [](S &s, const CrewMember &r) { s.addCrewMember(r); }, 1));
        row("updateCrewMember",
            operation<CrewMember>(Kind::update, &S::crewMembersChanged,
                [](S &s, const CrewMember &r) { s.updateCrewMember(r); }, 1));
        row("addGuestProfile",
            operation<GuestProfile>(Kind::add, &S::guestProfilesChanged,
                [](S &s, const GuestProfile &r) { s.addGuestProfile(r); }, 1));
        row("updateGuestProfile",
            operation<GuestProfile>(Kind::update, &S::guestProfilesChanged,
                [](S &s, const GuestProfile &r) { s.updateGuestProfile(r); }, 1));
        row("deleteGuestProfile",
            operation<GuestProfile>(Kind::remove, &S::guestProfilesChanged,
                [](S &s, const GuestProfile &r) { s.deleteGuestProfile(r.id); }, 1));
        row("addContact",
            operation<ShipContact>(Kind::add, &S::contactsChanged,
                [](S &s, const ShipContact &r) { s.addContact(r); }, 0));
        row("updateContact",
            operation<ShipContact>(Kind::update, &S::contactsChanged,
                [](S &s, const ShipContact &r) { s.updateContact(r); }, 0));
        // Listed as an update because the profile passed in is already stored; the save must find
        // it and not append a sixth.
        row("saveVesselProfile",
            operation<VesselProfile>(Kind::update, &S::vesselProfilesChanged,
                [](S &s, const VesselProfile &r) { s.saveVesselProfile(r); }, 0));
        row("addShipsLogEntry",
            operation<ShipsLogEntry>(Kind::add, &S::shipsLogChanged,
                [](S &s, const ShipsLogEntry &r) { s.addShipsLogEntry(r); }, 0));
        // The one sync expected here depends on operation() signing the store in before it reads
        // the counter.
        row("updateShipsLogEntry",
            operation<ShipsLogEntry>(Kind::update, &S::shipsLogChanged,
                [](S &s, const ShipsLogEntry &r) { s.updateShipsLogEntry(r); }, 1));
        row("addBunkeringRecord",
            operation<BunkeringRecord>(Kind::add, &S::bunkeringRecordsChanged,
                [](S &s, const BunkeringRecord &r) { s.addBunkeringRecord(r); }, 0));
        row("updateBunkeringRecord",
            operation<BunkeringRecord>(Kind::update, &S::bunkeringRecordsChanged,
                [](S &s, const BunkeringRecord &r) { s.updateBunkeringRecord(r); }, 0));
        row("addCalendarEvent",
            operation<CalendarEvent>(Kind::add, &S::calendarEventsChanged,
                [](S &s, const CalendarEvent &r) { s.addCalendarEvent(r); }, 1));
        row("updateCalendarEvent",
            operation<CalendarEvent>(Kind::update, &S::calendarEventsChanged,
                [](S &s, const CalendarEvent &r) { s.updateCalendarEvent(r); }, 1));
        row("deleteCalendarEvent",
            operation<CalendarEvent>(Kind::remove, &S::calendarEventsChanged,
                [](S &s, const CalendarEvent &r) { s.deleteCalendarEvent(r.id); }, 1));
        row("addVoyagePlan",
            operation<VoyagePlan>(Kind::add, &S::voyagePlansChanged,
                [](S &s, const VoyagePlan &r) { s.addVoyagePlan(r); }, 0));
        row("updateVoyagePlan",
            operation<VoyagePlan>(Kind::update, &S::voyagePlansChanged,
                [](S &s, const VoyagePlan &r) { s.updateVoyagePlan(r); }, 0));
        row("addISMRecord",
            operation<ISMRecord>(Kind::add, &S::ismRecordsChanged,
                [](S &s, const ISMRecord &r) { s.addISMRecord(r); }, 0));
        row("addMarpolRecord",
            operation<MarpolRecord>(Kind::add, &S::marpolRecordsChanged,
                [](S &s, const MarpolRecord &r) { s.addMarpolRecord(r); }, 0));
        row("updateMarpolRecord",
            operation<MarpolRecord>(Kind::update, &S::marpolRecordsChanged,
                [](S &s, const MarpolRecord &r) { s.updateMarpolRecord(r); }, 0));
        row("addGMDSSTestLog",
            operation<GMDSSTestLog>(Kind::add, &S::gmdssTestLogsChanged,
                [](S &s, const GMDSSTestLog &r) { s.addGMDSSTestLog(r); }, 0));
        row("updateGMDSSTestLog",
            operation<GMDSSTestLog>(Kind::update, &S::gmdssTestLogsChanged,
                [](S &s, const GMDSSTestLog &r) { s.updateGMDSSTestLog(r); }, 0));
        row("addEquipment",
            operation<EquipmentItem>(Kind::add, &S::equipmentChanged,
                [](S &s, const EquipmentItem &r) { s.addEquipment(r); }, 0));
        row("updateEquipment",
            operation<EquipmentItem>(Kind::update, &S::equipmentChanged,
                [](S &s, const EquipmentItem &r) { s.updateEquipment(r); }, 0));
        row("addSubscription",
            operation<SubscriptionAccount>(Kind::add, &S::subscriptionsChanged,
                [](S &s, const SubscriptionAccount &r) { s.addSubscription(r); }, 0));
        row("updateSubscription",
            operation<SubscriptionAccount>(Kind::update, &S::subscriptionsChanged,
                [](S &s, const SubscriptionAccount &r) { s.updateSubscription(r); }, 0));
        // Needs its own edit because only the id and the flag reach the store. The default edit
        // would change the notes of the local copy alone, and the stored encoding would stay the
        // same. On the second run the flag is already true, so nothing is marked.
        row("setSubscriptionArchived",
            operation<SubscriptionAccount>(
                Kind::update, &S::subscriptionsChanged,
                [](S &s, const SubscriptionAccount &r) { s.setSubscriptionArchived(r.id, r.isArchived); }, 0,
                [](SubscriptionAccount &r) { r.isArchived = true; }));
    }

    void editsTouchOneRecord()
    {
        QFETCH(RecordOperation, operation);
        // A new fixture for each table row keeps marks and sync counts from carrying over.
        StoreFixture f(u"user-1"_s);
        operation.exercise(f);
    }

    // A guest photo pulled from storage is applied like a pulled row: written to the local copy,
    // never marked for a push, and the screens hear of it.
    void guestPhotoFromStorageIsNotMarked()
    {
        StoreFixture f(u"user-1"_s);
        GuestProfile guest;
        // Seeded as remote data, so a dirty mark found later could only come from setting the
        // photo.
        f.store->applyRemote([&] { f.store->setGuestProfiles({guest}); });
        QSignalSpy announced(f.store.get(), &AppViewModel::guestProfilesChanged);
        f.store->setGuestPhotoData(guest.id, QByteArray("jpeg"));
        QCOMPARE(announced.count(), 1);
        QVERIFY(f.store->guestProfiles().first().photoData == QByteArray("jpeg"));
        QVERIFY(f.tracker->dirtyIDs(u"guest_profiles"_s).isEmpty());
        // The same bytes again, or none where there are none, change nothing.
        f.store->setGuestPhotoData(guest.id, QByteArray("jpeg"));
        GuestProfile without;
        // Keeps the first guest with its photo and adds one without, so both no-change cases can
        // be tried on one list.
        f.store->applyRemote([&] { f.store->setGuestProfiles({f.store->guestProfiles().first(), without}); });
        // Replacing the list may itself announce a change, so the count starts again here.
        announced.clear();
        f.store->setGuestPhotoData(guest.id, QByteArray("jpeg"));
        f.store->setGuestPhotoData(without.id, QByteArray());
        QCOMPARE(announced.count(), 0);
        // An empty array must leave the photo unset, not turn it into a present but empty value.
        QCOMPARE(f.store->guestProfiles().last().photoData, std::nullopt);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestRecordOperations)
#include "tst_record_operations.moc"
