#pragma once

#include "store/LocalCacheDatabase.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <optional>

// The fixed facts of one synchronised collection: its cloud table, the suffix of its key in the
// local copy and whether a change schedules the delayed push.
struct CollectionSpec {
    QString table;
    QString suffix;
    bool autoPush = true;
};

// What every record list model shares, whatever its record type: the Qt model interface (one row
// per record, the record's id under IdRole), the description of its collection (its CollectionSpec:
// table, keys) and the bookkeeping of its rows in the local copy. The typed side is RecordListModel<T>.
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, RecordRole };

    explicit RecordListModelBase(CollectionSpec spec, QObject *parent = nullptr);

    const CollectionSpec &spec() const { return m_spec; }

    virtual qsizetype count() const = 0;
    virtual QUuid idAt(qsizetype row) const = 0;
    // The row of the first record with `id`; -1 when none has it.
    virtual qsizetype rowOf(const QUuid &id) const = 0;

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- the local copy -------------------------------------------------------------------------
    // The rows to write so that the copy under `key` matches the records; nothing when it does.
    // Records that cannot be encoded are counted in `unencodable` and keep their stored rows.
    virtual std::optional<LocalCacheDatabase::Write> pendingWrite(const QString &key, int *unencodable) const = 0;
    // The write reached the copy.
    virtual void markWritten(const QString &key) = 0;
    // The collection key the stored rows belong to; empty while nothing was loaded or written.
    virtual QString storedKey() const = 0;
    // Drops everything without noting any row to write (another user's collection follows).
    virtual void clear() = 0;

signals:
    // After every change of the records, once per operation, for views that summarise the whole
    // collection. Row-level changes arrive through the model signals first.
    void recordsChanged();

private:
    CollectionSpec m_spec;
};
