#include "cloud/rows/UpdateRow.h"

void UpdateRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::accountId, accountId);
    w.putIfPresent(C::userId, userId);
    w.putIfPresent(C::invitedEmail, invitedEmail);
    w.put(C::name, name);
    w.put(C::role, role);
    w.put(C::isOwner, isOwner);
    w.put(C::isActive, isActive);
    writer.key(columnName(C::moduleOverrides));
    writer.rawValue(ModuleOverridesColumn::objectText(moduleOverrides));
    w.put(C::createdAt, createdAt);
}

RowResult<UpdateRow> toUpdateRow(const AccountMember &member)
{
    UpdateRow row;
    row.id = RowCoding::uuidText(member.id);
    row.accountId = RowCoding::uuidText(member.accountId);
    row.userId = RowCoding::uuidText(member.userId);
    row.invitedEmail = member.invitedEmail;
    row.name = member.name;
    row.role = rawValue(member.role);
    row.isOwner = member.isOwner;
    row.isActive = member.isActive;
    for (auto it = member.moduleOverrides.cbegin(); it != member.moduleOverrides.cend(); ++it) {
        if (it.value() != ModuleAccess::inherit)
            row.moduleOverrides.insert(rawValue(it.key()), rawValue(it.value()));
    }
    row.createdAt = member.createdAt;
    return RowCoding::encodable(std::move(row));
}
