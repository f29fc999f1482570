/*
 * Drives ContentView over a ShellFixture and checks which gate, sheet, toast or alert comes of a
 * given sign-in, set of records and service answer. Requests reach the view through its own
 * methods or as AppNotifications posts, and results are read from the view, the store, the stored
 * settings and f.calls, the log of service calls in order. Settings of a user carry the user's id
 * in their key, so a test sets the id and flags before the step that reads them. Results due at
 * once are compared directly; those that need a turn of the event loop are waited for with QTRY.
 */
#include "Pictures.h"
#include "ShellFixture.h"

#include "app/AddVesselView.h"
#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/MainLayout.h"
#include "app/SheetNames.h"
#include "app/TabRouter.h"
#include "app/ui/NumberField.h"
#include "app/widgets/VesselPickerPopover.h"
#include "store/DueAlerts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Gate = ContentView::Gate;

class TestContentView : public QObject {
    Q_OBJECT
private slots:
    // The rows show the order of the gates: sign-in is asked before terms, terms before
    // onboarding. Onboarding needs both no vessel and no flag; either one alone leads to the main
    // window. Gates are carried and compared as int.
    void gates_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<bool>("onboardingDone");
        QTest::addColumn<int>("vessels");
        QTest::addColumn<int>("expected");
        // All but the sign-in is satisfied here, so only the missing sign-in can bring the welcome
        // gate.
        QTest::newRow("signed out") << false << true << true << 1 << int(Gate::welcome);
        QTest::newRow("terms not accepted") << true << false << false << 1 << int(Gate::terms);
        QTest::newRow("no vessel, no flag: onboarding") << true << true << false << 0 << int(Gate::onboarding);
        QTest::newRow("no vessel but flag set") << true << true << true << 0 << int(Gate::main);
        QTest::newRow("one vessel") << true << true << false << 1 << int(Gate::main);
    }
    void gates()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, terms);
        QFETCH(bool, onboardingDone);
        QFETCH(int, vessels);
        QFETCH(int, expected);
        ShellFixture f;
        // The id is stored in the signed-out row too, so that row differs from the others by the
        // store's authentication and not by a missing key.
        f.defaults->setString(u"sb_user_id"_s, u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, terms);
        f.defaults->setBoolean(u"onboardingComplete_user-1"_s, onboardingDone);
        for (int i = 0; i < vessels; ++i)
            f.addVessel();
        f.store->setAuthenticated(signedIn);
        auto view = f.contentView();
        view->appear();
        // gate() and shownGate() are checked separately, because the page on screen can stay
        // behind while the stored state moves on, as the wizard does after a first vessel.
        QCOMPARE(int(view->gate()), expected);
        QCOMPARE(int(view->shownGate()), expected);
    }

    // A pick closes the picker; so does "Add New Vessel…", which opens the add-vessel sheet.
    void vesselPickerClosesOnAPick()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.addVessel(u"M/Y Aurora"_s);
        const Vessel other = f.addVessel(u"S/Y Borealis"_s);
        auto view = f.contentView();
        view->resize(1000, 700);
        view->show();
        view->appear();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        view->setShowVesselPicker(true);
        // A QPointer turns null when the popover is destroyed, so the checks below can tell hidden
        // from deleted without touching a dead object.
        QPointer<VesselPickerPopover> popover = view->findChild<VesselPickerPopover *>();
        QVERIFY(popover);
        QVERIFY(popover->isVisible());
        popover->selectVessel(other.id);
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>(other.id));
        QVERIFY(!view->showVesselPicker());
        // Right after the pick the popover may be hidden and still alive, or already gone; both
        // count as closed.
        QVERIFY(!popover || !popover->isVisible());
        // Deletion may take a turn of the event loop. Waiting for it here also keeps the next
        // findChild from returning this old popover.
        QTRY_VERIFY(!popover);

        view->setShowVesselPicker(true);
        popover = view->findChild<VesselPickerPopover *>();
        QVERIFY(popover);
        view->setShowVesselPicker(false); // as "Add New Vessel…" does before opening its sheet
        QVERIFY(!popover || !popover->isVisible());
        QTRY_VERIFY(!popover);
    }

    // The open picker over the header, for a person to look at (scripts/screenshots).
    void vesselPickerPicture()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        preparePictures();
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.addVessel(u"M/Y Aurora"_s);
        f.addVessel(u"S/Y Borealis"_s);
        auto view = f.contentView();
        view->resize(1100, 700);
        view->show();
        view->appear();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->setShowVesselPicker(true);
        auto *popover = view->findChild<VesselPickerPopover *>();
        QVERIFY(popover);
        // The popover is waited for as well as the main window, so that grab() takes it once it is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        QVERIFY(popover->grab().save(folder + u"/vessel-picker.png"_s));
        view->setShowVesselPicker(false);
    }

    void termsAreAskedPerUserAndAcceptingMovesOn()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_local"_s, true); // another key's acceptance counts for nothing
        auto view = f.contentView();
        QCOMPARE(view->gate(), Gate::terms);
        // appear() is never called in this test: acceptTerms() has to move the shown page on by
        // itself.
        view->acceptTerms();
        QVERIFY(f.defaults->boolean(u"termsAccepted_user-1"_s));
        // Acceptance leaves two entries under the user's id, the flag and the time it was given.
        QVERIFY(f.defaults->contains(u"termsAcceptedAt_user-1"_s));
        QCOMPARE(view->shownGate(), Gate::onboarding); // no vessel yet
    }

    void decliningSignsOutAtOnceEvenWhileTheServerIsBusy()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        // A function set here makes the fixture hold the sign-out open instead of finishing it. It
        // is never called in this test, so the welcome page has to come without the server's
        // answer.
        f.pendingSignOut = [] {};
        auto view = f.contentView();
        view->declineTerms();
        QCOMPARE(f.calls, QStringList {u"signOut"_s});
        QCOMPARE(view->shownGate(), Gate::welcome);
    }

    void firstVesselSetsTheOnboardingFlagForGood()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        auto view = f.contentView();
        view->appear();
        QCOMPARE(view->gate(), Gate::onboarding);
        // Nothing is called on the view between this line and the next check: adding the vessel is
        // enough to have the flag stored.
        const Vessel vessel = f.addVessel();
        QVERIFY(f.defaults->boolean(u"onboardingComplete_user-1"_s));
        QCOMPARE(view->shownGate(), Gate::onboarding); // the wizard goes on to its next step
        // With the vessel gone again only the flag is left, and it alone must keep the wizard from
        // coming back.
        f.store->deleteVessel(vessel.id);
        view->evaluateOnboardingGate();
        QVERIFY(!view->showOnboarding());
    }

    void vesselsPulledFromTheAccountEndTheOnboarding()
    {
        // A new installation signs in to an account that already has vessels: the wizard shows until
        // the first sync brings them, then gives way to the main window.
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        auto view = f.contentView();
        view->appear();
        QCOMPARE(view->shownGate(), Gate::onboarding);
        Vessel pulled;
        pulled.name = u"Aurora"_s;
        // applyRemote marks the change as pulled and not made by the user. That is the difference
        // from a vessel added in the wizard, which leaves the wizard open for its next step.
        f.store->applyRemote([&] { f.store->setVessels({pulled}); });
        QCOMPARE(view->shownGate(), Gate::main);
        QVERIFY(f.defaults->boolean(u"onboardingComplete_user-1"_s));
    }

    void onboardingIsDecidedOnTheSignedInUsersOwnRecords()
    {
        ShellFixture f;
        f.addVessel(); // the signed-out copy holds a vessel
        auto view = f.contentView();
        view->appear();
        // The id changes before the reload, so the store loads user-2's records, which are empty.
        // Were the signed-out vessel still counted, the gate would be main.
        f.defaults->setString(u"sb_user_id"_s, u"user-2"_s);
        f.defaults->setBoolean(u"termsAccepted_user-2"_s, true);
        f.store->setAuthenticated(true);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());
        QCOMPARE(view->shownGate(), Gate::onboarding);
    }

    void storedSessionIsResumedOnAppearing()
    {
        ShellFixture f;
        auto idle = f.contentView();
        // Without a cloud session, appearing neither signs in nor calls a service.
        idle->appear();
        QVERIFY(f.calls.isEmpty());
        QVERIFY(!f.store->isAuthenticated());

        f.cloudSession = true;
        auto view = f.contentView();
        view->appear();
        QVERIFY(f.store->isAuthenticated());
        QVERIFY(f.store->isPeriodicSyncRunning());
        // The order matters to this comparison: token refresh is started before the first sync.
        QCOMPARE(f.calls, (QStringList {u"startAutoRefresh"_s, u"syncAll"_s}));
    }

    // The application reads its copy while the window shows: the shell is up at once with the
    // records shown loading, nothing opens a sheet over records not read yet, and the session
    // resumes (and the launch sync runs) once they are in; only then is a screen built over them.
    void aStoredSessionResumesOnceTheRecordsAreRead()
    {
        ShellFixture f;
        // This first store only prepares the copy on disk; the store under test is made further
        // down and reads it back.
        f.makeStore(LocalCacheDatabase::open(f.folder.filePath(u"copy.sqlite"_s)));
        f.signIn(u"user-1"_s);
        f.store->reloadForUser();
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        const Vessel vessel(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        f.store->addVessel(vessel);
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 3; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            tasks.append(task);
        }
        f.store->setTasks(tasks);
        // The writes are queued, so they must have reached the file before a second store reads
        // it; otherwise the count of three tasks below could fall short.
        f.cache->finishWrites();

        // The second store starts out still loading, which is the state the checks up to the wait
        // are about.
        f.makeStore(nullptr, true);
        QList<qsizetype> built; // the tasks each home screen saw when it was made
        f.shell->registerTab(AppTab::home, [&built](Shell &shell) {
            built.append(shell.store().tasks().size());
            return new QLabel(u"Home"_s);
        });
        // A plain sheet to try the rule with: openSheet() refuses it while records load and opens
        // it afterwards.
        f.shell->registerSheet(u"probe"_s, u"Probe"_s,
            [](Shell &, const Shell::SheetRequest &request) { return new QLabel(u"probe"_s, request.over); });
        f.cloudSession = true;
        auto view = f.contentView();
        view->appear();
        QVERIFY(f.store->isLoadingLocal());
        QVERIFY(f.store->isAuthenticated());
        QCOMPARE(view->shownGate(), Gate::main);
        QVERIFY(view->findChild<QWidget *>(u"loadingRecords"_s));
        // A home screen made too early would have logged its task count here, before the three
        // tasks were read.
        QVERIFY(built.isEmpty());
        QVERIFY(!f.shell->openSheet(u"probe"_s));
        QVERIFY(f.calls.isEmpty());
        // A desktop search hit that started the application opens once its record is read.
        view->openSearchResult(u"task"_s, tasks[1].id);
        // The hit is held back, not dropped: the tab stays at home now and changes to tasks after
        // loading.
        QCOMPARE(view->tab(), AppTab::home);

        QTRY_VERIFY(!f.store->isLoadingLocal());
        QCOMPARE(view->tab(), AppTab::tasks);
        QCOMPARE(f.store->spotlightHighlightID(), std::optional(tasks[1].id));
        QCOMPARE(f.calls, (QStringList {u"startAutoRefresh"_s, u"syncAll"_s}));
        // One entry of 3 means the home screen was made once, and over the full set of tasks.
        QCOMPARE(built, QList<qsizetype> {3});
        QTRY_VERIFY(!view->findChild<QWidget *>(u"loadingRecords"_s));
        QVERIFY(f.shell->openSheet(u"probe"_s));
    }

    void signOutRequestedWaitsForTheServerThenSignsOut()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.store->startPeriodicSync();
        f.pendingSignOut = [] {};
        MaintenanceTask task;
        task.title = u"Impeller"_s;
        // Thirty days ahead keeps the alert pending, so that there is something for the sign-out
        // to cancel.
        task.dueDate = QDateTime::currentDateTimeUtc().addDays(30);
        f.store->addTask(task);
        QVERIFY(f.store->dueAlerts().isPending(task.id));
        auto view = f.contentView();
        // The post is handled before it returns, so the checks that follow need no waiting.
        AppNotifications::post(AppNotificationName::signOutRequested);
        QVERIFY(!f.store->isPeriodicSyncRunning());
        QCOMPARE(f.store->dueAlerts().pendingCount(), 0); // nothing of the user's fires after this
        QVERIFY(!f.store->dueAlerts().isLoaded());
        // The search entries go before the server is asked, so they are gone however long the
        // answer takes.
        QCOMPARE(f.calls, (QStringList {u"removeSearchEntries"_s, u"signOut"_s}));
        QVERIFY(f.store->isAuthenticated()); // not before the server call has returned
        // The fixture has put the completion of the held sign-out in this variable; calling it
        // plays the server's answer.
        f.pendingSignOut();
        QVERIFY(!f.store->isAuthenticated());
        QCOMPARE(view->shownGate(), Gate::welcome);
    }

    void sessionExpiryShowsOneAlert()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        auto view = f.contentView();
        AppNotifications::post(AppNotificationName::sessionExpired);
        // A second expiry may arrive while the first alert is still open; it must not stack
        // another box.
        AppNotifications::post(AppNotificationName::sessionExpired);
        QVERIFY(!f.store->isAuthenticated());
        QVERIFY(view->sessionExpiredAlert());
        QCOMPARE(view->findChildren<QMessageBox *>(u"sessionExpiredAlert"_s).size(), 1);
        QVERIFY(f.calls.isEmpty()); // no sign-out call, no search change
    }

    void sheetsOpenOncePerFlag()
    {
        ShellFixture f;
        auto view = f.contentView();
        AppNotifications::postReportRequest(u"crewRoster"_s);
        AppNotifications::post(AppNotificationName::openReports);
        QVERIFY(view->isSheetShown(SheetName::reports));
        // Two posts concern the reports, the request for one report and the opening of the sheet,
        // yet a single dialog results.
        QCOMPARE(view->findChildren<QDialog *>(u"sheet:Reports"_s).size(), 1);
        AppNotifications::post(AppNotificationName::openPreferences);
        QVERIFY(view->isSheetShown(SheetName::preferences));
    }

    void addVesselFromTheEmptyState()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        // Without this flag a user with no vessel would get the wizard, and the empty state would
        // not be on screen.
        f.defaults->setBoolean(u"onboardingComplete_user-1"_s, true);
        auto view = f.contentView();
        QVERIFY(view->mainLayout()->router()->isShowingNoVesselState());
        view->mainLayout()->router()->currentScreen()->findChild<QPushButton *>(u"addVesselButton"_s)->click();
        auto *form = view->findChild<AddVesselView *>();
        QVERIFY(form);
        QCOMPARE(form->typeField()->text(), u"Sailing yacht"_s);
        QVERIFY(!form->addButton()->isEnabled());
        form->nameField()->setText(u"  "_s); // blanks are a name here
        form->lengthField()->setText(u"1e2"_s);
        // click() does nothing on a disabled button, so the vessel counted below also proves that
        // a name of two blanks enabled it.
        form->addButton()->click();
        QCOMPARE(f.store->vessels().size(), 1);
        QCOMPARE(f.store->vessels().first().lengthFeet, 100.0);
        QVERIFY(!f.store->vessels().first().engineHoursUpdatedAt); // no hours typed, no reading
        QVERIFY(!view->showAddVessel());
        // The first vessel replaces the empty state in a turn of its own, apart from the work that
        // brought it.
        QVERIFY(view->mainLayout()->router()->isShowingNoVesselState());
        QTRY_VERIFY(!view->mainLayout()->router()->isShowingNoVesselState());
    }

    // The new-vessel form reads length and hours as the user's locale writes numbers, then with a
    // point; what reads as no number keeps the vessel from being added, and hours that are a
    // number are a reading now.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<double>("lengthFeet"); // -1: no vessel is added
        QTest::addColumn<std::optional<double>>("engineHours"); // none: no reading taken
        const std::optional<double> none;
        // German groups with a point and writes decimals with a comma, so 1.234,5 is 1234.5.
        QTest::newRow("German comma and grouping") << u"de_DE"_s << u"38,5"_s << u"1.234,5"_s << 38.5
                                                   << std::optional(1234.5);
        // 24.4 is no German number, as a group needs three digits after the point, so the second
        // reading with a decimal point gives 24.4.
        QTest::newRow("a point under German") << u"de_DE"_s << u"24.4"_s << u"512.5"_s << 24.4 << std::optional(512.5);
        QTest::newRow("English grouping") << u"en_US"_s << u"24.4"_s << u"1,000"_s << 24.4 << std::optional(1000.0);
        QTest::newRow("Swiss apostrophe") << u"de_CH"_s << u"24.4"_s << u"1'250.5"_s << 24.4 << std::optional(1250.5);
        QTest::newRow("Polish space") << u"pl_PL"_s << u"24,4"_s << u"1 234,5"_s << 24.4 << std::optional(1234.5);
        // Under English 42,5 is neither a proper grouping nor a number with a point. It is refused
        // rather than read as 425.
        QTest::newRow("a comma under English") << u"en_US"_s << u"42,5"_s << u"12,5"_s << -1.0 << none;
        // Signs and exponents are accepted: 1e2 gives 100 feet, and -3 is kept as a reading of
        // minus three hours.
        QTest::newRow("exponent and sign") << u"en_US"_s << u"1e2"_s << u"-3"_s << 100.0 << std::optional(-3.0);
        // Empty hours are allowed: the vessel is added with 0 hours and no time of reading.
        QTest::newRow("blanks around") << u"en_US"_s << u" 42 "_s << QString() << 42.0 << none;
        // 1e999 is beyond the range of a double and is refused like a word.
        QTest::newRow("words and overflow") << u"en_US"_s << u"forty"_s << u"1e999"_s << -1.0 << none;
    }
    void typedNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, length);
        QFETCH(QString, hours);
        QFETCH(double, lengthFeet);
        QFETCH(std::optional<double>, engineHours);
        QLocale::setDefault(QLocale(locale));
        // The default locale belongs to the whole process. The guard puts it back on every way
        // out, including the early return of a failed QCOMPARE.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        ShellFixture f;
        AddVesselView form(*f.store);
        form.nameField()->setText(u"Aurora"_s);
        // Real key presses are sent, so the text passes through the field's own input handling,
        // which setText() would bypass in part.
        QTest::keyClicks(form.lengthField(), length);
        QTest::keyClicks(form.hoursField(), hours);
        // The field accepts a number or nothing at all. For 12,5 under English the row has no
        // value and the text is not empty, so false is expected.
        QCOMPARE(form.hoursField()->isAcceptable(), engineHours || hours.isEmpty());
        form.addButton()->click();
        if (lengthFeet < 0) {
            QVERIFY(f.store->vessels().isEmpty());
            // When the add is refused, the form can name the field that stopped it.
            QVERIFY(ui::NumberField::refusingField(&form));
            return;
        }
        QCOMPARE(f.store->vessels().size(), 1);
        const Vessel &vessel = f.store->vessels().first();
        QCOMPARE(vessel.lengthFeet, lengthFeet);
        QCOMPARE(vessel.engineHours, engineHours.value_or(0));
        // Hours that read as a number are a reading taken now, so the dashboard does not call
        // them never updated.
        QCOMPARE(vessel.engineHoursUpdatedAt.has_value(), engineHours.has_value());
    }

    void administratorResetShowsTheServersAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toastStart");
        QTest::newRow("done") << 204 << u"Voyage plans reset"_s;
        QTest::newRow("refused") << 403 << u"Voyage plans not reset on the server (HTTP 403)"_s;
        // Only the start of the toast is compared, because the text of the connection error
        // follows the colon.
        QTest::newRow("offline") << 0 << u"Voyage plans not reset on the server: "_s;
    }
    void administratorResetShowsTheServersAnswer()
    {
        QFETCH(int, status);
        QFETCH(QString, toastStart);
        ShellFixture f;
        f.signIn(u"user-1"_s, f.adminEmail);
        f.serverStatus = status;
        // Status 0 means no HTTP answer came, so an error text takes the place of a status code.
        f.serverError = status == 0 ? u"Connection refused"_s : QString();
        VoyagePlan plan;
        f.store->addVoyagePlan(plan);
        auto view = f.contentView();
        AppNotifications::post(AppNotificationName::adminResetVoyagePlans);
        QVERIFY(view->showAdminResetConfirm());
        view->confirmAdminReset(true);
        // The local plans go in all three rows, even when the server refuses or cannot be reached;
        // only the toast differs.
        QVERIFY(f.store->voyagePlans().isEmpty());
        QVERIFY(f.calls.contains(u"deleteVoyagePlans:user-1"_s));
        QVERIFY(view->adminToast().value_or(QString()).startsWith(toastStart));
        // The server is cleared by the one deleteVoyagePlans call, so the plans are not recorded
        // one by one as deleted.
        QVERIFY(f.tracker->deletedIds(AppViewModel::voyagePlansSpec.table).isEmpty());
    }

    // The toast speaks of the run once it has ended, in the status the header reads.
    void forceSyncToastFollowsTheRunsOutcome_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("clean run") << QString() << u"Force sync complete"_s;
        QTest::newRow("failed run") << u"The cloud server is not answering."_s << u"Force sync failed"_s;
    }

    void forceSyncToastFollowsTheRunsOutcome()
    {
        QFETCH(QString, failure);
        QFETCH(QString, toast);
        ShellFixture f;
        f.signIn(u"user-1"_s, f.adminEmail);
        auto view = f.contentView();
        // Calls logged during set-up are dropped, so the list below holds just what the forced
        // sync made.
        f.calls.clear();
        // The outcome is set before the post, because the toast is chosen from the last error as
        // the run ends: none for success, a text for failure.
        f.syncStatus.setLastError(failure.isEmpty() ? std::nullopt : std::optional<QString>(failure));
        AppNotifications::post(AppNotificationName::adminForceSync);
        QCOMPARE(f.calls, QStringList {u"syncAll"_s});
        QCOMPARE(view->adminToast(), std::optional<QString>(toast));
    }

    void administratorToolsIgnoreOthersAndClearingRecordsNoDeletes()
    {
        ShellFixture f;
        // The administrator's address is compared letter for letter, so this user is not one and
        // both posts are ignored.
        f.signIn(u"user-1"_s, u"Admin@corvanta.test"_s); // differs in letter case only
        auto view = f.contentView();
        AppNotifications::post(AppNotificationName::adminClearLocalCache);
        AppNotifications::post(AppNotificationName::adminForceSync);
        QVERIFY(!view->showAdminClearCacheConfirm());
        QVERIFY(f.calls.isEmpty());

        // The same view obeys after this change, so the address is read at each request and not
        // remembered from when the view was made.
        f.defaults->setString(u"sb_user_email"_s, f.adminEmail);
        f.addVessel();
        AppNotifications::post(AppNotificationName::adminClearLocalCache);
        QVERIFY(view->showAdminClearCacheConfirm());
        view->confirmAdminClearCache(true);
        QVERIFY(f.store->vessels().isEmpty());
        // Clearing the cache is no deletion by the user: recorded ids would turn a local clean-up
        // into deletes of the account's vessels.
        QVERIFY(f.tracker->deletedIds(AppViewModel::vesselsSpec.table).isEmpty());
        // The count is exact, so clearing one cached entry more or fewer for this user fails here.
        QCOMPARE(f.calls.filter(u"removeCached:user-1_"_s).size(), 12);
        QCOMPARE(view->adminToast(), std::optional<QString>(u"Local cache cleared"_s));
    }
};

// Runs the private slots in order, calling a slot once per row where one of the same name ending
// in _data exists. The class is declared in a .cpp, so its moc output is included below.
QTEST_MAIN(TestContentView)
#include "tst_content_view.moc"
