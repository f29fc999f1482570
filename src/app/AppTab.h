#pragma once

#include "model/AppTabPermissionKey.h"
#include "model/RawEnum.h"

#include <QMetaType>
#include <QString>

#include <optional>

// The identity of every screen the main window can show. The raw text (the case name) is what the
// hidden-module list and the per-category sub-tab memory store, and what "navigateToTab" carries.
enum class AppTab {
    home,
    tasks,
    history,
    dashboard,
    bunkering,
    shipslog,
    settings,
    calendar,
    equipment,
    documents,
    contacts,
    voyage,
    ism,
    crew,
    guests,
    pantry,
    subscriptions,
    yardRefit,
    reports,
    admin,
    crewBoard,
    compliance,
    crewCerts,
    crewLeave,
    crewDocs,
    updateHours,
    marpol,
    gmdss,
};

// One row per tab: the symbol, title and one-line help of its button, and the module whose
// rights govern it (none for tabs without a module key).
struct AppTabRow {
    AppTab value;
    const char *raw;
    const char *symbol;
    const char *title;
    const char *help;
    std::optional<AppTabPermissionKey> permissionKey;
};

template <>
struct RawEnumTable<AppTab> {
    using K = AppTabPermissionKey;
    static constexpr std::array rows {
        AppTabRow {AppTab::home, "home", "house.fill", "Home", "Home — fleet overview and alerts", std::nullopt},
        AppTabRow {AppTab::tasks, "tasks", "checkmark.circle", "Tasks",
            "Maintenance Tasks — view and manage all scheduled tasks", K::tasks},
        AppTabRow {AppTab::history, "history", "clock", "History", "Service History — completed task and cost log",
            std::nullopt},
        AppTabRow {AppTab::dashboard, "dashboard", "chart.bar.xaxis", "Statistics",
            "Statistics — cost overview and status summary", std::nullopt},
        AppTabRow {AppTab::bunkering, "bunkering", "fuelpump.fill", "Bunkering",
            "Fuel Bunkering — fuel log and cost tracking", K::bunkering},
        AppTabRow {AppTab::shipslog, "shipslog", "book.pages.fill", "Ship's Log",
            "Ship's Log — passages, conditions and notes", K::shipslog},
        AppTabRow {AppTab::settings, "settings", "ferry.fill", "Vessel Profile",
            "Vessel Profile — dimensions, engines and hour meters", std::nullopt},
        AppTabRow {AppTab::calendar, "calendar", "calendar.day.timeline.left", "Calendar",
            "Full Calendar — month view of all maintenance due dates", K::calendar},
        AppTabRow {AppTab::equipment, "equipment", "cpu.fill", "Equipment",
            "Equipment Database — components, makes, models and serial numbers", K::equipment},
        AppTabRow {AppTab::documents, "documents", "folder.fill.badge.person.crop", "Documents",
            "Document Database — registrations, permits, insurance and certificates", K::documents},
        AppTabRow {AppTab::contacts, "contacts", "person.2.fill", "Contacts",
            "Vessel Directory — marina, emergency and service contacts", K::contacts},
        AppTabRow {AppTab::voyage, "voyage", "map.fill", "Voyage",
            "Voyage Planner — multi-leg passage planning with fuel calculations", K::voyage},
        AppTabRow {AppTab::ism, "ism", "shield.lefthalf.filled", "ISM",
            "ISM Safety Management — drills, inspections and non-conformities", K::ism},
        AppTabRow {AppTab::crew, "crew", "person.3.fill", "Crew",
            "Crew Management — roster, certifications and watch schedules", K::crew},
        AppTabRow {AppTab::guests, "guests", "person.crop.circle.badge.checkmark", "Guest Preferences",
            "Guest Preferences — profiles, food, allergies, watersports, sundries", K::guests},
        AppTabRow {AppTab::pantry, "pantry", "fork.knife", "Galley & Pantry",
            "Galley & Pantry — menu planning, recipes and provisioning (coming v1.2)", std::nullopt},
        AppTabRow {AppTab::subscriptions, "subscriptions", "creditcard.fill", "Subscriptions",
            "Subscriptions & Accounts — DirecTV, Starlink, marina memberships, software", K::subscriptions},
        AppTabRow {AppTab::yardRefit, "yardRefit", "wrench.and.screwdriver.fill", "Yard & Refit",
            "Yard & Refit Center — work orders, punch list, budget and daily log", K::yardRefit},
        AppTabRow {AppTab::reports, "reports", "doc.text.magnifyingglass", "Reports",
            "Advanced Reports — vessel-wide PDF and CSV exports", std::nullopt},
        AppTabRow {AppTab::admin, "admin", "person.badge.key.fill", "Admin",
            "User Management — add and manage captain accounts", std::nullopt},
        AppTabRow {AppTab::crewBoard, "crewBoard", "pin.fill", "Crew Board",
            "Crew Board — announcements, agenda, watch notes and to-dos", std::nullopt},
        AppTabRow {AppTab::compliance, "compliance", "checkmark.shield.fill", "Compliance", "ISM Safety compliance",
            std::nullopt},
        AppTabRow {
            AppTab::crewCerts, "crewCerts", "doc.badge.checkmark", "Certificates", "Crew certifications", K::crewCerts},
        AppTabRow {
            AppTab::crewLeave, "crewLeave", "calendar.badge.clock", "Leave", "Crew leave management", K::crewLeave},
        AppTabRow {AppTab::crewDocs, "crewDocs", "folder.fill", "Documents", "Crew documents", K::crewDocs},
        AppTabRow {AppTab::updateHours, "updateHours", "clock.arrow.circlepath", "Update Hours",
            "Update engine and underway hours", std::nullopt},
        AppTabRow {AppTab::marpol, "marpol", "drop.triangle.fill", "MARPOL",
            "MARPOL Compliance — Oil Record Book, Garbage Record Book, port reception facility log", K::marpol},
        AppTabRow {AppTab::gmdss, "gmdss", "antenna.radiowaves.left.and.right", "GMDSS",
            "GMDSS — radio equipment test logs and compliance dashboard", K::gmdss},
    };
};

Q_DECLARE_METATYPE(AppTab)

inline size_t qHash(AppTab tab, size_t seed = 0)
{
    return ::qHash(static_cast<int>(tab), seed);
}

// What a tab button shows: symbol name, title and hover help.
struct TabDescription {
    QString symbol;
    QString title;
    QString help;
};
TabDescription tabDescription(AppTab tab);

// The module key whose rights govern the tab; none for tabs that no right covers.
std::optional<AppTabPermissionKey> permissionKey(AppTab tab);

// Symbol and title of a tab in the preferences' list of modules that can be hidden.
std::pair<QString, QString> moduleIconAndTitle(AppTab tab);
