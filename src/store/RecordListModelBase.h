#pragma once

#include "store/LocalCacheDatabase.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <functional>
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
    // Which rows of the copy under `key` a write replaces: all of them, or the slots listed.
    struct PendingRows {
        QString key;
        quint64 loaded = 0; // which load of the collection the slots belong to
        bool replaceAll = false;
        QList<qint64> deletes;
        QList<qint64> upserts;
    };
    // The write that makes the copy under `key` match the records: which rows, and `make`, which
    // encodes them on any thread from the records as they stand now (it holds them, shared or
    // copied, so later edits do not reach it). Records that cannot be encoded are left out with a warning and
    // keep their stored rows.
    struct PendingWrite {
        PendingRows rows;
        std::function<LocalCacheDatabase::Write()> make;
    };
    // Nothing when the copy matches the records.
    virtual std::optional<PendingWrite> pendingWrite(const QString &key) const = 0;
    // The pending write, handed over to be written: from now on only later edits are pending.
    virtual std::optional<PendingWrite> takeWrite(const QString &key) = 0;
    // A write taken earlier did not reach the copy: its rows are pending again (unless the
    // collection was loaded afresh since, which made its slots meaningless).
    virtual void restoreWrite(const PendingRows &rows) = 0;
    // The collection key the stored rows belong to; empty while nothing was loaded or written.
    virtual QString storedKey() const = 0;
    // Drops everything without noting any row to write (another user's collection follows).
    virtual void clear() = 0;

protected:
    // Says that `count` records of the collection under `key` could not be encoded (any thread).
    static void warnUnencodable(const QString &key, int count);

signals:
    // After every change of the records, once per operation, for views that summarise the whole
    // collection. Row-level changes arrive through the model signals first.
    void recordsChanged();

private:
    CollectionSpec m_spec;
};
