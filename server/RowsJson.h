#pragma once

#include "Schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3_stmt;

// A select read straight from SQLite, without the driver's copy of every value: rows of a large
// select are read many thousand at a time, and the driver's path turns each text into UTF-16 and
// back, through SQLite's allocator (one lock shared by every thread). Values are bound as the
// driver binds them.
class RowsStatement {
public:
    RowsStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);
    ~RowsStatement();
    RowsStatement(const RowsStatement &) = delete;
    RowsStatement &operator=(const RowsStatement &) = delete;

    // Steps to the next row; false at the end, or on a failure (error() then says why).
    bool next();
    // Why the statement did not prepare, or a step failed; empty when neither happened.
    const QString &error() const { return m_error; }
    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
    bool m_done = false;
};

// A select's rows in their JSON form: one object per row, members in the order of the columns,
// written straight from the statement. Every reply of rows, made at once or as it is sent, goes
// through here, so the two are the same to the byte.
class RowsJson {
public:
    explicit RowsJson(const QList<const Column *> &columns);
    const QList<const Column *> &columns() const { return m_columns; }
    // The row `query` stands on, read from its column `first` on, appended to `out`.
    void appendObject(QByteArray &out, QSqlQuery &query, int first = 0) const;
    // The same for the row `statement` stands on, from its first column; the values are written
    // as the driver's would be.
    void appendObject(QByteArray &out, const RowsStatement &statement) const;

private:
    QList<const Column *> m_columns;
    QList<QByteArray> m_names; // `"name":`, with the comma before all but the first
};
