#include "RowsJson.h"

#include "ColumnValues.h"

#include <QSqlQuery>

RowsJson::RowsJson(const QList<const Column *> &columns) : m_columns(columns)
{
    for (int i = 0; i < columns.size(); ++i)
        m_names << (i ? QByteArray(",\"") : QByteArray("\"")) + columns[i]->name + "\":";
}

void RowsJson::appendObject(QByteArray &out, QSqlQuery &query, int first) const
{
    out.append('{');
    for (int i = 0; i < m_columns.size(); ++i) {
        out.append(m_names[i]);
        ColumnValues::appendJson(out, *m_columns[i], query.value(first + i));
    }
    out.append('}');
}
