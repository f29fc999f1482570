#pragma once

#include "model/ShipContact.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppViewModel;
class QCheckBox;
class QDialog;
class QMessageBox;
class QVBoxLayout;

// The selected contact on the right of the contacts screen: avatar, name, company, role and
// favourite mark with Edit, Export and Delete (run by the screen), the ways to reach the contact,
// its location, the authorised-dealer mark and compliance documents (read from the stored
// contact, so they follow changes at once), and notes.
class ContactDetailPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> remove;
        std::function<void()> exportCard;
    };

    ContactDetailPanel(AppViewModel &vm, ShipContact contact, Actions actions, QWidget *parent = nullptr);

    const ShipContact &contact() const { return m_contact; }
    // The stored contact with this id; the one shown when the store has none.
    ShipContact liveContact() const;
    // Writes the mark onto the stored contact; nothing without the right to edit contacts.
    void setAuthorizedDealer(bool on);
    // Asks before deleting a compliance document; nothing without the right to delete.
    void requestDocumentDelete(const VendorComplianceDocument &document);
    QMessageBox *documentDeleteConfirmation() const { return m_confirm; }
    // The compliance document form for this contact; nothing without the right to add.
    void presentAddDocument();
    QDialog *documentSheet() const { return m_sheet; }

private:
    QWidget *buildHeader();
    void refreshCompliance();

    AppViewModel &m_vm;
    ShipContact m_contact;
    Actions m_actions;
    QCheckBox *m_dealer = nullptr;
    QVBoxLayout *m_documents = nullptr;
    QPointer<QMessageBox> m_confirm;
    QPointer<QDialog> m_sheet;
    QWidget *m_addDocument = nullptr;
};
