#pragma once

#include "features/contacts/SubscriptionFigures.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QUrl>
#include <QWidget>

#include <functional>

class AppViewModel;
class QCheckBox;
class QDialog;
class QLineEdit;
class QListView;
class QMenu;
class QMessageBox;
class QStackedWidget;
template <typename T>
class RecordListModel;
namespace ui {
class Chip;
class EmptyState;
class Label;
class PillButton;
} // namespace ui

// The accounts the table shows: the search, category and archived filters over the store's
// collection, ordered by renewal (stable, so equal renewals keep the stored order).
class SubscriptionTableModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SubscriptionTableModel(RecordListModel<SubscriptionAccount> &accounts, QObject *parent = nullptr);

    const SubscriptionFigures::Filter &filter() const { return m_filter; }
    void setFilter(const SubscriptionFigures::Filter &filter);
    SubscriptionAccount accountAt(int row) const;
    QList<SubscriptionAccount> shownAccounts() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    RecordListModel<SubscriptionAccount> &m_accounts;
    SubscriptionFigures::Filter m_filter;
};

// The Subscriptions tab: the accounts of every vessel with five summary figures (costs per
// currency), search, category chips, the archived switch, and per row the login link, edit,
// archive and delete, as the member's rights for subscriptions allow.
class SubscriptionsView : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionsView(AppViewModel &vm, QWidget *parent = nullptr);

    SubscriptionTableModel &model() const { return *m_model; }
    QListView *table() const { return m_table; }
    QLineEdit *searchField() const { return m_search; }
    QCheckBox *archivedSwitch() const { return m_showArchived; }
    void setCategory(std::optional<SubscriptionCategory> category);
    // The value of a summary figure by its label ("Annual cost").
    QString figure(const QString &label) const;

    void presentAdd();
    void requestEdit(const SubscriptionAccount &account);
    void setArchived(const SubscriptionAccount &account, bool archived);
    void requestDelete(const SubscriptionAccount &account);
    void openLogin(const SubscriptionAccount &account);
    // The row's context menu, as the member's rights give it.
    QMenu *contextMenu(const SubscriptionAccount &account);
    QDialog *formSheet() const { return m_form; }
    QMessageBox *deleteConfirmation() const { return m_confirm; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *addFirstButton() const { return m_emptyAdd; }

    // Replaces the hand-over of links to the desktop (tests record them); empty restores it.
    static void setLinkOpener(std::function<bool(const QUrl &)> opener);

private:
    QWidget *buildHeader();
    QWidget *buildSummary();
    QWidget *buildFilters();
    void refresh();

    AppViewModel &m_vm;
    SubscriptionTableModel *m_model;
    QListView *m_table = nullptr;
    QStackedWidget *m_body = nullptr;
    ui::EmptyState *m_empty = nullptr;
    ui::PillButton *m_emptyAdd = nullptr;
    ui::PillButton *m_add = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_showArchived = nullptr;
    QList<ui::Chip *> m_chips;
    QList<QPair<QString, ui::Label *>> m_figures;
    QList<QPair<QString, QWidget *>> m_figureSymbols; // ui::SymbolLabel
    QPointer<QDialog> m_form;
    QPointer<QMessageBox> m_confirm;
};
