#pragma once

#include "features/team_admin/AdminRecords.h"

#include <QDialog>

#include <optional>

class QStackedWidget;
class QGridLayout;
namespace ui {
class Label;
}

// How many records of each kind one user account holds. The panel loads the figures and hands
// them over with setStats(); until then the sheet shows its loading view, and "Could not load
// stats" when none came.
class UserStatsSheet : public QDialog {
    Q_OBJECT
public:
    explicit UserStatsSheet(const AdminUser &user, QWidget *parent = nullptr);

    // The subtitle: "name · e-mail", or the e-mail alone.
    static QString subtitle(const AdminUser &user);

    void setStats(const std::optional<UserStats> &stats);
    // 0 loading, 1 failure, 2 figures.
    int shownView() const;
    QString tileValue(const QString &title) const;

private:
    QStackedWidget *m_body = nullptr;
    QWidget *m_tiles = nullptr;
    QGridLayout *m_grid = nullptr;
    ui::Label *m_generated = nullptr;
};
