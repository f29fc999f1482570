#pragma once

#include "model/RawEnum.h"

#include <QString>

// The modules that rights and overrides refer to. The raw text equals the case name and is what
// the account members table stores as the key of an override.
enum class AppTabPermissionKey {
    crew,
    crewCerts,
    crewLeave,
    crewDocs,
    guests,
    ism,
    documents,
    contacts,
    subscriptions,
    tasks,
    equipment,
    yardRefit,
    bunkering,
    voyage,
    shipslog,
    calendar,
    admin,
    marpol,
    gmdss,
};

struct AppTabPermissionKeyRow {
    AppTabPermissionKey value;
    const char *raw;
    const char *displayName;
};

template <>
struct RawEnumTable<AppTabPermissionKey> {
    static constexpr std::array rows {
        AppTabPermissionKeyRow {AppTabPermissionKey::crew, "crew", "Crew"},
        AppTabPermissionKeyRow {AppTabPermissionKey::crewCerts, "crewCerts", "Crew Certifications"},
        AppTabPermissionKeyRow {AppTabPermissionKey::crewLeave, "crewLeave", "Crew Leave"},
        AppTabPermissionKeyRow {AppTabPermissionKey::crewDocs, "crewDocs", "Crew Documents"},
        AppTabPermissionKeyRow {AppTabPermissionKey::guests, "guests", "Guests"},
        AppTabPermissionKeyRow {AppTabPermissionKey::ism, "ism", "ISM"},
        AppTabPermissionKeyRow {AppTabPermissionKey::documents, "documents", "Documents"},
        AppTabPermissionKeyRow {AppTabPermissionKey::contacts, "contacts", "Contacts"},
        AppTabPermissionKeyRow {AppTabPermissionKey::subscriptions, "subscriptions", "Subscriptions / Accounts"},
        AppTabPermissionKeyRow {AppTabPermissionKey::tasks, "tasks", "Maintenance Tasks"},
        AppTabPermissionKeyRow {AppTabPermissionKey::equipment, "equipment", "Equipment"},
        AppTabPermissionKeyRow {AppTabPermissionKey::yardRefit, "yardRefit", "Yard / Refit"},
        AppTabPermissionKeyRow {AppTabPermissionKey::bunkering, "bunkering", "Bunkering"},
        AppTabPermissionKeyRow {AppTabPermissionKey::voyage, "voyage", "Voyage Planner"},
        AppTabPermissionKeyRow {AppTabPermissionKey::shipslog, "shipslog", "Ship's Log"},
        AppTabPermissionKeyRow {AppTabPermissionKey::calendar, "calendar", "Calendar"},
        AppTabPermissionKeyRow {AppTabPermissionKey::admin, "admin", "Admin"},
        AppTabPermissionKeyRow {AppTabPermissionKey::marpol, "marpol", "MARPOL Compliance"},
        AppTabPermissionKeyRow {AppTabPermissionKey::gmdss, "gmdss", "GMDSS Compliance"},
    };
};

inline QString displayName(AppTabPermissionKey key)
{
    return QString::fromUtf8(enumRow(key).displayName);
}
