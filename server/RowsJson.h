#pragma once

#include "Schema.h"

#include <QByteArray>
#include <QList>

class QSqlQuery;

// A select's rows in their JSON form: one object per row, members in the order of the columns,
// written straight from the statement. Every reply of rows, made at once or as it is sent, goes
// through here, so the two are the same to the byte.
class RowsJson {
public:
    explicit RowsJson(const QList<const Column *> &columns);
    const QList<const Column *> &columns() const { return m_columns; }
    // The row `query` stands on, read from its column `first` on, appended to `out`.
    void appendObject(QByteArray &out, QSqlQuery &query, int first = 0) const;

private:
    QList<const Column *> m_columns;
    QList<QByteArray> m_names; // `"name":`, with the comma before all but the first
};
