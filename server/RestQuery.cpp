#include "RestQuery.h"

#include "ColumnValues.h"

using namespace Qt::Literals::StringLiterals;

namespace {

HttpReply parseError(const QString &what)
{
    return HttpReply::restError(400, u"PGRST100"_s, u"\"failed to parse "_s + what + u"\""_s);
}

HttpReply unknownColumn(const Table &table, const QString &name)
{
    return HttpReply::restError(400, u"42703"_s,
        u"column "_s + QLatin1StringView(table.name) + u'.' + ColumnValues::safeName(name) + u" does not exist"_s);
}

// Items of "(a,b,\"c,d\")" as PostgREST reads them: commas split; an item wholly in double quotes
// (its closing quote followed by a comma or the end) is the text inside them, a backslash there
// taking the next character as it is; any other item is its text as sent, quotes and backslashes
// included (a client quotes only the values that hold a comma or a parenthesis). A closing
// parenthesis outside quotes is refused.
std::optional<QStringList> listItems(const QString &operand)
{
    if (!operand.startsWith(u'(') || !operand.endsWith(u')'))
        return std::nullopt;
    const QStringView inner = QStringView(operand).sliced(1, operand.size() - 2);
    QStringList items;
    if (inner.isEmpty())
        return items;
    for (qsizetype at = 0;;) {
        qsizetype end = -1;
        if (inner[at] == u'"') {
            QString text;
            for (qsizetype i = at + 1; i < inner.size(); ++i) {
                if (inner[i] == u'\\' && i + 1 < inner.size()) {
                    text += inner[++i];
                } else if (inner[i] == u'"') {
                    if (i + 1 == inner.size() || inner[i + 1] == u',') {
                        items << text;
                        end = i + 1;
                    }
                    break;
                } else {
                    text += inner[i];
                }
            }
        }
        if (end < 0) {
            end = at;
            while (end < inner.size() && inner[end] != u',' && inner[end] != u')')
                ++end;
            if (end < inner.size() && inner[end] != u',')
                return std::nullopt;
            items << inner.sliced(at, end - at).toString();
        }
        if (end == inner.size())
            return items;
        at = end + 1; // past the comma
        if (at == inner.size()) {
            items << QString(); // a trailing comma: an empty last item
            return items;
        }
    }
}

} // namespace

std::variant<RestQuery, HttpReply> RestQuery::parse(const Table &table, const QList<QPair<QString, QString>> &items)
{
    RestQuery query;
    for (const auto &[name, value] : items) {
        if (name.isEmpty() && value.isEmpty())
            continue; // a bare "?" or a stray "&"
        if (name == "order"_L1) {
            QStringList parts;
            for (const QString &term : value.split(u',')) {
                const QStringList words = term.split(u'.');
                const Column *column = table.column(words.value(0));
                if (!column)
                    return unknownColumn(table, words.value(0));
                if (words.size() > 3)
                    return parseError(u"order"_s);
                bool descending = false;
                std::optional<bool> nullsFirst;
                for (qsizetype i = 1; i < words.size(); ++i) {
                    if (words[i] == "asc"_L1)
                        descending = false;
                    else if (words[i] == "desc"_L1)
                        descending = true;
                    else if (words[i] == "nullsfirst"_L1)
                        nullsFirst = true;
                    else if (words[i] == "nullslast"_L1)
                        nullsFirst = false;
                    else
                        return parseError(u"order"_s);
                }
                const bool firstNulls = nullsFirst.value_or(descending);
                const QString quoted = Schema::quoted(column->name);
                // A key column holds no nulls: ordered by itself alone, which its index gives.
                if (!table.isPrimaryKey(QLatin1StringView(column->name)))
                    parts << u"("_s + quoted + u" IS NULL) "_s + (firstNulls ? u"DESC"_s : u"ASC"_s);
                parts << quoted + (descending ? u" DESC"_s : u" ASC"_s);
            }
            query.orderBy = parts.join(u", "_s);
            continue;
        }
        if (name == "select"_L1) {
            query.selected.clear();
            if (value.trimmed() == "*"_L1 || value.isEmpty())
                continue;
            for (const QString &term : value.split(u',')) {
                const Column *column = table.column(term.trimmed());
                if (!column)
                    return unknownColumn(table, term.trimmed());
                query.selected << column;
            }
            continue;
        }
        if (name == "limit"_L1 || name == "offset"_L1) {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            if (!ok || number < 0)
                return parseError(name);
            (name == "limit"_L1 ? query.limit : query.offset) = number;
            continue;
        }
        if (name == "on_conflict"_L1) {
            query.onConflict = value.split(u',', Qt::SkipEmptyParts);
            for (QString &column : query.onConflict)
                column = column.trimmed();
            continue;
        }
        if (name == "columns"_L1) {
            // As PostgREST: names separated by commas, each optionally in double quotes.
            QList<const Column *> columns;
            for (const QString &term : value.split(u',')) {
                QString columnName = term.trimmed();
                if (columnName.size() >= 2 && columnName.startsWith(u'"') && columnName.endsWith(u'"'))
                    columnName = columnName.mid(1, columnName.size() - 2);
                const Column *column = table.column(columnName);
                if (!column)
                    return HttpReply::restError(400, u"PGRST204"_s,
                        u"Could not find the '"_s + ColumnValues::safeName(columnName) + u"' column of '"_s
                            + QLatin1StringView(table.name) + u"' in the schema cache"_s);
                if (!columns.contains(column))
                    columns << column;
            }
            query.columns = columns;
            continue;
        }

        const Column *column = table.column(name);
        if (!column)
            return unknownColumn(table, name);
        const qsizetype dot = value.indexOf(u'.');
        if (dot < 0)
            return parseError(u"filter ("_s + ColumnValues::safeName(name) + u')');
        const QString op = value.left(dot);
        const QString operand = value.mid(dot + 1);
        const QString quoted = Schema::quoted(column->name);
        if (column->type == ColumnType::JsonObject)
            return HttpReply::restError(400, u"42883"_s, u"operator does not exist: json"_s);
        ++query.filterCount;

        if (op == "is"_L1) {
            if (operand == "null"_L1)
                query.conditions << quoted + u" IS NULL"_s;
            else if (operand == "not_null"_L1)
                query.conditions << quoted + u" IS NOT NULL"_s;
            else if ((operand == "true"_L1 || operand == "false"_L1) && column->type == ColumnType::Bool)
                query.conditions << quoted + (operand == "true"_L1 ? u" = 1"_s : u" = 0"_s);
            else
                return parseError(u"filter ("_s + ColumnValues::safeName(name) + u')');
            continue;
        }
        if (op == "in"_L1) {
            const auto list = listItems(operand);
            if (!list)
                return parseError(u"filter ("_s + ColumnValues::safeName(name) + u')');
            QStringList marks;
            for (const QString &item : *list) {
                bool nothing = false;
                bool insideUnit = false;
                auto converted = ColumnValues::fromOperand(*column, item, &nothing, &insideUnit);
                if (auto *error = std::get_if<HttpReply>(&converted))
                    return *error;
                if (nothing || insideUnit)
                    continue; // no stored value equals it
                marks << u"?"_s;
                query.binds << std::get<QVariant>(converted);
            }
            query.conditions << (marks.isEmpty() ? u"0"_s : quoted + u" IN ("_s + marks.join(u',') + u')');
            continue;
        }
        static const QList<QPair<QString, QString>> comparisons {{u"eq"_s, u"="_s}, {u"neq"_s, u"<>"_s},
            {u"gt"_s, u">"_s}, {u"gte"_s, u">="_s}, {u"lt"_s, u"<"_s}, {u"lte"_s, u"<="_s}};
        QString sqlOperator;
        for (const auto &[word, symbol] : comparisons)
            if (op == word)
                sqlOperator = symbol;
        if (sqlOperator.isEmpty())
            return parseError(u"filter ("_s + ColumnValues::safeName(name) + u')');
        bool nothing = false;
        bool insideUnit = false;
        auto converted = ColumnValues::fromOperand(*column, operand, &nothing, &insideUnit);
        if (auto *error = std::get_if<HttpReply>(&converted))
            return *error;
        if (nothing) {
            // An empty operand on a uuid column equals no stored uuid.
            query.conditions << (sqlOperator == "<>"_L1 ? quoted + u" IS NOT NULL"_s : u"0"_s);
            continue;
        }
        if (insideUnit) {
            // Stored instants are whole units (seconds, or microseconds for stamps). For an operand X
            // inside the unit S (S < X < S + 1), a stored t is below X exactly when t <= S and above
            // it exactly when t > S, and never equal to it: the comparison is made with S, as
            // PostgreSQL would make it with X.
            if (sqlOperator == "="_L1 || sqlOperator == "<>"_L1) {
                query.conditions << (sqlOperator == "<>"_L1 ? quoted + u" IS NOT NULL"_s : u"0"_s);
                continue;
            }
            sqlOperator = sqlOperator.startsWith(u'<') ? u"<="_s : u">"_s;
        }
        query.conditions << quoted + u' ' + sqlOperator + u" ?"_s;
        query.binds << std::get<QVariant>(converted);
    }
    return query;
}
