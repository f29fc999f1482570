#pragma once

#include "HttpExchange.h"
#include "Schema.h"

#include <QStringList>
#include <QVariantList>

#include <variant>

// The PostgREST query forms the server understands, turned into SQL fragments whose identifiers
// all come from the schema and whose values are all bound parameters:
// filters col=eq.|neq.|gt.|gte.|lt.|lte.|is.|in.(…) (ANDed), order=a.asc,b.desc[.nullsfirst|.nullslast],
// select=a,b or *, limit=, offset=, on_conflict=, and columns=a,b (the columns a bulk upsert writes).
struct RestQuery {
    QStringList conditions;
    QVariantList binds;
    int filterCount = 0;
    QString orderBy; // empty: the table's default order
    QList<const Column *> selected; // empty: every column
    std::optional<QList<const Column *>> columns; // columns= of an upsert: only these are written
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    QStringList onConflict;

    static std::variant<RestQuery, HttpReply> parse(const Table &table, const QList<QPair<QString, QString>> &items);
};
