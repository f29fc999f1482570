#pragma once

#include "model/CrewMember.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class AppViewModel;
class CrewDetailView;
class CrewListModel;
class QCheckBox;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QStackedWidget;
namespace ui {
class Badge;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui

// The Crew tab: the selected vessel's crew with a search and an active-only filter, warnings of
// certificates that have expired or expire within 30 days (header counts, a strip of the six most
// urgent, a mark on each affected row), and beside the list the selected member's detail. A member
// just added becomes the selected one; a selected member removed from the store is selected no
// longer.
class CrewManagementView : public QWidget {
    Q_OBJECT
public:
    explicit CrewManagementView(AppViewModel &vm, QWidget *parent = nullptr);

    CrewListModel &model() const { return *m_model; }
    QListView *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QCheckBox *activeOnlySwitch() const { return m_activeOnly; }
    ui::SymbolButton *addButton() const { return m_add; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::Badge *expiredBadge() const { return m_expired; }
    ui::Badge *expiringBadge() const { return m_expiring; }
    QWidget *alertStrip() const { return m_strip; }
    // The chips' three lines, joined by "|", left to right.
    QStringList alertChips() const;
    CrewDetailView *detail() const { return m_detail; }
    bool showsEmptyState() const;

    void select(const std::optional<QUuid> &id);
    std::optional<QUuid> selectedID() const;
    void presentAdd();
    void presentExport();
    QDialog *sheet() const { return m_sheet; }

private:
    void selectAdded(const QUuid &id);
    void refresh();
    void refreshAlerts();
    void refreshDetail();
    void refreshSelection();

    AppViewModel &m_vm;
    CrewListModel *m_model;
    std::optional<CrewMember> m_selected;
    ui::Label *m_vesselName = nullptr;
    ui::Badge *m_expired = nullptr;
    ui::Badge *m_expiring = nullptr;
    ui::SymbolButton *m_add = nullptr;
    QLineEdit *m_search = nullptr;
    ui::SymbolButton *m_clearSearch = nullptr;
    QCheckBox *m_activeOnly = nullptr;
    ui::PillButton *m_export = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_chips = nullptr;
    QStringList m_chipTexts; // what the chips say, as alertChips() gives it
    QStackedWidget *m_body = nullptr;
    QListView *m_list = nullptr;
    QStackedWidget *m_detailStack = nullptr;
    CrewDetailView *m_detail = nullptr;
    QPointer<QDialog> m_sheet;
};
