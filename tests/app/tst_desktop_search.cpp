#include "ShellFixture.h"
#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/MainLayout.h"
#include "app/TabRouter.h"
#include "features/contacts/ContactList.h"
#include "features/contacts/ContactsFeature.h"
#include "features/contacts/ContactsView.h"
#include "features/equipment_documents/EquipmentDatabaseView.h"
#include "features/equipment_documents/EquipmentDocumentsFeature.h"
#include "features/equipment_documents/EquipmentRowList.h"
#include "features/guests/GuestList.h"
#include "features/guests/GuestsFeature.h"
#include "features/guests/GuestsView.h"
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskListModels.h"
#include "features/tasks/TasksFeature.h"
#include "model/Clock.h"
#include "platform/SearchIndex.h"
#include "platform/support/DesktopShell.h"
#include "store/SearchIndexFeed.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ann = u"ann"_s;

// The application's window with the four screens the desktop's search leads to, signed in as Ann
// with a stored session, over a search index of its own that follows the store and answers on the
// session bus. Ann looks at Aurora; the records the search finds are Borealis's, among others of
// their kind.
struct Desktop {
    ShellFixture f;
    QTemporaryDir folder;
    SearchIndex index {folder.filePath(u"search-index.sqlite"_s)};
    SearchIndexFeed feed {*f.store, index, [this] { return f.defaults->string(u"sb_user_id"_s); }};
    TasksFeature tasksFeature;
    ContactsFeature contactsFeature;
    EquipmentDocumentsFeature equipmentFeature;
    GuestsFeature guestsFeature;
    std::unique_ptr<MainWindow> window;
    Vessel aurora, borealis;
    QHash<QString, QUuid> records; // by kind

    Desktop()
    {
        f.signIn(ann);
        f.store->reloadForUser(); // Ann's own copy, which the records below are saved in
        f.defaults->setBoolean(u"termsAccepted_"_s + ann, true);
        f.defaults->setBoolean(ContentView::featureTourKey, true);
        f.cloudSession = true;
        aurora = f.addVessel(u"Aurora"_s);
        borealis = f.addVessel(u"Borealis"_s);
        for (int i = 0; i < 30; ++i)
            addRecords(borealis.id, u"filler %1"_s.arg(i));
        addRecords(aurora.id, u"Aurora's"_s);
        records = addRecords(borealis.id, u"Wanted"_s);
        f.store->setSelectedVesselID(aurora.id);
        f.store->setSelectedFilter(AppViewModel::FilterOption::dueSoon);

        MainWindow::Parts parts = f.windowParts();
        parts.features = {&tasksFeature, &contactsFeature, &equipmentFeature, &guestsFeature};
        parts.searchIndex = &index;
        parts.services.removeSearchEntries = [this] { index.removeAll(); };
        window = std::make_unique<MainWindow>(std::move(parts));
    }

    // One overdue task, one contact, one equipment item and one guest, each with `name` in it.
    QHash<QString, QUuid> addRecords(const QUuid &vesselID, const QString &name)
    {
        MaintenanceTask task;
        task.vesselID = vesselID;
        task.title = name + u" impeller"_s;
        task.dueDate = Clock::now().addDays(-3);
        f.store->addTask(task);
        ShipContact contact = ShipContact::newForVessel(vesselID);
        contact.firstName = name;
        contact.lastName = u"Rossi"_s;
        contact.port = name + u" Portofino"_s;
        f.store->addContact(contact);
        EquipmentItem item;
        item.vesselID = vesselID;
        item.component = name + u" watermaker"_s;
        item.serialNumber = u"SN-"_s + name;
        f.store->addEquipment(item);
        GuestProfile guest(vesselID);
        guest.firstName = name;
        guest.nationality = name + u" French"_s;
        f.store->addGuestProfile(guest);
        return {{u"task"_s, task.id}, {u"contact"_s, contact.id}, {u"equipment"_s, item.id}, {u"guest"_s, guest.id}};
    }

    // The window as the user opens it, answering the desktop's search, the records' entries
    // written.
    bool open()
    {
        window->show();
        return indexed() && answer();
    }
    // The entries of every change made so far are in the index.
    bool indexed()
    {
        feed.flush();
        return QTest::qWaitFor([this] { return !index.isReindexing(); }, 10'000);
    }
    bool answer()
    {
        auto registered = std::make_shared<std::optional<bool>>();
        window->answerDesktopSearch([registered](bool done, const QString &why) {
            *registered = done;
            if (!done)
                qWarning("%s", qPrintable(why));
        });
        return QTest::qWaitFor([&] { return registered->has_value(); }, 10'000) && **registered;
    }

    ContentView &content() const { return *window->contentView(); }
    QWidget *screen() const
    {
        MainLayout *layout = content().mainLayout();
        return layout ? layout->router()->currentScreen() : nullptr;
    }
    // The record the screen shown now highlights; null for none (or a screen of another kind).
    QUuid highlighted() const
    {
        if (auto *tasks = qobject_cast<MainTaskView *>(screen()))
            return tasks->highlightedTask().value_or(QUuid());
        if (auto *contacts = qobject_cast<ContactsView *>(screen())) {
            const QUuid listed = contacts->list()->selectedID();
            return contacts->selected() && contacts->selected()->id == listed ? listed : QUuid();
        }
        if (auto *equipment = qobject_cast<EquipmentDatabaseView *>(screen()))
            return equipment->highlightedItem();
        if (auto *guests = qobject_cast<GuestsView *>(screen())) {
            const QUuid listed = guests->list()->highlightedID();
            return guests->selectedGuest() && guests->selectedGuest()->id == listed ? listed : QUuid();
        }
        return {};
    }
    // The highlighted record's row lies inside its list's viewport.
    bool highlightedRowIsInView() const
    {
        const QUuid id = highlighted();
        QListView *list = nullptr;
        int row = -1;
        if (auto *tasks = qobject_cast<MainTaskView *>(screen())) {
            list = tasks->taskList();
            row = tasks->listModel()->rowOfTask(id);
        } else if (auto *contacts = qobject_cast<ContactsView *>(screen())) {
            list = contacts->list();
            row = contacts->model().rowOf(id);
        } else if (auto *equipment = qobject_cast<EquipmentDatabaseView *>(screen())) {
            list = equipment->list();
            row = equipment->model().rowOf(id);
        } else if (auto *guests = qobject_cast<GuestsView *>(screen())) {
            list = guests->list();
            row = guests->model().rowOf(id);
        }
        if (!list || row < 0)
            return false;
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        return !shown.isEmpty() && list->viewport()->rect().contains(shown);
    }
};

AppTab tabOf(const QString &kind)
{
    if (kind == u"task"_s)
        return AppTab::tasks;
    if (kind == u"contact"_s)
        return AppTab::contacts;
    if (kind == u"equipment"_s)
        return AppTab::equipment;
    return AppTab::guests;
}

} // namespace

// The desktop's search as the user meets it: GNOME Shell's and KRunner's calls over the session
// bus, answered by the application's window, and the hit the user chooses shown on its screen.
class TestDesktopSearch : public QObject {
    Q_OBJECT
private slots:
    // A hit chosen in either shell brings the window up on the record's tab, on the record's
    // vessel, with the record highlighted.
    void chosenHitShowsItsRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("krunner");
        QTest::newRow("task, GNOME") << u"task"_s << u"wanted impel"_s << false;
        QTest::newRow("contact, KRunner") << u"contact"_s << u"wanted portofino"_s << true;
        QTest::newRow("equipment, GNOME") << u"equipment"_s << u"SN-Wanted"_s << false;
        QTest::newRow("guest, KRunner") << u"guest"_s << u"wanted french"_s << true;
    }
    void chosenHitShowsItsRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QFETCH(bool, krunner);
        Desktop d;
        QVERIFY(d.open());
        d.window->showMinimized();
        const DesktopShell shell;
        const QString identifier = SearchIndex::itemIdentifier(kind, d.records.value(kind));
        if (krunner) {
            QCOMPARE(DesktopShell::ids(shell.match(words)), QStringList {identifier});
            shell.run(identifier);
        } else {
            QCOMPARE(shell.initialResults(words.split(u' ')), QStringList {identifier});
            shell.activateResult(identifier, words.split(u' '));
        }
        QTRY_COMPARE(d.content().tab(), tabOf(kind));
        QVERIFY(!d.window->isMinimized());
        QCOMPARE(d.f.store->selectedVesselID(), d.borealis.id);
        QCOMPARE(d.highlighted(), d.records.value(kind));
        QTRY_VERIFY(d.highlightedRowIsInView());
        if (kind == u"task"_s) // the task's status bucket is the one shown
            QCOMPARE(d.f.store->selectedFilter(), AppViewModel::FilterOption::overdue);
    }

    // A hit a shell still shows after its record was deleted (and its entry gone) opens its tab,
    // on the vessel selected before, with nothing highlighted.
    void hitOfADeletedRecordOpensItsScreenOnly_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"task", "contact", "equipment", "guest"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void hitOfADeletedRecordOpensItsScreenOnly()
    {
        QFETCH(QString, kind);
        Desktop d;
        QVERIFY(d.open());
        const QUuid id = d.records.value(kind);
        if (kind == u"task"_s)
            d.f.store->collection<MaintenanceTask>().remove(id);
        else if (kind == u"contact"_s)
            d.f.store->collection<ShipContact>().remove(id);
        else if (kind == u"equipment"_s)
            d.f.store->collection<EquipmentItem>().remove(id);
        else
            d.f.store->collection<GuestProfile>().remove(id);
        const QString identifier = SearchIndex::itemIdentifier(kind, id);
        const DesktopShell shell;
        // The shell found it before; its entry goes with the record.
        QTRY_VERIFY_WITH_TIMEOUT(shell.resultMetas({identifier}).isEmpty(), 5000);
        shell.activateResult(identifier);
        QTRY_COMPARE(d.content().tab(), tabOf(kind));
        QCOMPARE(d.f.store->selectedVesselID(), d.aurora.id);
        QCOMPARE(d.highlighted(), QUuid());
    }

    // The desktop started the application for its search, without a window: the hit chosen
    // there shows the window, on the record's vessel, with the record highlighted.
    void hitChosenBeforeTheWindowShowed()
    {
        Desktop d;
        QVERIFY(d.indexed()); // from the store's copy, without a window
        QVERIFY(d.answer());
        QVERIFY(!d.window->isVisible());
        const DesktopShell shell;
        const QStringList hits = shell.initialResults({u"wanted"_s, u"watermaker"_s});
        QCOMPARE(hits, QStringList {SearchIndex::itemIdentifier(u"equipment"_s, d.records.value(u"equipment"_s))});
        shell.activateResult(hits.first());
        QTRY_VERIFY(d.window->isVisible());
        QTRY_COMPARE(d.content().tab(), AppTab::equipment);
        QCOMPARE(d.f.store->selectedVesselID(), d.borealis.id);
        QCOMPARE(d.highlighted(), d.records.value(u"equipment"_s));
    }

    // Signing out empties the search: neither shell finds anything of the user afterwards, nor
    // does the next user who signs in on this computer before the index is rebuilt.
    void nothingAfterSignOut()
    {
        Desktop d;
        QVERIFY(d.open());
        const DesktopShell shell;
        QCOMPARE(shell.initialResults({u"wanted"_s}).size(), 4);
        AppNotifications::post(AppNotificationName::signOutRequested);
        QTRY_VERIFY(!d.f.store->isAuthenticated());
        QVERIFY(shell.initialResults({u"wanted"_s}).isEmpty());
        QVERIFY(shell.match(u"wanted"_s).isEmpty());
        d.f.signIn(u"bob"_s);
        QVERIFY(shell.initialResults({u"wanted"_s}).isEmpty());
    }
};

QTEST_MAIN(TestDesktopSearch)
#include "tst_desktop_search.moc"
