#include "RestApi.h"

#include "ColumnValues.h"
#include "ServerContext.h"
#include "Values.h"

#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

HttpReply rowSecurityError(const Table &table)
{
    return HttpReply::restError(403, u"42501"_s,
        u"new row violates row-level security policy for table \""_s + QLatin1StringView(table.name) + u'"');
}

HttpReply internalError()
{
    return HttpReply::restError(500, u"XX000"_s, u"internal error"_s);
}

// The query of a PATCH or DELETE: parsed, and refused without a filter (a request that names no
// rows must never touch every row of the caller's account).
std::variant<RestQuery, HttpReply> parseFilteredQuery(const Table &table, const HttpRequest &request, const char *verb)
{
    auto parsed = RestQuery::parse(table, request.query);
    if (std::holds_alternative<RestQuery>(parsed) && std::get<RestQuery>(parsed).filterCount == 0)
        return HttpReply::restError(400, u"21000"_s, QLatin1StringView(verb) + u" requires a WHERE clause"_s);
    return parsed;
}

HttpReply invalidJson()
{
    return HttpReply::restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
}

bool wantsRepresentation(const HttpRequest &request)
{
    return request.headerTokens("prefer").contains("return=representation");
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// Commits on success, rolls back otherwise (also when an early return leaves the scope).
class Transaction {
public:
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db)) { m_active = m_db.transaction(); }
    ~Transaction()
    {
        if (m_active)
            m_db.rollback();
    }
    bool active() const { return m_active; }
    bool commit()
    {
        m_active = false;
        return m_db.commit();
    }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace

HttpReply RestApi::handle(const HttpRequest &request, const Table &table, const Caller &caller)
{
    if (request.method == "GET" || request.method == "HEAD")
        return select(request, table, caller);
    if (request.method == "POST")
        return upsert(request, table, caller);
    if (request.method == "PATCH")
        return update(request, table, caller);
    if (request.method == "DELETE")
        return remove(request, table, caller);
    return HttpReply::restError(405, u"PGRST117"_s, u"Unsupported HTTP method"_s);
}

void RestApi::scope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const
{
    switch (table.scope) {
    case Scope::Account:
    case Scope::Acknowledgements:
        if (!caller.hasAccount()) {
            conditions << u"0"_s;
            return;
        }
        conditions << u"\"account_id\" = ?"_s;
        binds << caller.accountId;
        return;
    case Scope::OwnUser:
        conditions << u"\"user_id\" = ?"_s;
        binds << caller.userId;
        return;
    case Scope::Members:
        if (caller.hasAccount()) {
            conditions << u"(\"account_id\" = ? OR \"user_id\" = ?)"_s;
            binds << caller.accountId << caller.userId;
        } else {
            conditions << u"\"user_id\" = ?"_s;
            binds << caller.userId;
        }
        return;
    case Scope::Accounts:
        if (!caller.hasAccount()) {
            conditions << u"0"_s;
            return;
        }
        conditions << u"\"id\" = ?"_s;
        binds << caller.accountId;
        return;
    }
}

QList<QPair<qint64, RestApi::Row>> RestApi::fetch(const Table &table, const QString &where, const QVariantList &binds,
    const QString &orderBy, std::optional<qint64> limit, std::optional<qint64> offset) const
{
    QStringList names;
    for (const Column &column : table.columns)
        names << Schema::quoted(column.name);
    QString sql = u"SELECT rowid, "_s + names.join(u", "_s) + u" FROM "_s + table.quotedName();
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    if (!orderBy.isEmpty())
        sql += u" ORDER BY "_s + orderBy;
    if (limit || offset)
        sql += u" LIMIT "_s + QString::number(limit.value_or(-1)) + u" OFFSET "_s + QString::number(offset.value_or(0));
    QSqlQuery query(m_context.db());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    QList<QPair<qint64, Row>> rows;
    if (!query.exec()) {
        qWarning("select failed: %s", qPrintable(query.lastError().text()));
        return rows;
    }
    while (query.next()) {
        Row row;
        int index = 1;
        for (const Column &column : table.columns)
            row.insert(QLatin1StringView(column.name), query.value(index++));
        rows.append({query.value(0).toLongLong(), row});
    }
    return rows;
}

QJsonObject RestApi::rowJson(const Table &table, const Row &row, const QList<const Column *> &columns) const
{
    QJsonObject object;
    if (columns.isEmpty()) {
        for (const Column &column : table.columns)
            object.insert(QLatin1StringView(column.name),
                ColumnValues::toJson(column, row.value(QLatin1StringView(column.name))));
    } else {
        for (const Column *column : columns)
            object.insert(QLatin1StringView(column->name),
                ColumnValues::toJson(*column, row.value(QLatin1StringView(column->name))));
    }
    return object;
}

HttpReply RestApi::select(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = RestQuery::parse(table, request.query);
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QStringList conditions = query.conditions;
    QVariantList binds = query.binds;
    scope(table, caller, conditions, binds);
    QString order = query.orderBy;
    if (order.isEmpty() && table.defaultOrder)
        order = Schema::quoted(table.defaultOrder);
    order += order.isEmpty() ? u"rowid"_s : u", rowid"_s;
    const auto rows = fetch(table, conditions.join(u" AND "_s), binds, order, query.limit, query.offset);
    QJsonArray array;
    for (const auto &entry : rows)
        array.append(rowJson(table, entry.second, query.selected));
    return HttpReply::json(200, array);
}

std::optional<HttpReply> RestApi::checkWrite(
    const Table &table, const Caller &caller, const Row *existing, const Row &values) const
{
    const auto differs = [&](const char *name, const QString &expected) {
        const QString key = QLatin1StringView(name);
        return values.contains(key) && values.value(key).toString() != expected;
    };
    switch (table.scope) {
    case Scope::Accounts: return rowSecurityError(table);
    case Scope::OwnUser:
        if (differs("user_id", caller.userId)
            || (existing && existing->value(u"user_id"_s).toString() != caller.userId))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Acknowledgements:
        if (!caller.hasAccount() || differs("user_id", caller.userId) || differs("account_id", caller.accountId))
            return rowSecurityError(table);
        if (existing
            && (existing->value(u"account_id"_s).toString() != caller.accountId
                || existing->value(u"user_id"_s).toString() != caller.userId))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Account:
        if (!caller.hasAccount() || differs("account_id", caller.accountId) || differs("user_id", caller.userId))
            return rowSecurityError(table);
        if (existing && existing->value(u"account_id"_s).toString() != caller.accountId)
            return rowSecurityError(table);
        if (!caller.canWrite(table.module))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Members: break;
    }

    // account_members: rows come from the procedures; admins and the owner edit name, role,
    // activity and overrides of their own account's rows.
    if (!existing || !caller.isAccountAdmin() || existing->value(u"account_id"_s).toString() != caller.accountId)
        return rowSecurityError(table);
    for (const char *fixed : {"id", "account_id", "user_id", "invited_email", "is_owner", "created_at"}) {
        const QString key = QLatin1StringView(fixed);
        if (values.contains(key) && !sameValue(values.value(key), existing->value(key)))
            return rowSecurityError(table);
    }
    const QString role = values.value(u"role"_s, existing->value(u"role"_s)).toString();
    if (!Schema::isRole(role))
        return HttpReply::restError(400, u"23514"_s,
            u"new row for relation \"account_members\" violates check constraint \"account_members_role_check\""_s);
    if (values.contains(u"module_overrides"_s)) {
        const QJsonObject overrides
            = QJsonDocument::fromJson(values.value(u"module_overrides"_s).toString().toUtf8()).object();
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            if (!Schema::isModuleKey(it.key()) || !it.value().isString()
                || !Schema::isOverrideValue(it.value().toString()))
                return HttpReply::restError(400, u"23514"_s,
                    u"new row for relation \"account_members\" violates check constraint \"account_members_module_overrides_check\""_s);
    }
    const bool wasActive = existing->value(u"is_active"_s).toLongLong() != 0;
    const bool willBeActive = values.value(u"is_active"_s, existing->value(u"is_active"_s)).toLongLong() != 0;
    if (existing->value(u"is_owner"_s).toLongLong() != 0
        && (role != existing->value(u"role"_s).toString() || willBeActive != wasActive))
        return rowSecurityError(table);
    const QString memberUser = existing->value(u"user_id"_s).toString();
    if (memberUser == caller.userId && Schema::roleRank(role) > Schema::roleRank(existing->value(u"role"_s).toString()))
        return rowSecurityError(table);
    if (willBeActive && !wasActive && !memberUser.isEmpty()) {
        QSqlQuery other(m_context.db());
        other.prepare(u"SELECT 1 FROM account_members WHERE user_id = ? AND is_active = 1 AND id <> ?"_s);
        other.addBindValue(memberUser);
        other.addBindValue(existing->value(u"id"_s));
        if (other.exec() && other.next())
            return HttpReply::restError(409, u"23505"_s, u"already a member of another account"_s);
    }
    return std::nullopt;
}

std::optional<HttpReply> RestApi::checkDelete(const Table &table, const Caller &caller, const Row &existing) const
{
    switch (table.scope) {
    case Scope::Accounts:
    case Scope::Members: return rowSecurityError(table);
    case Scope::OwnUser: return std::nullopt; // scoping already limits it to the caller's own row
    case Scope::Acknowledgements:
        if (existing.value(u"user_id"_s).toString() == caller.userId || caller.isAccountAdmin())
            return std::nullopt;
        return rowSecurityError(table);
    case Scope::Account: break;
    }
    if (qstrcmp(table.name, "crew_board_posts") == 0) {
        if (existing.value(u"user_id"_s).toString() == caller.userId || caller.isAccountAdmin())
            return std::nullopt;
        return rowSecurityError(table);
    }
    if (!caller.canDelete(table.module))
        return rowSecurityError(table);
    return std::nullopt;
}

HttpReply RestApi::upsert(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = RestQuery::parse(table, request.query);
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    if (query.filterCount > 0)
        return HttpReply::restError(400, u"PGRST100"_s, u"filters are not allowed on insert"_s);
    if (!query.onConflict.isEmpty()) {
        QSet<QString> key;
        for (const char *name : table.primaryKey)
            key.insert(QLatin1StringView(name));
        if (QSet<QString>(query.onConflict.begin(), query.onConflict.end()) != key)
            return HttpReply::restError(400, u"42P10"_s,
                u"there is no unique or exclusion constraint matching the ON CONFLICT specification"_s);
    }
    const QList<QByteArray> prefer = request.headerTokens("prefer");
    const bool merge = prefer.contains("resolution=merge-duplicates");
    const bool ignore = prefer.contains("resolution=ignore-duplicates");

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || (!document.isObject() && !document.isArray()))
        return invalidJson();
    QJsonArray objects;
    if (document.isObject())
        objects.append(document.object());
    else
        objects = document.array();

    Transaction transaction(m_context.db());
    if (!transaction.active())
        return internalError();
    QList<QVariantList> writtenKeys;
    for (const QJsonValue &element : objects) {
        if (!element.isObject())
            return invalidJson();
        const QJsonObject object = element.toObject();
        Row values;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const Column *column = table.column(it.key());
            if (!column)
                return HttpReply::restError(400, u"PGRST204"_s,
                    u"Could not find the '"_s + ColumnValues::safeName(it.key()) + u"' column of '"_s
                        + QLatin1StringView(table.name) + u"' in the schema cache"_s);
            auto converted = ColumnValues::fromJson(table, *column, it.value());
            if (auto *error = std::get_if<HttpReply>(&converted))
                return *error;
            const QVariant value = std::get<QVariant>(converted);
            if (value.isNull() && column->required)
                return ColumnValues::notNullError(table, *column);
            values.insert(it.key(), value);
        }
        QStringList keyConditions;
        QVariantList keyValues;
        for (const char *name : table.primaryKey) {
            const QString key = QLatin1StringView(name);
            if (!values.contains(key))
                return ColumnValues::notNullError(table, *table.column(key));
            keyConditions << Schema::quoted(name) + u" = ?"_s;
            keyValues << values.value(key);
        }
        const auto found = fetch(table, keyConditions.join(u" AND "_s), keyValues);
        const Row *existing = found.isEmpty() ? nullptr : &found.first().second;
        if (auto refusal = checkWrite(table, caller, existing, values))
            return *refusal;

        QSqlQuery write(m_context.db());
        if (existing) {
            if (ignore)
                continue;
            if (!merge)
                return HttpReply::restError(409, u"23505"_s,
                    u"duplicate key value violates unique constraint \""_s + QLatin1StringView(table.name)
                        + u"_pkey\""_s);
            QStringList assignments;
            QVariantList binds;
            for (const Column &column : table.columns) {
                const QString name = QLatin1StringView(column.name);
                if (!values.contains(name) || table.isPrimaryKey(name))
                    continue;
                assignments << Schema::quoted(column.name) + u" = ?"_s;
                binds << values.value(name);
            }
            if (!assignments.isEmpty()) {
                write.prepare(
                    u"UPDATE "_s + table.quotedName() + u" SET "_s + assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
                for (const QVariant &value : binds)
                    write.addBindValue(value);
                write.addBindValue(found.first().first);
                if (!write.exec())
                    return internalError();
            }
        } else {
            if (qstrcmp(table.name, "crew_board_acknowledgments") == 0 && values.value(u"created_at"_s).isNull())
                values.insert(u"created_at"_s, Values::nowTimestamp());
            QStringList names;
            QStringList marks;
            QVariantList binds;
            for (const Column &column : table.columns) {
                const QString name = QLatin1StringView(column.name);
                if (!values.contains(name)) {
                    if (column.required)
                        return ColumnValues::notNullError(table, column);
                    continue;
                }
                names << Schema::quoted(column.name);
                marks << u"?"_s;
                binds << values.value(name);
            }
            write.prepare(u"INSERT INTO "_s + table.quotedName() + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
                + marks.join(u", "_s) + u')');
            for (const QVariant &value : binds)
                write.addBindValue(value);
            if (!write.exec())
                return internalError();
        }
        writtenKeys << keyValues;
    }
    if (!transaction.commit())
        return internalError();
    if (!wantsRepresentation(request))
        return HttpReply::empty(201);
    QJsonArray array;
    for (const QVariantList &key : writtenKeys) {
        QStringList conditions;
        for (const char *name : table.primaryKey)
            conditions << Schema::quoted(name) + u" = ?"_s;
        for (const auto &entry : fetch(table, conditions.join(u" AND "_s), key))
            array.append(rowJson(table, entry.second, query.selected));
    }
    return HttpReply::json(201, array);
}

HttpReply RestApi::update(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = parseFilteredQuery(table, request, "UPDATE");
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return invalidJson();
    Row values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Column *column = table.column(it.key());
        if (!column)
            return HttpReply::restError(400, u"PGRST204"_s,
                u"Could not find the '"_s + ColumnValues::safeName(it.key()) + u"' column of '"_s
                    + QLatin1StringView(table.name) + u"' in the schema cache"_s);
        auto converted = ColumnValues::fromJson(table, *column, it.value());
        if (auto *error = std::get_if<HttpReply>(&converted))
            return *error;
        if (std::get<QVariant>(converted).isNull() && column->required)
            return ColumnValues::notNullError(table, *column);
        values.insert(it.key(), std::get<QVariant>(converted));
    }

    QStringList conditions = query.conditions;
    QVariantList binds = query.binds;
    scope(table, caller, conditions, binds);
    Transaction transaction(m_context.db());
    if (!transaction.active())
        return internalError();
    const auto rows = fetch(table, conditions.join(u" AND "_s), binds);
    for (const auto &entry : rows) {
        if (auto refusal = checkWrite(table, caller, &entry.second, values))
            return *refusal;
        // A key change would let a row collide with one outside the caller's scope.
        for (const char *name : table.primaryKey)
            if (values.contains(QLatin1StringView(name))
                && !sameValue(values.value(QLatin1StringView(name)), entry.second.value(QLatin1StringView(name))))
                return rowSecurityError(table);
    }
    QStringList assignments;
    QVariantList assignmentBinds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Column *column = table.column(it.key());
        assignments << Schema::quoted(column->name) + u" = ?"_s;
        assignmentBinds << it.value();
    }
    QList<qint64> rowids;
    for (const auto &entry : rows)
        rowids << entry.first;
    if (!assignments.isEmpty()) {
        for (qint64 rowid : rowids) {
            QSqlQuery write(m_context.db());
            write.prepare(
                u"UPDATE "_s + table.quotedName() + u" SET "_s + assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
            for (const QVariant &value : assignmentBinds)
                write.addBindValue(value);
            write.addBindValue(rowid);
            if (!write.exec())
                return internalError();
        }
    }
    if (!transaction.commit())
        return internalError();
    if (!wantsRepresentation(request))
        return HttpReply::empty(204);
    QJsonArray array;
    for (qint64 rowid : rowids)
        for (const auto &entry : fetch(table, u"rowid = ?"_s, {rowid}))
            array.append(rowJson(table, entry.second, query.selected));
    return HttpReply::json(200, array);
}

HttpReply RestApi::remove(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = parseFilteredQuery(table, request, "DELETE");
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QStringList conditions = query.conditions;
    QVariantList binds = query.binds;
    scope(table, caller, conditions, binds);

    Transaction transaction(m_context.db());
    if (!transaction.active())
        return internalError();
    const auto rows = fetch(table, conditions.join(u" AND "_s), binds);
    for (const auto &entry : rows)
        if (auto refusal = checkDelete(table, caller, entry.second))
            return *refusal;
    for (const auto &entry : rows) {
        for (const Schema::Cascade &cascade : Schema::cascades()) {
            if (qstrcmp(cascade.parent, table.name) != 0)
                continue;
            const Table *child = Schema::table(QLatin1StringView(cascade.child));
            QSqlQuery children(m_context.db());
            children.prepare(u"DELETE FROM "_s + child->quotedName() + u" WHERE "_s
                + Schema::quoted(cascade.childColumn) + u" = ? AND \"account_id\" = ?"_s);
            children.addBindValue(entry.second.value(u"id"_s));
            children.addBindValue(entry.second.value(u"account_id"_s));
            if (!children.exec())
                return internalError();
        }
        QSqlQuery removal(m_context.db());
        removal.prepare(u"DELETE FROM "_s + table.quotedName() + u" WHERE rowid = ?"_s);
        removal.addBindValue(entry.first);
        if (!removal.exec())
            return internalError();
    }
    if (!transaction.commit())
        return internalError();
    if (!wantsRepresentation(request))
        return HttpReply::empty(204);
    QJsonArray array;
    for (const auto &entry : rows)
        array.append(rowJson(table, entry.second, query.selected));
    return HttpReply::json(200, array);
}
