/*
 * Turns a list of user accounts into table rows and summary figures, keeping no state between
 * calls. Sorting comes before searching, because the search keeps whatever order it is given.
 * Expiry is judged against the current time, so the same list can give other results later.
 */
#include "features/team_admin/AdminUserList.h"

#include "model/Clock.h"

#include <algorithm>

namespace AdminUserList {

// An expiry equal to the present moment still counts as current, and an account without one never
// expires.
bool isExpired(const AdminUser &user)
{
    return user.expiresAt && *user.expiresAt < Clock::now();
}

int dayCount(const AdminUser &user)
{
    return user.expiresAt ? daysFromNow(*user.expiresAt) : 0;
}

bool displaysBefore(const AdminUser &a, const AdminUser &b)
{
    // When the flags differ, a goes first exactly when b is the suspended one.
    if (a.isBanned != b.isBanned)
        return b.isBanned;
    const bool aExpired = isExpired(a);
    const bool bExpired = isExpired(b);
    if (aExpired != bExpired)
        return bExpired;
    return a.email < b.email;
}

QList<AdminUser> ordered(QList<AdminUser> users)
{
    // The clock is read once for the whole sort.
    const QDateTime now = Clock::now();
    const auto expired = [&now](const AdminUser &u) { return u.expiresAt && *u.expiresAt < now; };
    // Accounts that tie on all three keys keep their incoming order. A clock moving during the
    // sort could make the comparisons contradict each other.
    std::stable_sort(users.begin(), users.end(), [&](const AdminUser &a, const AdminUser &b) {
        if (a.isBanned != b.isBanned)
            return b.isBanned;
        const bool aExpired = expired(a);
        const bool bExpired = expired(b);
        if (aExpired != bExpired)
            return bExpired;
        return a.email < b.email;
    });
    return users;
}

QList<AdminUser> matching(const QList<AdminUser> &orderedUsers, const QString &search)
{
    if (search.isEmpty())
        return orderedUsers;
    QList<AdminUser> rows;
    for (const AdminUser &user : orderedUsers) {
        if (user.email.contains(search, Qt::CaseInsensitive) || user.displayName.contains(search, Qt::CaseInsensitive))
            rows.append(user);
    }
    return rows;
}

QList<AdminUser> filtered(const QList<AdminUser> &users, const QString &search)
{
    return matching(ordered(users), search);
}

// The groups overlap: a suspended account expiring in 10 days adds to both suspended and
// expiringSoon, while an unconfirmed one with neither expiry nor suspension adds only to total.
Counts counts(const QList<AdminUser> &users)
{
    Counts c;
    c.total = int(users.size());
    const QDateTime now = Clock::now();
    for (const AdminUser &user : users) {
        const bool expired = user.expiresAt && *user.expiresAt < now;
        if (!user.isBanned && !expired && user.isConfirmed)
            ++c.active;
        if (user.expiresAt) {
            const int days = daysFromNow(*user.expiresAt);
            if (days >= 0 && days <= 30)
                ++c.expiringSoon;
        }
        if (user.isBanned)
            ++c.suspended;
    }
    return c;
}

// An empty administrator address removes nothing; without that test it would match accounts that
// have no e-mail.
QList<AdminUser> withoutAdministrator(QList<AdminUser> users, const QString &administratorEmail)
{
    users.removeIf([&](const AdminUser &u) { return !administratorEmail.isEmpty() && u.email == administratorEmail; });
    return users;
}

} // namespace AdminUserList
