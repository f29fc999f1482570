#pragma once

#include <QSqlDatabase>
#include <QString>

// The server's one SQLite file (WAL, full sync: a committed request survives a kill). Creates the
// user store, sessions, outbox, object metadata and every REST table of the schema, and adds
// columns the schema gained since the file was made. Never drops anything.
class CloudDatabase {
public:
    ~CloudDatabase();
    bool open(const QString &path, QString *error);
    QSqlDatabase connection() const { return QSqlDatabase::database(m_name); }
    void close();

private:
    bool exec(const QString &sql, QString *error);
    QString m_name = QStringLiteral("corvanta-cloud");
    bool m_open = false;
};
