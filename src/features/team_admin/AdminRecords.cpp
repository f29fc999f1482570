/*
 * Turns the JSON replies of the admin back end into typed records, and derives from a user record
 * the status text and colour for it. The parsers share the small readers in AdminReaders, which
 * never fail on a bad number: it reads as zero, while an unreadable date becomes an empty
 * optional. A user or account row without its required fields is refused as a whole, whereas the
 * two statistics records are always returned, with zeros for what the reply lacks. The parsers
 * keep no state; the status methods depend on the current time from Clock.
 */
#include "features/team_admin/AdminRecords.h"

#include "model/Clock.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace AdminReaders {

// A missing key, a null or a number sent as a string gives 0, so callers can't tell "absent" from
// a real zero and must check the type themselves where that matters. The value passes through a
// double, so whole numbers beyond 2^53 may lose their last digits.
qint64 jsonInt(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return 0;
    // The bounds below sit just inside the 64-bit limit of about 9.22e18, because converting an
    // out-of-range double to qint64 is undefined behaviour.
    const double number = value.toDouble();
    // Beyond the 64-bit range the nearest representable end is taken.
    if (number >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(std::trunc(number));
}

double jsonDouble(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : 0;
}

namespace {

// The bounds check comes first, so callers may probe past the end of the text and simply get
// false.
bool isDigitAt(QStringView text, qsizetype at)
{
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// Whether `text` is in the internet form of ISO-8601: "yyyy-MM-ddTHH:mm:ss", with `fractional` a
// dot and one digit or more, then "Z" or an offset ("+hh:mm", "-hh:mm"). Looked at character by
// character: a reply of a platform's users holds three such dates a user, and matching each
// against a pattern took most of the time its reading took.
bool hasInternetForm(QStringView text, bool fractional)
{
    static constexpr char form[] = "dddd-dd-ddTdd:dd:dd";
    // Leaves out the terminating null of the literal, which makes the length 19.
    constexpr qsizetype formLength = sizeof(form) - 1;
    // At least one character must follow the seconds. This also makes the first read of text[at]
    // below valid.
    if (text.size() <= formLength)
        return false;
    for (qsizetype i = 0; i < formLength; ++i) {
        // A 'd' in the form stands for any digit; every other character must match exactly, so a
        // space in place of "T" is refused. Ranges aren't checked here: month 13 passes and is
        // left to QDateTime.
        if (form[i] == 'd' ? !isDigitAt(text, i) : text[i] != QLatin1Char(form[i]))
            return false;
    }
    qsizetype at = formLength;
    if (fractional) {
        if (text[at] != u'.' || !isDigitAt(text, at + 1))
            return false;
        // Steps over the dot and the first digit, which were just checked; the loop takes any
        // further digits and may stop at the very end of the text.
        at += 2;
        while (isDigitAt(text, at))
            ++at;
    }
    if (at < text.size() && text[at] == u'Z')
        return at + 1 == text.size();
    // The length is compared first, so the unchecked reads of text[at] and text[at + 3] stay in
    // range. In "2024-05-01T10:20:30.25+02:00" the fraction ends at 22, and 22 + 6 equals the size
    // of 28, so nothing may follow the offset.
    return at + 6 == text.size() && (text[at] == u'+' || text[at] == u'-') && isDigitAt(text, at + 1)
        && isDigitAt(text, at + 2) && text[at + 3] == u':' && isDigitAt(text, at + 4) && isDigitAt(text, at + 5);
}

// The internet form of ISO-8601: date, "T", time, then "Z" or an offset.
std::optional<QDateTime> parseInternetDate(const QJsonValue &value, bool fractional)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!hasInternetForm(text, fractional))
        return std::nullopt;
    // Catches what the form check lets through, such as a 13th month, which yields an invalid
    // date.
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

// Accepts dates with or without a fraction of a second. The two attempts can't both match, since
// one demands a dot after the seconds and the other refuses it.
std::optional<QDateTime> parseAdminDate(const QJsonValue &value)
{
    if (auto date = parseInternetDate(value, true))
        return date;
    return parseInternetDate(value, false);
}

// Stricter than parseAdminDate: a date with a fraction of a second gives an empty optional.
std::optional<QDateTime> parseWholeSecondDate(const QJsonValue &value)
{
    return parseInternetDate(value, false);
}

} // namespace AdminReaders

using namespace AdminReaders;

GlobalStats GlobalStats::parse(const QJsonObject &reply)
{
    // A section that is missing or isn't an object becomes an empty object, so its figures all
    // read as zero and the rest of the reply is still used.
    const auto section = [&](QStringView name) { return reply.value(name).toObject(); };
    const QJsonObject platform = section(u"platform");
    const QJsonObject week = section(u"activity_last_7d");
    const QJsonObject month = section(u"activity_last_30d");
    const QJsonObject money = section(u"money");
    const QJsonObject storage = section(u"storage");
    GlobalStats s;
    s.generatedAt = parseWholeSecondDate(reply.value(u"generated_at"));
    s.totalUsers = jsonInt(platform, u"total_users");
    s.vessels = jsonInt(platform, u"vessels");
    s.vesselProfiles = jsonInt(platform, u"vessel_profiles");
    s.crewMembers = jsonInt(platform, u"crew_members");
    s.guests = jsonInt(platform, u"guests");
    s.tasks = jsonInt(platform, u"tasks");
    s.serviceLogs = jsonInt(platform, u"service_logs");
    s.documents = jsonInt(platform, u"documents");
    s.contacts = jsonInt(platform, u"contacts");
    s.equipment = jsonInt(platform, u"equipment");
    s.shipsLogEntries = jsonInt(platform, u"ships_log_entries");
    s.bunkeringRecords = jsonInt(platform, u"bunkering_records");
    s.voyagePlans = jsonInt(platform, u"voyage_plans");
    s.savedWaypoints = jsonInt(platform, u"saved_waypoints");
    s.ismRecords = jsonInt(platform, u"ism_records");
    s.ismDefinitions = jsonInt(platform, u"ism_definitions");
    s.calendarEvents = jsonInt(platform, u"calendar_events");
    s.subscriptions = jsonInt(platform, u"subscriptions");
    s.tasks7d = jsonInt(week, u"tasks");
    s.logs7d = jsonInt(week, u"logs");
    s.shipsLog7d = jsonInt(week, u"ships_log");
    s.bunkering7d = jsonInt(week, u"bunkering");
    s.newUsers7d = jsonInt(week, u"new_users");
    s.signIns7d = jsonInt(week, u"sign_ins");
    s.newUsers30d = jsonInt(month, u"new_users");
    s.subsChanged30d = jsonInt(month, u"subscriptions_changed");
    s.subscriptionsAnnualUSD = jsonDouble(money, u"subscriptions_annual_usd");
    s.fuelSpendLifetimeUSD = jsonDouble(money, u"fuel_spend_lifetime_usd");
    s.fuelGallonsLifetime = jsonDouble(money, u"fuel_gallons_lifetime");
    s.storageTaskPhotos = jsonInt(storage, u"task_photos");
    s.storageCertAttachments = jsonInt(storage, u"cert_attachments");
    s.storageGuestDocuments = jsonInt(storage, u"guest_documents");
    s.storageShipDocuments = jsonInt(storage, u"ship_documents");
    s.storageVesselPhotos = jsonInt(storage, u"vessel_photos");
    return s;
}

// Unlike the platform reply, the counts lie at the top level of the object, with no sections.
UserStats UserStats::parse(const QJsonObject &reply)
{
    UserStats s;
    s.vessels = jsonInt(reply, u"vessels");
    s.tasks = jsonInt(reply, u"tasks");
    s.serviceLogs = jsonInt(reply, u"service_logs");
    s.equipment = jsonInt(reply, u"equipment");
    s.documents = jsonInt(reply, u"documents");
    s.shipsLog = jsonInt(reply, u"ships_log");
    s.voyagePlans = jsonInt(reply, u"voyage_plans");
    s.bunkering = jsonInt(reply, u"bunkering");
    s.ismRecords = jsonInt(reply, u"ism_records");
    s.ismDefinitions = jsonInt(reply, u"ism_definitions");
    s.crew = jsonInt(reply, u"crew");
    s.guests = jsonInt(reply, u"guests");
    s.waypoints = jsonInt(reply, u"waypoints");
    s.calendarEvents = jsonInt(reply, u"calendar_events");
    s.subscriptions = jsonInt(reply, u"subscriptions");
    s.generatedAt = parseWholeSecondDate(reply.value(u"generated_at"));
    return s;
}

// Only a string id is required. Other missing texts become empty strings and unreadable dates
// become empty optionals, so one bad field doesn't drop the user.
std::optional<AdminUser> AdminUser::parse(const QJsonObject &object)
{
    const QJsonValue id = object.value(u"id");
    if (!id.isString())
        return std::nullopt;
    AdminUser user;
    user.id = id.toString();
    user.email = object.value(u"email").toString();
    const QJsonValue banned = object.value(u"banned_until");
    // A missing, null, empty or "none" value leaves the flag false; any other string sets it,
    // without being read as a date.
    user.isBanned = banned.isString() && banned.toString() != u"none"_s && !banned.toString().isEmpty();
    user.isConfirmed = object.contains(u"confirmed_at");
    const QJsonObject metadata = object.value(u"user_metadata").toObject();
    user.displayName = metadata.value(u"display_name").toString();
    user.createdAt = parseAdminDate(object.value(u"created_at"));
    user.lastSignIn = parseAdminDate(object.value(u"last_sign_in_at"));
    user.expiresAt = parseAdminDate(metadata.value(u"expires_at"));
    return user;
}

// The order of the checks sets the precedence: a suspended user who has also expired shows
// "Suspended", and an unconfirmed one with 10 days left shows "Unconfirmed", not the countdown.
QString AdminUser::statusLabel() const
{
    if (isBanned)
        return u"Suspended"_s;
    const QDateTime now = Clock::now();
    if (expiresAt && *expiresAt < now)
        return u"Expired"_s;
    if (!isConfirmed)
        return u"Unconfirmed"_s;
    if (!expiresAt)
        return u"Active"_s;
    const int days = daysFromNow(*expiresAt);
    // The limit is inclusive: 30 days gives "Expires in 30d", 31 gives "Active".
    if (days <= 30)
        return u"Expires in %1d"_s.arg(days);
    return u"Active"_s;
}

// Repeats the checks of statusLabel in the same order and with the same 30-day limit; change both
// together, or the colour will contradict the text.
QString AdminUser::statusColor() const
{
    if (isBanned)
        return u"red"_s;
    const QDateTime now = Clock::now();
    if (expiresAt && *expiresAt < now)
        return u"red"_s;
    if (!isConfirmed)
        return u"orange"_s;
    if (!expiresAt)
        return u"green"_s;
    return daysFromNow(*expiresAt) <= 30 ? u"orange"_s : u"green"_s;
}

std::optional<AdminAccountSummaryRow> AdminAccountSummaryRow::fromJSON(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue account = object.value(u"account_id");
    const QJsonValue vessels = object.value(u"vessels");
    const QJsonValue tasks = object.value(u"tasks");
    // The counts are checked here because jsonInt would turn a missing one into 0 and pass off a
    // malformed row as an empty account.
    if (!account.isString() || !vessels.isDouble() || !tasks.isDouble())
        return std::nullopt;
    // Keeps an absent or non-string field, which gives an empty optional, apart from a string that
    // is present but empty.
    const auto text = [&](QStringView key) -> std::optional<QString> {
        const QJsonValue v = object.value(key);
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    AdminAccountSummaryRow row;
    row.accountId = account.toString();
    row.ownerUserId = text(u"owner_user_id");
    row.ownerEmail = text(u"owner_email");
    row.firstVesselName = text(u"first_vessel_name");
    row.vessels = jsonInt(object, u"vessels");
    row.tasks = jsonInt(object, u"tasks");
    row.lastActive = parseAdminDate(object.value(u"last_active"));
    row.appVersion = text(u"app_version");
    return row;
}
