#include "Schema.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto U = ColumnType::Uuid;
constexpr auto T = ColumnType::Text;
constexpr auto I = ColumnType::Int;
constexpr auto N = ColumnType::Num;
constexpr auto B = ColumnType::Bool;
constexpr auto TS = ColumnType::Timestamp;
constexpr auto ST = ColumnType::Stamp;
constexpr auto J = ColumnType::JsonText;
constexpr auto JO = ColumnType::JsonObject;
constexpr bool R = true; // required
constexpr bool O = false; // optional

constexpr std::array<const char *, 1> idKey {"id"};
constexpr std::array<const char *, 1> userKey {"user_id"};
constexpr std::array<const char *, 2> ackKey {"post_id", "user_id"};

constexpr std::array vessels {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"name", T, R},
    Column {"type", T, R},
    Column {"length_feet", N, R},
    Column {"engine_hours", N, R},
    Column {"engine2_hours", N, R},
    Column {"engine3_hours", N, R},
    Column {"generator1_hours", N, R},
    Column {"generator2_hours", N, R},
    Column {"hydraulic_hours", N, R},
    Column {"use_ism", B, O},
    Column {"sort_order", I, O},
    Column {"engine_hours_updated_at", TS, O},
    Column {"number_of_engines", I, O},
    Column {"has_generator", B, O},
    Column {"number_of_generators", I, O},
    Column {"has_hydraulic", B, O},
    Column {"updated_at", ST, R},
};

constexpr std::array vesselProfiles {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"profile_json", J, R},
    Column {"photo_path", T, O},
    Column {"updated_at", ST, R},
};

constexpr std::array maintenanceTasks {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"title", T, R},
    Column {"notes", T, R},
    Column {"category", T, R},
    Column {"trigger_type", T, R},
    Column {"is_completed", B, R},
    Column {"due_date", TS, O},
    Column {"recurring_days", I, O},
    Column {"due_at_engine_hours", N, O},
    Column {"recurring_engine_hours", N, O},
    Column {"photo_paths_json", J, O},
    Column {"priority", T, O},
    Column {"snoozed_until", TS, O},
    Column {"kind", T, O},
    Column {"hour_source", T, O},
    Column {"updated_at", ST, R},
};

constexpr std::array serviceLogs {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"task_id", U, R},
    Column {"vessel_id", U, R},
    Column {"task_title", T, R},
    Column {"category", T, R},
    Column {"completed_date", TS, R},
    Column {"engine_hours_at_service", N, R},
    Column {"technician_notes", T, R},
    Column {"cost", N, O},
    Column {"completed_by", T, O},
    Column {"equipment_id", U, O},
    Column {"parts_used", J, O},
    Column {"kind", T, O},
    Column {"updated_at", ST, R},
};

constexpr std::array shipsLog {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"date", TS, R},
    Column {"engine_hours", N, R},
    Column {"hours_underway", N, O},
    Column {"departure_port", T, R},
    Column {"arrival_port", T, R},
    Column {"distance_nm", N, O},
    Column {"fuel_used_gallons", N, O},
    Column {"weather", T, R},
    Column {"sea_state", T, R},
    Column {"crew_count", I, R},
    Column {"notes", T, R},
    Column {"skipper", T, R},
    Column {"guests", J, O},
    Column {"crew_roster", J, O},
    Column {"trip_log", J, O},
    Column {"wind_speed_knots", N, O},
    Column {"wind_direction", T, O},
    Column {"wave_height_feet", N, O},
    Column {"updated_at", ST, R},
};

constexpr std::array bunkeringRecords {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"vessel_name", T, R},
    Column {"date", TS, R},
    Column {"supplier_name", T, R},
    Column {"port", T, R},
    Column {"location", T, R},
    Column {"fuel_type", T, R},
    Column {"quantity_gallons", N, R},
    Column {"price_per_gallon", N, R},
    Column {"total_charge", N, R},
    Column {"currency", T, R},
    Column {"invoice_number", T, R},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array shipDocuments {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"title", T, R},
    Column {"category", T, R},
    Column {"document_number", T, R},
    Column {"issuing_authority", T, R},
    Column {"issue_date", TS, O},
    Column {"expiry_date", TS, O},
    Column {"notes", T, R},
    Column {"file_name", T, O},
    Column {"file_type", T, O},
    Column {"file_path", T, O},
    Column {"updated_at", ST, R},
};

constexpr std::array shipContacts {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"first_name", T, R},
    Column {"last_name", T, R},
    Column {"company", T, R},
    Column {"role", T, R},
    Column {"phone", T, R},
    Column {"mobile", T, R},
    Column {"email", T, R},
    Column {"vhf_channel", T, R},
    Column {"port", T, R},
    Column {"country", T, R},
    Column {"notes", T, R},
    Column {"compliance_documents_json", J, O},
    Column {"is_authorized_dealer", B, O},
    Column {"updated_at", ST, R},
};

constexpr std::array equipment {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"component", T, R},
    Column {"make", T, R},
    Column {"model", T, R},
    Column {"serial_number", T, R},
    Column {"system", T, R},
    Column {"is_critical", B, R},
    Column {"location", T, R},
    Column {"year_installed", T, R},
    Column {"notes", T, R},
    Column {"warranty_start", TS, O},
    Column {"warranty_expiry", TS, O},
    Column {"warranty_notes", T, O},
    Column {"document_ids_json", J, O},
    Column {"updated_at", ST, R},
};

constexpr std::array voyagePlans {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"plan_name", T, R},
    Column {"date_created", TS, R},
    Column {"plan_json", J, R},
    Column {"updated_at", ST, R},
};

constexpr std::array savedWaypoints {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"name", T, R},
    Column {"latitude", N, R},
    Column {"longitude", N, R},
    Column {"notes", T, R},
    Column {"category", T, R},
    Column {"created_at", TS, R},
    Column {"updated_at", ST, R},
};

constexpr std::array crewMembers {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"first_name", T, R},
    Column {"last_name", T, R},
    Column {"role", T, R},
    Column {"nationality", T, R},
    Column {"phone", T, R},
    Column {"email", T, R},
    Column {"emergency_name", T, R},
    Column {"emergency_phone", T, R},
    Column {"embark_date", TS, O},
    Column {"disembark_date", TS, O},
    Column {"is_active", B, R},
    Column {"notes", T, R},
    Column {"certifications_json", J, R},
    Column {"extended_json", J, R},
    Column {"updated_at", ST, R},
};

constexpr std::array guestProfiles {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"first_name", T, R},
    Column {"last_name", T, R},
    Column {"title", T, R},
    Column {"nationality", T, R},
    Column {"date_of_birth", TS, O},
    Column {"phone", T, R},
    Column {"email", T, R},
    Column {"passport_number", T, O},
    Column {"passport_country", T, O},
    Column {"passport_expiry", TS, O},
    Column {"is_vip", B, R},
    Column {"party_group", T, R},
    Column {"likes", T, R},
    Column {"dislikes", T, R},
    Column {"notes", T, R},
    Column {"medical", T, R},
    Column {"food_json", J, R},
    Column {"allergies_json", J, R},
    Column {"watersports_json", J, R},
    Column {"sundries_json", J, R},
    Column {"beverages_json", J, R},
    Column {"photo_path", T, O},
    Column {"documents_json", J, O},
    Column {"created_at", TS, R},
    Column {"updated_at", ST, R},
};

constexpr std::array calendarEvents {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"title", T, R},
    Column {"start_date", TS, R},
    Column {"end_date", TS, O},
    Column {"is_all_day", B, R},
    Column {"location", T, R},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array ismRecords {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"check_definition_id", U, O},
    Column {"check_title", T, R},
    Column {"check_category", T, R},
    Column {"check_icon", T, R},
    Column {"completed_date", TS, R},
    Column {"completed_by", T, R},
    Column {"crew_present", T, R},
    Column {"location", T, R},
    Column {"notes", T, R},
    Column {"passed", B, R},
    Column {"corrective_action", T, R},
    Column {"next_due_date", TS, O},
    Column {"check_type", T, O},
    Column {"custom_title", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array marpolRecords {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"record_type", T, R},
    Column {"date", TS, R},
    Column {"operation_category", T, R},
    Column {"quantity", T, R},
    Column {"disposal_method", T, R},
    Column {"port", T, R},
    Column {"latitude", T, R},
    Column {"longitude", T, R},
    Column {"receipt_number", T, R},
    Column {"signed_by", T, R},
    Column {"notes", T, R},
    Column {"created_at", TS, R},
    Column {"updated_at", ST, R},
};

constexpr std::array gmdssTestLogs {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"test_type", T, R},
    Column {"date", TS, R},
    Column {"result", T, R},
    Column {"performed_by", T, R},
    Column {"notes", T, R},
    Column {"created_at", TS, R},
    Column {"updated_at", ST, R},
};

constexpr std::array ismCheckDefinitions {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"title", T, R},
    Column {"category", T, R},
    Column {"icon", T, R},
    Column {"interval_days", I, R},
    Column {"is_enabled", B, R},
    Column {"is_built_in", B, R},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array subscriptionAccounts {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, O},
    Column {"service_name", T, R},
    Column {"provider", T, R},
    Column {"category", T, R},
    Column {"username", T, R},
    Column {"account_number", T, R},
    Column {"login_url", T, R},
    Column {"recovery_email", T, R},
    Column {"mfa_notes", T, R},
    Column {"monthly_cost", N, O},
    Column {"currency", T, R},
    Column {"billing_cycle", T, R},
    Column {"renewal_date", TS, O},
    Column {"contact_phone", T, R},
    Column {"notes", T, R},
    Column {"is_archived", B, R},
    Column {"updated_at", ST, R},
};

constexpr std::array userSettings {
    Column {"user_id", U, R},
    Column {"selected_vessel_id", U, O},
    Column {"weather_location", T, O},
    Column {"tide_station_id", T, O},
    Column {"tide_station_name", T, O},
    Column {"onboarding_complete", B, R},
    Column {"display_name", T, O},
    Column {"app_version", T, O},
    Column {"updated_at", ST, R},
};

constexpr std::array accountMembers {
    Column {"id", U, R},
    Column {"account_id", U, R},
    Column {"user_id", U, O},
    Column {"invited_email", T, O},
    Column {"name", T, R},
    Column {"role", T, R},
    Column {"is_owner", B, R},
    Column {"is_active", B, R},
    Column {"module_overrides", JO, R},
    Column {"created_at", TS, R},
};

constexpr std::array yardPeriods {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"name", T, R},
    Column {"yard_name", T, R},
    Column {"location", T, R},
    Column {"status", T, R},
    Column {"start_date", TS, O},
    Column {"end_date", TS, O},
    Column {"estimated_cost", N, O},
    Column {"actual_cost", N, O},
    Column {"currency", T, R},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array workOrders {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"yard_period_id", U, R},
    Column {"title", T, R},
    Column {"trade", T, R},
    Column {"contractor", T, R},
    Column {"description", T, R},
    Column {"status", T, R},
    Column {"priority", T, R},
    Column {"quoted_cost", N, O},
    Column {"actual_cost", N, O},
    Column {"currency", T, R},
    Column {"start_date", TS, O},
    Column {"completion_date", TS, O},
    Column {"photo_paths_json", J, R},
    Column {"document_paths_json", J, O},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array punchListItems {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"yard_period_id", U, R},
    Column {"title", T, R},
    Column {"description", T, R},
    Column {"assigned_to", T, R},
    Column {"trade", T, R},
    Column {"priority", T, R},
    Column {"is_resolved", B, R},
    Column {"resolved_date", TS, O},
    Column {"resolved_notes", T, R},
    Column {"photo_paths_json", J, O},
    Column {"document_paths_json", J, O},
    Column {"updated_at", ST, R},
};

constexpr std::array yardLogEntries {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"vessel_id", U, R},
    Column {"yard_period_id", U, R},
    Column {"timestamp", TS, R},
    Column {"author", T, R},
    Column {"category", T, R},
    Column {"title", T, R},
    Column {"notes", T, R},
    Column {"updated_at", ST, R},
};

constexpr std::array crewBoardPosts {
    Column {"id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"author_name", T, R},
    Column {"type", T, R},
    Column {"department", T, R},
    Column {"priority", T, R},
    Column {"title", T, R},
    Column {"body", T, R},
    Column {"is_pinned", B, R},
    Column {"expires_at", TS, O},
    Column {"requires_acknowledgment", B, R},
    Column {"photo_paths_json", J, O},
    Column {"document_paths_json", J, O},
    Column {"created_at", TS, R},
    Column {"updated_at", ST, R},
};

// created_at is filled by the server when a client leaves it out.
constexpr std::array crewBoardAcknowledgments {
    Column {"post_id", U, R},
    Column {"user_id", U, R},
    Column {"account_id", U, R},
    Column {"created_at", TS, O},
};

constexpr std::array userProfiles {
    Column {"user_id", U, R},
    Column {"full_name", T, O},
    Column {"primary_vessel", T, O},
    Column {"role", T, R},
    Column {"vessel_size_ft", N, O},
    Column {"phone", T, O},
};

constexpr std::array accounts {
    Column {"id", U, R},
    Column {"name", T, R},
    Column {"owner_user_id", U, R},
    Column {"created_at", TS, R},
};

constexpr auto A = Scope::Account;

const std::array allTables {
    Table {"vessels", vessels, idKey, A, nullptr, nullptr},
    Table {"vessel_profiles", vesselProfiles, idKey, A, nullptr, nullptr},
    Table {"maintenance_tasks", maintenanceTasks, idKey, A, "tasks", nullptr},
    Table {"service_logs", serviceLogs, idKey, A, "tasks", nullptr},
    Table {"ships_log", shipsLog, idKey, A, "shipslog", nullptr},
    Table {"bunkering_records", bunkeringRecords, idKey, A, "bunkering", nullptr},
    Table {"ship_documents", shipDocuments, idKey, A, "documents", nullptr},
    Table {"ship_contacts", shipContacts, idKey, A, "contacts", nullptr},
    Table {"equipment", equipment, idKey, A, "equipment", nullptr},
    Table {"voyage_plans", voyagePlans, idKey, A, "voyage", nullptr},
    Table {"saved_waypoints", savedWaypoints, idKey, A, "voyage", nullptr},
    Table {"crew_members", crewMembers, idKey, A, "crew", nullptr},
    Table {"guest_profiles", guestProfiles, idKey, A, "guests", nullptr},
    Table {"calendar_events", calendarEvents, idKey, A, "calendar", nullptr},
    Table {"ism_records", ismRecords, idKey, A, "ism", nullptr},
    Table {"marpol_records", marpolRecords, idKey, A, "marpol", nullptr},
    Table {"gmdss_test_logs", gmdssTestLogs, idKey, A, "gmdss", nullptr},
    Table {"ism_check_definitions", ismCheckDefinitions, idKey, A, "ism", nullptr},
    Table {"subscription_accounts", subscriptionAccounts, idKey, A, "subscriptions", nullptr},
    Table {"user_settings", userSettings, userKey, Scope::OwnUser, nullptr, nullptr},
    Table {"account_members", accountMembers, idKey, Scope::Members, nullptr, "created_at"},
    Table {"yard_periods", yardPeriods, idKey, A, "yardRefit", nullptr},
    Table {"work_orders", workOrders, idKey, A, "yardRefit", nullptr},
    Table {"punch_list_items", punchListItems, idKey, A, "yardRefit", nullptr},
    Table {"yard_log_entries", yardLogEntries, idKey, A, "yardRefit", nullptr},
    Table {"crew_board_posts", crewBoardPosts, idKey, A, nullptr, nullptr},
    Table {"crew_board_acknowledgments", crewBoardAcknowledgments, ackKey, Scope::Acknowledgements, nullptr, nullptr},
    Table {"user_profiles", userProfiles, userKey, Scope::OwnUser, nullptr, nullptr},
    Table {"accounts", accounts, idKey, Scope::Accounts, nullptr, nullptr},
};

constexpr std::array allCascades {
    Schema::Cascade {"yard_periods", "work_orders", "yard_period_id"},
    Schema::Cascade {"yard_periods", "punch_list_items", "yard_period_id"},
    Schema::Cascade {"yard_periods", "yard_log_entries", "yard_period_id"},
    Schema::Cascade {"crew_board_posts", "crew_board_acknowledgments", "post_id"},
};

constexpr std::array moduleKeys {"crew", "crewCerts", "crewLeave", "crewDocs", "guests", "ism", "documents", "contacts",
    "subscriptions", "tasks", "equipment", "yardRefit", "bunkering", "voyage", "shipslog", "calendar", "admin",
    "marpol", "gmdss"};
constexpr std::array overrideValues {"inherit", "readOnly", "hidden"};
constexpr std::array roles {"viewOnly", "editor", "admin"}; // in rising order of rights

template <typename List>
int indexIn(const List &list, const QString &text)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (text == QLatin1StringView(list[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace

const Column *Table::column(QAnyStringView name) const
{
    for (const Column &c : columns)
        if (QAnyStringView::equal(name, QLatin1StringView(c.name)))
            return &c;
    return nullptr;
}

int Table::columnIndex(QAnyStringView name) const
{
    const Column *found = column(name);
    return found ? columnIndex(found) : -1;
}

bool Table::isPrimaryKey(QAnyStringView name) const
{
    for (const char *key : primaryKey)
        if (QAnyStringView::equal(name, QLatin1StringView(key)))
            return true;
    return false;
}

QString Table::quotedName() const
{
    return Schema::quoted(name);
}

namespace Schema {

std::span<const Table> tables()
{
    return allTables;
}

const Table *table(QAnyStringView name)
{
    for (const Table &t : allTables)
        if (QAnyStringView::equal(name, QLatin1StringView(t.name)))
            return &t;
    return nullptr;
}

QString quoted(const char *identifier)
{
    return u'"' + QLatin1StringView(identifier) + u'"';
}

const char *sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Int:
    case ColumnType::Bool: return "INTEGER";
    case ColumnType::Num: return "REAL";
    default: return "TEXT";
    }
}

std::span<const Cascade> cascades()
{
    return allCascades;
}

bool isModuleKey(const QString &key)
{
    return indexIn(moduleKeys, key) >= 0;
}
bool isOverrideValue(const QString &value)
{
    return indexIn(overrideValues, value) >= 0;
}
bool isRole(const QString &role)
{
    return indexIn(roles, role) >= 0;
}
int roleRank(const QString &role)
{
    return indexIn(roles, role);
}

} // namespace Schema
