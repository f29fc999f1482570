#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <span>

// The tables the REST interface serves, as data: one row per column with its type and whether a
// value is required. Every table and column name that reaches SQL comes from here, never from a
// request.
// Timestamp: an instant in whole seconds; Stamp: the instant of a row's last write, which the
// server sets, to the microsecond (Values.h).
enum class ColumnType { Uuid, Text, Int, Num, Bool, Timestamp, Stamp, JsonText, JsonObject };

struct Column {
    const char *name;
    ColumnType type;
    bool required;
};

// Who may see a table's rows.
enum class Scope {
    Account, // rows whose account_id is the caller's account
    OwnUser, // rows whose user_id is the caller (user_settings, user_profiles)
    Members, // account_members: the caller's account plus the caller's own rows
    Acknowledgements, // crew_board_acknowledgments: account rows, written by their own user
    Accounts, // accounts: the caller's account row, read only
};

struct Table {
    const char *name;
    std::span<const Column> columns;
    std::span<const char *const> primaryKey;
    Scope scope;
    const char *module; // module key of the per-member overrides; nullptr = role only
    const char *defaultOrder; // column that orders a select without order=; nullptr = insertion order

    const Column *column(QAnyStringView name) const;
    int columnIndex(const Column *column) const { return int(column - columns.data()); }
    int columnIndex(QAnyStringView name) const; // -1 when the table has no such column
    bool isPrimaryKey(QAnyStringView name) const;
    QString quotedName() const;
};

namespace Schema {

std::span<const Table> tables();
const Table *table(QAnyStringView name);
QString quoted(const char *identifier);
const char *sqlType(ColumnType type);

// Children deleted with their parent: (parent table, child table, child column naming the parent).
struct Cascade {
    const char *parent;
    const char *child;
    const char *childColumn;
};
std::span<const Cascade> cascades();

// The module keys and override values account_members.module_overrides may hold.
bool isModuleKey(const QString &key);
bool isOverrideValue(const QString &value);
bool isRole(const QString &role);
int roleRank(const QString &role);

} // namespace Schema
