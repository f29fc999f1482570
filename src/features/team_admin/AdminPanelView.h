#pragma once

#include "features/team_admin/AdminRecords.h"
#include "features/team_admin/AdminUserList.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AdminClient;
class AdminUsersModel;
class AccountSummaryModel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QGridLayout;
namespace ui {
class Label;
class PillButton;
class Spinner;
class SymbolButton;
} // namespace ui

// The platform administrator's panel: every user account of the service with its state, search,
// counts by state, add, edit, usage and suspension; platform statistics and the per-account
// breakdown. The shell offers it only to the administrator; the back end grants its requests only
// to the administrator as well, whatever the client shows.
class AdminPanelView : public QWidget {
    Q_OBJECT
public:
    // Loads the per-account breakdown (the cloud's "admin_account_summary").
    using SummaryLoader = std::function<QCoro::Task<QList<AdminAccountSummaryRow>>()>;

    AdminPanelView(AdminClient &admin, QString administratorEmail, SummaryLoader summaries, QWidget *parent = nullptr);
    ~AdminPanelView() override;

    // The cloud's breakdown through the shared cloud client.
    static QCoro::Task<QList<AdminAccountSummaryRow>> loadSummaryFromCloud();

    const QList<AdminUser> &users() const { return m_users; }
    QList<AdminUser> filteredUsers() const;
    AdminUserList::Counts counts() const { return m_counts; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<GlobalStats> &stats() const { return m_stats; }
    const std::optional<QString> &statsError() const { return m_statsError; }
    const QList<AdminAccountSummaryRow> &accountRows() const { return m_accountRows; }
    const std::optional<QString> &accountRowsError() const { return m_accountRowsError; }
    bool showAccountBreakdown() const { return m_showAccountBreakdown; }
    bool showGlobalStats() const { return m_showGlobalStats; }
    const std::optional<UserStats> &userStats() const { return m_userStats; }
    bool userStatsLoading() const { return m_userStatsLoading; }

    QLineEdit *searchField() const { return m_search; }
    QTableView *table() const { return m_table; }
    QTableView *breakdownTable() const { return m_breakdownTable; }
    ui::Label *countLabel(int card) const { return m_countLabels.value(card); }
    bool showsEmptyState() const;
    QWidget *statsBody() const { return m_statsBody; }

    QCoro::Task<> loadUsers();
    QCoro::Task<> loadGlobalStats();
    QCoro::Task<> loadAccountRows();
    void toggleGlobalStats();
    void toggleAccountBreakdown();
    QCoro::Task<> toggleSuspension(AdminUser user);
    QCoro::Task<> openUserStats(AdminUser user);
    void addUser();
    void editUser(const AdminUser &user);

signals:
    // An error the panel shows in its "Error" alert.
    void errorShown(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showError(const QString &message);
    void refreshUsers();
    void usersLoaded(QList<AdminUser> users);
    void refreshStats();
    void refreshBreakdown();
    void fitSections();
    QWidget *sectionHeader(const QString &title, ui::SymbolButton **chevron, ui::Label **status,
        ui::Spinner **spinner, const QString &refreshHelp, std::function<void()> toggle, std::function<void()> refresh);

    AdminClient &m_admin;
    QString m_administratorEmail;
    SummaryLoader m_summaries;
    QList<AdminUser> m_users;
    // The users in display order and their counts, worked out once per load.
    QList<AdminUser> m_ordered;
    AdminUserList::Counts m_counts;
    bool m_isLoading = false;
    int m_loadsRunning = 0;
    std::optional<AdminUser> m_statsUser;
    std::optional<UserStats> m_userStats;
    bool m_userStatsLoading = false;
    std::optional<GlobalStats> m_stats;
    bool m_statsLoading = false;
    std::optional<QString> m_statsError;
    bool m_showGlobalStats = true;
    QList<AdminAccountSummaryRow> m_accountRows;
    bool m_accountRowsLoading = false;
    std::optional<QString> m_accountRowsError;
    bool m_showAccountBreakdown = false;

    QLineEdit *m_search = nullptr;
    QList<ui::Label *> m_countLabels;
    QStackedWidget *m_userArea = nullptr;
    QTableView *m_table = nullptr;
    AdminUsersModel *m_model = nullptr;
    ui::SymbolButton *m_statsChevron = nullptr;
    ui::Label *m_statsStatus = nullptr;
    ui::Spinner *m_statsSpinner = nullptr;
    QWidget *m_statsBody = nullptr;
    ui::Label *m_statsMessage = nullptr;
    QWidget *m_statsTiles = nullptr;
    QGridLayout *m_statsGrid = nullptr;
    ui::SymbolButton *m_breakdownChevron = nullptr;
    ui::Spinner *m_breakdownSpinner = nullptr;
    QWidget *m_breakdownBody = nullptr;
    ui::Label *m_breakdownMessage = nullptr;
    QTableView *m_breakdownTable = nullptr;
    AccountSummaryModel *m_breakdownModel = nullptr;
    QPointer<QWidget> m_usageSheet;
    QScrollArea *m_sectionsScroll = nullptr;
};
