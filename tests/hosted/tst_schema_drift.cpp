#include "HostedProject.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// The three descriptions of the cloud's tables must never drift apart: the cloud contract's
// tables (CLOUD-CONTRACT.md, section 3), corvanta-cloud's table list (server/Schema.cpp) and the
// hosted project's migrations (cloud-schema/, read back from PostgreSQL's catalog after applying
// them). Every table and column of each must be in the others, with the same type, the same
// required columns and the same keys.
namespace {

struct ColumnSpec {
    // The contract's words: uuid, text, int, num, bool, ts, jsontext, jsonobj; and stamp, the
    // contract's ts for the row stamps, which corvanta-cloud and the migrations keep to the
    // microsecond where every other instant has whole seconds.
    QString type;
    std::optional<bool> required; // unknown when a description does not say
    bool primaryKey = false;
};
using TableSpec = QMap<QString, ColumnSpec>;
using SchemaSpec = QMap<QString, TableSpec>;

const QRegularExpression typeWord(u"\\b(uuid|text|int|num|bool|ts|jsontext|jsonobj)\\b"_s);
const QRegularExpression markWord(u"\\b(R|O)\\b"_s);

QString typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Uuid: return u"uuid"_s;
    case ColumnType::Text: return u"text"_s;
    case ColumnType::Int: return u"int"_s;
    case ColumnType::Num: return u"num"_s;
    case ColumnType::Bool: return u"bool"_s;
    case ColumnType::Timestamp: return u"ts"_s;
    case ColumnType::Stamp: return u"stamp"_s;
    case ColumnType::JsonText: return u"jsontext"_s;
    case ColumnType::JsonObject: return u"jsonobj"_s;
    }
    return {};
}

SchemaSpec serverSchema()
{
    SchemaSpec spec;
    for (const Table &table : Schema::tables()) {
        TableSpec &columns = spec[QLatin1StringView(table.name)];
        for (const Column &column : table.columns)
            columns.insert(QLatin1StringView(column.name),
                ColumnSpec {
                    typeName(column.type), column.required, table.isPrimaryKey(QLatin1StringView(column.name))});
    }
    return spec;
}

// Section 3's "#### <table> (…)" headings, each followed by a column table ("| column | type | R/O/PK
// | note |", several names per row possible) or a sentence listing "`name` type [PK] [R|O]" items
// (a name without a type takes the next one's; "— all columns R" in the heading makes all required).
SchemaSpec contractSchema(const QString &text)
{
    SchemaSpec spec;
    const qsizetype start = text.indexOf(u"\n## 3."_s);
    const qsizetype end = text.indexOf(u"\n## 4."_s, start);
    if (start < 0 || end < 0)
        return spec;
    const QStringList lines = text.mid(start, end - start).split(u'\n');
    const QRegularExpression heading(u"^#### ([a-z_]+) \\("_s);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = heading.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        TableSpec &columns = spec[match.captured(1)];
        const bool allRequired = lines.at(i).contains(u"all columns R"_s);
        QString prose;
        for (++i; i < lines.size() && !lines.at(i).trimmed().isEmpty(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (!line.startsWith(u'|')) {
                prose += line + u' ';
                continue;
            }
            const QStringList cells = line.split(u'|');
            if (cells.size() < 5 || cells.at(1).trimmed() == "column"_L1 || cells.at(1).contains(u"---"_s))
                continue;
            const QString marks = cells.at(3);
            ColumnSpec column {cells.at(2).trimmed(), std::nullopt, marks.contains(u"PK"_s)};
            if (const auto mark = markWord.match(marks); mark.hasMatch())
                column.required = mark.captured(1) == "R"_L1;
            for (const QString &name : cells.at(1).split(u','))
                columns.insert(name.trimmed(), column);
        }
        --i;
        const QRegularExpression item(u"`([a-z0-9_]+)`"_s);
        QStringList pending;
        auto it = item.globalMatch(prose);
        QList<QRegularExpressionMatch> items;
        while (it.hasNext())
            items << it.next();
        for (qsizetype k = 0; k < items.size(); ++k) {
            const qsizetype from = items.at(k).capturedEnd();
            const qsizetype to = k + 1 < items.size() ? items.at(k + 1).capturedStart() : prose.size();
            const QString segment = prose.mid(from, to - from).section(u'(', 0, 0);
            pending << items.at(k).captured(1);
            const auto type = typeWord.match(segment);
            if (!type.hasMatch())
                continue;
            ColumnSpec column {type.captured(1), std::nullopt, segment.contains(u"PK"_s)};
            if (allRequired)
                column.required = true;
            else if (const auto mark = markWord.match(segment); mark.hasMatch())
                column.required = mark.captured(1) == "R"_L1;
            for (const QString &name : std::as_const(pending)) {
                ColumnSpec named = column;
                named.primaryKey = name == pending.last() && column.primaryKey;
                columns.insert(name, named);
            }
            pending.clear();
        }
    }
    return spec;
}

std::optional<QString> contractPath()
{
    const QString configured = qEnvironmentVariable("CORVANTA_CLOUD_CONTRACT");
    if (!configured.isEmpty())
        return configured;
    // The shared documents lie beside the checkout (or a few folders up from a work tree).
    QDir dir(HostedProject::sourceDir());
    for (int level = 0; level < 4 && dir.cdUp(); ++level)
        if (QFile::exists(dir.filePath(u"shared/CLOUD-CONTRACT.md"_s)))
            return dir.filePath(u"shared/CLOUD-CONTRACT.md"_s);
    return std::nullopt;
}

// `spec` in the contract's words, which name the row stamps ts like every other instant.
SchemaSpec inContractWords(SchemaSpec spec)
{
    for (TableSpec &columns : spec)
        for (ColumnSpec &column : columns)
            if (column.type == "stamp"_L1)
                column.type = u"ts"_s;
    return spec;
}

// Differences of `other` from `reference`, both ways. Where `other` keeps JSON documents in plain
// text columns, "text" stands for "jsontext" too.
QStringList differences(const QString &referenceName, const SchemaSpec &reference, const QString &otherName,
    const SchemaSpec &other, bool jsonTextIsText)
{
    QStringList found;
    for (auto table = reference.begin(); table != reference.end(); ++table) {
        if (!other.contains(table.key())) {
            found << u"%1 is in %2, not in %3"_s.arg(table.key(), referenceName, otherName);
            continue;
        }
        const TableSpec &theirs = other.value(table.key());
        for (auto column = table->begin(); column != table->end(); ++column) {
            const QString where = table.key() + u'.' + column.key();
            if (!theirs.contains(column.key())) {
                found << u"%1 is in %2, not in %3"_s.arg(where, referenceName, otherName);
                continue;
            }
            const ColumnSpec &mine = column.value();
            const ColumnSpec &their = theirs.value(column.key());
            const QString myType = jsonTextIsText && mine.type == "jsontext"_L1 ? u"text"_s : mine.type;
            if (myType != their.type)
                found << u"%1: %2 in %3, %4 in %5"_s.arg(where, mine.type, referenceName, their.type, otherName);
            if (mine.required && their.required && *mine.required != *their.required)
                found << u"%1: %2 in %3, %4 in %5"_s.arg(where, *mine.required ? u"required"_s : u"optional"_s,
                    referenceName, *their.required ? u"required"_s : u"optional"_s, otherName);
            if (mine.primaryKey != their.primaryKey)
                found << u"%1: %2 key in %3, %4 in %5"_s.arg(where, mine.primaryKey ? u"a"_s : u"not a"_s,
                    referenceName, their.primaryKey ? u"a key"_s : u"not a key"_s, otherName);
        }
        for (auto column = theirs.begin(); column != theirs.end(); ++column)
            if (!table->contains(column.key()))
                found << u"%1.%2 is in %3, not in %4"_s.arg(table.key(), column.key(), otherName, referenceName);
    }
    for (auto table = other.begin(); table != other.end(); ++table)
        if (!reference.contains(table.key()))
            found << u"%1 is in %2, not in %3"_s.arg(table.key(), otherName, referenceName);
    return found;
}

} // namespace

class TestSchemaDrift : public QObject {
    Q_OBJECT
    HostedProject project;
    bool projectOpen = false;
    SchemaSpec contract;
    SchemaSpec migrations;

    // The public tables as PostgreSQL holds them after the migrations. A column is required when
    // its table's required-columns trigger lists it, or when it is NOT NULL. A NOT NULL column
    // with a default is filled by the database (creation times): neither required nor optional here.
    SchemaSpec catalogSchema()
    {
        SchemaSpec spec;
        const SqlResult rows = project.asProject(
            u"select c.table_name, c.column_name, c.data_type, coalesce(c.domain_name, ''), c.is_nullable = 'YES', "
            "c.column_default is not null, exists (select 1 from information_schema.table_constraints k "
            "join information_schema.key_column_usage u on u.constraint_schema = k.constraint_schema "
            "and u.constraint_name = k.constraint_name where k.constraint_type = 'PRIMARY KEY' "
            "and k.table_schema = 'public' and k.table_name = c.table_name and u.column_name = c.column_name), "
            "c.column_name = any (corvanta.required_columns(format('public.%I', c.table_name)::regclass)), "
            "coalesce(c.datetime_precision, -1) "
            "from information_schema.columns c join information_schema.tables t on t.table_schema = c.table_schema "
            "and t.table_name = c.table_name where c.table_schema = 'public' and t.table_type = 'BASE TABLE'"_s);
        const QHash<QString, QString> types {{u"uuid"_s, u"uuid"_s}, {u"text"_s, u"text"_s}, {u"bigint"_s, u"int"_s},
            {u"double precision"_s, u"num"_s}, {u"boolean"_s, u"bool"_s}, {u"jsonb"_s, u"jsonobj"_s}};
        for (const QVariantList &row : rows.values) {
            ColumnSpec column;
            const QString type = row.at(2).toString();
            // Instants are all of the one domain that holds them to whole seconds and years 1-9999,
            // row stamps of the one that holds them to the microsecond.
            const QString domain = row.at(3).toString();
            const int precision = row.at(8).toInt();
            if (type == "timestamp with time zone"_L1 && domain == "instant"_L1 && precision == 0)
                column.type = u"ts"_s;
            else if (type == "timestamp with time zone"_L1 && domain == "stamp"_L1 && precision == 6)
                column.type = u"stamp"_s;
            else
                column.type = types.value(type, u"%1 (%2, precision %3)"_s.arg(type, domain).arg(precision));
            const bool nullable = row.at(4).toBool();
            if (row.at(7).toBool())
                column.required = true;
            else if (nullable || !row.at(5).toBool())
                column.required = !nullable;
            column.primaryKey = row.at(6).toBool();
            spec[row.at(0).toString()].insert(row.at(1).toString(), column);
        }
        return spec;
    }

private slots:
    void initTestCase()
    {
        if (const auto path = contractPath()) {
            QFile file(*path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(*path));
            contract = contractSchema(QString::fromUtf8(file.readAll()));
        }
        projectOpen = project.open();
        if (!projectOpen && project.clusterStarted())
            QFAIL(qPrintable(project.problem()));
        if (projectOpen)
            migrations = catalogSchema();
    }

    void theServerServesTheContractsTables()
    {
        if (contract.isEmpty())
            QSKIP("CLOUD-CONTRACT.md not found beside the checkout (set CORVANTA_CLOUD_CONTRACT)");
        const QStringList found
            = differences(u"the contract"_s, contract, u"server/Schema.cpp"_s, inContractWords(serverSchema()), false);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void theMigrationsCreateTheServersTables()
    {
        if (!projectOpen)
            QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
        const QStringList found
            = differences(u"server/Schema.cpp"_s, serverSchema(), u"cloud-schema"_s, migrations, true);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void theMigrationsCreateTheContractsTables()
    {
        if (contract.isEmpty())
            QSKIP("CLOUD-CONTRACT.md not found beside the checkout (set CORVANTA_CLOUD_CONTRACT)");
        if (!projectOpen)
            QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
        const QStringList found
            = differences(u"the contract"_s, contract, u"cloud-schema"_s, inContractWords(migrations), true);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestSchemaDrift)
#include "tst_schema_drift.moc"
