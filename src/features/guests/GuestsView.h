#pragma once

#include "features/guests/GuestListModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class GuestDetailView;
class GuestList;
class QCheckBox;
class QDialog;
class QLineEdit;
class QStackedWidget;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui

// The Guest Preferences tab: the selected vessel's guests, searched by name, group or e-mail and
// filtered to VIPs, and beside them one guest's detail pane. Adding, editing and deleting follow
// the member's rights for guests; a refused right hides the button or does nothing.
class GuestsView : public QWidget {
    Q_OBJECT
public:
    explicit GuestsView(AppViewModel &vm, QWidget *parent = nullptr);

    GuestListModel &model() const { return *m_model; }
    GuestList *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QCheckBox *vipSwitch() const { return m_vip; }
    ui::SymbolButton *addButton() const { return m_add; }
    ui::PillButton *addFirstButton() const { return m_emptyAdd; }
    GuestDetailView *detailPane() const { return m_pane; }
    QDialog *formSheet() const { return m_form; }

    const std::optional<GuestProfile> &selectedGuest() const { return m_selected; }
    void select(const GuestProfile &guest);
    // The guest the detail column shows: the selected one as stored now, else the first listed.
    std::optional<GuestProfile> shownGuest() const;

    void presentAdd();
    // The pane's Edit and confirmed Delete: nothing happens unless the member may.
    void requestEdit();
    void requestDelete();

private:
    QWidget *buildHeader();
    QWidget *buildSearchBar();
    void refresh();
    void refreshDetail();
    void selectSpotlightGuest();
    // A new filter, shown once it is applied: the rows it drops or brings leave and arrive range by
    // range, which would show the screen again for each.
    void applyFilter(const std::function<void(GuestFilter &)> &change);

    AppViewModel &m_vm;
    GuestListModel *m_model;
    GuestList *m_list = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_columns = nullptr;
    QWidget *m_detailColumn = nullptr;
    GuestDetailView *m_pane = nullptr;
    ui::EmptyState *m_empty = nullptr;
    ui::PillButton *m_emptyAdd = nullptr;
    ui::SymbolButton *m_add = nullptr;
    ui::SymbolButton *m_clearSearch = nullptr;
    ui::Label *m_vesselName = nullptr;
    ui::Label *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_vip = nullptr;
    std::optional<GuestProfile> m_selected;
    QPointer<QDialog> m_form;
    bool m_filtering = false;
};
