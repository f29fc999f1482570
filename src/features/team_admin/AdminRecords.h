#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The records of the operator's administration back end, read leniently: a missing or ill-typed
// count is 0 and a missing or unreadable date is none, so one odd field never hides the rest.

struct GlobalStats {
    std::optional<QDateTime> generatedAt;
    qint64 totalUsers = 0, vessels = 0, vesselProfiles = 0, crewMembers = 0, guests = 0, tasks = 0, serviceLogs = 0,
           documents = 0, contacts = 0, equipment = 0, shipsLogEntries = 0, bunkeringRecords = 0, voyagePlans = 0,
           savedWaypoints = 0, ismRecords = 0, ismDefinitions = 0, calendarEvents = 0, subscriptions = 0;
    qint64 tasks7d = 0, logs7d = 0, shipsLog7d = 0, bunkering7d = 0, newUsers7d = 0, signIns7d = 0;
    qint64 newUsers30d = 0, subsChanged30d = 0;
    double subscriptionsAnnualUSD = 0, fuelSpendLifetimeUSD = 0, fuelGallonsLifetime = 0;
    qint64 storageTaskPhotos = 0, storageCertAttachments = 0, storageGuestDocuments = 0, storageShipDocuments = 0,
           storageVesselPhotos = 0;

    static GlobalStats parse(const QJsonObject &reply);
};

struct UserStats {
    qint64 vessels = 0, tasks = 0, serviceLogs = 0, equipment = 0, documents = 0, shipsLog = 0, voyagePlans = 0,
           bunkering = 0, ismRecords = 0, ismDefinitions = 0, crew = 0, guests = 0, waypoints = 0, calendarEvents = 0,
           subscriptions = 0;
    std::optional<QDateTime> generatedAt;

    static UserStats parse(const QJsonObject &reply);
};

// One user account as the back end reports it.
struct AdminUser {
    QString id;
    QString email;
    QString displayName;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastSignIn;
    // Any "banned_until" but "none" and "" counts, whatever date it names.
    bool isBanned = false;
    std::optional<QDateTime> expiresAt;
    // "confirmed_at" is present, whatever its value.
    bool isConfirmed = false;

    // None for an object without a text "id".
    static std::optional<AdminUser> parse(const QJsonObject &object);

    // The state shown in the user table, against the current time: "Suspended", "Expired",
    // "Unconfirmed", "Expires in Nd" (30 days or fewer) or "Active".
    QString statusLabel() const;
    // "red", "orange" or "green", by the same rules.
    QString statusColor() const;

    friend bool operator==(const AdminUser &, const AdminUser &) = default;
};

// One row of the cloud's per-account summary ("admin_account_summary").
struct AdminAccountSummaryRow {
    QString accountId;
    std::optional<QString> ownerUserId;
    std::optional<QString> ownerEmail;
    std::optional<QString> firstVesselName;
    qint64 vessels = 0;
    qint64 tasks = 0;
    std::optional<QDateTime> lastActive;
    std::optional<QString> appVersion;

    // Strict on the required members (account_id, vessels, tasks); none when one is missing.
    static std::optional<AdminAccountSummaryRow> fromJSON(const QJsonValue &value);
};

namespace AdminReaders {
// The integer part of any number; 0 for anything else (a text of digits included).
qint64 jsonInt(const QJsonObject &object, QStringView key);
double jsonDouble(const QJsonObject &object, QStringView key);
// ISO-8601 date and time with fractional seconds, else without; none when neither reads.
std::optional<QDateTime> parseAdminDate(const QJsonValue &value);
// ISO-8601 date and time without fractional seconds only.
std::optional<QDateTime> parseWholeSecondDate(const QJsonValue &value);
} // namespace AdminReaders
