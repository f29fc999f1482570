/*
 * Carries an account member between cloud JSON and the record the program uses. Reading has two
 * stages: fromJSON checks the shape of the object and keeps ids, role and overrides as texts, then
 * fromRow interprets those texts and decides what an unknown one becomes. Writing goes through one
 * shared column function, so its callers can differ in how absent ids appear but not in the order
 * or names of columns.
 */
#include "cloud/rows/SBAccountMemberRow.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace ModuleOverridesColumn {

QByteArray objectText(const QMap<QString, QString> &overrides)
{
    QJsonObject object;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        object.insert(it.key(), it.value());
    // An empty map gives {} rather than null, which read() accepts again as an empty map.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QMap<QString, QString>> read(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, QString> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace ModuleOverridesColumn

void writeAccountMemberColumns(JsonWriter &writer, const AccountMemberColumns &columns, AbsentIds absentIds)
{
    using C = SBAccountMemberColumn;
    RowWriter<C> w(writer);
    w.put(C::id, columns.id);
    w.put(C::accountId, columns.accountId);
    // With both ids absent, leaving them out gives an object of eight members and the other branch
    // one of ten, two of them null. A merge on the server keeps the stored value of a column left
    // out and clears one sent as null.
    if (absentIds == AbsentIds::leftOut) {
        w.putIfPresent(C::userId, columns.userId);
        w.putIfPresent(C::invitedEmail, columns.invitedEmail);
    } else {
        w.put(C::userId, columns.userId);
        w.put(C::invitedEmail, columns.invitedEmail);
    }
    w.put(C::name, columns.name);
    w.put(C::role, columns.role);
    w.put(C::isOwner, columns.isOwner);
    w.put(C::isActive, columns.isActive);
    // RowWriter has no call for ready-made JSON, so key and value go straight to the underlying
    // writer while w still holds the object open. Passing the bytes as a text would send a quoted
    // string in place of an object.
    writer.key(columnName(C::moduleOverrides));
    writer.rawValue(ModuleOverridesColumn::objectText(columns.moduleOverrides));
    w.put(C::createdAt, columns.createdAt);
}

void SBAccountMemberRow::toJSON(JsonWriter &writer) const
{
    writeAccountMemberColumns(writer, *this, AbsentIds::writtenAsNull);
}

Result<SBAccountMemberRow> SBAccountMemberRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBAccountMemberRow row;
    row.id = r.text(C::id);
    row.accountId = r.text(C::accountId);
    row.userId = r.optionalText(C::userId);
    row.invitedEmail = r.optionalText(C::invitedEmail);
    row.name = r.text(C::name);
    row.role = r.text(C::role);
    row.isOwner = r.boolean(C::isOwner);
    row.isActive = r.boolean(C::isActive);
    row.createdAt = r.date(C::createdAt);
    // The reader remembers a failure, so the columns above are read without checks and none of
    // them is used before this point.
    if (r.failed())
        return r.error();
    const QString overridesKey = columnName(C::moduleOverrides);
    // RowReader has no accessor for objects, so this column is taken from the JSON value itself. A
    // missing member comes back as undefined, which is no object, and fails the row just as null
    // does.
    std::optional<QMap<QString, QString>> overrides = ModuleOverridesColumn::read(value.toObject().value(overridesKey));
    if (!overrides)
        return DecodingError {overridesKey, u"expected an object of texts"_s};
    row.moduleOverrides = std::move(*overrides);
    return row;
}

std::optional<AccountMember> fromRow(const SBAccountMemberRow &row)
{
    // A broken account id rejects the member, while a broken member id is replaced by a random one
    // below.
    const std::optional<QUuid> account = JsonValues::parseUuid(row.accountId);
    if (!account)
        return std::nullopt;
    AccountMember m;
    m.accountId = *account;
    m.id = RowCoding::uuidOrNew(row.id);
    m.userId = RowCoding::optionalUuid(row.userId);
    m.invitedEmail = row.invitedEmail;
    m.name = row.name;
    m.role = teamRoleFromStoredText(row.role);
    m.isOwner = row.isOwner;
    m.isActive = row.isActive;
    for (auto it = row.moduleOverrides.cbegin(); it != row.moduleOverrides.cend(); ++it) {
        // Entries are judged one by one: an unknown module or access drops its own entry and keeps
        // the others. A value that is not a text never gets this far from JSON, since fromJSON has
        // already failed the row.
        const std::optional<AppTabPermissionKey> module = fromRawValue<AppTabPermissionKey>(it.key());
        const std::optional<ModuleAccess> access = fromRawValue<ModuleAccess>(it.value());
        if (module && access)
            m.moduleOverrides.insert(*module, *access);
    }
    m.createdAt = row.createdAt;
    return m;
}
