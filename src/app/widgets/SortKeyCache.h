#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QObject>

#include <functional>

// The sort keys of a source model's rows, worked out once per change of the source instead of
// once per comparison: a proxy that sorts thousands of records by a date otherwise converts the
// same dates over and over.
//
// Make it before the proxy takes the source model, so that it hears of every change before the
// proxy sorts again.
class SortKeyCache : public QObject {
public:
    using Key = std::function<qint64(int sourceRow)>;

    SortKeyCache(QAbstractItemModel &source, Key key, QObject *parent = nullptr)
        : QObject(parent), m_source(source), m_key(std::move(key))
    {
        const auto stale = [this] { m_valid = false; };
        connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
        connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
        connect(&source, &QAbstractItemModel::rowsAboutToBeMoved, this, stale);
        connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, stale);
        connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
        connect(&source, &QAbstractItemModel::dataChanged, this, stale);
    }

    qint64 key(int sourceRow) const
    {
        if (!m_valid) {
            const int rows = m_source.rowCount();
            m_keys.resize(rows);
            for (int row = 0; row < rows; ++row)
                m_keys[row] = m_key(row);
            m_valid = true;
        }
        return m_keys.value(sourceRow);
    }

private:
    QAbstractItemModel &m_source;
    Key m_key;
    mutable QList<qint64> m_keys;
    mutable bool m_valid = false;
};
