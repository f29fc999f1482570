/*
 * Tests ISMCheckLibrary from first load to edits, pulls and user switches, with in-memory stores
 * in place of real ones. A typical test puts bytes or a user id into the defaults, loads a
 * library, edits it, and then compares four things: the list in memory, the JSON stored, the
 * tracker's marks and the count of sync requests. The services are process-wide singletons, so
 * init() has to install fresh ones before a library is built. Stored data is read back straight
 * from the defaults, which shows what was really written rather than what the library remembers.
 */
#include "store/ISMCheckLibrary.h"

#include "store/SyncDirtyTracker.h"
#include "store/LocalCacheDatabase.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Every test runs against fresh shared services: in-memory defaults, a tracker on them and a
// notification centre whose request-sync posts are counted.
class TestIsmCheckLibrary : public QObject {
    Q_OBJECT

    UserDefaults *defaults = nullptr;
    // Passed to the notification centre as the subscriber. init() replaces it only after the
    // centre has been reset.
    std::unique_ptr<QObject> observer;
    int syncRequests = 0;

    // The key in use while no sb_user_id is set. With a user id the prefix changes from "local" to
    // that id, as listIsStoredPerUser() shows.
    QString storedKey() const { return u"local_ism_check_definitions"_s; }
    QList<ISMCheckDefinition> storedChecks(const QString &key) const
    {
        return decodeJSONArray<ISMCheckDefinition>(defaults->data(key).value_or(QByteArray())).value();
    }
    // The tracker is asked by the bare name, without the user prefix that the storage key carries.
    static QSet<QString> marks() { return SyncDirtyTracker::shared().dirtyIDs(u"ism_check_definitions"_s); }
    static QSet<QString> deletions() { return SyncDirtyTracker::shared().deletedIds(u"ism_check_definitions"_s); }
    static QString idText(const ISMCheckDefinition &d) { return SyncDirtyTracker::idText(d.id); }

    // Leaves id, notes, isEnabled and isBuiltIn at the type's defaults. Tests that delete the
    // result rely on isBuiltIn starting out false, because remove() only disables a built-in
    // check.
    static ISMCheckDefinition custom(const QString &title)
    {
        ISMCheckDefinition d;
        d.title = title;
        d.category = u"Drills"_s;
        d.icon = u"sailboat.fill"_s;
        d.intervalDays = 45;
        return d;
    }

    // A library of its own, loaded from the shared services.
    struct Loaded {
        // Initialised before the constructor body runs, so load() has an object to work on.
        // Loading happens at once, so the defaults must already hold what the test wants read.
        std::unique_ptr<ISMCheckLibrary> library = std::make_unique<ISMCheckLibrary>();
        Loaded() { library->load(); }
        ISMCheckLibrary *operator->() const { return library.get(); }
    };

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // what another one stored.
    void init()
    {
        auto fresh = UserDefaults::inMemory();
        // The raw pointer is taken before ownership moves to UserDefaults, as `fresh` is null
        // afterwards. It stays usable until the next init() installs other defaults.
        defaults = fresh.get();
        UserDefaults::setStandard(std::move(fresh));
        LocalCacheDatabase::setShared(LocalCacheDatabase::inMemory());
        // The tracker is reset after the new defaults are in place, so that it works on them and
        // not on those of the previous test.
        SyncDirtyTracker::resetShared();
        NotificationCenter::resetShared();
        ISMCheckLibrary::resetShared();
        observer = std::make_unique<QObject>();
        syncRequests = 0;
        // Subscribing must follow the reset of the centre; otherwise the counter would hang on the
        // old one and miss the library's posts.
        NotificationCenter::shared().observe(
            NotificationName::corvantaRequestSync, observer.get(), [this] { ++syncRequests; });
    }
    void cleanup()
    {
        ISMCheckLibrary::resetShared();
        SyncDirtyTracker::resetShared();
        NotificationCenter::resetShared();
    }

    void firstStartSeedsTheBuiltInChecks()
    {
        // Built directly instead of through Loaded, to see the empty state before load().
        ISMCheckLibrary library;
        QVERIFY(!library.didLoad());
        QVERIFY(library.checks().isEmpty());
        library.load();
        QVERIFY(library.didLoad());

        const QList<ISMCheckDefinition> checks = library.checks();
        // Count and order both matter: other tests pick built-in checks by index and derive their
        // totals from 16, such as 17 after one add.
        QCOMPARE(checks.size(), 16);
        QCOMPARE(checks.first().title, u"Fire Drill"_s);
        QCOMPARE(checks.at(7).title, u"EPIRB / SART Test"_s);
        QCOMPARE(checks.at(7).icon, u"dot.radiowaves.left.and.right"_s);
        QCOMPARE(checks.at(8).intervalDays, 180);
        QCOMPARE(checks.last().title, u"Pollution Prevention Check"_s);
        QCOMPARE(checks.last().category, u"Environmental"_s);
        for (const ISMCheckDefinition &d : checks)
            QVERIFY(d.isEnabled && d.isBuiltIn && d.notes.isEmpty());
        // Seeding has to be stored at once. The ids are random, so a second load without stored
        // data would draw new ones and references by id would stop matching.
        QCOMPARE(storedChecks(storedKey()), checks);

        // Seeding is not an edit: nothing is marked and no sync is requested.
        QVERIFY(marks().isEmpty());
        QCOMPARE(syncRequests, 0);
    }

    void builtInIdsAreDrawnAfresh()
    {
        const auto a = ISMCheckLibrary::builtInChecks();
        const auto b = ISMCheckLibrary::builtInChecks();
        QVERIFY(a.first().id != b.first().id);
        QSet<QUuid> ids;
        for (const auto &d : a)
            ids.insert(d.id);
        // A set drops duplicates, so two checks sharing an id would leave 15 here.
        QCOMPARE(ids.size(), 16);
    }

    void storedListIsTakenUnchanged()
    {
        // The built-in checks are not merged into a stored list: one stored check gives a library
        // of one, not 17.
        const QList<ISMCheckDefinition> mine {custom(u"Tender drill"_s)};
        defaults->setData(storedKey(), encodeJSONArray(mine).value());
        Loaded library;
        QCOMPARE(library->checks(), mine);
    }

    void emptyStoredListReseeds()
    {
        // Valid JSON with nothing in it counts as a first start, not as a list the user emptied.
        defaults->setData(storedKey(), "[]");
        Loaded library;
        QCOMPARE(library->checks().size(), 16);
        QCOMPARE(storedChecks(storedKey()).size(), 16);
        QVERIFY(!defaults->contains(storedKey() + u".unreadable"_s)); // nothing worth keeping
    }

    void oneBadDefinitionCostsOnlyItself()
    {
        // A custom check, a built-in the user switched off, and one definition that lacks "notes".
        const ISMCheckDefinition mine = custom(u"Tender drill"_s);
        ISMCheckDefinition switchedOff = ISMCheckLibrary::builtInChecks().at(3);
        switchedOff.isEnabled = false;
        // Made from a valid definition with one field taken out, so the missing "notes" is the
        // only reason it can fail to decode.
        QJsonObject lacksNotes = QJsonDocument::fromJson(encodeJSON(custom(u"broken"_s)).value()).object();
        lacksNotes.remove(u"notes"_s);
        const QJsonArray list {QJsonDocument::fromJson(encodeJSON(mine).value()).object(),
            QJsonDocument::fromJson(encodeJSON(switchedOff).value()).object(), lacksNotes};
        // Held on to because the copy set aside must equal these exact bytes, not a re-encoding of
        // the parts that could be read.
        const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
        defaults->setData(storedKey(), bytes);

        // Must be registered before the load that logs the warning. Qt Test also fails the test if
        // the message never arrives, so this line checks the warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"unreadable data under local_ism_check_definitions"_s));
        Loaded library;
        QCOMPARE(library->checks(), QList<ISMCheckDefinition>({mine, switchedOff}));
        QCOMPARE(defaults->data(storedKey() + u".unreadable"_s), std::optional(bytes));
        QCOMPARE(defaults->data(storedKey()), std::optional(bytes)); // a load alone writes nothing

        // The next save writes the good definitions; the bad bytes stay kept aside.
        const ISMCheckDefinition added = custom(u"Anchor drill"_s);
        library->add(added);
        QCOMPARE(storedChecks(storedKey()), QList<ISMCheckDefinition>({mine, switchedOff, added}));
        QCOMPARE(defaults->data(storedKey() + u".unreadable"_s), std::optional(bytes));
        Loaded reloaded;
        QCOMPARE(reloaded->checks(), QList<ISMCheckDefinition>({mine, switchedOff, added}));
    }

    // Three ways of having no usable definition: an array whose entries all fail to decode, text
    // cut off in the middle, and valid JSON that is not an array.
    void unreadableListIsKeptBeforeReseeding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QJsonObject lacksNotes = QJsonDocument::fromJson(encodeJSON(custom(u"a"_s)).value()).object();
        lacksNotes.remove(u"notes"_s);
        QTest::newRow("no definition readable")
            << QJsonDocument(QJsonArray {lacksNotes, 42}).toJson(QJsonDocument::Compact);
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("an object") << QByteArray("{}");
    }
    // Unlike oneBadDefinitionCostsOnlyItself(), nothing can be rescued here, so the 16 built-in
    // checks replace the list under the main key. The old bytes must survive under the
    // ".unreadable" key, since that write would otherwise destroy them.
    void unreadableListIsKeptBeforeReseeding()
    {
        QFETCH(QByteArray, bytes);
        defaults->setData(storedKey(), bytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"unreadable data under local_ism_check_definitions"_s));
        Loaded library;
        QCOMPARE(library->checks().size(), 16);
        QVERIFY(library->checks().first().isBuiltIn);
        QCOMPARE(defaults->data(storedKey() + u".unreadable"_s).value(), bytes);
        QCOMPARE(storedChecks(storedKey()), library->checks());
    }

    void listIsStoredPerUser()
    {
        defaults->setString(u"sb_user_id"_s, u"user-a"_s);
        Loaded library;
        QCOMPARE(library->storageKey(), u"user-a_ism_check_definitions"_s);
        const ISMCheckDefinition mine = custom(u"Tender drill"_s);
        library->add(mine);
        QCOMPARE(storedChecks(u"user-a_ism_check_definitions"_s).size(), 17);
        QVERIFY(!defaults->contains(u"ism_check_definitions"_s));

        // Changing the id does not change the list in memory; the load() that follows reads the
        // new user's key. That key is empty, so user-b gets 16 seeded checks and none of user-a's.
        defaults->setString(u"sb_user_id"_s, u"user-b"_s);
        library->load();
        QCOMPARE(library->checks().size(), 16);
        QVERIFY(!library->checks().contains(mine));
        QCOMPARE(storedChecks(u"user-a_ism_check_definitions"_s).size(), 17);

        defaults->setString(u"sb_user_id"_s, u"user-a"_s);
        library->load();
        QCOMPARE(library->checks().last(), mine);
    }

    // A list read for one user is never written under another's key, whatever asks for a save
    // (a pull, an edit) before the library has read the new user's list.
    void listIsNeverSavedForAnotherUser()
    {
        defaults->setString(u"sb_user_id"_s, u"user-a"_s);
        Loaded library;
        library->add(custom(u"Tender drill"_s));
        defaults->remove(u"sb_user_id"_s); // signed out
        // The key would now be the "local" one, while the list in memory still belongs to user-a.
        // This save must write nothing, and neither must the one after user-b signs in.
        library->save();
        defaults->setString(u"sb_user_id"_s, u"user-b"_s);
        library->save();
        QVERIFY(!defaults->contains(u"local_ism_check_definitions"_s));
        QVERIFY(!defaults->contains(u"user-b_ism_check_definitions"_s));
        QCOMPARE(storedChecks(u"user-a_ism_check_definitions"_s).size(), 17);

        // Loading ties the library to user-b, and from here on saving works again: 16 seeded
        // checks plus one added give 17.
        library->load();
        QCOMPARE(library->checks().size(), 16);
        library->add(custom(u"Anchor watch"_s));
        QCOMPARE(storedChecks(u"user-b_ism_check_definitions"_s).size(), 17);
        QCOMPARE(storedChecks(u"user-a_ism_check_definitions"_s).last().title, u"Tender drill"_s);
    }

    void addingAppendsMarksAndRequestsSync()
    {
        Loaded library;
        // Attached after loading, so only signals from the edits are counted.
        QSignalSpy changed(library.library.get(), &ISMCheckLibrary::changed);
        const ISMCheckDefinition mine = custom(u"Tender drill"_s);
        library->add(mine);
        QCOMPARE(library->checks().size(), 17);
        QCOMPARE(library->checks().last(), mine);
        QCOMPARE(storedChecks(storedKey()).last(), mine);
        QCOMPARE(marks(), QSet<QString>({idText(mine)}));
        QCOMPARE(syncRequests, 1);
        QCOMPARE(changed.size(), 1);

        // No duplicate check; a later custom delete removes both entries.
        library->add(mine);
        QCOMPARE(library->checks().count(mine), 2);
        library->remove(mine);
        // The list had grown to 18 with the same check in it twice; removing by id takes out both.
        QCOMPARE(library->checks().size(), 16);
        QVERIFY(!storedChecks(storedKey()).contains(mine));
    }

    void updatingReplacesTheFirstMatch()
    {
        Loaded library;
        // A copy that keeps its id. update() finds the entry by that id, since the interval and
        // notes no longer match, and leaves it at index 2.
        ISMCheckDefinition edited = library->checks().at(2);
        edited.intervalDays = 14;
        edited.notes = u"weekly in season"_s;
        library->update(edited);
        QCOMPARE(library->checks().at(2), edited);
        QCOMPARE(storedChecks(storedKey()).at(2), edited);
        QCOMPARE(marks(), QSet<QString>({idText(edited)}));
        QCOMPARE(syncRequests, 1);
    }

    void editsOfAnUnknownIdChangeNothing()
    {
        Loaded library;
        QSignalSpy changed(library.library.get(), &ISMCheckLibrary::changed);
        const QByteArray before = defaults->data(storedKey()).value();
        const QList<ISMCheckDefinition> checks = library->checks();
        ISMCheckDefinition stranger = custom(u"Stranger"_s);
        library->update(stranger);
        library->enable(stranger);
        library->remove(stranger);
        // remove() treats built-in and custom checks differently, so the unknown check is sent
        // through both branches.
        stranger.isBuiltIn = true;
        library->remove(stranger);
        QCOMPARE(library->checks(), checks);
        QCOMPARE(defaults->data(storedKey()).value(), before);
        QVERIFY(marks().isEmpty() && deletions().isEmpty());
        QCOMPARE(syncRequests, 0);
        QCOMPARE(changed.size(), 0);
    }

    // A built-in check stays in the list with isEnabled off, and the tracker gets an edit mark
    // instead of a deletion.
    void deletingABuiltInCheckDisablesIt()
    {
        Loaded library;
        const ISMCheckDefinition fireDrill = library->checks().first();
        library->remove(fireDrill);
        QCOMPARE(library->checks().size(), 16);
        QVERIFY(!library->checks().first().isEnabled);
        QVERIFY(!storedChecks(storedKey()).first().isEnabled);
        QCOMPARE(marks(), QSet<QString>({idText(fireDrill)}));
        QCOMPARE(syncRequests, 1);
        // Of the 14 checks scheduled after seeding, one is now disabled.
        QCOMPARE(library->scheduledChecks().size(), 13);

        // Clears the mark left by remove(), so the mark seen below can only come from enable().
        SyncDirtyTracker::shared().clearDirty(u"ism_check_definitions"_s, {fireDrill.id});
        library->enable(fireDrill);
        QVERIFY(library->checks().first().isEnabled);
        // Equality with the copy taken before the removal shows that disabling and enabling
        // touched no other field.
        QCOMPARE(library->checks().first(), fireDrill);
        QCOMPARE(marks(), QSet<QString>({idText(fireDrill)}));
        QCOMPARE(syncRequests, 2);
        QVERIFY(deletions().isEmpty());
    }

    void deletingACustomCheckRecordsTheDeletion()
    {
        Loaded library;
        const ISMCheckDefinition mine = custom(u"Tender drill"_s);
        library->add(mine);
        // Without this the add would still be marked, and the test could not tell whether remove()
        // leaves a mark of its own.
        SyncDirtyTracker::shared().clearDirty(u"ism_check_definitions"_s, {mine.id}); // pushed
        library->remove(mine);
        QCOMPARE(library->checks().size(), 16);
        QVERIFY(marks().isEmpty());
        QCOMPARE(deletions(), QSet<QString>({idText(mine)}));
        QCOMPARE(syncRequests, 2);
    }

    void scheduledChecks()
    {
        Loaded library;
        const QList<ISMCheckDefinition> scheduled = library->scheduledChecks();
        // All 16 seeded checks are enabled, so the two missing here are left out for another
        // reason than the enabled flag.
        QCOMPARE(scheduled.size(), 14);
        for (const auto &d : scheduled) {
            QVERIFY(d.title != u"Non-Conformity Report"_s);
            QVERIFY(d.title != u"Safety Briefing (New Crew)"_s);
        }
        QCOMPARE(scheduled.first().title, u"Fire Drill"_s);
        QCOMPARE(scheduled.last().title, u"Pollution Prevention Check"_s);
    }

    void pulledChecksAreAssignedThenSaved()
    {
        Loaded library;
        QSignalSpy changed(library.library.get(), &ISMCheckLibrary::changed);
        const QList<ISMCheckDefinition> pulled {custom(u"From the server"_s)};
        // The path for data from the server: assigning and saving must neither mark nor request a
        // sync, or each pull would set off a push of what had just arrived. The two calls together
        // emit changed() once.
        library->setChecks(pulled);
        library->save();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(storedChecks(storedKey()), pulled);
        QVERIFY(marks().isEmpty());
        QCOMPARE(syncRequests, 0);
    }

    void sharedLibraryLoadsOnFirstUse()
    {
        ISMCheckLibrary &shared = ISMCheckLibrary::shared();
        QVERIFY(shared.didLoad());
        QCOMPARE(shared.checks().size(), 16);
        QCOMPARE(&ISMCheckLibrary::shared(), &shared);

        auto replacement = std::make_unique<ISMCheckLibrary>();
        ISMCheckLibrary *raw = replacement.get();
        // The library takes ownership, so `raw` serves to compare identity. shared() loads an
        // instance it creates itself, but a replacement is handed out as it was given, still not
        // loaded.
        ISMCheckLibrary::setShared(std::move(replacement));
        QCOMPARE(&ISMCheckLibrary::shared(), raw);
        QVERIFY(!raw->didLoad());
    }
};

QTEST_GUILESS_MAIN(TestIsmCheckLibrary)
#include "tst_ism_check_library.moc"
