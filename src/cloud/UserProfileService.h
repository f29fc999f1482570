#pragma once

#include <QString>

#include <QCoroTask>

class HttpTransport;

// Stores the signed-in user's profile in "user_profiles", one row per user, merged on "user_id".
// Fire and forget: never throws; every outcome is one console line. Sends once, on a session of
// its own (not the cloud client's), with no retry, no refresh and no reply check, so a refused
// reply never touches the stored session.
class UserProfileService {
public:
    // `transport` null: the process-wide network session. The configuration and the session store
    // are those of SupabaseClient::shared().
    static QCoro::Task<> upsertProfile(QString fullName, QString primaryVessel, double vesselSizeFt, QString phone,
        QString role, HttpTransport *transport = nullptr);
};
