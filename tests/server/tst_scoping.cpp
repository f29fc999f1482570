#include "CloudTestServer.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Rights enforced by the server: accounts cannot see or touch each other's rows or objects,
// view-only members write nothing, only account admins manage members, invitations are claimed
// once and only by the proven owner of the invited address, and object paths are confined.
class TestScoping : public QObject {
    Q_OBJECT
    CloudTestServer server;
    TestSession ownerA, ownerB, viewer, editor;
    QString accountA, accountB;
    QString vesselA = newId();
    QString vesselB = newId();

    QJsonObject memberRow(const TestSession &session)
    {
        const HttpResult result = server.get(u"account_members?user_id=eq."_s + session.userId, ownerA.accessToken);
        return result.array().at(0).toObject();
    }
    QString vesselName(const QString &id, const TestSession &session)
    {
        return server.get(u"vessels?id=eq."_s + id, session.accessToken)
            .array()
            .at(0)
            .toObject()
            .value("name"_L1)
            .toString();
    }
    TestSession joinAccountA(const QString &email, const QString &role)
    {
        const HttpResult invited = server.rpc(u"invite_team_member"_s,
            {{"p_email"_L1, email}, {"p_name"_L1, "Crew"_L1}, {"p_role"_L1, role}}, ownerA.accessToken);
        if (invited.status != 200)
            return {};
        const TestSession session = server.signUp(email);
        confirm(email);
        server.rpc(u"claim_pending_invite"_s, {}, session.accessToken);
        return session;
    }
    // Follows the confirmation link the sign-up mailed to `email`.
    void confirm(const QString &email)
    {
        const QString link = server.mailedLink(email, u"confirmation"_s);
        QVERIFY2(!link.isEmpty(), qPrintable(email));
        QCOMPARE(server.follow(link).status, 200);
    }
    HttpResult storage(
        const QByteArray &method, const QString &path, const TestSession &session, const QByteArray &body = {})
    {
        auto headers = server.authHeaders(session.accessToken);
        headers[1].second = "image/jpeg";
        headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        return server.request(method, u"/storage/v1/object/"_s + path, body, headers);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        ownerA = server.newOwner(u"owner-a@example.com"_s, &accountA);
        ownerB = server.newOwner(u"owner-b@example.com"_s, &accountB);
        QVERIFY(!accountA.isEmpty() && !accountB.isEmpty() && accountA != accountB);
        QCOMPARE(
            server.upsert(u"vessels"_s, vesselRow(vesselA, ownerA.userId, accountA, u"Aurora"_s), ownerA.accessToken)
                .status,
            201);
        QCOMPARE(
            server.upsert(u"vessels"_s, vesselRow(vesselB, ownerB.userId, accountB, u"Borealis"_s), ownerB.accessToken)
                .status,
            201);
    }

    void bootstrapIsIdempotentAndOwnerIsAdmin()
    {
        const HttpResult again = server.rpc(u"bootstrap_own_account"_s, {}, ownerA.accessToken);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.array().at(0).toObject().value("account_id"_L1).toString(), accountA);
        const QJsonObject row = memberRow(ownerA);
        QCOMPARE(row.value("role"_L1).toString(), u"admin"_s);
        QCOMPARE(row.value("is_owner"_L1), QJsonValue(true));
        QCOMPARE(row.value("module_overrides"_L1), QJsonValue(QJsonObject {}));
        QVERIFY(row.value("created_at"_L1).toString().endsWith(u'Z'));
    }

    void invitationIsClaimedOnce()
    {
        const QJsonObject invite {
            {"p_email"_L1, " Viewer@Example.com "_L1}, {"p_name"_L1, "Vic"_L1}, {"p_role"_L1, "viewOnly"_L1}};
        const HttpResult first = server.rpc(u"invite_team_member"_s, invite, ownerA.accessToken);
        QCOMPARE(first.status, 200);
        const QString invitedId = first.array().at(0).toObject().value("invited_id"_L1).toString();
        QVERIFY(!invitedId.isEmpty());
        QCOMPARE(server.rpc(u"invite_team_member"_s, invite, ownerA.accessToken)
                     .array()
                     .at(0)
                     .toObject()
                     .value("invited_id"_L1)
                     .toString(),
            invitedId);

        viewer = server.signUp(u"viewer@example.com"_s);
        confirm(u"viewer@example.com"_s);
        const HttpResult claim = server.rpc(u"claim_pending_invite"_s, {}, viewer.accessToken);
        QCOMPARE(claim.status, 200);
        QCOMPARE(claim.array().at(0).toObject().value("claimed"_L1), QJsonValue(true));
        QCOMPARE(claim.array().at(0).toObject().value("account_id"_L1).toString(), accountA);
        const HttpResult repeat = server.rpc(u"claim_pending_invite"_s, {}, viewer.accessToken);
        QCOMPARE(repeat.array().at(0).toObject().value("claimed"_L1), QJsonValue(false));
        QCOMPARE(server.rpc(u"bootstrap_own_account"_s, {}, viewer.accessToken)
                     .array()
                     .at(0)
                     .toObject()
                     .value("account_id"_L1)
                     .toString(),
            accountA);
        QCOMPARE(server.accountOf(viewer), accountA);
        QCOMPARE(memberRow(viewer).value("role"_L1).toString(), u"viewOnly"_s);

        const TestSession stranger = server.signUp(u"stranger@example.com"_s);
        confirm(u"stranger@example.com"_s);
        const HttpResult nothing = server.rpc(u"claim_pending_invite"_s, {}, stranger.accessToken);
        QCOMPARE(nothing.array().at(0).toObject().value("claimed"_L1), QJsonValue(false));
        QVERIFY(nothing.array().at(0).toObject().value("account_id"_L1).isNull());

        // Refusals: a member of another account, a caller who is not an admin, an unknown role.
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, "owner-b@example.com"_L1}, {"p_name"_L1, "B"_L1}, {"p_role"_L1, "editor"_L1}},
                         ownerA.accessToken)
                     .status,
            409);
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, "x@example.com"_L1}, {"p_name"_L1, "X"_L1}, {"p_role"_L1, "editor"_L1}},
                         viewer.accessToken)
                     .status,
            403);
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, "x@example.com"_L1}, {"p_name"_L1, "X"_L1}, {"p_role"_L1, "captain"_L1}},
                         ownerA.accessToken)
                     .status,
            400);
        editor = joinAccountA(u"editor@example.com"_s, u"editor"_s);
        QCOMPARE(server.accountOf(editor), accountA);
    }

    // Anyone may sign up with any address; only who reads its mail takes up its invitation.
    void invitationNeedsTheConfirmedAddress()
    {
        const QString email = u"deckhand@example.com"_s;
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, email}, {"p_name"_L1, "Deck"_L1}, {"p_role"_L1, "admin"_L1}}, ownerA.accessToken)
                     .status,
            200);
        const TestSession taker = server.signUp(email);
        QVERIFY(!taker.accessToken.isEmpty()); // signed up and signed in, but the address is not proven
        // Nothing to claim yet, the answer for an address nobody invited: one row, no account.
        const QByteArray nothingClaimed = R"([{"account_id":null,"claimed":false}])";
        const HttpResult unclaimed = server.rpc(u"claim_pending_invite"_s, {}, taker.accessToken);
        QCOMPARE(unclaimed.status, 200);
        QCOMPARE(unclaimed.body, nothingClaimed);
        QVERIFY(server.accountOf(taker).isEmpty());
        QVERIFY(memberRow(taker).isEmpty());

        // A link of another kind, a spent link or a made-up one confirms nothing.
        const QString link = server.mailedLink(email, u"confirmation"_s);
        QVERIFY(link.contains(u"type=signup"_s));
        QCOMPARE(server.follow(QString(link).replace(u"type=signup"_s, u"type=recovery"_s)).status, 403);
        QCOMPARE(server.follow(QString(link).replace(u"token="_s, u"token=x"_s)).status, 403);
        QCOMPARE(server.rpc(u"claim_pending_invite"_s, {}, taker.accessToken).body, nothingClaimed);

        QCOMPARE(server.follow(link).status, 200);
        QCOMPARE(server.follow(link).status, 403);
        const HttpResult claimed = server.rpc(u"claim_pending_invite"_s, {}, taker.accessToken);
        QCOMPARE(claimed.status, 200);
        QCOMPARE(claimed.array().at(0).toObject().value("claimed"_L1), QJsonValue(true));
        QCOMPARE(server.accountOf(taker), accountA);
        QCOMPARE(memberRow(taker).value("role"_L1).toString(), u"admin"_s);
        // Leaves the account for the tests that follow.
        QJsonObject off = memberRow(taker);
        off.insert("is_active"_L1, false);
        QCOMPARE(server.upsert(u"account_members"_s, off, ownerA.accessToken).status, 201);
    }

    // The back end's invitation makes a user whose address is proven by the set-password link.
    void invitedUserIsConfirmedByTheSetPasswordLink()
    {
        const QString email = u"bosun@example.com"_s;
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, email}, {"p_name"_L1, "Bosun"_L1}, {"p_role"_L1, "editor"_L1}},
                         ownerA.accessToken)
                     .status,
            200);
        const QList<QPair<QByteArray, QByteArray>> headers {
            {"Content-Type", "application/json"}, {"Authorization", "Bearer " + ownerA.accessToken.toLatin1()}};
        QCOMPARE(server
                     .request("POST", u"/api/send-invite"_s,
                         R"({"email":"bosun@example.com","name":"Owner","role":"editor","accountName":"Owner"})", headers)
                     .status,
            200);
        const QString link = server.mailedLink(email, u"invite"_s);
        QVERIFY(link.contains(u"type=recovery"_s));
        const HttpResult opened = server.follow(link);
        QCOMPARE(opened.status, 303);
        const QString location = QString::fromUtf8(opened.header("Location"));
        const QString token = location.section(u"access_token="_s, 1).section(u'&', 0, 0);
        QVERIFY(!token.isEmpty());
        QCOMPARE(server.request("PUT", u"/auth/v1/user"_s, R"({"password":"bosun-password-1"})", server.authHeaders(token))
                     .status,
            200);
        const TestSession bosun = server.signIn(email, u"bosun-password-1"_s);
        const HttpResult claimed = server.rpc(u"claim_pending_invite"_s, {}, bosun.accessToken);
        QCOMPARE(claimed.array().at(0).toObject().value("claimed"_L1), QJsonValue(true));
        QCOMPARE(server.accountOf(bosun), accountA);
        QJsonObject off = memberRow(bosun);
        off.insert("is_active"_L1, false);
        QCOMPARE(server.upsert(u"account_members"_s, off, ownerA.accessToken).status, 201);
    }

    void accountsCannotReachEachOther()
    {
        // Reads: unfiltered and by id.
        const HttpResult all = server.get(u"vessels"_s, ownerB.accessToken);
        QCOMPARE(all.array().size(), 1);
        QCOMPARE(all.array().at(0).toObject().value("name"_L1).toString(), u"Borealis"_s);
        QCOMPARE(server.get(u"vessels?id=eq."_s + vesselA, ownerB.accessToken).array().size(), 0);
        QCOMPARE(server.get(u"vessels?account_id=eq."_s + accountA, ownerB.accessToken).array().size(), 0);

        // Deletes and updates of the other account's row affect nothing.
        QCOMPARE(server.remove(u"vessels?id=eq."_s + vesselA, ownerB.accessToken).status, 204);
        const HttpResult patch = server.request("PATCH", u"/rest/v1/vessels?id=eq."_s + vesselA,
            R"({"name":"Hijacked"})", server.authHeaders(ownerB.accessToken));
        QCOMPARE(patch.status, 204);
        QCOMPARE(vesselName(vesselA, ownerA), u"Aurora"_s);

        // Upserts naming the other account's row, or the other account, are refused.
        const QList<QJsonObject> refused {vesselRow(vesselA, ownerB.userId, accountB, u"Hijacked"_s),
            vesselRow(vesselA.toLower(), ownerB.userId, accountB, u"Hijacked"_s),
            QJsonObject {{"id"_L1, vesselA}, {"name"_L1, "Hijacked"_L1}},
            vesselRow(newId(), ownerB.userId, accountA, u"Planted"_s),
            vesselRow(newId(), ownerA.userId, accountB, u"Impersonated"_s)};
        for (const QJsonObject &row : refused) {
            const HttpResult result = server.upsert(u"vessels"_s, row, ownerB.accessToken);
            QCOMPARE(result.status, 403);
            QCOMPARE(result.object().value("code"_L1).toString(), u"42501"_s);
        }
        // A batch with one refused row changes nothing at all.
        const QString fresh = newId();
        QCOMPARE(server
                     .upsert(u"vessels"_s,
                         QJsonArray {vesselRow(fresh, ownerB.userId, accountB, u"Fresh"_s), refused.first()},
                         ownerB.accessToken)
                     .status,
            403);
        QCOMPARE(server.get(u"vessels?id=eq."_s + fresh, ownerB.accessToken).array().size(), 0);
        QCOMPARE(vesselName(vesselA, ownerA), u"Aurora"_s);
        QCOMPARE(server.get(u"vessels"_s, ownerA.accessToken).array().size(), 1);

        // Account members and settings of others stay hidden.
        for (const QJsonValue &row : server.get(u"account_members"_s, ownerB.accessToken).array())
            QCOMPARE(row.toObject().value("account_id"_L1).toString(), accountB);
        QCOMPARE(server
                     .upsert(u"user_settings"_s,
                         QJsonObject {{"user_id"_L1, ownerA.userId}, {"onboarding_complete"_L1, true},
                             {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}},
                         ownerB.accessToken)
                     .status,
            403);
        QCOMPARE(server.get(u"user_settings?user_id=eq."_s + ownerA.userId, ownerB.accessToken).array().size(), 0);
    }

    void rolesLimitWrites()
    {
        QVERIFY(!viewer.accessToken.isEmpty() && !editor.accessToken.isEmpty());
        QCOMPARE(vesselName(vesselA, viewer), u"Aurora"_s);
        QCOMPARE(server.upsert(u"vessels"_s, vesselRow(newId(), viewer.userId, accountA, u"Nope"_s), viewer.accessToken)
                     .status,
            403);
        QCOMPARE(
            server.upsert(u"vessels"_s, QJsonObject {{"id"_L1, vesselA}, {"name"_L1, "Renamed"_L1}}, viewer.accessToken)
                .status,
            403);
        QCOMPARE(server.remove(u"vessels?id=eq."_s + vesselA, viewer.accessToken).status, 403);
        QCOMPARE(vesselName(vesselA, ownerA), u"Aurora"_s);
        // Everyone writes their own settings.
        QCOMPARE(server
                     .upsert(u"user_settings"_s,
                         QJsonObject {{"user_id"_L1, viewer.userId}, {"onboarding_complete"_L1, true},
                             {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}},
                         viewer.accessToken)
                     .status,
            201);

        // Editors add and change but do not delete.
        const QString extra = newId();
        QCOMPARE(server.upsert(u"vessels"_s, vesselRow(extra, editor.userId, accountA, u"Tender"_s), editor.accessToken)
                     .status,
            201);
        QCOMPARE(server.remove(u"vessels?id=eq."_s + extra, editor.accessToken).status, 403);
        QCOMPARE(server.remove(u"vessels?id=eq."_s + extra.toLower(), ownerA.accessToken).status, 204);
        QCOMPARE(server.get(u"vessels?id=eq."_s + extra, ownerA.accessToken).array().size(), 0);
        QCOMPARE(server.remove(u"vessels?id=eq."_s + extra, ownerA.accessToken).status, 204); // already gone
    }

    void onlyAdminsManageMembers()
    {
        QJsonObject viewerRow = memberRow(viewer);
        QJsonObject promote = viewerRow;
        promote.insert("role"_L1, "editor"_L1);
        QCOMPARE(server.upsert(u"account_members"_s, promote, editor.accessToken).status, 403);
        QCOMPARE(server.upsert(u"account_members"_s, promote, viewer.accessToken).status, 403);
        QCOMPARE(server.upsert(u"account_members"_s, promote, ownerB.accessToken).status, 403);
        QCOMPARE(memberRow(viewer).value("role"_L1).toString(), u"viewOnly"_s);

        QJsonObject badRole = viewerRow;
        badRole.insert("role"_L1, "captain"_L1);
        QCOMPARE(server.upsert(u"account_members"_s, badRole, ownerA.accessToken).status, 400);
        QJsonObject badOverride = viewerRow;
        badOverride.insert("module_overrides"_L1, QJsonObject {{"tasks"_L1, "everything"_L1}});
        QCOMPARE(server.upsert(u"account_members"_s, badOverride, ownerA.accessToken).status, 400);
        QJsonObject moved = viewerRow;
        moved.insert("user_id"_L1, ownerB.userId);
        QCOMPARE(server.upsert(u"account_members"_s, moved, ownerA.accessToken).status, 403);
        QJsonObject unknown = viewerRow;
        unknown.insert("id"_L1, newId());
        QCOMPARE(server.upsert(u"account_members"_s, unknown, ownerA.accessToken).status, 403);
        QJsonObject ownerOff = memberRow(ownerA);
        ownerOff.insert("is_active"_L1, false);
        QCOMPARE(server.upsert(u"account_members"_s, ownerOff, ownerA.accessToken).status, 403);
        QCOMPARE(
            server.remove(u"account_members?id=eq."_s + viewerRow.value("id"_L1).toString(), ownerA.accessToken).status,
            403);

        QCOMPARE(server.upsert(u"account_members"_s, promote, ownerA.accessToken).status, 201);
        QCOMPARE(memberRow(viewer).value("role"_L1).toString(), u"editor"_s);
        // A promoted member may not raise itself further.
        promote.insert("role"_L1, "admin"_L1);
        QCOMPARE(server.upsert(u"account_members"_s, promote, viewer.accessToken).status, 403);

        // A read-only module override takes away writes in that module only.
        QJsonObject limited = memberRow(editor);
        limited.insert("module_overrides"_L1, QJsonObject {{"tasks"_L1, "readOnly"_L1}});
        QCOMPARE(server.upsert(u"account_members"_s, limited, ownerA.accessToken).status, 201);
        const QJsonObject task {{"id"_L1, newId()}, {"user_id"_L1, editor.userId}, {"account_id"_L1, accountA},
            {"vessel_id"_L1, vesselA}, {"title"_L1, "Oil"_L1}, {"notes"_L1, ""_L1}, {"category"_L1, "engine"_L1},
            {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, false}, {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}};
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, task, editor.accessToken).status, 403);
        QCOMPARE(
            server.upsert(u"vessels"_s, QJsonObject {{"id"_L1, vesselA}, {"name"_L1, "Aurora"_L1}}, editor.accessToken)
                .status,
            201);

        // Demote back to view only for the tests that follow.
        promote.insert("role"_L1, "viewOnly"_L1);
        QCOMPARE(server.upsert(u"account_members"_s, promote, ownerA.accessToken).status, 201);
    }

    void crewBoardAndCascades()
    {
        const QString post = newId();
        const QJsonObject row {{"id"_L1, post}, {"user_id"_L1, editor.userId}, {"account_id"_L1, accountA},
            {"author_name"_L1, "Ed"_L1}, {"type"_L1, "Announcement"_L1}, {"department"_L1, "All"_L1},
            {"priority"_L1, "Normal"_L1}, {"title"_L1, "Drill"_L1}, {"body"_L1, "At 10"_L1}, {"is_pinned"_L1, false},
            {"requires_acknowledgment"_L1, true}, {"created_at"_L1, "2025-01-01T00:00:00Z"_L1},
            {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}};
        QJsonObject fromViewer = row;
        fromViewer.insert("id"_L1, newId());
        fromViewer.insert("user_id"_L1, viewer.userId);
        QCOMPARE(server.upsert(u"crew_board_posts"_s, fromViewer, viewer.accessToken).status, 403);
        QCOMPARE(server.upsert(u"crew_board_posts"_s, row, editor.accessToken).status, 201);
        const QJsonObject ack {{"post_id"_L1, post}, {"user_id"_L1, viewer.userId}, {"account_id"_L1, accountA}};
        QCOMPARE(server.upsert(u"crew_board_acknowledgments"_s, ack, viewer.accessToken).status, 201);
        QCOMPARE(server.get(u"crew_board_posts"_s, ownerB.accessToken).array().size(), 0);
        QCOMPARE(server.get(u"crew_board_posts"_s, viewer.accessToken).array().size(), 1);
        QCOMPARE(server.remove(u"crew_board_posts?id=eq."_s + post, viewer.accessToken).status, 403);
        QCOMPARE(server.remove(u"crew_board_posts?id=eq."_s + post, editor.accessToken).status, 204);
        QCOMPARE(server.get(u"crew_board_acknowledgments?post_id=eq."_s + post, ownerA.accessToken).array().size(), 0);

        const QString period = newId();
        const QString order = newId();
        const QJsonObject periodRow {{"id"_L1, period}, {"user_id"_L1, ownerA.userId}, {"account_id"_L1, accountA},
            {"vessel_id"_L1, vesselA}, {"name"_L1, "Refit"_L1}, {"yard_name"_L1, "Yard"_L1}, {"location"_L1, "Port"_L1},
            {"status"_L1, "Planning"_L1}, {"currency"_L1, "USD"_L1}, {"notes"_L1, ""_L1},
            {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}};
        const QJsonObject orderRow {{"id"_L1, order}, {"user_id"_L1, ownerA.userId}, {"account_id"_L1, accountA},
            {"vessel_id"_L1, vesselA}, {"yard_period_id"_L1, period}, {"title"_L1, "Paint"_L1},
            {"trade"_L1, "Paint"_L1}, {"contractor"_L1, "C"_L1}, {"description"_L1, ""_L1}, {"status"_L1, "Open"_L1},
            {"priority"_L1, "High"_L1}, {"currency"_L1, "USD"_L1}, {"photo_paths_json"_L1, "[]"_L1},
            {"notes"_L1, ""_L1}, {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}};
        QCOMPARE(server.upsert(u"yard_periods"_s, periodRow, ownerA.accessToken).status, 201);
        QCOMPARE(server.upsert(u"work_orders"_s, orderRow, ownerA.accessToken).status, 201);
        QCOMPARE(server.get(u"work_orders?vessel_id=eq."_s + vesselA.toLower(), ownerA.accessToken).array().size(), 1);
        QCOMPARE(server.remove(u"yard_periods?id=eq."_s + period, ownerA.accessToken).status, 204);
        QCOMPARE(server.get(u"work_orders?vessel_id=eq."_s + vesselA.toLower(), ownerA.accessToken).array().size(), 0);
    }

    void storageRoundTripAndScope()
    {
        const QString object = u"task_photos/"_s + accountA + u"/"_s + newId() + u"/photo_1.jpg"_s;
        const HttpResult uploaded = storage("POST", object, ownerA, "jpeg-bytes");
        QCOMPARE(uploaded.status, 200);
        QVERIFY(uploaded.object().value("Key"_L1).toString().startsWith(u"task_photos/"_s));
        QVERIFY(uploaded.object().contains("Id"_L1));
        const HttpResult downloaded = storage("GET", object, ownerA);
        QCOMPARE(downloaded.status, 200);
        QCOMPARE(downloaded.body, QByteArray("jpeg-bytes"));
        QCOMPARE(downloaded.header("Content-Type"), QByteArray("image/jpeg"));
        QCOMPARE(storage("GET",
                     object.toUpper()
                         .replace(u"TASK_PHOTOS"_s, u"task_photos"_s)
                         .replace(u"PHOTO_1.JPG"_s, u"photo_1.jpg"_s),
                     viewer)
                     .body,
            QByteArray("jpeg-bytes")); // uuid segments match in any case; a member reads account objects
        QCOMPARE(storage("POST", object, ownerA, "replaced").status, 200);
        QCOMPARE(storage("GET", object, ownerA).body, QByteArray("replaced"));

        // Another account: no reading, overwriting or deleting.
        QCOMPARE(storage("GET", object, ownerB).status, 403);
        QCOMPARE(storage("POST", object, ownerB, "evil").status, 403);
        QCOMPARE(storage("DELETE", object, ownerB).status, 403);
        QCOMPARE(storage("GET", object, ownerA).body, QByteArray("replaced"));
        const QString ownB = u"guest-documents/"_s + ownerB.userId + u"/G/"_s + newId() + u"-photo.jpg"_s;
        QCOMPARE(storage("POST", ownB, ownerB, "b").status, 200);
        QCOMPARE(storage("GET", ownB, ownerA).status, 403);

        // View-only members upload nothing; editors may delete other members' objects.
        QCOMPARE(storage("POST", u"task_photos/"_s + viewer.userId + u"/T/v.jpg"_s, viewer, "v").status, 403);
        const QString byOwner = u"guest-documents/"_s + ownerA.userId + u"/G/"_s + newId() + u"-photo.jpg"_s;
        QCOMPARE(storage("POST", byOwner, ownerA, "o").status, 200);
        QCOMPARE(storage("DELETE", byOwner, viewer).status, 403);
        const HttpResult deleted = storage("DELETE", byOwner, editor);
        QCOMPARE(deleted.status, 200);
        QCOMPARE(deleted.object().value("message"_L1).toString(), u"Successfully deleted"_s);

        const HttpResult missing = storage("GET", byOwner, ownerA);
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.body, QByteArray(R"({"error":"not_found","message":"Object not found","statusCode":"404"})"));
        const HttpResult bucket = storage("GET", u"no_bucket/"_s + accountA + u"/a/b.jpg"_s, ownerA);
        QCOMPARE(bucket.status, 404);
        QCOMPARE(bucket.object().value("error"_L1).toString(), u"Bucket not found"_s);
        auto anonymous = server.authHeaders();
        QCOMPARE(server.request("GET", u"/storage/v1/object/"_s + object, {}, anonymous).status, 401);
    }

    // A web client uploads a file object as a form: the object is its file part, with the part's
    // type, never the envelope; a form that holds no file, or is not framed as announced, is refused.
    void multipartUploadsStoreTheFilePart_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("stored"); // empty: refused
        // A 2 x 2 PNG; its signature holds a CR LF of its own.
        const QByteArray png
            = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d24000000"
                                  "1149444154789c63f8cfc000420d0c3006003e5906fbc0e4fe7b0000000049454e44ae426082");
        const QByteArray boundary = "----formdata-undici-0123456789";
        const QByteArray type = "multipart/form-data; boundary=" + boundary;
        const auto field = [&](const QByteArray &name, const QByteArray &value) {
            return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
                + "\r\n";
        };
        const QByteArray file = "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\nContent-Type: image/png\r\n\r\n"
            + png + "\r\n";
        const QByteArray end = "--" + boundary + "--\r\n";
        QTest::newRow("file object as the SDK sends it") << type << field("cacheControl", "3600") + file + end << png;
        const QByteArray tricky = png + "\r\n--" + boundary.left(10) + "\r\n-- trailing";
        QTest::newRow("quoted boundary, preamble, metadata, epilogue")
            << "multipart/form-data; boundary=\"" + boundary + "\"; charset=utf-8"
            << "preamble\r\n" + field("metadata", R"({"a":1})")
                + QByteArray(file).replace(png, tricky).replace("name=\"\"", "name=\"file\"") + end + "epilogue"
            << tricky;
        QTest::newRow("no type given") << type << QByteArray(file).replace("Content-Type: image/png\r\n", "") + end
                                       << png;
        QTest::newRow("no file in it") << type << field("cacheControl", "3600") + end << QByteArray();
        QTest::newRow("two files") << type << file + file + end << QByteArray();
        QTest::newRow("cut short") << type << field("cacheControl", "3600") + file.chopped(4) << QByteArray();
        QTest::newRow("no boundary named") << QByteArray("multipart/form-data") << file + end << QByteArray();
    }
    void multipartUploadsStoreTheFilePart()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, stored);
        const QByteArray object = "task_photos/" + accountA.toLatin1() + "/" + newId().toLatin1() + "/photo.png";
        auto headers = server.authHeaders(ownerA.accessToken);
        headers[1].second = contentType;
        headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        const HttpResult uploaded = server.rawRequest("POST", "/storage/v1/object/" + object, body, headers);
        const HttpResult downloaded = storage("GET", QString::fromLatin1(object), ownerA);
        if (stored.isEmpty()) {
            QCOMPARE(uploaded.status, 400);
            QVERIFY(uploaded.object().value("message"_L1).toString().contains(u"multipart/form-data"_s));
            QCOMPARE(downloaded.status, 404);
            return;
        }
        QCOMPARE(uploaded.status, 200);
        QCOMPARE(downloaded.status, 200);
        QCOMPARE(downloaded.body, stored);
        QCOMPARE(downloaded.header("Content-Type"),
            body.contains("Content-Type: image/png") ? QByteArray("image/png")
                                                     : QByteArray("application/octet-stream"));
    }

    void storagePathsAreConfined_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("dot dot") << u"/../x/y.jpg"_s;
        QTest::newRow("encoded dot dot") << u"/%2e%2e/x/y.jpg"_s;
        QTest::newRow("dot") << u"/./y.jpg"_s;
        QTest::newRow("empty segment") << u"//y.jpg"_s;
        QTest::newRow("encoded slash") << u"/a%2Fb/y.jpg"_s;
        QTest::newRow("backslash") << u"/a%5Cb/y.jpg"_s;
        QTest::newRow("nul") << u"/a%00b/y.jpg"_s;
        QTest::newRow("trailing slash") << u"/a/"_s;
        QTest::newRow("long segment") << u"/a/"_s + QString(300, u'n') + u".jpg"_s;
    }
    void storagePathsAreConfined()
    {
        QFETCH(QString, tail);
        auto headers = server.authHeaders(ownerA.accessToken);
        headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        const HttpResult result = server.rawRequest(
            "POST", "/storage/v1/object/task_photos/" + accountA.toLatin1() + tail.toLatin1(), "x", headers);
        QCOMPARE(result.status, 400);
        QCOMPARE(result.object().value("error"_L1).toString(), u"InvalidKey"_s);
        QVERIFY(!result.body.contains("404") && !result.body.contains("not_found"));
    }
};

QTEST_GUILESS_MAIN(TestScoping)
#include "tst_scoping.moc"
