#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>

class AppViewModel;
class QListView;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The fleet: every vessel with its type, length and Engine 1 reading, the selected one marked
// "Active"; per row Switch, edit and delete (after the "Delete Vessel?" alert, never the only
// vessel). Adding and editing are offered to those who may change vessels, deleting to the owner
// and admins. Rows are painted from the store's vessel list, one row per change.
class ManageVesselsView : public QWidget {
    Q_OBJECT
public:
    explicit ManageVesselsView(AppViewModel &store, std::function<void()> close = {}, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QString countText() const;
    bool showsEmptyState() const;
    ui::PillButton *addButton() const { return m_add; }

    // The row actions, as the row's buttons run them.
    void switchTo(const QUuid &vesselID);
    void edit(const QUuid &vesselID);
    // Asks with the "Delete Vessel?" alert, then deletes the vessel with its tasks and records.
    void askToDelete(const QUuid &vesselID);
    void addVessel();

    static QString deleteMessage(const QString &vesselName);

private:
    void refresh();

    AppViewModel &m_store;
    std::function<void()> m_close;
    ui::Label *m_count = nullptr;
    ui::PillButton *m_add = nullptr;
    QStackedWidget *m_body = nullptr;
    QListView *m_list = nullptr;
};
