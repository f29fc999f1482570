#pragma once

#include "model/RawEnum.h"

#include <QString>

// A crew member's position on board. The raw text is stored and is also the role's display text;
// the order below is the order of every role list.
enum class CrewRole {
    captain,
    firstOfficer,
    chiefEngineer,
    deckhand,
    bosun,
    chef,
    steward,
    engineer,
    medic,
    security,
    owner,
    guest,
    other,
};

struct CrewRoleRow {
    CrewRole value;
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<CrewRole> {
    static constexpr std::array rows {
        CrewRoleRow {CrewRole::captain, "Captain", "star.circle.fill"},
        CrewRoleRow {CrewRole::firstOfficer, "First Officer", "star.circle"},
        CrewRoleRow {CrewRole::chiefEngineer, "Chief Engineer", "engine.combustion.fill"},
        CrewRoleRow {CrewRole::deckhand, "Deckhand", "figure.walk"},
        CrewRoleRow {CrewRole::bosun, "Bosun", "helm"},
        CrewRoleRow {CrewRole::chef, "Chef", "fork.knife"},
        CrewRoleRow {CrewRole::steward, "Steward / Stewardess", "person.crop.rectangle"},
        CrewRoleRow {CrewRole::engineer, "Engineer", "wrench.and.screwdriver.fill"},
        CrewRoleRow {CrewRole::medic, "Medic", "cross.circle.fill"},
        CrewRoleRow {CrewRole::security, "Security", "shield.fill"},
        CrewRoleRow {CrewRole::owner, "Owner", "crown.fill"},
        CrewRoleRow {CrewRole::guest, "Guest", "person.fill"},
        CrewRoleRow {CrewRole::other, "Other", "person.circle"},
    };
};

inline QString icon(CrewRole role)
{
    return QString::fromUtf8(enumRow(role).icon);
}
