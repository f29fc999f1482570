#pragma once

#include "features/contacts/ContactSections.h"
#include "model/ShipContact.h"

#include <QAbstractListModel>

template <typename T>
class RecordListModel;

// The contacts list as rows: section headers and contacts, in the order ContactSections gives.
// It follows the store's contact collection and works the rows out again when a contact or a
// filter changes.
class ContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { emergencyHeader, letterHeader, contact };
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, ContactRole };

    explicit ContactListModel(RecordListModel<ShipContact> &contacts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const ContactFilter &filter() const { return m_filter; }
    void setFilter(const ContactFilter &filter);

    Kind kindAt(int row) const { return m_rows.at(row).kind; }
    QString keyAt(int row) const { return m_rows.at(row).key; }
    const ShipContact &contactAt(int row) const { return m_rows.at(row).contact; }
    // The row of a contact; -1 when it is not listed.
    int rowOf(const QUuid &id) const;

    // The contacts that pass the filters, and those of the vessel.
    int filteredCount() const { return m_filteredCount; }
    int vesselCount() const { return m_vesselCount; }
    const QList<ContactSection> &sections() const { return m_sections; }

signals:
    void countsChanged();

private:
    struct Row {
        Kind kind;
        QString key;
        ShipContact contact;
    };
    void rebuild();

    RecordListModel<ShipContact> &m_contacts;
    ContactFilter m_filter;
    QList<ContactSection> m_sections;
    QList<Row> m_rows;
    int m_filteredCount = 0;
    int m_vesselCount = 0;
};
