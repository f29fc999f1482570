/*
 * Flattens the sections that ContactSections::build makes into one list of header and contact
 * rows. A change signal from the source collection or a new filter leads to rebuild(), which
 * replaces sections, rows and counts together inside a model reset and then emits countsChanged.
 * Indexes held by a view do not outlive such a reset, so a contact is found again by its id
 * through rowOf().
 */
#include "features/contacts/ContactListModel.h"

#include "store/AppViewModel.h"
#include "store/RecordListModel.h"

ContactListModel::ContactListModel(RecordListModel<ShipContact> &contacts, QObject *parent)
    : QAbstractListModel(parent), m_contacts(contacts)
{
    const auto redo = [this] { rebuild(); };
    connect(&contacts, &QAbstractItemModel::rowsInserted, this, redo);
    connect(&contacts, &QAbstractItemModel::rowsRemoved, this, redo);
    connect(&contacts, &QAbstractItemModel::rowsMoved, this, redo);
    connect(&contacts, &QAbstractItemModel::dataChanged, this, redo);
    connect(&contacts, &QAbstractItemModel::modelReset, this, redo);
    connect(&contacts, &QAbstractItemModel::layoutChanged, this, redo);
    // Nothing can be connected to this object yet, so the countsChanged of this first run reaches
    // no one; an owner has to read the counts itself or set a filter after connecting.
    rebuild();
}

int ContactListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole: return int(row.kind);
    case KeyRole: return row.key;
    case ContactRole: return QVariant::fromValue(row.contact.id);
    case Qt::DisplayRole: return row.kind == Kind::contact ? row.contact.displayName() : row.key;
    default: return {};
    }
}

void ContactListModel::setFilter(const ContactFilter &filter)
{
    m_filter = filter;
    rebuild();
}

int ContactListModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).kind == Kind::contact && m_rows.at(row).contact.id == id)
            return row;
    }
    return -1;
}

void ContactListModel::rebuild()
{
    beginResetModel();
    const QList<ShipContact> &all = m_contacts.items();
    m_sections = ContactSections::build(all, m_filter);
    m_rows.clear();
    m_filteredCount = 0;
    // Counted by id, so headers and a repeated id add nothing: an emergency section with one
    // contact, an empty B and a C with one contact make five rows but a count of 2.
    QSet<QUuid> counted;
    for (const ContactSection &section : std::as_const(m_sections)) {
        m_rows.append({section.emergency ? Kind::emergencyHeader : Kind::letterHeader, section.key, {}});
        for (const ShipContact &contact : section.contacts) {
            m_rows.append({Kind::contact, section.key, contact});
            counted.insert(contact.id);
        }
    }
    m_filteredCount = int(counted.size());
    m_vesselCount = int(ContactSections::vesselContacts(all, m_filter.vessel).size());
    endResetModel();
    // Sent after the reset has ended, so a slot that reads the rows or counts finds them finished.
    emit countsChanged();
}
