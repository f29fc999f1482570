#include "Schema.h"
#include "TwoAccounts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Pushes of changed columns, as the application sends them and PostgREST runs them: a bulk upsert
// naming the row's key and identity columns plus the columns that changed. On a stored row it
// writes the named columns and keeps the rest; a row it would create without every required column
// is refused (23502) and nothing is written, so a push never brings back, as a fragment, a row
// another device deleted. The caller's rights, the account scoping and the identity rules hold for
// these pushes as for whole rows.
class TestChangedColumns : public QObject, TwoAccounts {
    Q_OBJECT
    QHash<QString, QJsonObject> rowsA, rowsB; // account table → a row with every column, A's by its owner
    QHash<QString, QHash<QString, QJsonObject>> ownRows; // own-user table → caller → their row

    static bool pushedTable(const Table &table)
    {
        return table.scope == Scope::Account || table.scope == Scope::OwnUser;
    }
    // The columns every push names: the key, and the account, pusher and stamp where the table has them.
    static bool identityColumn(const Table &table, QLatin1StringView name)
    {
        return table.isPrimaryKey(name) || name == "account_id"_L1 || name == "user_id"_L1 || name == "updated_at"_L1;
    }
    static QStringList requiredColumns(const Table &table)
    {
        QStringList names;
        for (const Column &column : table.columns)
            if (column.required && !identityColumn(table, QLatin1StringView(column.name)))
                names << QLatin1StringView(column.name);
        return names;
    }
    // A value unlike the one HostedProject::sampleRow stores.
    static QJsonValue changedValue(ColumnType type)
    {
        switch (type) {
        case ColumnType::Uuid: return HostedProject::newId();
        case ColumnType::Text: return u"changed"_s;
        case ColumnType::Int: return 2;
        case ColumnType::Num: return 2.5;
        case ColumnType::Bool: return false;
        case ColumnType::Timestamp:
        case ColumnType::Stamp: return u"2025-06-01T12:30:00Z"_s;
        case ColumnType::JsonText: return u"[1]"_s;
        case ColumnType::JsonObject: return QJsonObject {{"tasks"_L1, "hidden"_L1}};
        }
        return {};
    }
    // The columns a push changes: a required one (not the first, which a new row then lacks) and
    // an optional one, where the table has them.
    static QStringList changedColumns(const Table &table)
    {
        QStringList names;
        const QStringList required = requiredColumns(table);
        if (required.size() > 1)
            names << required.last();
        for (const Column &column : table.columns)
            if (!column.required && !identityColumn(table, QLatin1StringView(column.name))) {
                names << QLatin1StringView(column.name);
                break;
            }
        return names;
    }
    static QString keyColumn(const Table &table) { return QLatin1StringView(table.primaryKey.front()); }

    // The row as PostgreSQL holds it, or as it would hold `object`: both in the server's JSON form.
    QJsonObject stored(const Table &table, const QString &key)
    {
        const SqlResult row = project.asProject(u"select row_to_json(t)::text from public."_s + table.quotedName()
                + u" t where "_s + Schema::quoted(table.primaryKey.front()) + u" = ?"_s,
            {key});
        return QJsonDocument::fromJson(row.value().toString().toUtf8()).object();
    }
    QJsonObject asStored(const Table &table, const QJsonObject &object)
    {
        const SqlResult row = project.asProject(
            u"select row_to_json(json_populate_record(null::public."_s + table.quotedName() + u", ?::json))::text"_s,
            {QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))});
        return QJsonDocument::fromJson(row.value().toString().toUtf8()).object();
    }

    // The row a push is about, as the application last pulled it; a new one for a new row.
    QJsonObject pulledRow(const Table &table, const QString &callerId, const QString &push) const
    {
        const QString name = QLatin1StringView(table.name);
        if (push.contains("new row"_L1))
            return HostedProject::sampleRow(
                table, table.scope == Scope::OwnUser ? QString() : accountA, callerId, HostedProject::Fill::Every);
        if (table.scope == Scope::OwnUser)
            return ownRows.value(name).value(push.contains("another user"_L1) ? u"owner"_s : u"editor"_s);
        return push.contains("another account's row"_L1) ? rowsB.value(name) : rowsA.value(name);
    }

private slots:
    void initTestCase()
    {
        if (!project.open()) {
            if (!project.clusterStarted())
                QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
            QFAIL(qPrintable(project.problem()));
        }
        QVERIFY(makeAccounts());
        for (const auto &[caller, role] : {std::pair {u"editor"_s, u"editor"_s}, std::pair {u"viewer"_s, u"viewOnly"_s},
                 std::pair {u"restricted"_s, u"admin"_s}})
            QCOMPARE(join(caller, role), accountA);
        QVERIFY(project
                    .as(users.value(u"owner"_s),
                        u"update public.account_members set module_overrides = '{\"tasks\": \"readOnly\"}' "
                        "where user_id = ?"_s,
                        {users.value(u"restricted"_s)}, HostedProject::Outcome::Committed)
                    .ok);

        const auto write = [&](const QString &caller, const Table &table, const QJsonObject &row) {
            const SqlResult written
                = project.upsert(users.value(caller), table, {row}, {}, HostedProject::Outcome::Committed);
            return written.ok ? QString() : QLatin1StringView(table.name) + u": "_s + written.message;
        };
        using Fill = HostedProject::Fill;
        for (const Table &table : Schema::tables()) {
            if (!pushedTable(table))
                continue;
            const QString name = QLatin1StringView(table.name);
            if (table.scope == Scope::OwnUser) {
                // The editor's and the owner's own rows; the view-only member has none yet.
                for (const QString &caller : {u"editor"_s, u"owner"_s}) {
                    const QJsonObject row = HostedProject::sampleRow(table, {}, users.value(caller), Fill::Every);
                    const QString problem = write(caller, table, row);
                    QVERIFY2(problem.isEmpty(), qPrintable(problem));
                    ownRows[name].insert(caller, row);
                }
                continue;
            }
            rowsA.insert(name, HostedProject::sampleRow(table, accountA, users.value(u"owner"_s), Fill::Every));
            rowsB.insert(name, HostedProject::sampleRow(table, accountB, users.value(u"outsider"_s), Fill::Every));
            QString problem = write(u"owner"_s, table, rowsA.value(name));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            problem = write(u"outsider"_s, table, rowsB.value(name));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void pushesOfChangedColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("push");
        QTest::addColumn<QString>("expected"); // "" = written, else the SQLSTATE

        const auto row = [](const Table &table, const char *caller, const char *push, const char *expected) {
            QTest::addRow("%s/%s/%s", table.name, caller, push)
                << QString::fromLatin1(table.name) << QString::fromLatin1(caller) << QString::fromLatin1(push)
                << QString::fromLatin1(expected);
        };
        for (const Table &table : Schema::tables()) {
            if (!pushedTable(table))
                continue;
            // Own-user tables: a new row is the view-only member's, who has none yet.
            const char *creator = table.scope == Scope::OwnUser ? "viewer" : "editor";
            row(table, "editor", "changed columns", "");
            row(table, "editor", "a required column cleared", "23502");
            row(table, creator, "changed columns of a new row", "23502");
            row(table, creator, "a whole new row", "");
            // A bulk push; own-user tables hold one row per user.
            if (table.scope == Scope::Account)
                row(table, "editor", "changed columns, one row gone", "23502");
        }
        // The rules of rights, scoping and identity are the same for every account table; one
        // governed by the role alone and one by a module.
        for (const char *name : {"vessels", "maintenance_tasks"}) {
            const Table &table = *Schema::table(name);
            row(table, "viewer", "changed columns", "42501");
            row(table, "restricted", "changed columns", table.module ? "42501" : "");
            row(table, "editor", "changed columns of another account's row", "42501");
            row(table, "editor", "changed columns moving the row to another account", "42501");
            row(table, "editor", "changed columns as another user", "42501");
            row(table, "editor", "changed columns without user_id", "");
        }
        row(*Schema::table("user_settings"), "editor", "changed columns of another user's row", "42501");
    }
    void pushesOfChangedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, caller);
        QFETCH(QString, push);
        QFETCH(QString, expected);
        const Table &t = *Schema::table(table);
        const QString callerId = users.value(caller);
        const bool ownUser = t.scope == Scope::OwnUser;
        const QString key = keyColumn(t);
        const bool newRow = push.contains("new row"_L1);

        const QJsonObject base = pulledRow(t, callerId, push);
        QStringList columns;
        for (const Column &column : t.columns)
            if (identityColumn(t, QLatin1StringView(column.name)))
                columns << QLatin1StringView(column.name);
        if (push == "changed columns without user_id"_L1)
            columns.removeOne(u"user_id"_s);
        QJsonObject object;
        for (const QString &column : std::as_const(columns))
            object.insert(column, base.value(column));
        if (!ownUser) {
            // The caller's own account and id, as the application sends them, unless the push is
            // about naming others.
            object.insert(
                "account_id"_L1, push == "changed columns moving the row to another account"_L1 ? accountB : accountA);
            if (columns.contains(u"user_id"_s))
                object.insert("user_id"_L1, push.contains("another user"_L1) ? users.value(u"owner"_s) : callerId);
        }
        if (push == "a whole new row"_L1) {
            object = base;
            columns = base.keys();
        } else {
            const QStringList changed = changedColumns(t);
            QVERIFY2(!changed.isEmpty(), "no column to change");
            for (const QString &column : changed) {
                object.insert(column, changedValue(t.column(column)->type));
                columns << column;
            }
            if (push == "a required column cleared"_L1) {
                const QString cleared = requiredColumns(t).constFirst();
                object.insert(cleared, QJsonValue::Null);
                columns << cleared;
            }
        }
        QJsonArray objects {object};
        QString goneKey;
        if (push == "changed columns, one row gone"_L1) {
            // Beside the stored row, one that no longer exists (deleted on another device).
            QJsonObject gone = object;
            goneKey = HostedProject::newId();
            gone.insert(key, goneKey);
            objects.append(gone);
        }
        const QString baseKey = object.value(key).toString();
        const QJsonObject before = stored(t, baseKey);
        const QJsonObject beforeB
            = rowsB.contains(table) ? stored(t, rowsB.value(table).value(key).toString()) : QJsonObject();

        const SqlResult result = project.upsert(callerId, t, objects, columns,
            expected.isEmpty() ? HostedProject::Outcome::RolledBack : HostedProject::Outcome::Committed);

        if (!expected.isEmpty()) {
            QVERIFY2(!result.ok, "the push went through");
            QCOMPARE(result.state, expected);
            if (expected == "23502"_L1) {
                // PostgreSQL's own words, the column named and no value echoed.
                static const QRegularExpression words(
                    u"^null value in column \"([a-z0-9_]+)\" of relation \"([a-z_]+)\" violates not-null constraint$"_s);
                const auto match = words.match(result.message);
                QVERIFY2(match.hasMatch(), qPrintable(result.message));
                QCOMPARE(match.captured(2), table);
                QVERIFY2(requiredColumns(t).contains(match.captured(1)), qPrintable(match.captured(1)));
                if (push == "a required column cleared"_L1)
                    QCOMPARE(match.captured(1), requiredColumns(t).constFirst());
                else
                    QVERIFY2(!columns.contains(match.captured(1)), "a column the push named and filled");
                QCOMPARE(result.detail, QString());
            }
            // Nothing was written: the stored rows are as they were, and no new row exists.
            QCOMPARE(stored(t, baseKey), before);
            if (!beforeB.isEmpty())
                QCOMPARE(stored(t, rowsB.value(table).value(key).toString()), beforeB);
            if (!goneKey.isEmpty())
                QVERIFY(stored(t, goneKey).isEmpty());
            return;
        }

        QVERIFY2(result.ok, qPrintable(result.state + u' ' + result.message));
        QCOMPARE(result.rows, 1);
        const QJsonObject written = QJsonDocument::fromJson(result.value().toString().toUtf8()).object();
        const QJsonObject sent = asStored(t, object);
        for (const Column &column : t.columns) {
            const QLatin1StringView name(column.name);
            if (name == "updated_at"_L1) {
                if (!newRow)
                    QVERIFY2(project
                                 .asProject(u"select ?::timestamptz > ?::timestamptz"_s,
                                     {written.value(name).toString(), before.value(name).toString()})
                                 .value()
                                 .toBool(),
                        "not stamped anew");
            } else if (name == "user_id"_L1) {
                QCOMPARE(written.value(name).toString(), callerId); // the pusher, whoever pushed before
            } else if (columns.contains(name)) {
                QVERIFY2(written.value(name) == sent.value(name), column.name);
            } else {
                QVERIFY2(written.value(name) == before.value(name), column.name); // kept as stored
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChangedColumns)
#include "tst_changed_columns.moc"
