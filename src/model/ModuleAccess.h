#pragma once

#include "model/RawEnum.h"

#include <QString>

// A member's override for one module. Overrides only ever take rights away: `inherit` leaves the
// role in charge, `readOnly` and `hidden` withhold adding, editing and deleting, and `hidden` also
// hides the module from the member.
enum class ModuleAccess { inherit, readOnly, hidden };

struct ModuleAccessRow {
    ModuleAccess value;
    const char *raw;
    const char *displayName;
};

template <>
struct RawEnumTable<ModuleAccess> {
    static constexpr std::array rows {
        ModuleAccessRow {ModuleAccess::inherit, "inherit", "Default"},
        ModuleAccessRow {ModuleAccess::readOnly, "readOnly", "View Only"},
        ModuleAccessRow {ModuleAccess::hidden, "hidden", "Hidden"},
    };
};

inline QString displayName(ModuleAccess access)
{
    return QString::fromUtf8(enumRow(access).displayName);
}
