/*
 * Drives a set of edit forms through the same two scenarios, with a table of callbacks supplying
 * what differs from form to form. editForms() builds that table under readable names, RecordForm
 * fills in the callbacks for forms that share a pattern, and a fresh Fixture for each test row
 * holds the store, the record's id and the open form. The callbacks keep nothing themselves and
 * reach each other's results through that Fixture, so they must run in order: seed, open, edit,
 * then the change or deletion elsewhere, then save. Only after the save is the stored record read
 * back and compared.
 */
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "app/ui/PillButton.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/calendar/CalendarEventEditor.h"
#include "features/contacts/AddContactView.h"
#include "features/contacts/AddSubscriptionView.h"
#include "features/crew/AddCrewView.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/guests/AddGuestDocumentView.h"
#include "features/guests/AddGuestView.h"
#include "features/ism/ISMCheckEditSheet.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/team_admin/PreferencesView.h"
#include "features/vessels/EditVesselView.h"
#include "features/vessels/ProfileForms.h"
#include "features/vessels/VesselProfileView.h"
#include "features/voyage/SavedWaypointEditor.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/yard/YardRefitView.h"
#include "features/yard/YardSheets.h"
#include "features/yard/YardTabs.h"
#include "store/ISMCheckLibrary.h"
#include "store/YardPeriodStore.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Every edit form, in one table. Each form is opened on a stored record and a field is changed in
// it; meanwhile another field of the same record changes in the store, as a pull (or another sheet)
// would change it. Saving keeps both changes. A record deleted while its form is open is not
// brought back by the save; the saved waypoint editor and the voyage planner save theirs again, as
// their screens are meant to.
namespace {

// Namespace scope lets the lambdas below use it without a capture. It must differ from the seeded
// values, or an edit that never reached the store would go unnoticed; the saved waypoint row also
// finds its record by this text.
const QString typed = u"typed in the form"_s;
// Kept different from the typed text so that a comparison shows which of the two changes was lost.
const QString pulled = u"changed elsewhere"_s;

// State of one test row, built anew each time so that no record carries over into the next. The
// members are destroyed before the StoreFixture base, so the widgets here go before the store they
// were given.
struct Fixture : StoreFixture {
    // A copy from the time the vessel was added. Later changes in the store do not show here, so
    // the rows that test the vessel read it again by id.
    Vessel vessel;
    QUuid id; // the record the form edits
    QUuid parent; // the guest of a guest document; the yard period of a work order or punch item
    std::unique_ptr<QWidget> screen; // the form, or the screen that holds it
    // Filled by seedYard and null in the other rows. It also provides the period store that the
    // yard rows read and change, which is reached through yard->store() and not through the
    // fixture's own store.
    std::unique_ptr<YardRefitView> yard;
    // Set only by the ISM check row, whose records live in this library and not in a collection of
    // the store.
    std::unique_ptr<ISMCheckLibrary> ism;
    // Set only by the vessel equipment row. PreferencesView is handed the object itself, so it has
    // to exist before that form is opened.
    std::unique_ptr<ViewOptionsStore> viewOptions;
    SyncStatus syncStatus;

    // The vessel is selected before any seed runs, because screens such as VesselSettingsView and
    // VoyagePlannerView are constructed from the store alone and are given no vessel id.
    Fixture()
    {
        vessel = addVessel(u"Aurora"_s);
        store->setSelectedVesselID(vessel.id);
    }

    // Looks the record up by id on each call and gives null once it is deleted, which is what the
    // isStored callbacks test. The callers use the result at once; none keeps the pointer across a
    // change to the store.
    template <typename T>
    const T *stored() const
    {
        return store->collection<T>().find(id);
    }
    // A change that arrives as a pull applies it: the store's change hooks stay quiet.
    template <typename T, typename Edit>
    void pull(const QUuid &recordID, Edit edit)
    {
        // The check makes a change that found no record fail the test instead of passing
        // unnoticed. QVERIFY returns only from this lambda, so the callback that called pull still
        // runs to its end.
        store->applyRemote([&] { QVERIFY(store->collection<T>().modify(recordID, edit)); });
    }
    // For records that have a collection of their own. A guest document, work order or punch item
    // is removed by editing the record that contains it.
    template <typename T>
    void pullDeletion(const QUuid &recordID)
    {
        store->applyRemote([&] { QVERIFY(store->collection<T>().remove(recordID)); });
    }
    // Takes ownership of a newly created view and hands back its own type, so a caller can go on
    // to beginEditing() or loadPlan(). The view has to be really shown: the deletion test ends by
    // checking that the form is no longer visible, which a form never shown would pass without
    // closing.
    template <typename View>
    View *show(View *view)
    {
        screen.reset(view);
        view->show();
        return view;
    }

    // The yard screen with one period open, and a change of that period as a load brings it.
    void seedYard(const YardPeriod &period)
    {
        // The period is saved before it is opened, since openPeriod is given only its id. Setting
        // parent here is what lets loadYard and the nested rows find the period later.
        yard = std::make_unique<YardRefitView>(*store);
        yard->store().savePeriod(period);
        yard->openPeriod(period.id);
        parent = period.id;
    }
    // Needs seedYard to have run, as the period is looked up through parent and used without a
    // null check.
    void loadYard(const std::function<void(YardPeriod &)> &edit)
    {
        // Starts from the period as stored at this moment, so the load differs from the store only
        // by what edit does. The form's unsaved text is not in it.
        YardPeriod period = *yard->store().find(parent);
        edit(period);
        // Replaces the vessel's whole list with this one period, which suits rows that seed a
        // single one. Since a period is passed in every case, the yard period row deletes its
        // record by calling replacePeriods with an empty list itself.
        yard->store().replacePeriods({period}, vessel.id);
    }
    // The tab is made active first, because tabView() is then asked for the view on display. The
    // cast gives null when Tab is not the class shown for that enum value, and the callers use the
    // result directly, so the two must be changed together.
    template <typename Tab>
    Tab *yardTab(YardPeriodDetailView::DetailTab tab)
    {
        yard->detailView()->setActiveTab(tab);
        return qobject_cast<Tab *>(yard->detailView()->tabView());
    }
};

// Sends key presses, as a user would, so the field also emits textEdited, which setText would not
// do. A field that was not found fails the check here.
void type(QLineEdit *field, const QString &text)
{
    QVERIFY(field);
    // With the old text selected, typing replaces it: a title of "Oil change" becomes "typed in
    // the form" and not a mix of both.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// One row of the table. Several rows fill it by position, so the order of these members matters:
// moving one, or adding one in the middle, shifts the callbacks after it. The widget returned by
// open is handed to edit and save, which cast it without a check to the class that the same row
// opened.
struct EditForm {
    // Adds the record (sets the fixture's id).
    std::function<void(Fixture &)> seed;
    // Opens the form on the record as the screen that offers it does.
    std::function<QWidget *(Fixture &)> open;
    // The user changes one field.
    std::function<void(Fixture &, QWidget *)> edit;
    // Another field of the record changes in the store.
    std::function<void(Fixture &)> changeElsewhere;
    // Calls the form's save method or clicks its confirm button, whichever the row's form offers.
    std::function<void(Fixture &, QWidget *)> save;
    // The two fields (and whatever else the change elsewhere touched) as stored.
    std::function<QStringList(Fixture &)> read;
    // Must list its values in the same order as read returns them, because the two lists are
    // compared whole.
    QStringList expected;
    // Deletes the record as a pull would; none where there is no deleting one alone.
    std::function<void(Fixture &)> deleteElsewhere;
    // Whether the record (or, for the forms that save it again, a record with the typed name) is stored.
    std::function<bool(Fixture &)> isStored;
    // Also the value that isStored must give after the save in the deletion test: false means the
    // record stays gone, true means it is back.
    bool savesDeletedAgain = false;
    // False for screens that stay open after a save, for which the deletion test does not look at
    // visibility.
    bool closes = true;
};

// Gives a flag a text form, so that it can stand in a QStringList beside the other values.
QString yesNo(bool value)
{
    return value ? u"yes"_s : u"no"_s;
}

// The usual form: opened on a record of the store's collection T as View(store, record) and saved
// with its save(). The user types into one line field of it; the change elsewhere and the deletion
// arrive as pulls.
template <typename T, typename View>
struct RecordForm {
    std::function<void(Fixture &)> seed;
    // Finds the line field to type into; a null result is reported by type().
    std::function<QLineEdit *(View &)> field;
    // Edits the stored record in place and should leave the field that the user types into alone,
    // or the two changes would collide.
    std::function<void(T &)> changeElsewhere;
    std::function<QStringList(const T &)> read;
    // Fits a read that returns the typed field first and the pulled one second. Rows that read a
    // third value give their own list.
    QStringList expected {typed, pulled};

    // Runs implicitly when a RecordForm is assigned into the map. The temporary is gone after that
    // statement, so the lambdas copy the members they need by name; capturing this would leave
    // them pointing at a destroyed object. The two flags keep their defaults, and a row that needs
    // others sets them afterwards.
    operator EditForm() const
    {
        return {
            seed,
            [](Fixture &f) -> QWidget * { return f.show(new View(*f.store, *f.stored<T>())); },
            [field = field](Fixture &, QWidget *w) { type(field(*static_cast<View *>(w)), typed); },
            [change = changeElsewhere](Fixture &f) { f.pull<T>(f.id, change); },
            [](Fixture &, QWidget *w) { static_cast<View *>(w)->save(); },
            [read = read](Fixture &f) { return read(*f.stored<T>()); },
            expected,
            [](Fixture &f) { f.pullDeletion<T>(f.id); },
            [](Fixture &f) { return f.stored<T>() != nullptr; },
        };
    }
};

// The keys serve both as test row names and for looking the form up again, so each must be unique:
// a second assignment under the same key would silently replace the first. QMap keeps them sorted,
// which sets the order in which the rows run.
QMap<QString, EditForm> editForms()
{
    QMap<QString, EditForm> forms;

    forms[u"crew member"_s] = RecordForm<CrewMember, AddCrewView> {
        .seed =
            [](Fixture &f) {
                CrewMember member(f.vessel.id, u"Ann"_s, u"Lee"_s, CrewRole::chef);
                // Starts with text so that a save that wrote back the form's opening copy would
                // show as "first" and not as an empty string.
                member.notes = u"first"_s;
                f.store->addCrewMember(member);
                f.id = member.id;
            },
        .field = [](AddCrewView &view) { return view.field(u"phone"_s); },
        .changeElsewhere =
            [](CrewMember &m) {
                m.notes = pulled;
                // Changes a list as well as a plain field. The form was opened with no
                // certificates, so writing its old list back would make the count read 0 where 1
                // is expected.
                m.certifications.append(CrewCertification {}); // another device's certificate
            },
        .read =
            [](const CrewMember &m) {
                return QStringList {m.phone, m.notes, QString::number(m.certifications.size())};
            },
        .expected = {typed, pulled, u"1"_s},
    };

    forms[u"guest"_s] = RecordForm<GuestProfile, AddGuestView> {
        .seed =
            [](Fixture &f) {
                GuestProfile guest(f.vessel.id);
                guest.firstName = u"Bo"_s;
                f.store->addGuestProfile(guest);
                f.id = guest.id;
            },
        .field = [](AddGuestView &view) { return view.field(u"Phone"_s); },
        .changeElsewhere = [](GuestProfile &g) { g.email = pulled; },
        .read =
            [](const GuestProfile &g) {
                return QStringList {g.phone, g.email};
            },
    };

    // Written out in full because the document lives inside its guest: each step goes through the
    // guest's id in parent. Deleting it empties the guest's list and leaves the guest stored, so
    // the lookups afterwards still find a guest to ask.
    forms[u"guest document"_s] = {
        [](Fixture &f) {
            GuestProfile guest(f.vessel.id);
            guest.firstName = u"Bo"_s;
            GuestDocument document;
            document.issuingBody = u"State"_s;
            guest.documents.append(document);
            f.store->addGuestProfile(guest);
            f.parent = guest.id;
            f.id = document.id;
        },
        [](Fixture &f) -> QWidget * {
            const GuestProfile &guest = *f.store->collection<GuestProfile>().find(f.parent);
            return f.show(new AddGuestDocumentView(*f.store, guest, guest.documents.first()));
        },
        [](Fixture &, QWidget *w) { type(static_cast<AddGuestDocumentView *>(w)->field(u"Issuing body"_s), typed); },
        [](Fixture &f) {
            f.pull<GuestProfile>(f.parent, [](GuestProfile &g) { g.documents.first().documentNumber = pulled; });
        },
        [](Fixture &, QWidget *w) { static_cast<AddGuestDocumentView *>(w)->save(); },
        [](Fixture &f) {
            const GuestDocument &d = f.store->collection<GuestProfile>().find(f.parent)->documents.first();
            return QStringList {d.issuingBody, d.documentNumber};
        },
        {typed, pulled},
        [](Fixture &f) { f.pull<GuestProfile>(f.parent, [](GuestProfile &g) { g.documents.clear(); }); },
        [](Fixture &f) { return !f.store->collection<GuestProfile>().find(f.parent)->documents.isEmpty(); },
    };

    forms[u"contact"_s] = RecordForm<ShipContact, AddContactView> {
        .seed =
            [](Fixture &f) {
                ShipContact contact = ShipContact::newForVessel(f.vessel.id);
                contact.firstName = u"Sam"_s;
                f.store->addContact(contact);
                f.id = contact.id;
            },
        .field = [](AddContactView &view) { return view.field(u"Phone"_s); },
        .changeElsewhere = [](ShipContact &c) { c.website = pulled; },
        .read =
            [](const ShipContact &c) {
                return QStringList {c.phone, c.website};
            },
    };

    forms[u"subscription"_s] = RecordForm<SubscriptionAccount, AddSubscriptionView> {
        .seed =
            [](Fixture &f) {
                SubscriptionAccount account;
                account.serviceName = u"Starlink"_s;
                account.vesselID = f.vessel.id;
                f.store->addSubscription(account);
                f.id = account.id;
            },
        .field = [](AddSubscriptionView &view) { return view.field(u"Login URL"_s); },
        .changeElsewhere = [](SubscriptionAccount &a) { a.notes = pulled; },
        .read =
            [](const SubscriptionAccount &a) {
                return QStringList {a.loginURL, a.notes};
            },
    };

    forms[u"equipment"_s] = RecordForm<EquipmentItem, AddEquipmentView> {
        .seed =
            [](Fixture &f) {
                EquipmentItem item;
                item.vesselID = f.vessel.id;
                item.component = u"Watermaker"_s;
                f.store->addEquipment(item);
                f.id = item.id;
            },
        .field = [](AddEquipmentView &view) { return view.makeField(); },
        .changeElsewhere = [](EquipmentItem &i) { i.serialNumber = pulled; },
        .read =
            [](const EquipmentItem &i) {
                return QStringList {i.make, i.serialNumber};
            },
    };

    // The file another device attached meanwhile stays attached.
    forms[u"ship document"_s] = RecordForm<ShipDocument, AddDocumentView> {
        .seed =
            [](Fixture &f) {
                ShipDocument document;
                document.vesselID = f.vessel.id;
                document.title = u"Registry"_s;
                f.store->collection<ShipDocument>().add(document);
                f.id = document.id;
            },
        .field = [](AddDocumentView &view) { return view.numberField(); },
        .changeElsewhere =
            [](ShipDocument &d) {
                d.fileName = pulled;
                d.filePath = u"registry.pdf"_s;
                d.fileType = DocFileType::pdf;
            },
        .read =
            [](const ShipDocument &d) {
                // Compares the path as well as the name, so a save that kept only part of the
                // attachment would fail.
                return QStringList {d.documentNumber, d.fileName, d.filePath};
            },
        .expected = {typed, pulled, u"registry.pdf"_s},
    };

    forms[u"MARPOL entry"_s] = RecordForm<MarpolRecord, AddMarpolRecordView> {
        .seed =
            [](Fixture &f) {
                MarpolRecord record;
                record.vesselID = f.vessel.id;
                record.operationCategory = u"Bunkering"_s;
                f.store->addMarpolRecord(record);
                f.id = record.id;
            },
        .field = [](AddMarpolRecordView &view) { return view.portField(); },
        .changeElsewhere = [](MarpolRecord &r) { r.notes = pulled; },
        .read =
            [](const MarpolRecord &r) {
                return QStringList {r.port, r.notes};
            },
    };

    forms[u"GMDSS test"_s] = RecordForm<GMDSSTestLog, AddGMDSSTestLogView> {
        .seed =
            [](Fixture &f) {
                GMDSSTestLog log;
                log.vesselID = f.vessel.id;
                f.store->addGMDSSTestLog(log);
                f.id = log.id;
            },
        .field = [](AddGMDSSTestLogView &view) { return view.performedByField(); },
        .changeElsewhere = [](GMDSSTestLog &l) { l.notes = pulled; },
        .read =
            [](const GMDSSTestLog &l) {
                return QStringList {l.performedBy, l.notes};
            },
    };

    // RecordForm does not fit here, since this editor's constructor takes a third argument.
    forms[u"calendar event"_s] = {
        [](Fixture &f) {
            CalendarEvent event;
            event.vesselID = f.vessel.id;
            event.title = u"Haul-out"_s;
            event.startDate = QDateTime(QDate(2026, 6, 3), QTime(9, 0), Qt::UTC);
            f.store->addCalendarEvent(event);
            f.id = event.id;
        },
        [](Fixture &f) -> QWidget * {
            return f.show(new CalendarEventEditor(*f.store, *f.stored<CalendarEvent>(), QDateTime()));
        },
        [](Fixture &, QWidget *w) { type(static_cast<CalendarEventEditor *>(w)->locationField(), typed); },
        [](Fixture &f) { f.pull<CalendarEvent>(f.id, [](CalendarEvent &e) { e.notes = pulled; }); },
        [](Fixture &, QWidget *w) { static_cast<CalendarEventEditor *>(w)->save(); },
        [](Fixture &f) {
            return QStringList {f.stored<CalendarEvent>()->location, f.stored<CalendarEvent>()->notes};
        },
        {typed, pulled},
        [](Fixture &f) { f.pullDeletion<CalendarEvent>(f.id); },
        [](Fixture &f) { return f.stored<CalendarEvent>() != nullptr; },
    };

    // A punch item that a load brought meanwhile stays with the period.
    forms[u"yard period"_s] = {
        [](Fixture &f) {
            YardPeriod period;
            period.vesselID = f.vessel.id;
            period.name = u"Haul-out"_s;
            f.seedYard(period);
            // Here the record is the period itself, so id and parent hold the same value.
            f.id = period.id;
        },
        [](Fixture &f) { return f.yard->detailView()->openEditSheet(); },
        [](Fixture &, QWidget *w) { type(static_cast<EditYardPeriodSheet *>(w)->yardField(), typed); },
        [](Fixture &f) {
            // The form was opened while the punch list was empty. After the save the list must
            // hold 1 item; a save that wrote the form's own copy of the period would bring it back
            // to 0.
            f.loadYard([&](YardPeriod &p) {
                p.notes = pulled;
                PunchListItem item;
                item.vesselID = f.vessel.id;
                item.yardPeriodID = p.id;
                p.punchList.append(item);
            });
        },
        [](Fixture &, QWidget *w) { static_cast<EditYardPeriodSheet *>(w)->confirmButton()->click(); },
        [](Fixture &f) {
            const YardPeriod *p = f.yard->store().find(f.id);
            return QStringList {p->yardName, p->notes, QString::number(p->punchList.size())};
        },
        {typed, pulled, u"1"_s},
        [](Fixture &f) { f.yard->store().replacePeriods({}, f.vessel.id); },
        [](Fixture &f) { return f.yard->store().find(f.id) != nullptr; },
    };

    forms[u"work order"_s] = {
        [](Fixture &f) {
            YardPeriod period;
            period.vesselID = f.vessel.id;
            WorkOrder order(f.vessel.id, period.id);
            order.title = u"Antifouling"_s;
            // The order is in the period before seedYard stores it, so the tab can later find it
            // by id when it opens the sheet.
            period.workOrders.append(order);
            f.seedYard(period);
            // The id is the order's while seedYard has set parent to the period's; the sheet is
            // opened by the first, and the stored order is read through the second.
            f.id = order.id;
        },
        [](Fixture &f) {
            return f.yardTab<YardWorkOrdersTab>(YardPeriodDetailView::DetailTab::workOrders)->openSheet(f.id);
        },
        [](Fixture &, QWidget *w) { type(static_cast<WorkOrderEditSheet *>(w)->contractorField(), typed); },
        [](Fixture &f) { f.loadYard([](YardPeriod &p) { p.workOrders.first().status = WorkOrderStatus::complete; }); },
        [](Fixture &, QWidget *w) { static_cast<WorkOrderEditSheet *>(w)->confirmButton()->click(); },
        [](Fixture &f) {
            // Taking the first entry is enough because the row seeds exactly one order.
            const WorkOrder &o = f.yard->store().find(f.parent)->workOrders.first();
            // The change elsewhere is to an enum and not to a text, so the expected value is the
            // status's raw text, "Complete", in place of the usual pulled string.
            return QStringList {o.contractor, rawValue(o.status)};
        },
        {typed, u"Complete"_s},
        [](Fixture &f) { f.loadYard([](YardPeriod &p) { p.workOrders.clear(); }); },
        [](Fixture &f) { return !f.yard->store().find(f.parent)->workOrders.isEmpty(); },
    };

    // Follows the work order row: clearing the punch list deletes the item but keeps the period,
    // so isStored can still look the period up and find its list empty.
    forms[u"punch list item"_s] = {
        [](Fixture &f) {
            YardPeriod period;
            period.vesselID = f.vessel.id;
            PunchListItem item;
            item.vesselID = f.vessel.id;
            item.yardPeriodID = period.id;
            item.title = u"Hatch seal"_s;
            period.punchList.append(item);
            f.seedYard(period);
            f.id = item.id;
        },
        [](Fixture &f) {
            return f.yardTab<YardPunchListTab>(YardPeriodDetailView::DetailTab::punchList)->openSheet(f.id);
        },
        [](Fixture &, QWidget *w) { type(static_cast<PunchListEditSheet *>(w)->titleField(), typed); },
        [](Fixture &f) { f.loadYard([](YardPeriod &p) { p.punchList.first().assignedTo = pulled; }); },
        [](Fixture &, QWidget *w) { static_cast<PunchListEditSheet *>(w)->confirmButton()->click(); },
        [](Fixture &f) {
            const PunchListItem &i = f.yard->store().find(f.parent)->punchList.first();
            return QStringList {i.title, i.assignedTo};
        },
        {typed, pulled},
        [](Fixture &f) { f.loadYard([](YardPeriod &p) { p.punchList.clear(); }); },
        [](Fixture &f) { return !f.yard->store().find(f.parent)->punchList.isEmpty(); },
    };

    forms[u"task"_s] = {
        [](Fixture &f) {
            MaintenanceTask task;
            task.vesselID = f.vessel.id;
            task.title = u"Oil change"_s;
            task.notes = u"first"_s;
            f.store->addTask(task);
            f.id = task.id;
        },
        [](Fixture &f) -> QWidget * {
            auto *view = f.show(new TaskDetailView(*f.store, *f.stored<MaintenanceTask>()));
            // The task screen is put into editing before its fields are used, because the typing
            // step takes the title field from editFields().
            view->beginEditing();
            return view;
        },
        [](Fixture &, QWidget *w) { type(static_cast<TaskDetailView *>(w)->editFields().title, typed); },
        [](Fixture &f) { f.pull<MaintenanceTask>(f.id, [](MaintenanceTask &t) { t.notes = pulled; }); },
        [](Fixture &, QWidget *w) { static_cast<TaskDetailView *>(w)->saveEdits(); },
        [](Fixture &f) {
            return QStringList {f.stored<MaintenanceTask>()->title, f.stored<MaintenanceTask>()->notes};
        },
        {typed, pulled},
        [](Fixture &f) { f.pullDeletion<MaintenanceTask>(f.id); },
        [](Fixture &f) { return f.stored<MaintenanceTask>() != nullptr; },
    };

    // Nothing needs adding, as the Fixture constructor has already stored the vessel; the seed
    // only points id at it.
    forms[u"vessel"_s] = RecordForm<Vessel, EditVesselView> {
        .seed = [](Fixture &f) { f.id = f.vessel.id; },
        .field = [](EditVesselView &view) { return view.typeField(); },
        .changeElsewhere = [](Vessel &v) { v.name = pulled; },
        .read =
            [](const Vessel &v) {
                return QStringList {v.type, v.name};
            },
    };

    // The profile screen keeps its unsaved edit when another device's profile arrives.
    forms[u"vessel profile"_s] = {
        [](Fixture &f) {
            f.store->saveVesselProfile(VesselProfile(f.vessel.id));
            // A profile is saved and fetched by its vessel's id, so that id stands for the record
            // here.
            f.id = f.vessel.id;
        },
        [](Fixture &f) -> QWidget * { return f.show(new VesselSettingsView(*f.store)); },
        [](Fixture &, QWidget *w) {
            // The field is found by the profile member it edits, so the row depends on homePort
            // staying in the registration section.
            type(static_cast<VesselSettingsView *>(w)
                     ->form(ProfileSection::registration)
                     ->editorOf(&VesselProfile::homePort),
                typed);
        },
        [](Fixture &f) {
            // The stored profile still has the old home port, because the form has not been saved
            // yet. Saving this whole copy is therefore a pull that knows nothing of the typed
            // text, and the form must hold on to its edit.
            VesselProfile profile = f.store->vesselProfile(f.vessel.id);
            profile.mmsi = pulled;
            f.store->applyRemote([&] { f.store->saveVesselProfile(profile); });
        },
        [](Fixture &, QWidget *w) { static_cast<VesselSettingsView *>(w)->save(); },
        [](Fixture &f) {
            const VesselProfile profile = f.store->vesselProfile(f.vessel.id);
            return QStringList {profile.homePort, profile.mmsi};
        },
        {typed, pulled},
        {},
        {},
        false,
        false,
    };

    forms[u"vessel equipment"_s] = {
        [](Fixture &f) {
            f.id = f.vessel.id;
            // Both values are set outright so that the outcome does not depend on the defaults.
            // The user takes the engines from 1 to 3 and the pull turns the generator from no to
            // yes; a result of "1" or "no" tells which change was lost.
            f.store->collection<Vessel>().modify(f.id, [](Vessel &v) {
                v.numberOfEngines = 1;
                v.hasGenerator = false;
            });
            f.viewOptions = std::make_unique<ViewOptionsStore>(*f.defaults);
        },
        [](Fixture &f) -> QWidget * {
            auto *view = f.show(new PreferencesView(*f.store, {}, *f.viewOptions, f.syncStatus));
            // Picks the vessel before the draft is changed, since the setter for the number of
            // engines names no vessel.
            view->selectVessel(f.id);
            return view;
        },
        [](Fixture &, QWidget *w) { static_cast<PreferencesView *>(w)->setDraftNumberOfEngines(3); },
        [](Fixture &f) { f.pull<Vessel>(f.id, [](Vessel &v) { v.hasGenerator = true; }); },
        [](Fixture &, QWidget *w) { static_cast<PreferencesView *>(w)->saveVesselConfig(); },
        [](Fixture &f) {
            return QStringList {
                QString::number(f.stored<Vessel>()->numberOfEngines), yesNo(f.stored<Vessel>()->hasGenerator)};
        },
        {u"3"_s, u"yes"_s},
        [](Fixture &f) { f.pullDeletion<Vessel>(f.id); },
        [](Fixture &f) { return f.stored<Vessel>() != nullptr; },
        false,
        false,
    };

    forms[u"ISM check"_s] = {
        [](Fixture &f) {
            // These checks are kept in a library over the fixture's defaults, so this row changes
            // and deletes them through the library's own methods and not through pull.
            f.ism = std::make_unique<ISMCheckLibrary>(f.defaults.get());
            ISMCheckDefinition check;
            check.title = u"Fire drill"_s;
            check.intervalDays = 30;
            f.ism->add(check);
            f.id = check.id;
        },
        [](Fixture &f) -> QWidget * {
            for (const ISMCheckDefinition &check : f.ism->checks()) {
                if (check.id == f.id)
                    return f.show(new ISMCheckEditSheet(*f.ism, check));
            }
            // A check that is not found gives no form, which the test catches right after opening.
            return nullptr;
        },
        [](Fixture &, QWidget *w) { type(static_cast<ISMCheckEditSheet *>(w)->titleField(), typed); },
        [](Fixture &f) {
            // The loop variable is a copy, so the new notes reach the library only through
            // update().
            for (ISMCheckDefinition check : f.ism->checks()) {
                if (check.id == f.id) {
                    check.notes = pulled;
                    f.ism->update(check);
                }
            }
        },
        [](Fixture &, QWidget *w) { static_cast<ISMCheckEditSheet *>(w)->save(); },
        [](Fixture &f) {
            for (const ISMCheckDefinition &check : f.ism->checks()) {
                if (check.id == f.id)
                    return QStringList {check.title, check.notes};
            }
            // An empty list cannot equal the two expected values, so a missing check fails the
            // comparison instead of crashing it.
            return QStringList();
        },
        {typed, pulled},
        [](Fixture &f) {
            for (const ISMCheckDefinition &check : f.ism->checks()) {
                if (check.id == f.id) {
                    f.ism->remove(check);
                    // The search ends with the removal, so the loop takes no further step after
                    // the library has changed.
                    return;
                }
            }
        },
        [](Fixture &f) {
            return std::any_of(f.ism->checks().cbegin(), f.ism->checks().cend(),
                [&](const ISMCheckDefinition &check) { return check.id == f.id; });
        },
    };

    forms[u"saved waypoint"_s] = RecordForm<SavedWaypoint, SavedWaypointEditor> {
        .seed =
            [](Fixture &f) {
                SavedWaypoint waypoint;
                waypoint.name = u"Bimini"_s;
                waypoint.latitude = 25.7267;
                waypoint.longitude = -79.2967;
                f.store->collection<SavedWaypoint>().add(waypoint);
                f.id = waypoint.id;
            },
        .field = [](SavedWaypointEditor &view) { return view.nameField(); },
        .changeElsewhere = [](SavedWaypoint &p) { p.notes = pulled; },
        .read =
            [](const SavedWaypoint &p) {
                return QStringList {p.name, p.notes};
            },
    };
    // Takes the place of the lookup by id that RecordForm supplied. Once the original is deleted
    // no waypoint has the typed name, so finding one after the save shows that the form stored it,
    // under whatever id.
    forms[u"saved waypoint"_s].isStored = [](Fixture &f) {
        const QList<SavedWaypoint> &all = f.store->collection<SavedWaypoint>().items();
        return std::any_of(all.cbegin(), all.cend(), [](const SavedWaypoint &p) { return p.name == typed; });
    };
    forms[u"saved waypoint"_s].savesDeletedAgain = true;

    // The planner saves a deleted plan again, but unlike the waypoint row this one still looks by
    // id, so the plan must come back under the id it had. The last flag is false because the
    // planner stays open after saving.
    forms[u"voyage plan"_s] = {
        [](Fixture &f) {
            VoyagePlan plan;
            plan.vesselID = f.vessel.id;
            plan.planName = u"Bahamas"_s;
            f.store->addVoyagePlan(plan);
            f.id = plan.id;
        },
        [](Fixture &f) -> QWidget * {
            auto *view = f.show(new VoyagePlannerView(*f.store));
            // The planner is constructed without a plan, so the stored one has to be loaded before
            // its name is edited.
            view->loadPlan(*f.stored<VoyagePlan>());
            return view;
        },
        [](Fixture &, QWidget *w) { type(static_cast<VoyagePlannerView *>(w)->planNameField(), typed); },
        [](Fixture &f) { f.pull<VoyagePlan>(f.id, [](VoyagePlan &p) { p.notes = pulled; }); },
        [](Fixture &, QWidget *w) { static_cast<VoyagePlannerView *>(w)->savePlan(); },
        [](Fixture &f) {
            return QStringList {f.stored<VoyagePlan>()->planName, f.stored<VoyagePlan>()->notes};
        },
        {typed, pulled},
        [](Fixture &f) { f.pullDeletion<VoyagePlan>(f.id); },
        [](Fixture &f) { return f.stored<VoyagePlan>() != nullptr; },
        true,
        false,
    };

    // The line field is found by its object name, here and in the bunkering row. Renaming the
    // object in the form makes findChild return null, which type() reports.
    forms[u"ship's log entry"_s] = RecordForm<ShipsLogEntry, AddShipsLogEntryView> {
        .seed =
            [](Fixture &f) {
                ShipsLogEntry entry;
                entry.vesselID = f.vessel.id;
                entry.hoursUnderway = 4;
                entry.departurePort = u"Nassau"_s;
                f.store->addShipsLogEntry(entry);
                f.id = entry.id;
            },
        .field = [](AddShipsLogEntryView &view) { return view.findChild<QLineEdit *>(u"departure"_s); },
        .changeElsewhere = [](ShipsLogEntry &e) { e.notes = pulled; },
        .read =
            [](const ShipsLogEntry &e) {
                return QStringList {e.departurePort, e.notes};
            },
    };

    forms[u"bunkering"_s] = RecordForm<BunkeringRecord, BunkeringFormView> {
        .seed =
            [](Fixture &f) {
                BunkeringRecord record;
                record.vesselID = f.vessel.id;
                record.vesselName = f.vessel.name;
                // The user's text replaces this port, so reading "Nice" after the save would mean
                // that the edit was lost.
                record.port = u"Nice"_s;
                record.quantityGallons = 250;
                f.store->addBunkeringRecord(record);
                f.id = record.id;
            },
        .field = [](BunkeringFormView &view) { return view.findChild<QLineEdit *>(u"port"_s); },
        .changeElsewhere = [](BunkeringRecord &r) { r.notes = pulled; },
        .read =
            [](const BunkeringRecord &r) {
                return QStringList {r.port, r.notes};
            },
    };

    return forms;
}

} // namespace

// Qt Test runs the private slots and pairs each with the data function of the same name plus
// _data. formRows stands outside that section so that it is not run as a test itself.
class TestEditForms : public QObject {
    Q_OBJECT

    static void formRows(bool deletable)
    {
        // The row carries only the form's name; the test fetches the callbacks by it from a table
        // of its own.
        QTest::addColumn<QString>("form");
        const QMap<QString, EditForm> forms = editForms();
        for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
            // An empty std::function counts as false, and calling one would throw. That leaves out
            // the vessel profile row, the one form without a deletion, so its empty isStored is
            // not called either.
            if (!deletable || it->deleteElsewhere)
                QTest::newRow(it.key().toUtf8().constData()) << it.key();
        }
    }

private slots:
    void keepsWhatChangedMeanwhile_data() { formRows(false); }
    void keepsWhatChangedMeanwhile()
    {
        QFETCH(QString, form);
        // The name comes from the same table, so it is always found; an unknown one would give an
        // EditForm with empty callbacks.
        const EditForm edit = editForms().value(form);
        Fixture f;
        edit.seed(f);
        // QPointer turns null if the widget is destroyed, so a form that deletes itself on closing
        // leaves no dangling pointer.
        QPointer<QWidget> sheet = edit.open(f);
        QVERIFY(sheet);
        edit.edit(f, sheet);
        // Must come after the form is open. Made earlier, the change would already be in the copy
        // the form starts from, and the test would pass even for a save that overwrites the whole
        // record.
        edit.changeElsewhere(f);
        edit.save(f, sheet);
        // For the guest row this expects the typed phone and the pulled email. A form that saved
        // its opening copy would lose the email, and one that reloaded and dropped its edit would
        // lose the phone.
        QCOMPARE(edit.read(f), edit.expected);
    }

    void deletedMeanwhileIsNotBroughtBack_data() { formRows(true); }
    void deletedMeanwhileIsNotBroughtBack()
    {
        QFETCH(QString, form);
        const EditForm edit = editForms().value(form);
        Fixture f;
        edit.seed(f);
        QPointer<QWidget> sheet = edit.open(f);
        QVERIFY(sheet);
        edit.edit(f, sheet);
        edit.deleteElsewhere(f);
        // Makes sure that the deletion took effect, as otherwise the check after the save would
        // prove nothing. Rows that save the record again are let through here.
        QVERIFY(!edit.isStored(f) || edit.savesDeletedAgain);
        edit.save(f, sheet);
        // For a contact both sides must be false, for a voyage plan both must be true, so a form
        // that is meant to save again also fails if it stops doing so.
        QCOMPARE(edit.isStored(f), edit.savesDeletedAgain);
        // A form may close by being hidden or by being destroyed, and either is accepted. This
        // also catches a form that stays open because it found no record to save to.
        if (edit.closes)
            QVERIFY(!sheet || !sheet->isVisible());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestEditForms)
#include "tst_edit_forms.moc"
