#pragma once

#include "cloud/rows/SBAccountMemberRow.h"

// The membership row written when a member is saved: the ten columns of "account_members"
// (SBAccountMemberColumn). Only overrides that withhold something are written ("readOnly",
// "hidden"); an `inherit` entry is simply not listed.
//
// The row stands for what this device knows of the membership, not all of it: a user id or
// invited e-mail it does not know is left out instead of being sent as null, so that saving a
// member whose invitation was taken up meanwhile on another device never unlinks the user.
struct UpdateRow : AccountMemberColumns {
    using Column = SBAccountMemberColumn;
    static constexpr QLatin1StringView tableName {"account_members"};

    void toJSON(JsonWriter &writer) const;

    friend bool operator==(const UpdateRow &, const UpdateRow &) = default;
};

RowResult<UpdateRow> toUpdateRow(const AccountMember &member);
