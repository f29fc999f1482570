#pragma once

#include "app/AppTab.h"
#include "app/GateScreens.h"
#include "app/ShellServices.h"
#include "app/TabCategory.h"
#include "app/TabVisibility.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class MainLayout;
class QDialog;
class QLabel;
class QMessageBox;
class QStackedLayout;
class Shell;
class SyncStatus;
class UserDefaults;
class ViewOptionsStore;
namespace ui {
class Badge;
}

// The root of the main window. It decides what the window shows (welcome while signed out, the
// terms of use, first-run onboarding, or the main layout), resumes a stored session when it first
// appears, and answers the application-wide notifications: tab navigation, sign-out, session
// expiry, the sheets and the administrator tools. Its gates, tab screens and sheets are what the
// features registered with its shell.
//
// It owns the window's state (selected tab, active category, sheet flags) but no records: every
// screen works on the one shared store. It never decides rights: it hides what a member may not
// see, and the server refuses what a member may not do.
class ContentView : public QWidget {
    Q_OBJECT
public:
    enum class Gate { welcome, terms, onboarding, main };

    static inline const QString lastSubTabKey = QStringLiteral("corvanta.lastSubTabPerCategoryJSON");
    static inline const QString featureTourKey = QStringLiteral("featureTour116Shown");
    static constexpr int toastMilliseconds = 2500;

    // The gate screens come from `shell` as they are now: features register before the view is made.
    ContentView(Shell &shell, UserDefaults &defaults, ShellServices services, SyncStatus &sync,
        ViewOptionsStore &viewOptions, QWidget *parent = nullptr);
    ~ContentView() override;

    // --- State ---------------------------------------------------------------------------------
    AppTab tab() const { return m_tab; }
    TabCategory activeCategory() const { return m_activeCategory; }
    Gate gate() const;
    Gate shownGate() const { return m_shownGate; }
    bool showOnboarding() const { return m_showOnboarding; }
    bool showAddVessel() const { return m_showAddVessel; }
    bool showVesselPicker() const { return m_showVesselPicker; }
    bool showFeatureTour() const { return m_showFeatureTour; }
    // Whether the shell's sheet of this name (SheetName) is up.
    bool isSheetShown(const QString &sheet) const;
    bool sessionExpiredAlert() const { return m_sessionExpiredAlert; }
    bool showAdminResetConfirm() const { return m_showAdminResetConfirm; }
    bool showAdminClearCacheConfirm() const { return m_showAdminClearCacheConfirm; }
    std::optional<QString> adminToast() const { return m_adminToast; }
    MainLayout *mainLayout() const;

    // --- Gates ---------------------------------------------------------------------------------
    QString storageUserKey() const;
    bool termsAccepted() const;
    void acceptTerms();
    void declineTerms();
    void evaluateOnboardingGate();

    // --- Appearing -----------------------------------------------------------------------------
    // Runs once, when the window first shows: resumes a stored session and checks onboarding, once
    // the session can be read (ShellServices::whenSessionReadable).
    void appear();
    void resumeStoredSession();
    void resumeSession();

    // --- Selection -----------------------------------------------------------------------------
    void selectTab(AppTab tab);
    // Shows a tab as "navigateToTab" and the menu commands do: the bars light the tab and its
    // category (categoryShowing), no visibility check is made and nothing is remembered. Returns
    // what the detail area shows; null while a gate is up.
    QWidget *navigateTo(AppTab tab);
    void selectCategory(TabCategory category);
    std::optional<AppTab> lastSubTab(TabCategory category) const;
    TabVisibility visibility() const;
    bool isAdministrator() const;

    // --- Search results ------------------------------------------------------------------------
    // Opens the record a search result names ("task", "contact", "equipment", "guest").
    void openSearchResult(const QString &kind, const QUuid &id);

    // --- Administrator tools -------------------------------------------------------------------
    // The Admin menu's commands; anybody but the administrator is ignored without a word.
    void adminForceSync();
    void adminAskToResetVoyagePlans();
    void adminAskToClearLocalCache();
    // Empties the voyage plans here and asks the server to delete the user's rows; `done` gets the
    // toast text (the server's refusal when it refused).
    void resetAllVoyagePlans(std::function<void(QString toast)> done);
    void clearLocalCache();
    // The two confirmation answers (the alerts call them; tests may too).
    void confirmAdminReset(bool deleteAll);
    void confirmAdminClearCache(bool clear);
    void setAdminToast(std::optional<QString> text);

    void setShowAddVessel(bool show);
    void setShowVesselPicker(bool show);

signals:
    void stateChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void observeNotifications();
    void refreshGate();
    void refreshMainLayout();
    void vesselCountChanged();
    void handleNavigateToTab(const QVariantMap &userInfo);
    void handleSignOutRequested();
    void handleSessionExpired();
    void showSheet(const QString &sheet);
    void showSessionExpiredAlert();
    void askAdminConfirmation(bool reset);
    void placeToast();
    void rememberSubTab(AppTab tab, TabCategory category);
    QMap<QString, QString> lastSubTabMap() const;
    void presentAddVessel();
    void presentVesselPicker();
    void setFeatureTourShown(bool show);

    Shell &m_shell;
    AppViewModel &m_store;
    UserDefaults &m_defaults;
    ShellServices m_services;
    SyncStatus &m_sync;
    ViewOptionsStore &m_viewOptions;
    GateScreens m_screens;

    bool m_showAddVessel = false;
    bool m_showVesselPicker = false;
    // The popover while it is open: the picker state going false closes it.
    QPointer<QWidget> m_vesselPicker;
    bool m_showFeatureTour = false;
    AppTab m_tab = AppTab::home;
    TabCategory m_activeCategory = TabCategory::home;
    bool m_sessionExpiredAlert = false;
    bool m_showOnboarding = false;
    int m_termsAcceptanceTick = 0;
    bool m_showAdminResetConfirm = false;
    bool m_showAdminClearCacheConfirm = false;
    std::optional<QString> m_adminToast;

    bool m_appeared = false;
    qsizetype m_vesselCount = 0;
    Gate m_shownGate = Gate::welcome;
    bool m_gateBuilt = false;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_gateWidget;
    QPointer<MainLayout> m_mainLayout;
    QPointer<QWidget> m_featureTour;
    ui::Badge *m_toast;
    QTimer m_toastTimer;
};
