#pragma once

#include "features/contacts/ContactListModel.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class ContactDetailPanel;
class ContactList;
class QDialog;
class QLineEdit;
class QMessageBox;
class QStackedWidget;
namespace ui {
class Chip;
class EmptyState;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui

// The Contacts tab: the selected vessel's contacts with search, favourite, emergency and role
// chips, the emergency section and letter sections, and beside them the clicked contact's
// detail. Adding, editing and deleting follow the member's rights for contacts.
class ContactsView : public QWidget {
    Q_OBJECT
public:
    explicit ContactsView(AppViewModel &vm, QWidget *parent = nullptr);

    ContactListModel &model() const { return *m_model; }
    ContactList *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }

    // The chips: "All", "★ Favourites", "🆘 Emergency" and one per role without an emergency.
    void showAll();
    void toggleFavorites();
    void toggleEmergency();
    void toggleRole(ContactRole role);
    // The chip lit now ("All", "★ Favourites", "🆘 Emergency" or a role's text).
    QString highlightedChip() const;

    // Shows the contact in the detail pane; it stays there until another is clicked or it is deleted.
    // The pane shows the contact as stored now: an edit or a sync redraws it.
    void select(const ShipContact &contact);
    std::optional<ShipContact> selected() const { return m_selected; }
    ContactDetailPanel *detailPanel() const { return m_panel; }

    void presentAdd();
    void requestEdit(const ShipContact &contact);
    void requestDelete(const ShipContact &contact);
    void deleteContact(const ShipContact &contact);
    QDialog *formSheet() const { return m_form; }
    QMessageBox *deleteConfirmation() const { return m_confirm; }
    ui::SymbolButton *addButton() const { return m_add; }
    ui::PillButton *addFirstButton() const { return m_emptyAdd; }

private:
    QWidget *buildListColumn();
    QWidget *buildChips(QWidget *parent);
    void applyFilter(const ContactFilter &filter);
    void refresh();
    void followSelected();
    // Selects the contact a search result opened (the store's spotlightHighlightID) when it is
    // one of the selected vessel's: the search and chips are cleared if they hide it, and its row
    // is scrolled into view.
    void selectSpotlightContact();
    void refreshDetail();

    AppViewModel &m_vm;
    ContactListModel *m_model;
    ContactList *m_list = nullptr;
    QStackedWidget *m_body = nullptr;
    QStackedWidget *m_detail = nullptr;
    QWidget *m_placeholder = nullptr;
    ContactDetailPanel *m_panel = nullptr;
    ui::EmptyState *m_empty = nullptr;
    ui::PillButton *m_emptyAdd = nullptr;
    ui::SymbolButton *m_add = nullptr;
    ui::SymbolButton *m_clearSearch = nullptr;
    ui::Label *m_subtitle = nullptr;
    ui::Label *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    QList<ui::Chip *> m_chips;
    std::optional<ShipContact> m_selected;
    QPointer<QDialog> m_form;
    QPointer<QMessageBox> m_confirm;
};
