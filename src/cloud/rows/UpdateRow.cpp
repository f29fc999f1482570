/*
 * Builds the row for saving a membership and writes it through the column writer for account
 * members.
 */
#include "cloud/rows/UpdateRow.h"

void UpdateRow::toJSON(JsonWriter &writer) const
{
    writeAccountMemberColumns(writer, *this, AbsentIds::leftOut);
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
        // Of three overrides with one set to `inherit`, two are written. The row thus carries no
        // mark that the third was ever listed.
        if (it.value() != ModuleAccess::inherit)
            row.moduleOverrides.insert(rawValue(it.key()), rawValue(it.value()));
    }
    row.createdAt = member.createdAt;
    return RowCoding::encodable(std::move(row));
}
