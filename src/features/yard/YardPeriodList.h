#pragma once

#include "model/YardPeriod.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUuid>

class QListView;

// Records of a yard period (or the periods themselves) as a list model. The store hands over a
// whole new list after every change; setRecords works out which rows were removed, moved,
// inserted or changed, so a view repaints and re-lays out only those rows and keeps its place.
template <typename Record>
class YardRecordListModel : public QAbstractListModel {
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit YardRecordListModel(QObject *parent = nullptr) : QAbstractListModel(parent) { }

    const QList<Record> &records() const { return m_records; }
    const Record &at(int row) const { return m_records.at(row); }
    // The record of a delegate's row, or null when the index is not a row of such a model.
    static const Record *recordAt(const QModelIndex &index)
    {
        const auto *model = dynamic_cast<const YardRecordListModel *>(index.model());
        if (!model || !index.isValid() || index.row() >= model->rowCount())
            return nullptr;
        return &model->at(index.row());
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        const Record &record = m_records.at(index.row());
        if (role == IdRole)
            return record.id;
        // What screen readers and type-ahead read: a period's name, a record's title.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            if constexpr (requires { record.title; })
                return record.title;
            else
                return record.name;
        }
        return {};
    }

    void setRecords(const QList<Record> &records)
    {
        // Rows whose record is gone, from the bottom so that the rows above keep their numbers.
        QSet<QUuid> kept;
        for (const Record &record : records)
            kept.insert(record.id);
        for (int row = int(m_records.size()) - 1; row >= 0; --row) {
            if (kept.contains(m_records.at(row).id))
                continue;
            beginRemoveRows({}, row, row);
            m_records.removeAt(row);
            endRemoveRows();
        }
        // Then walk the new order: each row is in place (changed or not), moved up from below,
        // or new.
        for (int row = 0; row < records.size(); ++row) {
            const Record &record = records.at(row);
            const int found = rowOf(record.id, row);
            if (found > row) {
                beginMoveRows({}, found, found, {}, row);
                m_records.move(found, row);
                endMoveRows();
            } else if (found < 0) {
                beginInsertRows({}, row, row);
                m_records.insert(row, record);
                endInsertRows();
                continue;
            }
            if (!(m_records.at(row) == record)) {
                m_records[row] = record;
                emit dataChanged(index(row), index(row));
            }
        }
        // A list that repeats an id leaves rows over at the end.
        if (m_records.size() > records.size()) {
            beginRemoveRows({}, int(records.size()), int(m_records.size()) - 1);
            m_records.resize(records.size());
            endRemoveRows();
        }
    }

private:
    int rowOf(const QUuid &id, int from) const
    {
        for (int row = from; row < m_records.size(); ++row) {
            if (m_records.at(row).id == id)
                return row;
        }
        return -1;
    }

    QList<Record> m_records;
};

using YardPeriodListModel = YardRecordListModel<YardPeriod>;

// Paints one period as its card: status symbol and text, name and estimate, yard and start date,
// the work-order and open punch-item counts, and a chevron. The card is as wide as the view.
class YardPeriodCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 96;

    explicit YardPeriodCardDelegate(QListView *view);

    // The estimate text ("EUR 125000 est."), empty without an estimate.
    static QString estimateText(const YardPeriod &period);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QListView *m_view;
};
