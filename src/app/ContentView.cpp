#include "app/ContentView.h"

#include "app/AddVesselView.h"
#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/HeaderBar.h"
#include "app/MainLayout.h"
#include "app/MenuBar.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/SyncStatus.h"
#include "app/TabRouter.h"
#include "app/ViewOptionsStore.h"
#include "app/ui/Badge.h"
#include "app/ui/ScreenFit.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/VesselPickerPopover.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/DueAlerts.h"
#include "store/VesselRights.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace N = AppNotificationName;

namespace {
// The cache keys the administrator's clearing removes, in order.
constexpr std::array clearedSuffixes {"_vessels", "_tasks", "_logs", "_shipslog", "_bunkering", "_documents",
    "_contacts", "_equipment", "_voyageplans", "_ism", "_crew", "_profiles"};
} // namespace

ContentView::ContentView(Shell &shell, UserDefaults &defaults, ShellServices services, SyncStatus &sync,
    ViewOptionsStore &viewOptions, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_store(shell.store()), m_defaults(defaults), m_services(std::move(services)),
      m_sync(sync), m_viewOptions(viewOptions), m_screens(shell.gateScreens())
{
    setObjectName(u"contentView"_s);
    m_shell.attachContentView(this);
    connect(&m_shell, &Shell::sheetsChanged, this, &ContentView::stateChanged);
    m_showFeatureTour = !m_defaults.boolean(featureTourKey);
    m_vesselCount = m_store.vessels().size();

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_toast = new ui::Badge(QString(), ui::ColorRole::text, this);
    m_toast->setObjectName(u"adminToast"_s);
    m_toast->setTextStyle(ui::Text::subheadline.medium());
    m_toast->setBackground(ui::Ink(ui::ColorRole::surface).withAlpha(0.92),
        ui::Ink(ui::ColorRole::accent).withAlpha(0.3), ui::Metrics::hairline);
    m_toast->setRadius(14);
    m_toast->setPadding(14, 8);
    m_toast->hide();
    m_toastTimer.setSingleShot(true);
    connect(&m_toastTimer, &QTimer::timeout, this, [this] { setAdminToast(std::nullopt); });

    observeNotifications();
    connect(&m_store, &AppViewModel::vesselsChanged, this, &ContentView::vesselCountChanged);
    connect(&m_store, &AppViewModel::isAuthenticatedChanged, this, [this] {
        if (m_store.isAuthenticated())
            evaluateOnboardingGate();
        refreshGate();
    });
    // Signing in sets the flag before the user's own copy is loaded: decide onboarding again on
    // the user's records, or a new user would inherit the signed-out copy's vessels.
    connect(&m_store, &AppViewModel::reloadedForUser, this, &ContentView::evaluateOnboardingGate);
    connect(&m_store, &AppViewModel::accountMembersChanged, this, &ContentView::refreshMainLayout);
    connect(&m_viewOptions, &ViewOptionsStore::hiddenChanged, this, &ContentView::refreshMainLayout);
    refreshGate();
    setFeatureTourShown(m_showFeatureTour);
}

ContentView::~ContentView() = default;

// --- Gates -------------------------------------------------------------------------------------

QString ContentView::storageUserKey() const
{
    const std::optional<QString> user = m_defaults.string(u"sb_user_id"_s);
    return user && !user->isEmpty() ? *user : u"local"_s;
}

bool ContentView::termsAccepted() const
{
    (void)m_termsAcceptanceTick; // a new acceptance makes the gate read the key again
    return m_defaults.boolean(u"termsAccepted_"_s + storageUserKey());
}

ContentView::Gate ContentView::gate() const
{
    if (!m_store.isAuthenticated())
        return Gate::welcome;
    if (!termsAccepted())
        return Gate::terms;
    if (m_showOnboarding)
        return Gate::onboarding;
    return Gate::main;
}

void ContentView::acceptTerms()
{
    const QString user = storageUserKey();
    m_defaults.setBoolean(u"termsAccepted_"_s + user, true);
    m_defaults.setString(u"termsAcceptedAt_"_s + user, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    ++m_termsAcceptanceTick;
    evaluateOnboardingGate();
    refreshGate();
}

void ContentView::declineTerms()
{
    if (m_services.signOut)
        m_services.signOut({});
    m_store.setAuthenticated(false);
}

void ContentView::evaluateOnboardingGate()
{
    if (!m_store.isAuthenticated())
        return;
    const bool complete = m_defaults.boolean(u"onboardingComplete_"_s + storageUserKey());
    const bool show = !complete && m_store.vessels().isEmpty();
    if (show != m_showOnboarding) {
        m_showOnboarding = show;
        refreshGate();
    }
}

void ContentView::vesselCountChanged()
{
    const qsizetype count = m_store.vessels().size();
    if (count == m_vesselCount)
        return;
    m_vesselCount = count;
    if (count == 0)
        return;
    m_defaults.setBoolean(u"onboardingComplete_"_s + storageUserKey(), true);
    // Vessels that arrive from the account (the first sync of a new installation) end the wizard:
    // there is nothing left to set up. A vessel the wizard adds itself leaves it to finish its steps.
    if (m_showOnboarding && m_store.isReloading()) {
        m_showOnboarding = false;
        refreshGate();
    }
}

void ContentView::refreshGate()
{
    const Gate wanted = gate();
    if (m_gateBuilt && wanted == m_shownGate) {
        emit stateChanged();
        return;
    }
    if (m_gateWidget) {
        m_stack->removeWidget(m_gateWidget);
        m_gateWidget->deleteLater();
    }
    m_gateBuilt = true;
    m_shownGate = wanted;
    QWidget *page = nullptr;
    switch (wanted) {
    case Gate::welcome: page = m_screens.welcome ? m_screens.welcome(m_store) : nullptr; break;
    case Gate::terms:
        if (m_screens.terms)
            page = m_screens.terms([this] { acceptTerms(); }, [this] { declineTerms(); });
        break;
    case Gate::onboarding:
        if (m_screens.onboarding)
            page = m_screens.onboarding(
                m_store,
                [this] {
                    m_showOnboarding = false;
                    refreshGate();
                },
                [this] { showSheet(SheetName::changePassword); });
        break;
    case Gate::main: {
        auto *layout = new MainLayout(m_shell, m_sync);
        connect(layout, &MainLayout::categoryChosen, this, &ContentView::selectCategory);
        connect(layout, &MainLayout::tabChosen, this, &ContentView::selectTab);
        connect(layout, &MainLayout::vesselSwitcherClicked, this, [this] { setShowVesselPicker(!m_showVesselPicker); });
        connect(layout, &MainLayout::addVesselRequested, this, [this] { setShowAddVessel(true); });
        m_mainLayout = layout;
        page = layout;
        break;
    }
    }
    if (!page)
        page = new QWidget;
    m_gateWidget = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    refreshMainLayout();
    if (m_featureTour)
        m_featureTour->raise();
    m_toast->raise();
    emit stateChanged();
}

MainLayout *ContentView::mainLayout() const
{
    return m_mainLayout;
}

// --- Appearing ---------------------------------------------------------------------------------

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_appeared)
        QTimer::singleShot(0, this, &ContentView::appear);
}

void ContentView::appear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    // The stored session is read once the secret store has it: the window never waits for the
    // desktop's keyring.
    if (m_services.whenSessionReadable)
        m_services.whenSessionReadable(this, [this] { resumeStoredSession(); });
    else
        resumeStoredSession();
}

void ContentView::resumeStoredSession()
{
    // Resume a stored session: the shell shows at once, the session resumes and the launch sync
    // runs over the records once they are read.
    if (m_services.isCloudAuthenticated && m_services.isCloudAuthenticated()) {
        m_store.setAuthenticated(true);
        if (m_store.isLoadingLocal())
            connect(
                &m_store, &AppViewModel::localCopyLoaded, this, &ContentView::resumeSession, Qt::SingleShotConnection);
        else
            resumeSession();
    }
    evaluateOnboardingGate();
}

void ContentView::resumeSession()
{
    m_store.resumeForUser();
    m_store.startPeriodicSync();
    if (m_services.startAutoRefresh)
        m_services.startAutoRefresh();
    if (m_services.syncAll)
        m_services.syncAll({});
}

// --- Selection ---------------------------------------------------------------------------------

bool ContentView::isAdministrator() const
{
    return MenuBar::isAdministrator(
        m_defaults, m_services.administratorEmail ? m_services.administratorEmail() : QString());
}

TabVisibility ContentView::visibility() const
{
    TabVisibility v;
    v.hidden = m_viewOptions.hidden();
    // STORE: use the store's currentMember once the team part provides it.
    v.currentMember = TabVisibility::memberForUser(m_store.accountMembers(), m_defaults.string(u"sb_user_id"_s));
    v.isAdministrator = isAdministrator();
    return v;
}

void ContentView::refreshMainLayout()
{
    if (m_mainLayout)
        m_mainLayout->refresh(visibility(), m_activeCategory, m_tab);
    emit stateChanged();
}

void ContentView::selectTab(AppTab tab)
{
    m_tab = tab;
    m_activeCategory = categoryForTab(tab);
    if (m_activeCategory != TabCategory::home)
        rememberSubTab(tab, m_activeCategory);
    refreshMainLayout();
}

QWidget *ContentView::navigateTo(AppTab tab)
{
    // The bars follow the tab, so that a tab reached by a command reads in them as one chosen
    // there; the sub-tab memory is left to the user's own choices.
    m_tab = tab;
    m_activeCategory = categoryShowing(tab);
    refreshMainLayout();
    return m_mainLayout ? m_mainLayout->router()->currentScreen() : nullptr;
}

void ContentView::selectCategory(TabCategory category)
{
    m_activeCategory = category;
    switch (category) {
    case TabCategory::home: m_tab = AppTab::home; break;
    case TabCategory::compliance: m_tab = AppTab::ism; break;
    case TabCategory::reports: m_tab = AppTab::reports; break;
    case TabCategory::admin: m_tab = AppTab::admin; break;
    default: {
        const TabVisibility v = visibility();
        const std::optional<AppTab> remembered = lastSubTab(category);
        if (remembered && v.isTabVisible(*remembered) && subTabs(category).contains(*remembered)) {
            m_tab = *remembered;
            break;
        }
        const std::optional<AppTab> fallback = defaultTab(category);
        if (fallback && v.isTabVisible(*fallback))
            m_tab = *fallback;
        // Otherwise the category is active while the previous screen stays.
        break;
    }
    }
    refreshMainLayout();
}

QMap<QString, QString> ContentView::lastSubTabMap() const
{
    QMap<QString, QString> map;
    const QString text = m_defaults.string(lastSubTabKey).value_or(u"{}"_s);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {}; // not a map of texts
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

std::optional<AppTab> ContentView::lastSubTab(TabCategory category) const
{
    const QMap<QString, QString> map = lastSubTabMap();
    const auto it = map.constFind(title(category));
    if (it == map.constEnd())
        return std::nullopt;
    return fromRawValue<AppTab>(*it);
}

void ContentView::rememberSubTab(AppTab tab, TabCategory category)
{
    const QMap<QString, QString> map = [&] {
        QMap<QString, QString> m = lastSubTabMap();
        m.insert(title(category), rawValue(tab));
        return m;
    }();
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value());
    m_defaults.setString(lastSubTabKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// --- Notifications -----------------------------------------------------------------------------

void ContentView::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::shared();
    center.observe(N::navigateToTab, this, [this](const Notification &n) { handleNavigateToTab(n.userInfo); });
    center.observe(N::signOutRequested, this, [this] { handleSignOutRequested(); });
    center.observe(N::sessionExpired, this, [this] { handleSessionExpired(); });
    center.observe(N::addVesselRequested, this, [this] { setShowAddVessel(true); });
    center.observe(N::openReports, this, [this] { showSheet(SheetName::reports); });
    center.observe(N::openManageVessels, this, [this] { showSheet(SheetName::manageVessels); });
    center.observe(N::openWaypointLibrary, this, [this] { showSheet(SheetName::waypointLibrary); });
    center.observe(N::openPreferences, this, [this] { showSheet(SheetName::preferences); });
    center.observe(
        NotificationName::corvantaPromptChangePassword, this, [this] { showSheet(SheetName::changePassword); });
    center.observe(N::adminForceSync, this, [this] { adminForceSync(); });
    center.observe(N::adminResetVoyagePlans, this, [this] { adminAskToResetVoyagePlans(); });
    center.observe(N::adminClearLocalCache, this, [this] { adminAskToClearLocalCache(); });
}

void ContentView::handleNavigateToTab(const QVariantMap &userInfo)
{
    if (const std::optional<AppTab> tab = AppNotifications::tabFromUserInfo(userInfo))
        navigateTo(*tab);
}

void ContentView::handleSignOutRequested()
{
    m_store.stopPeriodicSync();
    if (m_services.removeSearchEntries)
        m_services.removeSearchEntries();
    m_store.dueAlerts().unload();
    QPointer<ContentView> self(this);
    const auto signedOut = [self] {
        if (self)
            self->m_store.setAuthenticated(false);
    };
    if (m_services.signOut)
        m_services.signOut(signedOut);
    else
        signedOut();
}

void ContentView::handleSessionExpired()
{
    m_store.stopPeriodicSync();
    m_store.setAuthenticated(false);
    showSessionExpiredAlert();
}

void ContentView::showSessionExpiredAlert()
{
    if (m_sessionExpiredAlert)
        return;
    m_sessionExpiredAlert = true;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Session Expired"_s,
        u"Your session has expired for security. Please sign in again to continue syncing your data."_s,
        QMessageBox::NoButton, this);
    alert->setObjectName(u"sessionExpiredAlert"_s);
    alert->addButton(u"OK"_s, QMessageBox::RejectRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    connect(alert, &QMessageBox::finished, this, [this] {
        m_sessionExpiredAlert = false;
        emit stateChanged();
    });
    alert->open();
    emit stateChanged();
}

// --- Sheets ------------------------------------------------------------------------------------

bool ContentView::isSheetShown(const QString &sheet) const
{
    return m_shell.isSheetShown(sheet);
}

void ContentView::showSheet(const QString &sheet)
{
    m_shell.openSheet(sheet, {}, this);
}

void ContentView::setShowAddVessel(bool show)
{
    if (show == m_showAddVessel)
        return;
    m_showAddVessel = show;
    emit stateChanged();
    if (show)
        presentAddVessel();
}

void ContentView::presentAddVessel()
{
    // The picker and the no-vessel state offer this only to members who may add a vessel; a
    // request from elsewhere opens nothing for the others.
    if (!VesselRights::canChange(m_store)) {
        m_showAddVessel = false;
        emit stateChanged();
        return;
    }
    auto *form = new AddVesselView(m_store, this);
    form->setObjectName(u"addVesselSheet"_s);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    connect(form, &QDialog::finished, this, [this] {
        m_showAddVessel = false;
        emit stateChanged();
    });
    form->open();
}

void ContentView::setShowVesselPicker(bool show)
{
    if (show == m_showVesselPicker)
        return;
    m_showVesselPicker = show;
    emit stateChanged();
    if (show)
        presentVesselPicker();
    else if (m_vesselPicker)
        m_vesselPicker->close(); // a pick, or "Add New Vessel…"
}

void ContentView::presentVesselPicker()
{
    QPointer<ContentView> self(this);
    auto *popover = new VesselPickerPopover(
        m_store,
        [self] {
            if (self)
                self->setShowVesselPicker(false);
        },
        [self] {
            if (!self)
                return;
            self->setShowVesselPicker(false);
            self->setShowAddVessel(true);
        },
        this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_vesselPicker = popover;
    connect(popover, &QObject::destroyed, this, [self] {
        // Closing it without a choice (a click outside) closes the picker too.
        if (self && self->m_showVesselPicker) {
            self->m_showVesselPicker = false;
            emit self->stateChanged();
        }
    });
    QWidget *anchor = m_mainLayout ? static_cast<QWidget *>(m_mainLayout->headerBar()->vesselSwitcher()) : this;
    popover->adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + 6));
    popover->move(below.x() - popover->width() / 2, below.y());
    popover->show();
    // Centred under a switcher near the screen's edge, it would reach past it.
    ui::ScreenFit::place(popover);
}

// --- Search results ----------------------------------------------------------------------------

void ContentView::openSearchResult(const QString &kind, const QUuid &id)
{
    // A hit that started the application comes while the records are still being read.
    if (m_store.isLoadingLocal()) {
        connect(
            &m_store, &AppViewModel::localCopyLoaded, this, [this, kind, id] { openSearchResult(kind, id); },
            Qt::SingleShotConnection);
        return;
    }
    std::optional<QUuid> vesselID;
    bool found = false;
    AppTab tab;
    const auto search = [&](const auto &collection) {
        for (const auto &record : collection) {
            if (record.id == id) {
                found = true;
                if constexpr (requires { record.vesselID; })
                    vesselID = record.vesselID;
                return;
            }
        }
    };
    if (kind == u"task"_s) {
        search(m_store.tasks());
        tab = AppTab::tasks;
    } else if (kind == u"contact"_s) {
        search(m_store.contacts());
        tab = AppTab::contacts;
    } else if (kind == u"equipment"_s) {
        search(m_store.equipment());
        tab = AppTab::equipment;
    } else if (kind == u"guest"_s) {
        search(m_store.guestProfiles());
        tab = AppTab::guests;
    } else {
        return;
    }
    if (found && vesselID) {
        m_store.setSelectedVesselID(*vesselID);
        m_store.selectedVesselDidChange();
    }
    m_store.setSpotlightHighlightID(id);
    selectTab(tab);
}

// --- Administrator tools -----------------------------------------------------------------------

void ContentView::adminForceSync()
{
    if (!isAdministrator())
        return;
    QPointer<ContentView> self(this);
    // The toast follows the run's outcome: a run that failed (or put changes back) keeps its
    // failure in the status until a run succeeds, and "complete" would say the opposite.
    const auto done = [self] {
        if (self)
            self->setAdminToast(self->m_sync.lastError() ? u"Force sync failed"_s : u"Force sync complete"_s);
    };
    if (m_services.syncAll)
        m_services.syncAll(done);
    else
        done();
}

void ContentView::adminAskToResetVoyagePlans()
{
    if (isAdministrator())
        askAdminConfirmation(true);
}

void ContentView::adminAskToClearLocalCache()
{
    if (isAdministrator())
        askAdminConfirmation(false);
}

void ContentView::askAdminConfirmation(bool reset)
{
    bool &flag = reset ? m_showAdminResetConfirm : m_showAdminClearCacheConfirm;
    if (flag)
        return;
    flag = true;
    auto *alert = new QMessageBox(this);
    alert->setObjectName(reset ? u"adminResetConfirm"_s : u"adminClearCacheConfirm"_s);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(reset ? u"Reset ALL voyage plans?"_s : u"Clear local cache?"_s);
    alert->setInformativeText(reset ? u"This will permanently delete ALL voyage plans for this user."_s
                                    : u"Clears local cache. Next sync will pull fresh data from Supabase."_s);
    QPushButton *destructive = alert->addButton(reset ? u"Delete All"_s : u"Clear"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    connect(alert, &QMessageBox::finished, this, [this, alert, destructive, reset] {
        const bool confirmed = alert->clickedButton() == destructive;
        if (reset)
            confirmAdminReset(confirmed);
        else
            confirmAdminClearCache(confirmed);
    });
    alert->open();
    emit stateChanged();
}

void ContentView::confirmAdminReset(bool deleteAll)
{
    m_showAdminResetConfirm = false;
    emit stateChanged();
    if (!deleteAll)
        return;
    QPointer<ContentView> self(this);
    resetAllVoyagePlans([self](const QString &toast) {
        if (self)
            self->setAdminToast(toast);
    });
}

void ContentView::confirmAdminClearCache(bool clear)
{
    m_showAdminClearCacheConfirm = false;
    emit stateChanged();
    if (!clear)
        return;
    clearLocalCache();
    setAdminToast(u"Local cache cleared"_s);
}

void ContentView::resetAllVoyagePlans(std::function<void(QString)> done)
{
    const std::optional<QString> userID = m_defaults.string(u"sb_user_id"_s);
    // The change hooks stay off only for the local removal, so edits other screens make while the
    // server answers are tracked as usual.
    m_store.applyRemote([&] {
        if (userID)
            m_defaults.remove(*userID + u"_voyageplans"_s);
        if (userID && m_services.removeCachedCollection)
            m_services.removeCachedCollection(*userID + u"_voyageplans"_s);
        m_store.setVoyagePlans({});
    });
    const auto finish = [done](const QString &toast) {
        qInfo().noquote() << "🧹 Admin: voyage plans reset complete";
        if (done)
            done(toast);
    };
    if (!userID || !m_services.deleteVoyagePlansOnServer) {
        finish(u"Voyage plans reset"_s);
        return;
    }
    m_services.deleteVoyagePlansOnServer(*userID, [finish](int status, const QString &error) {
        if (status > 0)
            qInfo().noquote() << u"🗑 Admin reset voyage_plans: HTTP %1"_s.arg(status);
        else
            qWarning().noquote() << u"❌ Admin reset voyage_plans failed: %1"_s.arg(error);
        // The server decides: a refusal or a failure is shown, never reported as done.
        if (status >= 200 && status < 300)
            finish(u"Voyage plans reset"_s);
        else if (status > 0)
            finish(u"Voyage plans not reset on the server (HTTP %1)%2"_s.arg(status).arg(
                error.isEmpty() ? QString() : u": "_s + error.left(120)));
        else
            finish(u"Voyage plans not reset on the server: %1"_s.arg(error));
    });
}

void ContentView::clearLocalCache()
{
    const std::optional<QString> userID = m_defaults.string(u"sb_user_id"_s);
    if (!userID)
        return;
    // Pulled-data mode: emptying the collections records no deletions, so nothing is removed from
    // the server.
    m_store.applyRemote([&] {
        for (const char *suffix : clearedSuffixes) {
            const QString key = *userID + QString::fromLatin1(suffix);
            m_defaults.remove(key);
            if (m_services.removeCachedCollection)
                m_services.removeCachedCollection(key);
        }
        m_store.setVessels({});
        m_store.setTasks({});
        m_store.setLogs({});
        m_store.setShipsLog({});
        m_store.setBunkeringRecords({});
        m_store.setDocuments({});
        m_store.setContacts({});
        m_store.setEquipment({});
        m_store.setVoyagePlans({});
        m_store.setIsmRecords({});
        m_store.setCrewMembers({});
    });
    qInfo().noquote() << "🧹 Admin: local cache cleared";
    if (m_services.syncAll) {
        QTimer::singleShot(0, this, [this] { m_services.syncAll({}); });
    }
}

void ContentView::setAdminToast(std::optional<QString> text)
{
    const bool changed = text != m_adminToast;
    m_adminToast = std::move(text);
    if (m_adminToast) {
        m_toast->setText(*m_adminToast);
        m_toast->adjustSize();
        placeToast();
        m_toast->show();
        m_toast->raise();
        if (changed)
            m_toastTimer.start(toastMilliseconds); // each new text gets its own 2.5 s
    } else {
        m_toast->hide();
        m_toastTimer.stop();
    }
    emit stateChanged();
}

void ContentView::placeToast()
{
    m_toast->move((width() - m_toast->width()) / 2, 50);
}

void ContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeToast();
    if (m_featureTour)
        m_featureTour->setGeometry(rect());
}

void ContentView::setFeatureTourShown(bool show)
{
    m_showFeatureTour = show;
    if (m_featureTour) {
        m_featureTour->deleteLater();
        m_featureTour = nullptr;
    }
    // The tour itself records that it was finished; without a tour screen none is shown.
    if (show && m_screens.featureTour) {
        QPointer<ContentView> self(this);
        m_featureTour = m_screens.featureTour(m_defaults, [self] {
            if (self)
                self->setFeatureTourShown(false);
        });
        m_featureTour->setParent(this);
        m_featureTour->setGeometry(rect());
        m_featureTour->show();
        m_featureTour->raise();
    }
}
