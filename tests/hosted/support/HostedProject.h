#pragma once

#include "PostgresCluster.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

struct Table;

// A hosted project on a private PostgreSQL: the stand-ins for a Supabase project's auth and
// storage (support/supabase_stand_ins.sql), then every migration of cloud-schema/ in order. The
// tests act in it as the project (fixtures), as the anonymous role, or as a signed-in user: the
// authenticated role with that user's claims in request.jwt.claims, inside one transaction, as
// PostgREST runs each request.
struct SqlResult {
    bool ok = false;
    QString state; // SQLSTATE of the error
    QString message;
    QString detail;
    int rows = 0; // rows returned by a query, else rows changed
    QList<QVariantList> values;

    QVariant value(int row = 0, int column = 0) const
    {
        return row < values.size() && column < values.at(row).size() ? values.at(row).at(column) : QVariant();
    }
};

class HostedProject {
public:
    // Starts the cluster and applies the migrations; false with problem() when PostgreSQL cannot
    // be started (the tests then skip) or the migrations fail (they then fail). With
    // `firstLeftOut`, only the migrations named before it: a project built from older files, which
    // applyMigrationsFrom(firstLeftOut) then brings up to date.
    bool open(const QString &firstLeftOut = {});
    bool applyMigrationsFrom(const QString &first);
    bool clusterStarted() const { return m_clusterStarted; }
    QString problem() const { return m_problem; }

    enum class Outcome { RolledBack, Committed };
    // As the project's owner (fixtures and checks), committed.
    SqlResult asProject(const QString &sql, const QVariantList &binds = {});
    // As the signed-in user `userId`, in a transaction that is rolled back unless asked otherwise.
    // `request` adds PostgREST's request.method and request.path.
    SqlResult as(const QString &userId, const QString &sql, const QVariantList &binds = {},
        Outcome outcome = Outcome::RolledBack, const QPair<QString, QString> &request = {});
    SqlResult asAnonymous(const QString &sql, const QVariantList &binds = {});

    // A connection of its own to the project, as its owner, for a test that keeps a transaction
    // open beside another one (check isOpen()).
    QSqlDatabase connectAsProject(const QString &connectionName) const { return m_cluster.connect(connectionName); }

    // A user of the project's auth; confirmed unless told otherwise. Returns the id.
    QString createUser(const QString &email, bool confirmed = true, const QJsonObject &metadata = {});

    // POST /rest/v1/<table>?columns=<columns> with Prefer: resolution=merge-duplicates,
    // return=representation, as the signed-in user `userId`: every object's named columns (null
    // where an object lacks one) inserted, or written over the stored row with the same key. The
    // result holds one JSON text per written row, as stored. Without columns, those of the first
    // object, as PostgREST takes them from a body sent without the parameter.
    SqlResult upsert(const QString &userId, const Table &table, const QJsonArray &objects, QStringList columns = {},
        Outcome outcome = Outcome::RolledBack);

    enum class Fill { Required, Every };
    // A row of `table` with every required column filled, or every column (ids new, texts "x",
    // numbers 1, ...), owned by `accountId` and pushed by `userId`.
    static QJsonObject sampleRow(
        const Table &table, const QString &accountId, const QString &userId, Fill fill = Fill::Required);
    // The statement PostgREST runs for that request. Bind the JSON array as the one value.
    static QString upsertStatement(const Table &table, const QStringList &columns);

    static QString sourceDir();
    static QString newId();

private:
    SqlResult run(const QString &role, const QString &claims, const QString &sql, const QVariantList &binds,
        Outcome outcome, const QPair<QString, QString> &request = {});
    bool applyFile(const QString &path);
    // The migration files of cloud-schema/ in the order they apply.
    QStringList migrationFiles();

    PostgresCluster m_cluster;
    QSqlDatabase m_db;
    bool m_clusterStarted = false;
    QString m_problem;
};
