#include "HostedProject.h"

#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

QString HostedProject::sourceDir()
{
    const QString configured = qEnvironmentVariable("CORVANTA_SOURCE_DIR");
    return configured.isEmpty() ? QStringLiteral(CORVANTA_SOURCE_DIR) : configured;
}

QString HostedProject::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool HostedProject::applyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = u"cannot read "_s + path;
        return false;
    }
    QSqlQuery query(m_db);
    if (!query.exec(QString::fromUtf8(file.readAll()))) {
        m_problem = QFileInfo(path).fileName() + u": "_s + query.lastError().databaseText();
        return false;
    }
    return true;
}

QStringList HostedProject::migrationFiles()
{
    const QDir migrations(sourceDir() + u"/cloud-schema"_s);
    QStringList files;
    for (const QString &file : migrations.entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
        files << migrations.filePath(file);
    if (files.isEmpty())
        m_problem = u"no migrations in "_s + migrations.path();
    return files;
}

bool HostedProject::open(const QString &firstLeftOut)
{
    if (!m_cluster.start()) {
        m_problem = m_cluster.problem();
        return false;
    }
    m_clusterStarted = true;
    m_db = m_cluster.connect(u"hosted-project"_s);
    if (!m_db.isOpen()) {
        m_problem = u"cannot connect: "_s + m_db.lastError().text();
        return false;
    }
    if (!applyFile(sourceDir() + u"/tests/hosted/support/supabase_stand_ins.sql"_s))
        return false;
    const QStringList files = migrationFiles();
    if (files.isEmpty())
        return false;
    for (const QString &file : files) {
        if (!firstLeftOut.isEmpty() && QFileInfo(file).fileName() >= firstLeftOut)
            break;
        if (!applyFile(file))
            return false;
    }
    return true;
}

bool HostedProject::applyMigrationsFrom(const QString &first)
{
    for (const QString &file : migrationFiles())
        if (QFileInfo(file).fileName() >= first && !applyFile(file))
            return false;
    return true;
}

SqlResult HostedProject::run(const QString &role, const QString &claims, const QString &sql, const QVariantList &binds,
    Outcome outcome, const QPair<QString, QString> &request)
{
    SqlResult result;
    QSqlQuery control(m_db);
    control.exec(u"begin"_s);
    if (!role.isEmpty()) {
        control.exec(u"set local role "_s + role);
        control.prepare(u"select set_config('request.jwt.claims', ?, true), set_config('request.method', ?, true), "
                        "set_config('request.path', ?, true)"_s);
        control.addBindValue(claims);
        control.addBindValue(request.first);
        control.addBindValue(request.second);
        control.exec();
    }
    QSqlQuery query(m_db);
    bool ok = false;
    if (binds.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const QVariant &value : binds)
            query.addBindValue(value);
        ok = ok && query.exec();
    }
    if (ok) {
        result.ok = true;
        if (query.isSelect()) {
            while (query.next()) {
                QVariantList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i);
                result.values << row;
            }
            result.rows = static_cast<int>(result.values.size());
        } else {
            result.rows = query.numRowsAffected();
        }
    } else {
        const QSqlError error = query.lastError();
        result.state = error.nativeErrorCode();
        // The server's text: "ERROR:  <message>", then "DETAIL:  <detail>" and context lines.
        const QStringList lines = error.databaseText().split(u'\n');
        for (const QString &line : lines) {
            if (line.startsWith(u"ERROR:"_s))
                result.message = line.mid(6).trimmed();
            else if (line.startsWith(u"DETAIL:"_s))
                result.detail = line.mid(7).trimmed();
        }
        if (result.message.isEmpty() || result.state == "57014"_L1)
            result.message = error.databaseText().trimmed();
    }
    control.exec(ok && outcome == Outcome::Committed ? u"commit"_s : u"rollback"_s);
    return result;
}

SqlResult HostedProject::asProject(const QString &sql, const QVariantList &binds)
{
    return run({}, {}, sql, binds, Outcome::Committed);
}

SqlResult HostedProject::as(const QString &userId, const QString &sql, const QVariantList &binds, Outcome outcome,
    const QPair<QString, QString> &request)
{
    const QJsonObject claims {{"sub"_L1, userId}, {"role"_L1, "authenticated"_L1}, {"aud"_L1, "authenticated"_L1}};
    return run(u"authenticated"_s, QString::fromUtf8(QJsonDocument(claims).toJson(QJsonDocument::Compact)), sql, binds,
        outcome, request);
}

SqlResult HostedProject::asAnonymous(const QString &sql, const QVariantList &binds)
{
    return run(u"anon"_s, u"{\"role\":\"anon\"}"_s, sql, binds, Outcome::RolledBack);
}

QString HostedProject::createUser(const QString &email, bool confirmed, const QJsonObject &metadata)
{
    return asProject(u"insert into auth.users (email, email_confirmed_at, raw_user_meta_data) "
                     "values (?, case when ? then now() end, ?::jsonb) returning id"_s,
        {email, confirmed, QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact))})
        .value()
        .toString();
}

SqlResult HostedProject::upsert(
    const QString &userId, const Table &table, const QJsonArray &objects, QStringList columns, Outcome outcome)
{
    if (columns.isEmpty())
        columns = objects.first().toObject().keys();
    return as(userId, upsertStatement(table, columns),
        {QString::fromUtf8(QJsonDocument(objects).toJson(QJsonDocument::Compact))}, outcome);
}

QJsonObject HostedProject::sampleRow(const Table &table, const QString &accountId, const QString &userId, Fill fill)
{
    QJsonObject row;
    for (const Column &column : table.columns) {
        const QLatin1StringView name(column.name);
        if (name == "user_id"_L1) {
            row.insert(name, userId);
        } else if (name == "account_id"_L1) {
            row.insert(name, accountId);
        } else if (column.required || table.isPrimaryKey(name) || fill == Fill::Every) {
            switch (column.type) {
            case ColumnType::Uuid: row.insert(name, newId()); break;
            case ColumnType::Text: row.insert(name, "x"_L1); break;
            case ColumnType::Int: row.insert(name, 1); break;
            case ColumnType::Num: row.insert(name, 1.5); break;
            case ColumnType::Bool: row.insert(name, true); break;
            case ColumnType::Timestamp:
            case ColumnType::Stamp: row.insert(name, "2025-01-01T00:00:00Z"_L1); break;
            case ColumnType::JsonText: row.insert(name, "[]"_L1); break;
            case ColumnType::JsonObject: row.insert(name, QJsonObject {}); break;
            }
        }
    }
    return row;
}

QString HostedProject::upsertStatement(const Table &table, const QStringList &columns)
{
    // As PostgREST writes it: the named columns of the body's records, and on a conflict of the
    // key every named column (the key's own included) set from the proposed row.
    QStringList names;
    QStringList assignments;
    for (const QString &column : columns) {
        const QString name = u'"' + column + u'"';
        names << name;
        assignments << name + u" = excluded."_s + name;
    }
    QStringList key;
    for (const char *name : table.primaryKey)
        key << Schema::quoted(name);
    const QString target = u"public."_s + table.quotedName();
    const QString list = names.join(u", "_s);
    return u"with pgrst_source as (insert into "_s + target + u" ("_s + list + u") select "_s + list
        + u" from json_populate_recordset(null::"_s + target + u", ?::json) on conflict ("_s + key.join(u", "_s)
        + u") do update set "_s + assignments.join(u", "_s) + u" returning "_s + target
        + u".*) select row_to_json(_postgrest_t)::text from pgrst_source _postgrest_t"_s;
}
