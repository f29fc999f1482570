/*
 * Builds the application's main window over a store filled with known records and a cloud that
 * answers from memory, and reads the records back as texts or ids for a walk to compare. The
 * constructor signs in, fills the store, attaches the cloud and only then makes the window; the
 * destructor takes them down starting with the window. Requests of both clients meet in one
 * transport, which counts reads, keeps writes and serves the board rows that seeding left behind.
 * The shared clients, the ISM library, the link handlers and the board rows belong to the process,
 * so one window must be gone before the next is made.
 */
#include "WalkedWindow.h"

#include "CloudTestSupport.h"

#include "app/ActionRegistry.h"
#include "app/ContentView.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/TabRouter.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"
#include "features/Features.h"
#include "features/team_admin/AdminClient.h"
#include "model/JsonWriter.h"
#include "store/CrewBoardLoad.h"
#include "store/ISMCheckLibrary.h"
#include "store/YardPeriodStore.h"

#include <QDesktopServices>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One receiver serves every window in turn; as a function static it outlives each of them, so a
// registered handler never points at a destroyed object.
LinkSink &linkSink()
{
    static LinkSink sink;
    return sink;
}

// Installing and removing the handlers both run over this list, so a scheme added here is also
// given back when the window goes.
const QStringList linkSchemes {u"http"_s, u"https"_s, u"mailto"_s, u"tel"_s, u"file"_s};

// Written by boardPostRows() and read by recordIDs(), which so names the same post that the
// transport serves. It is null until a window has been seeded.
QUuid &boardPostID()
{
    static QUuid id;
    return id;
}

// One table of the four the yard and the crew board read from the cloud: the crew board's post
// comes back as the cloud holds it; the rest of the reads fail as if offline.
QByteArray boardPostRows(const QString &name)
{
    SBCrewBoardPostRow row;
    boardPostID() = QUuid::createUuid();
    // The text is upper case without braces, while the holder keeps the QUuid itself, so comparing
    // ids does not depend on how they are spelled.
    row.id = boardPostID().toString(QUuid::WithoutBraces).toUpper();
    row.userId = u"0be7a1e5-0000-4000-8000-0000000000ff"_s; // another member wrote it
    row.accountId = WalkedWindow::accountID;
    row.authorName = name;
    row.type = u"announcement"_s;
    row.department = u"all"_s;
    row.priority = u"normal"_s;
    row.title = name;
    row.body = name;
    row.requiresAcknowledgment = true;
    return encodeJSONArray(QList<SBCrewBoardPostRow> {row}, JsonCoding::cloud()).value_or("[]");
}

// Kept outside the window because seeding fills it before any request is made; the transport reads
// it at each request for posts.
QByteArray &boardRows()
{
    static QByteArray rows;
    return rows;
}

// The key is the collection's table name and the value its whole JSON array, so an added, removed,
// edited or moved record changes the text. A collection that cannot be encoded gives a fixed word
// instead of failing.
template <typename T>
void addRecords(QHash<QString, QByteArray> &out, const AppViewModel &store)
{
    const RecordListModel<T> &collection = store.collection<T>();
    out.insert(collection.spec().table, encodeJSONArray(collection.items()).value_or("unencodable"));
}

template <typename T>
void addIDs(QHash<QString, QSet<QUuid>> &out, const AppViewModel &store)
{
    const RecordListModel<T> &collection = store.collection<T>();
    // Indexing creates the entry even when the collection is empty, so each table has a key and an
    // emptied one shows as an empty set.
    QSet<QUuid> &ids = out[collection.spec().table];
    for (const T &record : collection.items())
        ids.insert(record.id);
}

template <typename T>
std::function<void()> keepRecords(AppViewModel &store)
{
    // The items are copied into the closure at this moment, but the store is held by reference:
    // the closure must not be called once the store is gone.
    return [&store, items = store.collection<T>().items()] { store.collection<T>().assign(items); };
}

// Applies the one-type helpers above to each type of a list by pack expansion, in the order
// listed. A new kind of record added to the alias below joins the texts, the ids and the restoring
// at once.
template <typename... T>
struct Collections {
    static void records(QHash<QString, QByteArray> &out, const AppViewModel &store)
    {
        (addRecords<T>(out, store), ...);
    }
    static void ids(QHash<QString, QSet<QUuid>> &out, const AppViewModel &store) { (addIDs<T>(out, store), ...); }
    static QList<std::function<void()>> keep(AppViewModel &store) { return {keepRecords<T>(store)...}; }
};
using Every = Collections<Vessel, MaintenanceTask, ServiceLog, ShipsLogEntry, VesselProfile, BunkeringRecord,
    EquipmentItem, SubscriptionAccount, ShipDocument, ShipContact, VoyagePlan, SavedWaypoint, ISMRecord, MarpolRecord,
    GMDSSTestLog, CrewMember, GuestProfile, CalendarEvent>;

} // namespace

// The list grows across windows and is not emptied here, so a caller compares its size before and
// after a click rather than with zero.
QList<QUrl> LinkSink::opened;

bool RecordingTransport::isRead(const HttpRequest &request)
{
    if (request.method == "GET" || request.method == "HEAD")
        return true;
    const QString path = request.url.path();
    if (path.endsWith(u"/rpc/admin_account_summary"_s) || path.endsWith(u"/api/admin-stats"_s)
        || path.endsWith(u"/api/admin-user-stats"_s))
        return true;
    // The administrator back end relays a listing as a POST that names the method it relays.
    return path.endsWith(u"/api/admin"_s) && request.body.contains("\"method\":\"GET\"");
}

// Only the end of the path is looked at, neither the method nor the row's owner, so it is meant to
// be asked about requests already known to be writes.
bool RecordingTransport::isOwnRow(const HttpRequest &request)
{
    const QString path = request.url.path();
    return path.endsWith(u"/crew_board_acknowledgments"_s) || path.endsWith(u"/user_settings"_s)
        || path.endsWith(u"/user_profiles"_s);
}

QCoro::Task<HttpReply> RecordingTransport::send(HttpRequest request)
{
    if (isRead(request)) {
        // Counted before the answer is chosen, so the reads that succeed and those that throw both
        // show in the total.
        ++reads;
        const QString path = request.url.path();
        if (path.endsWith(u"/crew_board_posts"_s))
            co_return HttpReply {200, boardRows().isEmpty() ? QByteArray("[]") : boardRows()};
        if (path.endsWith(u"/crew_board_acknowledgments"_s))
            co_return HttpReply {200, "[]"};
        // Not worth a retry: nothing is left waiting once the window is gone.
        throw TransportError(TransportError::Kind::other, u"offline"_s);
    }
    // Stored before the callback runs, so a callback that looks at the list finds the request it
    // was given as the last one.
    writes.append(request);
    if (onWrite)
        onWrite(request);
    co_return HttpReply {201, "[]"};
}

// A first run takes neither branch of the filling below and so gets an account but no vessel.
WalkedWindow::WalkedWindow(std::optional<TeamRole> role, const QString &name, Start start)
{
    f.signIn(userID, u"member@corvanta.test"_s);
    store().loadLocal();
    // Both flags go into the preferences before the window is built from them, keyed to the same
    // user that was signed in above.
    f.defaults->setBoolean(u"termsAccepted_"_s + userID, true);
    f.defaults->setBoolean(ContentView::featureTourKey, true);
    store().setAccountID(accountID);
    setRole(role);
    // The ISM checks are kept per user beside the collections; this window's store holds them.
    ISMCheckLibrary::setShared(std::make_unique<ISMCheckLibrary>(f.defaults.get()));
    ISMCheckLibrary::shared().load();
    if (start == Start::seeded) {
        seed(name);
    } else if (start == Start::emptyVessel) {
        Vessel vessel(name, name, 80, 1000);
        store().addVessel(vessel);
        store().setSelectedVesselID(vessel.id);
        // The rows outlast the window that seeded them; without this an empty vessel would still
        // be served the post of an earlier seeded window.
        boardRows() = "[]";
    }
    // Attached after the store is filled, so the seeding calls run before the store is given this
    // client, and before the window exists to ask it for anything.
    installCloud();

    MainWindow::Parts parts = f.windowParts();
    parts.features = corvantaFeatures();
    window = std::make_unique<MainWindow>(std::move(parts));
    window->resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
    window->show();
    // On failure QVERIFY returns from the constructor, leaving an object the caller still holds;
    // callers therefore check QTest::currentTestFailed() before using it.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);
}

void WalkedWindow::setRole(std::optional<TeamRole> role)
{
    // The list is rebuilt whole, so no role leaves it empty and a second call replaces the member
    // instead of adding one. The member keeps a fixed id, so a change of role is seen on the same
    // membership.
    m_members.clear();
    if (role) {
        AccountMember member;
        member.id = QUuid::fromString(u"3e3e0000-0000-4000-8000-000000000001"_s);
        member.accountId = QUuid::fromString(accountID);
        member.userId = QUuid::fromString(userID);
        member.name = u"Walker"_s;
        member.role = *role;
        m_members = {member};
    }
    store().setAccountMembers(m_members);
}

WalkedWindow::~WalkedWindow()
{
    // The window goes first, while the store and the clients its screens use still exist. The
    // clients follow in the body because they reach the session through a raw pointer, and the
    // members are destroyed only after the body ends.
    window.reset();
    store().setCloudClient(nullptr);
    CrewBoardCloud::setShared(nullptr);
    AdminClient::setShared(nullptr);
    SupabaseClient::setShared(nullptr);
    ISMCheckLibrary::resetShared();
    for (const QString &scheme : linkSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void WalkedWindow::installCloud()
{
    m_session = SessionStore::inMemory(f.defaults.get());
    m_session->write(SessionStore::accessTokenKey, tokenFor(userID));
    m_session->write(SessionStore::refreshTokenKey, u"refresh"_s);
    m_session->write(SessionStore::userIDKey, userID);
    auto client
        = std::make_unique<SupabaseClient>(CloudConfig {u"http://cloud.test"_s, u"anon"_s}, cloud, m_session.get());
    // The plain pointer is taken before ownership moves to the shared slot, as the local client is
    // null afterwards. The store only borrows it, which is why the destructor clears the store's
    // pointer before the slot.
    SupabaseClient *shared = client.get();
    SupabaseClient::setShared(std::move(client));
    store().setCloudClient(shared);
    // A reload (a switch of vessel) resolves the same account and membership again, as the cloud
    // would answer.
    store().setAccountResolver([this] {
        store().setAccountID(accountID);
        store().setAccountMembers(m_members);
    });
    CrewBoardCloud::setShared(CrewBoardCloud::over(*shared));
    SessionStore *session = m_session.get();
    // Given the same transport as the other client, so its requests land in the same list and
    // count. The token is fetched through the callback at each use.
    AdminClient::setShared(std::make_unique<AdminClient>(
        u"https://cloud.test"_s, "anon"_ba, cloud, [session] { return session->accessToken(); }));
    for (const QString &scheme : linkSchemes)
        QDesktopServices::setUrlHandler(scheme, &linkSink(), "open");
}

void WalkedWindow::seed(const QString &name)
{
    AppViewModel &s = store();
    // Read once, so all the dates below are offsets from the same moment.
    const QDateTime now = Clock::now();
    Vessel vessel(name, name, 80, 1000);
    s.addVessel(vessel);
    s.setSelectedVesselID(vessel.id);
    const QUuid v = vessel.id;

    QUuid firstTask;
    // Gives one task overdue by three days, one due in five and one due in sixty; only the two
    // still ahead recur, every 30 days.
    for (const int days : {-3, 5, 60}) {
        MaintenanceTask task;
        task.vesselID = v;
        task.title = name;
        task.notes = name;
        task.dueDate = now.addDays(days);
        if (days > 0)
            task.recurringDays = 30;
        // Keeps the id of the first task made, the overdue one, for the service log below to refer
        // to.
        if (firstTask.isNull())
            firstTask = task.id;
        s.addTask(task);
    }
    ServiceLog log;
    log.vesselID = v;
    log.taskID = firstTask;
    log.taskTitle = name;
    log.technicianNotes = name;
    log.completedBy = name;
    log.cost = 120;
    s.addServiceLog(log);

    ShipsLogEntry entry;
    entry.vesselID = v;
    entry.departurePort = name;
    entry.arrivalPort = name;
    entry.notes = name;
    entry.skipper = name;
    s.addShipsLogEntry(entry);

    VesselProfile profile(v);
    profile.homePort = name;
    VesselHistoryEvent event;
    event.title = name;
    event.description = name;
    profile.operatingHistory = {event};
    s.saveVesselProfile(profile);

    BunkeringRecord fuel;
    fuel.vesselID = v;
    fuel.vesselName = name;
    fuel.supplierName = name;
    fuel.port = name;
    fuel.quantityGallons = 100;
    fuel.pricePerGallon = 4;
    s.addBunkeringRecord(fuel);

    EquipmentItem item;
    item.vesselID = v;
    item.component = name;
    item.make = name;
    item.model = name;
    item.location = name;
    s.addEquipment(item);

    SubscriptionAccount subscription;
    subscription.vesselID = v;
    subscription.serviceName = name;
    subscription.provider = name;
    s.addSubscription(subscription);

    ShipDocument document;
    document.vesselID = v;
    document.title = name;
    document.issuingAuthority = name;
    document.expiryDate = now.addDays(20);
    s.setDocuments({document});

    ShipContact contact;
    contact.vesselID = v;
    contact.firstName = name;
    contact.lastName = name;
    contact.company = name;
    VendorComplianceDocument compliance;
    compliance.customName = name;
    compliance.issuingBody = name;
    contact.complianceDocuments = {compliance};
    s.addContact(contact);

    VoyagePlan plan;
    plan.vesselID = v;
    plan.planName = name;
    // Relies on a new plan already having a leg, since first() must not be called on an empty
    // list.
    plan.legs.first().fromPort = name;
    plan.legs.first().toPort = name;
    s.addVoyagePlan(plan);

    SavedWaypoint waypoint;
    waypoint.name = name;
    waypoint.latitude = 43.7;
    waypoint.longitude = 7.4;
    waypoint.notes = name;
    s.setSavedWaypoints({waypoint});

    ISMRecord check;
    check.vesselID = v;
    check.checkTitle = name;
    check.completedBy = name;
    check.notes = name;
    s.addISMRecord(check);

    MarpolRecord marpol;
    marpol.vesselID = v;
    marpol.operationCategory = name;
    marpol.port = name;
    marpol.signedBy = name;
    marpol.notes = name;
    s.addMarpolRecord(marpol);

    GMDSSTestLog test;
    test.vesselID = v;
    test.performedBy = name;
    test.notes = name;
    s.addGMDSSTestLog(test);

    CrewMember crew;
    crew.vesselID = v;
    crew.firstName = name;
    crew.lastName = name;
    CrewCertification certificate;
    certificate.customName = name;
    certificate.expiryDate = now.addDays(10);
    crew.certifications = {certificate};
    s.addCrewMember(crew);

    GuestProfile guest;
    guest.vesselID = v;
    guest.firstName = name;
    guest.lastName = name;
    guest.partyGroup = name;
    GuestDocument passport;
    passport.customName = name;
    guest.documents = {passport};
    s.addGuestProfile(guest);

    CalendarEvent appointment;
    appointment.vesselID = v;
    appointment.title = name;
    appointment.location = name;
    appointment.startDate = now;
    s.addCalendarEvent(appointment);

    // The yard's records are not a collection of the store: the children sit inside their period,
    // each carrying its id and the vessel's, and the whole goes to the cache once it is complete.
    YardPeriod period;
    period.vesselID = v;
    period.name = name;
    period.yardName = name;
    period.location = name;
    period.status = YardPeriodStatus::inYard;
    WorkOrder order;
    order.vesselID = v;
    order.yardPeriodID = period.id;
    order.title = name;
    order.contractor = name;
    period.workOrders = {order};
    PunchListItem punch;
    punch.vesselID = v;
    punch.yardPeriodID = period.id;
    punch.title = name;
    punch.assignedTo = name;
    period.punchList = {punch};
    YardLogEntry yardLog;
    yardLog.vesselID = v;
    yardLog.yardPeriodID = period.id;
    yardLog.title = name;
    yardLog.author = name;
    period.logEntries = {yardLog};
    YardCache::write(*f.defaults, v, {period});

    boardRows() = boardPostRows(name);
}

ContentView *WalkedWindow::content() const
{
    return window->contentView();
}

QWidget *WalkedWindow::show(AppTab tab)
{
    content()->selectTab(tab);
    QTest::qWait(0);
    // Null while the content has no main layout; otherwise the wait has let pending events run, so
    // the router is asked after the switch has been handled.
    return content()->mainLayout() ? content()->mainLayout()->router()->currentScreen() : nullptr;
}

WalkedWindow::Walkable WalkedWindow::walkable(std::optional<TeamRole> role)
{
    // The result is built before the probe is destroyed, and its destructor clears the
    // process-wide clients and handlers, so this must not be called while another window is up.
    const WalkedWindow probe(role);
    return {probe.commandIDs(), probe.registeredTabs()};
}

QList<AppTab> WalkedWindow::registeredTabs() const
{
    QList<AppTab> tabs;
    // Goes through the enumeration rather than the features, so the tabs come in the order of its
    // cases, whatever order they were registered in.
    for (const AppTab tab : allCases<AppTab>()) {
        if (window->shell()->tabScreen(tab))
            tabs.append(tab);
    }
    return tabs;
}

QStringList WalkedWindow::commandIDs() const
{
    static const QStringList sessionCommands {u"shell/signOut"_s, u"shell/quit"_s};
    QStringList ids;
    for (const ShellMenu menu : {ShellMenu::application, ShellMenu::account, ShellMenu::file, ShellMenu::view,
             ShellMenu::navigate, ShellMenu::maintenanceTasks, ShellMenu::reports, ShellMenu::admin}) {
        for (const ActionRegistry::Entry &entry : window->shell()->actions().entries(menu)) {
            if (!sessionCommands.contains(entry.id))
                ids.append(entry.id);
        }
    }
    return ids;
}

QHash<QString, QByteArray> WalkedWindow::records() const
{
    QHash<QString, QByteArray> out;
    Every::records(out, store());
    out.insert(ISMCheckLibrary::key, encodeJSONArray(ISMCheckLibrary::shared().checks()).value_or("unencodable"));
    for (const Vessel &vessel : store().vessels()) {
        const std::optional<QList<YardPeriod>> periods = YardCache::read(*f.defaults, vessel.id);
        // A vessel with no cached list gives a null text, which differs from the encoded array of
        // a list that is there but empty, so losing the cache shows as a change.
        out.insert(u"yard of "_s + vessel.id.toString(),
            periods ? encodeJSONArray(*periods).value_or("unencodable") : QByteArray());
    }
    return out;
}

// The copies are made now and put back at each call, so one closure can restore many times. It
// covers the store's collections only, not the ISM checks or the yard cache, and must not outlive
// the window.
std::function<void()> WalkedWindow::keep() const
{
    return [restores = Every::keep(store())] {
        for (const std::function<void()> &restore : restores)
            restore();
    };
}

QHash<QString, QSet<QUuid>> WalkedWindow::recordIDs() const
{
    QHash<QString, QSet<QUuid>> out;
    Every::ids(out, store());
    for (const ISMCheckDefinition &check : ISMCheckLibrary::shared().checks())
        out[ISMCheckLibrary::key].insert(check.id);
    // Documents kept inside their parent record have their own right to delete.
    for (const ShipContact &contact : store().contacts()) {
        // The key appears only once a document is found, so unlike a collection of the store, a
        // group with nothing in it is absent rather than empty.
        for (const VendorComplianceDocument &document : contact.complianceDocuments)
            out[u"compliance documents"_s].insert(document.id);
    }
    for (const GuestProfile &guest : store().guestProfiles()) {
        for (const GuestDocument &document : guest.documents)
            out[u"guest documents"_s].insert(document.id);
    }
    for (const CrewMember &member : store().crewMembers()) {
        for (const CrewCertification &certification : member.certifications)
            out[u"certifications"_s].insert(certification.id);
    }
    out[u"crew_board_posts"_s].insert(boardPostID());
    for (const Vessel &vessel : store().vessels()) {
        // value_or() returns a list by value, which the loop keeps alive until it ends; a vessel
        // without a cache is passed over as an empty list.
        for (const YardPeriod &period : YardCache::read(*f.defaults, vessel.id).value_or(QList<YardPeriod> {})) {
            out[u"yard_periods"_s].insert(period.id);
            for (const WorkOrder &order : period.workOrders)
                out[u"yard_work_orders"_s].insert(order.id);
            for (const PunchListItem &item : period.punchList)
                out[u"yard_punch_items"_s].insert(item.id);
            for (const YardLogEntry &entry : period.logEntries)
                out[u"yard_log_entries"_s].insert(entry.id);
        }
    }
    return out;
}
