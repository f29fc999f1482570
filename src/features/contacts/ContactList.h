#pragma once

#include "features/contacts/ContactListModel.h"

#include <QListView>

// The contacts list painted by a delegate: the red emergency header, letter headers, and rows
// with the avatar, name, favourite star and role; the edit and delete buttons show while the
// pointer is on a row, each only where it is offered (the member may edit, may delete). A click on
// a row selects its contact.
class ContactList : public QListView {
    Q_OBJECT
public:
    enum class Action { select, edit, remove };
    static constexpr int headerHeight = 24;
    static constexpr int rowHeight = 54;

    explicit ContactList(ContactListModel &model, QWidget *parent = nullptr);

    ContactListModel &contactModel() const { return m_model; }
    int hoveredRow() const { return m_hoveredRow; }
    const QUuid &selectedID() const { return m_selectedID; }
    void setSelectedID(const QUuid &id);
    QRect actionRect(int row, Action action) const;
    // Whether the row's edit and delete buttons show and answer.
    void setOffered(bool edit, bool remove);
    bool offers(Action action) const;

signals:
    void actionTriggered(const QUuid &contactID, ContactList::Action action);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    ContactListModel &m_model;
    int m_hoveredRow = -1;
    QUuid m_selectedID;
    bool m_offersEdit = true;
    bool m_offersRemove = true;
};
