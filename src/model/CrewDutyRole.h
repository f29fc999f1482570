#pragma once

#include "model/CrewRole.h"
#include "model/RawEnum.h"

// The role a person holds on one passage's duty roster. Its raw text is stored and shown; it is
// deliberately a smaller set than the crew list's roles (there is no "Steward / Stewardess" here,
// only "Stew").
enum class CrewDutyRole { captain, mate, officer, engineer, deckhand, stew, chef, bosun, other };

struct CrewDutyRoleRow {
    CrewDutyRole value;
    const char *raw;
};

template <>
struct RawEnumTable<CrewDutyRole> {
    static constexpr std::array rows {
        CrewDutyRoleRow {CrewDutyRole::captain, "Captain"},
        CrewDutyRoleRow {CrewDutyRole::mate, "Mate"},
        CrewDutyRoleRow {CrewDutyRole::officer, "Officer"},
        CrewDutyRoleRow {CrewDutyRole::engineer, "Engineer"},
        CrewDutyRoleRow {CrewDutyRole::deckhand, "Deckhand"},
        CrewDutyRoleRow {CrewDutyRole::stew, "Stew"},
        CrewDutyRoleRow {CrewDutyRole::chef, "Chef"},
        CrewDutyRoleRow {CrewDutyRole::bosun, "Bosun"},
        CrewDutyRoleRow {CrewDutyRole::other, "Other"},
    };
};

// The duty role a crew member takes by default when picked for the roster. No crew role maps to
// `officer`; roles with no seagoing duty of their own (medic, security, owner, guest) become `other`.
constexpr CrewDutyRole fromCrewRole(CrewRole role)
{
    switch (role) {
    case CrewRole::captain: return CrewDutyRole::captain;
    case CrewRole::firstOfficer: return CrewDutyRole::mate;
    case CrewRole::chiefEngineer: return CrewDutyRole::engineer;
    case CrewRole::deckhand: return CrewDutyRole::deckhand;
    case CrewRole::bosun: return CrewDutyRole::bosun;
    case CrewRole::chef: return CrewDutyRole::chef;
    case CrewRole::steward: return CrewDutyRole::stew;
    case CrewRole::engineer: return CrewDutyRole::engineer;
    case CrewRole::medic:
    case CrewRole::security:
    case CrewRole::owner:
    case CrewRole::guest:
    case CrewRole::other: return CrewDutyRole::other;
    }
    return CrewDutyRole::other;
}
