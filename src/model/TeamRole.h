#pragma once

#include "model/RawEnum.h"

#include <QString>
#include <QStringView>

// The role of a member in an account; it decides the member's rights wherever no module override
// takes them away.
enum class TeamRole { admin, editor, viewOnly };

struct TeamRoleRow {
    TeamRole value;
    const char *raw;
    const char *displayName;
    const char *description;
};

template <>
struct RawEnumTable<TeamRole> {
    static constexpr std::array rows {
        TeamRoleRow {TeamRole::admin, "admin", "Admin",
            "Full access \u2014 can add, edit, and delete everywhere, and manage other users."},
        TeamRoleRow {TeamRole::editor, "editor", "Editor", "Can add and edit content, but can't delete it."},
        TeamRoleRow {TeamRole::viewOnly, "viewOnly", "View Only",
            "Can view content only \u2014 no adding, editing, or deleting."},
    };
};

inline QString displayName(TeamRole role)
{
    return QString::fromUtf8(enumRow(role).displayName);
}

inline QString description(TeamRole role)
{
    return QString::fromUtf8(enumRow(role).description);
}

// The role a stored role text stands for. A text that names no role gives the fewest rights:
// guessing a higher role would let the client offer actions the member was never granted.
inline TeamRole teamRoleFromStoredText(QStringView text)
{
    return fromRawValue<TeamRole>(text).value_or(TeamRole::viewOnly);
}
