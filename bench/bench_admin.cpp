// The administrator panel's user list at platform size. Reports the time to parse a reply of
// 10,000 users, to order and count them once per load, and the median time per keystroke of a
// search over the ordered list.
// Targets: 200 ms and 20 ms. It never fails on time.

#include "features/team_admin/AdminRecords.h"
#include "features/team_admin/AdminUserList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray usersReply(int count)
{
    QJsonArray users;
    for (int i = 0; i < count; ++i) {
        QJsonObject metadata {{u"display_name"_s, u"Crew Member %1"_s.arg(i)}};
        if (i % 7 == 0)
            metadata.insert(u"expires_at"_s, u"2027-0%1-15T12:00:00Z"_s.arg(1 + i % 9));
        QJsonObject user {{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {u"email"_s, u"user%1@fleet%2.example"_s.arg(i).arg(i % 50)},
            {u"created_at"_s, u"2026-01-15T09:00:00.123456Z"_s}, {u"last_sign_in_at"_s, u"2026-06-01T10:00:00Z"_s},
            {u"user_metadata"_s, metadata}};
        if (i % 3 != 0)
            user.insert(u"confirmed_at"_s, u"2026-01-15T09:00:00Z"_s);
        if (i % 41 == 0)
            user.insert(u"banned_until"_s, u"2126-01-01T00:00:00Z"_s);
        users.append(user);
    }
    return QJsonDocument(QJsonObject {{u"users"_s, users}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray reply = usersReply(10000);

    QElapsedTimer timer;
    timer.start();
    const QJsonArray array = QJsonDocument::fromJson(reply).object().value(u"users"_s).toArray();
    QList<AdminUser> users;
    users.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (std::optional<AdminUser> user = AdminUser::parse(value.toObject()))
            users.append(std::move(*user));
    }
    const double parseMs = double(timer.nsecsElapsed()) / 1e6;

    // Ordered and counted once per load, as the panel does.
    timer.restart();
    const QList<AdminUser> orderedUsers = AdminUserList::ordered(users);
    const AdminUserList::Counts counts = AdminUserList::counts(users);
    const double orderMs = double(timer.nsecsElapsed()) / 1e6;

    const QStringList keystrokes {u""_s, u"u"_s, u"us"_s, u"use"_s, u"user1"_s, u"USER12"_s, u"fleet4"_s, u"crew m"_s};
    QList<double> times;
    qsizetype shown = 0;
    for (int round = 0; round < 5; ++round) {
        for (const QString &search : keystrokes) {
            timer.restart();
            const QList<AdminUser> rows = AdminUserList::matching(orderedUsers, search);
            shown += rows.size();
            times.append(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    // Everything again on each keystroke: filter, order and count.
    QList<double> fullTimes;
    for (int round = 0; round < 5; ++round) {
        for (const QString &search : keystrokes) {
            timer.restart();
            const QList<AdminUser> rows = AdminUserList::filtered(users, search);
            shown += rows.size() + AdminUserList::counts(users).total;
            fullTimes.append(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(fullTimes.begin(), fullTimes.end());
    std::printf("admin users: parse %lld users %.1f ms (target 200 ms); order+count once %.1f ms; search per keystroke "
                "median %.1f ms, worst %.1f ms; filter+order+count per keystroke median %.1f ms (target 20 ms) [%lld, %d]\n",
        static_cast<long long>(users.size()), parseMs, orderMs, times.at(times.size() / 2), times.last(),
        fullTimes.at(fullTimes.size() / 2), static_cast<long long>(shown), counts.total);
    return 0;
}
