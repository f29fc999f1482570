#pragma once

// The operator's administration back end as the window benchmarks meet it, without a network: the
// platform's users are the fleet's crew (one account each, by the crew member's e-mail) and the
// administrator, answered as corvanta-cloud answers "/api/admin" (its relay of the user
// administration, page by page), "/api/admin-stats" and "/api/admin-user-stats". A change the
// Admin panel sends (a display name, an expiry, a suspension) is kept, so the list it loads next
// shows it. Each reply comes on a later turn of the event loop, as a reply from the network does.

#include "app/ui/PillButton.h"
#include "cloud/HttpTransport.h"
#include "features/team_admin/AdminPanelView.h"
#include "features/team_admin/AdminUserSheets.h"
#include "model/CrewMember.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>

#include <QCoroTimer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

#include <chrono>
#include <functional>

class BenchAdminBackEnd final : public HttpTransport {
public:
    // The administrator (`administratorEmail`) and one user for each of `crew`: most confirmed and
    // active, some expiring soon or expired, some suspended, some never signed in or unconfirmed.
    BenchAdminBackEnd(const QString &administratorEmail, const QList<CrewMember> &crew)
    {
        using namespace Qt::Literals::StringLiterals;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto stamp = [](const QDateTime &at) { return at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz000Z"_s); };
        m_users.append(QJsonObject {{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {u"email"_s, administratorEmail}, {u"created_at"_s, stamp(now.addDays(-900))},
            {u"last_sign_in_at"_s, stamp(now.addSecs(-600))}, {u"confirmed_at"_s, stamp(now.addDays(-900))},
            {u"user_metadata"_s, QJsonObject {{u"display_name"_s, u"Captain"_s}}}});
        for (qsizetype i = 0; i < crew.size(); ++i) {
            const CrewMember &member = crew[i];
            QJsonObject metadata {{u"display_name"_s, member.firstName + u' ' + member.lastName}};
            if (i % 9 == 0)
                metadata.insert(u"expires_at"_s, stamp(now.addDays(i % 18 == 0 ? 12 : 200)));
            else if (i % 23 == 0)
                metadata.insert(u"expires_at"_s, stamp(now.addDays(-30)));
            QJsonObject user {{u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}, {u"email"_s, member.email},
                {u"created_at"_s, stamp(now.addDays(-int(crew.size() - i)))}, {u"user_metadata"_s, metadata}};
            if (i % 11 != 0)
                user.insert(u"last_sign_in_at"_s, stamp(now.addSecs(-3600 * (i % 500))));
            if (i % 17 != 0)
                user.insert(u"confirmed_at"_s, stamp(now.addDays(-int(crew.size() - i))));
            if (i % 31 == 0)
                user.insert(u"banned_until"_s, stamp(now.addYears(100)));
            m_users.append(user);
        }
        for (const QJsonObject &user : std::as_const(m_users))
            m_texts.append(QJsonDocument(user).toJson(QJsonDocument::Compact));
    }

    qsizetype userCount() const { return m_users.size(); }

    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return answer(request);
    }

private:
    HttpReply answer(const HttpRequest &request)
    {
        using namespace Qt::Literals::StringLiterals;
        const QString path = request.url.path();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (path == u"/api/admin-stats"_s)
            return json(QJsonObject {{u"generated_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                {u"platform"_s, QJsonObject {{u"total_users"_s, m_users.size()}}}});
        if (path == u"/api/admin-user-stats"_s)
            return json(QJsonObject {{u"generated_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
        if (path != u"/api/admin"_s)
            return {404, "{}"};
        const QString method = body.value(u"method"_s).toString();
        const QString target = body.value(u"path"_s).toString();
        if (method == u"GET"_s && target.startsWith(u"users?"_s)) {
            const QUrlQuery query(target.mid(6));
            const qsizetype perPage = std::max(1, query.queryItemValue(u"per_page"_s).toInt());
            const qsizetype page = std::max(1, query.queryItemValue(u"page"_s).toInt());
            // Written from each user's text, kept as it was last written: the reply costs this
            // process next to nothing, as the server's costs the window nothing.
            QByteArray reply = R"({"users":[)";
            for (qsizetype i = (page - 1) * perPage; i < std::min(m_users.size(), page * perPage); ++i) {
                if (i > (page - 1) * perPage)
                    reply += ',';
                reply += m_texts[i];
            }
            reply += R"(],"aud":"authenticated"})";
            return {200, reply};
        }
        if (method == u"PUT"_s && target.startsWith(u"users/"_s)) {
            const QString id = target.mid(6);
            for (qsizetype i = 0; i < m_users.size(); ++i) {
                QJsonObject &user = m_users[i];
                if (user.value(u"id"_s).toString() != id)
                    continue;
                const QJsonObject change = body.value(u"body"_s).toObject();
                QJsonObject metadata = user.value(u"user_metadata"_s).toObject();
                const QJsonObject given = change.value(u"user_metadata"_s).toObject();
                for (auto it = given.begin(); it != given.end(); ++it) {
                    if (it.value().isNull())
                        metadata.remove(it.key());
                    else
                        metadata.insert(it.key(), it.value());
                }
                user.insert(u"user_metadata"_s, metadata);
                if (change.contains(u"ban_duration"_s)) {
                    if (change.value(u"ban_duration"_s).toString() == u"none"_s)
                        user.remove(u"banned_until"_s);
                    else
                        user.insert(u"banned_until"_s,
                            QDateTime::currentDateTimeUtc().addYears(100).toString(Qt::ISODateWithMs));
                }
                m_texts[i] = QJsonDocument(user).toJson(QJsonDocument::Compact);
                return json(user);
            }
            return {404, R"({"error_code":"user_missing","message":"User not found"})"};
        }
        return {400, R"({"message":"not allowed"})"};
    }

    static HttpReply json(const QJsonObject &object)
    {
        return {200, QJsonDocument(object).toJson(QJsonDocument::Compact)};
    }

    QList<QJsonObject> m_users;
    QList<QByteArray> m_texts; // each user as the reply writes it
};

// The Admin panel of `page` (the tab's screen, or the panel inside it).
inline AdminPanelView *adminPanelOf(QWidget *page)
{
    auto *panel = qobject_cast<AdminPanelView *>(page);
    return panel || !page ? panel : page->findChild<AdminPanelView *>();
}

// The edit of the `n`-th user the panel lists, made ready: the user's edit sheet opened (as the
// row's Edit does) with the display name made longer. The returned call presses "Save Changes"
// and runs the event loop until the panel shows the change: sent, the sheet closed, the list
// loaded again and put in the table.
inline std::function<void()> adminEdit(QWidget *page, qsizetype n, int round)
{
    using namespace Qt::Literals::StringLiterals;
    AdminPanelView *panel = adminPanelOf(page);
    const QList<AdminUser> users = panel ? panel->filteredUsers() : QList<AdminUser>();
    if (users.isEmpty())
        return {};
    const AdminUser user = users[n % users.size()];
    const QList<EditUserSheet *> before = panel->findChildren<EditUserSheet *>();
    panel->editUser(user);
    QPointer<EditUserSheet> sheet;
    for (EditUserSheet *shown : panel->findChildren<EditUserSheet *>()) {
        if (!before.contains(shown))
            sheet = shown;
    }
    if (!sheet)
        return {};
    QApplication::processEvents();
    const QString name = user.displayName + u" %1"_s.arg(round);
    sheet->displayNameField()->setText(name);
    return [panel = QPointer<AdminPanelView>(panel), sheet, id = user.id, name] {
        if (!panel || !sheet)
            return;
        sheet->primaryButton()->click();
        const auto shown = [&] {
            if (!panel)
                return true;
            if (panel->isLoading())
                return false;
            for (const AdminUser &listed : panel->users()) {
                if (listed.id == id)
                    return listed.displayName == name;
            }
            return true;
        };
        QElapsedTimer waited;
        waited.start();
        while (!shown() && waited.elapsed() < 10'000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
}
