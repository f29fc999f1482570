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
class SyncStatus;
class UserDefaults;
class ViewOptionsStore;
namespace ui {
class Badge;
}

// The root of the main window. It decides what the window shows (welcome while signed out, the
// terms of use, first-run onboarding, or the main layout), resumes a stored session when it first
// appears, and answers the application-wide notifications: tab navigation, sign-out, session
// expiry, the sheets and the administrator tools.
//
// It owns the window's state (selected tab, active category, sheet flags) but no records: every
// screen works on the one shared store. It never decides rights: it hides what a member may not
// see, and the server refuses what a member may not do.
class ContentView : public QWidget {
    Q_OBJECT
public:
    enum class Gate { welcome, terms, onboarding, main };
    enum class Sheet { reports, changePassword, manageVessels, waypointLibrary, preferences };
    using SheetFactory = std::function<QWidget *(AppViewModel &store, std::function<void()> close)>;

    static inline const QString lastSubTabKey = QStringLiteral("corvanta.lastSubTabPerCategoryJSON");
    static inline const QString featureTourKey = QStringLiteral("featureTour116Shown");
    static constexpr int toastMilliseconds = 2500;

    // Registers the view of a sheet (the features that own them do); a sheet without one shows
    // the coming-soon page.
    static void registerSheet(Sheet sheet, SheetFactory factory);
    static void unregisterSheet(Sheet sheet);

    ContentView(AppViewModel &store, UserDefaults &defaults, ShellServices services, SyncStatus &sync,
        ViewOptionsStore &viewOptions, GateScreens screens = GateScreens::placeholders(), QWidget *parent = nullptr);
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
    bool isSheetShown(Sheet sheet) const;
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
    // Runs once, when the window first shows: resumes a stored session and checks onboarding.
    void appear();

    // --- Selection -----------------------------------------------------------------------------
    void selectTab(AppTab tab);
    void selectCategory(TabCategory category);
    std::optional<AppTab> lastSubTab(TabCategory category) const;
    TabVisibility visibility() const;
    bool isAdministrator() const;

    // --- Search results ------------------------------------------------------------------------
    // Opens the record a search result names ("task", "contact", "equipment", "guest").
    void openSearchResult(const QString &kind, const QUuid &id);

    // --- Administrator tools -------------------------------------------------------------------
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
    void showSheet(Sheet sheet);
    void showSessionExpiredAlert();
    void askAdminConfirmation(bool reset);
    void placeToast();
    void rememberSubTab(AppTab tab, TabCategory category);
    QMap<QString, QString> lastSubTabMap() const;
    void presentAddVessel();
    void presentVesselPicker();
    void setFeatureTourShown(bool show);

    AppViewModel &m_store;
    UserDefaults &m_defaults;
    ShellServices m_services;
    SyncStatus &m_sync;
    ViewOptionsStore &m_viewOptions;
    GateScreens m_screens;

    bool m_showAddVessel = false;
    bool m_showVesselPicker = false;
    bool m_showFeatureTour = false;
    AppTab m_tab = AppTab::home;
    TabCategory m_activeCategory = TabCategory::home;
    QHash<Sheet, bool> m_sheetShown;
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

inline size_t qHash(ContentView::Sheet sheet, size_t seed = 0)
{
    return ::qHash(static_cast<int>(sheet), seed);
}
