#pragma once

#include "features/team_admin/AdminRecords.h"

#include <QList>
#include <QString>

// The administrator panel's view of the user list: display order, search and the summary counts.
namespace AdminUserList {

struct Counts {
    int total = 0;
    int active = 0;
    int expiringSoon = 0;
    int suspended = 0;
    friend bool operator==(const Counts &, const Counts &) = default;
};

bool isExpired(const AdminUser &user);
// Whole days from now to the expiry (0 without one).
int dayCount(const AdminUser &user);
// Current accounts first, then expired, then suspended; by e-mail in plain (case-sensitive) order.
bool displaysBefore(const AdminUser &a, const AdminUser &b);
// The users in display order (taken once per load: a search keeps that order).
QList<AdminUser> ordered(QList<AdminUser> users);
// The users of an ordered list whose e-mail or display name holds `search` (case-insensitive);
// every user for an empty search.
QList<AdminUser> matching(const QList<AdminUser> &orderedUsers, const QString &search);
// The rows of the table: matching(ordered(users), search).
QList<AdminUser> filtered(const QList<AdminUser> &users, const QString &search);
Counts counts(const QList<AdminUser> &users);
// The list as the panel keeps it: the administrator's own account (exact e-mail) left out.
QList<AdminUser> withoutAdministrator(QList<AdminUser> users, const QString &administratorEmail);

} // namespace AdminUserList
