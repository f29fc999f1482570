#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// Per-user keys of the user defaults: what one user stores on this machine never mixes with
// another's. The user part is the signed-in user's id as the cloud client stores it under
// "sb_user_id", or "local" while nobody is signed in.
//
// Worked out at every use and never cached, so a sign-in or sign-out takes effect at the next read
// or write.
namespace UserKeyPrefix {

inline constexpr const char *signedInUserKey = "sb_user_id";

// The user part: the stored user id exactly as stored, or "local" when none (or an empty one) is
// stored.
QString userPart(const UserDefaults &defaults);

// The user part, "_" and `name` ("<user>_ism_check_definitions").
QString key(const UserDefaults &defaults, const QString &name);

// Values that older versions kept under the plain `names` for whoever was signed in move to the
// keys of the user signed in now (a value already stored there wins); the plain keys go. Run once
// at start, before anything reads them.
void adoptPlainKeys(UserDefaults &defaults, const QStringList &names);

} // namespace UserKeyPrefix
